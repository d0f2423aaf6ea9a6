// The map under the pointer: provinces and units it answers with, who may
// command a unit, the window for the selection, the map-mode stack, the fog
// of war, the left click that selects units and provinces, and the band.
#include "MapInteractionFixture.h"
#include "core/files/TextFormat.h"

namespace qz::test {
namespace {

// One province is reshaped for each row and hit at the same point. The city is attached in each
// row, so the bare land, foreign land and sea answers show that a city alone does not decide. For
// our land 5000 people make a city and 4999 a town, and the last row shows that being undiscovered
// outranks being ours.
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
  // Serves only as an owner that is not ui_.
  CMainInterface foreign;
  for (const auto& c : cases) {
    CProvince& p = Shape(ids_[0], c.terrain);
    p.owner = c.ours ? ui_.get() : (c.other ? &foreign : nullptr);
    city.SetPopulation(c.people);
    p.city = &city;
    p.knownBy[0] = c.known ? 1 : 0;
    EXPECT_EQ(ui_->HitTestMap(points_[0], kRowY), c.expected) << c.terrain << " " << c.people;
    // The hit test records the province it met, so this is read after it; even undiscovered land
    // is reported here.
    EXPECT_EQ(ui_->ProvinceUnderCursor(), ids_[0]);
  }
  // The city is a local of this test, so the province lets go of it before the test ends.
  GetProvince(ids_[0]).city = nullptr;
  SetCurrentPlayerInterface(ui_.get());
  EXPECT_EQ(ui_->HitTestMap(-5000, -5000), MapHit::kNothing);
}

// Only the weak army has a picture, so the hit must go through it, yet the answer is the army of
// 9000 in the same province, not the one of 1000.
TEST_F(MapInteractionTest, ClickingTheWeakerOfTwoArmiesGivesTheStronger) {
  CLandUnit* weak = Unit<CLandUnit>(ids_[1], 1000, points_[1], kRowY);
  CLandUnit* strong = Unit<CLandUnit>(ids_[1], 9000, -1, -1);
  // Makes sure the picture is really under the point, so that a failure below speaks of the choice
  // between the armies.
  ASSERT_TRUE(weak->GetMapSprite() && weak->GetMapSprite()->HitTest(points_[1], kRowY));
  EXPECT_EQ(ui_->HitTestMap(points_[1], kRowY), MapHit::kOwnUnit);
  EXPECT_EQ(ui_->UnitUnderCursor(), strong);
  // The same point then falls through to the land, which SetUp left without an owner.
  MapModeState().flags = 0;  // units cannot be hit in this mode
  EXPECT_EQ(ui_->HitTestMap(points_[1], kRowY), MapHit::kNoOwner);
}

// The port belongs to ids_[1], but its picture lies over ids_[2], so neither port nor fleet can be
// found from the province under the point alone. The first half reaches the fleet through our list
// of units, the second reaches the port through the neighbours of the sea zone.
TEST_F(MapInteractionTest, AFleetInPortIsHitThroughItsPortAndThePortThroughTheSea) {
  CProvince& land = Shape(ids_[1], 0);
  land.owner = ui_.get();
  CCityPortSprite port;
  PlaceSolid(port, points_[2], kRowY);
  land.port = &port;
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[1], 3, -1, -1);
  // The fleet moves from the province's list to the port's, but stays in our country's list, and
  // that is how the first hit finds it.
  GetProvince(ids_[1]).units->Remove(fleet);
  port.AddShip(fleet);
  EXPECT_EQ(ui_->HitTestMap(points_[2], kRowY), MapHit::kOwnUnit);
  EXPECT_EQ(ui_->UnitUnderCursor(), fleet);
  // Through the sea zone the same picture is the port.
  ui_->units.Remove(fleet);
  CProvince& sea = Shape(ids_[2], 5);
  // One neighbour record leads from the sea at the point to the land that has the port; without it
  // the hit test would have no way there.
  ProvinceNeighbours(ids_[2]).Allocate(1, 1);
  ProvinceNeighbours(ids_[2]).StoreNeighbour(ids_[2], 0, CNeighbourRecord{ids_[1], 0, 0});
  EXPECT_EQ(ui_->HitTestMap(points_[2], kRowY), MapHit::kPort);
  // The province reported is the port's land, not the sea zone at the point.
  EXPECT_EQ(ui_->ProvinceUnderCursor(), ids_[1]);
  // A click there selects our fleet alone.
  EXPECT_EQ(ui_->OnMapLeftClick(points_[2], kRowY), kConsumed);
  // The fleet has left our country's list by now, so the click can only have found it among the
  // port's ships.
  ASSERT_EQ(ui_->Selection().GetCount(), 1u);
  EXPECT_TRUE(ui_->SelectionIsNaval());
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowNavy);
  sea.terrain = 0;
  ForgetLandMasses();
  // The port is a local object, so it gives up its ships and the province forgets it before it is
  // destroyed.
  port.EmptyShips();
  land.port = nullptr;
  ui_->ClearUnitSelection();
}

