// The peacetime defence and its garrisons: the strength asked for, the
// provinces chosen, the garrison's score and its end in a war; and the
// military plans kept in a save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../AISaveSupport.h"
#include "MilitaryFixture.h"
#include "ai/king/KingSave.h"
#include "country/object/Country.h"
#include "country/province/Territory.h"
#include "military/units/UnitHooks.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

// Checks the King's peacetime defence through plans built by hand over a small English territory.
// Territory links provinces to land_ and must run before StartDefence, which sets the plan up from
// the territory's first province. DistributeGarrisons then adds garrison plans as children, and
// Garrisons reads them back. The supply hook answers from one static number, so assigning Supply()
// changes the troop limit of all provinces at once. The save tests write the plans to text, clear
// the running King away and compare what is taken up again.
class DefencePlanTest : public MilitaryFixture {
 protected:
  void SetUp() override {
    MilitaryFixture::SetUp();
    // Enough supply everywhere unless a test says otherwise.
    GetUnitHooks().supplyValue = [](const CProvince&, const CCountry*, bool) { return Supply(); };
    // The static outlives a single test, so it is set back here; otherwise a limit of 0 left by
    // one test would lower the scores and powers of the next.
    Supply() = 40;
  }
  void TearDown() override {
    // Territory made the provinces point at land_, a member that dies with the fixture, so the
    // pointers are cleared while land_ still lists them.
    for (CProvince* province : land_.provinces) province->territory = nullptr;
    ForgetSavedKings();
    MilitaryFixture::TearDown();
  }
  // Held in a function so that the hook's lambda, which captures nothing, can still reach it.
  static i32& Supply() {
    static i32 supply = 40;
    return supply;
  }
  // England's territory of the given provinces.
  CTerritory& Territory(const std::vector<u32>& ids) {
    // The order of the ids matters, since the first becomes the province StartDefence plans from.
    // A second call in the same test adds to the same territory.
    for (u32 id : ids) {
      Hold(id, england);
      land_.provinces.push_back(&GetProvince(id));
      GetProvince(id).territory = &land_;
    }
    return land_;
  }
  // Needs a territory with at least one province, because front() of an empty list is undefined.
  // The factor goes in before SetUp, so the wanted strength is held to the right income cap.
  CAIDefencePlan* StartDefence(CTerritory& territory, f32 factor) {
    auto* plan = new CAIDefencePlan(king);
    plan->SetParent(king);
    plan->SetStrengthFactor(factor);
    plan->SetUp(territory.provinces.front(), &territory);
    king->AddChild(plan);
    plan->Start();
    return plan;
  }
  // A garrison of the King's in the province, started with the power.
  CAIGarrisonPlan* StartGarrison(u32 province, f32 power) {
    // Hangs directly under the King with a power of the test's choosing, so no defence plan has to
    // select the province first.
    auto* garrison = new CAIGarrisonPlan(king);
    garrison->SetParent(king);
    garrison->SetUp(&GetProvince(province));
    king->AddChild(garrison);
    garrison->StartWithPower(power);
    return garrison;
  }
  std::vector<CAIGarrisonPlan*> Garrisons(const CAIDefencePlan& plan) const {
    std::vector<CAIGarrisonPlan*> out;
    // Takes children of the garrison class whether cancelled or not, so a count of one after
    // planning again means the old garrison has left the children.
    for (CAIAgent* child : plan.Children()) {
      if (auto* garrison = dynamic_cast<CAIGarrisonPlan*>(child)) out.push_back(garrison);
    }
    return out;
  }

  CTerritory land_{CTerritory::kLand};
};

