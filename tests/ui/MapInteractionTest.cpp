// The map under the pointer: the hit test's codes, who may command a unit,
// the window for the selection, the map-mode stack, the fog of war and the
// left click that selects units and provinces.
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
namespace {

constexpr i32 kRowY = 300;
constexpr u32 kOtherCountry = 5;

// The player's country, which the test may let build warships.
class CShipwrightInterface : public CMainInterface {
 public:
  bool HasWarships() const override { return shipwright || CMainInterface::HasWarships(); }
  bool shipwright = false;
};

class MapInteractionTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GetRouterHooks() = {};
    GetRouterHooks().isHost = [] { return true; };
    GetScheduler().Clear();
    GetPathSearchHooks().findRoute = nullptr;  // no route anywhere
    ASSERT_TRUE(IsWorldMapLoaded() || LoadWorldMap());
    GetSpriteViewHooks() = {};
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    RecolorProvinces(0, kMapModeTerrain);
    MapModeState().flags = kMapFlagUnits;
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
    for (i32 x = 300; x < 800 && points_.size() < 3; x += 4) {
      const u32 id = provinceAt(x);
      if (id == 0 || id > kLastMapProvince) continue;
      if (provinceAt(x - 6) != id || provinceAt(x + 6) != id) continue;
      if (!points_.empty() && x < points_.back() + 40) continue;  // pictures apart
      if (!ids_.empty() && ids_.back() == id) continue;
      bool seen = false;
      for (u32 old : ids_) seen = seen || old == id;
      if (seen) continue;
      ids_.push_back(id);
      points_.push_back(x);
    }
    ASSERT_EQ(ids_.size(), 3u);
    for (u32 id : ids_) Shape(id, 0).knownBy[0] = 1;
  }
  void TearDown() override {
    for (CUnit* unit : owned_) ui_->units.Remove(unit);
    ui_->ClearUnitSelection();
    for (u32 id : ids_) GetProvince(id).units->RemoveAll();
    units_.clear();
    ui_.reset();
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
    set.SetPosition(x - 1, y - 1);
    set.Show(true);
  }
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
    std::vector<CDrawable*> marks;
    for (CListCell* cell = drawList_.GetFirst(); cell; cell = cell->next) {
      const CDrawRecord* record = CDrawList::RecordOf(cell);
      if (record && record->priority == 401) marks.push_back(record->object);
    }
    for (CDrawable* mark : marks) {
      frames.push_back(static_cast<CSprite*>(mark)->frameCount);
      drawList_.RemoveAndDelete(mark, 0);
    }
    return frames;
  }
  // The move orders sent: (unit, province, flag).
  struct Order {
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
      std::memcpy(&o.unit, packet->GetBodyBytes() + 24, 4);
      std::memcpy(&o.province, packet->GetBodyBytes() + 28, 2);
      o.flag = packet->GetBodyBytes()[30];
      orders.push_back(o);
    }
    return orders;
  }
  int RightClick(i32 x, i32 y) {
    InputState().mouse = {x, y};
    auto release = MakeInput(CQZEVT_MOUSERBUP, x, y);
    return ui_->IssueMoveOrder(*release);
  }
  size_t OpenDialogs() const { return GetSidebar()->windows.GetCount(); }

  PathSearchHooks savedPaths_ = GetPathSearchHooks();
  std::unique_ptr<CShipwrightInterface> ui_;
  std::vector<std::unique_ptr<CUnit>> units_;
  std::vector<CUnit*> owned_;
  std::vector<u32> ids_;
  std::vector<i32> points_;
};

TEST_F(MapInteractionTest, ProvincesAnswerByOwnerSettlementAndDiscovery) {
  CCity city;
  const struct {
    int terrain;
    bool ours;
    bool other;
    f32 people;
    bool known;
    MapHit expected;
  } cases[] = {
      {0, false, false, 0, true, MapHit::kNoOwner},      {0, false, true, 0, true, MapHit::kForeignLand},
      {0, true, false, 5000, true, MapHit::kOwnCity},    {0, true, false, 4999, true, MapHit::kOwnTown},
      {5, false, false, 0, true, MapHit::kSeaZone},      {0, true, false, 0, false, MapHit::kUndiscovered},
  };
  CMainInterface foreign;
  for (const auto& c : cases) {
    CProvince& p = Shape(ids_[0], c.terrain);
    p.owner = c.ours ? ui_.get() : (c.other ? &foreign : nullptr);
    city.SetPopulation(c.people);
    p.city = &city;
    p.knownBy[0] = c.known ? 1 : 0;
    EXPECT_EQ(ui_->HitTestMap(points_[0], kRowY), c.expected) << c.terrain << " " << c.people;
    EXPECT_EQ(ui_->ProvinceUnderCursor(), ids_[0]);
  }
  GetProvince(ids_[0]).city = nullptr;
  SetCurrentPlayerInterface(ui_.get());
  EXPECT_EQ(ui_->HitTestMap(-5000, -5000), MapHit::kNothing);
}

TEST_F(MapInteractionTest, ClickingTheWeakerOfTwoArmiesGivesTheStronger) {
  CLandUnit* weak = Unit<CLandUnit>(ids_[1], 1000, points_[1], kRowY);
  CLandUnit* strong = Unit<CLandUnit>(ids_[1], 9000, -1, -1);
  ASSERT_TRUE(weak->GetMapSprite() && weak->GetMapSprite()->HitTest(points_[1], kRowY));
  EXPECT_EQ(ui_->HitTestMap(points_[1], kRowY), MapHit::kOwnUnit);
  EXPECT_EQ(ui_->UnitUnderCursor(), strong);
  MapModeState().flags = 0;  // units cannot be hit in this mode
  EXPECT_EQ(ui_->HitTestMap(points_[1], kRowY), MapHit::kNoOwner);
}

