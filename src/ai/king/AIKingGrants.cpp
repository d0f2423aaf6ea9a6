// What one claim takes from one holder: pools, provinces to recruit and
// build ships in, armies and fleets.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "ai/agents/UnitCasts.h"
#include "ai/king/AIKing.h"
#include "ai/king/KingSupport.h"
#include "ai/king/RecruitAnswers.h"
#include "ai/plans/AIPlan.h"
#include "ai/plans/AIProvincePlan.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/province/Territory.h"
#include "military/paths/FailedMarches.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

using king::Borders;
using king::CDistanceTo;
using king::FleetSea;
using king::IsFree;

constexpr std::size_t kMaxCandidates = 100;
constexpr int kTransportPlanType = 6;

struct CCandidate {
  CUnit* unit = nullptr;
  f64 score = 0.0;
};

// Settles position i of the exchange order: every later candidate with a
// strictly smaller score is swapped into it. Positions are settled one at a
// time as the offers reach them, so a claim met by its first candidates
// does not pay for ordering the rest; a position once settled is never
// touched by the later ones, so the order is the same as sorting them all.
void SettleExchangePosition(std::vector<CCandidate>& list, std::size_t i) {
  for (std::size_t j = i + 1; j < list.size(); ++j) {
    if (list[j].score < list[i].score) std::swap(list[i], list[j]);
  }
}

// A unit held by a plan may go to a claim only from a plan that ranks at
// least a whole point lower and may give it up.
bool MayTakeFrom(const CUnit& unit, const CAIPlan& asking) {
  CAIAgent* agent = unit.GetAgent();
  if (!agent || agent == &asking) return false;
  CAIPlan* holder = agent->AsPlan();
  if (!holder) return true;
  if (holder->GetPlanType() == kTransportPlanType || !holder->HasTargetProvince()) return false;
  return holder->GetRankPriority() <= asking.GetRankPriority() - 1.0f;
}

f32 WholeUp(f32 count) { return std::isfinite(count) ? std::ceil(count) : 0.0f; }

// A unit's three counts (infantry, cavalry, artillery; or warships,
// galleys, transports).
using CArms = std::array<f32, 3>;
CArms ArmsOf(CUnit& unit) { return {unit.Arm(0), unit.Arm(1), unit.Arm(2)}; }

}  // namespace

void CAIKing::GrantFromHolder(CAIBudgetAccount& claim, CAIAgent& holder) {
  if (claim.resource <= ai_resource::kMerchants) {
    GrantPool(claim, holder);
  } else if (claim.resource == ai_resource::kRecruitProvinces || claim.resource == ai_resource::kPortProvinces) {
    GrantProvince(static_cast<CAIProvinceAccount&>(claim), holder);
  }
}

void CAIKing::GrantPool(CAIBudgetAccount& claim, CAIAgent& holder) {
  const ReserveGroup* group = ReserveGroupOf(static_cast<int>(claim.resource));
  if (!group) return;
  const f32 x = std::min(claim.GetAmount(), (holder.*group->get)());
  if (!(x > 0.0f) || !claim.owner) return;
  claim.SetAmount(claim.GetAmount() - x);
  CAIPlan* owner = claim.owner;
  AddHolder(claim.resource, owner);
  (holder.*group->sub)(x);
  (owner->*group->add)(x);
  // A robbed plan at work asks again for exactly what it lost.
  CAIPlan* robbed = holder.AsPlan();
  if (robbed && &holder != this && robbed->IsStarted()) RequestPool(*robbed, claim.resource, x);
}

void CAIKing::GrantProvince(CAIProvinceAccount& claim, CAIAgent& holder) {
  CCountry* country = GetCountry();
  if (!country || !claim.owner) return;
  const bool ports = claim.resource == ai_resource::kPortProvinces;
  const u32 self = country->GetCountryId();
  CProvince* chosen = nullptr;
  f64 best = std::numeric_limits<f64>::max();
  for (CProvince* province : provinces_) {
    if (province->agent != &holder) continue;
    const u32 id = province->provinceId;
    // The enemy question is asked only of a province that passes the rest.
    f64 score = 0.0;
    if (ports) {
      if (!country->CanBuildFleet(id, 0, 0, 0) || province->HasEnemyUnitOf(self)) continue;
      score = king::PortProvinceScore(*province, claim.target, province->HasShipyard(), province->HasBorderKind1());
    } else {
      if (!MayRecruitIn(*country, id)) continue;
      score = king::RecruitProvinceScore(*province, claim.target, province->HasEnemyUnitOf(self));
    }
    if (score < best) {
      best = score;
      chosen = province;
    }
  }
  if (!chosen) return;
  // The hand-over and what the plans do about it may change what the kept
  // answers depend on.
  ForgetRecruitAnswers();
  CAIPlan* owner = claim.owner;
  claim.Clear();
  if (ports) {
    holder.RemoveFleetBuildProvince(*chosen);
    CAIAgent::SetProvinceAgent(*chosen, owner);
    owner->AddFleetBuildProvince(*chosen);
  } else {
    holder.RemoveArmyBuildProvince(*chosen);
    CAIAgent::SetProvinceAgent(*chosen, owner);
    owner->AddArmyBuildProvince(*chosen);
  }
  AddHolder(claim.resource, owner);
  CAIPlan* robbed = holder.AsPlan();
  if (robbed && &holder != this && robbed->IsStarted()) {
    const auto* plan = dynamic_cast<const CAIProvincePlan*>(robbed);
    CProvince* own = plan ? plan->GetTargetProvince() : claim.target;
    if (ports) {
      RequestPortProvince(*robbed, own);
    } else {
      RequestRecruitProvince(*robbed, own);
    }
  }
  ForgetRecruitAnswers();
}

