// The bar's column of diplomatic shortcuts and its "place merchant" button in
// the running grand campaign, England 1492, clicked as the player clicks
// them: "place merchant" opens the centre-of-trade picker on the map of the
// centres of trade (frames/campaign_bar_shortcuts.png shows the column);
// after a click on a French province, "royal marriage" opens the diplomacy
// window on France and offers France a marriage, the war and alliance
// shortcuts ask the window's question, and "offer peace" opens the peace
// window.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/MapModes.h"
#include "os/display/HeadlessWindow.h"
#include "os/display/InputSource.h"
#include "platform/pictures/Image.h"
#include "support/FramePng.h"
#include "ui/map/MapHit.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/ButtonSet.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

using os::InputKind;
using os::MouseMessage;

constexpr i32 kShortcuts[] = {29, 30, 31, 32, 33, 34, 35, 36, 37, 39, kPlaceMerchantCommand};

class BarShortcutsCampaignTest : public test::CampaignStartTest {
 protected:
  void ClickAt(i32 x, i32 y) {
    os::HeadlessWindow* window = run_->Window();
    ASSERT_NE(window, nullptr);
    window->SetCursorPos(x, y);
    run_->RunFrames(1, 1);
    window->PushInput(MouseMessage(InputKind::kLeftButtonDown, x, y, os::mk::kLeftButton));
    window->PushInput(MouseMessage(InputKind::kLeftButtonUp, x, y));
    run_->RunFrames(2, 1);
  }
  void ClickButton(const CMainInterface& ui, i32 id) {
    const CInterfaceButton* button = ui.GetButton(id);
    ASSERT_NE(button, nullptr) << id;
    ClickAt(button->x + button->GetWidth() / 2, button->y + button->GetHeight() / 2);
  }
  // A left click on French land the player sees; false when there is none
  // on the screen.
  bool ClickFrance(CMainInterface& ui) {
    const CCountry* french = GetCountry(TagToCountryId("FRA"));
    if (!french) return false;
    const CMapPoint centre = GetProvinceCentre(french->capital);
    SetMapScroll(centre.x, centre.y);
    run_->RunFrames(2, 1);
    for (i32 y = 200; y < 420; y += 6) {
      for (i32 x = 300; x < 640; x += 6) {
        if (ui.HitTestMap(x, y) != MapHit::kForeignLand) continue;
        const u32 province = ui.ProvinceUnderCursor();
        if (!IsMapProvince(province) || GetProvince(province).GetOwner() != french) continue;
        ClickAt(x, y);
        return true;
      }
    }
    return false;
  }
  static u32 MarriagesOfferedBy(u32 country) {
    u32 count = 0;
    EachInList<CAlliance>(DiplomacyLists().alliances, [&](const CAlliance& alliance) {
      if (alliance.type == alliance_type::kDynastic && alliance.Leader() == country) ++count;
    });
    return count;
  }
};

TEST_F(BarShortcutsCampaignTest, TheColumnStandsOnTheMapAndPlaceMerchantOpensThePicker) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  run_->RunFrames(2, 1);
  // Each button whole on the map, left of the answer pop-ups' strip and
  // above the message log, none over another.
  for (const i32 id : kShortcuts) {
    const CInterfaceButton* button = ui->GetButton(id);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_GE(button->x, 232) << id;
    EXPECT_LE(button->x + button->GetWidth(), 760) << id;
    EXPECT_GE(button->y, 40) << id;
    EXPECT_LE(button->y + button->GetHeight(), 480) << id;
    for (const i32 other : kShortcuts) {
      const CInterfaceButton* b = ui->GetButton(other);
      if (other == id || !b) continue;
      const bool apart = button->y + button->GetHeight() <= b->y || b->y + b->GetHeight() <= button->y;
      EXPECT_TRUE(apart) << id << " and " << other;
    }
  }
  DumpFrame("campaign_bar_shortcuts.png");
  ClickButton(*ui, kPlaceMerchantCommand);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowTradeCentreCancel);
  EXPECT_EQ(CurrentMapMode().mode, kMapModeCentresOfTrade);
  // The picker's own button is off while it is open; the others return it.
  run_->RunFrames(2, 1);
  EXPECT_EQ(ui->GetButton(kPlaceMerchantCommand)->disabled, 1);
  ClickButton(*ui, 66);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowTreasury);
  EXPECT_NE(CurrentMapMode().mode, kMapModeCentresOfTrade);
  // The year report book covers the map, and the column leaves it its clicks.
  ClickButton(*ui, 59);
  ASSERT_TRUE(YearReportBookOpen());
  run_->RunFrames(2, 1);
  for (const i32 id : kShortcuts) EXPECT_LT(ui->GetButton(id)->x, 0) << id;
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(BarShortcutsCampaignTest, RoyalMarriageOffersItToTheCountryClickedLast) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  const u32 france = TagToCountryId("FRA");
  ASSERT_TRUE(ClickFrance(*ui)) << "no French land on the screen";
  ASSERT_EQ(ui->GetOpenWindowId(), kWindowForeignProvince);
  const u32 before = MarriagesOfferedBy(ui->GetCountryId());
  ClickButton(*ui, 35);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowDiplomacy);
  EXPECT_EQ(ui->targetCountry, france);
  run_->RunFrames(3, 1);
  EXPECT_EQ(MarriagesOfferedBy(ui->GetCountryId()), before + 1);
  EXPECT_EQ(run_->Finish(), 0);
}

// England is at war with France in 1492: each war shortcut and the
// alliance ask the diplomacy window's question first, and peace opens the
// peace window on France.
TEST_F(BarShortcutsCampaignTest, TheWarAndAllianceShortcutsAskAndPeaceOpensThePeaceWindow) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  const u32 france = TagToCountryId("FRA");
  auto* diplomacy = dynamic_cast<CDiplomacyWindow*>(ui->GetWindow(kWindowDiplomacy));
  ASSERT_NE(diplomacy, nullptr);
  const struct {
    i32 button;
    i32 window;
    i32 mode;
  } cases[] = {{29, kWindowDiplomacy, CDiplomacyWindow::kConfirmMode},
               {30, kWindowDiplomacy, CDiplomacyWindow::kConfirmMode},
               {31, kWindowDiplomacy, CDiplomacyWindow::kConfirmMode},
               {32, kWindowDiplomacy, CDiplomacyWindow::kConfirmMode},
               {37, kWindowDiplomacy, CDiplomacyWindow::kConfirmMode},
               {33, kWindowPeace, -1}};
  for (const auto& c : cases) {
    ui->ShowWindow(kWindowEmpty);
    ASSERT_TRUE(ClickFrance(*ui)) << "no French land on the screen";
    ClickButton(*ui, c.button);
    run_->RunFrames(2, 1);
    EXPECT_EQ(ui->GetOpenWindowId(), c.window) << c.button;
    EXPECT_EQ(ui->targetCountry, france) << c.button;
    if (c.mode >= 0) {
      EXPECT_EQ(diplomacy->Mode(), c.mode) << c.button;
    }
  }
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
