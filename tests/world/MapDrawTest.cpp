// The map's block painting and the map view on a small synthetic map: every
// block of every zoom level is one record, so each expected pixel is worked
// out from that record alone. The colour table is filled with row x 64 +
// column, so a pixel names the table row and column it was taken from.
#include <gtest/gtest.h>

#include <vector>

#include "BlockRecord.h"
#include "FakeMapProvinces.h"
#include "core/events/EventTypes.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "support/FramePng.h"
#include "world/map/IncGrid.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/view/MapDraw.h"
#include "world/view/MapModeState.h"
#include "world/view/MapView.h"
#include "world/view/Minimap.h"

namespace qz::test {
namespace {

constexpr auto Record = BlockRecord;

// A level file whose every block is the same record.
std::vector<u8> LevelFile(int level, const std::vector<u8>& record) {
  std::vector<u8> file(LevelTableBytes(level), 0);  // every offset 0
  const u32 length = static_cast<u32>(record.size());
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<u8>(length >> (8 * i)));
  file.insert(file.end(), record.begin(), record.end());
  return file;
}

// Quadrants (stored bottom-right, bottom-left, top-right, top-left): the
// left half province 1, the right half the border entry of 1 toward 2.
const std::vector<u16> kEntries = {1, EncodeBorderEntry(0, 0, 15)};
const std::vector<int> kQuadrants = {1, 0, 0, 0, 0};

struct Pixel {
  int row;
  int column;
};
Pixel Decode(u16 v) { return {v / kColorTableColumns, v % kColorTableColumns}; }

class SyntheticMap : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallProvinceTable();
    SetMapProvinceAccess(&fake_);
    CProvinceNeighbours& n1 = ProvinceNeighbours(1);
    n1.Allocate(1, 1);
    n1.StoreNeighbour(1, 0, {2, 0, 0});
    LoadRecord(Record(kEntries, kQuadrants, {1, 0, 1, 0}, {10, 20, 30, 40}));
    for (int r = 0; r < kColorTableRows; ++r) {
      for (int c = 0; c < kColorTableColumns; ++c) MapColorTable()[r][c] = static_cast<u16>(r * 64 + c);
    }
    Colour(1, 5);
    Colour(2, 9);
    Colour(kBorderProvinceVisible, 24);
    Colour(kBorderProvinceHidden, 25);
    FogGrid() = CIncGrid();  // every block explored
    MapModeState() = {};
    ResetMapView();
  }
  void TearDown() override {
    DeleteMapViewForTest();
    // The world map's own free, which also marks it unloaded: the grid holds
    // this test's levels now, and a later test that wants the sample world's
    // map must load it again.
    FreeLightmaps();
    ClearAllNeighbours();
    MapModeState() = {};
    ResetMapView();
    FogGrid() = CIncGrid();
    SetMapProvinceAccess(nullptr);
    UninstallProvinceTable();
  }
  static void DeleteMapViewForTest();
  static void LoadRecord(const std::vector<u8>& record) {
    for (int level = 1; level <= kZoomLevelCount; ++level) ASSERT_TRUE(MapGrid().SetLevel(level, LevelFile(level, record)));
  }
  static void Colour(u32 id, u32 column) {
    CProvince& p = GetProvince(id);
    p.colourColumn = column;
    p.shade = 15;
  }
  static std::vector<u16> DrawOne(i32 x, i32 y, int z) {
    std::vector<u16> pixels(32 * 32, 0xFFFF);
    DrawMapBlock(x, y, z, pixels.data(), 32);
    return pixels;
  }

  FakeMapProvinces fake_;
};

void SyntheticMap::DeleteMapViewForTest() {
  RemoveMapViewFromDrawList();
  if (GetMapView()) {
    // The view alone; the fixture frees its map itself.
    GetMapView()->FreeBuffers();
  }
}

TEST_F(SyntheticMap, FoggedAndExploredBlocks) {
  std::vector<u8> table(static_cast<std::size_t>(kMapBlockColumns) * kMapBlockRows, 0);
  u8 fog[32 * 32] = {};
  EXPECT_TRUE(BuildBlockFog(table.data(), 320, 320, 0, fog)) << "explored corners need no fog";
  table[static_cast<std::size_t>(11 * kMapBlockColumns + 11)] = 60;  // the block below-right
  EXPECT_FALSE(BuildBlockFog(table.data(), 320, 320, 0, fog));
  EXPECT_EQ(fog[0], 0);                 // its own corner is explored
  // Right edge at row 31: 31 x (60 / 32) = 58.1; across the row 31 steps of
  // a 32nd of that: 56, fog 56 - 24.
  EXPECT_EQ(fog[31 * 32 + 31], 56 - 24);
  // The right neighbour of the last column is column 0, and rows past the
  // map count as 127 (fog 128).
  table.assign(table.size(), 0);
  EXPECT_FALSE(BuildBlockFog(table.data(), kMapWidth - 32, kMapHeight - 32, 0, fog));
  EXPECT_EQ(fog[0], 0);
  EXPECT_EQ(fog[31 * 32], 128) << "31 x 127 / 32 = 123: fully fogged";
}