// The first row meets all the conditions; each later row changes one thing: the buying flag, the
// owner, the ability to build warships, or the place of the click. Only the first opens the
// purchase window. The side bar row is consumed all the same, because the panel takes the click.
TEST_F(MapInteractionTest, ADoubleClickOnOurPortWhileBuyingOpensTheFleetPurchaseThere) {
  CProvince& land = Shape(ids_[1], 0);
  CCity city;
  city.SetPopulation(10000.0f);
  land.city = &city;
  // Kept because the fixture's TearDown does not restore the tax.
  const f32 tax = land.tax;
  land.tax = 5.0f;
  CCityPortSprite port;
  PlaceSolid(port, points_[2], kRowY);
  land.port = &port;
  Shape(ids_[2], 5);
  ProvinceNeighbours(ids_[2]).Allocate(1, 1);
  ProvinceNeighbours(ids_[2]).StoreNeighbour(ids_[2], 0, CNeighbourRecord{ids_[1], 0, 0});
  // Population, tax and treasury are set so that CanBuildWarship can say yes, which the loop
  // asserts.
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
  // Window and selection are emptied at the start of each round, so a row cannot pass on what the
  // row before it left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_->ShowWindow(kWindowEmpty);
    ClearProvinceSelection();
    land.owner = c.ours ? static_cast<CCountry*>(ui_.get()) : other;
    // Owner and controller change together, so no row is about an occupied province.
    land.controller = land.owner;
    ui_->shipwright = c.shipwright;
    MapModeState().flags = c.buying ? (kMapFlagUnits | kMapFlagPurchase) : kMapFlagUnits;
    // Holds for the rows with both flags set, among them the two that must fail for another
    // reason: the map not buying and the click over the side bar.
    if (c.ours && c.shipwright) { ASSERT_TRUE(ui_->CanBuildWarship(ids_[1])); }
    EXPECT_EQ(Send(*ui_, CQZEVT_MOUSELBDOUBLECLICK, c.x, kRowY), c.answer);
    EXPECT_EQ(ui_->GetOpenWindowId(), c.window);
    // The click is on the sea, but the province selected is the port's land.
    EXPECT_EQ(MapViewState().selectedProvince, c.window == kWindowNavyPurchase ? ids_[1] : 0u);
  }
  ui_->ShowWindow(kWindowEmpty);
  land.tax = tax;
  // The province must not point at the other country once it is deleted.
  land.owner = land.controller = nullptr;
  delete other;
}

