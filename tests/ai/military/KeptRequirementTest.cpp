// The strength a plan requires, as a King's hand-out keeps it: every answer
// the same as working it out afresh while armies come and go and targets
// change, and nothing kept outside the hand-out.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "MilitaryFixture.h"
#include "ai/military/MilitaryPlanSupport.h"
#include "country/object/Country.h"

namespace qz::test {
namespace {

class KeptRequirementTest : public MilitaryFixture {
 protected:
  // The plans go while their King is still there.
  void TearDown() override {
    owned_.clear();
    MilitaryFixture::TearDown();
  }

  u32 Pick(u32 n) { return std::uniform_int_distribution<u32>(0, n - 1)(rng_); }
  u32 AnyLand() { return kFixtureLand[Pick(static_cast<u32>(kFixtureLand.size()))]; }
  CCountry* AnyOwner() { return Pick(2) == 0 ? england : france; }

  // One random change: a new army, one of them marching on, or a plan
  // turned to another target.
  void ChangeSomething(const std::vector<CAIMilitaryPlan*>& plans) {
    const u32 roll = Pick(8);
    if (roll == 0) {
      plans[Pick(static_cast<u32>(plans.size()))]->SetTargetProvince(&GetProvince(AnyLand()));
      return;
    }
    if (armies_.empty() || roll < 3) {
      armies_.push_back(Army(AnyOwner(), AnyLand(), static_cast<f32>(500 + 250 * Pick(20)),
                             static_cast<f32>(100 * Pick(5)), static_cast<f32>(Pick(12))));
      return;
    }
    armies_[Pick(static_cast<u32>(armies_.size()))]->MoveToProvince(AnyLand());
  }

  // Each plan's requirement as reckoned, against the same worked out afresh.
  static void ExpectEveryRequirementFresh(const std::vector<CAIMilitaryPlan*>& plans, int step) {
    for (CAIMilitaryPlan* plan : plans) {
      plan->ReckonRequiredStrength();
      const f32 reckoned = plan->GetRequiredStrength();
      plan->ComputeRequiredStrength();
      ASSERT_EQ(military::Bits(reckoned), military::Bits(plan->GetRequiredStrength()))
          << "step " << step << ", target " << plan->GetTargetProvince()->provinceId;
    }
  }

  template <class Plan>
  Plan* Aimed(u32 target) {
    auto* plan = new Plan(king);
    plan->SetParent(king);
    plan->SetTargetProvince(&GetProvince(target));
    owned_.emplace_back(plan);
    return plan;
  }

  std::mt19937 rng_{20261217u};
  std::vector<CLandUnit*> armies_;
  std::vector<std::unique_ptr<CAIMilitaryPlan>> owned_;
};

TEST_F(KeptRequirementTest, EveryReckoningWithinAHandOutIsTheFreshOneThroughRandomMarches) {
  CityIn(GetProvince(kC), 2);
  const std::vector<CAIMilitaryPlan*> plans{Aimed<CAIConquestPlan>(kC), Aimed<CAILandAttackPlan>(kD),
                                            Aimed<CAIConquestPlan>(kCoastE), Aimed<CAIInvasionPlan>(kPortH)};
  const military::CHostileMemoScope scope(england);
  for (int step = 0; step < 400; ++step) {
    // Now and then the same provinces are reckoned again with no change.
    if (step % 5 != 0) ChangeSomething(plans);
    ASSERT_NO_FATAL_FAILURE(ExpectEveryRequirementFresh(plans, step));
  }
}

TEST_F(KeptRequirementTest, WithinAHandOutAnArmyStrengthenedInPlaceIsNotCountedAgainButOneComingIs) {
  CLandUnit* army = Army(france, kC, 1000);
  CAILandAttackPlan* plan = Aimed<CAILandAttackPlan>(kC);
  const military::CHostileMemoScope scope(england);
  plan->ReckonRequiredStrength();
  const f32 before = plan->GetRequiredStrength();
  ASSERT_GT(before, 0.0f);
  // In place, as nothing does while a King hands out its units: kept.
  army->infantry = 3000;
  plan->ReckonRequiredStrength();
  EXPECT_EQ(military::Bits(plan->GetRequiredStrength()), military::Bits(before));
  // An army come beside the target changes a list around it: afresh.
  Army(france, kB, 1000);
  plan->ReckonRequiredStrength();
  const f32 after = plan->GetRequiredStrength();
  plan->ComputeRequiredStrength();
  EXPECT_EQ(military::Bits(after), military::Bits(plan->GetRequiredStrength()));
  EXPECT_GT(after, before);
}

TEST_F(KeptRequirementTest, OutsideAHandOutAnArmyStrengthenedInPlaceIsCountedAfresh) {
  CLandUnit* army = Army(france, kC, 1000);
  CAILandAttackPlan* plan = Aimed<CAILandAttackPlan>(kC);
  f32 before = 0.0f;
  {
    const military::CHostileMemoScope scope(england);
    plan->ReckonRequiredStrength();
    before = plan->GetRequiredStrength();
    ASSERT_GT(before, 0.0f);
  }
  army->infantry = 3000;
  plan->ReckonRequiredStrength();
  EXPECT_GT(plan->GetRequiredStrength(), before);
  // Nor is a later hand-out's answer the earlier one's.
  const military::CHostileMemoScope scope(england);
  army->infantry = 5000;
  plan->ReckonRequiredStrength();
  const f32 later = plan->GetRequiredStrength();
  plan->ComputeRequiredStrength();
  EXPECT_EQ(military::Bits(later), military::Bits(plan->GetRequiredStrength()));
}

}  // namespace
}  // namespace qz::test