TEST_F(MapInteractionTest, AFleetInPortIsHitThroughItsPortAndThePortThroughTheSea) {
  CProvince& land = Shape(ids_[1], 0);
  land.owner = ui_.get();
  CCityPortSprite port;
  PlaceSolid(port, points_[2], kRowY);
  land.port = &port;
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[1], 3, -1, -1);
  GetProvince(ids_[1]).units->Remove(fleet);
  port.AddShip(fleet);
  EXPECT_EQ(ui_->HitTestMap(points_[2], kRowY), MapHit::kOwnUnit);
  EXPECT_EQ(ui_->UnitUnderCursor(), fleet);
  // Through the sea zone the same picture is the port.
  ui_->units.Remove(fleet);
  CProvince& sea = Shape(ids_[2], 5);
  ProvinceNeighbours(ids_[2]).Allocate(1, 1);
  ProvinceNeighbours(ids_[2]).StoreNeighbour(ids_[2], 0, CNeighbourRecord{ids_[1], 0, 0});
  EXPECT_EQ(ui_->HitTestMap(points_[2], kRowY), MapHit::kPort);
  EXPECT_EQ(ui_->ProvinceUnderCursor(), ids_[1]);
  // A click there selects our fleet alone.
  EXPECT_EQ(ui_->OnMapLeftClick(points_[2], kRowY), kConsumed);
  ASSERT_EQ(ui_->Selection().GetCount(), 1u);
  EXPECT_TRUE(ui_->SelectionIsNaval());
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowNavy);
  sea.terrain = 0;
  ForgetLandMasses();
  port.EmptyShips();
  land.port = nullptr;
  ui_->ClearUnitSelection();
}

TEST_F(MapInteractionTest, ADoubleClickOnOurPortWhileBuyingOpensTheFleetPurchaseThere) {
  CProvince& land = Shape(ids_[1], 0);
  CCity city;
  city.SetPopulation(10000.0f);
  land.city = &city;
  const f32 tax = land.tax;
  land.tax = 5.0f;
  CCityPortSprite port;
  PlaceSolid(port, points_[2], kRowY);
  land.port = &port;
  Shape(ids_[2], 5);
  ProvinceNeighbours(ids_[2]).Allocate(1, 1);
  ProvinceNeighbours(ids_[2]).StoreNeighbour(ids_[2], 0, CNeighbourRecord{ids_[1], 0, 0});
  ui_->treasury = 1.0e6f;
  struct Case {
    const char* what;
    bool buying;
    bool ours;
    bool shipwright;
    i32 x;
    int answer;
    i32 window;
  };
  const Case cases[] = {
      {"buying at our port", true, true, true, points_[2], kConsumed, kWindowNavyPurchase},
      {"the map not buying", false, true, true, points_[2], kNotConsumed, kWindowEmpty},
      {"another country's port", true, false, true, points_[2], kNotConsumed, kWindowEmpty},
      {"no ship to be built", true, true, false, points_[2], kNotConsumed, kWindowEmpty},
      {"over the side bar", true, true, true, 100, kConsumed, kWindowEmpty},
  };
  CCountry* other = CreateCountry(kOtherCountry);
  ASSERT_NE(other, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_->ShowWindow(kWindowEmpty);
    ClearProvinceSelection();
    land.owner = c.ours ? static_cast<CCountry*>(ui_.get()) : other;
    land.controller = land.owner;
    ui_->shipwright = c.shipwright;
    MapModeState().flags = c.buying ? (kMapFlagUnits | kMapFlagPurchase) : kMapFlagUnits;
    if (c.ours && c.shipwright) { ASSERT_TRUE(ui_->CanBuildWarship(ids_[1])); }
    EXPECT_EQ(Send(*ui_, CQZEVT_MOUSELBDOUBLECLICK, c.x, kRowY), c.answer);
    EXPECT_EQ(ui_->GetOpenWindowId(), c.window);
    EXPECT_EQ(MapViewState().selectedProvince, c.window == kWindowNavyPurchase ? ids_[1] : 0u);
  }
  ui_->ShowWindow(kWindowEmpty);
  land.tax = tax;
  land.owner = land.controller = nullptr;
  delete other;
}

// The port under the pointer, or the port of our fleet under it, is drawn
// bright for that frame only; another country's port never.
TEST_F(MapInteractionTest, TheTooltipLightsOurPortAndTheHarbourOfOurFleet) {
  CProvince& land = Shape(ids_[1], 0);
  land.owner = ui_.get();
  CCityPortSprite port;
  PlaceSolid(port, points_[2], kRowY);
  land.port = &port;
  Shape(ids_[2], 5);
  ProvinceNeighbours(ids_[2]).Allocate(1, 1);
  ProvinceNeighbours(ids_[2]).StoreNeighbour(ids_[2], 0, CNeighbourRecord{ids_[1], 0, 0});
  MapModeState().flags = kMapFlagUnits | 0x80;  // the ports' map
  ui_->UpdateRolloverAt(points_[2], kRowY);
  EXPECT_EQ(ui_->InstantText(), std::string(land.GetName()) + " " + TextDB().GetText("RPPORT"));
  EXPECT_EQ(port.highlight, 1);
  ui_->UpdateRolloverAt(points_[0], kRowY);
  EXPECT_EQ(port.highlight, 0);
  // Without the ports' map the port says nothing and stays dark.
  MapModeState().flags = kMapFlagUnits;
  ui_->UpdateRolloverAt(points_[2], kRowY);
  EXPECT_EQ(ui_->InstantText(), "");
  EXPECT_EQ(port.highlight, 0);
  // Another country's port: named, not lit.
  CCountry* other = CreateCountry(kOtherCountry);
  ASSERT_NE(other, nullptr);
  land.owner = other;
  MapModeState().flags = kMapFlagUnits | 0x80;
  ui_->UpdateRolloverAt(points_[2], kRowY);
  EXPECT_EQ(port.highlight, 0);
  land.owner = ui_.get();
  delete other;
  // Our fleet lying in the port, under the pointer: its harbour lights.
  MapModeState().flags = kMapFlagUnits;
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[1], 3, -1, -1);
  GetProvince(ids_[1]).units->Remove(fleet);
  port.AddShip(fleet);
  ASSERT_EQ(ui_->HitTestMap(points_[2], kRowY), MapHit::kOwnUnit);
  ui_->UpdateRolloverAt(points_[2], kRowY);
  EXPECT_EQ(port.highlight, 1);
  ui_->UpdateRolloverAt(points_[0], kRowY);
  EXPECT_EQ(port.highlight, 0);
  port.EmptyShips();
  land.port = nullptr;
}