// The port under the pointer, or the port of our fleet under it, is drawn
// bright for that frame only; another country's port never.
TEST_F(MapInteractionTest, TheTooltipLightsOurPortAndTheHarbourOfOurFleet) {
  // The port of ids_[1] is again drawn over the sea at points_[2] and reached through a neighbour
  // record. Each check of the light is made after a fresh UpdateRolloverAt, and moving the pointer
  // to points_[0] is what puts it out.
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
  // The text is put together from the land's name and the text database, so the check does not
  // depend on the wording.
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
  // Ownership goes back to us before the other country is deleted, both to leave no dead pointer
  // and because the fleet part below needs our port.
  land.owner = ui_.get();
  delete other;
  // Our fleet lying in the port, under the pointer: its harbour lights.
  MapModeState().flags = kMapFlagUnits;
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[1], 3, -1, -1);
  // The fleet lies in the port's list, not the province's, while our country still lists it.
  GetProvince(ids_[1]).units->Remove(fleet);
  port.AddShip(fleet);
  // Shows that the point gives the fleet and not the port. The ports' map is off here, so the
  // light that follows comes from the fleet.
  ASSERT_EQ(ui_->HitTestMap(points_[2], kRowY), MapHit::kOwnUnit);
  ui_->UpdateRolloverAt(points_[2], kRowY);
  EXPECT_EQ(port.highlight, 1);
  ui_->UpdateRolloverAt(points_[0], kRowY);
  EXPECT_EQ(port.highlight, 0);
  port.EmptyShips();
  land.port = nullptr;
}

// Work under way beside the province under the pointer is picked by the hit
// test through the neighbour's list: the tooltip tells that work too.
TEST_F(MapInteractionTest, TheTooltipTellsANeighboursWorkUnderThePointer) {
  // The work belongs to ids_[1], but its picture is placed over ids_[0], and the neighbour record
  // is what links the two. The tooltip has to tell the work the hit test found, not look only in
  // the province under the pointer.
  CProvince& here = Shape(ids_[0], 0);
  CProvince& beside = Shape(ids_[1], 0);
  ProvinceNeighbours(ids_[0]).Allocate(1, 1);
  ProvinceNeighbours(ids_[0]).StoreNeighbour(ids_[0], 0, CNeighbourRecord{ids_[1], 0, 0});
  CConstruction* work = beside.constructions.Add(CConstruction::kFort, 0, 0, 0, CGameDate(0, 0, 1500), ids_[1], 0);
  PlaceSolid(*work->sprite, points_[0], kRowY);
  const std::string told = work->BuildText();
  // The tooltip may also be empty, so an empty text here would let the comparison below pass
  // without showing anything.
  ASSERT_FALSE(told.empty());
  MapModeState().flags = kMapFlagUnits | kMapFlagPurchase;
  ASSERT_EQ(ui_->HitTestMap(points_[0], kRowY), MapHit::kConstruction);
  ui_->UpdateRolloverAt(points_[0], kRowY);
  EXPECT_EQ(ui_->InstantText(), told);
  // The province's own work answers first.
  CConstruction* own = here.constructions.Add(CConstruction::kFort, 0, 0, 0, CGameDate(0, 0, 1600), ids_[0], 0);
  // Both pictures now lie under the same point, so the order of the search decides.
  PlaceSolid(*own->sprite, points_[0], kRowY);
  const std::string ownText = own->BuildText();
  ui_->UpdateRolloverAt(points_[0], kRowY);
  EXPECT_EQ(ui_->InstantText(), ownText);
  // TearDown does not clear the constructions of a province, so both lists are emptied here.
  here.constructions.DeleteAll();
  beside.constructions.DeleteAll();
}

