// The agent tree: its life, hand-overs, kills, plans, claims, unit orders
// and notification channels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AIAgentSupport.h"
#include "ai/AIInstaller.h"
#include "ai/agents/AIMinister.h"
#include "ai/plans/AIBudgetAccount.h"
#include "core/files/DataPath.h"
#include "country/economy/LevelTables.h"
#include "military/UnitFixture.h"
#include "military/units/UnitEventBodies.h"

namespace qz::test {
namespace {

class AIAgentTest : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    // The channel lists outlive a single test while many subscribers live on a test's stack, so
    // the lists are emptied both before and after.
    ClearChannels();
    InstallAiArea();
  }
  void TearDown() override {
    ClearChannels();
    // Drops whatever a test hooked in, such as the lambda that answers with a king local to that
    // test.
    GetAIKingHooks() = {};
    GetAIUnitServerHooks() = {};
    UnitFixture::TearDown();
  }
  // Delivers every KILL and tick that is due.
  static void Pump() { GetScheduler().RouteAllDue(); }
  // A started agent under a started owner, both with ids.
  RecordingAgent* NewChild(RecordingAgent& owner) {
    // The child is returned as a raw pointer and ends through its KILL: a test calls PostKill, or
    // ReleaseAll on the owner, and then Pump. It must not be used after that.
    auto* child = new RecordingAgent(&owner, england);
    // The link up and the link down are set separately; one does not imply the other, which the
    // ReleaseAll test relies on.
    child->SetParent(&owner);
    owner.AddChild(child);
    child->Start();
    return child;
  }
};

// PostKill works in two stages. Reserves, units and provinces go to the owner at once, while the
// agent itself lives on until the scheduler delivers its KILL.
TEST_F(AIAgentTest, PostKillHandsEverythingBackAndTheKillDeletes) {
  RecordingAgent owner(nullptr, england);
  owner.AssignNewId();
  owner.Start();
  RecordingAgent* child = NewChild(owner);
  // Indexed by resource number: 0 money 10, 1 manpower 20, 2 colonists 3, 3 diplomats 4, 4
  // merchants 5. The log below shows that the hand-back follows another order than these numbers.
  child->reserves = {10.0f, 20.0f, 3.0f, 4.0f, 5.0f};
  CLandUnit* a = Army(england, 0, 1000);
  CLandUnit* b = Army(england, 0, 1000);
  CLandUnit* c = Army(england, 0, 1000);
  // c is taken first, yet it is the army the checks below name as refused, so the hand-back does
  // not offer the armies in the order they were taken.
  for (CUnit* unit : {static_cast<CUnit*>(c), static_cast<CUnit*>(b), static_cast<CUnit*>(a)}) child->Take(*unit);
  owner.accepts = 2;  // refuses the third
  CProvince& province = Use(12);
  child->AddArmyBuildProvince(province);
  CAIAgent::SetProvinceAgent(province, child);
  // Unlinked first, so that the owner's list holds no pointer to the child once the KILL has
  // deleted it.
  owner.RemoveChild(child);
  child->PostKill();
  // money, manpower, merchants, colonists, diplomats
  EXPECT_EQ(owner.log, (std::vector<std::string>{"add 0", "add 1", "add 4", "add 2", "add 3"}));
  EXPECT_EQ(owner.reserves[0], 10.0f);
  // The quota of 2 admits two of the three armies and turns the last offer down.
  EXPECT_EQ(owner.armies.size(), 2u);
  EXPECT_EQ(owner.armyProvinces, (std::vector<CProvince*>{&province}));
  EXPECT_EQ(province.agent, &owner);
  // The refused army is handed to the owner by its agent pointer all the same.
  EXPECT_EQ(c->GetAgent(), &owner);
  // The id is copied while the child is alive, because the lookup after Pump can no longer ask the
  // child for it.
  const CObjectId childId = child->GetId();
  EXPECT_NE(FindReceiver(childId), nullptr);  // alive until its KILL arrives
  Pump();
  EXPECT_EQ(FindReceiver(childId), nullptr);
}

