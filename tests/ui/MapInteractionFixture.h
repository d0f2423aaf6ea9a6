// The fixture of the map-interaction tests: a row of hand-shaped provinces
// beside the sample map, our country and a neighbour, units made on demand,
// and the main interface that answers the clicks.
#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "UiFixture.h"
#include "platform/SoundRecorder.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/object/CountryTable.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/diplomacy/CountryShields.h"
#include "country/province/MapModes.h"
#include "country/state/GlobalState.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitStack.h"
#include "military/units/UnitHooks.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SharedPalettes.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/map/ProfileSmall.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "platform/sound/SoundSystem.h"
#include "platform/sprites/SpriteView.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/Sidebar.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/PathSearch.h"
#include "world/settlements/City.h"
#include "world/rules/LandReach.h"
#include "world/settlements/Construction.h"
#include "world/view/MapModeState.h"
#include "world/view/MapSprites.h"

namespace qz::test {

// points_ keeps only the x of a point; this is the y that goes with each of them.
constexpr i32 kRowY = 300;
constexpr u32 kOtherCountry = 5;

// The player's country, which the test may let build warships.
class CShipwrightInterface : public CMainInterface {
 public:
  // The flag can only add the ability: true answers yes without asking the base class, false
  // leaves the answer to it.
  bool HasWarships() const override { return shipwright || CMainInterface::HasWarships(); }
  bool shipwright = false;
};

// SetUp finds three provinces on the row and makes ui_; a test then shapes those provinces, places
// units and clicks, and TearDown takes it all apart. The provinces, map mode and scheduler are
// global, so what a test changes in them has to be put back here or in the test itself.
class MapInteractionTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GetRouterHooks() = {};
    GetRouterHooks().isHost = [] { return true; };
    GetScheduler().Clear();
    // savedPaths_ was filled when the fixture was constructed, before this line, so it still holds
    // the earlier hook for TearDown.
    GetPathSearchHooks().findRoute = nullptr;  // no route anywhere
    ASSERT_TRUE(IsWorldMapLoaded() || LoadWorldMap());
    GetSpriteViewHooks() = {};
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    RecolorProvinces(0, kMapModeTerrain);
    MapModeState().flags = kMapFlagUnits;
    // The scan below turns screen points into map points, so the view has to be fixed before it
    // starts.
    SetMapZoom(2);
    SetMapScroll(9000, 3000);
    ClearProvinceSelection();
    CreateSidebar();
    ui_ = std::make_unique<CShipwrightInterface>();
    // Three different provinces along one row of the screen, far enough apart
    // that the pictures placed on them do not overlap.
    // Each point well inside its province, off the border lines that the
    // map's modes draw or leave out.
    const auto provinceAt = [](i32 x) {
      const CMapPoint m = ScreenToMap(x, kRowY);
      return ProvinceAt(m.x, m.y);
    };
    // The scan starts well to the right of x = 100, which the tests use as a point over the side
    // bar.
    for (i32 x = 300; x < 800 && points_.size() < 3; x += 4) {
      const u32 id = provinceAt(x);
      if (id == 0 || id > kLastMapProvince) continue;
      if (provinceAt(x - 6) != id || provinceAt(x + 6) != id) continue;
      // After a point at 320 the next one can be at 360 at the earliest.
      if (!points_.empty() && x < points_.back() + 40) continue;  // pictures apart
      if (!ids_.empty() && ids_.back() == id) continue;
      // A province may meet the row again after another one, so the id is compared with all those
      // found, not just the last.
      bool seen = false;
      for (u32 old : ids_) seen = seen || old == id;
      if (seen) continue;
      ids_.push_back(id);
      points_.push_back(x);
    }
    // Tests index ids_ and points_ from 0 to 2 without a check of their own.
    ASSERT_EQ(ids_.size(), 3u);
    for (u32 id : ids_) Shape(id, 0).knownBy[0] = 1;
  }
  void TearDown() override {
    // The lists and the selection hold plain pointers, so each is emptied before units_.clear()
    // destroys the units. The units go before ui_, the country they were built with.
    for (CUnit* unit : owned_) ui_->units.Remove(unit);
    ui_->ClearUnitSelection();
    for (u32 id : ids_) GetProvince(id).units->RemoveAll();
    units_.clear();
    ui_.reset();
    // The province table outlives the test, but cities, ports and countries made by it do not, so
    // no pointer to them may stay behind.
    for (u32 id : ids_) {
      CProvince& p = GetProvince(id);
      p.blockaded = 0;
      p.city = nullptr;
      p.port = nullptr;
      p.owner = nullptr;
      p.controller = nullptr;
      p.tradingPost = nullptr;
      p.terrain = 0;
      p.visible = 1;
      p.knownBy.fill(0);
      ProvinceNeighbours(id) = CProvinceNeighbours{};
      ForgetLandMasses();
    }
    // The shading works on the whole map, so resetting the three provinces alone would leave
    // others dark.
    for (u32 id = 1; id <= kLastMapProvince; ++id) GetProvince(id).visible = 1;
    GlobalState().fogOfWarOff = 0;
    MapModeState() = {};
    DropOrderMarks();
    DeleteSidebar();
    GetScheduler().Clear();
    GetRouterHooks() = {};
    GetPathSearchHooks() = savedPaths_;
    InputState() = {};
    ReleaseIdSpace();
    RecolorProvinces(0, kMapModeTerrain);
    SetMapZoom(0);
    ClearProvinceSelection();
    UiTest::TearDown();
  }

  // Sets the terrain alone and leaves the other fields as they are. Tests use 0 for land and 5 for
  // sea; ForgetLandMasses follows each change of terrain.
  CProvince& Shape(u32 id, int terrain) {
    CProvince& p = GetProvince(id);
    p.terrain = terrain;
    ForgetLandMasses();
    return p;
  }
  // A picture under the screen point that hits wherever it is opaque.
  static void PlaceSolid(CSpriteSet& set, i32 x, i32 y) {
    CSprite& sprite = set.GetSprite();
    sprite.SetImage("gfx\\interface\\cursor_click.bmp");
    sprite.SetFrameCount(1);
    sprite.solidHit = 1;
    sprite.hotspotX = 0;
    sprite.hotspotY = 0;
    // With the hotspot at 0, a picture for (400, 300) starts at (399, 299), so the point falls
    // inside it and not on its edge.
    set.SetPosition(x - 1, y - 1);
    set.Show(true);
  }
  // A negative x leaves the unit without a placed picture. With own false the unit is still built
  // with ui_, but enters neither the country's list nor the province's.
  template <class T>
  T* Unit(u32 province, f32 size, i32 x, i32 y, bool own = true) {
    auto unit = std::make_unique<T>(ui_.get());
    unit->IdHolder().SetId(NewObjectId());
    unit->provinceId = province;
    if constexpr (std::is_same_v<T, CLandUnit>) {
      unit->infantry = size;
    } else {
      unit->warships = size;
    }
    if (x >= 0 && unit->GetMapSprite()) PlaceSolid(*unit->mapSprite, x, y);
    T* raw = unit.get();
    units_.push_back(std::move(unit));
    if (own) {
      ui_->units.AddTail(raw);
      owned_.push_back(raw);
      GetProvince(province).units->AddTail(raw);
    }
    return raw;
  }

  // The frame counts of the order marks in the draw list, which are then
  // dropped.
  std::vector<i32> DropOrderMarks() {
    std::vector<i32> frames;
    // The marks are gathered first and removed in a second pass, because removing one during the
    // walk would pull the cell from under it.
    std::vector<CDrawable*> marks;
    for (CListCell* cell = drawList_.GetFirst(); cell; cell = cell->next) {
      const CDrawRecord* record = CDrawList::RecordOf(cell);
      if (record && record->priority == 401) marks.push_back(record->object);
    }
    for (CDrawable* mark : marks) {
      // Read before the next line deletes the mark.
      frames.push_back(static_cast<CSprite*>(mark)->frameCount);
      drawList_.RemoveAndDelete(mark, 0);
    }
    return frames;
  }
  // The move orders sent: (unit, province, flag).
  struct Order {
    // A plain right click sends flag 1, one with Shift sends 0.
    u32 unit;
    u16 province;
    u8 flag;
    bool operator==(const Order&) const = default;
  };
  static std::vector<Order> OrdersSent() {
    std::vector<Order> orders;
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (packet->GetType() != CQZEVT_UNITMOVE_ADD_DEST) continue;
      Order o{0, 0, 0};
      // The body holds the unit at byte 24, the province at 28 and the flag at 30; memcpy reads
      // them whatever their alignment.
      std::memcpy(&o.unit, packet->GetBodyBytes() + 24, 4);
      std::memcpy(&o.province, packet->GetBodyBytes() + 28, 2);
      o.flag = packet->GetBodyBytes()[30];
      orders.push_back(o);
    }
    return orders;
  }
  int RightClick(i32 x, i32 y) {
    // The pointer state and the message carry the same point, so it does not matter which one the
    // order code reads.
    InputState().mouse = {x, y};
    auto release = MakeInput(CQZEVT_MOUSERBUP, x, y);
    return ui_->IssueMoveOrder(*release);
  }
  size_t OpenDialogs() const { return GetSidebar()->windows.GetCount(); }

  PathSearchHooks savedPaths_ = GetPathSearchHooks();
  std::unique_ptr<CShipwrightInterface> ui_;
  std::vector<std::unique_ptr<CUnit>> units_;
  // Those of units_ that were linked into lists, which TearDown has to unlink; units_ is the
  // owner.
  std::vector<CUnit*> owned_;
  // ids_[i] is the province found at screen x points_[i].
  std::vector<u32> ids_;
  std::vector<i32> points_;
};


}  // namespace qz::test
