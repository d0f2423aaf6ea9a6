// The King's economy and arms plans: boosts, the manufactory plan, the unit
// build plans, and the King's steps that make them.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "KingSupport.h"
#include "ai/agents/AIChannels.h"
#include "ai/economy/KingEconomy.h"
#include "ai/plans/AIBoostPlans.h"
#include "ai/plans/AIBuildPlan.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/economy/LevelTables.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Relations.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/state/GlobalState.h"

namespace qz::test {
namespace {

// Drives the King's money and arms planning for England, with real plans and with a fake build
// plan whose prices, room and permission the tests set. A build plan is told what is wanted, is
// offered a province, works out the money pending for it, and orders a unit once AddMoneyReserve
// covers that; the unit's arrival or cancellation then settles the order. The King's own steps are
// run by hand: SetMilitaryTargets fills the targets that KeepBuildPlans compares with the forces,
// and SetBudget makes the boosts. Level tables and the global state are shared between tests, so
// TearDown resets them.
class KingEconomyTest : public KingFixture {
 protected:
  // Every land level: one strength a man and a gun, none a rider.
  void SetUp() override {
    KingFixture::SetUp();
    CLevelRow land;
    // The six factors are two sets of three, each in the order man, rider, gun; an arm's strength
    // draws on its entry in both sets.
    land.factor = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    LevelTable(kLandTech).Rows().assign(4, land);
  }
  void TearDown() override {
    // One test switches this on, and it would otherwise carry over into the tests after it.
    GlobalState().fantasy = 0;
    FreeLevelTables();
    KingFixture::TearDown();
  }
  template <class Plan>
  Plan* StartedPlan(f32 priority) {
    // Created with new and handed to the king by AddChild, so the tests do not delete it. Plans
    // that a test builds on the stack are not added as children.
    auto* plan = new Plan(king);
    plan->SetParent(king);
    plan->SetPriority(priority);
    king->AddChild(plan);
    plan->Start();
    return plan;
  }
  void DeclareWar() {
    england->relations->At(france->GetCountryId())->atWar = 1;
    // The country's own at-war flag is derived from its relations and has to be refreshed after
    // one of them changes. Only England's side of the relation is set.
    england->relations->UpdateAtWarFlag();
  }
};

// A build plan with prices, room and orders of the test's own.
class FakeBuildPlan : public CAIBuildPlan {
 public:
  // The three numbers are the size of one regiment: 1,000 men, 1,000 riders or 10 guns.
  explicit FakeBuildPlan(CAIAgent* owner, bool isArmy = true) : CAIBuildPlan(owner, {1000, 1000, 10}), army(isArmy) {}
  int GetPlanType() const override { return army ? 7 : 8; }
  using CAIBuildPlan::PlanOrders;

  // Prices are per man, rider and gun, so a regiment costs 10, 20 or 10 ducats.
  std::array<f32, 3> prices{0.01f, 0.02f, 1.0f};
  // Room is counted in regiments, whatever their arm.
  i32 capacity = 3;
  bool canBuild = true;
  bool army;
  // Holds men, riders and guns, not regiments; each entry belongs to the id at the same index in
  // ids.
  std::vector<std::array<i32, 3>> orders;
  std::vector<CObjectId> ids;
  int provinceRequests = 0;
  std::vector<CProvince*> returned;

