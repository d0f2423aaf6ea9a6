// What a move order asks of the selection, the order's events, and whether
// a unit can reach a province.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "UnitFixture.h"
#include "core/base/GameRand.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitStack.h"
#include "world/rules/PathSearch.h"

namespace qz::test {
namespace {

class UnitStackOrdersTest : public UnitFixture {
 protected:
  void TearDown() override {
    GetPathSearchHooks() = saved_;
    UnitFixture::TearDown();
  }
  PathSearchHooks saved_ = GetPathSearchHooks();
};

struct OrderSeen {
  u32 type;
  u16 kind;
  u32 id;
  u16 province;
  u8 flag;
};

std::vector<OrderSeen> OrdersSent() {
  std::vector<OrderSeen> seen;
  for (const auto& packet : GetScheduler().OutgoingPackets()) {
    const u8* body = packet->GetBodyBytes();
    OrderSeen s{packet->GetType(), 0, 0, 0, 0};
    std::memcpy(&s.kind, body + 20, 2);
    std::memcpy(&s.id, body + 24, 4);
    std::memcpy(&s.province, body + 28, 2);
    s.flag = body[30];
    seen.push_back(s);
  }
  return seen;
}

TEST_F(UnitStackOrdersTest, EveryUnitButARetreatingOneGetsTheOrderWithItsFlag) {
  GetRouterHooks().isHost = [] { return true; };
  CUnitStack stack;
  CLandUnit* a = Army(england, 0, 1000);
  CLandUnit* fleeing = Army(england, 0, 1000);
  CLandUnit* b = Army(england, 0, 1000);
  fleeing->retreating = 1;
  for (CUnit* u : std::vector<CUnit*>{a, fleeing, b}) stack.Add(u);
  stack.AddDestination(301);
  stack.QueueDestination(302, 0);
  const std::vector<OrderSeen> seen = OrdersSent();
  ASSERT_EQ(seen.size(), 4u);
  const struct {
    const CUnit* unit;
    u16 province;
    u8 flag;
  } expected[] = {{a, 301, 1}, {b, 301, 1}, {a, 302, 0}, {b, 302, 0}};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].type, 50u);
    EXPECT_EQ(seen[i].kind, expected[i].unit->GetId().kind);
    EXPECT_EQ(seen[i].id, expected[i].unit->GetId().id);
    EXPECT_EQ(seen[i].province, expected[i].province);
    EXPECT_EQ(seen[i].flag, expected[i].flag);
  }
  EXPECT_EQ(GetScheduler().OutgoingPackets().front()->GetSize(), 32u);
}

TEST_F(UnitStackOrdersTest, AnEmptyStackOrdersNothingAndAnswersNothing) {
  CUnitStack stack;
  stack.AddDestination(301);
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  EXPECT_EQ(stack.GetCommonProvince(), nullptr);
  EXPECT_FALSE(stack.HasConquistador() || stack.HasExplorer() || stack.AnyStorming() || stack.AnyLandUnit());
}

TEST_F(UnitStackOrdersTest, TheCommonProvinceIsWhereAllStand) {
  Use(300);
  Use(301);
  CUnitStack stack;
  stack.Add(Army(england, 300, 1000));
  stack.Add(Army(england, 300, 1000));
  EXPECT_EQ(stack.GetCommonProvince(), &GetProvince(300));
  stack.Add(Army(england, 301, 1000));
  EXPECT_EQ(stack.GetCommonProvince(), nullptr);
}

TEST_F(UnitStackOrdersTest, ConquistadorsAndExplorersAreFoundByTheirCommander) {
  CUnitStack stack;
  stack.Add(Fleet(england, 0, 1));
  EXPECT_FALSE(stack.AnyLandUnit());
  CLandUnit* led = Army(england, 0, 1000);
  auto* conquistador = new CGeneratedLeader;  // the army owns it from now on
  conquistador->category = leader_category::kConquistador;
  led->AddLeader(conquistador);
  stack.Add(led);
  EXPECT_TRUE(stack.AnyLandUnit());
  EXPECT_TRUE(stack.HasConquistador());
  EXPECT_FALSE(stack.HasExplorer());
}

