// The army window in the running grand campaign, England 1492: the King's
// Army selected opens window 3 (frames/campaign_army_window.png); a right
// release over a neighbouring province of ours sends it there and it
// arrives; reorganising it alone makes an empty partner beside it, which
// the window's closing merges back; split and merge come back as changed
// units.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <memory>
#include <string_view>
#include <vector>

#include "ShellFixture.h"
#include "core/events/EventTypes.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "country/object/Country.h"
#include "military/units/LandUnit.h"
#include "os/display/HeadlessDisplay.h"
#include "platform/pictures/Image.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "windows/units/ArmyWindow.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

class UnitWindowsCampaignTest : public test::CampaignStartTest {
 protected:
  CLandUnit* ArmyNamed(CMainInterface& ui, std::string_view name) {
    CLandUnit* found = nullptr;
    ui.units.Each([&](CNamedObject* object) {
      auto* army = dynamic_cast<CLandUnit*>(object);
      if (army && !found && name == army->GetName()) found = army;
    });
    return found;
  }
  std::vector<CLandUnit*> ArmiesIn(CMainInterface& ui, u32 province) {
    std::vector<CLandUnit*> found;
    ui.units.Each([&](CNamedObject* object) {
      auto* army = dynamic_cast<CLandUnit*>(object);
      if (army && army->GetLocation() == province && !army->deleted) found.push_back(army);
    });
    return found;
  }
  CArmyWindow& OpenOn(CMainInterface& ui, CLandUnit& army) {
    ui.ClearUnitSelection();
    ui.SelectUnit(&army);
    ui.WindowForSelection();
    EXPECT_EQ(ui.GetOpenWindowId(), kWindowArmy);
    return *dynamic_cast<CArmyWindow*>(ui.GetWindow(kWindowArmy));
  }
  void Frames(int n) { run_->RunFrames(n, 1); }
};

TEST_F(UnitWindowsCampaignTest, TheKingsArmyMarchesWhereTheRightButtonSendsIt) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  CLandUnit* army = ArmyNamed(*ui, "The King's Army");
  ASSERT_NE(army, nullptr);
  CArmyWindow& window = OpenOn(*ui, *army);
  EXPECT_EQ(window.GetView(), CUnitWindow::kSingleView);
  EXPECT_EQ(window.MainStrip()->CountTexts(), (std::array<std::string, 3>{"12.000", "2.000", "20"}));
  EXPECT_EQ(window.MainStrip()->WeightText(), "16");
  ASSERT_NE(window.MainStrip()->LeaderShown(), nullptr);
  EXPECT_STREQ(window.MainStrip()->LeaderShown()->GetName(), "John de Vere, Earl of Oxford");
  Frames(2);
  EXPECT_EQ(ui->GetCaptionName(), "The King's Army");
  DumpFrame("campaign_army_window.png");
  // An English land neighbour, in the middle of the screen.
  const u32 home = army->GetLocation();
  u32 target = 0;
  const CProvinceNeighbours& list = GetProvince(home).Neighbours();
  for (int i = 0; i < list.GetCount() && !target; ++i) {
    const u32 id = list.At(i).provinceId;
    const bool ours = IsMapProvince(id) && GetProvince(id).IsLand() && GetProvince(id).GetOwner() == ui;
    if (ours && army->CanMoveAlongPath(id)) target = id;
  }
  ASSERT_NE(target, 0u);
  const CMapPoint centre = GetProvinceCentre(static_cast<i32>(target));
  SetMapScroll(centre.x, centre.y);
  CMapPoint at{};
  ASSERT_TRUE(MapToScreen(centre.x, centre.y, at));
  ASSERT_EQ(ProvinceAt(centre.x, centre.y), target);
  auto release = std::make_unique<CInputEvent>(CQZEVT_MOUSERBUP, IdAll);
  release->Input().x = at.x;
  release->Input().y = at.y;
  EXPECT_EQ(window.HandleEvent(*release), kConsumed);
  for (int i = 0; i < 3000 && army->GetLocation() != target; ++i) run_->RunFrames(1, 20);
  EXPECT_EQ(army->GetLocation(), target);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(UnitWindowsCampaignTest, ALoneArmyReorganisesWithANewEmptyPartnerThatClosingTakesBack) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  CLandUnit* army = ArmyNamed(*ui, "The King's Army");
  ASSERT_NE(army, nullptr);
  const u32 home = army->GetLocation();
  const std::size_t before = ArmiesIn(*ui, home).size();
  CArmyWindow& window = OpenOn(*ui, *army);
  window.OnButton(CUnitWindow::kReorganise);
  EXPECT_EQ(window.GetView(), CUnitWindow::kReorganiseView);
  ASSERT_NE(window.PartnerStrip(), nullptr);
  CUnit* partner = window.PartnerStrip()->GetUnit();
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->GetLocation(), home);
  EXPECT_EQ(UnitWindowSize(*partner), 0);
  EXPECT_EQ(ArmiesIn(*ui, home).size(), before + 1);
  Frames(3);
  DumpFrame("campaign_reorganise.png");
  // Closing with the partner still empty merges it into the King's Army.
  ui->ShowWindow(kWindowEmpty);
  Frames(5);
  EXPECT_EQ(ArmiesIn(*ui, home).size(), before);
  EXPECT_EQ(army->infantry, 12000.0f);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(UnitWindowsCampaignTest, SplitThenMergeComeBackAsChangedArmies) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  CLandUnit* army = ArmyNamed(*ui, "The King's Army");
  ASSERT_NE(army, nullptr);
  const u32 home = army->GetLocation();
  const std::vector<CLandUnit*> earlier = ArmiesIn(*ui, home);
  const std::size_t before = earlier.size();
  CArmyWindow& window = OpenOn(*ui, *army);
  window.OnButton(CUnitWindow::kSplit);
  Frames(5);
  const std::vector<CLandUnit*> after = ArmiesIn(*ui, home);
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(army->infantry, 6000.0f);
  // Both armies selected: the stack view, whose merge brings them together.
  ui->ClearUnitSelection();
  ui->SelectUnit(army);
  for (CLandUnit* unit : after) {
    if (std::find(earlier.begin(), earlier.end(), unit) == earlier.end()) ui->SelectUnit(unit);
  }
  ASSERT_EQ(ui->Selection().GetCount(), 2u);
  ui->WindowForSelection();
  ASSERT_EQ(ui->GetOpenWindowId(), kWindowArmy);
  EXPECT_EQ(window.GetView(), CUnitWindow::kStackView);
  window.OnButton(CUnitWindow::kMerge);
  Frames(5);
  EXPECT_EQ(ArmiesIn(*ui, home).size(), before);
  ASSERT_EQ(ui->Selection().GetCount(), 1u);
  const CUnit* survivor = CTypedPtrList<CUnit>::ValueOf(ui->Selection().Units().GetFirst());
  ASSERT_NE(survivor, nullptr);
  EXPECT_EQ(survivor->Arm(0) + survivor->Arm(1), 14000.0f);
  EXPECT_EQ(survivor->Arm(2), 20.0f);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowArmy);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