 protected:
  bool IsArmyPlan() const override { return army; }
  f32 UnitCost(i32 a, i32 b, i32 c, u32 /*province*/) const override {
    return static_cast<f32>(a) * prices[0] + static_cast<f32>(b) * prices[1] + static_cast<f32>(c) * prices[2];
  }
  i32 ProvinceCapacity(const CProvince& /*province*/) const override { return capacity; }
  bool CanBuild(u32 /*province*/, i32 /*a*/, i32 /*b*/, i32 /*c*/) const override { return canBuild; }
  void OrderUnit(const CObjectId& id, i32 a, i32 b, i32 c, u32 /*province*/) override {
    orders.push_back({a, b, c});
    ids.push_back(id);
  }
  void RequestProvince() override { ++provinceRequests; }
  void ReturnProvince(CProvince& province) override { returned.push_back(&province); }

};

struct RoundingCase {
  i32 wanted;
  i32 regiments;
};

TEST_F(KingEconomyTest, WantedMenRoundToWholeRegimentsHalvesUp) {
  const RoundingCase cases[] = {{1499, 1}, {1500, 2}, {499, 0}, {500, 1}};
  for (const RoundingCase& c : cases) {
    // Not an army plan: that would fill the ten places with infantry and hide the rounding.
    FakeBuildPlan plan(king, false);
    plan.SetWanted({c.wanted, 0, 0});
    plan.PlanOrders(10);
    EXPECT_EQ(plan.Orders()[0], c.regiments) << c.wanted;
  }
}

// The wanted numbers are single men, riders and guns in whole regiments; a priority of -1 means
// that nothing is left to build.
struct ArmySetUpCase {
  f32 strength;
  i32 cavalryPresent;
  f32 shock;
  std::array<i32, 3> wanted;
  f32 priority;
};

TEST_F(KingEconomyTest, AnArmyPlanTurnsTheStrengthWantedIntoRegimentsOfRidersAndMen) {
  // A man of fire weight 1 is 0.5 + 0.5 strength, a rider 1 + 1 x the shock
  // weight; guns are out of reach below the third land level.
  CLevelRow land;
  land.factor = {0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f};
  // Replaces the rows from SetUp. All four levels are alike, so the result does not hang on the
  // level England has.
  LevelTable(kLandTech).Rows().assign(4, land);
  GlobalState().fantasy = 1;
  ASSERT_TRUE(england->HasCavalry());
  ASSERT_FALSE(england->HasArtillery());
  ASSERT_EQ(england->GetInfantryCount(), 0u);
  ASSERT_EQ(england->GetCavalryCount(), 0u);
  const ArmySetUpCase cases[] = {
      // A quarter of 10,000 is 2,500 riders: 3,000 (halves up) at 2 each,
      // and 10,000 - 6,000 = 4,000 men.
      {10000.0f, 0, 1.0f, {4000, 3000, 0}, 1.0f},
      // A shock weight above 1.1 wants 60 %: 6,000 riders at 2.2 leave no men.
      {10000.0f, 0, 1.2f, {0, 6000, 0}, 1.0f},
      // 2,600 riders already there cover the quarter.
      {10000.0f, 2600, 1.0f, {10000, 0, 0}, 1.0f},
      // 100 riders and 400 men round to nothing.
      {400.0f, 0, 1.0f, {0, 0, 0}, -1.0f},
  };
  for (const ArmySetUpCase& c : cases) {
    CAIBuildArmyPlan plan(king);
    plan.SetParent(king);
    // The arguments are the strength wanted, the men, riders and guns already present, the fire
    // weight and the shock weight.
    plan.SetUp(c.strength, {0, c.cavalryPresent, 0}, 1.0f, c.shock, nullptr);
    // In the second case 6,000 x 2.2 = 13,200 is more than the 10,000 asked for, and the men stop
    // at 0 instead of going negative. In the third the riders present lower only the riders
    // wanted, and the men still make up the full 10,000.
    EXPECT_EQ(plan.Wanted(), c.wanted) << c.strength << " " << c.shock;
    EXPECT_FLOAT_EQ(plan.GetPriority(), c.priority) << c.strength << " " << c.shock;
  }
}

TEST_F(KingEconomyTest, AProvincesCapacityIsSharedInArmOrderAndAnArmyPlanFillsItWithInfantry) {
  FakeBuildPlan army(king, true);
  army.SetWanted({2000, 2000, 10});
  army.PlanOrders(3);
  // Two regiments of men and two of riders are wanted, but there are three places: the men take
  // two, the riders the last one, and the guns get none.
  EXPECT_EQ(army.Orders(), (std::array<i32, 3>{2, 1, 0}));
  army.SetWanted({1000, 0, 0});
  army.PlanOrders(3);
  // One regiment is wanted and the two spare places go to infantry as well; the fleet plan below
  // leaves them empty.
  EXPECT_EQ(army.Orders(), (std::array<i32, 3>{3, 0, 0}));
  FakeBuildPlan fleet(king, false);
  fleet.SetWanted({1000, 0, 0});
  fleet.PlanOrders(3);
  EXPECT_EQ(fleet.Orders(), (std::array<i32, 3>{1, 0, 0}));
}

TEST_F(KingEconomyTest, AHundredthShortStillBuildsTwoHundredthsWait) {
  CProvince& province = Use(12);
  for (const f32 shortfall : {0.01f, 0.02f}) {
    auto* plan = StartedPlan<FakeBuildPlan>(65.0f);
    // With a single place there is no infantry to fill up with, and the price stays at one
    // regiment, 10 ducats.
    plan->capacity = 1;
    plan->SetWanted({1000, 0, 0});
    plan->ProvinceOffered(province);
    ASSERT_FLOAT_EQ(plan->Pending(), 10.0f);
    plan->AddMoneyReserve(10.0f - shortfall);
    // 0.015 lies between the two shortfalls, so the comparison does not rest on exact floats.
    EXPECT_EQ(plan->orders.size(), shortfall < 0.015f ? 1u : 0u) << shortfall;
    plan->Cancel();
  }
}

TEST_F(KingEconomyTest, OverbuiltArtilleryLowersTheCavalryStillWanted) {
  CProvince& province = Use(12);
  auto* plan = StartedPlan<FakeBuildPlan>(65.0f);
  plan->capacity = 6;
  // 5,400 riders round to 5 regiments and 5 guns to 1 (halves up), which uses all six places and
  // leaves none for extra infantry.
  plan->SetWanted({0, 5400, 5});
  // Strength per man, rider and gun is the rate for offsetting a surplus: 5 guns x 100 = 500, and
  // 500 / 2 = 250 riders.
  plan->SetStrengths({1.0f, 2.0f, 100.0f});
  plan->ProvinceOffered(province);
  plan->AddMoneyReserve(plan->Pending());
  ASSERT_EQ(plan->orders.size(), 1u);
  EXPECT_EQ(plan->orders[0], (std::array<i32, 3>{0, 5000, 10}));
  // Five guns too many are worth 250 riders: 5,400 - 5,000 - 250.
  EXPECT_EQ(plan->Wanted(), (std::array<i32, 3>{0, 150, 0}));
  EXPECT_EQ(plan->ProvincesInWork(), (std::vector<CProvince*>{&province}));
  ASSERT_EQ(plan->OrderedUnits().size(), 1u);
}

TEST_F(KingEconomyTest, AnArmOfNoStrengthTakesNoConversionAndNeverANaN) {
  CProvince& province = Use(12);
  auto* plan = StartedPlan<FakeBuildPlan>(65.0f);
  plan->capacity = 2;
  plan->SetWanted({1000, 0, 5});
  // Five guns too many are to be offset again, but a rider is worth 0 here and cannot serve as the
  // divisor. The men are already covered by the order, and the surplus does not push them below 0.
  plan->SetStrengths({1.0f, 0.0f, 100.0f});
  plan->ProvinceOffered(province);
  plan->AddMoneyReserve(plan->Pending());
  ASSERT_EQ(plan->orders.size(), 1u);
  EXPECT_EQ(plan->orders[0], (std::array<i32, 3>{1000, 0, 10}));
  EXPECT_EQ(plan->Wanted(), (std::array<i32, 3>{0, 0, 0}));
}

TEST_F(KingEconomyTest, LeftoverMoneyBuysMoreOfTheFirstArmWhileThereIsRoom) {
  CProvince& province = Use(12);
  auto* plan = StartedPlan<FakeBuildPlan>(65.0f);
  // An army plan would have filled the spare places with infantry when the province was offered,
  // raising the price and leaving no room for the leftover money.
  plan->army = false;
  plan->capacity = 4;
  plan->SetWanted({0, 1000, 0});
  plan->ProvinceOffered(province);  // 1 cavalry regiment, 20 ducats
  // Leftover 25: two infantry regiments of 10 each, within the room of 3.
  plan->AddMoneyReserve(45.0f);
  ASSERT_EQ(plan->orders.size(), 1u);
  // The extra regiments join the same order instead of making a second unit.
  EXPECT_EQ(plan->orders[0], (std::array<i32, 3>{2000, 1000, 0}));
}

TEST_F(KingEconomyTest, ARefusedBuildGivesTheProvinceAndAllMoneyBack) {
  CProvince& province = Use(12);
  auto* plan = StartedPlan<FakeBuildPlan>(65.0f);
  plan->canBuild = false;
  plan->SetWanted({1000, 0, 0});
  plan->ProvinceOffered(province);
  // Counted after the offer, so only the request that follows the refusal is measured.
  const int asked = plan->provinceRequests;
  // The three places are filled with infantry for 30 ducats, so 40 covers the price and the plan
  // gets as far as asking whether it can build.
  plan->AddMoneyReserve(40.0f);
  EXPECT_TRUE(plan->orders.empty());
  EXPECT_EQ(plan->returned, (std::vector<CProvince*>{&province}));
  EXPECT_FLOAT_EQ(plan->GetMoneyReserve(), 0.0f);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 0.0f);  // capped by a treasury of 0
  EXPECT_EQ(plan->provinceRequests, asked + 1);
}

TEST_F(KingEconomyTest, OnlyAnOrderedUnitIsTakenAndAnyAnswerIsTrue) {
  CProvince& province = Use(12);
  auto* plan = StartedPlan<FakeBuildPlan>(65.0f);
  plan->SetWanted({1000, 0, 0});
  plan->capacity = 1;
  plan->ProvinceOffered(province);
  plan->AddMoneyReserve(plan->Pending());
  ASSERT_EQ(plan->ids.size(), 1u);
  CLandUnit* stranger = Army(england, province.provinceId, 1000);
  // True says nothing about whose unit it was: the ordered unit is still outstanding and no
  // province has been given back.
  EXPECT_TRUE(plan->UnitReceived(*stranger));
  EXPECT_EQ(plan->OrderedUnits().size(), 1u);
  EXPECT_TRUE(plan->returned.empty());
  // A cancelled construction of a unit it did not order changes nothing.
  plan->ConstructionCancelled(*stranger);
  EXPECT_EQ(plan->OrderedUnits().size(), 1u);
  EXPECT_EQ(plan->Wanted(), (std::array<i32, 3>{0, 0, 0}));
}

TEST_F(KingEconomyTest, AnOrderedUnitGoesToTheParentAndTheLastOneFinishesThePlan) {
  CProvince& province = Use(12);
  auto* plan = StartedPlan<FakeBuildPlan>(65.0f);
  plan->SetWanted({1000, 0, 0});
  plan->capacity = 1;
  plan->ProvinceOffered(province);
  plan->AddMoneyReserve(plan->Pending());
  ASSERT_EQ(plan->ids.size(), 1u);
  CLandUnit* made = Army(england, province.provinceId, 1000);
  // The unit under the id the plan ordered.
  made->IdHolder().Unregister();
  ASSERT_TRUE(made->IdHolder().SetId(plan->ids[0]));
  EXPECT_TRUE(plan->UnitReceived(*made));
  EXPECT_EQ(made->GetAgent(), king);
  EXPECT_EQ(plan->returned, (std::vector<CProvince*>{&province}));
  // Nothing is wanted any more and no order is open, and only both together end the plan.
  EXPECT_TRUE(plan->IsFinished());
}

TEST_F(KingEconomyTest, ACancelledOrderIsWantedAgainAndItsProvinceGoesBack) {
  CProvince& province = Use(12);
  auto* plan = StartedPlan<FakeBuildPlan>(65.0f);
  plan->SetWanted({1000, 0, 0});
  plan->capacity = 1;
  plan->ProvinceOffered(province);
  plan->AddMoneyReserve(plan->Pending());
  ASSERT_EQ(plan->ids.size(), 1u);
  CLandUnit* made = Army(england, province.provinceId, 1000);
  made->IdHolder().Unregister();
  ASSERT_TRUE(made->IdHolder().SetId(plan->ids[0]));
  const int asked = plan->provinceRequests;
  plan->ConstructionCancelled(*made);
  // The order had brought the wanted men down to 0; cancelling puts its 1,000 back, and the plan
  // asks for a province again to build them in.
  EXPECT_EQ(plan->Wanted(), (std::array<i32, 3>{1000, 0, 0}));
  EXPECT_TRUE(plan->OrderedUnits().empty());
  EXPECT_EQ(plan->returned, (std::vector<CProvince*>{&province}));
  EXPECT_EQ(plan->provinceRequests, asked + 1);
}

// Letting go of an ordered unit clears only the plan's own hold: a unit
// another agent holds keeps that agent, whose lists still name it.
TEST_F(KingEconomyTest, AnOrderedUnitAnotherAgentHoldsKeepsItsAgentWhenThePlanLetsGo) {
  for (const bool cancelConstruction : {true, false}) {
    CProvince& province = Use(12);
    auto* plan = StartedPlan<FakeBuildPlan>(65.0f);
    plan->SetWanted({1000, 0, 0});
    plan->capacity = 1;
    plan->ProvinceOffered(province);
    plan->AddMoneyReserve(plan->Pending());
    ASSERT_EQ(plan->ids.size(), 1u);
    CLandUnit* made = Army(england, province.provinceId, 1000);
    made->IdHolder().Unregister();
    ASSERT_TRUE(made->IdHolder().SetId(plan->ids[0]));
    // The king takes the unit while it still stands in the plan's list of orders, so the plan lets
    // go of a unit that is no longer its own.
    CAIAgent::SetUnitAgent(*made, king);
    if (cancelConstruction) {
      plan->ConstructionCancelled(*made);
    } else {
      // Cancelling the whole plan lets go of its ordered units too, by a different way than a
      // single cancelled construction.
      plan->Cancel();
    }
    EXPECT_EQ(made->GetAgent(), king) << (cancelConstruction ? "cancelled construction" : "cancelled plan");
  }
}

TEST_F(KingEconomyTest, ACancelledConstructionReachesThePlanThatOrderedTheUnit) {
  CProvince& province = Use(12);
  auto* plan = StartedPlan<CAIBuildArmyPlan>(65.0f);
  plan->SetWanted({0, 0, 0});
  CLandUnit* made = Army(england, province.provinceId, 2000);
  // Not ordered by the plan: heard, and nothing changes.
  CAIAgent::SetUnitAgent(*made, plan);
  // The hook is a function pointer, and the test stops here instead of calling through null.
  ASSERT_NE(GetCountryHooks().unitConstructionCancelled, nullptr);
  GetCountryHooks().unitConstructionCancelled(made);
  EXPECT_EQ(plan->Wanted(), (std::array<i32, 3>{0, 0, 0}));
  // Here the agent was the plan itself, so the hold is cleared although the unit was not on its
  // list.
  EXPECT_EQ(made->GetAgent(), nullptr);
}

// --- boosts and the manufactory ------------------------------------------------------------

TEST_F(KingEconomyTest, ABoostWaitsForTwoHundredDucatsThenBoosts) {
  england->treasury = 500.0f;
  auto* plan = StartedPlan<CAIBoostStabilityPlan>(48.0f);
  EXPECT_FLOAT_EQ(plan->MoneyNeeded(), 200.0f);
  ASSERT_NE(plan->GetClaim(ai_resource::kMoney), nullptr);
  // The claim on the parent's money is for the full price from the start.
  EXPECT_FLOAT_EQ(plan->GetClaim(ai_resource::kMoney)->GetAmount(), 200.0f);
  // One ducat short of 200 must leave the plan waiting; the next call completes the sum, and the
  // boost uses up the whole reserve.
  plan->AddMoneyReserve(199.0f);
  EXPECT_FALSE(plan->IsFinished());
  plan->AddMoneyReserve(1.0f);
  EXPECT_TRUE(plan->IsFinished());
  EXPECT_FALSE(plan->IsCancelled());
  EXPECT_FLOAT_EQ(plan->GetMoneyReserve(), 0.0f);
}

TEST_F(KingEconomyTest, ABoostWhoseTestFailsCancelsAndItsMoneyGoesBackToTheKing) {
  england->treasury = 150.0f;  // below the boost's price: the test fails
  player->InitCountrySpecifics();
  ASSERT_TRUE(king->IsStarted());
  // Set by hand, because the plan was not made by the King's own step; the cancelled plan has to
  // clear it, or no other could be planned.
  king->stabilityPlanPending = 1;
  auto* plan = StartedPlan<CAIBoostStabilityPlan>(48.0f);
  // Moves 150 ducats from the king to the plan by hand, so that the pool shows later what came
  // back.
  king->SubMoneyReserve(150.0f);
  plan->AddMoneyReserve(150.0f);
  plan->AddMoneyReserve(50.0f);
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_EQ(king->stabilityPlanPending, 0);
  // What the plan held is the King's again (within the treasury).
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 150.0f);
}

