// Sieges: the garrison a city raises, the strength to cover, besiege and
// storm, the monthly roll, the walls' last level and the city's people.
#include <gtest/gtest.h>

#include <bit>

#include "CombatFixture.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "military/servers/UnitServer.h"
#include "military/units/UnitEventBodies.h"
#include "support/TestSupport.h"
#include "country/economy/EconomyTables.h"
#include "country/economy/TechBase.h"
#include "country/month/CountryEvents.h"
#include "country/object/CountryTable.h"
#include "country/rulers/Leader.h"
#include "world/map/WorldNames.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

class SiegeCombatTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    Field(401, 0, 0);
    Field(402, 0, 10);
    Link({{401, 402}});
    CProvince& p = GetProvince(401);
    p.owner = france;
    p.controller = france;
  }
  void TearDown() override {
    ClearBuildingCostClasses();
    CombatFixture::TearDown();
  }
  CCity& Walls(f32 level, f32 people) {
    CCity& city = CityIn(GetProvince(401), level);
    city.provinceId = 401;  // so that the city knows the siege of its province
    city.SetPopulation(people);
    return city;
  }
  CSiegeCombat* Besiege(f32 men, f32 guns = 0.0f) {
    CLandUnit* army = Soldiers(england, 401, men, 0.0f, guns);
    CombatServer()->CreateCombat(GetProvince(401), 3, *army, nullptr);
    RouteCombatDue();
    CCombat* combat = FirstCombat(401);
    return combat ? combat->AsSiege() : nullptr;
  }
};

TEST_F(SiegeCombatTest, TheGarrisonFollowsTheWallsThePeopleAndTheGuns) {
  struct Case {
    f32 people;
    bool guns;
    i32 infantry;
    i32 artillery;
  };
  for (const Case& c : {Case{4000.0f, true, 5000, 10}, Case{5000.0f, true, 10000, 20}, Case{5000.0f, false, 10000, 0}}) {
    Walls(2.7f, c.people);
    france->technology->SetLevel(kLandTech, c.guns ? 3 : 0);
    SetBuildingCostClass(2, kClassArtillery, 1);
    ASSERT_EQ(france->HasArtillery(), c.guns) << france->GetLandLevel();
    CSiegeCombat* siege = Besiege(20000.0f);
    ASSERT_NE(siege, nullptr);
    CLandUnit* garrison = siege->Fortress().Garrison();
    ASSERT_NE(garrison, nullptr);
    EXPECT_EQ(static_cast<i32>(garrison->infantry), c.infantry) << c.people;
    EXPECT_EQ(static_cast<i32>(garrison->cavalry), 0);
    EXPECT_EQ(static_cast<i32>(garrison->artillery), c.artillery) << c.people << " " << c.guns;
    GetProvince(401).RemoveCombat(siege->GetId());
    england->units.Each([this](CNamedObject* unit) { england->DeleteUnit(static_cast<CUnit*>(unit)->GetId()); });
    GetScheduler().RouteAllDue();
  }
}

// The month's recovery runs on the host alone; the other machines take the
// garrison's new morale from the host's message, as an army's.
TEST_F(SiegeCombatTest, TheBesiegedGarrisonsMonthlyMoraleReachesItsSiegeAndTheOtherMachines) {
  Walls(2.0f, 5000.0f);
  france->ownedProvinces.AddTail(IntToListValue(401));
  CSiegeCombat* siege = Besiege(20000.0f);
  ASSERT_NE(siege, nullptr);
  CLandUnit* garrison = siege->Fortress().Garrison();
  ASSERT_NE(garrison, nullptr);
  garrison->morale = 0.0f;
  GetScheduler().SendOutgoingPackets();
  GetScheduler().Clear();
  ASSERT_NE(GetUnitServerSeams().recoverBesiegedMorale, nullptr);
  GetUnitServerSeams().recoverBesiegedMorale(france->GetCountryId());
  ASSERT_GT(garrison->morale, 0.0f);
  u32 told = 0;
  for (const auto& packet : GetScheduler().OutgoingPackets()) {
    if (packet->GetType() != CQZEVT_SET_RETREAT_MORALE) continue;
    const auto* body = BodyOf<CUnitWordBody>(*packet);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->head.receiver, garrison->GetId());
    EXPECT_FLOAT_EQ(std::bit_cast<f32>(body->word), garrison->morale);
    ++told;
  }
  EXPECT_EQ(told, 1u);
  // As the message's handler does on the other machines, the siege's
  // defending side takes the garrison's morale here too.
  EXPECT_FLOAT_EQ(siege->Defender().morale, garrison->morale);
}

