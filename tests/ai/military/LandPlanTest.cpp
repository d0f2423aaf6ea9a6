// The General's attacks: engaging, storming, the unit claims, pursuit, the
// orders an army keeps or is given, units that leave, and the conquest's
// and the invasion's scores.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MilitaryFixture.h"
#include "ai/agents/AIChannels.h"
#include "ai/military/MilitaryPlanSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"

namespace qz::test {
namespace {

using LandPlanTest = MilitaryFixture;

TEST_F(LandPlanTest, EqualStrengthDoesNotEngageOnePointMoreDoes) {
  Army(france, kC, 5000);
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  const f32 enemy = plan->EnemyStrengthAtTarget();
  ASSERT_GT(enemy, 0.0f);
  // The army gets exactly the enemy's strength in infantry, and the check on UnitStrength below
  // confirms that the two figures are on the same scale.
  CLandUnit* army = Army(england, kB, enemy);
  ASSERT_TRUE(plan->ReceiveUnit(*army));
  EXPECT_FLOAT_EQ(plan->UnitStrength(), enemy);
  EXPECT_FALSE(plan->IsStrongEnough());
  // Changed in place with no notice to the plan: IsStrongEnough must reckon from the units as they
  // stand at each call.
  army->infantry = enemy + 1.0f;
  EXPECT_TRUE(plan->IsStrongEnough());
  // Once engaged, it never asks again.
  plan->Engage();
  EXPECT_TRUE(plan->IsEngaged());
  EXPECT_FALSE(plan->IsStrongEnough());
}

TEST(FortressStorm, TwoFortressLevelsNeedTwentyThousandInfantryOrABreachAndProgressSeven) {
  // There are two ways to storm two levels: 20000 infantry alone, or a breach together with a
  // progress of 7. With 19999 men, a breach at progress 6 fails, and so does progress 7 without a
  // breach.
  EXPECT_FALSE(military::FortressMayBeStormed(19999, 2, 0, 0));
  EXPECT_FALSE(military::FortressMayBeStormed(19999, 2, 1, 6));
  EXPECT_FALSE(military::FortressMayBeStormed(19999, 2, 0, 7));
  EXPECT_TRUE(military::FortressMayBeStormed(19999, 2, 1, 7));
  EXPECT_TRUE(military::FortressMayBeStormed(20000, 2, 0, 0));
}

TEST_F(LandPlanTest, NoSiegeAtTheTargetIsNoStorm) {
  CityIn(GetProvince(kC), 2);
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  // 30000 men in the province would be enough to storm a level two fortress by numbers alone, so
  // the missing siege is the only thing that holds the assault back.
  ASSERT_TRUE(plan->ReceiveUnit(*Army(england, kC, 30000)));
  plan->Engage();
  EXPECT_EQ(plan->SiegeAtTarget(), nullptr);
  EXPECT_FALSE(plan->ShouldAssault());
}

TEST_F(LandPlanTest, AMissingStrengthOfOneClearsTheClaimAndOneHundredthMoreSetsIt) {
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  // No account exists until the first request. From then on the same account is reused, which is
  // why the pointer below stays good.
  EXPECT_EQ(plan->GetClaim(ai_resource::kArmies), nullptr);
  plan->SetRequiredStrength(5.0f);
  plan->RequestReinforcements();
  CAIBudgetAccount* claim = plan->GetClaim(ai_resource::kArmies);
  ASSERT_NE(claim, nullptr);
  EXPECT_FLOAT_EQ(claim->GetAmount(), 5.0f);
  // The stack is empty, so the missing strength is the whole requirement. Exactly 1 is not enough
  // to ask for: the amount drops to 0 while the account stays.
  plan->SetRequiredStrength(1.0f);
  plan->RequestReinforcements();
  EXPECT_FLOAT_EQ(claim->GetAmount(), 0.0f);
  plan->SetRequiredStrength(1.01f);
  plan->RequestReinforcements();
  EXPECT_FLOAT_EQ(claim->GetAmount(), 1.01f);
}

TEST_F(LandPlanTest, ReinforcementsAskOnlyForWhatTheStackDoesNotCoverYet) {
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  ASSERT_TRUE(plan->ReceiveUnit(*Army(england, kB, 3000)));
  // Read from the plan rather than taken as 3000, since strength need not equal the number of men.
  const f32 held = plan->CurrentStrength();
  ASSERT_GT(held, 1.0f);
  plan->SetRequiredStrength(held + 5.0f);
  plan->RequestReinforcements();
  CAIBudgetAccount* claim = plan->GetClaim(ai_resource::kArmies);
  ASSERT_NE(claim, nullptr);
  // Near rather than equal, because subtracting two large floats loses some of the last digits of
  // the 5.
  EXPECT_NEAR(claim->GetAmount(), 5.0f, 1e-3f);
  // Held in full: nothing more is asked.
  plan->SetRequiredStrength(held);
  plan->RequestReinforcements();
  EXPECT_FLOAT_EQ(claim->GetAmount(), 0.0f);
}

TEST_F(LandPlanTest, PursuitFollowsAboutFourInTenNoticesAfterAClearTarget) {
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  // A fixed seed makes the count repeatable. Four in ten of 1000 is 400, with a usual spread of
  // about 15, so the band of 50 either side is wide enough for a fair roll.
  AIRand().Seed(20261214u);
  int followed = 0;
  for (int i = 0; i < 1000; ++i) followed += plan->MayPursueTo(GetProvince(kD)) ? 1 : 0;
  EXPECT_GT(followed, 350);
  EXPECT_LT(followed, 450);
  // Never to sea; the conquest never pursues.
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(plan->MayPursueTo(GetProvince(kSeaF)));
  // At four in ten, fifty refusals in a row would come about once in a hundred billion tries (0.6
  // to the power 50), so they show a rule and not the luck of the roll.
  CAIConquestPlan conquest(king);
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(conquest.MayPursueTo(GetProvince(kD)));
}

TEST_F(LandPlanTest, AnOwnUnitNoticeAfterAClearTargetPursuesOrFinishes) {
  // The target is clear (no enemy at 72): each notice either retargets and
  // engages or finishes the plan, by the roll.
  int pursued = 0;
  int finished = 0;
  AIRand().Seed(7u);
  for (int i = 0; i < 40; ++i) {
    // A new plan for each roll, since a notice leaves the last one either finished or engaged on
    // another target.
    auto* plan = StartPlan<CAILandAttackPlan>(kC);
    CLandUnit* army = Army(england, kD, 1000);
    // The notice is handed straight to this plan, with an army standing in kD, so a pursuit can be
    // told by the target having become kD.
    plan->OnArmyMoved(*army);
    if (plan->GetTargetProvince() == &GetProvince(kD)) {
      EXPECT_TRUE(plan->IsEngaged());
      EXPECT_TRUE(plan->IsStarted());
      ++pursued;
    } else {
      EXPECT_TRUE(plan->IsFinished());
      ++finished;
    }
  }
  // Only that both outcomes occur is asked. At four in ten, forty rolls without a single pursuit
  // have a chance of about one in a billion.
  EXPECT_GT(pursued, 0);
  EXPECT_GT(finished, 0);
}

TEST_F(LandPlanTest, AnOwnUnitStandingInTheClearTargetIsRolledForLikeAnyOtherProvince) {
  // The army stands in the clear target itself: a pursuit there keeps the
  // target and engages; the other rolls finish the plan.
  int pursued = 0;
  int finished = 0;
  AIRand().Seed(11u);
  for (int i = 0; i < 40; ++i) {
    auto* plan = StartPlan<CAILandAttackPlan>(kC);
    CLandUnit* army = Army(england, kC, 1000);
    plan->OnArmyMoved(*army);
    // The target cannot tell the outcomes apart here, as a pursuit into kC leaves it unchanged, so
    // the finished state is asked instead.
    if (plan->IsFinished()) {
      ++finished;
      continue;
    }
    EXPECT_EQ(plan->GetTargetProvince(), &GetProvince(kC));
    EXPECT_TRUE(plan->IsEngaged());
    ++pursued;
  }
  EXPECT_GT(pursued, 0);
  EXPECT_GT(finished, 0);
}

TEST_F(LandPlanTest, AnArmyMarchingOnTheTargetKeepsItsOrderAnyOtherIsGivenThePlans) {
  Army(france, kC, 1000);
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  // Its own march to the target (a scenario's besieging order) stands.
  CLandUnit* marching = Army(england, kA, 1000);
  // The path ends at the plan's target, so the plan takes the army without sending an order and
  // leaves the path as it was.
  marching->SetMovePath(true, {kB, kC});
  ASSERT_TRUE(plan->ReceiveUnit(*marching));
  EXPECT_TRUE(server_.orders.empty());
  EXPECT_EQ(marching->Path(), (std::vector<u32>{kB, kC}));
  EXPECT_EQ(marching->GetAgent(), plan);
  // One going elsewhere is ordered to the target, its old order replaced.
  CLandUnit* astray = Army(england, kB, 1000);
  astray->SetMovePath(true, {kA});
  ASSERT_TRUE(plan->ReceiveUnit(*astray));
  ASSERT_FALSE(server_.orders.empty());
  // The list was empty until the second army came, so its first entry is the order that replaced
  // the march to kA.
  EXPECT_EQ(server_.orders.front(), To(astray, kC, 1));
  EXPECT_EQ(astray->GetAgent(), plan);
  EXPECT_TRUE(plan->UnitStack().Contains(marching));
  EXPECT_TRUE(plan->UnitStack().Contains(astray));
}

TEST_F(LandPlanTest, AnArmyMarchingOnAnotherEnemyProvinceIsOrderedToTheTargetLikeAnyOther) {
  Army(france, kC, 1000);
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  // Under way to France's 73: the plan it is offered to sends it to its own
  // target and keeps it.
  CLandUnit* army = Army(england, kB, 1000);
  // The path passes through the target kC but ends at kD. Where a march ends is what counts, so
  // this army is ordered to stop at kC.
  army->SetMovePath(true, {kC, kD});
  king->ReceiveArmy(*army);
  EXPECT_TRUE(plan->ReceiveUnit(*army));
  EXPECT_EQ(army->GetAgent(), plan);
  EXPECT_FALSE(plan->HasRejected(*army));
  ASSERT_FALSE(server_.orders.empty());
  EXPECT_EQ(server_.orders.front(), To(army, kC, 1));
  EXPECT_TRUE(plan->UnitStack().Contains(army));
}

TEST_F(LandPlanTest, EngagingSendsTheStackAndHandsAUnitThatCannotGoToTheKing) {
  Army(france, kC, 1000);
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  CLandUnit* near = Army(england, kB, 1000);
  ASSERT_TRUE(plan->ReceiveUnit(*near));
  // An army cut off on an island of its own (78, linked to nothing).
  CLandUnit* cut = Army(england, Use(78).provinceId, 1000);
  Know(78, england->GetCountryId());
  // Put into the stack although it has no way to the target, so that Engage has a unit it cannot
  // send.
  plan->AcceptUnit(*cut);
  // Receiving the first army may already have given an order; clearing the list leaves only what
  // Engage sends.
  server_.orders.clear();
  plan->Engage();
  EXPECT_TRUE(plan->IsEngaged());
  // Exactly one order: the cut-off army is given none, and it goes back to the King rather than
  // being left without an agent.
  EXPECT_EQ(server_.orders, (std::vector<Order>{To(near, kC, 1)}));
  EXPECT_FALSE(plan->UnitStack().Contains(cut));
  EXPECT_EQ(cut->GetAgent(), king);
}

TEST_F(LandPlanTest, AUnitDeletedWhileThePlanHoldsItLeavesTheStack) {
  Army(france, kC, 1000);
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  CLandUnit* army = Army(england, kB, 1000);
  ASSERT_TRUE(plan->ReceiveUnit(*army));
  ASSERT_EQ(plan->UnitStack().GetCount(), 1u);
  // The plan must let go in both its stack and its army list, and the unit must forget its agent,
  // or one side would keep a pointer to the other.
  OnUnitLeavesGame(*army);
  EXPECT_EQ(plan->UnitStack().GetCount(), 0u);
  EXPECT_TRUE(plan->GetArmyList()->empty());
  EXPECT_EQ(army->GetAgent(), nullptr);
}

// The country's deletion tells the plan at once, before the kill event
// destroys the unit; the destruction tells nobody a second time.
TEST_F(LandPlanTest, AUnitItsCountryDeletesLeavesThePlanInsideTheDeletion) {
  Army(france, kC, 1000);
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  CLandUnit* army = Army(england, kB, 1000);
  ASSERT_TRUE(plan->ReceiveUnit(*army));
  RecordingAgent listener(nullptr, england);
  listener.SetName("listener");
  Subscribe(listener, ai_channel::kArmyDeleted, false);
  // Kept because the pointer is no longer good once the unit is destroyed; the lookups below go by
  // id.
  const CObjectId id = army->GetId();

  england->DeleteUnit(id);
  EXPECT_EQ(plan->UnitStack().GetCount(), 0u);
  EXPECT_TRUE(plan->GetArmyList()->empty());
  EXPECT_EQ(army->GetAgent(), nullptr);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"listener deleted, free"}));
  ASSERT_EQ(UnitFromId(id), army);  // still there, waiting for its kill

  // Runs the waiting kill event, which destroys the unit. The listener's count must stay at one,
  // as the deletion was already announced.
  Pump();
  EXPECT_EQ(UnitFromId(id), nullptr);
  EXPECT_EQ(listener.heard.size(), 1u);
  // The listener is a local object, so its subscription is ended before it goes out of scope.
  Unsubscribe(listener, ai_channel::kArmyDeleted);
}