TEST_F(KingEconomyTest, AManufactoryPlanEndsWithAWarOfItsCountryOnEitherSide) {
  player->InitCountrySpecifics();
  ASSERT_TRUE(king->IsStarted());
  for (const bool attacker : {true, false}) {
    auto* plan = new CAIFacilityPlan(king);
    plan->SetUp(*king, 12, 4);
    plan->SetPriority(30.0f);
    king->AddChild(plan);
    // The King's step would have set this; the plan's end must clear it on both passes, whichever
    // country is named first.
    king->manufactoryPlanPending = 1;
    plan->Start();
    const u32 us = england->GetCountryId();
    const u32 them = france->GetCountryId();
    NotifyAgents(ai_channel::kWar, attacker ? us : them, attacker ? them : us);
    EXPECT_TRUE(plan->IsCancelled()) << attacker;
    EXPECT_EQ(king->manufactoryPlanPending, 0) << attacker;
  }
}

TEST_F(KingEconomyTest, AManufactoryPlanKeepsNoStartDateWhereABoostKeepsToday) {
  player->InitCountrySpecifics();
  auto* plan = new CAIFacilityPlan(king);
  plan->SetUp(*king, 12, 4);
  king->AddChild(plan);
  plan->Start();
  EXPECT_TRUE(plan->IsStarted());
  // Day number 0 is a date that was not set, so a plan of this kind cannot be aged by its start
  // date.
  EXPECT_EQ(plan->GetStartDate().DayNumber(), 0);
  auto* boost = StartedPlan<CAIBoostStabilityPlan>(48.0f);
  EXPECT_EQ(boost->GetStartDate().DayNumber(), today.DayNumber());
}