TEST_F(SyntheticMap, FogOf128ForcesTheParchmentRow) {
  FogGrid().ClearShading();  // every block unexplored: 127, fog 128
  for (const u16 v : DrawOne(320, 320, 0)) EXPECT_EQ(Decode(v).row, kParchmentRow);
}

TEST_F(SyntheticMap, ExploredLeafKeepsItsLightAtItsCorner) {
  const std::vector<u16> px = DrawOne(320, 320, 0);
  // Top-left quadrant, light 40, shade 15. Its top row runs from the
  // top-right quadrant's 30 (+ 0.5) toward 40 in 16 steps of 10 / 16, the
  // last pixel 15 steps on: 39.875, row 39 - 15 + 47 = 71; column 5 of
  // province 1.
  EXPECT_EQ(Decode(px[0]).row, 71);
  EXPECT_EQ(Decode(px[0]).column, 5);
  // Without borders the right half takes its base's colour.
  EXPECT_EQ(Decode(px[31]).column, 5);
}

TEST_F(SyntheticMap, LowerEdgeOfTheMapTakesLight6) {
  LoadRecord(Record({1}, {0}, {}, {40}));
  // At zoom 4 the last block row starts at 7,168 and the block below lies
  // off the map; its first rows of pixels are still clear of the fog that
  // the rows below the map bring.
  const std::vector<u16> inside = DrawOne(320, 512, 4);
  const std::vector<u16> bottom = DrawOne(320, 7168, 4);
  EXPECT_EQ(Decode(inside[4 * 32]).row, 72) << "same light below: flat";
  // Both edges step from 40 toward 6 in 32 rows: at row 4, 40 - 4 x 34 / 32
  // = 35.75, and + 0.5 = 36.25: row 36 - 15 + 47.
  EXPECT_EQ(Decode(bottom[4 * 32]).row, 68);
  EXPECT_EQ(Decode(bottom[0]).row, 72);
}

TEST_F(SyntheticMap, BordersOnlyBetweenOwners) {
  MapModeState().flags = kMapFlagDrawBorders;
  fake_.owner[1] = 3;
  fake_.owner[2] = 3;
  EXPECT_EQ(Decode(DrawOne(320, 320, 0)[31]).column, 5) << "one owner: no border";
  fake_.owner[2] = 4;
  EXPECT_EQ(Decode(DrawOne(320, 320, 0)[31]).column, 24) << "visible base: 1,473";
  fake_.visible[1] = false;
  EXPECT_EQ(Decode(DrawOne(320, 320, 0)[31]).column, 25) << "hidden base: 1,475";
  // Compared by imperial status, owners no longer matter.
  MapModeState().borderComparison = 1;
  EXPECT_EQ(Decode(DrawOne(320, 320, 0)[31]).column, 5);
  fake_.imperial[1] = true;
  EXPECT_EQ(Decode(DrawOne(320, 320, 0)[31]).column, 25);
}

TEST_F(SyntheticMap, AboveOrBelowTheMapIsParchment) {
  for (const u16 v : DrawOne(320, -32, 0)) EXPECT_EQ(v, MapColorTable()[kParchmentRow][0]);
  for (const u16 v : DrawOne(320, kMapHeight, 2)) EXPECT_EQ(v, MapColorTable()[kParchmentRow][0]);
}

// Golden hashes of a 4 x 3 block stretch at each zoom, beside the hand
// checks above.
TEST_F(SyntheticMap, GoldenFramesPerZoom) {
  static const char* const kGolden[5] = {"98e84c6d4cacc8f3", "9aea4412ac75fb83", "e2b34aa3728a3eb3",
                                         "d80d92fe1d2ad2d3", "b06d255bc1d11193"};
  for (int level = 1; level <= kZoomLevelCount; ++level) {
    const int l = level * 5;
    ASSERT_TRUE(MapGrid().SetLevel(level, LevelFile(level, Record(kEntries, kQuadrants, {1, 0, 1, 0},
                                                                    {10 + l, 20 + l, 30 - l, 40 - l}))));
  }
  MapModeState().flags = kMapFlagDrawBorders;
  fake_.owner[2] = 4;
  for (int z = 0; z <= kMaxZoomShift; ++z) {
    std::vector<u16> frame(128 * 96);
    for (int by = 0; by < 3; ++by) {
      for (int bx = 0; bx < 4; ++bx) {
        DrawMapBlock((bx * 32) << z, (by * 32 + 64) << z, z, frame.data() + by * 32 * 128 + bx * 32, 128);
      }
    }
    const std::string hash = FrameHash(frame.data(), 128, 96, 256);
    EXPECT_EQ(hash, kGolden[z]) << "zoom " << z;
  }
}