TEST_F(MapInteractionTest, WhoMayCommandWhichUnit) {
  CMainInterface other;
  CLandUnit* army = Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[0], 1, -1, -1);
  CLandUnit foreignArmy(&other);
  EXPECT_TRUE(ui_->CanCommandUnit(*army));
  EXPECT_TRUE(ui_->CanCommandUnit(*fleet));
  EXPECT_FALSE(ui_->CanCommandUnit(foreignArmy));
  ui_->SelectUnit(army);
  EXPECT_FALSE(ui_->CanCommandUnit(*fleet));  // not the selection's kind
  GlobalState().totalControl = 1;
  EXPECT_TRUE(ui_->CanCommandUnit(*fleet));
  EXPECT_TRUE(ui_->CanCommandUnit(foreignArmy));
  GlobalState().totalControl = 0;
  EXPECT_FALSE(ui_->CanCommandUnit(foreignArmy));
  ui_->ClearUnitSelection();
}

TEST_F(MapInteractionTest, TheWindowFitsTheSelection) {
  ui_->WindowForSelection();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  CLandUnit* army = Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  ui_->SelectUnit(army);
  ui_->WindowForSelection();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  ui_->ClearUnitSelection();
  ui_->SelectUnit(Unit<CNavalUnit>(ids_[0], 1, -1, -1));
  ui_->WindowForSelection();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowNavy);
  ui_->ClearUnitSelection();
}

TEST_F(MapInteractionTest, PushPushPopPopRestoresBothAndAnEmptyPopDoesNothing) {
  SetMapDirty();
  (void)IsMapDirty();
  MapViewState().redraw = false;
  ui_->PopMapMode();
  EXPECT_FALSE(IsMapDirty());
  RecolorProvinces(0, kMapModeTerrain);
  MapModeState().flags = 0x11;
  ui_->PushMapMode();
  RecolorProvinces(0, kMapModePolitical);
  MapModeState().flags = 0x4;
  ui_->PushMapMode();
  RecolorProvinces(0, kMapModeTradeGoods);
  ui_->PopMapMode();
  EXPECT_EQ(CurrentMapMode().mode, kMapModePolitical);
  EXPECT_EQ(MapModeState().flags, 0x4u);
  EXPECT_TRUE(IsMapDirty());
  ui_->PopMapMode();
  EXPECT_EQ(CurrentMapMode().mode, kMapModeTerrain);
  EXPECT_EQ(MapModeState().flags, 0x11u);
  EXPECT_EQ(ui_->MapModeDepth(), 0u);
}

TEST_F(MapInteractionTest, TheFogLightsOwnLandAndItsSeaOnlyFromNavalLevelThirteen) {
  CProvince& own = Shape(ids_[0], 0);
  own.owner = ui_.get();
  Shape(ids_[1], 5);
  ProvinceNeighbours(ids_[0]).Allocate(1, 1);
  ProvinceNeighbours(ids_[0]).StoreNeighbour(ids_[0], 0, CNeighbourRecord{ids_[1], 0, 0});
  RecolorProvinces(0, kMapModeTerrain);
  ui_->UpdateProvinceShading();
  EXPECT_EQ(own.visible, 1);
  EXPECT_EQ(GetProvince(ids_[1]).visible, 0);  // below naval level 13
  EXPECT_EQ(GetProvince(ids_[2]).visible, 0);
  // A unit in a blockaded province lights the sea.
  own.blockaded = 1;
  Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  ui_->UpdateProvinceShading();
  EXPECT_EQ(GetProvince(ids_[1]).visible, 1);
  own.blockaded = 0;
  GlobalState().fogOfWarOff = 1;
  ui_->UpdateProvinceShading();
  EXPECT_EQ(GetProvince(ids_[2]).visible, 1);
  GlobalState().fogOfWarOff = 0;
  RecolorProvinces(0, kMapModeTradeGoods);
  ui_->UpdateProvinceShading();
  EXPECT_EQ(GetProvince(ids_[2]).visible, 1);
}

TEST_F(MapInteractionTest, TheAddKeyDeselectsAndNeverMixesFleetsIntoArmies) {
  CLandUnit* a = Unit<CLandUnit>(ids_[0], 1000, points_[0], kRowY);
  CLandUnit* b = Unit<CLandUnit>(ids_[1], 1000, points_[1], kRowY);
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[2], 1, points_[2], kRowY);
  EXPECT_EQ(ui_->OnMapLeftClick(points_[0], kRowY), kConsumed);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  InputState().shift = 1;
  ui_->OnMapLeftClick(points_[1], kRowY);
  EXPECT_EQ(ui_->Selection().GetCount(), 2u);
  ui_->OnMapLeftClick(points_[2], kRowY);  // a fleet while armies are selected
  EXPECT_EQ(ui_->Selection().GetCount(), 2u);
  EXPECT_FALSE(ui_->Selection().Contains(fleet));
  ui_->OnMapLeftClick(points_[0], kRowY);  // selected: taken out
  EXPECT_EQ(ui_->Selection().GetCount(), 1u);
  EXPECT_TRUE(ui_->Selection().Contains(b));
  EXPECT_FALSE(ui_->Selection().Contains(a));
  InputState().shift = 0;
  ui_->ClearUnitSelection();
}