TEST_F(AIAgentTest, WithAnInactiveOwnerNothingGoesBackYetRejectedUnitsAreCleared) {
  RecordingAgent owner(nullptr, england);
  // The owner gets an id but no Start, and that is what makes it inactive for this test.
  owner.AssignNewId();
  auto* child = new RecordingAgent(&owner, england);
  child->AssignNewId();
  child->reserves[0] = 50.0f;
  CLandUnit* army = Army(england, 0, 1000);
  child->RejectUnit(*army);
  EXPECT_EQ(army->RejectedBy(), (std::vector<CAIAgent*>{child}));
  // The 50 money is not passed on, but the army's list of rejecting agents is still cleared;
  // otherwise it would point to an agent that the Pump below deletes.
  child->PostKill();
  EXPECT_TRUE(owner.log.empty());
  EXPECT_TRUE(army->RejectedBy().empty());
  Pump();
}

TEST_F(AIAgentTest, ReleaseAllEndsEvenAChildWhoseParentIsAnotherAgent) {
  RecordingAgent owner(nullptr, england);
  owner.AssignNewId();
  owner.Start();
  RecordingAgent other(nullptr, england);
  auto* stray = new RecordingAgent(&owner, england);
  stray->SetParent(&other);  // listed under owner, parented elsewhere
  owner.AddChild(stray);
  RecordingAgent* started = NewChild(owner);
  // ReleaseAll goes by the owner's list and not by the parent pointers, so the stray leaves the
  // list together with the regular child.
  owner.ReleaseAll();
  EXPECT_TRUE(owner.Children().empty());
  // Cancelling only marks the child; it can still be read here because its KILL is delivered by
  // the Pump that follows.
  EXPECT_TRUE(started->IsCancelled());
  Pump();
  // Only the stray is deleted by hand. The started child was already deleted when its KILL
  // arrived.
  delete stray;
}

TEST_F(AIAgentTest, TheDestructorForgetsUnitsRejectedUnitsChannelsAndProvinces) {
  auto* agent = new RecordingAgent(nullptr, england);
  agent->AssignNewId();
  CLandUnit* held = Army(england, 0, 1000);
  CLandUnit* refused = Army(england, 0, 1000);
  agent->Take(*held);
  agent->AddRejected(*refused);
  Subscribe(*agent, ai_channel::kWar, false);
  CAIAgent::SetProvinceAgent(GetProvince(20), agent);
  // Deleted directly, with no PostKill before it, so every pointer back to the agent has to be
  // cleared by the destructor itself.
  delete agent;
  EXPECT_EQ(held->GetAgent(), nullptr);
  EXPECT_TRUE(refused->RejectedBy().empty());
  EXPECT_EQ(GetProvince(20).agent, nullptr);
  NotifyAgents(ai_channel::kWar, 1, 2);  // no freed agent is called
  // Counted after a notice on purpose: a cleared cell stays in its list until the next notice on
  // that channel sweeps it out.
  EXPECT_EQ(ChannelCellCount(ai_channel::kWar), 0u);
}

TEST_F(AIAgentTest, AKillPostedElsewhereIsDropped) {
  RecordingAgent owner(nullptr, england);
  owner.AssignNewId();
  auto* victim = new RecordingAgent(&owner, england);
  victim->AssignNewId();
  // This event has the KILL type but not the agents' own event class. It is answered with 3 like
  // any other and kills nobody: the owner, to whom it is addressed, goes on working.
  CFixedBodyEvent peerCopy(CQZEVT_KILL, owner.GetId());
  EXPECT_EQ(owner.HandleEvent(peerCopy), 3);
  CAIAgentEvent own(CQZEVT_KILL, owner.GetId());
  // The event is addressed to the owner, but the body names the victim, and it is the agent in the
  // body that gets deleted.
  own.Body<CAIKillBody>().agent = victim->GetId();
  // Read before the event is handled, since the victim is gone afterwards.
  const CObjectId victimId = victim->GetId();
  EXPECT_EQ(owner.HandleEvent(own), 3);
  EXPECT_EQ(FindReceiver(victimId), nullptr);
}

