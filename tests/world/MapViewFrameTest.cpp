// The map view's four passes onto a headless 800 x 600 screen over the
// sample world: the minimap's view frame by zoom, and whole frames dumped
// as PNG pictures for looking at.
#include <gtest/gtest.h>

#include <array>

#include "../platform/GraphicsTestSupport.h"
#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "platform/drawables/StatusBar.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/SharedPalettes.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/Construction.h"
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

// A construction half done shows its builder and, beside it, its bar: the
// left half of the bar's inner rows in the building country's colour, the
// right half empty.
TEST_F(MapViewFrames, ConstructionDrawsItsBarInTheBuildersColour) {
  CPalette* palette = GetPalette("statusbar.act");
  ASSERT_NE(palette, nullptr);
  GetSharedPalettes().statusBar = palette;
  constexpr u32 kBuilder = 2;
  const std::array<Rgb8, 3> colours{{{0, 0, 0}, {0, 0, 0}, {255, 0, 0}}};
  PrepareStatusColours(*palette, colours.data(), static_cast<int>(colours.size()));
  constexpr u32 kSite = 245;
  CProvince& site = GetProvince(kSite);
  site.seen = 1;
  site.visible = 1;
  const CGameDate today = CurrentGameDate();
  const CGameDate inAYear(today.day, today.month, today.year + 1);
  CConstruction* work = site.constructions.Add(CConstruction::kFort, site.cityPos.x, site.cityPos.y,
                                               kLayerConstructions, inAYear, kSite, kBuilder);
  work->startDate = CGameDate(today.day, today.month, today.year - 1);
  CPlainEvent tick(CQZEVT_TIMER_TICK_LOOP, kNullId);
  work->HandleEvent(tick);
  EXPECT_EQ(work->lastPercent, 50);
  // The fort's bar hangs 3 right of and 18 above the builder's place, lowered
  // by half the builder's height.
  EXPECT_EQ(work->bar.x, site.cityPos.x + 3);
  EXPECT_EQ(work->bar.y, site.cityPos.y - 18 + work->sprite->GetSprite().GetHeight() / 2);

  MapModeState().flags = kLayerConstructions;
  SetMapZoom(0);
  SetMapScroll(site.cityPos.x, site.cityPos.y);
  GetScreenImage()->Fill(0);
  DrawMapItems(site, 0);
  DumpPng(*GetScreenImage(), "construction-bar-half-done");
  CMapPoint at;
  ASSERT_TRUE(MapToScreen(work->bar.x, work->bar.y, at));
  const auto pixel = [](i32 x, i32 y) { return reinterpret_cast<const u16*>(GetScreenImage()->Row(y))[x]; };
  // The sample bar is 28 wide: 24 inner pixels, of which 12 are filled.
  const i32 row = at.y + 3;
  const u16 filled = pixel(at.x + 2, row);
  const u16 empty = pixel(at.x + 25, row);
  EXPECT_GE(filled >> 11, 24) << "red";
  EXPECT_LE((filled >> 5) & 63, 8) << "no green";
  EXPECT_NE(filled, empty);
  for (i32 x = 2; x < 14; ++x) EXPECT_EQ(pixel(at.x + x, row), filled) << x;
  for (i32 x = 14; x < 26; ++x) EXPECT_EQ(pixel(at.x + x, row), empty) << x;
  // The pointer finds the work on its bar, at the bar's place on the screen.
  EXPECT_TRUE(work->HitTest(at.x + 20, at.y + 3));
  EXPECT_FALSE(work->HitTest(at.x + 300, at.y + 200));

  site.constructions.DeleteAll();
  site.seen = 0;
  MapModeState() = {};
  GetSharedPalettes().statusBar = nullptr;
}

}  // namespace
}  // namespace qz::test
