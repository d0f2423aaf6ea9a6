// The map modes over the sample world's provinces, and pictures of the
// sample world in every mode and zoom, painted block by block as the map
// view paints them, for looking at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../platform/GraphicsTestSupport.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/NamedObject.h"
#include "core/objects/PtrList.h"
#include "core/saves/SaveGameHooks.h"
#include "country/SampleWorldCountryTest.h"
#include "country/diplomacy/CountryShields.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/province/COTList.h"
#include "country/province/MapModes.h"
#include "country/province/ProvinceControl.h"
#include "country/province/ProvinceMapItems.h"
#include "country/state/GlobalState.h"
#include "platform/drawables/StatusBar.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/SharedPalettes.h"
#include "platform/pictures/SurfaceImage.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "support/FramePng.h"
#include "support/TestSupport.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/ProvinceServices.h"
#include "world/rules/ProvinceRuleServices.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementServices.h"
#include "world/settlements/TradingPost.h"
#include "world/view/MapDraw.h"
#include "world/view/MapModeState.h"
#include "world/view/MapView.h"
#include "world/view/MapSprites.h"
#include "world/view/ProvinceDraw.h"

namespace qz::test {
namespace {

constexpr u32 kSea = 1100;  // first sea province of the sample world

class MapModes : public SampleWorldCountryTest {
 protected:
  void SetUp() override {
    SampleWorldCountryTest::SetUp();
    ASSERT_TRUE(loaded_);
    ASSERT_EQ(GetProvince(kSea).terrain, 5);
    england_ = CreateCountry(1);
    scotland_ = CreateCountry(52);
    for (u32 id = 240; id <= 250; ++id) GetProvince(id).owner = england_;
    for (u32 id = 252; id <= 255; ++id) GetProvince(id).owner = scotland_;
    ResetMapView();
  }
  void TearDown() override {
    GetMapModeSeams() = {};
    ResetMapView();
    SampleWorldCountryTest::TearDown();
  }
  static int Column(u32 id) { return static_cast<int>(GetProvince(id).colourColumn & 31); }
  static int Shade(u32 id) { return GetProvince(id).shade; }

