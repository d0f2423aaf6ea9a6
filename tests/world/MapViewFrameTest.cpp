// The map view's four passes onto a headless 800 x 600 screen over the
// sample world: the minimap's view frame by zoom, and whole frames dumped
// as PNG pictures for looking at.
#include <gtest/gtest.h>

#include "../platform/GraphicsTestSupport.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/view/MapDraw.h"
#include "world/view/MapModeState.h"
#include "world/view/MapView.h"
#include "world/view/Minimap.h"
#include "world/view/ProvinceDraw.h"

namespace qz::test {
namespace {

class MapViewFrames : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
    InstallProvinceTable();
    GetWorldMapHooks().createMinimap = [](const u8* fog) { CreateMinimap(fog); };
    ASSERT_TRUE(LoadWorldMap() && LoadProvinces());
    BuildColorTable();
    // Land and water as the terrain mode would colour them (the modes live
    // with the countries).
    for (u32 id = 0; id < kProvinceCount; ++id) {
      CProvince& p = GetProvince(id);
      if (id <= kLastMapProvince) p.SetMapColour(p.terrain >= 5 ? 23u : 2u);
    }
    ResetMapView();
    CreateMapView();
  }
  void TearDown() override {
    ReleaseMapView();
    GetWorldMapHooks().createMinimap = nullptr;
    ResetMapView();
    UninstallProvinceTable();
    ScreenTest::TearDown();
  }
  static void Frame() {
    for (const u32 pass : {0u, 2u, 4u, 3u}) GetMapView()->Draw(pass);
  }
};

TEST_F(MapViewFrames, MinimapFrameGrowsWithTheZoomAndIsClipped) {
  CMinimap* minimap = GetMinimap();
  ASSERT_NE(minimap, nullptr);
  ASSERT_TRUE(minimap->IsShown());
  SetMapScroll(kMapWidth / 2, kMapHeight / 2);
  Frame();
  const CMapRect near = minimap->LastFrame();
  SetMapZoom(4);
  SetMapScroll(kMapWidth / 2, kMapHeight / 2);
  SetMapDirty();
  Frame();
  const CMapRect far = minimap->LastFrame();
  // Half extents trunc(576 x 160 / 18,944 / 2) = 2 and trunc(608 x 62 /
  // 7,296 / 2) = 2 at zoom 0; 32 at zoom 4, the height clipped to the picture.
  const i32 cx = kMapWidth / 2 * minimap->Width() / kMapWidth + CMinimap::kLeft;
  EXPECT_EQ(near.right - near.left, 4);
  EXPECT_EQ(near.bottom - near.top, 4);
  EXPECT_EQ(far.left, cx - 32);
  EXPECT_EQ(far.right, cx + 32);
  EXPECT_EQ(far.top, CMinimap::kTop);
  EXPECT_EQ(far.bottom, CMinimap::kTop + minimap->Height() - 1);
}

TEST_F(MapViewFrames, WholeScreenAtEachZoom) {
  for (int zoom = 0; zoom <= kMaxZoomShift; ++zoom) {
    SetMapZoom(zoom);
    SetMapScroll(9600, 2300);
    SetMapDirty();
    Frame();
    const std::string name = "map_view_screen_zoom" + std::to_string(zoom) + ".png";
    EXPECT_TRUE(WriteFramePng(FrameDumpDir() / name, reinterpret_cast<const u16*>(GetScreenPixels()), 800, 600,
                              GetScreenPitch()));
  }
  // One block east: the ring buffer shifts and the copy shows the same
  // picture moved by 32 pixels.
  const std::vector<u16> before(reinterpret_cast<const u16*>(GetScreenImage()->Row(100)),
                                reinterpret_cast<const u16*>(GetScreenImage()->Row(100)) + 800);
  ScrollMapBy(32 << MapViewState().zoom, 0);
  Frame();
  EXPECT_EQ(GetMapView()->BlocksDrawnLastPass(), 19);
  const u16* after = reinterpret_cast<const u16*>(GetScreenImage()->Row(100));
  for (int x = 224; x < 800 - 32; ++x) ASSERT_EQ(after[x], before[static_cast<std::size_t>(x + 32)]) << x;
}

// A map view made after another was released starts from the start-up view:
// the zoom, scroll and selected province of the last run stay behind.
TEST_F(MapViewFrames, AViewMadeAfterAReleaseStartsFromTheStartUpView) {
  const CMapViewState fresh = MapViewState();
  SetMapZoom(4);
  SetMapScroll(3000, 1200);
  MapViewState().selectedProvince = 100;
  ReleaseMapView();
  CreateMapView();
  EXPECT_EQ(MapViewState().zoom, 0);
  EXPECT_EQ(MapViewState().centre, fresh.centre);
  EXPECT_EQ(MapViewState().origin, fresh.origin);
  EXPECT_EQ(MapViewState().selectedProvince, 0u);
}

// The name of a centre of trade at its host: white, 24-point at zooms 0 and
// 1, 14-point from zoom 2, below the province centre by the zoom's offset.
TEST_F(MapViewFrames, CentreOfTradeLabelFontByZoom) {
  CFontCache cache;
  SetFontCache(&cache);
  CBitmapFont large;
  CBitmapFont small;
  ASSERT_TRUE(large.Load("gfx\\fonts\\garamond24bold.bmp", 24));
  ASSERT_TRUE(small.Load("gfx\\fonts\\garamond14bold.bmp", 14));
  constexpr u32 kHost = 245;
  CProvince& host = GetProvince(kHost);
  host.labelFontLarge = &large;
  host.labelFontSmall = &small;
  std::snprintf(host.label.data(), host.label.size(), "%s", "Londinium");
  host.seen = 1;
  const auto hostsBefore = GetProvinceServices().hostsCentreOfTrade;
  GetProvinceServices().hostsCentreOfTrade = [](const CProvince& p) { return p.provinceId == kHost; };
  MapModeState().flags = kLayerTradeCentreNames;
  auto whiteRows = [] {
    int first = -1;
    int last = -1;
    for (int y = 0; y < 600; ++y) {
      const auto* row = reinterpret_cast<const u16*>(GetScreenImage()->Row(y));
      for (int x = 224; x < 800; ++x) {
        if (row[x] != 0xFFFF) continue;
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
    return first < 0 ? 0 : last - first + 1;
  };
  int heights[2] = {0, 0};
  for (const int zoom : {0, 2}) {
    SetMapZoom(zoom);
    const CMapPoint centre = GetProvinceCentre(kHost);
    SetMapScroll(centre.x, centre.y);
    GetScreenImage()->Fill(0);
    DrawProvince(host, 0);
    heights[zoom / 2] = whiteRows();
  }
  EXPECT_GT(heights[0], heights[1]) << "the large font at zoom 0";
  EXPECT_GT(heights[1], 0);
  host.seen = 0;
  GetScreenImage()->Fill(0);
  DrawProvince(host, 0);
  EXPECT_EQ(whiteRows(), 0) << "not discovered: nothing";
  GetProvinceServices().hostsCentreOfTrade = hostsBefore;
  MapModeState() = {};
  SetFontCache(nullptr);
}

}  // namespace
}  // namespace qz::test