TEST_F(MapInteractionTest, AClickOnOurLandSelectsItAndOpensItsWindow) {
  CProvince& own = Shape(ids_[0], 0);
  own.owner = ui_.get();
  own.controller = ui_.get();
  EXPECT_EQ(ui_->OnMapLeftClick(points_[0], kRowY), kConsumed);
  EXPECT_EQ(MapViewState().selectedProvince, ids_[0]);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowOwnProvince);
  EXPECT_EQ(ui_->OnMapLeftClick(100, kRowY), kConsumed);  // over the side panel: nothing
  EXPECT_EQ(MapViewState().selectedProvince, ids_[0]);
}

TEST_F(MapInteractionTest, WithoutASelectionOrWithTheLeftButtonNoOrderIsGiven) {
  EXPECT_EQ(RightClick(points_[1], kRowY), kNotConsumed);
  ui_->SelectUnit(Unit<CLandUnit>(ids_[0], 1000, -1, -1));
  for (const u32 type : {CQZEVT_MOUSELBUP, CQZEVT_MOUSELBDOWN, CQZEVT_MOUSELBDOUBLECLICK, CQZEVT_MOUSEMOVE}) {
    auto left = MakeInput(type, points_[1], kRowY);
    EXPECT_EQ(ui_->IssueMoveOrder(*left), kNotConsumed) << type;
  }
  EXPECT_TRUE(OrdersSent().empty());
}

TEST_F(MapInteractionTest, EverySelectedUnitIsToldAndShiftAppends) {
  CLandUnit* a = Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  CLandUnit* b = Unit<CLandUnit>(ids_[0], 2000, -1, -1);
  ui_->SelectUnit(a);
  ui_->SelectUnit(b);
  EXPECT_EQ(RightClick(points_[1], kRowY), kConsumed);
  InputState().shift = 1;
  EXPECT_EQ(RightClick(points_[2], kRowY), kConsumed);
  const u16 p1 = static_cast<u16>(ids_[1]), p2 = static_cast<u16>(ids_[2]);
  const std::vector<Order> expected{{a->GetId().id, p1, 1}, {b->GetId().id, p1, 1}, {a->GetId().id, p2, 0}, {b->GetId().id, p2, 0}};
  EXPECT_EQ(OrdersSent(), expected);
  // No path search here: the orders cannot be reached, so both marks are the
  // short ones; no message, for the land is known.
  EXPECT_EQ(DropOrderMarks(), (std::vector<i32>{10, 10}));
  EXPECT_EQ(OpenDialogs(), 0u);
}

TEST_F(MapInteractionTest, UndiscoveredPlacesBelowTheExploringLevelWarnPlayTheIllegalMarkAndStillOrder) {
  // An army into undiscovered land, a fleet into an undiscovered sea: the
  // country explores neither, and no leader of the selection explores.
  const struct {
    bool naval;
    int terrain;
  } cases[] = {{false, 0}, {true, 5}};
  for (const auto& c : cases) {
    test::SoundRecorder sounds;
    SetSoundManager(&sounds);
    CUnit* unit = c.naval ? static_cast<CUnit*>(Unit<CNavalUnit>(ids_[0], 1, -1, -1))
                          : static_cast<CUnit*>(Unit<CLandUnit>(ids_[0], 1000, -1, -1));
    ui_->SelectUnit(unit);
    Shape(ids_[1], c.terrain).knownBy[0] = 0;
    EXPECT_EQ(RightClick(points_[1], kRowY), kConsumed);
    EXPECT_EQ(OpenDialogs(), 1u) << "LANDMORON or NAVALMORON";
    EXPECT_EQ(sounds.played, (std::vector<test::SoundRecorder::Played>{{0, 2}}));
    EXPECT_EQ(DropOrderMarks(), (std::vector<i32>{10}));  // the illegal mark
    EXPECT_EQ(OrdersSent(), (std::vector<Order>{{unit->GetId().id, static_cast<u16>(ids_[1]), 1}}));
    SetSoundManager(nullptr);
    ui_->ClearUnitSelection();
    GetScheduler().Clear();
    GetSidebar()->windows.DeleteAll();
  }
}

TEST_F(MapInteractionTest, ArmiesTogetherBoardAFleetAtSeaWithRoomWithoutAMark) {
  Shape(ids_[2], 5);
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[2], 2, points_[2], kRowY);  // room for 2 regiments
  CLandUnit* a = Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  CLandUnit* b = Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  ui_->SelectUnit(a);
  ui_->SelectUnit(b);
  EXPECT_EQ(RightClick(points_[2], kRowY), kConsumed);
  const u16 sea = static_cast<u16>(ids_[2]);
  EXPECT_EQ(OrdersSent(), (std::vector<Order>{{a->GetId().id, sea, 1}, {b->GetId().id, sea, 1}}));
  EXPECT_TRUE(DropOrderMarks().empty());
  // Spread over two provinces: the click is taken and nothing is ordered.
  GetScheduler().Clear();
  b->provinceId = ids_[1];
  EXPECT_EQ(RightClick(points_[2], kRowY), kConsumed);
  EXPECT_TRUE(OrdersSent().empty());
  EXPECT_TRUE(DropOrderMarks().empty());
  (void)fleet;
}

TEST_F(MapInteractionTest, SixteenPixelsOfDragAreAClickAndSeventeenABand) {
  ui_->dragX = 400;
  ui_->dragY = 300;
  const struct {
    i32 x, y;
    u8 flag;
    bool band;
  } cases[] = {{408, 308, 1, false}, {409, 308, 1, true}, {400, 283, 1, true}, {391, 292, 1, true}, {450, 300, 0, false}};
  for (const auto& c : cases) {
    ui_->dragging = c.flag;
    InputState().mouse = {c.x, c.y};
    EXPECT_EQ(ui_->IsDragging(), c.band) << c.x << "," << c.y;
  }
}

