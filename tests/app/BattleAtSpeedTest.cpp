// A battle of the player's fought at ten days a frame, as the fastest speeds
// carry on a slow machine: England's King's Army, in the neighbours fixture,
// marches on the Host of Scotland. Its news shows on the battle's first
// day, every frame while it lasts carries that one day, so the player can
// open the battle window, and the news of its end shows on the day it ends
// (frames/battle_at_speed_first_day.png, battle_at_speed_window.png).
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "ai/king/AIKing.h"
#include "core/time/GameClock.h"
#include "core/time/GameDate.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "military/combat/Combat.h"
#include "military/units/Unit.h"
#include "military/units/UnitStack.h"
#include "platform/pictures/Image.h"
#include "reports/messages/MessageLog.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"

namespace qz {
namespace {

constexpr i32 kEngages = 129;    // "Our army engages the enemy in %s."
constexpr u32 kDaysPerFrame = 10;

class BattleAtSpeedTest : public test::ScenarioStartTest {
 protected:
  static CUnit* FirstUnitOf(const CCountry& country) {
    CUnit* found = nullptr;
    country.units.Each([&](CNamedObject* object) {
      if (!found) found = dynamic_cast<CUnit*>(object);
    });
    return found;
  }
  // A frame of ten days' worth of clock ticks; the days it took.
  i32 Frame() {
    const i32 before = CurrentGameDate().DayNumber();
    run_->RunFrames(1, kDaysPerFrame * GameClock()->TicksPerDay());
    return CurrentGameDate().DayNumber() - before;
  }
};

TEST_F(BattleAtSpeedTest, ThePlayersBattleShowsOnItsFirstDayAndItsWindowOpensWhileItLasts) {
  ChooseScenario("neighbours.qzg", "ENG");
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  CCountry* scotland = GetCountry(TagToCountryId("SCO"));
  ASSERT_NE(scotland, nullptr);
  CUnit* army = FirstUnitOf(*ui);
  CUnit* host = FirstUnitOf(*scotland);
  ASSERT_TRUE(army != nullptr && host != nullptr);
  // The Host stands at home, where the King's Army finds it.
  if (CAIKing* king = ActiveKingOf(scotland->GetCountryId())) king->Stop();
  ui->SetAtWarWith(scotland->GetCountryId());
  scotland->SetAtWarWith(ui->GetCountryId());
  // Three days first, so that the march's frames do not all end on days
  // ten apart from the first of a month.
  run_->RunFrames(1, 3 * GameClock()->TicksPerDay());
  CUnitStack order;
  order.Add(army);
  order.QueueDestination(host->GetLocation(), 1);
  const CObjectId armyId = army->GetId();
  const auto fighting = [&] {
    const CUnit* unit = UnitFromId(armyId);
    return unit && !unit->deleted && unit->GetBattle() != nullptr;
  };
  // A march takes ten days a frame until the armies meet.
  bool fullFrame = false;
  for (int i = 0; i < 60 && !fighting(); ++i) fullFrame = Frame() == static_cast<i32>(kDaysPerFrame) || fullFrame;
  ASSERT_TRUE(fighting()) << "no battle after 600 days";
  EXPECT_TRUE(fullFrame);
  const CCombat* battle = AsCombat(army->GetBattle());
  ASSERT_NE(battle, nullptr);
  // The frame ends on the battle's first day, with its news in the log.
  EXPECT_EQ(CurrentGameDate(), battle->startDate);
  const std::string news = LastLogLine(kEngages);
  EXPECT_EQ(news.rfind(FormatDate(battle->startDate) + " : ", 0), 0u) << news;
  run_->RunFrames(1, 0);
  DumpFrame("battle_at_speed_first_day.png");
  // While it lasts each frame carries one day, and the player opens its
  // window by selecting the army.
  ASSERT_EQ(Frame(), 1);
  ASSERT_TRUE(fighting());
  ui->ClearUnitSelection();
  ui->SelectUnit(army);
  ui->WindowForSelection();
  run_->RunFrames(1, 0);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowLandBattle);
  DumpFrame("battle_at_speed_window.png");
  int days = 0;
  while (fighting() && days < 400) {
    ASSERT_EQ(Frame(), 1) << "a frame of the battle carried more than its day";
    ++days;
  }
  EXPECT_FALSE(fighting());
  // The day it ends closes a frame too: its outcome is news of today.
  const CMessageLog* log = GetMessageLog();
  ASSERT_NE(log, nullptr);
  ASSERT_GT(log->Count(), 0);
  EXPECT_EQ(log->Item(log->Count() - 1).text.rfind(FormatDate(CurrentGameDate()) + " : ", 0), 0u)
      << log->Item(log->Count() - 1).text;
  // Then the days run ten a frame again.
  EXPECT_EQ(Frame(), static_cast<i32>(kDaysPerFrame));
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