TEST_F(KingEconomyTest, AManufactoryPlanUnderAnotherPlanKeepsItsOwnPriority) {
  auto* parent = StartedPlan<CAIBoostStabilityPlan>(48.0f);
  // Built on the stack and not added to the parent's children, so the parent has no hold on it
  // when it goes out of scope.
  CAIFacilityPlan plan(king);
  plan.SetUp(*parent, 12, 4);
  EXPECT_EQ(plan.GetParent(), parent);
  // The plan answers for its own priority and does not pass the question up to its parent.
  EXPECT_EQ(plan.GetPriorityHolder(), &plan);
}

TEST_F(KingEconomyTest, AManufactoryPlanThatCanNoLongerBuildCancelsOnceItsMoneyIsIn) {
  player->InitCountrySpecifics();
  auto* plan = new CAIFacilityPlan(king);
  plan->SetUp(*king, 12, 4);
  king->AddChild(plan);
  plan->Start();
  // Whether the province can take the building is not what stops the plan yet: one ducat short, it
  // goes on waiting.
  plan->AddMoneyReserve(plan->MoneyNeeded() - 1.0f);
  EXPECT_FALSE(plan->IsCancelled());
  plan->AddMoneyReserve(1.0f);
  EXPECT_TRUE(plan->IsCancelled());  // province 12 has no city to build in
}