  CCountry* england_ = nullptr;
  CCountry* scotland_ = nullptr;
};

TEST(MapModeColours, PoliticalColourByOwner) {
  struct Case {
    u32 owner;
    bool fantasy;
    int colour;
  } const cases[] = {{1, false, 16}, {10, false, 1},  {22, false, 4},  {93, false, 5},  {94, false, 18},
                     {0, false, 18}, {86, false, 10}, {92, false, 18}, {39, true, 8},   {72, true, 7},
                     {1, true, 18}};
  for (const Case& c : cases) EXPECT_EQ(PoliticalColour(c.owner, c.fantasy), c.colour) << c.owner << " " << c.fantasy;
}

// Each mode's colour column and shade for a few provinces, from one set-up:
// England (1) owns 240 to 250 and is the mode country, Scotland (52) owns
// 252 to 255, 300 is unowned land.
TEST_F(MapModes, ColumnsAndShadesOfEveryMode) {
  MapModeSeams& seams = GetMapModeSeams();
  seams.totalIncome = [](u32) { return 25.0; };
  seams.centreOfTradeIndex = [](u32 id) { return id == 245 ? 5 : -1; };
  seams.centreOfTradeCount = [] { return 8; };
  seams.canTargetColonist = [](u32 country, u32 id) { return country == 1 && id == 300; };
  // With no province selected, mode 2 marks the goods of record 0.
  CGoods* const marked = GetProvince(0).goods;
  GetProvince(246).goods = marked;
  for (u32 id = 1; id <= 1472 && GetProvince(245).goods == marked; ++id) GetProvince(245).goods = GetProvince(id).goods;
  ASSERT_NE(GetProvince(245).goods, marked);
  GetProvince(300).terrain = 3;
  england_->relations->At(52)->atWar = 1;
  england_->relations->At(52)->value = 100.0f;
  england_->religion.stateReligion = 3;
  england_->targetKind = 0;
  england_->targetList = {253};
  struct Case {
    int mode;
    u32 province;
    int column;
    int shade;
  } const cases[] = {
      {0, 245, 16, 15}, {0, 253, 18, 15}, {0, kSea, 23, 15}, {0, 300, 2, 15},   // owners
      {1, 300, 7, 15},  {1, kSea, 23, 15},                                      // terrain class 3
      {2, 246, 17, 15}, {2, 245, 2, 15},  {2, kSea, 23, 15},                    // goods of record 0
      {3, 245, 17, 15}, {3, kSea, 23, 15},                                      // (50 - 25) x 31 / 50
      {4, 245, 7, 19},  {4, 246, 2, 15},                                        // index 5 of 8
      {5, 245, 1, 0},   {5, 253, 16, 0},  {5, 300, 2, 0},                       // own, at war
      {6, 253, 17, 15}, {6, 300, 0, 15},  {6, kSea, 23, 15},                    // value 100
      {7, 245, 8, 16},  {7, 300, 2, 15},                                        // catholic, no risk
      {8, 253, 1, 5},   {8, 245, 2, 15},  {8, kSea, 23, 15},                    // target list
      {10, 300, 17, 31}, {10, 245, 2, 15},                                      // colonist target
  };
  int applied = -1;
  for (const Case& c : cases) {
    if (c.mode != applied) RecolorProvinces(1, applied = c.mode);
    EXPECT_EQ(Column(c.province), c.column) << "mode " << c.mode << " province " << c.province;
    EXPECT_EQ(Shade(c.province), c.shade) << "mode " << c.mode << " province " << c.province;
  }
  // Mode 9 keeps the columns of mode 10 and resets the shades.
  RecolorProvinces(1, kMapModeNone);
  EXPECT_EQ(Column(300), 17);
  EXPECT_EQ(Shade(300), 15);
}

// Mode 8 by the mode country's target kind: countries (3), the hosts of
// centres of trade (4), faiths (7).
// The border pseudo-provinces keep their border colours in every mode.
TEST_F(MapModes, BorderProvincesKeepTheirColours) {
  for (int mode = 0; mode <= 10; ++mode) {
    RecolorProvinces(1, mode);
    EXPECT_EQ(Column(kBorderProvinceVisible), 24) << mode;
    EXPECT_EQ(Column(kBorderProvinceVisible + 1), 25) << mode;
    EXPECT_EQ(Shade(kBorderProvinceVisible), 15) << mode;
  }
}

TEST_F(MapModes, TargetKinds) {
  GetMapModeSeams().hostsCentreOfTrade = [](u32 id) { return id == 300; };
  england_->targetKind = 3;
  england_->targetList = {52};
  RecolorProvinces(1, kMapModeTargets);
  EXPECT_EQ(Column(253), 1);
  EXPECT_EQ(Column(245), 2);
  england_->targetKind = 4;
  RecolorProvinces(1, kMapModeTargets);
  EXPECT_EQ(Column(300), 1);
  EXPECT_EQ(Column(253), 2);
  // A catholic mode country marks protestant and reformed owners.
  england_->religion.stateReligion = 3;
  scotland_->religion.stateReligion = 1;
  england_->targetKind = 7;
  RecolorProvinces(1, kMapModeTargets);
  EXPECT_EQ(Column(253), 1);
  EXPECT_EQ(Column(245), 2);
  // A sunni one marks shiite owners only.
  england_->religion.stateReligion = 5;
  RecolorProvinces(1, kMapModeTargets);
  EXPECT_EQ(Column(253), 2);
}

TEST_F(MapModes, PoliticalAndTerrainColumns) {
  RecolorProvinces(1, kMapModePolitical);
  EXPECT_EQ(MapModeState().flags, 0x443FCu);
  EXPECT_EQ(Column(kSea), 23);
  EXPECT_EQ(Column(245), 16);  // England, id 1
  EXPECT_EQ(Column(253), 18);  // Scotland, id 52
  EXPECT_EQ(Column(300), 2);   // unowned land
  EXPECT_EQ(Shade(245), 15);
  RecolorProvinces(1, kMapModeTerrain);
  EXPECT_EQ(Column(kSea), 23);
  GetProvince(245).winter = 1;
  RecolorProvinces(1, kMapModeTerrain);
  EXPECT_EQ(Column(245), 14) << "land in winter";
}

TEST_F(MapModes, CountryWithoutCountryTakesTheLocalPlayers) {
  SetControllerType(52, kControllerLocalHuman);
  RecolorProvinces(77, kMapModeDiplomacy);
  EXPECT_EQ(CurrentMapMode().countryId, 52u);
  EXPECT_EQ(Column(253), 1);  // own provinces
  EXPECT_EQ(Shade(253), 0);
  SetControllerType(52, 0);
}

TEST_F(MapModes, SelectedProvinceLightenedExceptInMode4) {
  MapViewState().selectedProvince = 245;
  RecolorProvinces(1, kMapModePolitical);
  EXPECT_EQ(Shade(245), 0);
  RecolorProvinces(1, kMapModeCentresOfTrade);
  EXPECT_EQ(Shade(245), 15);
}

TEST_F(MapModes, IllegalModesChangeNoColour) {
  RecolorProvinces(1, kMapModePolitical);
  GetProvince(245).shade = 3;
  for (const int mode : {9, 11, -1}) {
    TraceCapture traces;
    RecolorProvinces(1, mode);
    EXPECT_TRUE(traces.Contains("Illegal color code!")) << mode;
    EXPECT_EQ(Column(245), 16) << mode;
    EXPECT_EQ(Shade(245), 15) << "the shades are reset first";
  }
}

TEST_F(MapModes, IncomeRelationsAndReligionShades) {
  GetMapModeSeams().totalIncome = [](u32 id) {
    if (id == 248) return std::nan("");
    return id == 245 ? -3.0 : (id == 246 ? 80.0 : 25.0);
  };
  RecolorProvinces(1, kMapModeIncome);
  EXPECT_EQ(Column(245), 17);
  EXPECT_EQ(Shade(245), 31) << "negative income";
  EXPECT_EQ(Shade(246), 0) << "capped at 50";
  EXPECT_EQ(Shade(247), 15);  // (50 - 25) x 31 / 50
  EXPECT_EQ(Shade(248), 31) << "no number counts as 0";

  england_->relations->At(52)->value = 100.0f;
  RecolorProvinces(1, kMapModeRelations);
  EXPECT_EQ(MapModeState().flags, 0x5000u);
  EXPECT_EQ(Column(253), 17);
  EXPECT_EQ(Column(300), 0) << "unowned land";

  GetMapModeSeams().revoltRisk = [](u32 id) { return id == 245 ? 3 : 0; };
  england_->religion.stateReligion = 3;
  RecolorProvinces(1, kMapModeReligion);
  EXPECT_EQ(MapModeState().borderComparison, 1);
  EXPECT_EQ(Column(245), 8);
  EXPECT_EQ(Shade(245), 10);
  EXPECT_EQ(Shade(246), 16);
}

// The local player's national marker beside a settlement of its national
// province, placed at the province centre's screen point; nothing for a
// province the local player has not seen.
TEST_F(MapModes, NationalMarkerAtTheProvinceCentre) {
  InstallProvinceMapItems();
  SetControllerType(1, kControllerLocalHuman);
  england_->nationalProvinces.AddTail(IntToListValue(245));
  CProvince& p = GetProvince(245);
  CCity city;
  p.city = &city;
  MapModeState().flags = kLayerNationalMarker;
  CSurfaceImage* marker = england_->shields->Get(shield_slot::kSmallShield);
  ASSERT_NE(marker, nullptr);
  marker->SetPosition(-999, -999);
  p.seen = 0;
  DrawMapItems(p, 0);
  EXPECT_EQ(marker->x, -999);
  p.seen = 1;
  DrawMapItems(p, 0);
  const CMapPoint centre = GetProvinceCentre(245);
  CMapPoint expected;
  MapToScreen(centre.x, centre.y, expected);
  EXPECT_EQ(marker->x, expected.x);
  EXPECT_EQ(marker->y, expected.y);
  p.city = nullptr;
  SetControllerType(1, 0);
  GetProvinceDrawHooks() = {};
}

// A capital under the diplomatic layer shows its owner's casus-belli shield,
// at the province centre's screen point, once the local player's record
// toward the owner names a casus belli; before that it shows none.
TEST_F(MapModes, CasusBelliShieldAtACapitalTheLocalPlayerHasOneAgainst) {
  InstallProvinceMapItems();
  InstallSettlementServices();  // the province asks its city whether it is the capital
  SetControllerType(1, kControllerLocalHuman);
  CProvince& p = GetProvince(253);
  CCity city;
  city.isCapital = 1;
  p.city = &city;
  p.seen = 1;
  MapModeState().flags = kLayerDiplomacy;
  CSurfaceImage* shield = scotland_->shields->Get(shield_slot::kCasusBelli);
  ASSERT_NE(shield, nullptr);
  shield->SetPosition(-999, -999);
  DrawMapItems(p, 0);
  EXPECT_EQ(shield->x, -999) << "no casus belli";
  england_->relations->At(52)->casusBelli.emplace_back();
  DrawMapItems(p, 0);
  const CMapPoint centre = GetProvinceCentre(253);
  CMapPoint expected;
  MapToScreen(centre.x, centre.y, expected);
  EXPECT_EQ(shield->x, expected.x);
  EXPECT_EQ(shield->y, expected.y);
  england_->relations->At(52)->casusBelli.clear();
  p.city = nullptr;
  SetControllerType(1, 0);
  GetProvinceDrawHooks() = {};
}

// The sample world's sprites on a headless 800 x 600 screen, with the map
// sprites' view hooks, for the tests that draw or animate map items.
class SpriteScene {
 public:
  SpriteScene() : root_(DataRoot()), screen_(std::make_unique<os::HeadlessDisplay>()) {
    SetDataRoot(TestDataDir());
    ready_ = screen_.SetDisplayMode(800, 600, 16);
    SetDefaultPalette("palette.act");
    // A sprite set made by an earlier test of this process builds the
    // library from whatever data folder was set then: build it anew here.
    FreeSpriteLibrary();
    BuildSpriteLibrary();
    InstallMapSprites();
    InstallSettlementServices();
  }
  ~SpriteScene() {
    UninstallMapSprites();
    FreeSpriteLibrary();
    SetDataRoot(root_);
    SetPixelFormat(kFormat565);
  }
  SpriteScene(const SpriteScene&) = delete;
  SpriteScene& operator=(const SpriteScene&) = delete;
  bool Ready() const { return ready_; }

