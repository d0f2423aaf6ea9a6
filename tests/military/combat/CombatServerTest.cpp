// The combat server: who fights when units meet, arrivals joining their
// country's combat, fleets at sea, armies passing or besieging a fortress,
// attrition that destroys a unit, and the peers' requests it acts on.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "core/events/EventTrust.h"
#include "core/events/EventTypes.h"
#include "country/object/CountryHooks.h"
#include "support/TestSupport.h"

namespace qz::test {
namespace {

class CombatServerTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    Field(301, 0, 0);
    Field(302, 5, 10);
    Field(303, 0, 20);
    Link({{301, 303}});
  }
  CLandUnit* Idle(CCountry* owner, u32 province, f32 men) { return Soldiers(owner, province, men); }
};

TEST_F(CombatServerTest, TwoIdleHostileFleetsAlwaysFight) {
  CNavalUnit* a = Fleet(england, 302, 10.0f);
  CNavalUnit* b = Fleet(france, 302, 10.0f);
  a->morale = b->morale = 1.0f;
  for (u32 seed : {1u, 2u, 3u, 99u}) {
    SRand(seed);
    EXPECT_TRUE(CombatServer()->NavalEngagementRoll(*a, *b)) << seed;
  }
  EXPECT_EQ(CombatServer()->ResolveArrivalCombat(GetProvince(302), *a), 2);
  RouteCombatDue();
  CCombat* combat = FirstCombat(302);
  ASSERT_NE(combat, nullptr);
  EXPECT_EQ(combat->Kind(), 2);
  EXPECT_TRUE(combat->Attacker().units.Contains(a));
  EXPECT_TRUE(combat->Defender().units.Contains(b));
}

TEST_F(CombatServerTest, AMovingArmyOfTwoAndAHalfThousandPassesAFortress) {
  CityIn(GetProvince(301), 2.0f);
  GetProvince(301).controller = france;
  GetProvince(301).owner = france;
  struct Case {
    f32 men;
    bool moving;
    int kind;
  };
  for (const Case& c : {Case{2500.0f, true, 0}, Case{2499.0f, true, 3}, Case{2500.0f, false, 3}}) {
    CLandUnit* army = Idle(england, 301, c.men);
    if (c.moving) army->SetMovePath(true, {303});
    EXPECT_EQ(CombatServer()->SiegeDecision(GetProvince(301), *army), c.kind) << c.men << " " << c.moving;
    army->SetMovePath(true, {});
    england->DeleteUnit(army->GetId());
    GetScheduler().RouteAllDue();
  }
}

TEST_F(CombatServerTest, AFortressWithoutAControllerIsNeverBesieged) {
  CityIn(GetProvince(301), 3.0f);
  CLandUnit* army = Idle(england, 301, 20000.0f);
  EXPECT_EQ(CombatServer()->SiegeDecision(GetProvince(301), *army), 0);
}

TEST_F(CombatServerTest, AnArrivalJoinsTheCombatOfItsOwnCountry) {
  CLandUnit* a = Idle(england, 301, 10000.0f);
  CLandUnit* b = Idle(france, 301, 10000.0f);
  CCombat* battle = Battle(*a, *b);
  ASSERT_NE(battle, nullptr);
  CLandUnit* c = Idle(england, 303, 5000.0f);
  c->MoveToProvince(301);
  EXPECT_EQ(CombatServer()->FindCombatToJoin(GetProvince(301), *c), 1);
  RouteCombatDue();
  EXPECT_TRUE(battle->Attacker().units.Contains(c));
}

// A unit in a siege and a battle of one province leaves its battle, which
// takes it out of every combat of the province: one removal for each.
TEST_F(CombatServerTest, AUnitCheckedWhereItFightsLeavesEveryCombatOfItsProvinceOnce) {
  CityIn(GetProvince(301), 1.0f);
  GetProvince(301).owner = france;
  GetProvince(301).controller = france;
  CLandUnit* besieger = Idle(england, 301, 6000.0f);
  CombatServer()->CreateCombat(GetProvince(301), 3, *besieger, nullptr);
  RouteCombatDue();
  CLandUnit* relief = Idle(france, 301, 3000.0f);
  ASSERT_NE(Battle(*relief, *besieger), nullptr);
  ASSERT_NE(besieger->GetBattle(), nullptr);
  ASSERT_NE(besieger->GetSiege(), nullptr);
  ASSERT_EQ(CombatsIn(GetProvince(301)).size(), 2u);
  GetScheduler().SendOutgoingPackets();
  CombatServer()->CheckLocation(*besieger, 301);
  EXPECT_EQ(Sent(CQZEVT_COMBAT_REMOVE_UNIT_29).size(), 2u);
  EXPECT_EQ(besieger->GetSiege(), nullptr);
}

