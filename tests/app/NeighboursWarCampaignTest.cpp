// A war between the two computer countries of the neighbours fixture,
// England and Scotland, sharing a land border: their Generals gather their
// armies, march on each other's provinces and take some of them within two
// years.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ShellFixture.h"
#include "ai/agents/AIChannels.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Plays a campaign from start-up to its outcome with no player input. Environment variables choose
// the scenario, frames run until the clock does, and the test then puts both countries at war and
// samples who controls their provinces as the days pass. The result rests on owner and controller
// differing, so a province counts while it is held, not once for good.
class NeighboursWar : public test::ShellTest {
 protected:
  // The environment belongs to the whole process, so variables left set would steer the start-up
  // of later tests.
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    ShellTest::TearDown();
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
  // Provinces of either country held by the other.
  static int Occupied(const CCountry* a, const CCountry* b) {
    int count = 0;
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& p = GetProvince(id);
      // Both directions go into one sum, and land held by a third country is left out.
      if ((p.owner == a && p.controller == b) || (p.owner == b && p.controller == a)) ++count;
    }
    return count;
  }
};

TEST_F(NeighboursWar, EnglandAndScotlandAtWarTakeProvincesWithinTwoYears) {
  setenv("QZ_SCENARIO", "neighbours.qzg", 1);
  setenv("QZ_COUNTRY", "none", 1);
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
  ASSERT_TRUE(TimeRuns());
  CCountry* england = GetCountry(TagToCountryId("ENG"));
  CCountry* scotland = GetCountry(TagToCountryId("SCO"));
  ASSERT_TRUE(england != nullptr && scotland != nullptr);
  ASSERT_EQ(Occupied(england, scotland), 0);
  // Each country is given the other as enemy before the agents are told.
  england->SetAtWarWith(scotland->GetCountryId());
  scotland->SetAtWarWith(england->GetCountryId());
  NotifyAgents(ai_channel::kWar, england->GetCountryId(), scotland->GetCountryId());
  const i32 start = GameClock()->GetDate().DayNumber();
  // Stays -1 until a sample finds an occupied province, which the final check relies on.
  int firstTaken = -1;
  int most = 0;
  // At five days a pass, 730 days take 146 passes; the limit of 400 ends the loop if the date
  // stalls.
  for (int guard = 0; guard < 400 && GameClock()->GetDate().DayNumber() - start < 730; ++guard) {
    run_->RunFrames(1, 5 * GameClock()->TicksPerDay());
    const int occupied = Occupied(england, scotland);
    if (occupied > 0 && firstTaken < 0) firstTaken = GameClock()->GetDate().DayNumber() - start;
    most = std::max(most, occupied);
  }
  std::printf("first province taken after %d days; at most %d provinces held by the enemy\n", firstTaken, most);
  EXPECT_GE(firstTaken, 0) << "no province changed controller in two years of war";
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
