// The builder's order of tries and the improvement plans' shared life:
// the province they choose, the state religion a bailiff needs, the money
// that starts the building.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "KingSupport.h"
#include "ai/economy/AIBuilder.h"
#include "ai/plans/AIImprovementPlans.h"
#include "country/object/Country.h"

namespace qz::test {
namespace {

// Checks the order in which improvements are tried and how an improvement plan runs from choosing
// a province to asking for the building. This helper feeds TryImprovements a list of rolls,
// answers 99 once they run out, and records each kind tried; succeedAt is the count of tries at
// which one succeeds, and -1 lets them all fail. The plan tests use a fake whose candidates,
// scores, price and permissions are plain fields, so a test can change them between two calls.
// There EvaluatePriority picks the province, Start asks for the money, and AddMoneyReserve
// triggers the build once the price is covered.
std::vector<int> Tries(f64 priceFactor, std::vector<int> rolls, int succeedAt = -1) {
  std::vector<int> tried;
  std::size_t next = 0;
  TryImprovements(
      priceFactor, [&] { return next < rolls.size() ? rolls[next++] : 99; },
      [&](int kind) {
        tried.push_back(kind);
        return static_cast<int>(tried.size()) == succeedAt;
      });
  return tried;
}

// Kinds: 0 bailiff, 1 city rights, 2 courthouse, 3 fortress, 4 conscription
// centre, 5 shipyard.
TEST(KingBuilder, APriceFactorOfAHalfTriesCityRightsFirstInBothOpeningSteps) {
  // All three walks end in the same tail 4, 3, 2, 1, 0. At a factor of 0.5 a first roll of 10 puts
  // 1, 3 and then 1 before it, a roll of 60 leaves just one 1, and at 0.1 that one is gone too.
  EXPECT_EQ(Tries(0.5, {10, 99}), (std::vector<int>{1, 3, 1, 4, 3, 2, 1, 0}));
  EXPECT_EQ(Tries(0.5, {60, 99}), (std::vector<int>{1, 4, 3, 2, 1, 0}));
  EXPECT_EQ(Tries(0.1, {60, 99}), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST(KingBuilder, TheDrawOpensTheWayAndEachFailedTryFallsThrough) {
  // The second roll picks where the chain 0, 2, 1, 3, 5 is entered: 3 enters at its start, 12 at
  // kind 1 and 70 at kind 5. What follows the entry point is tried in turn, and then the tail.
  EXPECT_EQ(Tries(0.1, {60, 3}), (std::vector<int>{0, 2, 1, 3, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(Tries(0.1, {60, 70}), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  // The first try that starts a plan ends the walk.
  EXPECT_EQ(Tries(0.1, {60, 12}, 2), (std::vector<int>{1, 3}));
}

// Scores and prices of the test's own over the provinces it names.
class FakeImprovementPlan : public CAIImprovementPlan {
 public:
  using CAIImprovementPlan::CAIImprovementPlan;
  int GetPlanType() const override { return 53; }

  std::vector<CProvince*> candidates;
  std::map<u32, f64> scores;
  bool technology = true;
  bool stateReligion = false;
  bool buildable = true;
  f32 price = 50.0f;
  std::vector<u32> requests;

 protected:
  bool HasTechnology(const CCountry& /*country*/) const override { return technology; }
  void Candidates(const CCountry& /*country*/, std::vector<CProvince*>& out) const override { out = candidates; }
  bool Score(const CCountry& /*country*/, const CProvince& province, f64& score) const override {
    const auto at = scores.find(province.provinceId);
    // A candidate without an entry in scores is refused, so erasing one takes that province out of
    // the next choice.
    if (at == scores.end()) return false;
    score = at->second;
    return true;
  }
  bool NeedsStateReligion() const override { return stateReligion; }
  f32 Price(const CCountry& /*country*/, const CProvince& /*province*/) const override { return price; }
  bool CanBuildAt(const CCountry& /*country*/, u32 /*id*/) const override { return buildable; }
  // The hook is const, so recording the request needs the cast; the tests create their plans as
  // non-const objects, which makes the write legal.
  void RequestAt(CCountry& /*country*/, u32 id) const override { const_cast<FakeImprovementPlan*>(this)->requests.push_back(id); }
};

class KingImprovementTest : public KingFixture {
 protected:
  // Candidates keep the order of the list passed in, which decides between equal scores.
  std::unique_ptr<FakeImprovementPlan> Plan(const std::vector<std::pair<u32, f64>>& scored) {
    auto plan = std::make_unique<FakeImprovementPlan>(king);
    plan->SetParent(king);
    for (const auto& [id, score] : scored) {
      plan->candidates.push_back(&Use(id));
      plan->scores[id] = score;
    }
    return plan;
  }
};

TEST_F(KingImprovementTest, EqualScoresKeepTheFirstAndAHigherOneWins) {
  auto plan = Plan({{12, 4.0}, {13, 4.0}, {14, 3.0}});
  plan->EvaluatePriority();
  EXPECT_FLOAT_EQ(plan->GetPriority(), 10.0f);
  EXPECT_EQ(plan->GetProvince(), &GetProvince(12));
  plan->scores[14] = 4.5;
  // ChooseProvince reads the scores afresh, so 4.5 now beats the two 4.0 without another
  // EvaluatePriority.
  EXPECT_EQ(plan->ChooseProvince(), &GetProvince(14));
}

TEST_F(KingImprovementTest, WithoutTechnologyOrACandidateThePlanIsNotWorthDoing) {
  auto plan = Plan({{12, 4.0}});
  plan->technology = false;
  plan->EvaluatePriority();
  // A priority of -1 marks a plan that is not worth doing.
  EXPECT_FLOAT_EQ(plan->GetPriority(), -1.0f);
  auto none = Plan({});
  none->EvaluatePriority();
  EXPECT_FLOAT_EQ(none->GetPriority(), -1.0f);
}

TEST_F(KingImprovementTest, AnImprovementPlanHasNoVirtualConstructorAndMakesNothingLikeItself) {
  auto plan = Plan({{12, 4.0}});
  EXPECT_EQ(plan->CreateLike(king), nullptr);
}

TEST_F(KingImprovementTest, ABailiffIsNotPlannedWhenTheBestProvinceHasAnotherFaith) {
  england->religion.stateReligion = 3;
  auto plan = Plan({{12, 9.0}, {13, 4.0}});
  GetProvince(12).religion = 4;
  GetProvince(13).religion = 3;
  plan->stateReligion = true;
  plan->EvaluatePriority();
  // The faith is tested on the best province alone: 13 has the right one, but the plan does not
  // fall back to it.
  EXPECT_FLOAT_EQ(plan->GetPriority(), -1.0f);
  GetProvince(12).religion = 3;
  plan->EvaluatePriority();
  EXPECT_FLOAT_EQ(plan->GetPriority(), 10.0f);
}

TEST_F(KingImprovementTest, MoneyHalfAThousandthShortBuildsAndAnUnsuitableProvinceIsChosenAgain) {
  player->InitCountrySpecifics();
  auto made = Plan({{12, 9.0}, {13, 4.0}});
  made->EvaluatePriority();
  // The unique_ptr lets go before AddChild, because the king's list holds the plan from here on.
  FakeImprovementPlan* plan = made.release();
  king->AddChild(plan);
  plan->Start();
  EXPECT_FLOAT_EQ(plan->MoneyRequested(), 50.0f);
  plan->AddMoneyReserve(49.9f);
  EXPECT_TRUE(plan->requests.empty());
  plan->scores.erase(12);
  plan->buildable = false;
  // 49.9 + 0.0995 = 49.9995, which is 0.0005 short of 50 and still counts as paid.
  plan->AddMoneyReserve(0.0995f);
  // The build was refused for 12, and 12 no longer has a score, so the choice falls on 13. It is
  // requested although buildable is still false.
  EXPECT_EQ(plan->requests, (std::vector<u32>{13}));
  EXPECT_TRUE(plan->IsFinished());
}

TEST_F(KingImprovementTest, NoProvinceLeftAtTheBuildCancelsThePlan) {
  player->InitCountrySpecifics();
  auto made = Plan({{12, 9.0}});
  made->EvaluatePriority();
  FakeImprovementPlan* plan = made.release();
  king->AddChild(plan);
  plan->Start();
  plan->scores.clear();
  // The refusal forces a new choice, and with no scores left there is none to make.
  plan->buildable = false;
  plan->AddMoneyReserve(50.0f);
  EXPECT_TRUE(plan->requests.empty());
  EXPECT_TRUE(plan->IsCancelled());
}

TEST_F(KingImprovementTest, TheBuilderRunsOnePlanAtATimeAndAWarCancelsIt) {
  player->InitCountrySpecifics();
  CAIBuilder* builder = nullptr;
  for (CAIAgent* child : king->Children()) {
    if (auto* found = dynamic_cast<CAIBuilder*>(child)) builder = found;
  }
  ASSERT_NE(builder, nullptr);
  EXPECT_TRUE(builder->IsStarted());
  auto made = Plan({{12, 9.0}});
  made->EvaluatePriority();
  FakeImprovementPlan* plan = made.release();
  // Plan() made the king its parent; it has to be the builder's before it joins the builder's
  // children.
  plan->SetParent(builder);
  builder->AddChild(plan);
  plan->Start();
  // England is named second here, so the war counts whichever side its country is on.
  builder->OnWarBetween(france->GetCountryId(), england->GetCountryId());
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_TRUE(builder->Children().empty());
}

}  // namespace
}  // namespace qz::test