 private:
  std::filesystem::path root_;
  CScreen screen_;
  bool ready_ = false;
};

// In the political mode a capital shows its owner's stability (frame
// stability + 3) and the centre of trade's icon stands at its host province;
// passes other than 0 draw no centre icon. The frames are dumped as
// map_items_capital_and_centre.png and, without the centre,
// map_items_capital.png for looking at.
TEST_F(MapModes, CapitalStabilityAndCentreIconOnTheMap) {
  constexpr u32 kHost = 245;
  SpriteScene scene;
  ASSERT_TRUE(scene.Ready());
  InstallProvinceMapItems();
  const auto hostsBefore = GetProvinceServices().hostsCentreOfTrade;
  GetProvinceServices().hostsCentreOfTrade = &HostsCentreOfTrade;
  GetProvinceRuleServices().stability = [](const CCountry*) { return 2.0; };

  CProvince& p = GetProvince(kHost);
  p.controller = england_;
  auto city = std::make_unique<CCity>();
  city->SetPopulation(6000.0f);
  city->SetLocation(kHost);
  city->MakeCapital();
  CCentreOfTrade centre;
  centre.SetProvinceId(kHost);
  p.cot = &centre;
  for (u32 id = 1; id <= 1472; ++id) GetProvince(id).seen = 1;

  BuildColorTable();
  RecolorProvinces(1, kMapModePolitical);
  SetViewport(224, 0, 800, 576);
  SetMapZoom(0);
  const CMapPoint at = GetProvinceCentre(kHost);
  SetMapScroll(at.x, at.y);
  CSpriteSet* icon = centre.GetMapSprite();
  ASSERT_NE(icon, nullptr);
  icon->SetPosition(-999, -999);
  DrawMapItems(p, 1);
  EXPECT_EQ(icon->GetX(), -999) << "pass 1 draws no centre icon";
  // The map under the items as the view paints it, then every province's
  // items.
  const auto frame = [](const char* name) {
    const CMapPoint origin = GetMapScroll();
    CImage* target = GetScreenImage();
    const i32 pitch = GetScreenPitch() / 2;
    for (int by = 0; by < 18; ++by) {
      for (int bx = 0; bx < 18; ++bx) {
        u16* dest = reinterpret_cast<u16*>(target->Row(by * 32)) + 224 + bx * 32;
        DrawMapBlock(WrapMapXOnce(origin.x + bx * 32), origin.y + by * 32, 0, dest, pitch);
      }
    }
    for (u32 id = 1; id <= 1472; ++id) DrawMapItems(GetProvince(id), 0);
    EXPECT_TRUE(WriteFramePng(FrameDumpDir() / name, reinterpret_cast<const u16*>(GetScreenPixels()), 800, 600,
                              GetScreenPitch()));
  };
  frame("map_items_capital_and_centre.png");
  EXPECT_EQ(icon->GetX(), at.x);
  EXPECT_EQ(icon->GetY(), at.y);
  EXPECT_EQ(city->stabilityIcon->GetFrame(), 5);
  // Without the centre, the capital's own pictures show.
  p.cot = nullptr;
  frame("map_items_capital.png");

  p.cot = nullptr;
  city.reset();
  GetProvinceRuleServices().stability = nullptr;
  GetProvinceServices().hostsCentreOfTrade = hostsBefore;
  GetProvinceDrawHooks() = {};
  for (u32 id = 1; id <= 1472; ++id) GetProvince(id).seen = 0;
}

// The animation tick that the map view hands to every province moves the
// province's own pictures on: the loot fire burns, but not while the map's
// painting is held.
TEST_F(MapModes, TheAnimationTickMovesTheLootFireOnUnlessThePaintingIsHeld) {
  SpriteScene scene;
  ASSERT_TRUE(scene.Ready());
  const ProvinceServices services = GetProvinceServices();
  const CountryHooks hooks = GetCountryHooks();
  const SaveGameHooks save = GetSaveGameHooks();
  InstallProvinceWork();
  CProvince& p = GetProvince(245);
  p.lootIcon.SetType(CSpriteSet::kTypeLoot);  // its look, now that the library is built
  p.looted = 1;
  const i32 first = p.lootIcon.GetFrame();
  bool moved = false;
  for (int tick = 0; tick < 200 && !moved; ++tick) {
    TickEvent event(1);
    p.HandleEvent(event);
    moved = p.lootIcon.GetFrame() != first;
  }
  EXPECT_TRUE(moved);
  // While the map's painting is held nobody sees the fire: it stays as it is.
  HoldMapPainting(true);
  const i32 held = p.lootIcon.GetFrame();
  for (int tick = 0; tick < 200; ++tick) {
    TickEvent event(1);
    p.HandleEvent(event);
  }
  HoldMapPainting(false);
  EXPECT_EQ(p.lootIcon.GetFrame(), held);
  p.looted = 0;
  GetProvinceServices() = services;
  GetCountryHooks() = hooks;
  GetSaveGameHooks() = save;
}

// A siege of a city as the province asks it: its mode, whether besiegers
// stand, how far it has come, and the besiegers' camp.
struct FakeSiege : CNamedObject {
  int mode = 4;
  int progress = 6;
  std::unique_ptr<CSpriteSet> camp = std::make_unique<CSpriteSet>();
};

// The province services a siege answers through, set back when done.
class SiegeServices {
 public:
  SiegeServices() : saved_(GetProvinceServices()) {
    ProvinceServices& s = GetProvinceServices();
    s.siegeProvince = [](const CNamedObject*) { return kBesieged; };
    s.siegeHasBesieger = [](const CNamedObject*) { return true; };
    s.siegeCount = [](const CNamedObject*) { return 1; };
    s.siegeMode = [](const CNamedObject* siege) { return static_cast<const FakeSiege*>(siege)->mode; };
    s.siegeProgress = [](const CNamedObject* siege) { return static_cast<const FakeSiege*>(siege)->progress; };
    s.siegeCamp = [](const CNamedObject* siege) { return static_cast<const FakeSiege*>(siege)->camp.get(); };
  }
  ~SiegeServices() { GetProvinceServices() = saved_; }
  SiegeServices(const SiegeServices&) = delete;
  SiegeServices& operator=(const SiegeServices&) = delete;