TEST_F(MapInteractionTest, ABandTakesOurArmiesBeforeOurFleetsAndNeverBoth) {
  CLandUnit* first = Unit<CLandUnit>(ids_[0], 1000, points_[0], kRowY);
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[1], 3, points_[1], kRowY);
  CLandUnit* second = Unit<CLandUnit>(ids_[2], 1000, points_[2], kRowY);
  CLandUnit* foreign = Unit<CLandUnit>(ids_[2], 1000, points_[2], kRowY, false);
  GetProvince(ids_[2]).units->AddTail(foreign);
  ui_->dragX = points_[0] - 10;
  ui_->dragY = kRowY - 10;
  ui_->dragging = 1;
  const i32 endX = points_[2] + 10, endY = kRowY + 10;
  InputState().mouse = {endX, endY};
  EXPECT_EQ(ui_->OnMapLeftClick(endX, endY), kConsumed);
  ASSERT_EQ(ui_->Selection().GetCount(), 2u);
  EXPECT_TRUE(ui_->Selection().Contains(first) && ui_->Selection().Contains(second));
  EXPECT_FALSE(ui_->SelectionIsNaval());
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  EXPECT_EQ(ui_->dragging, 0);
  // A band over the fleet alone (the pictures are 32 pixels wide) takes it
  // in place of the armies.
  ui_->dragX = points_[1];
  ui_->dragY = kRowY;
  ui_->dragging = 1;
  InputState().mouse = {points_[1] + 18, kRowY + 1};
  ui_->OnMapLeftClick(points_[1] + 18, kRowY + 1);
  ASSERT_EQ(ui_->Selection().GetCount(), 1u);
  EXPECT_TRUE(ui_->Selection().Contains(fleet));
  EXPECT_TRUE(ui_->SelectionIsNaval());
  // With Shift, a band over the first army adds nothing of another kind.
  InputState().shift = 1;
  ui_->dragX = points_[0];
  ui_->dragY = kRowY;
  ui_->dragging = 1;
  InputState().mouse = {points_[0] + 18, kRowY + 1};
  ui_->OnMapLeftClick(points_[0] + 18, kRowY + 1);
  EXPECT_EQ(ui_->Selection().GetCount(), 1u);
  InputState().shift = 0;
}

TEST_F(MapInteractionTest, TheCursorFollowsTheOpenWindowsSelection) {
  const CSidebar* sidebar = GetSidebar();
  ASSERT_NE(sidebar, nullptr);
  // No window that orders units: the select cursor; the left button held: click.
  InputState().mouse = {points_[0], kRowY};
  EXPECT_EQ(ui_->ChooseCursor(), kCursorSelect);
  InputState().leftButton = 1;
  EXPECT_EQ(ui_->ChooseCursor(), kCursorClick);
  InputState().leftButton = 0;
  // The army window over land we have not discovered: explore.
  CLandUnit* army = Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  ui_->SelectUnit(army);
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  GetProvince(ids_[1]).knownBy[0] = 0;
  InputState().mouse = {points_[1], kRowY};
  EXPECT_EQ(ui_->ChooseCursor(), kCursorExploreArmy);
  GetProvince(ids_[1]).knownBy[0] = 1;
  // Over known land it cannot reach (no route anywhere): illegal.
  EXPECT_EQ(ui_->ChooseCursor(), kCursorIllegal);
  // Over our fleet: load when it has room for the army, else illegal.
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[2], 3, points_[2], kRowY);
  InputState().mouse = {points_[2], kRowY};
  EXPECT_EQ(ui_->ChooseCursor(), kCursorLoad);
  fleet->warships = 0;
  EXPECT_EQ(ui_->ChooseCursor(), kCursorIllegal);
  ui_->ClearUnitSelection();
  // The navy window over a unit of a country at peace with us: select.
  CCountry* neighbour = CreateCountry(5);
  ASSERT_NE(neighbour, nullptr);
  fleet->warships = 3;
  ui_->SelectUnit(fleet);
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowNavy);
  auto stranger = std::make_unique<CLandUnit>(neighbour);
  stranger->provinceId = ids_[0];
  PlaceSolid(*stranger->mapSprite, points_[0], kRowY);
  neighbour->units.AddTail(stranger.get());
  InputState().mouse = {points_[0], kRowY};
  EXPECT_EQ(ui_->HitTestMap(points_[0], kRowY), MapHit::kOtherUnit);
  EXPECT_EQ(ui_->ChooseCursor(), kCursorSelect);
  neighbour->units.Remove(stranger.get());
  stranger.reset();
  ui_->ClearUnitSelection();
  delete neighbour;
  EXPECT_EQ(GetCountry(5), nullptr);
}


// Units made while the bars are wanted carry one; the hook is put back after.
class ProfileScope {
 public:
  ProfileScope() : saved_(GetUnitHooks().makeProfile) { GetUnitHooks().makeProfile = &MakeUnitProfile; }
  ~ProfileScope() { GetUnitHooks().makeProfile = saved_; }

 private:
  decltype(UnitHooks::makeProfile) saved_;
};

CProfileSmall& ProfileOf(CUnit& unit, i32 x, i32 y) {
  auto* bar = dynamic_cast<CProfileSmall*>(unit.profile.get());
  EXPECT_NE(bar, nullptr);
  bar->SetTarget(GetScreenImage());
  bar->SetPosition(x, y);
  bar->Draw(0);
  return *bar;
}

CLeader* Lead(CUnit& unit, u32 category) {
  auto* leader = new CLeader;
  leader->category = category;
  leader->rank = 1;
  return unit.AddLeader(leader);
}