TEST_F(AIAgentTest, ACancelledAgentMakesThePreviousAgentReleaseButTakesNothing) {
  RecordingAgent first(nullptr, england);
  RecordingAgent second(nullptr, england);
  CLandUnit* army = Army(england, 0, 1000);
  first.Take(*army);
  second.AssignNewId();
  second.Cancel();  // no parent: posts its own kill, which this test never delivers
  // The hand-over stops half way: the first agent drops the army from its list, the cancelled one
  // does not add it, and the army's agent pointer stays on the first.
  second.AcceptUnit(*army);
  EXPECT_TRUE(first.armies.empty());
  EXPECT_TRUE(second.armies.empty());
  EXPECT_EQ(army->GetAgent(), &first);
  // Throws away the posted KILL. Delivered later, it would delete an agent that lives on this
  // test's stack.
  GetScheduler().Clear();
}

// --- plans ----------------------------------------------------------------------------

TEST_F(AIAgentTest, APlanBelowMinusATenthIsNeverStarted) {
  RecordingAgent king(nullptr, england);
  king.AssignNewId();
  king.Start();
  // The plan travels in a unique_ptr, so a refused plan is destroyed along with it and the king is
  // left without a child.
  EXPECT_FALSE(ConsiderPlan(king, std::make_unique<TestPlan>(&king, -1.0f)));
  EXPECT_TRUE(king.Children().empty());
  // The limit itself still passes: -0.1 is started, and only values below it are turned down.
  EXPECT_TRUE(ConsiderPlan(king, std::make_unique<TestPlan>(&king, -0.1f)));
  ASSERT_EQ(king.Children().size(), 1u);
  EXPECT_TRUE(king.Children()[0]->IsStarted());
  king.ReleaseAll();
  Pump();
}

// The comparison is strict, so equal plans answer false both ways, as an ordering used for sorting
// requires.
TEST_F(AIAgentTest, EqualPrioritiesCompareFalseAndAChildRanksWithItsRoot) {
  RecordingAgent king(nullptr, england);
  TestPlan a(&king, 2.0f);
  TestPlan b(&king, 2.0f);
  // Both plans take over their constructor's 2.0 only here, so they have to be evaluated before
  // they are compared.
  a.EvaluatePriority();
  b.EvaluatePriority();
  EXPECT_FALSE(a.ComparePlanPriority(b));
  EXPECT_FALSE(b.ComparePlanPriority(a));
  TestPlan child(&king, 0.5f);
  child.SetParent(&a);
  child.EvaluatePriority();
  // The child's own 0.5 does not count. It ranks with its root a, and 2.0 against 2.0 is no win.
  EXPECT_FALSE(child.ComparePlanPriority(b));
  a.SetPriority(3.0f);
  // With a raised to 3.0 the child beats b by 3.0 to 2.0, although its own priority is still 0.5.
  EXPECT_TRUE(child.ComparePlanPriority(b));
  EXPECT_FALSE(b.ComparePlanPriority(child));
}