  static constexpr u32 kBesieged = 245;

 private:
  ProvinceServices saved_;
};

// The animation tick moves the camp of a besieged city on; the camp of a
// siege that no longer has its city stands still.
TEST_F(MapModes, TheAnimationTickMovesTheCampOfABesiegedCityOn) {
  SpriteScene scene;
  ASSERT_TRUE(scene.Ready());
  const ProvinceServices services = GetProvinceServices();
  const CountryHooks hooks = GetCountryHooks();
  const SaveGameHooks save = GetSaveGameHooks();
  InstallProvinceWork();
  SiegeServices siegeServices;
  CProvince& p = GetProvince(SiegeServices::kBesieged);
  auto city = std::make_unique<CCity>();
  city->SetPopulation(6000.0f);
  city->SetLocation(p.provinceId);
  FakeSiege siege;
  siege.camp->SetType(10);  // "t-siege"
  ASSERT_GT(siege.camp->GetSprite().frameCount, 1);
  const auto ticksUntilMoved = [&] {
    const i32 first = siege.camp->GetFrame();
    for (int tick = 1; tick <= 200; ++tick) {
      TickEvent event(1);
      p.HandleEvent(event);
      if (siege.camp->GetFrame() != first) return tick;
    }
    return 0;
  };
  EXPECT_EQ(ticksUntilMoved(), 0) << "no siege linked";
  city->siege = &siege;
  EXPECT_GT(ticksUntilMoved(), 0);
  city.reset();
  GetProvinceServices() = services;
  GetCountryHooks() = hooks;
  GetSaveGameHooks() = save;
}

// A besieged city on the map (settlements and units shown): the fire, whose
// level says that besiegers stand (2) and besiege (1), stands at the city
// with the siege bar 4 right of and 8 below it, and the camp at the army's
// place. Stormed, the city's tower shows instead of the camp; a second
// combat in the province hides the camp; a province under fog shows none of
// it. The frames are dumped as map_items_siege.png and
// map_items_siege_assault.png for looking at.
TEST_F(MapModes, ABesiegedCityShowsItsFireBarAndCamp) {
  SpriteScene scene;
  ASSERT_TRUE(scene.Ready());
  CPalette* barPalette = GetPalette("statusbar.act");
  ASSERT_NE(barPalette, nullptr);
  GetSharedPalettes().statusBar = barPalette;
  PrepareStatusColours(*barPalette, nullptr, 0);
  SiegeServices siegeServices;
  CProvince& p = GetProvince(SiegeServices::kBesieged);
  p.controller = england_;
  auto city = std::make_unique<CCity>();
  city->SetPopulation(6000.0f);
  city->SetLocation(p.provinceId);
  FakeSiege siege;
  siege.camp->SetType(10);
  city->siege = &siege;
  for (u32 id = 1; id <= 1472; ++id) GetProvince(id).seen = 1;
  p.visible = 1;

  BuildColorTable();
  RecolorProvinces(1, kMapModeTerrain);
  MapModeState().flags = kLayerSettlements | kLayerUnits;
  SetViewport(224, 0, 800, 576);
  SetMapZoom(0);
  SetMapScroll(p.cityPos.x, p.cityPos.y);
  CSprite& fire = city->fireIcon->GetSprite();
  CSprite& tower = city->armyIcon->GetSprite();
  CStatusBar& bar = *city->statusBar;
  const auto frame = [&](const char* name) {
    fire.target = nullptr;
    tower.target = nullptr;
    bar.SetPosition(-999, -999);
    siege.camp->SetPosition(-999, -999);
    const CMapPoint origin = GetMapScroll();
    CImage* target = GetScreenImage();
    const i32 pitch = GetScreenPitch() / 2;
    for (int by = 0; by < 18; ++by) {
      for (int bx = 0; bx < 18; ++bx) {
        u16* dest = reinterpret_cast<u16*>(target->Row(by * 32)) + 224 + bx * 32;
        DrawMapBlock(WrapMapXOnce(origin.x + bx * 32), origin.y + by * 32, 0, dest, pitch);
      }
    }
    // As the map view does: every province's items, then the provinces.
    DrawMapItems(p, 0);
    DrawProvince(p, 0);
    if (name) {
      EXPECT_TRUE(WriteFramePng(FrameDumpDir() / name, reinterpret_cast<const u16*>(GetScreenPixels()), 800, 600,
                                GetScreenPitch()));
    }
  };
  CMapPoint barAt;
  ASSERT_TRUE(MapToScreen(p.cityPos.x + 4, p.cityPos.y + 8, barAt));

  frame("map_items_siege.png");
  EXPECT_EQ(city->fireIcon->GetKeys().level, 3) << "besiegers stand and besiege";
  EXPECT_EQ(city->siegeBarPercent, 50) << "(12 - 6) x 100 / 12";
  EXPECT_NE(fire.target, nullptr) << "the fire drawn";
  EXPECT_EQ(fire.mapX, p.cityPos.x);
  EXPECT_EQ(fire.mapY, p.cityPos.y);
  EXPECT_EQ(bar.x, barAt.x);
  EXPECT_EQ(bar.y, barAt.y);
  EXPECT_EQ(siege.camp->GetX(), p.armyPos.x);
  EXPECT_EQ(siege.camp->GetY(), p.armyPos.y);
  EXPECT_EQ(tower.target, nullptr) << "no storm";

  siege.mode = 5;
  frame("map_items_siege_assault.png");
  EXPECT_EQ(city->fireIcon->GetKeys().level, 2) << "besiegers stand";
  EXPECT_NE(tower.target, nullptr) << "the tower drawn";
  EXPECT_EQ(tower.mapX, p.manufactoryPos.x + 16);
  EXPECT_EQ(tower.mapY, p.manufactoryPos.y - 16);
  EXPECT_EQ(siege.camp->GetX(), -999) << "no camp in a storm";
  EXPECT_EQ(bar.x, barAt.x);

  siege.mode = 4;
  p.combats = std::make_unique<COwningPtrList>();
  p.combats->AddTail(new CNamedObject());
  p.combats->AddTail(new CNamedObject());
  frame(nullptr);
  EXPECT_EQ(siege.camp->GetX(), -999) << "a battle beside the siege";
  EXPECT_NE(fire.target, nullptr);
  p.combats.reset();

  MapModeState().flags = kLayerSettlements;
  frame(nullptr);
  EXPECT_EQ(siege.camp->GetX(), -999) << "units not shown";
  EXPECT_NE(fire.target, nullptr);

  MapModeState().flags = kLayerSettlements | kLayerUnits;
  p.visible = 0;
  frame(nullptr);
  EXPECT_EQ(fire.target, nullptr);
  EXPECT_EQ(bar.x, -999);
  EXPECT_EQ(siege.camp->GetX(), -999);

  city.reset();
  GetSharedPalettes().statusBar = nullptr;
  MapModeState() = {};
  for (u32 id = 1; id <= 1472; ++id) GetProvince(id).seen = 0;
}

// --- pictures --------------------------------------------------------------

void WriteMapPicture(const std::string& name, int zoom, i32 x, i32 y, int columns, int rows) {
  std::vector<u16> frame(static_cast<std::size_t>(columns * rows) * 32 * 32);
  const int width = columns * 32;
  for (int by = 0; by < rows; ++by) {
    for (int bx = 0; bx < columns; ++bx) {
      DrawMapBlock(WrapMapXOnce(x + ((bx * 32) << zoom)), y + ((by * 32) << zoom), zoom,
                   frame.data() + static_cast<std::ptrdiff_t>(by * 32 * width + bx * 32), width);
    }
  }
  EXPECT_TRUE(WriteFramePng(FrameDumpDir() / name, frame.data(), width, rows * 32, width * 2));
}

TEST_F(MapModes, PicturesOfEveryModeAndZoom) {
  BuildColorTable();
  // Owners by area, so that the political and diplomatic modes show many
  // countries; England and Scotland as set up.
  for (u32 id = 1; id <= 1472; ++id) {
    CProvince& p = GetProvince(id);
    if (p.terrain >= 5 || p.owner) continue;
    const u32 owner = static_cast<u32>(p.area % 90) + 2;
    if (!GetCountry(owner)) CreateCountry(owner);
    p.owner = GetCountry(owner);
  }
  england_->relations->At(52)->militaryAlliance = 1;
  MapViewState().selectedProvince = 245;
  for (int mode = 0; mode <= 10; ++mode) {
    RecolorProvinces(1, mode);
    WriteMapPicture("map_mode" + std::to_string(mode) + "_world_zoom4.png", 4, 0, 0, 37, 15);
    WriteMapPicture("map_mode" + std::to_string(mode) + "_europe_zoom2.png", 2, 8192, 1024, 18, 12);
  }
  RecolorProvinces(1, kMapModePolitical);
  for (int zoom = 0; zoom <= 4; ++zoom) {
    const i32 x = 9200 - ((9 * 32) << zoom);
    const i32 y = std::max(0, 2000 - ((6 * 32) << zoom));
    WriteMapPicture("map_political_zoom" + std::to_string(zoom) + ".png", zoom, x, y, 18, 12);
  }
  // Only the British Isles explored.
  FogGrid().ClearShading();
  for (u32 id = 240; id <= 255; ++id) DiscoverProvinceAndShow(1, id);
  WriteMapPicture("map_fog_zoom2.png", 2, 8192, 1024, 18, 12);
  FogGrid() = CIncGrid();
}

// The game's own colonisation map asks the mode country where a colonist or
// a trader may go: an unowned coastal province it knows takes colour 17 at
// shade 31, one of its own with a trading post shade 15, one it has never
// seen stays plain land.
TEST_F(MapModes, ColonisationAsksTheModeCountryOnceInstalled) {
  const auto worldRecolor = GetWorldMapHooks().recolorProvinces;
  const auto viewRecolor = GetMapViewHooks().recolorCurrentMode;
  InstallMapModes();
  std::vector<u32> coastal;
  for (u32 id = 1; id <= kLastMapProvince && coastal.size() < 3; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.IsLand() && p.IsCoastal() && !p.owner && !p.city && !p.tradingPost) coastal.push_back(id);
  }
  ASSERT_EQ(coastal.size(), 3u);
  const u32 known = coastal[0], unseen = coastal[1], post = coastal[2];
  GetProvince(known).Discover(1);
  GetProvince(post).Discover(1);
  GetProvince(post).owner = GetProvince(post).controller = england_;
  CTradingPost trading;
  trading.SetLevel(2.0f);
  trading.SetLocation(post);
  ASSERT_FALSE(GetProvince(unseen).IsKnownBy(1));

