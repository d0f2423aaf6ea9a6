// Armies on the march in whole games: the campaign's Northern Levy, whose
// file gives it a step due on the twelfth day, and the two armies of the
// Flodden game marching on Norham.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ShellFixture.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "military/units/Unit.h"

namespace qz {
namespace {

class UnitMarch : public test::ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    ShellTest::TearDown();
  }
  bool Start(const char* scenario, const char* country) {
    setenv("QZ_SCENARIO", scenario, 1);
    setenv("QZ_COUNTRY", country, 1);
    if (!Run().StartUp()) return false;
    for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
    return TimeRuns();
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
  void RunDay() {
    const i32 day = GameClock()->GetDate().DayNumber();
    for (int guard = 0; guard < 50 && GameClock()->GetDate().DayNumber() == day; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
  }
  static CUnit* UnitNamed(const char* tag, const std::string& name) {
    CCountry* country = GetCountry(TagToCountryId(tag));
    CUnit* found = nullptr;
    if (!country) return nullptr;
    country->units.Each([&](CNamedObject* object) {
      if (auto* unit = dynamic_cast<CUnit*>(object); unit && name == unit->GetName()) found = unit;
    });
    return found;
  }
};

TEST_F(UnitMarch, TheNorthernLevyArrivesOnTheTwelfthDay) {
  ASSERT_TRUE(Start("1492.qzg", "ENG"));
  CUnit* levy = UnitNamed("ENG", "Northern Levy");
  ASSERT_NE(levy, nullptr);
  ASSERT_EQ(levy->Path().size(), 1u);
  const u32 from = levy->GetLocation();
  const u32 home = levy->Path().front();
  const i32 start = GameClock()->GetDate().DayNumber();
  while (GameClock()->GetDate().DayNumber() - start < 11) {
    RunDay();
    ASSERT_EQ(levy->GetLocation(), from) << GameClock()->GetDate().DayNumber() - start;
  }
  RunDay();
  EXPECT_EQ(GameClock()->GetDate().DayNumber() - start, 12);
  EXPECT_EQ(levy->GetLocation(), home);
  EXPECT_TRUE(levy->Path().empty());
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(UnitMarch, AtFloddenBothArmiesMarchOnNorham) {
  ASSERT_TRUE(Start("flodden.qzg", "ENG"));
  CUnit* surrey = UnitNamed("ENG", "The Earl of Surrey's Army");
  CUnit* scots = UnitNamed("SCO", "The Host of Scotland");
  ASSERT_NE(surrey, nullptr);
  ASSERT_NE(scots, nullptr);
  ASSERT_FALSE(surrey->Path().empty());
  ASSERT_FALSE(scots->Path().empty());
  const u32 surreyFrom = surrey->GetLocation();
  const u32 scotsFrom = scots->GetLocation();
  EXPECT_EQ(surrey->Path().back(), scots->Path().back());
  for (int day = 0; day < 30; ++day) RunDay();
  EXPECT_NE(surrey->GetLocation(), surreyFrom);
  EXPECT_NE(scots->GetLocation(), scotsFrom);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