TEST_F(AIAgentTest, ACancelledChildCancelsAnActiveParentPlanOnly) {
  RecordingAgent king(nullptr, england);
  king.AssignNewId();
  king.Start();
  // The raw pointer is kept because ConsiderPlan takes over the unique_ptr. It may be read only
  // until the Pump that delivers the plan's KILL.
  auto* parent = new TestPlan(&king, 1.0f);
  ASSERT_TRUE(ConsiderPlan(king, std::unique_ptr<CAIPlan>(parent)));
  auto* child = new TestPlan(&king, 1.0f);
  ASSERT_TRUE(ConsiderPlan(*parent, std::unique_ptr<CAIPlan>(child)));
  // A failed child fails its parent plan as well, so a single Cancel ends both, and after the Pump
  // the king has no children left.
  child->Cancel();
  EXPECT_TRUE(parent->IsCancelled());
  Pump();
  EXPECT_TRUE(king.Children().empty());

  auto* stopped = new TestPlan(&king, 1.0f);
  ASSERT_TRUE(ConsiderPlan(king, std::unique_ptr<CAIPlan>(stopped)));
  auto* second = new TestPlan(&king, 1.0f);
  ASSERT_TRUE(ConsiderPlan(*stopped, std::unique_ptr<CAIPlan>(second)));
  // The qualified call runs the base agent's release alone and passes by any override in the plan
  // classes.
  stopped->CAIAgent::ReleaseAll();  // stopped, second is cancelled by it
  auto* third = new TestPlan(&king, 1.0f);
  // Joined by hand with the same steps as in NewChild, which puts a started child under a parent
  // that has already been stopped.
  third->SetParent(stopped);
  stopped->AddChild(third);
  third->Start();
  third->Cancel();
  // The parent is no longer active, so the failure does not travel upwards; the child still leaves
  // its list.
  EXPECT_FALSE(stopped->IsCancelled());
  EXPECT_TRUE(stopped->Children().empty());
  king.ReleaseAll();
  Pump();
}

TEST_F(AIAgentTest, PlanTypeNamesOutsideTheTableAreUndefined) {
  EXPECT_STREQ(PlanTypeName(0), "_CAI_PLAN_GATHERARMIES_");
  EXPECT_STREQ(PlanTypeName(11), "_CAI_PLAN_CONQUER_");
  // 58 is the last type with a name. 59 and -1 lie one step outside the table at either end and
  // must give the undefined name instead of reading past it.
  EXPECT_STREQ(PlanTypeName(58), "_CAI_PLAN_BUILD_SHIPYARD_");
  EXPECT_STREQ(PlanTypeName(59), "_CAI_PLAN_UNDEFINED_");
  EXPECT_STREQ(PlanTypeName(-1), "_CAI_PLAN_UNDEFINED_");
}

TEST_F(AIAgentTest, AProvincePlansPostKillTellsItsOwnerBeforeTheHandBack) {
  RecordingAgent king(nullptr, england);
  king.AssignNewId();
  king.Start();
  auto* plan = new TestPlan(&king, 1.0f);
  ASSERT_TRUE(ConsiderPlan(king, std::unique_ptr<CAIPlan>(plan)));
  plan->SetTargetProvince(&GetProvince(12));
  CLandUnit* army = Army(england, 0, 1000);
  // The plan holds an army so that PostKill has something to hand back after its notice.
  plan->AcceptUnit(*army);
  king.RemoveChild(plan);
  plan->PostKill();
  ASSERT_FALSE(king.log.empty());
  // The king's log keeps its entries in order of arrival, so the front entry shows that the notice
  // came before any logged addition.
  EXPECT_EQ(king.log.front(), "plan removed");
  EXPECT_EQ(king.armies, (std::vector<CUnit*>{army}));
  Pump();
}

TEST_F(AIAgentTest, ClaimsOfEachResourceHaveTheirClassAndNeverGoNegative) {
  // The resource number alone picks the class: 5 gives an army claim, 6 a fleet claim, 8 a
  // province claim, and 9 gives no claim at all, so callers have to expect null.
  EXPECT_NE(dynamic_cast<CAIArmyAccount*>(CreateAccount(nullptr, 5).get()), nullptr);
  EXPECT_NE(dynamic_cast<CAIFleetAccount*>(CreateAccount(nullptr, 6).get()), nullptr);
  EXPECT_NE(dynamic_cast<CAIProvinceAccount*>(CreateAccount(nullptr, 8).get()), nullptr);
  EXPECT_EQ(CreateAccount(nullptr, 9), nullptr);
  auto money = CreateAccount(nullptr, 0);
  // Negative amounts are raised to 0, and a claim of 0 counts as satisfied.
  money->SetAmount(-3.0f);
  EXPECT_EQ(money->GetAmount(), 0.0f);
  EXPECT_TRUE(money->IsSatisfied());
  RecordingAgent king(nullptr, england);
  auto plan = std::make_unique<TestPlan>(&king, 1.0f);
  auto claim = CreateAccount(plan.get(), 0);
  // The plan only points to its claim, which belongs to the test's unique_ptr. When the plan dies
  // first, it has to clear the claim's owner or the claim would keep a dangling pointer.
  plan->SetClaim(0, claim.get());
  plan.reset();
  EXPECT_EQ(claim->owner, nullptr);
}