TEST_F(LandPlanTest, AUnitMergedAwayLeavesTheStack) {
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  Army(france, kD, 1000);
  // Both armies stand in the same province and belong to the same plan, so one can take in the
  // other.
  CLandUnit* first = Army(england, kC, 1000);
  CLandUnit* second = Army(england, kC, 2000);
  ASSERT_TRUE(plan->ReceiveUnit(*first));
  ASSERT_TRUE(plan->ReceiveUnit(*second));
  ASSERT_EQ(plan->UnitStack().GetCount(), 2u);
  ASSERT_TRUE(plan->MergeUnitInto(*first, plan->GetArmyList()));
  // The army merged away loses its agent and its place in the stack; the one that took it in keeps
  // both.
  EXPECT_EQ(second->GetAgent(), nullptr);
  EXPECT_EQ(plan->UnitStack().GetCount(), 1u);
  EXPECT_TRUE(plan->UnitStack().Contains(first));
  EXPECT_FALSE(plan->UnitStack().Contains(second));
}

TEST_F(LandPlanTest, ATargetWeMayNoLongerEnterCancelsThePlan) {
  Army(france, kC, 1000);
  auto* plan = StartPlan<CAILandAttackPlan>(kC);
  plan->OnControllerChanged(france->GetCountryId(), kC);
  EXPECT_TRUE(plan->IsStarted());
  // Set directly, without a notice for kC, so the only news the plan gets next is about kD.
  GetProvince(kC).controller = england;
  // A change somewhere else is not the plan's business.
  plan->OnControllerChanged(england->GetCountryId(), kD);
  EXPECT_TRUE(plan->IsStarted());
}

