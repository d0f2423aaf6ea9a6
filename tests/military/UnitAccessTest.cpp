// Where units may go and whom they stand with: the country's province
// access and the treaty of the zones, friendly ground and move orders,
// boarding and landing, and the stack queries.
#include <gtest/gtest.h>

#include "country/object/CountryHooks.h"
#include "military/UnitFixture.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitStack.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

class UnitAccessTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    flags = {};
    GetProvinceServices().eventFlag = [](int flag) { return flag >= 0 && flag < 6 && flags[static_cast<std::size_t>(flag)]; };
    spain = CreateCountry(8);
    portugal = CreateCountry(5);
  }
  void TearDown() override {
    GetProvinceServices().eventFlag = nullptr;
    UnitFixture::TearDown();
  }
  static void Link(u32 a, u32 b) {
    ProvinceNeighbours(a).AddNeighbour(a, CNeighbourRecord{b, 0, 0});
    ProvinceNeighbours(b).AddNeighbour(b, CNeighbourRecord{a, 0, 0});
  }
  static inline std::array<bool, 6> flags{};
  CCountry* spain = nullptr;
  CCountry* portugal = nullptr;
};

TEST_F(UnitAccessTest, TheTreatyOpensTheZonesOfNonAlliedCatholicsToSpainAndPortugal) {
  CProvince& zoneA = Use(10);  // in Spain's zone
  CProvince& zoneB = Use(200);  // in Portugal's zone
  zoneA.owner = france;
  zoneB.owner = france;
  france->religion.stateReligion = kCatholic;
  EXPECT_FALSE(spain->MayEnterProvince(zoneA));

  flags[0] = true;
  EXPECT_TRUE(spain->MayEnterProvince(zoneA));
  EXPECT_FALSE(spain->MayEnterProvince(zoneB));
  EXPECT_TRUE(portugal->MayEnterProvince(zoneB));
  EXPECT_FALSE(portugal->MayEnterProvince(zoneA));

  france->relations->At(8)->militaryAlliance = 1;
  EXPECT_FALSE(spain->HasTreatyZoneAccess(zoneA));
  france->relations->At(8)->militaryAlliance = 0;
  france->religion.stateReligion = kProtestant;
  EXPECT_FALSE(spain->MayEnterProvince(zoneA));
  france->religion.stateReligion = kCatholic;
  flags[4] = true;  // the treaty has ended
  EXPECT_FALSE(spain->MayEnterProvince(zoneA));
}

TEST_F(UnitAccessTest, ACountryMayEnterWhatIsUnownedItsOwnItsEnemysAndItsSidesLand) {
  CProvince& p = Use(300);
  EXPECT_TRUE(england->MayEnterProvince(p));
  p.owner = france;
  EXPECT_FALSE(england->MayEnterProvince(p));
  p.controller = england;
  EXPECT_TRUE(england->MayEnterProvince(p));
  p.controller = france;
  england->relations->At(2)->sameWarSide = 1;
  EXPECT_TRUE(england->MayEnterProvince(p));
  england->relations->At(2)->sameWarSide = 0;
  AtWar(england, france);
  EXPECT_TRUE(england->MayEnterProvince(p));
}

TEST_F(UnitAccessTest, AnExiledArmyMayEnterItsAllysLandAndAnyArmyLandOfItsOwnLocationsOwner) {
  CProvince& here = Use(301);
  CProvince& there = Use(302);
  here.owner = france;
  there.owner = france;
  Know(302, 1);
  CLandUnit* army = Army(england, 301, 1000);
  EXPECT_TRUE(army->CanEnterProvince(302));  // the same owner as where it stands
  here.owner = nullptr;
  EXPECT_FALSE(army->CanEnterProvince(302));
  army->exiled = 1;
  france->relations->At(1)->militaryAlliance = 1;
  EXPECT_TRUE(army->CanEnterProvince(302));
}

TEST_F(UnitAccessTest, FriendlyGroundAndMoveOrdersOfArmies) {
  CProvince& own = Use(303);
  CProvince& enemy = Use(304);
  Use(305, 5);
  own.owner = england;
  own.controller = england;
  enemy.owner = france;
  enemy.controller = france;
  Know(303, 1);
  Know(304, 1);
  Know(305, 1);
  CLandUnit* army = Army(england, 303, 1000);
  EXPECT_TRUE(army->IsFriendlyGround(303));
  EXPECT_FALSE(army->IsFriendlyGround(304));
  EXPECT_FALSE(army->IsFriendlyGround(305));
  EXPECT_FALSE(army->CanMoveTo(304));
  AtWar(england, france);
  EXPECT_TRUE(army->CanMoveTo(304));
  Army(france, 303, 500);
  EXPECT_FALSE(army->IsFriendlyGround(303));  // an enemy stands there
}