// Another country's army: the men of every army standing with it, ours
// among them, and each owner's name in the order first met.
TEST_F(MapInteractionTest, TheTooltipOfAStrangersArmyCountsAllArmiesThereAndNamesTheirCountries) {
  // The men add up to 3000 for the stranger, 2000 + 400 + 100 for the ally and 1000 for us, 6500
  // in all; the 7 warships stay out of the sum. The names follow the province's list: first,
  // second, then ours.
  CCountry* first = CreateCountry(kOtherCountry);
  CCountry* second = CreateCountry(kOtherCountry + 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The fixture's Unit builds units for ui_ only, so foreign ones are made and linked by hand.
  auto stranger = std::make_unique<CLandUnit>(first);
  stranger->IdHolder().SetId(NewObjectId());
  stranger->provinceId = ids_[0];
  stranger->infantry = 3000;
  // Only this army gets a placed picture, so the hit can only come from it; the others are counted
  // because they stand in the same province.
  PlaceSolid(*stranger->mapSprite, points_[0], kRowY);
  auto ally = std::make_unique<CLandUnit>(second);
  ally->IdHolder().SetId(NewObjectId());
  ally->provinceId = ids_[0];
  ally->infantry = 2000;
  ally->cavalry = 400;
  ally->artillery = 100;
  // Each foreign army is linked twice, in its country's list and in the province's, and has to
  // leave both at the end.
  first->units.AddTail(stranger.get());
  second->units.AddTail(ally.get());
  CTypedPtrList<CUnit>& there = *GetProvince(ids_[0]).units;
  there.AddTail(stranger.get());
  there.AddTail(ally.get());
  Unit<CLandUnit>(ids_[0], 1000, -1, -1);  // ours, standing with them
  Unit<CNavalUnit>(ids_[0], 7, -1, -1);    // a fleet is not counted with armies
  ASSERT_EQ(ui_->HitTestMap(points_[0], kRowY), MapHit::kOtherUnit);
  ui_->UpdateRolloverAt(points_[0], kRowY);
  // The count and the names belong to the delayed text, so the instant one stays empty.
  EXPECT_EQ(ui_->InstantText(), "");
  EXPECT_EQ(ui_->DelayedText(), FormatText(TextDB().GetText("RPMEN"), {6500}) + "\n" + first->GetName() + "\n" +
                                    second->GetName() + "\n" + ui_->GetName());
  // The order matters: the armies leave the lists, then are destroyed, and only then do the
  // countries they were built with go.
  there.Remove(stranger.get());
  there.Remove(ally.get());
  first->units.Remove(stranger.get());
  second->units.Remove(ally.get());
  stranger.reset();
  ally.reset();
  delete first;
  delete second;
}

// With nothing selected we may command any unit of ours and none of another country. A selected
// army then shuts out our own fleet, and total control lifts both limits.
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
  // The army is still selected here, so the fleet's yes shows that total control also overrides
  // the rule on kinds.
  GlobalState().totalControl = 1;
  EXPECT_TRUE(ui_->CanCommandUnit(*fleet));
  EXPECT_TRUE(ui_->CanCommandUnit(foreignArmy));
  // The fixture's TearDown does not reset this flag, so leaving it set would carry it into later
  // tests.
  GlobalState().totalControl = 0;
  EXPECT_FALSE(ui_->CanCommandUnit(foreignArmy));
  ui_->ClearUnitSelection();
}

// The window is chosen from the selection at the moment of the call: none gives the empty window,
// an army the army window, a fleet the navy window. Selecting alone is not relied on to open it,
// so WindowForSelection is called after each change.
TEST_F(MapInteractionTest, TheWindowFitsTheSelection) {
  ui_->WindowForSelection();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  CLandUnit* army = Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  ui_->SelectUnit(army);
  ui_->WindowForSelection();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  // Cleared first, so that the fleet is alone in the selection and not added to the army.
  ui_->ClearUnitSelection();
  ui_->SelectUnit(Unit<CNavalUnit>(ids_[0], 1, -1, -1));
  ui_->WindowForSelection();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowNavy);
  ui_->ClearUnitSelection();
}

