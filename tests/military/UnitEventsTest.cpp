// How a unit answers its events: paths, steps, stops, losses, morale,
// finishing and the coastal discoveries of fleets.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <memory>

#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/object/CountryTable.h"
#include "country/rulers/Leader.h"
#include "military/UnitFixture.h"
#include "military/leaders/LeaderEvents.h"
#include "military/units/UnitEventBodies.h"
#include "platform/sprites/Sprite.h"

namespace qz {
namespace {

class UnitEventsTest : public test::UnitFixture {
 protected:
  static void Path(CUnit& unit, u8 replace, std::vector<u16> steps) {
    CMovePathEvent event(unit.GetId(), replace, steps);
    unit.HandleEvent(event);
  }
  static void Step(CUnit& unit, u32 province, const CObjectId& fleet = kNullId) {
    CUnitEvent<CUnitMoveBody> event(CQZEVT_UNITMOVE, unit.GetId());
    event.Body().province = static_cast<u16>(province);
    event.Body().fleet = fleet;
    unit.HandleEvent(event);
  }
};

// A path event whose count claims more steps than its body holds.
struct LyingPathBody {
  CEventBody head;
  CObjectId unit;
  u16 replace;
  u16 count;
  std::array<u16, 2> steps;
};

TEST_F(UnitEventsTest, APathStartsAMoveAndAnUnreplacedPathOnlyExtendsIt) {
  for (u32 id : {70u, 71u, 72u, 73u}) Use(id);
  CLandUnit* army = Army(england, 70, 1000);
  Path(*army, 1, {71, 72});
  EXPECT_EQ(army->GetState(), CUnit::State::kMove);
  EXPECT_EQ(army->Path(), (std::vector<u32>{71, 72}));
  EXPECT_EQ(army->sprite.mode, 3);
  Path(*army, 0, {73});
  EXPECT_EQ(army->Path(), (std::vector<u32>{71, 72, 73}));
  Path(*army, 1, {72});
  EXPECT_EQ(army->Path(), (std::vector<u32>{72}));
}

// A new path in place of the old one: the old arrows go and, while the
// player shows them, the new path's are drawn.
TEST_F(UnitEventsTest, AReplacedPathKeepsItsArrowsShown) {
  for (u32 id : {120u, 121u, 122u, 123u}) Use(id);
  static int redraws = 0;
  static int hides = 0;
  redraws = hides = 0;
  GetUnitHooks().redrawPathArrows = [](CUnit&) { ++redraws; };
  GetUnitHooks().hidePathArrows = [](CUnit&) { ++hides; };
  CLandUnit* army = Army(england, 120, 1000);
  army->ShowPathArrows();
  Path(*army, 1, {121, 122});
  EXPECT_EQ(redraws, 1);
  Path(*army, 1, {123});
  EXPECT_EQ(army->Path(), (std::vector<u32>{123}));
  EXPECT_EQ(army->arrowsShown, 1);
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(redraws, 2);
}

// The natives' bands look like the people of the land they stand in: the
// province's type class (by its region) picks the figures.
TEST_F(UnitEventsTest, ANativeArmyTakesTheFiguresOfItsProvincesTypeClass) {
  CCountry* natives = CreateCountry(97);
  struct Case {
    i32 region;
    i32 culture;
  };
  // Regions 1, 4, 13, 14 and 18 are type classes 2, 0, 9, 5 and 7.
  const Case cases[] = {{1, 15}, {4, 12}, {13, 17}, {14, 13}, {18, 14}};
  u32 id = 124;
  for (const Case& c : cases) {
    Use(id).region = c.region;
    CLandUnit* band = Army(natives, id, 500);
    EXPECT_EQ(band->sprite.culture, c.culture) << "region " << c.region;
    ++id;
  }
}

TEST_F(UnitEventsTest, APathCountLargerThanItsBodyReadsOnlyTheStepsThere) {
  Use(74);
  Use(75);
  CLandUnit* army = Army(england, 74, 1000);
  CPayloadEvent<LyingPathBody> event(CQZEVT_UNITMOVEPATH, army->GetId());
  event.Body().replace = 1;
  event.Body().count = 500;
  event.Body().steps = {75, 4000};  // the second is no province of the map
  army->HandleEvent(event);
  EXPECT_EQ(army->Path(), (std::vector<u32>{75}));
}

TEST_F(UnitEventsTest, StepsWalkThePathAndTheLastStopsTheMove) {
  for (u32 id : {76u, 77u, 78u}) Use(id);
  CLandUnit* army = Army(england, 76, 1000);
  Path(*army, 1, {77, 78});
  Step(*army, 77);
  EXPECT_EQ(army->GetLocation(), 77u);
  EXPECT_EQ(army->previousProvince, 76u);
  EXPECT_TRUE(GetProvince(77).units->Contains(army));
  EXPECT_FALSE(GetProvince(76).units->Contains(army));
  EXPECT_EQ(army->GetState(), CUnit::State::kMove);
  army->SetRetreating();
  Step(*army, 78);
  EXPECT_TRUE(army->Path().empty());
  EXPECT_EQ(army->GetState(), CUnit::State::kGeneric);
  EXPECT_EQ(army->retreating, 0);
  EXPECT_NE(army->GetFlagFile(), "gfx\\map\\flags\\flag_retreat.bmp");
}

TEST_F(UnitEventsTest, ACancelStopsAMoveButNotAUnitInCombat) {
  for (u32 id : {79u, 80u}) Use(id);
  CLandUnit* army = Army(england, 79, 1000);
  Path(*army, 1, {80});
  CPlainEvent cancel(CQZEVT_UNITMOVECANCEL, army->GetId());
  army->HandleEvent(cancel);
  EXPECT_TRUE(army->Path().empty());
  EXPECT_EQ(army->GetState(), CUnit::State::kGeneric);

  CNamedObject battle("battle");
  army->CombatStarted(&battle, 1);
  EXPECT_EQ(army->GetState(), CUnit::State::kCombat);
  EXPECT_EQ(army->sprite.mode, 1);
  army->HandleEvent(cancel);
  EXPECT_EQ(army->GetState(), CUnit::State::kCombat);
  EXPECT_EQ(army->sprite.mode, 1);
  army->CombatEnded(&battle);
  EXPECT_EQ(army->GetState(), CUnit::State::kGeneric);
  EXPECT_EQ(army->sprite.mode, 0);
}

TEST_F(UnitEventsTest, LossesMoraleAndStandingInAProvince) {
  Use(81);
  Use(82);
  CLandUnit* army = Army(england, 81, 3000);
  CUnitEvent<CUnitLossesBody> losses(CQZEVT_UNITLOSSES, army->GetId());
  losses.Body().amount = 300.0f;
  losses.Body().cause = 1;
  army->HandleEvent(losses);
  EXPECT_FLOAT_EQ(army->infantry, 2700.0f);

  CUnitEvent<CUnitWordBody> morale(CQZEVT_SET_RETREAT_MORALE, army->GetId());
  morale.Body().word = std::bit_cast<u32>(1.25f);
  EXPECT_EQ(army->HandleEvent(morale), 3);
  EXPECT_FLOAT_EQ(army->morale, 1.25f);

  CUnitEvent<CUnitWordBody> stand(CQZEVT_SET_IN_PROVINCE, army->GetId());
  stand.Body().word = 82;
  army->HandleEvent(stand);
  EXPECT_EQ(army->GetLocation(), 82u);
}

TEST_F(UnitEventsTest, AFinishedUnitLeavesThePendingListAndStandsInItsProvince) {
  Use(83);
  auto* army = new CLandUnit(england);
  army->IdHolder().SetId(NewObjectId());
  army->infantry = 2000;
  army->SetProvinceId(83);
  army->development = 1;
  england->unitsUnderConstruction.AddTail(army);
  CUnitFinishEvent finish(CQZEVT_UNIT_FINISH, army->GetId(), 1);
  EXPECT_EQ(army->HandleEvent(finish), 3);
  EXPECT_FALSE(england->unitsUnderConstruction.Contains(army));
  EXPECT_TRUE(england->units.Contains(army));
  EXPECT_TRUE(GetProvince(83).units->Contains(army));
  EXPECT_EQ(army->development, 0);
  EXPECT_EQ(army->fresh, 0u);
  EXPECT_EQ(england->unitCounts[kInfantry], 2000);
}

TEST_F(UnitEventsTest, AHumanPlayersNewArmyMergesIntoAnIdleArmyThere) {
  Use(84);
  SetControllerType(1, kControllerLocalHuman);
  CLandUnit* old = Army(england, 84, 5000);
  CLandUnit* recruits = Army(england, 84, 1000);
  int disbands = 0;
  static int* counter = nullptr;
  counter = &disbands;
  GetUnitHooks().requestDisband = [](CCountry&, CUnit&) { ++*counter; };
  CUnitFinishEvent finish(CQZEVT_UNIT_FINISH, recruits->GetId(), 0);
  recruits->HandleEvent(finish);
  EXPECT_EQ(disbands, 1);
  ASSERT_EQ(GetScheduler().OutgoingPackets().size(), 3u);
  const auto& sent = GetScheduler().OutgoingPackets();
  EXPECT_EQ(sent[0]->GetType(), CQZEVT_TRANSFER_INFANTRY);
  EXPECT_EQ(sent[1]->GetType(), CQZEVT_TRANSFER_CAVALRY);
  EXPECT_EQ(sent[2]->GetType(), CQZEVT_TRANSFER_ARTILLERY);
  const auto* transfer = BodyOf<CTransferBody>(*sent[0]);
  ASSERT_NE(transfer, nullptr);
  EXPECT_EQ(transfer->source, recruits->GetId());
  EXPECT_EQ(transfer->target, old->GetId());
  EXPECT_EQ(transfer->amount, 1000u);
}

// Ships finished in a port join the idle fleet lying there: the port's list
// holds the fleets, not the province's.
TEST_F(UnitEventsTest, AHumanPlayersNewFleetMergesIntoAnIdleFleetInPort) {
  CProvince& harbour = Use(85);
  PortIn(harbour);
  GetUnitHooks().addUnitToProvince = [](CProvince& p, CUnit* unit) {
    if (unit->IsNaval() && p.port) return p.port->AddShip(unit);
    if (!p.units->Contains(unit)) p.units->AddTail(unit);
  };
  SetControllerType(1, kControllerLocalHuman);
  CNavalUnit* old = Fleet(england, 85, 5);
  CNavalUnit* recruits = Fleet(england, 85, 2, 0, 3);
  ASSERT_FALSE(harbour.units->Contains(old));
  static int disbands = 0;
  disbands = 0;
  GetUnitHooks().requestDisband = [](CCountry&, CUnit&) { ++disbands; };
  const std::size_t before = GetScheduler().OutgoingPackets().size();
  CUnitFinishEvent finish(CQZEVT_UNIT_FINISH, recruits->GetId(), 0);
  recruits->HandleEvent(finish);
  EXPECT_EQ(disbands, 1);
  const auto& sent = GetScheduler().OutgoingPackets();
  ASSERT_EQ(sent.size() - before, 3u);
  EXPECT_EQ(sent[before]->GetType(), CQZEVT_TRANSFER_WARSHIPS);
  EXPECT_EQ(sent[before + 1]->GetType(), CQZEVT_TRANSFER_TRANSPORTS);
  EXPECT_EQ(sent[before + 2]->GetType(), CQZEVT_TRANSFER_GALLEYS);
  const auto* warships = BodyOf<CTransferBody>(*sent[before]);
  const auto* transports = BodyOf<CTransferBody>(*sent[before + 1]);
  ASSERT_NE(warships, nullptr);
  ASSERT_NE(transports, nullptr);
  EXPECT_EQ(warships->target, old->GetId());
  EXPECT_EQ(warships->amount, 2u);
  EXPECT_EQ(transports->amount, 3u);
}

TEST_F(UnitEventsTest, NineFailedCoastalChecksThenTheTenthDiscovers) {
  // Two sea provinces of area 139, with nine and one undiscovered coasts.
  auto coast = [this](u32 sea, u32 first, u32 count) {
    Use(sea, 5);
    CProvinceNeighbours& list = ProvinceNeighbours(sea);
    list.Allocate(static_cast<int>(count), static_cast<int>(count));
    for (u32 i = 0; i < count; ++i) {
      Use(first + i, 0);
      list.StoreNeighbour(sea, static_cast<int>(i), CNeighbourRecord{first + i, 0, 0});
    }
  };
  coast(90, 91, 9);
  coast(89, 100, 1);
  CNavalUnit* fleet = Fleet(england, 0, 2);
  auto* explorer = new CGeneratedLeader;
  explorer->category = leader_category::kExplorer;
  explorer->manoeuvre = -1;  // never passes its roll
  fleet->AddLeader(explorer);
  Step(*fleet, 90);
  EXPECT_EQ(fleet->GetLocation(), 90u);
  EXPECT_EQ(CUnit::CoastalDiscoveryFailures(), 9u);
  // The counter is shared by every fleet: another one's tenth check passes.
  CNavalUnit* other = Fleet(england, 0, 1);
  auto* second = new CGeneratedLeader;
  second->category = leader_category::kExplorer;
  second->manoeuvre = -1;
  other->AddLeader(second);
  Step(*other, 89);
  EXPECT_EQ(CUnit::CoastalDiscoveryFailures(), 0u);
}

TEST_F(UnitEventsTest, AUnitFacesItsNextProvinceAcrossTheMapEdge) {
  Use(110).armyPos = {18900, 3000};
  Use(111).armyPos = {50, 3000};
  CLandUnit* army = Army(england, 110, 1000);
  army->SetMovePath(true, {111});
  EXPECT_EQ(army->sprite.action, 1);
  EXPECT_EQ(army->sprite.direction, DirectionFromDelta(18900, 3000, 18994, 3000));
  EXPECT_NE(army->sprite.direction, DirectionFromDelta(18900, 3000, 50, 3000));  // not the long way round
  army->CancelAllMovement();
  EXPECT_EQ(army->sprite.action, 0);
  EXPECT_EQ(army->sprite.direction, 10);
}

// A leader who changes sides with his unit keeps his dated death: the event
// goes to the country that now has him, and another leader's stays put.
TEST_F(UnitEventsTest, ALeadersDeathFollowsHisUnitToItsNewOwner) {
  CLandUnit* army = Army(england, 0, 1000);
  auto* leader = new CGeneratedLeader;
  leader->IdHolder().SetId(CObjectId(IdKind::kLeader, 9001));
  army->AddLeader(leader);
  const auto kill = [](CCountry* country, u32 leaderNumber) {
    auto event = std::make_unique<CPayloadEvent<CLeaderIdBody>>(CQZEVT_KILL_LEADER, CountryId(country->GetCountryId()));
    event->Body().leader = CObjectId(IdKind::kLeader, leaderNumber);
    PostEventAt(std::move(event), CGameDate(0, 0, 1515));
  };
  kill(england, 9001);
  kill(england, 9002);
  // As a switch of allegiance hands the unit over.
  england->units.Remove(army);
  france->units.AddTail(army);
  army->SetOwner(france);
  std::map<u32, CObjectId> addressed;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() != CQZEVT_KILL_LEADER) return;
    addressed[BodyOf<CLeaderIdBody>(event)->leader.id] = event.GetBody()->receiver;
  });
  EXPECT_EQ(addressed[9001], CountryId(france->GetCountryId()));
  EXPECT_EQ(addressed[9002], CountryId(england->GetCountryId()));
}

}  // namespace
}  // namespace qz