TEST_F(UnitAccessTest, AnArmyStepsOntoAFleetAtSeaAndTheFleetLandsItInItsHomePort) {
  Use(306);
  Use(307, 5);
  CProvince& port = Use(308);
  PortIn(port);
  port.owner = england;
  Link(306, 307);
  Link(307, 308);
  CNavalUnit* fleet = Fleet(england, 307, 0, 0, 2);
  CLandUnit* army = Army(england, 306, 2000);
  army->SetMovePath(true, {307});
  CUnitEvent<CUnitMoveBody> board(CQZEVT_UNITMOVE, army->GetId());
  board.Body().province = 307;
  board.Body().fleet = fleet->GetId();
  army->HandleEvent(board);
  EXPECT_EQ(army->carrier, fleet);
  EXPECT_EQ(army->GetLocation(), 0u);
  EXPECT_EQ(army->previousProvince, 0u);
  EXPECT_FALSE(GetProvince(306).units->Contains(army));
  EXPECT_TRUE(fleet->HasCargo());

  fleet->SetMovePath(true, {308});
  CUnitEvent<CUnitMoveBody> dock(CQZEVT_UNITMOVE, fleet->GetId());
  dock.Body().province = 308;
  fleet->HandleEvent(dock);
  EXPECT_EQ(fleet->GetLocation(), 308u);
  EXPECT_EQ(fleet->inPort, 1);
  EXPECT_FALSE(fleet->HasCargo());
  EXPECT_EQ(army->carrier, nullptr);
  EXPECT_EQ(army->GetLocation(), 308u);
  EXPECT_TRUE(port.units->Contains(army));
}

TEST_F(UnitAccessTest, RegimentsFleetRoomAndHostileStrengthOfAProvince) {
  Use(309, 5);
  AtWar(england, france);
  for (const auto& [men, guns, regiments] :
       {std::tuple{1.0f, 0.0f, 1}, std::tuple{1000.0f, 0.0f, 1}, std::tuple{1001.0f, 0.0f, 2},
        std::tuple{0.0f, 10.0f, 1}, std::tuple{0.0f, 11.0f, 2}}) {
    EXPECT_EQ(RegimentsOf(men, 0.0f, guns), regiments) << men << " " << guns;
  }
  CTypedPtrList<CUnit> none;
  EXPECT_EQ(CUnitStack(&none).CountLandRegiments(), 0);

  CNavalUnit* small = Fleet(england, 309, 1);
  CNavalUnit* big = Fleet(england, 309, 0, 0, 2);
  CLandUnit* army = Army(england, 0, 5000);  // 5 regiments; room 1 + 4
  const CUnitStack stack(GetProvince(309).units.get());
  EXPECT_TRUE(stack.HasFleetWithRoom(*army));
  army->infantry = 5001;
  EXPECT_FALSE(stack.HasFleetWithRoom(*army));
  // Part of a ship carries nothing: 1.5 transports count as 1.
  army->infantry = 5000;
  big->transports = 1.5f;
  EXPECT_FALSE(stack.HasFleetWithRoom(*army));
  army->infantry = 3000;
  EXPECT_TRUE(stack.HasFleetWithRoom(*army));
  (void)small;
  (void)big;

  f32 fire = -1.0f, shock = -1.0f;
  stack.GetHostileStrength(*england, fire, shock);
  EXPECT_EQ(fire, 0.0f);
  EXPECT_EQ(shock, 0.0f);
  CNavalUnit* enemy = Fleet(france, 309, 3);
  stack.GetHostileStrength(*england, fire, shock);
  EXPECT_FLOAT_EQ(fire, enemy->GetFire());
  EXPECT_FLOAT_EQ(shock, enemy->GetShock());
}

