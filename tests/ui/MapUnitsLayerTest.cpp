// The units on the map: the bars over armies and fleets, the code of each
// point of the map under the pointer, the flags that pick their unit and
// the units layer that draws them.
#include "MapInteractionFixture.h"
#include "ui/toolkit/ButtonSet.h"

namespace qz::test {
namespace {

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

// A click on a centre of trade shows that centre; on a capital's city, the
// country whose capital it is; on a selected fleet's cargo icon, the fleet
// alone is selected and its unload button acts.
TEST_F(MapInteractionTest, ClicksOnACentreACapitalAndACargoIcon) {
  ProfileScope bars;
  // The plain stand-ins of the windows, whatever a game run before
  // installed: the real ones recolour the map and take the unload button.
  const auto savedMakers = InfoWindowMakers();
  const auto savedHooks = GetMenuHooks();
  InfoWindowMakers() = {};
  ui_ = std::make_unique<CShipwrightInterface>();
  struct Unloads : CButtonListener {
    void OnButton(i32 id) override { pressed.push_back(id); }
    std::vector<i32> pressed;
  } unloads;
  static std::vector<u32> shown;
  shown.clear();
  GetMenuHooks().setCountryWindowCountry = [](CMainInterface&, u32 country) { shown.push_back(country); };
  CentresOfTrade().Clear();
  ASSERT_TRUE(CentresOfTrade().RegisterCentre(CentresOfTrade().NewCentre(ids_[1])));
  PlaceSolid(*CentresOfTrade().At(0)->mapSprite, points_[1], kRowY);
  CCity city;
  city.isCapital = 1;
  ASSERT_TRUE(city.GetMapSprite());
  PlaceSolid(*city.mapSprite, points_[2], kRowY);
  Shape(ids_[2], 0).owner = ui_.get();
  GetProvince(ids_[2]).city = &city;
  CNavalUnit* carrier = Unit<CNavalUnit>(ids_[0], 4, -1, -1);
  CNavalUnit* other = Unit<CNavalUnit>(ids_[0], 2, -1, -1);
  CLandUnit* aboard = Unit<CLandUnit>(ids_[0], 2000, -1, -1);
  carrier->Embark(*aboard);
  CInterfaceButton* unload = ui_->GetButton(21);
  const u32 all = kMapFlagUnits | kMapFlagTradeCentres | kMapFlagPurchase;

  MapModeState().flags = all;
  EXPECT_EQ(ui_->OnMapLeftClick(points_[1], kRowY), kConsumed);
  EXPECT_EQ(ui_->selectedTradeCentre, ids_[1]);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowTradeCentre);

  MapModeState().flags = all;
  ui_->dragging = 1;
  EXPECT_EQ(ui_->OnMapLeftClick(points_[2], kRowY), kConsumed);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowCountry);
  EXPECT_EQ(shown, (std::vector<u32>{ui_->GetCountryId()}));
  EXPECT_EQ(ui_->dragging, 0);

  // Two of our fleets selected, one with an army aboard: its icon leaves
  // that fleet alone in the selection, right of the side panel.
  MapModeState().flags = kMapFlagUnits;
  ui_->SelectUnit(carrier);
  ui_->SelectUnit(other);
  CProfileSmall& bar = ProfileOf(*carrier, 260, kRowY - 4);
  EXPECT_TRUE(bar.ShowsCargo());
  EXPECT_FALSE(ui_->IsOverInterface(bar.cargoX + 4, kRowY));
  EXPECT_EQ(ui_->HitTestMap(bar.cargoX + 4, kRowY), MapHit::kCargo);
  EXPECT_NE(unload, nullptr);
  if (unload) unload->listener = &unloads;
  ui_->dragging = 1;
  EXPECT_EQ(ui_->OnMapLeftClick(bar.cargoX + 4, kRowY), kConsumed);
  EXPECT_EQ(ui_->dragging, 0);
  EXPECT_EQ(unloads.pressed, (std::vector<i32>{21}));
  EXPECT_EQ(ui_->Selection().GetCount(), 1u);
  EXPECT_TRUE(ui_->Selection().Contains(carrier));
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowNavy);

  if (unload) unload->listener = nullptr;
  carrier->Disembark(*aboard);
  ui_->ClearUnitSelection();
  CentresOfTrade().Clear();
  GetProvince(ids_[2]).city = nullptr;
  GetMenuHooks() = savedHooks;
  InfoWindowMakers() = savedMakers;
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