TEST_F(CombatServerTest, AttritionToNothingDeletesTheUnitAndTakesItOutOfItsCombat) {
  CLandUnit* a = Idle(england, 301, 10000.0f);
  CLandUnit* a2 = Idle(england, 301, 3000.0f);
  CLandUnit* b = Idle(france, 301, 10000.0f);
  CCombat* battle = Battle(*a, *b);
  ASSERT_TRUE(battle->Attacker().units.Contains(a2));
  a2->infantry = 0.0f;
  CombatServer()->ApplyAttrition(*a2);
  RouteCombatDue();
  EXPECT_FALSE(battle->Attacker().units.Contains(a2));
  EXPECT_FALSE(england->units.Contains(a2));
  EXPECT_FALSE(battle->IsDecided());
}

TEST_F(CombatServerTest, AUnitDeletedByItsCountryLeavesItsSideAtOnce) {
  CLandUnit* a = Idle(england, 301, 10000.0f);
  CLandUnit* b = Idle(france, 301, 10000.0f);
  CCombat* battle = Battle(*a, *b);
  GetScheduler().SendOutgoingPackets();
  france->DeleteUnit(b->GetId());
  EXPECT_TRUE(battle->Defender().units.IsEmpty());
  EXPECT_TRUE(battle->Defender().retreated);
  // England won: its country hears of it.
  EXPECT_EQ(Sent(CQZEVT_PROVBATTLEWON).size(), 1u);
}

TEST_F(CombatServerTest, CombatEventsNameOnlyTheirOwnKindOfObject) {
  CLandUnit* a = Idle(england, 301, 10000.0f);
  CLandUnit* b = Idle(france, 301, 10000.0f);
  CCombat* battle = Battle(*a, *b);
  EXPECT_EQ(CombatFromId(a->GetId()), nullptr);
  EXPECT_EQ(UnitFromId(battle->GetId()), nullptr);
  EXPECT_EQ(CombatFromId(battle->GetId()), battle);
  // A unit event naming the combat itself adds nothing.
  RouteCombatUnitEvent(CQZEVT_COMBAT_REMOVE_UNIT_27, battle->GetId(), battle->GetId(), 1);
  EXPECT_EQ(battle->Attacker().units.GetCount(), 1u);
}

TEST_F(CombatServerTest, APeersCombatRequestsTouchOnlyItsOwnUnits) {
  CLandUnit* a = Idle(england, 301, 10000.0f);
  CLandUnit* b = Idle(france, 301, 10000.0f);
  CCombat* battle = Battle(*a, *b);
  const auto may = GetCountryHooks().mayAskOfCombat;
  ASSERT_NE(may, nullptr);
  EXPECT_TRUE(may(*england, CQZEVT_COMBAT_REMOVE_UNIT_29, battle->GetId(), a->GetId()));
  EXPECT_FALSE(may(*england, CQZEVT_COMBAT_REMOVE_UNIT_29, a->GetId(), a->GetId()));
  EXPECT_FALSE(may(*england, CQZEVT_SIEGE_ASSAULT, battle->GetId(), kNullId));
  EXPECT_EQ(GetTrustRule(29), TrustRule::kHostRequest);
  EXPECT_EQ(GetTrustRule(46), TrustRule::kHostRequest);
  for (u32 type : {25u, 26u, 27u, 28u, 30u, 31u, 32u, 34u, 35u, 37u, 38u, 39u, 40u, 41u}) {
    EXPECT_EQ(GetTrustRule(type), TrustRule::kHostOnly) << type;
  }
}

}  // namespace
}  // namespace qz::test