TEST_F(UnitAccessTest, GodModeCutsEachPartToWhatTheArmyHasAboveItsFloor) {
  CLandUnit* army = Army(england, 0, 2500);
  england->godMode = 1;
  // Each part would be 1,000, leaving 1,500 below 1,972: each becomes 528.
  army->TakeLosses(2000.0f, 1);
  EXPECT_FLOAT_EQ(army->GetSizeF(), 1444.0f);
  // At the floor both parts are 0 and nothing happens.
  CLandUnit* small = Army(england, 0, 1972);
  EXPECT_FLOAT_EQ(small->TakeLosses(500.0f, 1), 0.0f);
  EXPECT_FLOAT_EQ(small->GetSizeF(), 1972.0f);
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

class UnitStartTest : public test::UnitFixture {};

TEST_F(UnitStartTest, AnArmyOnLandItsOwnerMayNotEnterIsExiledAndShowsTheExileFlag) {
  CProvince& land = Use(303);
  land.owner = france;
  CLandUnit* army = Army(england, 303, 1000);
  CLandUnit* retreating = Army(england, 303, 500);
  retreating->SetRetreating();
  CUnitStack(land.units.get()).UpdateExiled();
  EXPECT_EQ(army->exiled, 1);
  EXPECT_EQ(army->GetFlagFile(), "gfx\\map\\flags\\flag_exiled.bmp");
  // A retreating army learns it is exiled but keeps its retreat flag.
  EXPECT_EQ(retreating->exiled, 1);
  EXPECT_EQ(retreating->retreating, 1);
  EXPECT_EQ(retreating->GetFlagFile(), "gfx\\map\\flags\\flag_retreat.bmp");

  // At war the land opens, and the country's list answers the same way.
  AtWar(england, france);
  GetCountryHooks().updateExiled(england->units);
  EXPECT_EQ(army->exiled, 0);
  EXPECT_NE(army->GetFlagFile(), "gfx\\map\\flags\\flag_exiled.bmp");
}

TEST_F(UnitStartTest, AProvinceChangingHandsMakesTheArmiesInItLookAgainAtTheirExile) {
  CProvince& land = Use(303);
  land.owner = england;
  land.controller = england;
  CLandUnit* english = Army(england, 303, 1000);
  CLandUnit* french = Army(france, 303, 1000);
  french->exiled = 1;
  CProvince& elsewhere = Use(304);
  elsewhere.owner = france;
  CLandUnit* away = Army(england, 304, 1000);

  // France at peace with England takes the province: the English army
  // there now stands on land it may not enter, the French one is home.
  land.SetOwner(france);
  EXPECT_EQ(english->exiled, 1);
  EXPECT_EQ(english->GetFlagFile(), "gfx\\map\\flags\\flag_exiled.bmp");
  EXPECT_EQ(french->exiled, 0);
  // An army in another province is not looked at.
  EXPECT_EQ(away->exiled, 0);
}

TEST_F(UnitStartTest, AUnitWithoutMoraleTakesItsCountrysAndAFleetIsAtSeaFromTheStart) {
  Use(304);
  Use(305, 5);
  CLandUnit* army = Army(england, 304, 1000);
  CNavalUnit* fleet = Fleet(england, 305, 4);
  CLandUnit* veteran = Army(england, 304, 1000);
  army->morale = 0.0f;
  fleet->morale = 0.0005f;
  veteran->morale = 0.5f;
  fleet->SetAtSeaSince(CGameDate());
  today = CGameDate(4, 2, 1500);
  const auto prepare = GetCountryHooks().prepareUnitAtStart;
  ASSERT_NE(prepare, nullptr);
  for (CNamedObject* unit : {static_cast<CNamedObject*>(army), static_cast<CNamedObject*>(fleet),
                             static_cast<CNamedObject*>(veteran)}) {
    prepare(unit, 2.5f, 3.5f);
  }
  EXPECT_FLOAT_EQ(army->morale, 2.5f);
  EXPECT_FLOAT_EQ(fleet->morale, 3.5f);
  EXPECT_FLOAT_EQ(veteran->morale, 0.5f);
  EXPECT_TRUE(fleet->HasAtSeaDate());
  EXPECT_EQ(fleet->atSeaSince.DayNumber(), today.DayNumber());

  // A fleet with its date keeps it.
  today = CGameDate(0, 5, 1501);
  prepare(fleet, 2.5f, 3.5f);
  EXPECT_EQ(fleet->atSeaSince.DayNumber(), CGameDate(4, 2, 1500).DayNumber());
}

}  // namespace
}  // namespace qz