TEST_F(MapInteractionTest, PushPushPopPopRestoresBothAndAnEmptyPopDoesNothing) {
  // Brings the map to a known clean state, so that the check after the pop on an empty stack can
  // show that it marked nothing for redrawing.
  SetMapDirty();
  (void)IsMapDirty();
  MapViewState().redraw = false;
  ui_->PopMapMode();
  EXPECT_FALSE(IsMapDirty());
  RecolorProvinces(0, kMapModeTerrain);
  // Two modes are stacked: terrain with flags 0x11, then political with 0x4. Trade goods is only
  // current, never pushed, so the first pop returns to political with 0x4 and the second to
  // terrain with 0x11, leaving a depth of 0.
  MapModeState().flags = 0x11;
  ui_->PushMapMode();
  RecolorProvinces(0, kMapModePolitical);
  MapModeState().flags = 0x4;
  ui_->PushMapMode();
  RecolorProvinces(0, kMapModeTradeGoods);
  ui_->PopMapMode();
  EXPECT_EQ(CurrentMapMode().mode, kMapModePolitical);
  EXPECT_EQ(MapModeState().flags, 0x4u);
  // Unlike the empty pop above, one that restores a mode asks for the map to be redrawn.
  EXPECT_TRUE(IsMapDirty());
  ui_->PopMapMode();
  EXPECT_EQ(CurrentMapMode().mode, kMapModeTerrain);
  EXPECT_EQ(MapModeState().flags, 0x11u);
  EXPECT_EQ(ui_->MapModeDepth(), 0u);
}

// ids_[0] is our land, ids_[1] a sea beside it and ids_[2] land with no tie to us. The shading is
// worked out anew by each UpdateProvinceShading, so every change of state is followed by a call
// before visible is read.
TEST_F(MapInteractionTest, TheFogLightsOwnLandAndItsSeaOnlyFromNavalLevelThirteen) {
  CProvince& own = Shape(ids_[0], 0);
  own.owner = ui_.get();
  Shape(ids_[1], 5);
  // The record is what makes ids_[1] the sea of our land for the shading.
  ProvinceNeighbours(ids_[0]).Allocate(1, 1);
  ProvinceNeighbours(ids_[0]).StoreNeighbour(ids_[0], 0, CNeighbourRecord{ids_[1], 0, 0});
  RecolorProvinces(0, kMapModeTerrain);
  ui_->UpdateProvinceShading();
  EXPECT_EQ(own.visible, 1);
  EXPECT_EQ(GetProvince(ids_[1]).visible, 0);  // below naval level 13
  EXPECT_EQ(GetProvince(ids_[2]).visible, 0);
  // A unit in a blockaded province lights the sea.
  own.blockaded = 1;
  // The army brings no naval level with it; the sea lights because a unit of ours now stands in
  // the blockaded province.
  Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  ui_->UpdateProvinceShading();
  EXPECT_EQ(GetProvince(ids_[1]).visible, 1);
  own.blockaded = 0;
  // With the fog off even ids_[2], which has no link to us, is visible.
  GlobalState().fogOfWarOff = 1;
  ui_->UpdateProvinceShading();
  EXPECT_EQ(GetProvince(ids_[2]).visible, 1);
  GlobalState().fogOfWarOff = 0;
  // The fog is on again, but on the trade goods map ids_[2] stays visible, where the terrain map
  // had darkened it.
  RecolorProvinces(0, kMapModeTradeGoods);
  ui_->UpdateProvinceShading();
  EXPECT_EQ(GetProvince(ids_[2]).visible, 1);
}

// The size of the selection goes 1, 2, 2, 1: a plain click takes army a, Shift adds b, the fleet
// is refused, and a second Shift click on a takes it out again while b stays.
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
  // Shift is global input state, so it is released as soon as the clicks that need it are done.
  InputState().shift = 0;
  ui_->ClearUnitSelection();
}

// The province is both owned and controlled by us, and no unit has a picture at the point, so the
// click reaches the land itself.
TEST_F(MapInteractionTest, AClickOnOurLandSelectsItAndOpensItsWindow) {
  CProvince& own = Shape(ids_[0], 0);
  own.owner = ui_.get();
  own.controller = ui_.get();
  EXPECT_EQ(ui_->OnMapLeftClick(points_[0], kRowY), kConsumed);
  EXPECT_EQ(MapViewState().selectedProvince, ids_[0]);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowOwnProvince);
  // The panel consumes the click, so the earlier selection must still stand afterwards.
  EXPECT_EQ(ui_->OnMapLeftClick(100, kRowY), kConsumed);  // over the side panel: nothing
  EXPECT_EQ(MapViewState().selectedProvince, ids_[0]);
}