TEST_F(UnitStackOrdersTest, FleetsCarryArmiesOwnerByOwner) {
  CUnitStack fleets;
  fleets.Add(Fleet(england, 0, 1, 0, 1));  // room 1 + 2 = 3
  fleets.Add(Fleet(france, 0, 1));         // room 1
  CUnitStack armies;
  armies.Add(Army(england, 0, 2000));  // 2 regiments
  armies.Add(Army(england, 0, 1000));  // 1
  EXPECT_TRUE(fleets.CanCarry(armies));
  armies.Add(Army(england, 0, 1));  // a fourth regiment: France's room does not help
  EXPECT_FALSE(fleets.CanCarry(armies));
  CUnitStack french;
  french.Add(Army(france, 0, 1000));
  EXPECT_TRUE(fleets.CanCarry(french));
  EXPECT_TRUE(fleets.CanCarry(CUnitStack{}));
}

TEST_F(UnitStackOrdersTest, AUnitMovesAlongAPathWhereItsOrdersMayGo) {
  for (const u32 id : {300u, 301u, 303u}) Know(Use(id).provinceId, 1);
  for (const u32 id : {302u, 304u}) Know(Use(id, 5).provinceId, 1);
  CLandUnit* army = Army(england, 300, 1000);
  CNavalUnit* fleet = Fleet(england, 302, 1);
  GetPathSearchHooks().findRoute = nullptr;
  EXPECT_TRUE(army->CanMoveAlongPath(300));   // where it stands
  EXPECT_FALSE(army->CanMoveAlongPath(301));  // no path search: no route
  static std::vector<int> policies;
  policies.clear();
  GetPathSearchHooks().findRoute = [](PathPolicy policy, u32, u32 to, std::vector<u32>& route) {
    policies.push_back(static_cast<int>(policy));
    route = {to};
    return to != 303;
  };
  EXPECT_TRUE(army->CanMoveAlongPath(301));
  EXPECT_TRUE(fleet->CanMoveAlongPath(304));
  const u32 offMap[] = {0, 1473, 1477, 70000};
  for (const u32 id : offMap) EXPECT_FALSE(army->CanMoveAlongPath(id)) << id;
  EXPECT_FALSE(army->CanMoveAlongPath(303));
  EXPECT_EQ(policies, (std::vector<int>{0, 1, 0}));
  CLandUnit* aboard = Army(england, 0, 1000);
  EXPECT_FALSE(aboard->CanMoveAlongPath(301));
  // Land of a country the army is not at war with is no destination of its
  // orders though it may enter it (it stands in that country's land); at war
  // it is.
  for (const u32 id : {300u, 301u}) {
    GetProvince(id).owner = france;
    GetProvince(id).controller = france;
  }
  EXPECT_TRUE(army->CanEnterProvince(301));
  EXPECT_FALSE(army->CanMoveAlongPath(301));
  AtWar(england, france);
  EXPECT_TRUE(army->CanMoveAlongPath(301));
}

// In battle the destination is a retreat. The interface asks every frame,
// so no roll is drawn: a commander of manoeuvre 1 or more may be favoured
// by the roll (the entry test alone), one of 0 never is (a neighbour held
// by a country on neither side of the army refuses).
TEST_F(UnitStackOrdersTest, InBattleTheCheckAsksWhetherSomeRetreatRollAllowsItAndDrawsNone) {
  for (const u32 id : {300u, 301u}) Know(Use(id).provinceId, 1);
  LinkProvinces({{300, 301}});
  // Both provinces are a third country's: the army may enter its
  // neighbour, which stands with its own side.
  CCountry* third = CreateCountry(3);
  for (const u32 id : {300u, 301u}) {
    GetProvince(id).owner = third;
    GetProvince(id).controller = third;
  }
  GetPathSearchHooks().findRoute = [](PathPolicy, u32, u32 to, std::vector<u32>& route) {
    route = {to};
    return true;
  };
  CLandUnit* army = Army(england, 300, 1000);
  CNamedObject battle("battle");
  army->CombatStarted(&battle, 1);
  ASSERT_EQ(army->GetBattle(), &battle);
  const struct {
    i32 manoeuvre;
    bool moves;
  } cases[] = {{0, false}, {1, true}, {9, true}};
  for (const auto& c : cases) {
    army->DefaultLeader().manoeuvre = c.manoeuvre;
    const u32 before = SimRand().State();
    EXPECT_EQ(army->CanMoveAlongPath(301), c.moves) << c.manoeuvre;
    EXPECT_EQ(SimRand().State(), before) << c.manoeuvre;
  }
  army->ForgetCombat(&battle);
}

}  // namespace
}  // namespace qz::test