TEST_F(DefencePlanTest, AThreatBelowFiveThousandAsksFiveThousandByMoraleButNeverAboveTheIncomeCap) {
  CTerritory& land = Territory({kA, kB});
  // Towns, not colonies: a home territory.
  CCity townA;
  CCity townB;
  townA.SetPopulation(20000.0f);
  townA.SetLocation(kA);
  townB.SetPopulation(20000.0f);
  townB.SetLocation(kB);
  // The income must be large enough that with a factor of 1 the cap, income x 10000, lies above
  // 5000 / morale; otherwise the first strength expected below would be the cap.
  england->lastMonthIncome = 250.0f;
  const f32 morale = england->GetLandMorale();
  const f32 income = static_cast<f32>(england->GetYearlyIncomeEstimate());
  ASSERT_GT(morale, 0.0f);
  ASSERT_GT(income, 0.0f);
  // No neighbour: no threat.
  CAIDefencePlan plan(king);
  plan.SetParent(king);
  plan.SetStrengthFactor(1.0f);
  plan.SetUp(&GetProvince(kA), &land);
  EXPECT_FLOAT_EQ(plan.GetThreat(), 0.0f);
  EXPECT_FLOAT_EQ(plan.GetWantedStrength(), 5000.0f / morale);
  EXPECT_FLOAT_EQ(plan.GetPriority(), 20.0f);
  // A cap of a hundredth of that.
  const f32 factor = 5000.0f / morale / 100.0f / (income * 10000.0f);
  // With a morale of 2 and an income of 1000, for example, the demand is 2500, the factor 25 /
  // 10,000,000 = 0.0000025, and the cap 1000 x 0.0000025 x 10000 = 25, well below the demand.
  plan.SetStrengthFactor(factor);
  plan.SetUp(&GetProvince(kA), &land);
  EXPECT_FLOAT_EQ(plan.GetWantedStrength(), income * factor * 10000.0f);
  // One town dwindled to a colony: still a home. Both: a colonial
  // territory, a quarter of the priority.
  townA.SetPopulation(500.0f);
  plan.SetUp(&GetProvince(kA), &land);
  EXPECT_FLOAT_EQ(plan.GetPriority(), 20.0f);
  // SetUp has to run again after each change of population, as the priority expected is the one it
  // finds for the towns as they are then.
  townB.SetPopulation(500.0f);
  plan.SetUp(&GetProvince(kA), &land);
  EXPECT_FLOAT_EQ(plan.GetPriority(), 5.0f);
}

TEST_F(DefencePlanTest, ATerritoryOfThreeProvincesSelectsOnlyProvincesAboveOne) {
  CTerritory& land = Territory({kA, kB, kC});
  // Each province scores 0.5 x (fortress + frontier) + 3 / 2 = 1 here; 71's
  // frontier of 2 makes it 2.
  GetProvince(kB).frontierExposure = 2;
  // The 3 is the number of provinces, halved in whole numbers to 1. So kA and kC score 0 + 1 = 1,
  // which is not above one, and kB scores 0.5 x 2 + 1 = 2.
  auto* plan = StartDefence(land, 1.0f);
  plan->DistributeGarrisons();
  const std::vector<CAIGarrisonPlan*> garrisons = Garrisons(*plan);
  ASSERT_EQ(garrisons.size(), 1u);
  EXPECT_EQ(garrisons[0]->GetTargetProvince(), &GetProvince(kB));
  EXPECT_FLOAT_EQ(garrisons[0]->GetPriority(), 2.0f);
  // The whole wanted strength goes to the one garrison.
  EXPECT_FLOAT_EQ(garrisons[0]->GetPower(), plan->GetWantedStrength());
  // Re-planned, the old garrison is cancelled and a new one stands.
  plan->DistributeGarrisons();
  ASSERT_EQ(Garrisons(*plan).size(), 1u);
}

TEST_F(DefencePlanTest, AGarrisonSumOfNothingSharesTheWantedStrengthEvenly) {
  // One province, no fortress, no frontier, little supply: it scores 0.
  Supply() = 0;
  CTerritory& land = Territory({kA});
  auto* plan = StartDefence(land, 1.0f);
  plan->DistributeGarrisons();
  const std::vector<CAIGarrisonPlan*> garrisons = Garrisons(*plan);
  // The bar of above one does not hold back a territory's single province: it scores 0 and still
  // gets a garrison. Shares by score would divide by a sum of 0 here, hence the even split.
  ASSERT_EQ(garrisons.size(), 1u);
  EXPECT_FLOAT_EQ(garrisons[0]->GetPriority(), 0.0f);
  EXPECT_FLOAT_EQ(garrisons[0]->GetPower(), plan->GetWantedStrength());
}