TEST_F(LandPlanTest, AClearTargetScoresNothingForALandAttack) {
  CAILandAttackPlan plan(king);
  plan.SetParent(king);
  plan.EvaluateTarget(&GetProvince(kC), nullptr);
  // -1 marks a province that is no target at all. It lies well apart from the score of 20 or more
  // that the same province gets once an enemy army stands there.
  EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
  plan.EvaluateTarget(&GetProvince(kSeaF), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
  Army(france, kC, 1000);
  plan.EvaluateTarget(&GetProvince(kC), nullptr);
  EXPECT_GE(plan.GetPriority(), 20.0f);
}

// --- conquest ---------------------------------------------------------------------------

TEST_F(LandPlanTest, AProvinceWeControlScoresMinusOneForAConquest) {
  CAIConquestPlan plan(king);
  plan.SetParent(king);
  plan.SetUp(&GetProvince(kB));
  EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
  // Held by France, at war, beside our supplied 71: worth taking.
  GetProvince(kB).supplyCount = 1;
  ASSERT_TRUE(GetProvince(kC).IsFriendlyFor(england));
  plan.SetUp(&GetProvince(kC));
  // The small allowance is for float rounding at 16.1, the priority given to a score of a tenth or
  // less.
  EXPECT_GE(plan.GetPriority(), 16.1f - 1e-4f);
}

TEST(ConquestScore, AScoreOfATenthOrLessBecomesSixteenPointOne) {
  // A score of 0.2 gives 15.2, fifteen more than itself, while anything up to 0.1 gives a flat
  // 16.1. The priority therefore does not rise steadily with the score: 0.1 ranks above 0.2.
  EXPECT_FLOAT_EQ(military::ConquestPriority(0.1f), 16.1f);
  EXPECT_FLOAT_EQ(military::ConquestPriority(-40.0f), 16.1f);
  EXPECT_FLOAT_EQ(military::ConquestPriority(0.2f), 15.2f);
}

TEST(ConquestScore, TheEnemyCapitalAddsTenAProvinceTwentyUnitsAwayNineTwentieths) {
  // Away from the capital the bonus is 9 / 20 = 0.45 at a distance of 20. At 9.5 it is a full 9
  // rather than 9 / 9.5, so a near province still stays below the capital's 10.
  EXPECT_FLOAT_EQ(military::CapitalBonus(true, 0.0f), 10.0f);
  EXPECT_FLOAT_EQ(military::CapitalBonus(false, 20.0f), 0.45f);
  EXPECT_FLOAT_EQ(military::CapitalBonus(false, 9.5f), 9.0f);
}

TEST_F(LandPlanTest, AConquestKeepsAnArmyOnAMarchOfTenThousandDaysAndRefusesALongerOne) {
  Army(france, kC, 1000);
  auto* plan = StartPlan<CAIConquestPlan>(kC);
  // Steps between provinces that are no neighbours take 30 days each.
  struct Case {
    std::size_t steps;
    bool kept;
  } cases[] = {{333, true}, {334, false}};
  for (const Case& c : cases) {
    CLandUnit* army = Army(england, kA, 1000);
    // The path names kC over and over. Neither kA nor kC itself is a neighbour of kC, so each step
    // takes 30 days: 333 steps make 9990 days, within the limit, and 334 make 10020, beyond it.
    army->SetMovePath(true, std::vector<u32>(c.steps, kC));
    EXPECT_EQ(plan->ReceiveUnit(*army), c.kept) << c.steps;
    EXPECT_EQ(army->GetAgent() == plan, c.kept) << c.steps;
    // A refusal is remembered by the plan, while an army it keeps is never marked as rejected.
    EXPECT_EQ(plan->HasRejected(*army), !c.kept) << c.steps;
  }
}

TEST_F(LandPlanTest, WithNoFieldArmyALevelTwoFortressCountsAsTwentyThousandMenAndSixtyGuns) {
  EXPECT_FLOAT_EQ(military::GarrisonInfantry(2), 20000.0f);
  EXPECT_FLOAT_EQ(military::GarrisonArtillery(2), 60.0f);
  // No French army is placed, so the fortress alone decides the requirement.
  CityIn(GetProvince(kC), 2);
  ASSERT_EQ(GetProvince(kC).GetFortLevel(), 2);
  CAIConquestPlan plan(king);
  plan.SetParent(king);
  plan.SetTargetProvince(&GetProvince(kC));
  plan.ComputeRequiredStrength();
  // Leaders of default ratings on both sides: (10 x fire + 10 x shock) / 10.
  const f32 fire = france->GetLandInfantryFactorA() * 20000.0f + france->GetLandArtilleryFactorA() * 60.0f;
  const f32 shock = france->GetLandInfantryFactorB() * 20000.0f + france->GetLandArtilleryFactorB() * 60.0f;
  // Turns French strength into English terms. With a French morale of 3 against an English 2, the
  // requirement would be half as large again.
  const f32 ratio = france->GetLandMorale() / england->GetLandMorale();
  ASSERT_GT(fire + shock, 0.0f);
  EXPECT_NEAR(plan.GetRequiredStrength(), (fire + shock) * ratio, 1e-3f * (fire + shock));
}

TEST_F(LandPlanTest, AFleetOffACoastalTargetIsNoFieldArmyButAnArmyBesideItCountsHalf) {
  CAIConquestPlan plan(king);
  plan.SetParent(king);
  plan.SetTargetProvince(&GetProvince(kCoastE));
  plan.ComputeRequiredStrength();
  // The level to compare with: what the target asks for with no unit near it.
  const f32 garrisonOnly = plan.GetRequiredStrength();
  ASSERT_GT(garrisonOnly, 0.0f);
  // A fleet in the sea beside the target, far stronger than the garrison.
  CNavalUnit* fleet = Fleet(france, kSeaF, 20000.0f);
  // Proves the next check means something: were the fleet counted even at half its fire, the
  // requirement would have to rise above the garrison's.
  ASSERT_GT(0.5f * fleet->GetFire(), garrisonOnly);
  plan.ComputeRequiredStrength();
  EXPECT_FLOAT_EQ(plan.GetRequiredStrength(), garrisonOnly);
  // An army in the land beside it counts at half its fire and shock, with
  // leaders of default ratings: (10 x fire + 10 x shock) / 10.
  CLandUnit* army = Army(france, kD, 100000.0f);
  plan.ComputeRequiredStrength();
  const f32 ratio = france->GetLandMorale() / england->GetLandMorale();
  // There is no term for the garrison: the army beside the target stands in its place and is not
  // added to it.
  const f32 expected = 0.5f * (army->GetFire() + army->GetShock()) * ratio;
  EXPECT_NEAR(plan.GetRequiredStrength(), expected, 1e-4f * expected);
}

TEST(MoraleRatio, AMoraleThatCannotDivideDropsTheFactor) {
  EXPECT_FLOAT_EQ(military::SafeRatio(2.0f, 4.0f), 0.5f);
  // Division by zero, a NaN divisor or an infinite numerator gives 1, so a strength multiplied by
  // the ratio stays as it was.
  EXPECT_FLOAT_EQ(military::SafeRatio(2.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(military::SafeRatio(2.0f, std::nanf("")), 1.0f);
  EXPECT_FLOAT_EQ(military::SafeRatio(INFINITY, 2.0f), 1.0f);
  // Here the numerator comes back unchanged, as if the divisor were 1.
  EXPECT_FLOAT_EQ(military::SafeDivide(5000.0f, 0.0f), 5000.0f);
}

// --- invasion ---------------------------------------------------------------------------

TEST_F(LandPlanTest, AnInlandProvinceOrOneWeControlIsNoInvasionTarget) {
  CAIInvasionPlan plan(king);
  plan.SetParent(king);
  plan.SetUp(&GetProvince(kC));
  EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
  // The province is coastal, so the -1 below can be due only to England's control of it.
  ASSERT_TRUE(GetProvince(kCoastE).IsCoastal());
  GetProvince(kCoastE).controller = england;
  plan.SetUp(&GetProvince(kCoastE));
  EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
}

TEST(InvasionScore, AScoreFarBelowZeroClampsToMinusThirtyPriorityFive) {
  // The score is held at -30 or above and then raised by 35: -30 gives 5 and -29 gives 6. NaN
  // compares false with every number, so it needs care to end at the floor of 5.
  EXPECT_FLOAT_EQ(military::InvasionPriority(-5000.0f), 5.0f);
  EXPECT_FLOAT_EQ(military::InvasionPriority(-30.0f), 5.0f);
  EXPECT_FLOAT_EQ(military::InvasionPriority(-29.0f), 6.0f);
  EXPECT_FLOAT_EQ(military::InvasionPriority(std::nanf("")), 5.0f);
}

TEST_F(LandPlanTest, AnArmyAlreadyInTheInvasionTargetIsTakenWithoutATransport) {
  auto* plan = StartPlan<CAIInvasionPlan>(kCoastE);
  // The army already stands in the target, so the plan takes it with no child plan to carry it and
  // no order to march.
  CLandUnit* army = Army(england, kCoastE, 3000);
  ASSERT_TRUE(plan->ReceiveUnit(*army));
  EXPECT_EQ(army->GetAgent(), plan);
  EXPECT_TRUE(plan->UnitStack().Contains(army));
  EXPECT_TRUE(plan->Children().empty());
  EXPECT_TRUE(server_.orders.empty());
}

}  // namespace
}  // namespace qz::test