// --- the map view ---------------------------------------------------------

class SyntheticMapView : public SyntheticMap {
 protected:
  void SetUp() override {
    SyntheticMap::SetUp();
    CreateMapView();
    SetMapScroll(9000, 3000);
    SetMapDirty();
    Frame();
  }
  static void Frame() {
    for (const u32 pass : {0u, 2u, 4u, 3u}) GetMapView()->Draw(pass);
  }
  static int DrawnInPass0() {
    GetMapView()->Draw(0);
    const int n = GetMapView()->BlocksDrawnLastPass();
    GetMapView()->Draw(3);
    return n;
  }
};

TEST_F(SyntheticMapView, ViewportAndFirstFullRedraw) {
  const CMapView& view = *GetMapView();
  EXPECT_EQ(view.Columns(), 18);
  EXPECT_EQ(view.Rows(), 19);
  EXPECT_FALSE(IsMapDirty()) << "pass 3 clears the redraw flag";
  SetMapDirty();
  EXPECT_EQ(DrawnInPass0(), 18 * 19);
  EXPECT_EQ(DrawnInPass0(), 0) << "nothing moved";
}

TEST_F(SyntheticMapView, OneBlockScrollRedrawsOneColumn) {
  const CMapPoint ring = GetMapView()->RingOrigin();
  ScrollMapBy(32, 0);
  EXPECT_EQ(DrawnInPass0(), 19);
  EXPECT_EQ(GetMapView()->RingOrigin().x, ring.x + 32);
  ScrollMapBy(0, -32);
  EXPECT_EQ(DrawnInPass0(), 18);
}

TEST_F(SyntheticMapView, FarJumpRedrawsAllOnlyWithTheRedrawFlag) {
  ScrollMapBy(128, 0);  // 128 screen pixels at zoom 0
  EXPECT_EQ(DrawnInPass0(), 0);
  ScrollMapBy(4096, 0);
  SetMapDirty();
  EXPECT_EQ(DrawnInPass0(), 18 * 19);
}

TEST_F(SyntheticMapView, CursorAtTheLeftEdgeScrollsOneBlockWest) {
  const CMapPoint before = MapViewState().centre;
  InputState().mouse = {0, 300};
  CPlainEvent tick(CQZEVT_TIMER_TICK_LOOP, {});
  GetMapView()->HandleEvent(tick);
  EXPECT_EQ(MapViewState().centre.x, before.x - 32);
  InputState().mouse = {400, 300};
  GetMapView()->HandleEvent(tick);
  EXPECT_EQ(MapViewState().centre.x, before.x - 32) << "away from the edges nothing scrolls";
}

TEST_F(SyntheticMapView, ReleasedScrollKeyScrollsOneBlockOnce) {
  InputState().mouse = {400, 300};
  const CMapPoint before = MapViewState().centre;
  CInputEvent key(CQZEVT_KEYUP, {});
  key.Input().code = 3;
  GetMapView()->OnKey(key);
  CPlainEvent tick(CQZEVT_TIMER_TICK_LOOP, {});
  GetMapView()->HandleEvent(tick);
  GetMapView()->HandleEvent(tick);
  EXPECT_EQ(MapViewState().centre.x, before.x - 32);
}

// A held arrow key scrolls at the pace of the keyboard's own repeats: each
// press (a repeat is one) moves the map one block at the next tick, however
// many arrive before it, and nothing moves between them.
TEST_F(SyntheticMapView, EachPressOfAHeldArrowKeyScrollsOneBlock) {
  InputState().mouse = {400, 300};
  const i32 start = MapViewState().centre.x;
  CInputEvent key(CQZEVT_KEYUP, {});
  key.Input().code = 4;  // right
  CPlainEvent tick(CQZEVT_TIMER_TICK_LOOP, {});
  struct Step {
    int presses;
    i32 moved;
  };
  const Step steps[] = {{1, 32}, {0, 32}, {0, 32}, {1, 64}, {3, 96}, {0, 96}};
  for (const Step& step : steps) {
    for (int i = 0; i < step.presses; ++i) GetMapView()->OnKey(key);
    GetMapView()->HandleEvent(tick);
    EXPECT_EQ(MapViewState().centre.x, start + step.moved) << step.presses << " presses";
  }
}