TEST_F(MapInteractionTest, AGeneralGetsTheBarAloneAFleetWithCargoAndExplorerBothIcons) {
  ProfileScope bars;
  CLandUnit* army = Unit<CLandUnit>(ids_[0], 5000, -1, -1);
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[1], 4, -1, -1);
  CProfileSmall& general = ProfileOf(*army, 200, 200);
  EXPECT_EQ(general.LeaderFrame(), -1);
  EXPECT_FALSE(general.ShowsCargo());
  EXPECT_EQ(general.cargoX, -1);
  const struct {
    u32 category;
    int frame;
  } leaders[] = {{leader_category::kExplorer, 0}, {leader_category::kPrivateer, 0},
                 {leader_category::kConquistador, 1}, {leader_category::kAdmiral, -1}};
  for (const auto& c : leaders) {
    CUnit& unit = *Unit<CLandUnit>(ids_[0], 1000, -1, -1);
    Lead(unit, c.category);
    EXPECT_EQ(ProfileOf(unit, 200, 200).LeaderFrame(), c.frame) << c.category;
  }
  Lead(*fleet, leader_category::kExplorer);
  fleet->Embark(*army);
  CProfileSmall& both = ProfileOf(*fleet, 300, 200);
  EXPECT_EQ(both.LeaderFrame(), CProfileSmall::kExplorerFrame);
  ASSERT_TRUE(both.ShowsCargo());
  // The bar is centred on its place: the cargo icon 6 pixels right of its end.
  EXPECT_EQ(both.cargoX, 300 + both.GetWidth() / 2 + 6);
  EXPECT_EQ(both.cargoY, 200);
  EXPECT_TRUE(both.HitTestCargoIcon(both.cargoX + 4, 204));
  EXPECT_FALSE(both.HitTestCargoIcon(both.cargoX - 30, 204));
  // Without cargo the icon never answers, even where it was drawn.
  fleet->Disembark(*army);
  EXPECT_FALSE(both.HitTestCargoIcon(both.cargoX + 4, 204));
}

TEST_F(MapInteractionTest, EachCodeOfTheMapAtItsPoint) {
  ProfileScope bars;
  const i32 y = kRowY;
  CProvince& land = Shape(ids_[0], 0);
  land.owner = ui_.get();
  // Our fleet at sea with an army aboard, selected, its bar drawn left with
  // the row of the point through the middle of its icons.
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[2], 4, -1, -1);
  CLandUnit* aboard = Unit<CLandUnit>(ids_[2], 2000, -1, -1);
  fleet->Embark(*aboard);
  ui_->SelectUnit(fleet);
  CProfileSmall& bar = ProfileOf(*fleet, 150, y - 4);
  // A centre of trade, a work under way and a capital's city.
  CentresOfTrade().Clear();
  ASSERT_TRUE(CentresOfTrade().RegisterCentre(CentresOfTrade().NewCentre(ids_[1])));
  PlaceSolid(*CentresOfTrade().At(0)->mapSprite, points_[1], y);
  CConstruction* work = land.constructions.Add(CConstruction::kFort, 0, 0, 0, CGameDate{}, ids_[0], 0);
  PlaceSolid(*work->sprite, points_[0], y);
  CCity city;
  city.isCapital = 1;
  ASSERT_TRUE(city.GetMapSprite());
  PlaceSolid(*city.mapSprite, points_[2], y);
  Shape(ids_[2], 0).owner = ui_.get();
  GetProvince(ids_[2]).city = &city;
  // Our town hosts a second centre: our shield marks it where the owners
  // are shown, at the province's centre.
  CCity town;
  land.city = &town;
  land.seen = 1;
  ASSERT_TRUE(CentresOfTrade().RegisterCentre(CentresOfTrade().NewCentre(ids_[0])));
  CSurfaceImage* shield = ui_->shields->Get(shield_slot::kShield);
  ASSERT_NE(shield, nullptr);
  shield->Load("gfx\\interface\\cursor_click.bmp");
  shield->SetFrameCount(1);
  shield->solidHit = 1;
  shield->hotspotX = shield->hotspotY = 0;
  CMapPoint mark;
  MapToScreen(GetProvinceCentre(static_cast<i32>(ids_[0])).x, GetProvinceCentre(static_cast<i32>(ids_[0])).y, mark);
  const u32 units = kMapFlagUnits, all = kMapFlagUnits | 0x4 | kMapFlagPurchase;
  const u32 owners = kMapFlagUnits | kMapFlagCentreOwners;
  const struct {
    u32 flags;
    i32 x;
    MapHit expected;
    u32 province;  // 0: not asked
    i32 y = kRowY;
  } cases[] = {
      {owners, mark.x + 2, MapHit::kTradeCentreOwner, ids_[0], mark.y + 2},
      {units, mark.x + 2, MapHit::kOwnTown, ids_[0], mark.y + 2},
      {units, bar.cargoX + 4, MapHit::kCargo, 0},
      {units, 150, MapHit::kOwnUnit, 0},
      {all, points_[1], MapHit::kTradeCentre, ids_[1]},
      {units, points_[1], MapHit::kNoOwner, ids_[1]},
      {all, points_[0], MapHit::kConstruction, ids_[0]},
      {units, points_[0], MapHit::kOwnTown, ids_[0]},
      {all, points_[2], MapHit::kCapital, ids_[2]},
      {units, points_[2], MapHit::kOwnTown, ids_[2]},
  };
  for (const auto& c : cases) {
    MapModeState().flags = c.flags;
    EXPECT_EQ(ui_->HitTestMap(c.x, c.y), c.expected) << c.x << " " << c.flags;
    if (c.province) { EXPECT_EQ(ui_->ProvinceUnderCursor(), c.province) << c.x; }
  }
  MapModeState().flags = units;
  EXPECT_EQ(ui_->HitTestMap(bar.cargoX + 4, y), MapHit::kCargo);
  EXPECT_EQ(ui_->UnitUnderCursor(), aboard);
  EXPECT_EQ(ui_->HitTestMap(150, y), MapHit::kOwnUnit);
  EXPECT_EQ(ui_->UnitUnderCursor(), fleet);
  MapModeState().flags = all;
  EXPECT_EQ(ui_->HitTestMap(points_[0], y), MapHit::kConstruction);
  EXPECT_EQ(ui_->constructionUnderCursor, work->GetId());
  EXPECT_EQ(ui_->constructionUnderCursorProvince, ids_[0]);
  // The next province hit test forgets the work.
  EXPECT_EQ(ui_->HitTestMap(points_[1], y), MapHit::kTradeCentre);
  EXPECT_EQ(ui_->HitTestMap(points_[2], y), MapHit::kCapital);
  EXPECT_EQ(ui_->constructionUnderCursor, kNullId);
  // Without a selection no bar is asked.
  ui_->ClearUnitSelection();
  EXPECT_NE(ui_->HitTestMap(150, y), MapHit::kOwnUnit);
  fleet->Disembark(*aboard);
  land.constructions.DeleteAll();
  CentresOfTrade().Clear();
  GetProvince(ids_[2]).city = nullptr;
  land.city = nullptr;
  land.seen = 0;
}