// A garrison already at its morale sends no message, and the siege's sides
// keep their morale here too: the other machines take the sides' morale
// again only on the garrison's message.
TEST_F(SiegeCombatTest, AGarrisonAtItsMoraleLeavesBothSidesAsTheOtherMachinesHaveThem) {
  Walls(2.0f, 5000.0f);
  france->ownedProvinces.AddTail(IntToListValue(401));
  CSiegeCombat* siege = Besiege(20000.0f);
  ASSERT_NE(siege, nullptr);
  CLandUnit* garrison = siege->Fortress().Garrison();
  ASSERT_NE(garrison, nullptr);
  garrison->morale = garrison->GetMaxMorale();
  siege->Attacker().morale = 0.5f;
  siege->Defender().morale = 0.5f;
  GetScheduler().SendOutgoingPackets();
  GetScheduler().Clear();
  GetUnitServerSeams().recoverBesiegedMorale(france->GetCountryId());
  for (const auto& packet : GetScheduler().OutgoingPackets()) EXPECT_NE(packet->GetType(), CQZEVT_SET_RETREAT_MORALE);
  EXPECT_FLOAT_EQ(garrison->morale, garrison->GetMaxMorale());
  EXPECT_FLOAT_EQ(siege->Attacker().morale, 0.5f);
  EXPECT_FLOAT_EQ(siege->Defender().morale, 0.5f);
}

