// The battle windows in the running grand campaign, England 1492: France's
// Norman squadron ordered out against the Western Squadron, which the
// player has selected; when they meet, the navy window gives way to the
// naval battle window on the next event (frames/campaign_naval_battle.png);
// the King's Army carried over the Channel by the Channel Fleet and landed
// on the Army of Picardy: the land battle window through its fire and shock
// phases (frames/campaign_land_battle_fire.png, _shock.png); then, France's
// side fallen back, the siege of the walled town (campaign_siege.png), whose
// assault England's land technology of 1492 does not allow yet, and the
// assault once that level is given (campaign_assault.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "ShellFixture.h"
#include "ai/king/AIKing.h"
#include "core/time/GameClock.h"
#include "core/time/GameDate.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "military/combat/Combat.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "military/units/UnitStack.h"
#include "os/display/HeadlessDisplay.h"
#include "platform/pictures/Image.h"
#include "reports/messages/MessageLog.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/ButtonSet.h"
#include "windows/combat/BattleWindows.h"
#include "windows/combat/SiegeWindow.h"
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
  static CUnit* Live(const CObjectId& id) {
    CUnit* unit = UnitFromId(id);
    return unit && !unit->deleted ? unit : nullptr;
  }
  static void Order(CUnit* unit, u32 province) {
    CUnitStack order;
    order.Add(unit);
    order.QueueDestination(province, 1);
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
  // France's Admirals would call the squadron home to their port: France
  // plays no more, and its squadron sails where it is ordered.
  if (CAIKing* king = ActiveKingOf(france->GetCountryId())) king->Stop();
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
  DumpFrame("campaign_naval_battle.png");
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

TEST_F(CombatWindowsCampaignTest, TheKingsArmyLandedInPicardyFightsThroughBothPhasesThenBesiegesAndStorms) {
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
  // France's Admirals would send the Squadron of Normandy into the bight,
  // where it beats the Channel Fleet home: France plays no more here.
  if (CAIKing* french = ActiveKingOf(france->GetCountryId())) french->Stop();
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
  DumpFrame("campaign_land_battle_fire.png");
  ASSERT_TRUE(RunUntil([&] {
    const CCombat* now = AsCombat(king->GetBattle());
    return !now || now->firePhase == 0;
  }));
  ASSERT_NE(king->GetBattle(), nullptr);
  run_->RunFrames(2, 1);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowLandBattle);
  DumpFrame("campaign_land_battle_shock.png");
  // Who wins is the dice's, and they fall otherwise whenever anything
  // earlier in the campaign draws one more: France's side falls back, as a
  // side whose morale broke does, and the King's Army holds the field and
  // lays siege to the walled town. The selected army's window becomes the
  // siege window on the next event. The units are looked up by id from here
  // on: a beaten one may be destroyed.
  const CObjectId kingId = king->GetId();
  const CObjectId picardyId = picardy->GetId();
  CCombat* decided = AsCombat(king->GetBattle());
  ASSERT_NE(decided, nullptr);
  ASSERT_TRUE(decided->Defender().units.Contains(picardy));
  decided->Defender().OrderRetreat(0);
  ASSERT_TRUE(RunUntil([&] { return !Live(kingId) || !Live(kingId)->GetBattle(); }, 2000));
  ASSERT_NE(Live(kingId), nullptr) << "the King's Army was destroyed";
  const CUnit* beaten = Live(picardyId);
  EXPECT_TRUE(!beaten || beaten->retreating || beaten->GetLocation() != kPicardy);
  ASSERT_TRUE(RunUntil([&] { return !Live(kingId) || Live(kingId)->IsBesieging(); }, 2000));
  ASSERT_NE(Live(kingId), nullptr);
  ASSERT_TRUE(king->IsBesieging()) << "king at " << king->GetLocation();
  EXPECT_EQ(king->GetLocation(), kPicardy);
  const CCombat* siege = AsCombat(king->GetSiege());
  ASSERT_NE(siege, nullptr);
  EXPECT_EQ(siege->Kind(), combat_kind::kSiege);
  run_->RunFrames(2, 1);
  ASSERT_EQ(ui->GetOpenWindowId(), kWindowSiege);
  DumpFrame("campaign_siege.png");
  // No storm yet: England's land technology of 1492 is below the level an
  // assault needs, and the siege window's assault button says so by staying
  // disabled while the covering and siege-force buttons are enabled.
  CCountry* england = GetCountry(ui->GetCountryId());
  ASSERT_NE(england, nullptr);
  EXPECT_EQ(england->GetLandLevel(), 0);
  const auto buttonsAre = [&](bool assault) {
    for (const auto& [id, enabled] : {std::pair{CSiegeWindow::kAssault, assault},
                                      std::pair{CSiegeWindow::kSiegeForce, true},
                                      std::pair{CSiegeWindow::kCoverForce, true}}) {
      const CInterfaceButton* button = ui->GetButton(id);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->disabled == 0, enabled) << id;
    }
  };
  buttonsAre(false);
  // Given the first level, the player storms the town: the siege window
  // gives way to the battle window on the walls, with only the attackers.
  // The storm also asks the besiegers' morale of at least half the country's
  // land morale, which the battle may have cost: it comes back as they wait.
  england->technology->SetLevel(kLandTech, 1);
  ASSERT_TRUE(RunUntil([&] {
    const CInterfaceButton* button = ui->GetButton(CSiegeWindow::kAssault);
    return !Live(kingId) || !Live(kingId)->IsBesieging() || (button && button->disabled == 0);
  }));
  ASSERT_NE(Live(kingId), nullptr);
  ASSERT_TRUE(king->IsBesieging());
  ASSERT_EQ(ui->GetOpenWindowId(), kWindowSiege);
  buttonsAre(true);
  CInterfaceButton* assault = ui->GetButton(CSiegeWindow::kAssault);
  ASSERT_NE(assault, nullptr);
  ASSERT_NE(assault->listener, nullptr);
  assault->listener->OnButton(CSiegeWindow::kAssault);
  ASSERT_TRUE(RunUntil([&] {
    const CCombat* now = Live(kingId) ? AsCombat(Live(kingId)->GetCombat()) : nullptr;
    return !now || now->Kind() == combat_kind::kAssault;
  }));
  ASSERT_NE(Live(kingId), nullptr);
  const CCombat* storm = AsCombat(king->GetCombat());
  ASSERT_NE(storm, nullptr);
  ASSERT_EQ(storm->Kind(), combat_kind::kAssault);
  run_->RunFrames(2, 1);
  ASSERT_EQ(ui->GetOpenWindowId(), kWindowLandBattle);
  const auto* window = dynamic_cast<const CLandBattleWindow*>(ui->GetWindow(kWindowLandBattle));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->BackgroundFile(), "gfx\\interface\\crb\\combatbg_assault.bmp");
  DumpFrame("campaign_assault.png");
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