// --- the King's steps ------------------------------------------------------------------------

TEST_F(KingEconomyTest, NoBoostIsPlannedAtWarOrOnASmallIncome) {
  player->InitCountrySpecifics();
  // 8 x 12 = 96 a year is too little for a boost, even in peace.
  england->lastMonthIncome = 8.0f;  // 96 a year
  england->treasury = 100.0f;
  SetBudget(*king);
  EXPECT_EQ(king->boostPlanPending, 0);
  // 240 a year is enough in the next test, which has the same treasury, so here only the war
  // stands in the way.
  england->lastMonthIncome = 20.0f;
  DeclareWar();
  SetBudget(*king);
  EXPECT_EQ(king->boostPlanPending, 0);
}

TEST_F(KingEconomyTest, ABoostIsPlannedInPeaceOnAGoodIncomeAndOnlyOneAtATime) {
  player->InitCountrySpecifics();
  england->lastMonthIncome = 20.0f;
  england->treasury = 100.0f;
  // Taken after InitCountrySpecifics, which gives the king children of its own.
  const std::size_t before = king->Children().size();
  SetBudget(*king);
  EXPECT_EQ(king->boostPlanPending, 1);
  EXPECT_EQ(king->Children().size(), before + 1);
  // The first boost is still pending, and that keeps the second call from adding another.
  SetBudget(*king);
  EXPECT_EQ(king->Children().size(), before + 1);
}

