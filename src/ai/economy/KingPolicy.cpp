/*
 * Works out budget shares, tolerance points, manufactory weights and naval targets from the values
 * passed in, and keeps nothing between calls. ComputeBudget lets StabilityShare set the stability
 * and treasury shares first, then may replace the treasury's and splits what it leaves among the
 * rest. Its shares need not add up to 1, so NormaliseBudget has to run before they are sent. The
 * other functions do not depend on each other.
 */
#include "ai/economy/KingPolicy.h"

#include <algorithm>
#include <cmath>

namespace qz {
namespace {

constexpr f32 kNoIncome = 0.00001f;
constexpr f32 kRichTreasury = 2000.0f;

bool IsSeafaringNation(u32 id) { return id == 1 || id == 5 || id == 11 || id == 26; }
bool IsGalleyNation(u32 id) { return id == 10 || id == 11 || id == 22 || id == 26; }

// The stability share and whether a stability plan is called for.
void StabilityShare(const CBudgetInput& in, CBudgetShares& out) {
  // Keeps the division by income below from running on zero or next to it. Unless stability is
  // negative, the defaults stay: all to the treasury, and no plan.
  if (!(in.income > kNoIncome)) {
    if (in.stability < 0.0) {
      out.stability = 0.2f;
      out.treasury = 0.8f;
    }
    return;
  }
  // A monthly base of -4 on an income of 20 gives 0.2, which a stability of 1 raises to 0.25.
  // Below 0 the figure is replaced outright by 0.75, or by 1 under -2.
  f32 s = std::min(std::max(0.0f, static_cast<f32>(-in.stabilityCost)) / in.income, 1.0f);
  if (in.stability < 2.0) {
    s = std::max(s, 0.05f);
    if (in.stability >= 0.0) {
      s *= 1.25f;
    } else {
      s = in.stability < -2.0 ? 1.0f : 0.75f;
      out.stabilityPlan = true;
      // The worse the stability, the more urgent the plan: -1 gives 48 and -3 gives 60.
      out.stabilityPriority = static_cast<f32>((7.0 - in.stability) * 6.0);
    }
  }
  out.stability = s;
  out.treasury = 1.0f - s;
}

}  // namespace

CBudgetShares ComputeBudget(const CBudgetInput& in) {
  CBudgetShares out;
  StabilityShare(in, out);
  f32 t = out.treasury;
  // Expenses of 60 on an income of 100 keep 0.6 for the treasury and leave 0.4 to spend. Without a
  // surplus the value from StabilityShare stands.
  if (in.income - in.expenses > 0.0f && in.income > 0.0f) t = in.expenses / in.income;
  if (in.atWar) t += 0.5f;
  // At war the treasury may ask for more than everything: nothing is left
  // to spend, never less than nothing.
  f32 r = std::max(0.0f, 1.0f - t);
  if (in.treasury > kRichTreasury) {
    r = 1.0f;
    t = 0.0f;
  }
  out.treasury = t;
  // The military part, split between naval and land at the end. With 0.4 to spend it is 0.24,
  // beside 0.08 each for trade and production.
  f32 m = 0.6f * r;
  out.trade = 0.2f * r;
  out.production = 0.2f * r;
  if (in.major) {
    out.trade = 0.3f * r;
    out.production = 0.1f * r;
  }
  if (in.tradeLevel > 3) {
    m = 0.8f * r;
    out.trade = 0.01f;
  }
  // The naval part of the military money. A coastal share of 0.4 gives 0.1, colonies make it 0.2
  // and a seafaring nation 0.3; with no ships at all everything goes to land.
  f32 f = in.coastalShare * 0.25f;
  if (in.colonialCount > 0) f *= 2.0f;
  if (IsSeafaringNation(in.countryId)) f *= 1.5f;
  if (in.ships < 1.0f) f = 0.0f;
  out.naval = f * m;
  out.land = (1.0f - f) * m;
  return out;
}

bool NormaliseBudget(const CBudgetShares& s, std::array<f32, 6>& out) {
  out = {s.land, s.naval, s.trade, s.production, s.stability, s.treasury};
  f32 sum = 0.0f;
  for (f32 v : out) sum += v;
  // By now the output already holds the raw shares, so a caller must not use it after false.
  if (!std::isfinite(sum) || !(sum > 0.0f)) return false;
  for (f32& v : out) {
    v /= sum;
    if (!std::isfinite(v)) return false;
  }
  return true;
}

std::array<f32, 8> ComputeTolerance(const std::array<f32, 8>& tax, const std::array<bool, 8>& allowed,
                                    u32 ownReligion) {
  std::array<f32, 8> tolerance{};
  f32 total = 0.0f;
  for (f32 t : tax) total += t;
  f32 positive = 0.0f;
  f32 debt = 0.0f;
  if (total != 0.0f) {
    for (std::size_t r = 0; r < 8; ++r) {
      if (!allowed[r]) continue;
      // An allowed religion that brings in less than 1 is put at -10, and those 10 points become a
      // debt for the others to make up.
      if (tax[r] < 1.0f) {
        tolerance[r] = -10.0f;
        debt += 10.0f;
      } else {
        // Ten points are split by tax and cut to whole ones: 30 out of a total of 50 gives 6.
        tolerance[r] = std::trunc(tax[r] * 10.0f / total);
        positive += tolerance[r];
      }
    }
  }
  // Never below 1, as the shares further down divide by it.
  positive = std::max(positive, 1.0f);
  if (debt <= positive || total == 0.0f) {
    if (ownReligion < 8) tolerance[ownReligion] = 10.0f;
    return tolerance;
  }
  // The debt not yet covered is spread by the points held. With a debt of 30 against 10 points, 20
  // are left; a religion holding 6 is due 12 but stops at 10, so it takes 4.
  const f32 rest = debt - positive;
  for (std::size_t r = 0; r < 8; ++r) {
    if (!allowed[r] || !(tax[r] > 0.999f) || !(tolerance[r] < 10.0f)) continue;
    const f32 share = tolerance[r] / positive;
    if (share == 0.0f) continue;
    f32 add = std::trunc(rest * share);
    if (tolerance[r] + add > 10.0f) add = std::trunc(10.0f - tolerance[r]);
    tolerance[r] += add;
    debt -= add;
  }
  debt -= positive;
  // If whole-point cuts and the ceiling of 10 left debt over, religions are raised to 10 in index
  // order until it is gone.
  for (std::size_t r = 0; r < 8 && debt > 0.0f; ++r) {
    if (!allowed[r] || !(tax[r] > 0.999f) || !(tolerance[r] < 10.0f)) continue;
    debt -= std::trunc(10.0f - tolerance[r]);
    tolerance[r] = 10.0f;
  }
  return tolerance;
}

std::array<f32, 6> ManufactoryWeights(const CManufactoryInput& in) {
  std::array<f32, 6> w{0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  if (in.stabilityCostCount < 3) {
    if (in.stability < 3.0) w[1] += 1.0f;
    if (in.stability < 0.0) w[1] += 1.0f;
  }
  if (in.yearlyMerchants > 2.0) w[4] += 3.0f;
  if (in.coastalShare < 0.25f && in.siteCount != 0) w[2] += 2.0f;
  if (in.coastalShare > 0.5f) {
    w[3] += 1.0f;
  } else {
    w[2] += 1.0f;
  }
  if (in.coastalShare > 0.75f && in.siteCount != 0) w[3] += 2.0f;
  if (in.totalProvinceValue > 100) {
    w[5] += 2.0f;
    w[2] += 1.0f;
  }
  return w;
}

int FallbackManufactoryKind(int roll) {
  static constexpr int kKinds[5] = {2, 3, 4, 5, 1};
  // The second modulo keeps the index in 0 to 4 for negative rolls too: -3 becomes 2, which is
  // kind 4.
  const int at = ((roll % 5) + 5) % 5;
  return kKinds[at];
}

CNavalTargets ComputeNavalTargets(const CNavalInput& in) {
  CNavalTargets out;
  out.transports = in.admirals * 2 * (in.colonialNation ? 2 : 1);
  // Two admirals, 10 provinces, a coastal share of 0.35 and no colonies give 4 + 3 = 7. A rival
  // threat of 12.5 lifts that to 12, and the cap by provinces then brings it back to 10.
  i32 w = in.admirals * 2 + static_cast<i32>(std::trunc(static_cast<f32>(in.provinces) * in.coastalShare)) +
          2 * in.colonialCount;
  if (static_cast<f32>(w) < in.rivalThreat) w = static_cast<i32>(std::trunc(in.rivalThreat));
  w = std::min(w, in.provinces);
  if (IsGalleyNation(in.countryId)) {
    // From a target of 10 a galley nation gets 20 galleys and 5 warships.
    out.galleys = 2 * w;
    w /= 2;
  }
  out.warships = w;
  // When upkeep is above a fifth of the income all three targets drop to 0, transports included.
  if (static_cast<f64>(in.income) * 0.2 < in.fleetUpkeep) return CNavalTargets{};
  return out;
}

}  // namespace qz