// A flag picks its own unit where the figure would give the strongest of the
// province: ours (3) when the selection may take it, another's (4) where we
// see it; then the ships in the ports we see.
TEST_F(MapInteractionTest, AFlagPicksItsOwnUnitOursOrAnothersWhereSeen) {
  CCountry* foreign = CreateCountry(kOtherCountry);
  ASSERT_NE(foreign, nullptr);
  CLandUnit* weak = Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  CLandUnit* strong = Unit<CLandUnit>(ids_[0], 9000, -1, -1);
  CNavalUnit* ours = Unit<CNavalUnit>(ids_[1], 3, -1, -1);
  CLandUnit* theirs = Unit<CLandUnit>(ids_[2], 4000, -1, -1, false);
  foreign->units.AddTail(theirs);
  theirs->SetOwner(foreign);
  GetProvince(ids_[2]).units->AddTail(theirs);
  const auto plant = [&](CUnit& unit, i32 x) {
    auto flag = std::make_unique<CSprite>("gfx\\interface\\cursor_click.bmp");
    flag->SetFrameCount(1);
    flag->solidHit = 1;
    flag->hotspotX = flag->hotspotY = 0;
    flag->SetPosition(x - 1, kRowY - 1);
    unit.flag = std::move(flag);
    unit.flagShown = 1;
  };
  plant(*weak, points_[0]);
  plant(*ours, points_[1]);
  plant(*theirs, points_[2]);
  CProvince& far = GetProvince(ids_[2]);
  struct Case {
    const char* what;
    bool armiesSelected;
    bool theirsSeen;
    bool totalControl;
    i32 x;
    MapHit expected;
    CUnit* unit;
  };
  const Case cases[] = {
      {"our weaker army's flag", false, true, false, points_[0], MapHit::kOwnUnitSprite, weak},
      {"our fleet's flag, nothing selected", false, true, false, points_[1], MapHit::kOwnUnitSprite, ours},
      {"our fleet's flag while armies are selected", true, true, false, points_[1], MapHit::kOtherUnitSprite, ours},
      {"another's flag where we see", false, true, false, points_[2], MapHit::kOtherUnitSprite, theirs},
      {"another's flag under fog", false, false, false, points_[2], MapHit::kNoOwner, nullptr},
      {"another's flag in total control", false, false, true, points_[2], MapHit::kOwnUnitSprite, theirs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_->ClearUnitSelection();
    if (c.armiesSelected) ui_->SelectUnit(strong);
    far.visible = c.theirsSeen ? 1 : 0;
    GlobalState().totalControl = c.totalControl ? 1 : 0;
    EXPECT_EQ(ui_->HitTestMap(c.x, kRowY), c.expected);
    if (c.unit) { EXPECT_EQ(ui_->UnitUnderCursor(), c.unit); }
  }
  GlobalState().totalControl = 0;
  far.visible = 1;
  ui_->ClearUnitSelection();
  // A click on the flag selects the weaker army itself.
  EXPECT_EQ(ui_->OnMapLeftClick(points_[0], kRowY), kConsumed);
  EXPECT_EQ(ui_->Selection().GetCount(), 1u);
  EXPECT_TRUE(ui_->Selection().Contains(weak));
  ui_->ClearUnitSelection();
  // A flag not standing where the map drew it is never hit.
  weak->flagShown = 0;
  EXPECT_EQ(ui_->HitTestMap(points_[0], kRowY), MapHit::kNoOwner);
  // A fleet in a port, listed nowhere else, through the port's seen province.
  ui_->units.Remove(ours);
  GetProvince(ids_[1]).units->Remove(ours);
  CCityPortSprite port;
  GetProvince(ids_[1]).port = &port;
  port.AddShip(ours);
  EXPECT_EQ(ui_->HitTestMap(points_[1], kRowY), MapHit::kOwnUnitSprite);
  EXPECT_EQ(ui_->UnitUnderCursor(), ours);
  GetProvince(ids_[1]).visible = 0;
  EXPECT_NE(ui_->HitTestMap(points_[1], kRowY), MapHit::kOwnUnitSprite);
  GetProvince(ids_[1]).visible = 1;
  port.EmptyShips();
  GetProvince(ids_[1]).port = nullptr;
  foreign->units.Remove(theirs);
  GetProvince(ids_[2]).units->Remove(theirs);
  theirs->SetOwner(ui_.get());
  delete foreign;
}

// The map's units layer places each marker's flag above it, and the ships
// of a port show theirs beside the port; what is drawn is what is hit.
TEST_F(MapInteractionTest, TheUnitsLayerDrawsEachFlagWhereItIsHit) {
  // The map's sprites go through the map's own view here.
  InstallMapSprites();
  ProvinceServices& services = GetProvinceServices();
  const auto savedCreate = services.createSprite;
  services.createSprite = [](std::string_view, std::string_view, int) -> CSurfaceImage* {
    auto* flag = new CSprite("gfx\\interface\\cursor_click.bmp");
    flag->SetFrameCount(1);
    flag->solidHit = 1;
    return flag;
  };
  CLandUnit* army = Unit<CLandUnit>(ids_[0], 2000, -1, -1);
  army->RefreshFlag();
  ASSERT_FALSE(army->GetFlagFile().empty());
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[1], 3, -1, -1);
  GetProvince(ids_[1]).units->Remove(fleet);
  fleet->RefreshFlag();
  CCityPortSprite port;
  const CMapPoint portAt = ScreenToMap(points_[1], kRowY + 40);
  port.SetPosition(portAt.x, portAt.y);
  GetProvince(ids_[1]).port = &port;
  port.AddShip(fleet);
  for (u32 id : ids_) GetProvince(id).labelFontSmall = nullptr;
  for (u32 id : ids_) DrawProvinceUnits(GetProvince(id), 0);
  ASSERT_NE(army->flag, nullptr);
  ASSERT_TRUE(army->flagShown);
  const CSpriteSet* marker = army->GetMapSprite();
  ASSERT_NE(marker, nullptr);
  auto* flag = static_cast<CSprite*>(army->flag.get());
  EXPECT_EQ(flag->mapX, marker->GetX() + kUnitFlagDx);
  EXPECT_EQ(flag->mapY, marker->GetY() + kUnitFlagDy);
  ASSERT_NE(fleet->flag, nullptr);
  auto* shipFlag = static_cast<CSprite*>(fleet->flag.get());
  EXPECT_EQ(shipFlag->mapX, portAt.x + kUnitFlagDx);
  EXPECT_EQ(shipFlag->mapY, portAt.y + kUnitFlagDy);
  // The flag's middle on the screen picks its unit.
  CMapPoint at;
  MapToScreen(flag->mapX, flag->mapY, at);
  EXPECT_EQ(ui_->HitTestMap(at.x, at.y), MapHit::kOwnUnitSprite);
  EXPECT_EQ(ui_->UnitUnderCursor(), army);
  MapToScreen(shipFlag->mapX, shipFlag->mapY, at);
  EXPECT_EQ(ui_->HitTestMap(at.x, at.y), MapHit::kOwnUnitSprite);
  EXPECT_EQ(ui_->UnitUnderCursor(), fleet);
  // A retreat shows another flag: the picture is made anew.
  army->SetRetreating();
  DrawProvinceUnits(GetProvince(ids_[0]), 0);
  EXPECT_EQ(army->flagPicture, army->GetFlagFile());
  flag = static_cast<CSprite*>(army->flag.get());
  EXPECT_NE(flag, nullptr);
  // Where the flag was placed on the screen is where it is looked for.
  EXPECT_EQ(army->flagScreenKnown, 1);
  if (flag) MapToScreen(flag->mapX - flag->hotspotX, flag->mapY - flag->hotspotY, at);
  EXPECT_EQ(army->flagScreen[0], at.x);
  EXPECT_EQ(army->flagScreen[1], at.y);
  EXPECT_TRUE(UnitFlagNear(*army, at.x, at.y));
  EXPECT_FALSE(UnitFlagNear(*army, at.x - 40, at.y));
  port.EmptyShips();
  GetProvince(ids_[1]).port = nullptr;
  services.createSprite = savedCreate;
  UninstallMapSprites();
}

