// Armies and fleets: cost, attrition, losses, cargo, months at sea, speed
// and ports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/object/CountryTable.h"
#include "country/state/GlobalState.h"
#include "military/UnitFixture.h"
#include "military/units/UnitCast.h"
#include "military/units/UnitStack.h"

namespace qz {
namespace {

class LandNavalUnitTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    // The province's own rate is high enough never to cap the army's.
    GetUnitHooks().provinceAttritionRate = [](const CProvince&, const CCountry*, bool) { return 100; };
    GetUnitHooks().supplyValue = [](const CProvince&, const CCountry*, bool) { return supply; };
    supply = 0;
  }
  static inline i32 supply = 0;
};

TEST_F(LandNavalUnitTest, InfantryCostsByTheWholeThousand) {
  CLandUnit* few = Army(england, 0, 999);
  CLandUnit* thousand = Army(england, 0, 1000);
  EXPECT_EQ(few->GetCost(), 0);
  EXPECT_GE(england->GetInfantryCost(), 1);
  EXPECT_EQ(thousand->GetCost(), england->GetInfantryCost());
}

TEST_F(LandNavalUnitTest, ASmallArmyLosesAtLeastItsThousandthShare) {
  Use(60);
  // One regiment in the province: a rate of 1 percent, raised to 1000 div
  // 400 = 2 percent for 400 men.
  CLandUnit* army = Army(england, 60, 400);
  EXPECT_FLOAT_EQ(army->GetAttritionRate(), 0.02f);
  // A rate of 0 or below is not raised.
  supply = 5;
  EXPECT_FLOAT_EQ(army->GetAttritionRate(), 0.0f);
}

TEST_F(LandNavalUnitTest, AMovingArmyUnderANonConquistadorLosesAtLeastOnePercent) {
  Use(61);
  Use(62);
  supply = 50;
  CLandUnit* army = Army(england, 61, 20000);
  EXPECT_FLOAT_EQ(army->GetAttritionRate(), 0.0f);
  army->SetMovePath(true, {62});
  EXPECT_FLOAT_EQ(army->GetAttritionRate(), 0.01f);
  auto* conquistador = new CGeneratedLeader;
  conquistador->category = leader_category::kConquistador;
  army->AddLeader(conquistador);
  EXPECT_FLOAT_EQ(army->GetAttritionRate(), 0.0f);
}

TEST_F(LandNavalUnitTest, WinterForeignLandAndClimateRaiseTheRate) {
  CProvince& p = Use(63);
  p.winter = 1;
  p.owner = france;
  p.climate = 4;
  CLandUnit* army = Army(england, 63, 30000);  // 30 regiments
  // 30 + 10 + 15 + 5 = 60 percent, capped by the province's 100.
  EXPECT_FLOAT_EQ(army->GetAttritionRate(), 0.60f);
}

// The console's "no troop limits" feeds the player's armies whatever their
// size; the winter and the climate still bite, and other countries' armies
// go on as before.
TEST_F(LandNavalUnitTest, WithoutTroopLimitsOnlyThePlayersArmiesAreFedWhole) {
  CProvince& p = Use(64);
  p.climate = 4;
  CLandUnit* ours = Army(england, 64, 30000);     // 30 regiments
  CLandUnit* theirs = Army(france, 64, 10000);    // 40 regiments in the province now
  const u32 englandWas = GetControllerType(england->GetCountryId());
  const u32 franceWas = GetControllerType(france->GetCountryId());
  SetControllerType(england->GetCountryId(), kControllerLocalHuman);
  SetControllerType(france->GetCountryId(), kControllerComputer);
  EXPECT_FLOAT_EQ(ours->GetAttritionRate(), 0.45f);  // 40 + 5
  GlobalState().noTroopLimits = 1;
  EXPECT_FLOAT_EQ(ours->GetAttritionRate(), 0.05f);    // the climate's 5 alone
  EXPECT_FLOAT_EQ(theirs->GetAttritionRate(), 0.45f);  // not the player's
  GlobalState().noTroopLimits = 0;
  SetControllerType(england->GetCountryId(), englandWas);
  SetControllerType(france->GetCountryId(), franceWas);
}

