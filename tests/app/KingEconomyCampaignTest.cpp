// The Kings' economy and arms in the running grand campaign with every
// country the computer's: over its first years the Kings send their budget
// shares and tolerances, boost their technology, build improvements, build
// fleets toward their targets and, at war, recruit through army build
// plans. (No country of 1492 has the technology of a manufactory yet.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ShellFixture.h"
#include "ai/economy/KingEconomy.h"
#include "core/time/GameClock.h"
#include "game/GameStart.h"

namespace qz {
namespace {

class KingEconomyCampaign : public test::ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    ShellTest::TearDown();
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
};

TEST_F(KingEconomyCampaign, TheKingsSpendBoostBuildAndRecruitOverTheFirstYears) {
  setenv("QZ_SCENARIO", "1492.qzg", 1);
  setenv("QZ_COUNTRY", "none", 1);
  KingEconomyCounts() = {};
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
  ASSERT_TRUE(TimeRuns());
  // To the first of January 1495, ten days a frame.
  for (int guard = 0; guard < 400 && GameClock()->GetDate().year < 1495; ++guard) {
    run_->RunFrames(1, 10 * GameClock()->TicksPerDay());
  }
  ASSERT_GE(GameClock()->GetDate().year, 1495);
  const CKingEconomyCounts counts = KingEconomyCounts();
  EXPECT_GE(counts.budgetsSent, 30u);
  EXPECT_GE(counts.tolerancesSent, 10u);
  EXPECT_GE(counts.boostPlans, 1u);
  EXPECT_GE(counts.boostsMade, 1u);
  EXPECT_GE(counts.builderPlans, 1u);
  EXPECT_GE(counts.improvementsRequested, 1u);
  EXPECT_GE(counts.fleetPlans, 1u);
  EXPECT_GE(counts.armyPlans, 1u);
  EXPECT_GE(counts.unitsOrdered, 1u);
  EXPECT_GE(counts.unitsReceived, 1u);
  EXPECT_EQ(run_->Finish(), 0);
  std::printf("budgets %u tolerances %u stability %u boosts %u/%u manufactories %u/%u fleets %u armies %u "
              "units %u/%u loans %u emergencies %u disbands %u improvements %u/%u\n",
              counts.budgetsSent, counts.tolerancesSent, counts.stabilityPlans, counts.boostPlans, counts.boostsMade,
              counts.manufactoryPlans, counts.manufactoriesRequested, counts.fleetPlans, counts.armyPlans,
              counts.unitsOrdered, counts.unitsReceived, counts.loans, counts.emergencies, counts.disbands,
              counts.builderPlans, counts.improvementsRequested);
}

}  // namespace
}  // namespace qz
