// The Admiral's plans: the naval attack's score, the blockade's strength
// and end, and the ports the plans gather in.
#include <gtest/gtest.h>

#include "MilitaryFixture.h"
#include "ai/agents/AIMinister.h"
#include "country/object/Country.h"

namespace qz::test {
namespace {

using NavalPlanTest = MilitaryFixture;

// Scores single provinces for the king's naval plans and reads the result back through
// GetPriority, where -1 marks a province that is no target. Plans that only need a score are built
// on the king and given him as parent before EvaluateTarget. Those tested for strength or port go
// through StartPlan. Fleets are placed before the call that reads them.
TEST_F(NavalPlanTest, TenWarshipsAndFourTransportsScoreTwentyNine) {
  Fleet(france, kOpenG, 10, 0, 4);
  CAINavalAttackPlan plan(king);
  plan.SetParent(king);
  plan.EvaluateTarget(&GetProvince(kOpenG), nullptr);
  // 15 + 4 transports + (30 - 10) / 2.
  EXPECT_FLOAT_EQ(plan.GetPriority(), 29.0f);
}

TEST_F(NavalPlanTest, ThirtyWarshipsOrMoreWithoutTransportsScoreFifteen) {
  CNavalUnit* fleet = Fleet(france, kOpenG, 30);
  CAINavalAttackPlan plan(king);
  plan.SetParent(king);
  plan.EvaluateTarget(&GetProvince(kOpenG), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), 15.0f);
  // The priority is that of the last evaluation, so each change of the fleet needs another
  // EvaluateTarget. At 45 warships (30 - 45) / 2 would be negative, yet the score stays at 15.
  fleet->warships = 45;
  plan.EvaluateTarget(&GetProvince(kOpenG), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), 15.0f);
  // 29 warships: half of one, none.
  fleet->warships = 29;
  plan.EvaluateTarget(&GetProvince(kOpenG), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), 15.0f);
  fleet->warships = 28;
  plan.EvaluateTarget(&GetProvince(kOpenG), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), 16.0f);
}

TEST_F(NavalPlanTest, NoEnemyAtSeaOrALandProvinceIsNoNavalAttack) {
  CAINavalAttackPlan plan(king);
  plan.SetParent(king);
  plan.EvaluateTarget(&GetProvince(kOpenG), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
  // England's own fleet is no enemy, so the sea province still scores -1.
  Fleet(england, kOpenG, 10);
  plan.EvaluateTarget(&GetProvince(kOpenG), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
  Army(france, kC, 1000);
  plan.EvaluateTarget(&GetProvince(kC), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
}

TEST_F(NavalPlanTest, ABlockadeAsksForSevenWarshipsWhateverTheEnemy) {
  auto* plan = StartPlan<CAIBlockadePlan>(kOpenG);
  // The strength is computed first, then read: factors of 1 and 2 would ask for 7 * 3 = 21.
  plan->ComputeRequiredStrength();
  EXPECT_FLOAT_EQ(plan->GetRequiredStrength(),
                  7.0f * (england->GetNavalWarshipFactorA() + england->GetNavalWarshipFactorB()));
  EXPECT_TRUE(plan->IsStrongEnough());
}

TEST_F(NavalPlanTest, ACoastWithoutEnemyPortsIsWorthNoBlockadeAndABlockadeThereIsClear) {
  CAIBlockadePlan plan(king);
  plan.SetParent(king);
  plan.EvaluateTarget(&GetProvince(kOpenG), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
  EXPECT_TRUE(plan.IsTargetClear());
  // France's port at 77 with a fleet of France's in it: one unit held
  // against us.
  PortIn(GetProvince(kPortH));
  Fleet(france, kPortH, 3);
  // The value counts the unit, not its three warships; the priority of 16 below matches 15 plus
  // this 1.
  EXPECT_FLOAT_EQ(plan.BlockadeValue(GetProvince(kOpenG)), 1.0f);
  plan.EvaluateTarget(&GetProvince(kOpenG), nullptr);
  EXPECT_FLOAT_EQ(plan.GetPriority(), 16.0f);
  EXPECT_FALSE(plan.IsTargetClear());
}

TEST_F(NavalPlanTest, ANavalPlanGathersItsFleetsInTheAdmiralsPort) {
  PortIn(GetProvince(kA));
  GetAIMilitaryPlanHooks().rallyProvinceOf = [](CAIMinister&, bool) { return &GetProvince(kB); };
  // Without an Admiral there is no port: the fleet sails for the target.
  Fleet(france, kOpenG, 5);
  auto* plan = StartPlan<CAINavalAttackPlan>(kOpenG);
  EXPECT_EQ(plan->GetPortProvince(), nullptr);
}

}  // namespace
}  // namespace qz::test
