#pragma once
// The King's economic rules as plain arithmetic over what it reads of its
// country: the six budget shares, the religious tolerance, the manufactory
// kind's weights and draw, and the naval targets. The King's steps
// (KingEconomy.cpp, KingArms.cpp) fill the inputs and act on the answers;
// nothing here touches the game.
#include <array>

#include "core/Types.h"

namespace qz {

struct CBudgetInput {
  f32 income = 0.0f;      // last month's
  f32 expenses = 0.0f;    // last month's
  f32 treasury = 0.0f;
  f64 stability = 0.0;    // -3 to 3
  i32 stabilityCost = 0;  // the stability's monthly base (negative costs)
  bool atWar = false;
  bool major = false;
  i32 tradeLevel = 0;
  f32 coastalShare = 0.0f;
  i32 colonialCount = 0;
  u32 countryId = 0;
  f32 ships = 0.0f;  // warships and galleys
};

// Land, naval, stability, trade, production and treasury, before they are
// normalised; and whether a stability plan is called for.
struct CBudgetShares {
  f32 land = 0.0f;
  f32 naval = 0.0f;
  f32 stability = 0.0f;
  f32 trade = 0.0f;
  f32 production = 0.0f;
  f32 treasury = 1.0f;
  bool stabilityPlan = false;
  f32 stabilityPriority = 0.0f;
};
CBudgetShares ComputeBudget(const CBudgetInput& in);

// The shares divided by their sum, in the request's order: land, naval,
// trade, production, stability, treasury. False (nothing to send) when the
// sum or any share is not finite or the sum is not above 0.
bool NormaliseBudget(const CBudgetShares& shares, std::array<f32, 6>& out);

// The tolerance of each religion from the provinces' yearly tax by religion;
// religions not allowed stay 0.
std::array<f32, 8> ComputeTolerance(const std::array<f32, 8>& taxByReligion, const std::array<bool, 8>& allowed,
                                    u32 ownReligion);

struct CManufactoryInput {
  i32 stabilityCostCount = 0;  // the country's manufactories that pay stability
  f64 stability = 0.0;
  f64 yearlyMerchants = 0.0;
  f32 coastalShare = 0.0f;
  i32 siteCount = 0;
  i32 totalProvinceValue = 0;
};
std::array<f32, 6> ManufactoryWeights(const CManufactoryInput& in);
// The kind a weighted draw gives (0 when nothing was drawn or the draw fell
// on kind 0); roll is asked for a number only when the total is not 0.
template <class Roll>
int DrawManufactoryKind(const std::array<f32, 6>& weights, Roll roll);
// The kind of a plain roll mod 5: 2, 3, 4, 5, 1.
int FallbackManufactoryKind(int roll);

struct CNavalTargets {
  i32 warships = 0;
  i32 galleys = 0;
  i32 transports = 0;
};
struct CNavalInput {
  i32 admirals = 0;
  bool colonialNation = false;
  i32 provinces = 0;
  f32 coastalShare = 0.0f;
  i32 colonialCount = 0;
  f32 rivalThreat = 0.0f;
  u32 countryId = 0;
  f32 income = 0.0f;       // last month's
  f64 fleetUpkeep = 0.0;   // warships', galleys' and transports' maintenance
};
CNavalTargets ComputeNavalTargets(const CNavalInput& in);

// --- templates ---------------------------------------------------------------------

template <class Roll>
int DrawManufactoryKind(const std::array<f32, 6>& weights, Roll roll) {
  i32 total = 0;
  for (f32 w : weights) total = static_cast<i32>(static_cast<f32>(total) + w);
  if (total <= 0) return 0;
  i32 r = roll() % total;
  for (int i = 0; i < 6; ++i) {
    r = static_cast<i32>(static_cast<f32>(r) - weights[static_cast<std::size_t>(i)]);
    if (r <= 0) return i;
  }
  return 0;
}

}  // namespace qz