// The console's two lines about a unit, each handed to the line printer
// already formatted.
// An army in an enemy town loots it each period, and one time in five the
// town loses its counters too: the host's own stream decides (seed 1000
// draws 3304, below 20 in 100; seed 1 draws 41).
TEST_F(LandNavalUnitTest, LootingAnEnemyTownMayResetItsCounters) {
  struct Case {
    u32 seed;
    bool reset;
  };
  const Case cases[] = {{1000, true}, {1, false}};
  u32 id = 131;
  for (const Case& c : cases) {
    CProvince& town = Use(id);
    town.owner = town.controller = france;
    CityIn(town, 1);
    AtWar(england, france);
    CLandUnit* army = Army(england, id, 3000);
    const std::size_t before = GetScheduler().OutgoingPackets().size();
    LocalRand().Seed(c.seed);
    army->GetAttritionLosses();
    const auto& sent = GetScheduler().OutgoingPackets();
    ASSERT_EQ(sent.size() - before, c.reset ? 2u : 1u) << "seed " << c.seed;
    EXPECT_EQ(sent[before]->GetType(), CQZEVT_LOOT_PROVINCE);
    EXPECT_EQ(sent[before]->GetBody()->receiver, ProvinceId(id));
    if (c.reset) {
      EXPECT_EQ(sent[before + 1]->GetType(), CQZEVT_UNNAMED_123);
      EXPECT_EQ(sent[before + 1]->GetBody()->receiver, CountryId(france->GetCountryId()));
    }
    ++id;
  }
}

TEST_F(LandNavalUnitTest, TheConsoleInformationLinesOfAUnit) {
  Use(65);
  CLandUnit* army = Army(england, 65, 1000);
  army->SetName("1st %d Army");
  static std::vector<std::string> printed;
  printed.clear();
  army->PrintConsoleInfo([](const char* line) { printed.emplace_back(line); });
  EXPECT_EQ(printed, (std::vector<std::string>{"%BLUE Unit %WHITE 1st %d Army\n", "Location %GREEN 65\n"}));
  army->PrintConsoleInfo(nullptr);  // no printer: nothing
}

TEST_F(LandNavalUnitTest, AttritionLossesSpareArtilleryAndStopOnAnArtilleryOnlyArmy) {
  CLandUnit* mixed = Army(england, 0, 1000, 1000, 10);
  EXPECT_FLOAT_EQ(mixed->LoseSecond(600.0f, 0), 0.0f);
  EXPECT_FLOAT_EQ(mixed->infantry, 700.0f);
  EXPECT_FLOAT_EQ(mixed->cavalry, 700.0f);
  EXPECT_FLOAT_EQ(mixed->artillery, 10.0f);

  // Cause 0 with nothing but guns: nothing is taken and the call ends.
  CLandUnit* guns = Army(england, 0, 0, 0, 20);
  EXPECT_FLOAT_EQ(guns->LoseSecond(500.0f, 0), 500.0f);
  EXPECT_FLOAT_EQ(guns->artillery, 20.0f);
  // Combat losses take the guns as 100 men each.
  EXPECT_FLOAT_EQ(guns->LoseSecond(500.0f, 1), 0.0f);
  EXPECT_FLOAT_EQ(guns->artillery, 15.0f);
}

TEST_F(LandNavalUnitTest, AnExhaustedArmRedividesItsShare) {
  CLandUnit* army = Army(england, 0, 100, 1000);
  EXPECT_FLOAT_EQ(army->LoseSecond(600.0f, 0), 0.0f);
  EXPECT_FLOAT_EQ(army->infantry, 0.0f);
  EXPECT_FLOAT_EQ(army->cavalry, 500.0f);
  // Everything gone: what is left comes back.
  EXPECT_FLOAT_EQ(army->LoseSecond(800.0f, 0), 300.0f);
  EXPECT_FLOAT_EQ(england->Losses(kLossAttrition, kCavalry), 1000.0f);
}