TEST_F(DefencePlanTest, ATroopLimitOfSevenMultipliesTheGarrisonScoreByEightyFiveHundredthsThreeTimes) {
  // A limit of 7 lies under all three thresholds, and each costs a factor of 0.85: 2 x 0.614125 =
  // 1.22825.
  Supply() = 7;
  Territory({kA, kB});
  GetProvince(kB).frontierExposure = 2;
  // 0.5 x 2 + 2 / 2 = 2, below 10, 20 and 30.
  EXPECT_FLOAT_EQ(CAIGarrisonPlan::Score(*king, GetProvince(kB), nullptr), 2.0f * 0.85f * 0.85f * 0.85f);
  // The thresholds are strict: 10 is not below 10, so only 20 and 30 still count, and 2 x 0.7225 =
  // 1.445.
  Supply() = 10;
  EXPECT_FLOAT_EQ(CAIGarrisonPlan::Score(*king, GetProvince(kB), nullptr), 2.0f * 0.85f * 0.85f);
}

TEST_F(DefencePlanTest, AGarrisonBesideTheKingsWarTargetScoresAHundredMore) {
  Territory({kA, kB});
  // Both scores are taken before a war target is named, so the hundred added later can come only
  // from warTarget.
  const f32 inland = CAIGarrisonPlan::Score(*king, GetProvince(kA), nullptr);
  const f32 border = CAIGarrisonPlan::Score(*king, GetProvince(kB), nullptr);
  king->warTarget = france->GetCountryId();
  // kB borders France's kC; kA borders only England's kB.
  EXPECT_FLOAT_EQ(CAIGarrisonPlan::Score(*king, GetProvince(kB), nullptr), border + 100.0f);
  EXPECT_FLOAT_EQ(CAIGarrisonPlan::Score(*king, GetProvince(kA), nullptr), inland);
  king->warTarget = 0;
  EXPECT_FLOAT_EQ(CAIGarrisonPlan::Score(*king, GetProvince(kB), nullptr), border);
}

TEST_F(DefencePlanTest, AGarrisonAsksAtMostItsProvincesTroopLimitInThousandsOfMen) {
  CTerritory& land = Territory({kA});
  england->lastMonthIncome = 250.0f;
  auto* plan = StartDefence(land, 1.0f);
  for (const auto& [supply, most] : std::vector<std::pair<i32, f32>>{{1, 1000.0f}, {0, 0.0f}}) {
    Supply() = supply;
    plan->DistributeGarrisons();
    const std::vector<CAIGarrisonPlan*> garrisons = Garrisons(*plan);
    ASSERT_EQ(garrisons.size(), 1u);
    // Makes sure the limit is what binds. If the plan wanted no more than the limit, the power
    // below would say nothing about the cap.
    ASSERT_GT(plan->GetWantedStrength(), most);
    EXPECT_FLOAT_EQ(garrisons[0]->GetPower(), most);
  }
}

TEST_F(DefencePlanTest, AGarrisonTickingAtWarCancelsItself) {
  Territory({kA});
  CAIGarrisonPlan* garrison = StartGarrison(kA, 3000.0f);
  ASSERT_TRUE(garrison->IsStarted());
  // The fixture's England is at war from the start, so starting a garrison in wartime does not
  // cancel it; the tick does.
  ASSERT_TRUE(england->IsAtWar());
  garrison->OnTick(0);
  EXPECT_TRUE(garrison->IsCancelled());
}

TEST_F(DefencePlanTest, AnArmyLeavingAGarrisonLeavesItsStackButNotItsClaimForItsPower) {
  Territory({kA});
  CAIGarrisonPlan* garrison = StartGarrison(kA, 3000.0f);
  const CAIBudgetAccount* claim = garrison->GetClaim(ai_resource::kArmies);
  ASSERT_NE(claim, nullptr);
  ASSERT_FLOAT_EQ(claim->GetAmount(), 3000.0f);
  CLandUnit* army = Army(england, kA, 2000);
  ASSERT_TRUE(garrison->ReceiveUnit(*army));
  ASSERT_TRUE(garrison->UnitStack().Contains(army));
  garrison->ReleaseArmy(*army);
  EXPECT_FALSE(garrison->UnitStack().Contains(army));
  // The claim stands for the garrison's power, not for what its stack lacks: after 2000 men have
  // come and gone it is the same account, still at 3000.
  ASSERT_EQ(garrison->GetClaim(ai_resource::kArmies), claim);
  EXPECT_FLOAT_EQ(claim->GetAmount(), 3000.0f);
}