TEST_F(KingEconomyTest, InPeaceNoArmyBuildPlanAndALandlockedCountryNoFleetPlan) {
  player->InitCountrySpecifics();
  england->coastalShare = 0.0f;
  england->eraValue = 0;
  for (u32 id : {12u, 13u, 14u}) {
    Use(id);
    england->ownedProvinces.AddTail(IntToListValue(id));
  }
  SetMilitaryTargets(*king);
  // Entries 0 to 2 are the land targets and 3 to 5 the naval ones. Three owned provinces come to
  // 3,000 men, and no share of coast leaves no warships.
  EXPECT_EQ(king->targets[0], 3000);
  EXPECT_EQ(king->targets[3], 0);
  KeepBuildPlans(*king);
  // The 3,000 men are missing, but a shortfall alone does not start an army plan in peace.
  EXPECT_EQ(king->armyBuildPlan, nullptr);
  EXPECT_EQ(king->fleetBuildPlan, nullptr);
}

TEST_F(KingEconomyTest, AtWarTheShortfallMakesOneArmyBuildPlanAtSixtyFive) {
  player->InitCountrySpecifics();
  for (u32 id : {12u, 13u, 14u}) {
    Use(id);
    england->ownedProvinces.AddTail(IntToListValue(id));
  }
  DeclareWar();
  // Has to run before KeepBuildPlans, which works from the targets it finds on the king.
  SetMilitaryTargets(*king);
  KeepBuildPlans(*king);
  ASSERT_NE(king->armyBuildPlan, nullptr);
  EXPECT_EQ(king->armyBuildPlan->GetPlanType(), 7);
  EXPECT_FLOAT_EQ(king->armyBuildPlan->GetPriority(), 65.0f);
  CAIPlan* first = king->armyBuildPlan;
  KeepBuildPlans(*king);
  // The shortfall is still there, but the plan under way is kept and not replaced or doubled.
  EXPECT_EQ(king->armyBuildPlan, first);
}