  RecolorProvinces(1, kMapModeColonisation);
  EXPECT_EQ(MapModeState().flags, 0xA0810u);
  EXPECT_EQ(Column(known), 17);
  EXPECT_EQ(Shade(known), 31);
  EXPECT_EQ(Column(post), 17);
  EXPECT_EQ(Shade(post), 15);
  EXPECT_EQ(Column(unseen), 2);
  EXPECT_EQ(Shade(unseen), 15);

  // Mode 8 for a country whose targets are colonist (5) or trader (6) places.
  england_->targetKind = 5;
  RecolorProvinces(1, kMapModeTargets);
  EXPECT_EQ(Column(known), 1);
  EXPECT_EQ(Column(unseen), 2);
  england_->targetKind = 6;
  RecolorProvinces(1, kMapModeTargets);
  EXPECT_EQ(Column(post), 1);
  EXPECT_EQ(Column(unseen), 2);

  // A picture of it with a wider world known: the lands England may settle
  // or trade in lit, its own lands plain, the rest half-bright.
  BuildColorTable();
  for (u32 id = 150; id <= 450; ++id) GetProvince(id).Discover(1);
  RecolorProvinces(1, kMapModeColonisation);
  WriteMapPicture("map_mode10_installed_europe_zoom2.png", 2, 8192, 1024, 18, 12);

  GetWorldMapHooks().recolorProvinces = worldRecolor;
  GetMapViewHooks().recolorCurrentMode = viewRecolor;
}

}  // namespace
}  // namespace qz::test
