// The King's economic rules worked by hand: budget shares, tolerance, the
// manufactory's kind and the naval targets.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "ai/economy/KingPolicy.h"

namespace qz::test {
namespace {

CBudgetInput PeacefulMinor() {
  CBudgetInput in;
  in.income = 100.0f;
  in.expenses = 60.0f;
  in.stability = 1.0;
  in.stabilityCost = -10;
  in.coastalShare = 0.4f;
  in.ships = 3.0f;
  in.tradeLevel = 3;
  in.countryId = 40;
  return in;
}

TEST(KingBudget, APeacefulMinorSplitsItsIncomeAsWorkedByHand) {
  const CBudgetShares s = ComputeBudget(PeacefulMinor());
  EXPECT_NEAR(s.land, 0.216f, 1e-5f);
  EXPECT_NEAR(s.naval, 0.024f, 1e-5f);
  EXPECT_NEAR(s.stability, 0.125f, 1e-5f);
  EXPECT_NEAR(s.trade, 0.08f, 1e-5f);
  EXPECT_NEAR(s.production, 0.08f, 1e-5f);
  EXPECT_NEAR(s.treasury, 0.6f, 1e-5f);
  EXPECT_FALSE(s.stabilityPlan);
  std::array<f32, 6> n{};
  ASSERT_TRUE(NormaliseBudget(s, n));
  // Land, naval, trade, production, stability, treasury.
  const std::array<f32, 6> sent = {0.192f, 0.0213f, 0.0711f, 0.0711f, 0.111f, 0.533f};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(n[i], sent[i], 0.0005f) << i;
}

TEST(KingBudget, AtWarTheTreasuryTakesAllButTheStabilityAndNoShareIsNegative) {
  CBudgetInput in = PeacefulMinor();
  in.atWar = true;
  const CBudgetShares s = ComputeBudget(in);
  std::array<f32, 6> n{};
  ASSERT_TRUE(NormaliseBudget(s, n));
  EXPECT_EQ(n[0], 0.0f);
  EXPECT_EQ(n[1], 0.0f);
  EXPECT_EQ(n[2], 0.0f);
  EXPECT_EQ(n[3], 0.0f);
  EXPECT_NEAR(n[4], 0.102f, 0.0005f);
  EXPECT_NEAR(n[5], 0.898f, 0.0005f);
}

struct StabilityCase {
  f32 income;
  f64 stability;
  f32 share;
  f32 treasury;
  bool plan;
};

TEST(KingBudget, LowStabilityTakesItsShareAndCallsForAPlanOnlyWithIncome) {
  const StabilityCase cases[] = {
      {0.0f, -1.0, 0.2f, 0.8f, false},      // no income: a fixed share, no plan
      {0.0f, 1.0, 0.0f, 1.0f, false},       // no income, stable: everything kept
      {100.0f, -1.0, 0.75f, 0.6f, true},    // income: three quarters and a plan
      {100.0f, -3.0, 1.0f, 0.6f, true},     // below -2: everything
  };
  for (const StabilityCase& c : cases) {
    CBudgetInput in = PeacefulMinor();
    in.income = c.income;
    in.stability = c.stability;
    const CBudgetShares s = ComputeBudget(in);
    EXPECT_NEAR(s.stability, c.share, 1e-6f) << c.income << " " << c.stability;
    EXPECT_EQ(s.stabilityPlan, c.plan) << c.income << " " << c.stability;
    if (c.income == 0.0f) { EXPECT_NEAR(s.treasury, c.treasury, 1e-6f); }
  }
  CBudgetInput in = PeacefulMinor();
  in.stability = -1.0;
  EXPECT_FLOAT_EQ(ComputeBudget(in).stabilityPriority, 48.0f);
}

TEST(KingBudget, ARichTreasuryIsSpentEvenAtWarAndNoShipsMeanNoNavalShare) {
  CBudgetInput in = PeacefulMinor();
  in.treasury = 2000.5f;
  in.atWar = true;
  CBudgetShares s = ComputeBudget(in);
  EXPECT_EQ(s.treasury, 0.0f);
  EXPECT_NEAR(s.land + s.naval, 0.6f, 1e-6f);
  in = PeacefulMinor();
  in.ships = 0.5f;
  s = ComputeBudget(in);
  EXPECT_EQ(s.naval, 0.0f);
  EXPECT_NEAR(s.land, 0.24f, 1e-6f);
}

TEST(KingBudget, SharesThatAreNotFiniteAreNeverSent) {
  CBudgetShares s;
  s.land = std::numeric_limits<f32>::infinity();
  std::array<f32, 6> n{};
  EXPECT_FALSE(NormaliseBudget(s, n));
  CBudgetShares none;
  none.treasury = 0.0f;
  EXPECT_FALSE(NormaliseBudget(none, n));
}

// Religion ids: 0 protestant, 1 reformed, 2 counter-reformed, 3 catholic,
// 4 orthodox, 5 sunni, 6 shiite, 7 pagan.
constexpr std::array<bool, 8> k1492 = {false, false, false, true, true, true, true, true};

TEST(KingTolerance, In1492TheSmallFaithsShareWhatTheMissingOnesCost) {
  std::array<f32, 8> tax{};
  tax[3] = 30.0f;
  tax[4] = 10.0f;
  tax[5] = 10.0f;
  const std::array<f32, 8> t = ComputeTolerance(tax, k1492, 3);
  const std::array<f32, 8> expected = {0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 4.0f, -10.0f, -10.0f};
  for (std::size_t r = 0; r < 8; ++r) EXPECT_EQ(t[r], expected[r]) << r;
}

TEST(KingTolerance, ACountryOfOneFaithFavoursItAlone) {
  std::array<f32, 8> tax{};
  tax[4] = 25.0f;
  const std::array<f32, 8> t = ComputeTolerance(tax, k1492, 4);
  const std::array<f32, 8> expected = {0.0f, 0.0f, 0.0f, -10.0f, 10.0f, -10.0f, -10.0f, -10.0f};
  for (std::size_t r = 0; r < 8; ++r) EXPECT_EQ(t[r], expected[r]) << r;
  // No tax at all: only its own faith.
  const std::array<f32, 8> none = ComputeTolerance({}, k1492, 5);
  EXPECT_EQ(none[5], 10.0f);
  EXPECT_EQ(none[3], 0.0f);
}

TEST(KingManufactory, WeightsAndTheDrawPickTheKindWorkedByHand) {
  CManufactoryInput in;
  in.stabilityCostCount = 0;
  in.stability = 1.0;
  in.yearlyMerchants = 2.5;
  in.coastalShare = 0.3f;
  const std::array<f32, 6> w = ManufactoryWeights(in);
  const std::array<f32, 6> expected = {0.0f, 2.0f, 2.0f, 1.0f, 4.0f, 1.0f};
  EXPECT_EQ(w, expected);
  EXPECT_EQ(DrawManufactoryKind(w, [] { return 3; }), 2);
  EXPECT_EQ(DrawManufactoryKind(w, [] { return 13; }), 2);  // 13 mod 10
  EXPECT_EQ(DrawManufactoryKind(w, [] { return 0; }), 0);   // falls back
  EXPECT_EQ(DrawManufactoryKind(w, [] { return 9; }), 4);  // 9 - 0 - 2 - 2 - 1 - 4
  int asked = 0;
  EXPECT_EQ(DrawManufactoryKind(std::array<f32, 6>{}, [&] { return ++asked; }), 0);
  EXPECT_EQ(asked, 0);
  const std::vector<int> fallback = {FallbackManufactoryKind(0), FallbackManufactoryKind(1),
                                     FallbackManufactoryKind(2), FallbackManufactoryKind(3),
                                     FallbackManufactoryKind(9)};
  EXPECT_EQ(fallback, (std::vector<int>{2, 3, 4, 5, 1}));
}

TEST(KingManufactory, CoastAndWealthMoveTheWeights) {
  CManufactoryInput in;
  in.stabilityCostCount = 3;
  in.stability = -1.0;
  in.coastalShare = 0.8f;
  in.siteCount = 2;
  in.totalProvinceValue = 101;
  EXPECT_EQ(ManufactoryWeights(in), (std::array<f32, 6>{0.0f, 1.0f, 2.0f, 4.0f, 1.0f, 3.0f}));
  in.coastalShare = 0.1f;
  EXPECT_EQ(ManufactoryWeights(in), (std::array<f32, 6>{0.0f, 1.0f, 5.0f, 1.0f, 1.0f, 3.0f}));
}

TEST(KingNavalTargets, VeniceBuildsGalleysAndALandlockedCountryNoWarships) {
  CNavalInput venice;
  venice.countryId = 11;
  venice.provinces = 5;
  venice.coastalShare = 1.0f;  // W = 5
  venice.income = 100.0f;
  CNavalTargets t = ComputeNavalTargets(venice);
  EXPECT_EQ(t.galleys, 10);
  EXPECT_EQ(t.warships, 2);
  CNavalInput inland;
  inland.countryId = 40;
  inland.provinces = 12;
  inland.income = 100.0f;
  t = ComputeNavalTargets(inland);
  EXPECT_EQ(t.warships, 0);
  EXPECT_EQ(t.galleys, 0);
  EXPECT_EQ(t.transports, 0);
}

TEST(KingNavalTargets, RivalsRaiseTheTargetAndAFleetTooDearZeroesIt) {
  CNavalInput in;
  in.countryId = 2;
  in.provinces = 20;
  in.coastalShare = 0.25f;  // 5
  in.admirals = 2;          // + 4, transports 4
  in.rivalThreat = 12.5f;
  in.income = 100.0f;
  in.fleetUpkeep = 20.0;
  CNavalTargets t = ComputeNavalTargets(in);
  EXPECT_EQ(t.warships, 12);
  EXPECT_EQ(t.transports, 4);
  in.colonialNation = true;
  EXPECT_EQ(ComputeNavalTargets(in).transports, 8);
  in.fleetUpkeep = 20.5;
  t = ComputeNavalTargets(in);
  EXPECT_EQ(t.warships, 0);
  EXPECT_EQ(t.transports, 0);
}

}  // namespace
}  // namespace qz::test