void CAIKing::GrantArmies(CAIArmyAccount& claim) {
  CCountry* country = GetCountry();
  CAIPlan* asking = claim.owner;
  if (!country || !asking || !asking->IsStarted()) return;
  const bool explorers = claim.kind == 2 || claim.kind == 3;
  const CTerritory* targetLand = claim.target ? claim.target->territory : nullptr;
  const CDistanceTo distance(claim.target);
  std::vector<CCandidate> candidates;
  candidates.reserve(std::min<std::size_t>(country->units.GetCount(), kMaxCandidates));
  country->units.Each([&](CNamedObject* object) {
    if (candidates.size() >= kMaxCandidates) return;
    CUnit* unit = ai::UnitOf(object);
    if (!unit || unit->IsNaval()) return;
    if (!IsMapProvince(unit->GetLocation()) || !IsFree(*unit) || !MayTakeFrom(*unit, *asking)) return;
    if (explorers ? !unit->CanExplore() : unit->HasExplorer()) return;
    if (asking->HoldsUnit(*unit)) return;
    const CProvince& at = GetProvince(unit->GetLocation());
    f64 score = distance.From(at);
    if (targetLand && at.territory && targetLand != at.territory) {
      score += Borders(targetLand, at.territory) ? 250000.0 : 1000000.0;
    }
    if (unit->GetAgent()->IsPlan()) score += 10000.0;
    candidates.push_back({unit, score});
  });
  // The offers give orders and change nothing on the map: a march that
  // found no way for one army is known to find none for the next like it.
  {
    const CFailedMarchScope marches;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (claim.IsSatisfied() || !claim.owner) break;
      SettleExchangePosition(candidates, i);
      CUnit& unit = *candidates[i].unit;
      if (unit.finishIgnored != 0) continue;
      // The counts as they stand before the offer, which may merge the
      // army; rounded only for an army taken, as most offers are refused.
      const CArms arms = ArmsOf(unit);
      if (!asking->IsStarted()) return;
      if (!asking->OfferArmy(unit)) continue;
      const f32 infantry = WholeUp(arms[0]);
      const f32 cavalry = WholeUp(arms[1]);
      const f32 artillery = WholeUp(arms[2]);
      claim.SetAmount(claim.GetAmount() - CLandUnit::EstimateStrength(*country, infantry, cavalry, artillery));
      claim.infantry += static_cast<i32>(infantry);
      claim.cavalry += static_cast<i32>(cavalry);
      claim.artillery += static_cast<i32>(artillery);
      if (claim.GetAmount() < 0.5f) claim.Clear();
    }
  }
  if (claim.IsSatisfied() || !claim.owner || claim.buildRequested != 0 || explorers) return;
  const auto build = GetAIKingParts().makeArmyBuildPlan;
  if (!build || !asking->IsStarted()) return;
  claim.buildRequested = 1;
  build(*this, *asking, claim);
}

void CAIKing::GrantFleets(CAIFleetAccount& claim) {
  CCountry* country = GetCountry();
  CAIPlan* asking = claim.owner;
  if (!country || !asking || !asking->IsStarted()) return;
  const bool explorers = claim.kind == 2 || claim.kind == 3;
  const CTerritory* targetSea = claim.target ? claim.target->territory : nullptr;
  const CDistanceTo distance(claim.target);
  std::vector<CCandidate> candidates;
  candidates.reserve(std::min<std::size_t>(country->units.GetCount(), kMaxCandidates));
  country->units.Each([&](CNamedObject* object) {
    if (candidates.size() >= kMaxCandidates) return;
    CUnit* unit = ai::UnitOf(object);
    if (!unit || !unit->IsNaval()) return;
    const CNavalUnit* fleet = unit->AsNavalUnit();
    if (!fleet || !IsFree(*unit) || !MayTakeFrom(*unit, *asking)) return;
    if (explorers ? !unit->CanExplore() : unit->HasExplorer()) return;
    if (!king::FleetQualifies(fleet->HasCargo(), claim.missingShips, unit->GetCombatValue(),
                              unit->GetAttritionLosses())) {
      return;
    }
    if (asking->HoldsUnit(*unit)) return;
    const CProvince* sea = FleetSea(*unit);
    if (!sea) return;
    f64 score = distance.From(*sea);
    if (targetSea && sea->territory && targetSea != sea->territory) {
      score += Borders(targetSea, sea->territory) ? 9000000.0 : 64000000.0;
    }
    if (unit->GetAgent()->IsPlan()) score += 250000.0;
    candidates.push_back({unit, score});
  });
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (claim.IsSatisfied() || !claim.owner) break;
    SettleExchangePosition(candidates, i);
    CUnit& unit = *candidates[i].unit;
    if (unit.finishIgnored != 0) continue;
    const CArms arms = ArmsOf(unit);
    if (!asking->IsStarted()) return;
    if (!asking->OfferFleet(unit)) continue;
    const f32 warships = WholeUp(arms[0]);
    const f32 galleys = WholeUp(arms[1]);
    const f32 transports = WholeUp(arms[2]);
    claim.SetAmount(claim.GetAmount() - CNavalUnit::EstimateFleetStrength(*country, warships, galleys));
    if (claim.GetAmount() < 0.9f) claim.SetAmount(0.0f);
    const i64 left = static_cast<i64>(claim.missingShips) - static_cast<i64>(warships + galleys + 2.0f * transports);
    claim.missingShips = static_cast<i32>(std::max<i64>(left, 0));
  }
}

}  // namespace qz