TEST_F(LandNavalUnitTest, TakeLossesSplitsTwoThirdsFirst) {
  CLandUnit* army = Army(england, 0, 3000, 3000);
  EXPECT_FLOAT_EQ(army->TakeLosses(0.0f, 1), 0.0f);
  EXPECT_FLOAT_EQ(army->GetSizeF(), 6000.0f);
  army->TakeLosses(3000.0f, 1);
  // 2,000 from the infantry first, then 1,000 spread over both arms.
  EXPECT_FLOAT_EQ(army->infantry, 500.0f);
  EXPECT_FLOAT_EQ(army->cavalry, 2500.0f);
}

TEST_F(LandNavalUnitTest, FourTransportsWithFiveRegimentsAboardHaveRoomForThree) {
  Use(64, 5);
  CNavalUnit* fleet = Fleet(england, 64, 0, 0, 4);
  CLandUnit* army = Army(england, 0, 3000, 1500);  // 3 + 2 regiments
  fleet->Embark(*army);
  EXPECT_EQ(fleet->GetCapacity(), 8);
  EXPECT_EQ(fleet->GetFreeCapacity(), 3);
  EXPECT_EQ(army->carrier, fleet);
  EXPECT_EQ(army->GetLocation(), 0u);
  EXPECT_EQ(CUnitStack(GetProvince(64).units.get()).FreeRoomOf(1), 3);
}

TEST_F(LandNavalUnitTest, ElevenSixteenHundredToJanuarySixteenOhOneIsTwoMonthsAtSea) {
  Use(65, 5);
  CNavalUnit* fleet = Fleet(england, 65, 3);
  fleet->SetAtSeaSince(CGameDate(0, 10, 1600));
  today = CGameDate(4, 0, 1601);
  EXPECT_EQ(fleet->MonthsAtSea(), 2);
}

TEST_F(LandNavalUnitTest, AGalleyFleetMovesAtThreeWhateverItsLevel) {
  england->technology->SetLevel(kNavalTech, 30);
  CNavalUnit* galleys = Fleet(england, 0, 5, 1);
  CNavalUnit* warships = Fleet(england, 0, 5);
  EXPECT_FLOAT_EQ(galleys->GetMoveTimeFactor(), 3.0f);
  EXPECT_FLOAT_EQ(warships->GetMoveTimeFactor(), 3.0f + static_cast<f32>(10 * england->technology->GetLevel(kNavalTech) / 42));
  CLandUnit* horseAndGuns = Army(england, 0, 0, 1000, 5);
  EXPECT_FLOAT_EQ(horseAndGuns->GetMoveTimeFactor(), 1.5f);
}

TEST_F(LandNavalUnitTest, AFleetToldToEnterALandProvinceWithoutAPortStays) {
  Use(66, 5);
  Use(67, 0);
  CNavalUnit* fleet = Fleet(england, 66, 2);
  fleet->MoveToProvince(67);
  EXPECT_EQ(fleet->GetLocation(), 66u);
  EXPECT_TRUE(GetProvince(67).units->IsEmpty());
  PortIn(GetProvince(67));
  GetProvince(67).owner = england;
  fleet->MoveToProvince(67);
  EXPECT_EQ(fleet->GetLocation(), 67u);
  EXPECT_EQ(fleet->inPort, 1);
  EXPECT_TRUE(fleet->CanMoveTo(67));
  GetProvince(67).owner = france;
  EXPECT_FALSE(fleet->CanMoveTo(67));
}

// A fleet that reaches its destination port puts its armies ashore there
// before it takes its own place: they enter the province first.
TEST_F(LandNavalUnitTest, ArmiesLandedInTheDestinationPortEnterBeforeTheirFleet) {
  Use(68, 5);
  CProvince& harbour = Use(69, 0);
  PortIn(harbour);
  harbour.owner = england;
  CNavalUnit* fleet = Fleet(england, 68, 0, 0, 2);
  CLandUnit* army = Army(england, 0, 2000);
  fleet->Embark(*army);
  fleet->MoveToProvince(69);
  EXPECT_EQ(fleet->GetLocation(), 69u);
  EXPECT_FALSE(fleet->HasCargo());
  EXPECT_EQ(army->carrier, nullptr);
  EXPECT_EQ(army->GetLocation(), 69u);
  EXPECT_EQ(army->previousProvince, 0u);  // leaving the fleet clears it
  EXPECT_LT(army->entryOrder, fleet->entryOrder);
}