TEST_F(KingEconomyTest, AFleetPlanAsksForAtMostTenShipsOfAKindAndAFinishedOneMakesRoomForTheNext) {
  player->InitCountrySpecifics();
  // Written directly instead of through SetMilitaryTargets, to ask for 25 ships of the first kind
  // and nothing else.
  king->targets = {0, 0, 0, 25, 0, 0};
  KeepBuildPlans(*king);
  auto* plan = dynamic_cast<CAIBuildFleetPlan*>(king->fleetBuildPlan);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->Wanted(), (std::array<i32, 3>{10, 0, 0}));
  EXPECT_FLOAT_EQ(plan->GetPriority(), 10.0f);
  plan->Finish();
  // The finished plan must be cleared from the king's pointer, because a plan found there keeps
  // the next from being made.
  EXPECT_EQ(king->fleetBuildPlan, nullptr);
  // No ship was built, so the shortfall stands and a new plan follows at once.
  KeepBuildPlans(*king);
  EXPECT_NE(king->fleetBuildPlan, nullptr);
  EXPECT_NE(king->fleetBuildPlan, plan);
}

TEST_F(KingEconomyTest, AnUnmetArmyClaimMakesABuildPlanButExplorersNone) {
  player->InitCountrySpecifics();
  auto* asking = NewPlan(50.0f);
  CAIArmyAccount claim(ai_resource::kArmies, asking);
  claim.SetAmount(5000.0f);
  // Kind 2 is the claim for explorers, which building regiments cannot meet; the same claim with
  // kind 0 is accepted below.
  claim.kind = 2;
  EXPECT_FALSE(MakeArmyBuildPlan(*king, *asking, claim));
  claim.kind = 0;
  const std::size_t before = asking->Children().size();
  EXPECT_TRUE(MakeArmyBuildPlan(*king, *asking, claim));
  // The build plan becomes a child of the plan that made the claim, not one of the king's own.
  ASSERT_EQ(asking->Children().size(), before + 1);
  EXPECT_EQ(asking->Children().back()->AsPlan()->GetPlanType(), 7);
}

