// The battle windows in the running grand campaign, England 1492: France's
// Norman squadron ordered out against the Western Squadron, which the
// player has selected; when they meet, the navy window gives way to the
// naval battle window on the next event (frames/campaign_naval_battle.png);
// the King's Army carried over the Channel by the Channel Fleet and landed
// on the Army of Picardy: the land battle window through its fire and shock
// phases (frames/campaign_land_battle_fire.png, _shock.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "ShellFixture.h"
#include "core/time/GameClock.h"
#include "core/time/GameDate.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "military/combat/Combat.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitStack.h"
#include "os/display/HeadlessDisplay.h"
#include "platform/pictures/Image.h"
#include "reports/messages/MessageLog.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "windows/combat/BattleWindows.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

class CombatWindowsCampaignTest : public test::CampaignStartTest {
 protected:
  static CUnit* UnitNamed(const CCountry& country, std::string_view name) {
    CUnit* found = nullptr;
    country.units.Each([&](CNamedObject* object) {
      auto* unit = dynamic_cast<CUnit*>(object);
      if (unit && !found && name == unit->GetName()) found = unit;
    });
    return found;
  }
  // Runs the game a frame at a time until the condition holds; false when
  // it never does.
  bool RunUntil(const std::function<bool()>& condition, int frames = 4000) {
    for (int i = 0; i < frames && !condition(); ++i) run_->RunFrames(1, 20);
    return condition();
  }
  static void Order(CUnit* unit, u32 province) {
    CUnitStack order;
    order.Add(unit);
    order.QueueDestination(province, 1);
  }
  // The text of the message log's last line of the type, or "".
  static std::string LastLogLine(i32 type) {
    const CMessageLog* log = GetMessageLog();
    for (int i = log ? log->Count() - 1 : -1; i >= 0; --i) {
      if (log->Item(i).type == type) return log->Item(i).text;
    }
    return {};
  }
  void Dump(const char* name) {
    if (const CImage* back = run_->BackBuffer()) {
      test::WriteFramePng(test::FrameDumpDir() / name, reinterpret_cast<const u16*>(back->pixels), back->width,
                          back->height, back->rowStride);
    }
  }
};

TEST_F(CombatWindowsCampaignTest, TheSelectedSquadronAttackedOpensTheNavalBattle) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  const CCountry* france = GetCountry(TagToCountryId("FRA"));
  ASSERT_NE(france, nullptr);
  CUnit* ours = UnitNamed(*ui, "Western Squadron");
  CUnit* theirs = UnitNamed(*france, "Squadron of Normandy");
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(theirs, nullptr);
  ui->ClearUnitSelection();
  ui->SelectUnit(ours);
  ui->WindowForSelection();
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowNavy);
  CUnitStack order;
  order.Add(theirs);
  order.QueueDestination(ours->GetLocation(), 1);
  for (int i = 0; i < 3000 && !ours->GetBattle(); ++i) run_->RunFrames(1, 20);
  ASSERT_NE(ours->GetBattle(), nullptr);
  // They meet within the first weeks of January.
  EXPECT_TRUE(CGameDate(0, 1, 1492).IsAfter(CurrentGameDate())) << CurrentGameDate().day << "/" << CurrentGameDate().month;
  run_->RunFrames(2, 1);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowNavalBattle);
  Dump("campaign_naval_battle.png");
  // The news names the sea where the squadron is attacked, and France.
  const std::string sea = GetProvince(ours->GetLocation()).GetName();
  const std::string line = LastLogLine(128);
  EXPECT_NE(line.find(std::string(france->GetName()) + " attacks our ships off " + sea + "."), std::string::npos) << line;
  EXPECT_EQ(run_->Finish(), 0);
}

// England's capital and the Army of Picardy's province both lie on the
// Duncombe Bight: the fleet puts out into it, the army boards it there and
// lands on the French shore, where the Army of Picardy stands.
constexpr u32 kEnglishShore = 247;
constexpr u32 kStraits = 251;
constexpr u32 kPicardy = 281;

TEST_F(CombatWindowsCampaignTest, TheKingsArmyLandedInPicardyFightsThroughBothPhases) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  const CCountry* france = GetCountry(TagToCountryId("FRA"));
  ASSERT_NE(france, nullptr);
  const u32 frenchId = france->GetCountryId();
  CUnit* king = UnitNamed(*ui, "The King's Army");
  CUnit* fleet = UnitNamed(*ui, "Channel Fleet");
  CUnit* picardy = UnitNamed(*france, "Army of Picardy");
  ASSERT_NE(king, nullptr);
  ASSERT_NE(fleet, nullptr);
  ASSERT_NE(picardy, nullptr);
  ASSERT_EQ(king->GetLocation(), kEnglishShore);
  ASSERT_NE(GetProvince(kPicardy).city, nullptr);
  // The war of 1489, three years old with no province taken, ends in a white
  // peace at the first month; England declares war anew, as Henry VII did,
  // once it has a diplomat to send.
  ASSERT_TRUE(ui->IsAtWarWith(frenchId));
  ASSERT_TRUE(RunUntil([&] { return !ui->IsAtWarWith(frenchId); }));
  ASSERT_TRUE(RunUntil([&] { return ui->CanDeclareWar(frenchId); }));
  ui->RequestSetupWar(frenchId);
  ASSERT_TRUE(RunUntil([&] { return ui->IsAtWarWith(frenchId); }));
  ASSERT_EQ(picardy->GetLocation(), kPicardy);
  Order(fleet, kStraits);
  ASSERT_TRUE(RunUntil([&] { return fleet->GetLocation() == kStraits; }));
  Order(king, kStraits);
  ASSERT_TRUE(RunUntil([&] { return king->AsLandUnit()->carrier == fleet; }));
  // A fleet lands troops only on a shore its country knows: the French coast
  // across the Channel.
  GetProvince(kPicardy).Discover(ui->GetCountryId());
  ui->ClearUnitSelection();
  ui->SelectUnit(king);
  Order(king, kPicardy);
  ASSERT_TRUE(RunUntil([&] { return king->GetCombat() != nullptr; }))
      << "king at " << king->GetLocation() << ", the Army of Picardy at " << picardy->GetLocation();
  ASSERT_NE(king->GetBattle(), nullptr);
  EXPECT_EQ(king->GetLocation(), kPicardy);
  const std::string picardyName = GetProvince(kPicardy).GetName();
  EXPECT_NE(LastLogLine(129).find("Our army engages the enemy in " + picardyName + "."), std::string::npos)
      << LastLogLine(129);
  // The player looks at the King's Army: its battle, in the fire phase, then
  // in the shock phase.
  ui->WindowForSelection();
  run_->RunFrames(2, 1);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowLandBattle);
  const CCombat* battle = AsCombat(king->GetBattle());
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->firePhase, 1);
  Dump("campaign_land_battle_fire.png");
  ASSERT_TRUE(RunUntil([&] {
    const CCombat* now = AsCombat(king->GetBattle());
    return !now || now->firePhase == 0;
  }));
  ASSERT_NE(king->GetBattle(), nullptr);
  run_->RunFrames(2, 1);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowLandBattle);
  Dump("campaign_land_battle_shock.png");
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
