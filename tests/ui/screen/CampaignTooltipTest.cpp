// The tooltips of the game screen in the grand campaign for England: over
// an English province, over the goods icon on the goods map and over an
// English port, each drawn by the running game and dumped as a picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "../../app/ShellFixture.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "app/headless/HeadlessRun.h"
#include "os/display/HeadlessDisplay.h"
#include "os/display/HeadlessWindow.h"
#include "country/object/TagTable.h"
#include "country/province/MapModes.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/Sidebar.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"
#include "world/view/MapModeState.h"

namespace qz {
namespace {

using CampaignTooltips = test::CampaignStartTest;

constexpr u32 kTicksPerFrame = 10;

// The pointer moves there: the window's cursor, which each frame reads, and
// the move as the window layer hands it to the side bar.
void MoveTo(CHeadlessRun& run, i32 x, i32 y) {
  if (os::HeadlessWindow* window = run.Window()) window->SetCursorPos(x, y);
  if (os::HeadlessDisplay* display = run.Display()) display->SetCursorPos(x, y);
  auto event = std::make_unique<CInputEvent>(CQZEVT_MOUSEMOVE, IdAll);
  event->Input().x = x;
  event->Input().y = y;
  InputState().mouse = {x, y};
  if (CSidebar* sidebar = GetSidebar()) sidebar->HandleInput(*event);
}

void DumpScreen(const std::string& name) {
  const CImage* back = GetScreenImage();
  ASSERT_NE(back, nullptr);
  test::WriteFramePng(test::FrameDumpDir() / (name + ".png"), reinterpret_cast<const u16*>(back->pixels),
                      back->width, back->height, back->rowStride);
}

// A point of the map (no dialog, no button over it) where the test holds.
template <class Test>
bool FindPoint(Test test, i32& x, i32& y) {
  const CSidebar* sidebar = GetSidebar();
  for (i32 py = 60; py < 560; py += 3) {
    for (i32 px = 240; px < 790; px += 3) {
      if (!sidebar || sidebar->IsCoveredByDialog(px, py) || sidebar->ButtonAt(px, py) >= 0) continue;
      if (!test(px, py)) continue;
      x = px;
      y = py;
      return true;
    }
  }
  return false;
}

TEST_F(CampaignTooltips, AProvinceItsGoodsAndAPortOfEngland) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->GetCountryId(), TagToCountryId("ENG"));
  run_->RunFrames(2, kTicksPerFrame);

  // An English province: its name after the pointer has rested.
  i32 x = 0;
  i32 y = 0;
  // Land of one province all around the point: no picture lies there.
  u32 province = 0;
  ASSERT_TRUE(FindPoint(
      [&](i32 px, i32 py) {
        u32 found = 0;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-8, -8}, {8, -8}, {-8, 8}, {8, 8}}) {
          const MapHit hit = ui->HitTestMap(px + dx, py + dy);
          if (hit != MapHit::kOwnCity && hit != MapHit::kOwnTown) return false;
          if (found != 0 && ui->ProvinceUnderCursor() != found) return false;
          found = ui->ProvinceUnderCursor();
        }
        province = found;
        return true;
      },
      x, y));
  MoveTo(*run_, x, y);
  run_->RunFrames(7, kTicksPerFrame);
  EXPECT_NE(ui->ShownRolloverText().find(GetProvince(province).GetName()), std::string::npos)
      << ui->ShownRolloverText();
  DumpScreen("campaign-tooltip-province");

  // An English port on the ports' map: named and drawn bright.
  i32 px = 0;
  i32 py = 0;
  const bool port = FindPoint(
      [&](i32 cx, i32 cy) {
        return ui->HitTestMap(cx, cy) == MapHit::kPort && GetProvince(ui->ProvinceUnderCursor()).GetOwner() == ui;
      },
      px, py);
  if (port && (MapModeState().flags & 0x80) != 0) {
    const u32 harbour = ui->ProvinceUnderCursor();
    MoveTo(*run_, px, py);
    run_->RunFrames(2, kTicksPerFrame);
    ASSERT_NE(GetProvince(harbour).port, nullptr);
    EXPECT_EQ(GetProvince(harbour).port->highlight, 1);
    EXPECT_EQ(ui->InstantText(), FormatText("%s %s", {GetProvince(harbour).GetName(), TextDB().GetText("RPPORT")}));
    DumpScreen("campaign-tooltip-port");
  } else {
    ADD_FAILURE() << "no English port on the screen of the start";
  }

  // The goods map: the pointer on an English province's goods icon.
  RecolorProvinces(ui->GetCountryId(), kMapModeTradeGoods);
  SetMapDirty();
  run_->RunFrames(1, kTicksPerFrame);
  u32 goodsProvince = 0;
  const bool icon = FindPoint(
      [&](i32 cx, i32 cy) {
        const MapHit hit = ui->HitTestMap(cx, cy);
        if (hit != MapHit::kOwnCity && hit != MapHit::kOwnTown) return false;
        const CProvince& p = GetProvince(ui->ProvinceUnderCursor());
        CMapPoint at;
        MapToScreen(p.manufactoryPos.x, p.manufactoryPos.y, at);
        if (at.x != cx || at.y != cy || !p.goods) return false;
        goodsProvince = p.provinceId;
        return true;
      },
      x, y);
  if (!icon) {
    // The scan's grid may step over the icons' exact places: take them.
    for (u32 id = 1; id <= kLastMapProvince && goodsProvince == 0; ++id) {
      const CProvince& p = GetProvince(id);
      if (p.GetOwner() != ui || !p.goods || !p.IsLand()) continue;
      CMapPoint at;
      MapToScreen(p.manufactoryPos.x, p.manufactoryPos.y, at);
      if (at.x < 240 || at.x >= 790 || at.y < 60 || at.y >= 560) continue;
      if (GetSidebar()->IsCoveredByDialog(at.x, at.y)) continue;
      x = at.x;
      y = at.y;
      goodsProvince = id;
    }
  }
  ASSERT_NE(goodsProvince, 0u) << "no English goods icon on the screen";
  MoveTo(*run_, x, y);
  run_->RunFrames(2, kTicksPerFrame);
  const CGoods* goods = GetProvince(goodsProvince).goods;
  EXPECT_EQ(ui->InstantText(), FormatText(TextDB().GetText("RINFO"), {TextDB().GetText(goods->GetKey())}));
  DumpScreen("campaign-tooltip-goods");
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