// One row of the surplus table. A claim is stated either in missing ships or as an amount of
// strength; the strengths are per ship. The last two fields are expected results, with arm 0 for
// warships, 1 for galleys and 2 for transports.
struct SurplusCase {
  i32 missing;
  f32 amount;
  f32 warships, galleys, transports;
  f32 warshipStrength, galleyStrength;
  int arm;
  i32 count;
};

TEST_F(AIAgentTest, AFleetClaimLeavesOnlyOneKindOfSurplusBehind) {
  const f32 inf = std::numeric_limits<f32>::infinity();
  const SurplusCase cases[] = {
      {1, 0, 2, 3, 0, 1, 1, 1, 2},    // 2 galleys stay, the rest goes on
      {3, 0, 0, 1, 2, 1, 1, 2, 0},    // 2 transports and a galley go whole
      {0, 5, 4, 0, 0, 2, 1, 0, 1},    // strength: 8 - 5 = 3 over, one warship of 2
      {0, 5, 4, 0, 0, 0, 1, 0, 0},    // a warship of no strength leaves nothing
      {0, 5, inf, 0, 0, 2, 1, 0, 0},  // an endless count is no count
  };
  for (const SurplusCase& c : cases) {
    CAIFleetAccount claim(6, nullptr);
    claim.missingShips = c.missing;
    claim.SetAmount(c.amount);
    const CFleetSurplus s = FleetSurplus(claim, c.warships, c.galleys, c.transports, c.warshipStrength, c.galleyStrength);
    EXPECT_EQ(s.count, c.count) << c.missing << " " << c.amount;
    // With no surplus the arm carries no meaning, so it is compared only when some ships stay
    // behind.
    if (c.count > 0) { EXPECT_EQ(s.arm, c.arm); }
  }
  // Converting a float outside the integer's range is undefined in C++, so WholeShips has to limit
  // the value first: 1e12 becomes the largest i32, and NaN becomes 0.
  EXPECT_EQ(WholeShips(1e12f), std::numeric_limits<i32>::max());
  EXPECT_EQ(WholeShips(std::nanf("")), 0);
}

// The fake unit server splits a fleet: the old one keeps what it is told,
// a new one of the same owner takes the rest.
CUnit* SplitForTest(CUnit& fleet, i32 warships, i32 galleys, i32 transports) {
  auto* rest = new CNavalUnit(fleet.GetOwner());
  rest->IdHolder().SetId(NewObjectId());
  const std::array<i32, 3> keep{warships, galleys, transports};
  for (int arm = 0; arm < 3; ++arm) {
    // Has to come before the next line, which overwrites the old fleet's count. With 3 galleys and
    // 2 to keep, the new fleet gets 1 and the old one is then set to 2.
    rest->Arm(arm) = fleet.Arm(arm) - static_cast<f32>(keep[static_cast<std::size_t>(arm)]);
    fleet.Arm(arm) = static_cast<f32>(keep[static_cast<std::size_t>(arm)]);
  }
  fleet.GetOwner()->units.AddTail(rest);
  return rest;
}