// The port lists each ship lying in it once, through every way in and out:
// a ship listed twice stayed listed when it went, and the map's hit test
// then read a fleet already deleted.
TEST_F(LandNavalUnitTest, APortListsEachShipInItOnceAndNoneGone) {
  // The game's own placing: a fleet in a province with a port lies in it.
  GetUnitHooks().addUnitToProvince = [](CProvince& province, CUnit* unit) { province.AddUnit(unit); };
  GetUnitHooks().removeUnitFromProvince = [](CProvince& province, CUnit* unit) { province.RemoveUnit(unit); };
  Use(66, 5);
  CProvince& harbour = Use(67, 0);
  PortIn(harbour);
  harbour.owner = england;
  CCityPortSprite& port = *harbour.port;
  CNavalUnit* fleet = Fleet(england, 67, 2);
  EXPECT_EQ(port.ships.GetCount(), 1u) << "built in the port";
  fleet->MoveToProvince(67);
  EXPECT_EQ(port.ships.GetCount(), 1u) << "told to the port it lies in";
  fleet->MoveToProvince(66);
  EXPECT_EQ(port.ships.GetCount(), 0u) << "out to sea";
  fleet->MoveToProvince(67);
  EXPECT_EQ(port.ships.GetCount(), 1u) << "back from the sea";
  england->units.Remove(fleet);
  delete fleet;
  EXPECT_EQ(port.ships.GetCount(), 0u) << "gone";
}

TEST_F(LandNavalUnitTest, AFleetOfOneShipLosesAtMostAllAndAtLeastATenth) {
  Use(68, 5);
  CNavalUnit* fleet = Fleet(england, 68, 1);
  fleet->SetAtSeaSince(today);
  supply = 400;
  EXPECT_FLOAT_EQ(fleet->GetAttritionRate(), 1.0f);
  supply = 2;
  EXPECT_FLOAT_EQ(fleet->GetAttritionRate(), 0.10f);
}

TEST_F(LandNavalUnitTest, UnitsWithoutStrengthHaveNoRateAndNoDivisionByZero) {
  Use(69, 5);
  CLandUnit* empty = Army(england, 69, 0);
  CNavalUnit* hulls = Fleet(england, 69, 0);
  EXPECT_FLOAT_EQ(empty->GetAttritionRate(), 0.0f);
  EXPECT_FLOAT_EQ(hulls->GetAttritionRate(), 0.0f);
  EXPECT_FLOAT_EQ(empty->GetAttritionLosses(), 0.0f);
  hulls->RefreshStrengthBar();
  empty->RefreshStrengthBar();
  EXPECT_EQ(hulls->GetBarFill(), 0);
  EXPECT_EQ(empty->GetBarFill(), 0);
}

// An army of a class of its own, as a test or a later kind might make.
class CMarchingArmy : public CLandUnit {
 public:
  using CLandUnit::CLandUnit;
};

// The quick answer to "which unit is this object" is dynamic_cast's, for the
// two unit classes, a class derived from one, any other object and none.
TEST_F(LandNavalUnitTest, AnObjectIsTheUnitDynamicCastSaysItIs) {
  CLandUnit* army = Army(england, 0, 1000);
  CNavalUnit* fleet = Fleet(england, 0, 2);
  CMarchingArmy derived(england);
  CNamedObject plain("not a unit");
  const std::vector<CNamedObject*> objects = {army, fleet, &derived, &plain, england, nullptr};
  const std::vector<CUnit*> expected = {army, fleet, &derived, nullptr, nullptr, nullptr};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(ObjectAsUnit(objects[i]), expected[i]) << i;
    if (objects[i]) { EXPECT_EQ(ObjectAsUnit(objects[i]), dynamic_cast<CUnit*>(objects[i])) << i; }
  }
}

}  // namespace
}  // namespace qz