// Two reasons for giving no order are tried one at a time: first the right button with an empty
// selection, then a selected army with messages that are not the release of the right button. Each
// must come back not consumed, so that other handlers can still have it.
TEST_F(MapInteractionTest, WithoutASelectionOrWithTheLeftButtonNoOrderIsGiven) {
  EXPECT_EQ(RightClick(points_[1], kRowY), kNotConsumed);
  ui_->SelectUnit(Unit<CLandUnit>(ids_[0], 1000, -1, -1));
  for (const u32 type : {CQZEVT_MOUSELBUP, CQZEVT_MOUSELBDOWN, CQZEVT_MOUSELBDOUBLECLICK, CQZEVT_MOUSEMOVE}) {
    auto left = MakeInput(type, points_[1], kRowY);
    EXPECT_EQ(ui_->IssueMoveOrder(*left), kNotConsumed) << type;
  }
  EXPECT_TRUE(OrdersSent().empty());
}

// The orders come click by click, and within a click in the order of selection: a and b to the
// first province with flag 1, then a and b to the second with flag 0. A click leaves one mark
// however many units it orders, so two clicks leave two.
TEST_F(MapInteractionTest, EverySelectedUnitIsToldAndShiftAppends) {
  CLandUnit* a = Unit<CLandUnit>(ids_[0], 1000, -1, -1);
  CLandUnit* b = Unit<CLandUnit>(ids_[0], 2000, -1, -1);
  ui_->SelectUnit(a);
  ui_->SelectUnit(b);
  EXPECT_EQ(RightClick(points_[1], kRowY), kConsumed);
  InputState().shift = 1;
  EXPECT_EQ(RightClick(points_[2], kRowY), kConsumed);
  // The packet carries the province in two bytes, so the ids are cut to the same width for the
  // comparison.
  const u16 p1 = static_cast<u16>(ids_[1]), p2 = static_cast<u16>(ids_[2]);
  const std::vector<Order> expected{{a->GetId().id, p1, 1}, {b->GetId().id, p1, 1}, {a->GetId().id, p2, 0}, {b->GetId().id, p2, 0}};
  EXPECT_EQ(OrdersSent(), expected);
  // No path search here: the orders cannot be reached, so both marks are the
  // short ones; no message, for the land is known.
  EXPECT_EQ(DropOrderMarks(), (std::vector<i32>{10, 10}));
  EXPECT_EQ(OpenDialogs(), 0u);
}

// Each round gives one order into a place we do not know. The warning does not hold the order
// back: one dialog, one sound and one mark come together with a normal order that has flag 1.
TEST_F(MapInteractionTest, UndiscoveredPlacesBelowTheExploringLevelWarnPlayTheIllegalMarkAndStillOrder) {
  // An army into undiscovered land, a fleet into an undiscovered sea: the
  // country explores neither, and no leader of the selection explores.
  const struct {
    bool naval;
    int terrain;
  } cases[] = {{false, 0}, {true, 5}};
  for (const auto& c : cases) {
    // The recorder lives for one round only, so the sound manager is set to null before it goes
    // out of scope.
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
    // Packets and dialogs pile up in global objects, so both are emptied or the second round would
    // count those of the first.
    GetScheduler().Clear();
    GetSidebar()->windows.DeleteAll();
  }
}

// Both armies stand in ids_[0] and the fleet has room for them, so each gets an order to the
// fleet's sea zone and no mark is drawn.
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
  // Only the army's own province number changes; the province lists stay as they were, and this is
  // enough for the two to count as apart.
  b->provinceId = ids_[1];
  EXPECT_EQ(RightClick(points_[2], kRowY), kConsumed);
  EXPECT_TRUE(OrdersSent().empty());
  EXPECT_TRUE(DropOrderMarks().empty());
  (void)fleet;
}

// The distance is the sum of both axes, in either direction. From (400, 300), the point (408, 308)
// gives 8 + 8 = 16 and is a click, (409, 308) gives 17 and is a band; so are 17 straight up and 9
// + 8 to the upper left. The last row is 50 away, but without the drag flag it is no band.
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