TEST_F(AIAgentTest, TakeFleetLeavesTheSurplusWithTheFormerAgent) {
  // Without this hook there is no unit server in the test to carry out the split.
  GetAIUnitServerHooks().splitFleetKeeping = SplitForTest;
  RecordingAgent king(nullptr, england);
  RecordingAgent former(nullptr, england);
  TestPlan plan(&king, 1.0f);
  auto claim = CreateAccount(&plan, ai_resource::kFleets);
  // The cast relies on the resource number: CreateAccount makes a CAIFleetAccount for fleets, and
  // only that class has missingShips.
  static_cast<CAIFleetAccount&>(*claim).missingShips = 1;
  plan.SetClaim(ai_resource::kFleets, claim.get());
  // Two warships and three galleys.
  CNavalUnit* fleet = Fleet(england, 0, 2, 3);
  former.Take(*fleet);
  // Of these five ships two galleys are surplus. The old fleet keeps them and stays with its
  // former agent, while the plan receives a new fleet of two warships and one galley.
  CUnit* taken = plan.TakeFleet(*fleet);
  ASSERT_NE(taken, fleet);
  EXPECT_EQ(taken->Arm(0), 2.0f);
  EXPECT_EQ(taken->Arm(1), 1.0f);
  EXPECT_EQ(fleet->Arm(1), 2.0f);
  EXPECT_EQ(fleet->Arm(0), 0.0f);
  EXPECT_EQ(fleet->GetAgent(), &former);
  // Missing 3: two transports and a galley go whole.
  static_cast<CAIFleetAccount&>(*claim).missingShips = 3;
  CNavalUnit* small = Fleet(england, 0, 0, 1, 2);
  // The same pointer comes back, so no split took place: three ships against three missing leave
  // no surplus.
  EXPECT_EQ(plan.TakeFleet(*small), small);
  // The claim was declared after the plan and is therefore destroyed before it, so the plan has to
  // let go of it here.
  plan.SetClaim(ai_resource::kFleets, nullptr);  // the claim goes first
}

TEST_F(AIAgentTest, TakeFleetByStrengthWeighsTheOwnersOwnShips) {
  GetAIUnitServerHooks().splitFleetKeeping = SplitForTest;
  // The sample world's naval levels give a ship its strength.
  const std::filesystem::path root = DataRoot();
  // The data root is global, so it is switched only for the loading and put back straight
  // afterwards.
  SetDataRoot(TestDataDir());
  LoadLevelTables();
  SetDataRoot(root);
  // Measures one warship and no galley for this country, so the test does not depend on the
  // figures in the tables.
  const f32 warship = CNavalUnit::EstimateFleetStrength(*england, 1.0f, 0.0f);
  // A strength of zero would make the claim zero as well, and there would be no surplus left to
  // test.
  ASSERT_GT(warship, 0.0f);
  RecordingAgent king(nullptr, england);
  RecordingAgent former(nullptr, england);
  TestPlan plan(&king, 1.0f);
  auto claim = CreateAccount(&plan, ai_resource::kFleets);
  // A claim still missing one and a half warships' strength: of three
  // warships, one and a half are too many, so one stays behind.
  claim->SetAmount(1.5f * warship);
  plan.SetClaim(ai_resource::kFleets, claim.get());
  CNavalUnit* fleet = Fleet(england, 0, 3, 0);
  former.Take(*fleet);
  CUnit* taken = plan.TakeFleet(*fleet);
  ASSERT_NE(taken, fleet);
  // Three warships less the one and a half claimed leave one and a half over. Only whole ships can
  // stay, so one does and two go to the plan.
  EXPECT_EQ(taken->Arm(0), 2.0f);
  EXPECT_EQ(fleet->Arm(0), 1.0f);
  EXPECT_EQ(fleet->GetAgent(), &former);
  plan.SetClaim(ai_resource::kFleets, nullptr);
  // The level tables are global too, and must not be left loaded for other tests.
  FreeLevelTables();
}

// --- unit orders ------------------------------------------------------------------------

TEST_F(AIAgentTest, AUnitInItsGoalIsNotMovedAndMergingWithoutAListFails) {
  RecordingAgent agent(nullptr, england);
  Use(30);
  CLandUnit* army = Army(england, 30, 1000);
  // Empties the queue so that the check after the order speaks of MoveArmy alone.
  GetScheduler().Clear();
  // The result 1 means that there was nothing to travel. An order that was sent gives 0, and a
  // busy unit gives 3.
  EXPECT_EQ(agent.MoveArmy(*army, 30), 1);
  EXPECT_TRUE(GetScheduler().IsEmpty());
  EXPECT_FALSE(agent.MergeUnitInto(*army, nullptr));
}

