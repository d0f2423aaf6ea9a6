// The claims some countries pursue whenever their target is weak enough:
// an easy target, and the fixed table of claims by the claimant's id.
#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/diplomacy/DiplomacySupport.h"
#include "core/events/Scheduler.h"
#include "country/object/Country.h"

namespace qz {
namespace {

// One row of the claims table.
struct CClaim {
  u32 claimant;
  u32 target;
  f32 priority;
  i32 afterYear;  // 0: any year
  bool goOn;      // the next row is tried after this one fired
};

constexpr CClaim kClaims[] = {
    {1, 73, 400.0f, 0, false},  {1, 52, 50.0f, 1550, false}, {1, 70, 500.0f, 0, false},
    {7, 35, 200.0f, 0, false},  {7, 86, 50.0f, 0, false},    {8, 65, 400.0f, 0, true},
    {8, 66, 400.0f, 0, false},  {10, 39, 300.0f, 0, false},  {10, 32, 200.0f, 0, false},
};

}  // namespace

bool CAIDiplomat::IsEasyTarget(u32 target) const {
  const CCountry* own = GetCountry();
  const CCountry* them = diplo::Live(target);
  if (!own || !them || own->IsAtWar() || own->IsAtWarWith(target) || own->HasRecentPeaceWith(target)) return false;
  if (own->GetLandLevel() + 2 < them->GetLandLevel() && !(diplo::OwnedCount(*own) / 6 > diplo::OwnedCount(*them))) {
    return false;
  }
  return 0.8f * diplo::UnitStrength(*them) <= diplo::UnitStrength(*own);
}

void CAIDiplomat::PursueHistoricalClaims() {
  const u32 us = OwnId();
  const i32 year = CurrentGameDate().year;
  auto declare = [&](u32 target, f32 priority) {
    if (CAIRelationAgent* agent = AgentOf(target)) agent->ConsiderDeclareWar(war_reason::kHistoricalClaim, priority);
  };
  for (const CClaim& claim : kClaims) {
    if (claim.claimant != us || (claim.afterYear != 0 && year <= claim.afterYear) || !IsEasyTarget(claim.target)) {
      continue;
    }
    declare(claim.target, claim.priority);
    if (!claim.goOn) return;
  }
  if (us != 7 || IsEasyTarget(35) || IsEasyTarget(86)) return;
  // The Empire's three alternatives, tried only in turn.
  if (IsEasyTarget(54)) {
    if (!diplo::Live(35)) declare(54, 400.0f);
  } else if (IsEasyTarget(17)) {
    if (!diplo::Live(35) && !diplo::Live(54)) declare(17, 400.0f);
  } else if (IsEasyTarget(53)) {
    if (!diplo::Live(17) && !diplo::Live(35) && !diplo::Live(54)) declare(53, 400.0f);
  }
}

}  // namespace qz