// The first band runs from 10 pixels before the first point to 10 past the last and so covers all
// four units. Our two armies are taken, our fleet is left out because armies were found, and the
// foreign one is left out because it is not in our country's list.
TEST_F(MapInteractionTest, ABandTakesOurArmiesBeforeOurFleetsAndNeverBoth) {
  CLandUnit* first = Unit<CLandUnit>(ids_[0], 1000, points_[0], kRowY);
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[1], 3, points_[1], kRowY);
  CLandUnit* second = Unit<CLandUnit>(ids_[2], 1000, points_[2], kRowY);
  CLandUnit* foreign = Unit<CLandUnit>(ids_[2], 1000, points_[2], kRowY, false);
  // Unit does not link a unit made with own false, so it is put into the province's list by hand
  // to stand beside our army.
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
  // The click that ends a band also clears the flag, so each further band has to set it again.
  EXPECT_EQ(ui_->dragging, 0);
  // A band over the fleet alone (the pictures are 32 pixels wide) takes it
  // in place of the armies.
  ui_->dragX = points_[1];
  ui_->dragY = kRowY;
  ui_->dragging = 1;
  // The drag is 18 + 1 = 19, past the limit of 16. The band ends 18 pixels after the point, while
  // the next picture starts at least 39 after it, so the fleet is alone inside.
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

// ChooseCursor is asked again after each change of pointer, button, selection or window, and the
// answer depends on all of them. The open window decides first: without one that orders units,
// only the mouse button matters.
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
  // Selecting the army is not enough, because the cursor goes by the open window, so that is
  // brought into line first.
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  GetProvince(ids_[1]).knownBy[0] = 0;
  InputState().mouse = {points_[1], kRowY};
  EXPECT_EQ(ui_->ChooseCursor(), kCursorExploreArmy);
  // The pointer stays where it is; only the discovery of the land changes, and with it the answer.
  GetProvince(ids_[1]).knownBy[0] = 1;
  // Over known land it cannot reach (no route anywhere): illegal.
  EXPECT_EQ(ui_->ChooseCursor(), kCursorIllegal);
  // Over our fleet: load when it has room for the army, else illegal.
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[2], 3, points_[2], kRowY);
  InputState().mouse = {points_[2], kRowY};
  EXPECT_EQ(ui_->ChooseCursor(), kCursorLoad);
  // Taking away its warships leaves the fleet no room, while its picture stays under the pointer.
  fleet->warships = 0;
  EXPECT_EQ(ui_->ChooseCursor(), kCursorIllegal);
  ui_->ClearUnitSelection();
  // The navy window over a unit of a country at peace with us: select.
  CCountry* neighbour = CreateCountry(5);
  ASSERT_NE(neighbour, nullptr);
  // The fleet gets its ships back because it is the selected unit from here on.
  fleet->warships = 3;
  ui_->SelectUnit(fleet);
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowNavy);
  auto stranger = std::make_unique<CLandUnit>(neighbour);
  stranger->provinceId = ids_[0];
  PlaceSolid(*stranger->mapSprite, points_[0], kRowY);
  // The stranger is only in its country's list, not in the province's, and the hit test finds it
  // from there.
  neighbour->units.AddTail(stranger.get());
  InputState().mouse = {points_[0], kRowY};
  EXPECT_EQ(ui_->HitTestMap(points_[0], kRowY), MapHit::kOtherUnit);
  EXPECT_EQ(ui_->ChooseCursor(), kCursorSelect);
  // The army leaves its country's list and is destroyed before the country is deleted.
  neighbour->units.Remove(stranger.get());
  stranger.reset();
  ui_->ClearUnitSelection();
  delete neighbour;
  // Deleting a country also takes it out of the table, so its number is free again for later
  // tests.
  EXPECT_EQ(GetCountry(5), nullptr);
}


// Units made while the bars are wanted carry one; the hook is put back after.
}  // namespace
}  // namespace qz::test