// The month rests the garrisons of the country's own provinces, and none
// while its walls are being stormed.
TEST_F(SiegeCombatTest, OnlyTheOwnersBesiegedProvincesOutOfAnAssaultRestTheirGarrison) {
  Walls(2.0f, 8000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  ASSERT_EQ(siege->Kind(), 4);
  CLandUnit* garrison = siege->Fortress().Garrison();
  ASSERT_NE(garrison, nullptr);
  const struct {
    bool listed;
    bool assault;
    bool rests;
  } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
  for (const auto& c : cases) {
    france->ownedProvinces.RemoveAll();
    if (c.listed) france->ownedProvinces.AddTail(IntToListValue(401));
    if (c.assault) siege->StartAssault();
    ASSERT_EQ(siege->Kind(), c.assault ? 5 : 4);
    garrison->morale = 0.0f;
    GetUnitServerSeams().recoverBesiegedMorale(france->GetCountryId());
    EXPECT_EQ(garrison->morale > 0.0f, c.rests) << c.listed << " " << c.assault;
    if (c.assault) siege->Attacker().OrderRetreat(0);
  }
}

// A civil war hands the rebels' units in a province to the new country, the
// besieged garrison among them: it fights on for its new master, but its
// siege still owns it, so no country may list it once the siege is over.
TEST_F(SiegeCombatTest, AGarrisonChangingSidesStaysOutOfItsNewCountrysLists) {
  Walls(2.0f, 5000.0f);
  CSiegeCombat* siege = Besiege(20000.0f);
  ASSERT_NE(siege, nullptr);
  CLandUnit* garrison = siege->Fortress().Garrison();
  ASSERT_NE(garrison, nullptr);
  CCountry* rising = CreateCountry(75);
  ASSERT_NE(rising, nullptr);
  CObjectEvent turn(CQZEVT_SWITCH_ALLEGIANCE, CountryId(75));
  turn.SetObject(garrison->GetId());
  rising->OnSwitchAllegiance(turn);
  EXPECT_EQ(garrison->GetOwner(), rising);
  EXPECT_FALSE(rising->units.Contains(garrison));
  EXPECT_FALSE(france->units.Contains(garrison));
  GetProvince(401).RemoveCombat(siege->GetId());
  GetScheduler().RouteAllDue();
  EXPECT_EQ(rising->units.GetCount(), 0);
}

TEST_F(SiegeCombatTest, LevelTwoIsCoveredByFiveThousandAndBesiegedByTenThousand) {
  Walls(2.0f, 8000.0f);
  struct Case {
    f32 men;
    int kind;
    bool stays;
  };
  for (const Case& c : {Case{4999.0f, 3, false}, Case{5000.0f, 3, true}, Case{10000.0f, 4, true}}) {
    CSiegeCombat* siege = Besiege(c.men);
    if (!c.stays) {
      EXPECT_EQ(siege, nullptr) << c.men;
    } else {
      ASSERT_NE(FirstCombat(401), nullptr) << c.men;
      EXPECT_EQ(FirstCombat(401)->Kind(), c.kind) << c.men;
      GetProvince(401).RemoveCombat(FirstCombat(401)->GetId());
    }
    england->units.Each([this](CNamedObject* unit) { england->DeleteUnit(static_cast<CUnit*>(unit)->GetId()); });
    GetScheduler().RouteAllDue();
  }
}

TEST_F(SiegeCombatTest, TheSiegeRollFollowsTheModifier) {
  Walls(2.0f, 8000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  // Modifier -1: no guns (-1), no siege rating, walls 2 on plains against a
  // garrison leader of siege rating 0 .. set the terms by hand.
  struct Case {
    i32 roll;
    i32 progress;
    f32 besiegerAttrition;
  };
  for (const Case& c : {Case{1, 0, 0.05f}, Case{3, 0, 0.05f}, Case{4, 0, 0.0f}, Case{5, 0, 0.0f}, Case{6, 1, 0.0f},
                        Case{8, 1, 0.0f}, Case{9, 3, 0.0f}, Case{10, 3, 0.0f}}) {
    siege->siegeProgress = 0;
    siege->supplyShortage = 0.0f;
    siege->Attacker().attrition = 0.0f;
    siege->terrainBonus = 0;
    siege->fortLevel = 2;
    // Besiegers -1 (no guns) + 0; fortress 0 - 0 - 0 + 2 + g: pick the
    // garrison rating so that the modifier is -1.
    siege->RecomputeNumbers();
    const int shift = siege->SiegeModifier() + 1;
    siege->SiegeRoll(c.roll - shift);
    EXPECT_EQ(siege->siegeProgress, c.progress) << c.roll;
    EXPECT_FLOAT_EQ(siege->Attacker().attrition, c.besiegerAttrition) << c.roll;
  }
  siege->siegeProgress = 7;
  siege->SiegeRoll(10 - siege->SiegeModifier());  // water: +3, held at 8
  EXPECT_EQ(siege->siegeProgress, 8);
}

// A total of 3 or 4 leaves the walls, the garrison and the besiegers as
// they were; a city without a port still goes 0.3 shorter of supplies.
TEST_F(SiegeCombatTest, ARollOfThreeOrFourChangesOnlyTheSupply) {
  Walls(2.0f, 8000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  for (const int total : {3, 4}) {
    siege->siegeProgress = 0;
    siege->breaches = 0;
    siege->supplyShortage = 0.0f;
    siege->Attacker().attrition = 0.0f;
    siege->Defender().attrition = 0.0f;
    siege->RecomputeNumbers();
    siege->SiegeRoll(total - siege->SiegeModifier());
    EXPECT_EQ(siege->siegeProgress, 0) << total;
    EXPECT_EQ(siege->breaches, 0) << total;
    EXPECT_FLOAT_EQ(siege->Attacker().attrition, 0.0f) << total;
    EXPECT_FLOAT_EQ(siege->Defender().attrition, 0.0f) << total;
    EXPECT_FLOAT_EQ(siege->supplyShortage, 0.3f) << total;
  }
}

// Walls of level 2: 60 guns and more fire as a full battery (3), 40 and
// more as a half (1), any fewer as a few guns (0); no guns at all -1.
TEST_F(SiegeCombatTest, TheGunsClassFollowsThirtyAndTwentyGunsALevel) {
  Walls(2.0f, 8000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  CLandUnit* army = nullptr;
  siege->Attacker().units.ForEachUnit([&army](CUnit* unit) { army = unit->AsLandUnit(); });
  ASSERT_NE(army, nullptr);
  struct Case {
    f32 guns;
    i32 gunsClass;
  };
  for (const Case& c : {Case{60.0f, 3}, Case{59.0f, 1}, Case{40.0f, 1}, Case{39.0f, 0}, Case{1.0f, 0}, Case{0.0f, -1}}) {
    army->artillery = c.guns;
    siege->RecomputeNumbers();
    EXPECT_EQ(siege->artilleryClass, c.gunsClass) << c.guns;
  }
}

// A country annexed while its army lays siege is gone for good: the
// annexer, who takes its army, leads the besiegers, and nothing of the
// siege names the country deleted.
TEST_F(SiegeCombatTest, TheAnnexerLeadsTheSiegeOfACountryItAnnexes) {
  Walls(2.0f, 8000.0f);
  CCountry* scotland = CreateCountry(3);
  AtWar(scotland, france);
  CLandUnit* army = Soldiers(scotland, 401, 10000.0f);
  CombatServer()->CreateCombat(GetProvince(401), 3, *army, nullptr);
  RouteCombatDue();
  CCombat* combat = FirstCombat(401);
  CSiegeCombat* siege = combat ? combat->AsSiege() : nullptr;
  ASSERT_NE(siege, nullptr);
  siege->Attacker().leaderCountry = scotland;
  england->TransferProvinces(3);
  EXPECT_EQ(GetCountry(3), nullptr);
  EXPECT_EQ(siege->Attacker().leaderCountry, england);
}

// The host takes the sides' morale from their units on its siege days;
// every machine takes it again with the day's roll, so a client's does not
// keep what the besiegers' last battle left it.
TEST_F(SiegeCombatTest, EveryMachineTakesTheSidesMoraleFromTheirUnitsWithTheRoll) {
  Walls(2.0f, 8000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  GetRouterHooks().isHost = [] { return false; };
  siege->Attacker().morale = 0.5f;
  siege->Attacker().units.ForEachUnit([](CUnit* unit) { unit->morale = 0.8f; });
  CPayloadEvent<CSiegeResultBody> roll(CQZEVT_SIEGE_RESULT, siege->GetId());
  roll.Body().siege = siege->GetId();
  roll.Body().roll = 5;
  siege->HandleEvent(roll);
  EXPECT_FLOAT_EQ(siege->Attacker().morale, 0.8f);
  // A roll outside 1..10 is nobody's: nothing is taken.
  siege->Attacker().morale = 0.5f;
  roll.Body().roll = 11;
  siege->HandleEvent(roll);
  EXPECT_FLOAT_EQ(siege->Attacker().morale, 0.5f);
  GetRouterHooks().isHost = [] { return true; };
}

TEST_F(SiegeCombatTest, TheLastLevelOfTheWallsIsNeverLostAndSmallTownsTakeNoDamage) {
  CCity& city = Walls(1.5f, 5000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  for (int i = 0; i < 40; ++i) {
    siege->Fortress().FortressDamage(1.0f);
    GetScheduler().RouteAllDue();
  }
  EXPECT_FLOAT_EQ(city.fortress.GetLevel(), 1.0f);
  GetScheduler().SendOutgoingPackets();
  siege->Fortress().CityDamage(2000.0f);
  EXPECT_TRUE(Sent(CQZEVT_CITY_DAMAGE).empty());
  city.SetPopulation(6000.0f);
  siege->Fortress().CityDamage(2000.0f);
  const std::vector<SentEvent> damage = Sent(CQZEVT_CITY_DAMAGE);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_FLOAT_EQ(ValueAt<f32>(damage[0].bytes.data(), 20), 1000.0f);
}

// The garrison that gives up the field costs the city people only when the
// two faiths are foes in war: pagans always, Catholics and Muslims before
// 1700, never a reformed and a catholic country.
TEST_F(SiegeCombatTest, AGarrisonGivingUpCostsTheCityPeopleOnlyBetweenFoesInFaith) {
  struct Case {
    u32 besieger;
    u32 defender;
    i32 year;
    bool damage;
  };
  const Case cases[] = {
      {kReformed, kCatholic, 1500, false}, {kPagan, kPagan, 1500, true},   {kCatholic, kSunni, 1500, true},
      {kCatholic, kSunni, 1750, false},    {kCatholic, kCatholic, 1500, false}, {kSunni, kShiite, 1750, true},
  };
  const CGameDate start = today;
  for (const Case& c : cases) {
    today = CGameDate(0, 0, c.year);
    england->religion.stateReligion = c.besieger;
    france->religion.stateReligion = c.defender;
    Walls(2.0f, 8000.0f);
    CSiegeCombat* siege = Besiege(20000.0f);
    ASSERT_NE(siege, nullptr);
    GetScheduler().SendOutgoingPackets();
    siege->Retreat(402, false);
    EXPECT_EQ(Sent(CQZEVT_CITY_DAMAGE).size(), c.damage ? 1u : 0u) << c.besieger << " " << c.defender << " " << c.year;
    GetProvince(401).RemoveCombat(siege->GetId());
    england->units.Each([this](CNamedObject* unit) { england->DeleteUnit(static_cast<CUnit*>(unit)->GetId()); });
    GetScheduler().RouteAllDue();
  }
  today = start;
}

// Before the walls the figures stand (action 0, direction 10); in a storm
// both the stormers and the garrison fight facing the walls (action 2,
// direction 1); thrown back, they stand again.
TEST_F(SiegeCombatTest, TheFiguresFightWhileTheWallsAreStormedAndStandOtherwise) {
  Walls(2.0f, 8000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  ASSERT_EQ(siege->Kind(), 4);
  CLandUnit* army = nullptr;
  siege->Attacker().units.ForEachUnit([&army](CUnit* unit) { army = unit->AsLandUnit(); });
  CLandUnit* garrison = siege->Fortress().Garrison();
  ASSERT_NE(army, nullptr);
  ASSERT_NE(garrison, nullptr);
  struct Look {
    i32 action;
    i32 direction;
  };
  const auto expect = [&](const Look& look, const char* when) {
    for (const CLandUnit* unit : {army, garrison}) {
      EXPECT_EQ(unit->sprite.action, look.action) << when;
      EXPECT_EQ(unit->sprite.direction, look.direction) << when;
    }
  };
  expect({0, 10}, "besieged");
  siege->StartAssault();
  expect({2, 1}, "stormed");
  siege->Attacker().OrderRetreat(0);
  ASSERT_EQ(siege->Kind(), 4);
  expect({0, 10}, "thrown back");
}

TEST_F(SiegeCombatTest, AnAssaultThrownBackFallsBackToTheSiegeItCanHold) {
  Walls(2.0f, 8000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  siege->StartAssault();
  EXPECT_EQ(siege->Kind(), 5);
  siege->Attacker().OrderRetreat(0);
  EXPECT_EQ(siege->Kind(), 4);
  siege->StartAssault();
  CLandUnit* army = static_cast<CLandUnit*>(siege->Attacker().units.Units().ValueOf(siege->Attacker().units.Units().GetFirst()));
  army->infantry = 6000.0f;
  siege->Attacker().OrderRetreat(0);
  EXPECT_EQ(siege->Kind(), 3);
}


TEST_F(SiegeCombatTest, AnAssaultOrderedForBesiegersStormsTheirSiegeAlone) {
  Walls(2.0f, 8000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  ASSERT_EQ(siege->Kind(), 4);
  CLandUnit* idle = Soldiers(england, 402, 3000.0f);
  CLandUnit* besieger = static_cast<CLandUnit*>(
      siege->Attacker().units.Units().ValueOf(siege->Attacker().units.Units().GetFirst()));
  const std::vector<CObjectId> idleOnly{idle->GetId()};
  england->OrderAssault(idleOnly);
  RouteCombatDue();
  EXPECT_EQ(siege->Kind(), 4);
  const std::vector<CObjectId> both{idle->GetId(), besieger->GetId()};
  england->OrderAssault(both);
  RouteCombatDue();
  EXPECT_EQ(siege->Kind(), 5);
}

// The country leading the besiegers decides whom the besieged province
// supplies: the province's neighbours recompute their supply when that
// country changes, and only then. Without a leader the owner counts.
TEST_F(SiegeCombatTest, ANewLeadingCountryOfTheBesiegersRefreshesTheNeighboursSupply) {
  Walls(2.0f, 8000.0f);
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  // The besiegers start without a leader: the owner's view.
  siege->Attacker().SetLeader(nullptr);
  constexpr i32 kUntouched = 77;
  const auto mark = [] { GetProvince(401).supplyCount = kUntouched; };
  const auto refreshed = [] { return GetProvince(401).supplyCount != kUntouched; };
  const auto joinWithLeader = [&](i32 rank) {
    CLandUnit* army = Soldiers(england, 401, 1000.0f);
    auto* leader = new CGeneratedLeader;  // the army owns it from now on
    leader->rank = rank;
    leader->SetOwner(england);
    army->AddLeader(leader);
    siege->AddUnit(army, true);
    return leader;
  };
  mark();
  CLeader* first = joinWithLeader(3);
  EXPECT_EQ(siege->Attacker().leader, first);
  EXPECT_TRUE(refreshed());  // France, the owner, to England

  mark();
  CLeader* second = joinWithLeader(1);
  EXPECT_EQ(siege->Attacker().leader, second);
  EXPECT_FALSE(refreshed());  // England to England

  // The garrison gone, the besiegers cleared of their leader refresh nothing.
  siege->Defender().retreated = 1;
  siege->Attacker().SetLeader(nullptr);
  EXPECT_FALSE(refreshed());
  siege->Defender().retreated = 0;
  siege->Attacker().SetLeader(second);
  EXPECT_TRUE(refreshed());  // France to England again

  mark();
  siege->Attacker().SetLeader(nullptr);
  EXPECT_TRUE(refreshed());  // England back to France
}

TEST_F(SiegeCombatTest, ACapitalsSiegeMarksItsVictoryDecisive) {
  for (const bool capital : {true, false}) {
    CCity& city = Walls(2.0f, 8000.0f);
    city.isCapital = capital ? 1 : 0;
    CSiegeCombat* siege = Besiege(10000.0f);
    ASSERT_NE(siege, nullptr);
    siege->decisiveVictory = capital ? 0 : 1;
    siege->MarkCapitalSiege(siege->Attacker(), siege->Defender());
    EXPECT_EQ(siege->decisiveVictory, capital ? 1 : 0) << capital;
    GetProvince(401).RemoveCombat(siege->GetId());
    england->units.Each([this](CNamedObject* unit) { england->DeleteUnit(static_cast<CUnit*>(unit)->GetId()); });
    GetScheduler().RouteAllDue();
  }
}

}  // namespace
}  // namespace qz::test