// Dumped as unit_profiles.png for looking at: the selected units' bars under
// their markers, an explorer's fleet with troops aboard showing both icons and
// the troops' own bar below it.
TEST_F(MapInteractionTest, SelectedUnitsShowTheirBarsOnTheMap) {
  ProfileScope bars;
  CLandUnit* general = Unit<CLandUnit>(ids_[0], 30000, -1, -1);
  CLandUnit* conquistador = Unit<CLandUnit>(ids_[1], 12000, -1, -1);
  Lead(*conquistador, leader_category::kConquistador);
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[2], 20, -1, -1);
  Lead(*fleet, leader_category::kExplorer);
  CLandUnit* aboard = Unit<CLandUnit>(ids_[2], 8000, -1, -1);
  fleet->Embark(*aboard);
  for (CUnit* unit : std::vector<CUnit*>{general, conquistador, fleet}) {
    unit->selected = 1;
    unit->RefreshStrengthBar();
  }
  aboard->RefreshStrengthBar();
  CImage* screen = GetScreenImage();
  ASSERT_NE(screen, nullptr);
  screen->Fill(0x4208);
  const CMapViewState savedView = MapViewState();
  MapViewState().viewport[0] = 0;
  MapViewState().viewport[2] = screen->width;
  MapViewState().viewport[3] = screen->height;
  // The same map origin as before, now with the viewport's half added.
  SetMapScroll(9000 + (screen->width / 2) * 4, 3000 + (screen->height / 2) * 4);
  if (const CPalette* palette = GetSharedPalettes().statusBar) PrepareStatusColours(*palette, nullptr, 0);
  // The labels' font of an earlier test's world may be gone: none here.
  for (u32 id : ids_) GetProvince(id).labelFontSmall = nullptr;
  for (u32 id : ids_) DrawProvinceUnits(GetProvince(id), 0);
  // The fleet's marker at a known point of the view, its bar and the
  // troops' bar drawn there whatever the map's state.
  const CMapPoint at = ScreenToMap(500, 300);
  fleet->mapSprite->SetPosition(at.x, at.y);
  fleet->mapSprite->Show(true);
  CUnitStack shown;
  shown.Add(fleet);
  shown.DrawProfiles(0);
  ui_->DrawInterface(0);
  auto* fleetBar = dynamic_cast<CProfileSmall*>(fleet->profile.get());
  ASSERT_NE(fleetBar, nullptr);
  EXPECT_EQ(fleetBar->y, 300 + CUnitStack::kProfileDrop);
  EXPECT_GT(fleetBar->cargoX, fleetBar->x);
  // The troops' bar stands below the fleet's.
  EXPECT_GT(aboard->profile->y, fleetBar->y);
  EXPECT_EQ(aboard->profile->x, fleetBar->x);
  Dump("unit_profiles");
  MapViewState() = savedView;
  fleet->Disembark(*aboard);
}

}  // namespace
}  // namespace qz::test