// A galley counts a quarter of a warship, whole galleys only: 3 warships
// and 9 galleys weigh 3 + 2 = 5, 4 warships and 3 galleys 4 + 0 = 4.
TEST_F(KingEconomyTest, TheNavalThreatIsTheLargestFleetAmongTheRivals) {
  england->unitCounts[kWarships] = 3;
  england->unitCounts[kGalleys] = 9;
  france->unitCounts[kWarships] = 4;
  france->unitCounts[kGalleys] = 3;
  EXPECT_FLOAT_EQ(CountryNavalThreat({}), 0.0f);
  EXPECT_FLOAT_EQ(CountryNavalThreat({france}), 4.0f);
  // The largest single fleet counts and not the sum: 4 and 5 give 5, not 9.
  EXPECT_FLOAT_EQ(CountryNavalThreat({france, england}), 5.0f);
  // England and France are each other's rivals without a shared border.
  ASSERT_EQ(england->neighbourFlags[france->GetCountryId()], 0);
  EXPECT_EQ(RivalsOf(*england), (std::vector<const CCountry*>{france}));
  EXPECT_FLOAT_EQ(CountryNavalThreat(RivalsOf(*france)), 5.0f);
}

TEST_F(KingEconomyTest, AFleetDearerThanAYearsIncomeIsDisbandedInPeaceOnly) {
  CProvince& home = Use(12);
  CityIn(home, 0.0f);
  PortIn(home);  // a harbour without walls keeps the fleets
  england->ownedProvinces.AddTail(IntToListValue(12));
  CNavalUnit* fleet = Fleet(england, Use(900, 5).provinceId, 40);
  // With no income at all, the upkeep of 40 ships is more than a year brings in, which the
  // assertion below makes sure of.
  england->lastMonthIncome = 0.0f;
  ASSERT_GT(static_cast<f64>(fleet->GetMaintenance()), england->GetYearlyIncomeEstimate());
  EXPECT_EQ(UnitToDisband(*england), fleet);
  // The upkeep is as high as before, so the war alone saves the fleet. The harbour matters here,
  // since a fleet without one goes even at war.
  DeclareWar();
  EXPECT_EQ(UnitToDisband(*england), nullptr);
}

TEST_F(KingEconomyTest, WithoutAHarbourAnIdleFleetIsDisbandedEvenAtWarWhateverTheWalls) {
  CProvince& walled = Use(12);
  CityIn(walled, 3.0f);
  england->ownedProvinces.AddTail(IntToListValue(12));
  CNavalUnit* fleet = Fleet(england, Use(900, 5).provinceId, 2);
  // An income this high rules out the upkeep as the reason for disbanding.
  england->lastMonthIncome = 1000.0f;
  DeclareWar();
  EXPECT_EQ(UnitToDisband(*england), fleet);
  // Only the harbour is added, and the fleet stays; the walls, already there, made no difference.
  PortIn(walled);
  EXPECT_EQ(UnitToDisband(*england), nullptr);
}

// The relief from inflation goes to every machine in the amount's own body,
// the one size the others take for its type: sent in the money body, every
// client refused it and its inflation parted from the host's.
TEST_F(KingEconomyTest, InflationReliefGoesOutInTheBodyThePeersTake) {
  player->InitCountrySpecifics();
  england->inflation = 0.5f;
  france->inflation = 0.0f;
  const u32 franceController = GetControllerType(france->GetCountryId());
  SetControllerType(france->GetCountryId(), kControllerLocalHuman);
  int reliefs = 0;
  // The relief need not come with the first budget, so it is run up to 500 times and stops at the
  // first one seen. If none came, the count below fails the test instead of passing it unchecked.
  for (int i = 0; i < 500 && reliefs == 0; ++i) {
    SetBudget(*king);
    GetScheduler().ForEachEvent([&](CQZEvent& event) {
      if (event.GetType() != CQZEVT_INFLATION) return;
      ++reliefs;
      EXPECT_EQ(event.GetSize(), 24u);
      // Applies the check for received bodies to the event still waiting to go out, so type and
      // size are matched as a peer would match them.
      EXPECT_EQ(CheckReceivedBody({event.GetBodyBytes(), event.GetSize()}), BodyCheck::kGood);
    });
  }
  // The controller type is kept outside the fixture's countries and has to be put back for the
  // tests that follow.
  SetControllerType(france->GetCountryId(), franceController);
  EXPECT_GE(reliefs, 1);
}

}  // namespace
}  // namespace qz::test