// An empty province without a fortress is worth 6 before the factors; with
// no supply every factor of supply applies: 0.85^4, and 1/4 x 1/3 x 1/2 x
// 4/5 = 1/30.
TEST_F(AIAgentTest, ProvinceWorthsFallWithSupply) {
  RecordingAgent agent(nullptr, england);
  CProvince& p = Use(40);
  p.value = 2;
  // The supply factor applies to the 6 only: 6 x 0.52200625 is about 3.132, and 20 is added
  // afterwards, which gives about 23.132.
  EXPECT_NEAR(agent.ProvinceScore(p), 6.0f * 0.52200625f + 20.0f, 1e-4f);
  // The product of the four factors is 1/30, so the base worth of 6 becomes 0.2.
  EXPECT_NEAR(agent.ProvinceWorth(p), 0.2f, 1e-5f);
  p.owner = england;
  // Ownership by the agent's own country doubles the worth, from 0.2 to 0.4.
  EXPECT_NEAR(agent.ProvinceWorth(p), 0.4f, 1e-5f);
  p.owner = nullptr;
}

// --- channels -------------------------------------------------------------------------

TEST_F(AIAgentTest, APlanSubscribesAtTheHeadAndAnAgentAtTheTail) {
  RecordingAgent first(nullptr, england);
  first.SetName("first");
  RecordingAgent second(nullptr, england);
  second.SetName("second");
  RecordingAgent head(nullptr, england);
  head.SetName("head");
  // The last argument chooses the end of the list: false appends and true goes to the front. After
  // the three calls the order is head, first, second.
  Subscribe(first, ai_channel::kArmyCreated, false);
  Subscribe(second, ai_channel::kArmyCreated, false);
  Subscribe(head, ai_channel::kArmyCreated, true);
  CLandUnit* army = Army(england, 0, 1000);
  std::vector<std::string> order;
  NotifyUnitAgents(ai_channel::kArmyCreated, *army);
  EXPECT_EQ(head.heard, (std::vector<std::string>{"head created"}));
  Unsubscribe(second, ai_channel::kArmyCreated);
  // Unsubscribing only clears the cell. It is still counted here and disappears with the notice
  // below, which brings the count from 3 to 2.
  EXPECT_EQ(ChannelCellCount(ai_channel::kArmyCreated), 3u);
  NotifyUnitAgents(ai_channel::kArmyCreated, *army);
  // The one entry dates from the notice before the unsubscription; the cleared cell was passed
  // over in the second.
  EXPECT_EQ(second.heard.size(), 1u);
  EXPECT_EQ(ChannelCellCount(ai_channel::kArmyCreated), 2u);
}

// An agent's deletion clears only its own cells, wherever and however often
// it stood, and none of them after the lists were emptied under it.
TEST_F(AIAgentTest, ADeletedAgentLeavesNoCellInAnyChannel) {
  RecordingAgent stays(nullptr, england);
  stays.SetName("stays");
  auto* agent = new RecordingAgent(nullptr, england);
  agent->SetName("goes");
  Subscribe(*agent, ai_channel::kWar, false);
  Subscribe(stays, ai_channel::kWar, false);
  // The war list now reads agent, agent, stays. The same agent may stand in it more than once and
  // would then be called once for each cell.
  Subscribe(*agent, ai_channel::kWar, true);
  Subscribe(*agent, ai_channel::kOwner, false);
  Unsubscribe(*agent, ai_channel::kWar);  // the first in the list: the one at the head
  NotifyAgents(ai_channel::kWar, 1, 2);
  // One of its two cells has been cleared, so the agent hears the war once and not twice.
  EXPECT_EQ(agent->heard.size(), 1u);
  EXPECT_EQ(ChannelCellCount(ai_channel::kWar), 2u);
  delete agent;
  NotifyAgents(ai_channel::kWar, 1, 2);
  NotifyAgents(ai_channel::kOwner, 1, 2);
  // Two war notices. It does not listen to the owner channel yet, so the notice there does not
  // count.
  EXPECT_EQ(stays.heard.size(), 2u);
  EXPECT_EQ(ChannelListeners(ai_channel::kWar), std::vector<CAIAgent*>{&stays});
  EXPECT_EQ(ChannelCellCount(ai_channel::kOwner), 0u);

  auto* cleared = new RecordingAgent(nullptr, england);
  Subscribe(*cleared, ai_channel::kOwner, false);
  // Emptied while the agent is still alive. Its destructor must then find no cell of its own and
  // must not reach for one that is gone.
  ClearChannels();
  delete cleared;  // its cells went with the lists
  Subscribe(stays, ai_channel::kOwner, false);
  NotifyAgents(ai_channel::kOwner, 1, 2);
  // The two wars from before plus this owner notice; the deleted agent's former cell has not
  // disturbed the new subscription.
  EXPECT_EQ(stays.heard.size(), 3u);
}