TEST_F(DefencePlanTest, AtWarTheDefencePlansNoGarrisons) {
  CTerritory& land = Territory({kA, kB});
  auto* plan = StartDefence(land, 1.0f);
  ASSERT_TRUE(england->IsAtWar());
  // The tick is where war is noticed. The other tests call DistributeGarrisons themselves, which
  // gives garrisons even though England is at war.
  plan->OnTick(0);
  EXPECT_TRUE(Garrisons(*plan).empty());
  EXPECT_TRUE(plan->IsStarted());
}

TEST_F(DefencePlanTest, AConquestSavedMidWarIsTakenUpAsItWas) {
  Army(france, kC, 4000);
  CityIn(GetProvince(kC), 1);
  auto* plan = StartPlan<CAIConquestPlan>(kC, 31.5f);
  CLandUnit* army = Army(england, kB, 6000);
  ASSERT_TRUE(plan->ReceiveUnit(*army));
  plan->Engage();
  plan->SetShare(0.125f);
  const f32 required = plan->GetRequiredStrength();
  const CObjectId id = plan->GetId();
  PassDays(2);
  // Seeded just before writing, so the random state that goes into the save is known.
  AIRand().Seed(0x5EEDu);
  const std::string text = WrittenAiBlock();

  // The running King is stopped, its waiting events are run, and the scheduler and channels are
  // emptied, so nothing of the old plans acts beside those taken up.
  king->Stop();
  Pump();
  GetScheduler().Clear();
  ClearChannels();
  // A different state, so that finding 0x5EED again at the end proves it came from the save.
  AIRand().Seed(1);
  ASSERT_TRUE(ReadAiBlock(text));
  ASSERT_TRUE(TakeUpSavedKings());

  // The plan is found by the id it had before saving, so ids must survive the round trip.
  CReceiverIdHolder* holder = FindReceiver(id);
  ASSERT_NE(holder, nullptr);
  auto* taken = dynamic_cast<CAIConquestPlan*>(holder->GetOwner());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetTargetProvince(), &GetProvince(kC));
  EXPECT_TRUE(taken->IsEngaged());
  EXPECT_FLOAT_EQ(taken->GetRequiredStrength(), required);
  EXPECT_FLOAT_EQ(taken->GetShare(), 0.125f);
  // The army itself was never removed; the same object must be linked to the new plan from both
  // sides, in the stack and as its agent.
  EXPECT_TRUE(taken->UnitStack().Contains(army));
  EXPECT_EQ(army->GetAgent(), taken);
  EXPECT_EQ(AIRand().State(), 0x5EEDu);
  // Writing again must give the same text, which also covers saved values not compared singly
  // above.
  EXPECT_EQ(WrittenAiBlock(), text);
}

TEST_F(DefencePlanTest, ADefenceAndItsGarrisonAreTakenUpFromASave) {
  CTerritory& land = Territory({kA, kB, kC});
  GetProvince(kB).frontierExposure = 2;
  auto* plan = StartDefence(land, 0.5f);
  plan->DistributeGarrisons();
  const CObjectId id = plan->GetId();
  const f32 wanted = plan->GetWantedStrength();
  const std::string text = WrittenAiBlock();

  king->Stop();
  Pump();
  GetScheduler().Clear();
  ClearChannels();
  ASSERT_TRUE(ReadAiBlock(text));
  ASSERT_TRUE(TakeUpSavedKings());
  CReceiverIdHolder* holder = FindReceiver(id);
  ASSERT_NE(holder, nullptr);
  auto* taken = dynamic_cast<CAIDefencePlan*>(holder->GetOwner());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetTerritory(), &land);
  EXPECT_FLOAT_EQ(taken->GetWantedStrength(), wanted);
  EXPECT_FLOAT_EQ(taken->GetStrengthFactor(), 0.5f);
  ASSERT_EQ(Garrisons(*taken).size(), 1u);
  // Only kB is selected, so its garrison carried the whole wanted strength when saved.
  EXPECT_FLOAT_EQ(Garrisons(*taken)[0]->GetPower(), wanted);
  EXPECT_EQ(WrittenAiBlock(), text);
}

}  // namespace
}  // namespace qz::test