TEST_F(SyntheticMapView, KeyboardScrollMode) {
  InputState().mouse = {0, 0};  // the edges do not count in this mode
  InputState().keyScrollMode = 1;
  InputState().keyScrollX = 100;
  const CMapPoint before = MapViewState().centre;
  CPlainEvent tick(CQZEVT_TIMER_TICK_LOOP, {});
  GetMapView()->HandleEvent(tick);
  EXPECT_EQ(MapViewState().centre.x, before.x + 32);
  EXPECT_EQ(MapViewState().centre.y, before.y);
  // No direction: a released key's pending offset is the distance itself.
  InputState().keyScrollX = 0;
  CInputEvent key(CQZEVT_KEYUP, {});
  key.Input().code = 2;
  GetMapView()->OnKey(key);
  GetMapView()->HandleEvent(tick);
  EXPECT_EQ(MapViewState().centre.y, kMapHeight - 1) << "10,000 pixels south, held at the map's last row";
  InputState() = {};
}

// Held, pass 0 paints nothing, whatever asks for it; the first pass after
// the hold paints the whole view, the redraw flag long cleared, and each
// block shows what it would have shown had it never been held.
TEST_F(SyntheticMapView, HeldPaintingPaintsNothingThenTheWholeView) {
  struct Release {
    ~Release() { HoldMapPainting(false); }
  } release;
  HoldMapPainting(true);
  SetMapDirty();
  EXPECT_EQ(DrawnInPass0(), 0) << "the redraw flag";
  ScrollMapBy(32, 0);
  EXPECT_EQ(DrawnInPass0(), 0) << "a scroll of one block";
  ScrollMapBy(4096, 0);
  EXPECT_EQ(DrawnInPass0(), 0) << "a far jump";
  EXPECT_FALSE(IsMapDirty());
  HoldMapPainting(false);
  EXPECT_EQ(DrawnInPass0(), 18 * 19);
  EXPECT_EQ(DrawnInPass0(), 0) << "nothing moved since";
  const CMapView& view = *GetMapView();
  const CImage& buffer = *view.BackBuffer();
  const CMapViewState& state = MapViewState();
  struct Block {
    i32 column;
    i32 row;
  };
  for (const Block& block : {Block{0, 0}, Block{17, 0}, Block{0, 18}, Block{17, 18}, Block{9, 7}}) {
    const std::vector<u16> expected =
        DrawOne(WrapMapXOnce(state.origin.x + block.column * 32), state.origin.y + block.row * 32, 0);
    const i32 x = (view.RingOrigin().x + block.column * 32) % buffer.width;
    const i32 y = (view.RingOrigin().y + block.row * 32) % buffer.height;
    for (int r = 0; r < 32; ++r) {
      const u16* row = reinterpret_cast<const u16*>(buffer.Row(y + r)) + x;
      for (int c = 0; c < 32; ++c) {
        ASSERT_EQ(row[c], expected[static_cast<std::size_t>(r * 32 + c)])
            << "block " << block.column << "," << block.row << " pixel " << c << "," << r;
      }
    }
  }
}

// The month reaches every province before the map is recoloured; a
// province that consumes it stops it there.
TEST_F(SyntheticMapView, MonthTickRecoloursUnlessAProvinceConsumesIt) {
  static int recolours = 0;
  static u32 consumer = 0;
  static int offered = 0;
  recolours = offered = 0;
  consumer = kProvinceCount;
  MapViewHooks& hooks = GetMapViewHooks();
  const MapViewHooks savedHooks = hooks;
  ProvinceServices& services = GetProvinceServices();
  const ProvinceServices savedServices = services;
  hooks.recolorCurrentMode = [] { ++recolours; };
  services.handleEvent = [](CProvince& p, CQZEvent&) {
    ++offered;
    return p.provinceId == consumer ? kConsumed : kNotConsumed;
  };
  CPlainEvent month(CQZEVT_TIMER_MONTH, {});
  MapViewState().redraw = false;
  EXPECT_EQ(GetMapView()->HandleEvent(month), kNotConsumed);
  EXPECT_EQ(offered, static_cast<int>(kProvinceCount));
  EXPECT_EQ(recolours, 1);
  EXPECT_TRUE(IsMapDirty());
  consumer = 7;
  offered = 0;
  EXPECT_EQ(GetMapView()->HandleEvent(month), kConsumed);
  EXPECT_EQ(offered, 8) << "records 0 to 7";
  EXPECT_EQ(recolours, 1);
  hooks = savedHooks;
  services = savedServices;
}

// Shut-down frees the levels, the records, the minimap and the buffers; a
// second call finds nothing left to free.
TEST_F(SyntheticMapView, FreeWorldMapTwice) {
  FreeWorldMap();
  FreeWorldMap();
  EXPECT_EQ(MapGrid().Level(1).packed.size(), 0u);
  EXPECT_EQ(GetMapView()->BackBuffer(), nullptr);
  EXPECT_EQ(GetMinimap(), nullptr);
  EXPECT_EQ(GetMapView()->Draw(CMapView::kPassBackBuffer), 0) << "nothing to draw into";
}

}  // namespace
}  // namespace qz::test