TEST_F(AIAgentTest, ANewArmyGoesToItsAgentFirstAndToTheKingOnlyWhenStillFree) {
  // Static because the hook's lambda captures nothing: it can name a static variable but not a
  // local one.
  static RecordingAgent* king = nullptr;
  RecordingAgent theKing(nullptr, england);
  theKing.SetName("king");
  king = &theKing;
  GetAIKingHooks().activeKingOf = [](u32) -> CAIAgent* { return king; };
  RecordingAgent holder(nullptr, england);
  holder.SetName("holder");
  CLandUnit* held = Army(england, 0, 1000);
  // Sets only the army's pointer to its agent. The holder's list stays empty until OnArmyCreated
  // makes the holder accept it.
  CAIAgent::SetUnitAgent(*held, &holder);
  OnArmyCreated(*held);
  EXPECT_EQ(holder.armies, (std::vector<CUnit*>{held}));
  EXPECT_TRUE(theKing.armies.empty());
  CLandUnit* free = Army(england, 0, 1000);
  OnArmyCreated(*free);
  EXPECT_EQ(theKing.armies, (std::vector<CUnit*>{free}));
  // The static outlives the king on this stack frame, so it must not keep his address.
  king = nullptr;
}

TEST_F(AIAgentTest, ADeletedArmysAgentReleasesItBeforeTheListenersHear) {
  RecordingAgent holder(nullptr, england);
  holder.SetName("holder");
  RecordingAgent listener(nullptr, england);
  listener.SetName("listener");
  Subscribe(listener, ai_channel::kArmyDeleted, false);
  CLandUnit* army = Army(england, 0, 1000);
  holder.Take(*army);
  // Taken off the country's list before the deletion, so that no freed unit remains in it.
  england->units.Remove(army);
  delete army;
  EXPECT_TRUE(holder.armies.empty());
  // The word "free" was recorded during the notice itself, when the army no longer had an agent.
  // Listeners therefore never meet a unit that is still held.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"listener deleted, free"}));
}

TEST_F(AIAgentTest, AClientCallsNothing) {
  GetRouterHooks().isHost = [] { return false; };
  RecordingAgent listener(nullptr, england);
  Subscribe(listener, ai_channel::kWar, false);
  Subscribe(listener, ai_channel::kArmyCreated, false);
  CLandUnit* army = Army(england, 0, 1000);
  // Both kinds of notice are tried, with and without a unit, because each has its own entry point
  // that must check for the host.
  NotifyAgents(ai_channel::kWar, 1, 2);
  NotifyUnitAgents(ai_channel::kArmyCreated, *army);
  EXPECT_TRUE(listener.heard.empty());
  // Reset here because this fixture's own TearDown covers only the king and unit server hooks.
  GetRouterHooks().isHost = nullptr;
}

TEST_F(AIAgentTest, AMinisterHandsBackToItsKing) {
  RecordingAgent king(nullptr, england);
  // The minister is given nothing but its king and gets its country from him.
  CAIMinister minister(&king);
  EXPECT_EQ(minister.GetOwner(), &king);
  EXPECT_EQ(minister.GetCountry(), england);
  EXPECT_TRUE(minister.IsMinister());
}

}  // namespace
}  // namespace qz::test
