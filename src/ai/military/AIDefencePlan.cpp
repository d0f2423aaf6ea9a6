// The peacetime defence: the threat of the neighbours, the strength it
// asks for, and the garrisons it spreads that strength over.
#include "ai/military/AIDefencePlan.h"

#include <algorithm>

#include "ai/agents/AIMinister.h"
#include "ai/agents/UnitCasts.h"
#include "ai/king/AIKing.h"
#include "ai/military/AIMilitaryMinister.h"
#include "ai/military/MilitaryPlanSupport.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Relations.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/province/Territory.h"
#include "country/rulers/CountryReligion.h"
#include "country/object/CountryTable.h"
#include "military/units/Unit.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

const CRelation* RelationOf(const CCountry* from, u32 to) {
  return from && from->relations ? from->relations->At(to) : nullptr;
}

f32 TotalStrengthOf(const CCountry& country) {
  CUnitStack all;
  country.units.Each([&](CNamedObject* object) {
    if (CUnit* unit = ai::UnitOf(object)) all.Add(unit);
  });
  return all.TotalStrength();
}

// Every province of the territory is empty or a colony.
bool AllColonial(const CTerritory& territory) {
  return territory.CountColonialProvinces() >= static_cast<i32>(territory.provinces.size());
}

bool BordersCountry(const CProvince& province, u32 countryId) {
  for (const CNeighbourRecord& record : province.Neighbours().Records()) {
    if (record.provinceId == 0) continue;
    const CProvince& next = GetProvince(record.provinceId);
    if ((next.owner && next.owner->GetCountryId() == countryId) ||
        (next.controller && next.controller->GetCountryId() == countryId)) {
      return true;
    }
  }
  return false;
}

// The rival's bonus: 100 beside the rival, else 50 beside one of its
// military allies.
f32 RivalBonus(const CProvince& province, u32 rival) {
  if (rival == 0) return 0.0f;
  if (BordersCountry(province, rival)) return 100.0f;
  const CCountry* country = qz::GetCountry(rival);
  if (!country || !country->relations || !country->relations->IsInMilitaryAlliance()) return 0.0f;
  const CAlliance* alliance = FindAllianceById(country->relations->GetMilitaryAllianceId());
  if (!alliance) return 0.0f;
  for (const u32 member : alliance->members) {
    if (member != rival && BordersCountry(province, member)) return 50.0f;
  }
  return 0.0f;
}

// The rival the scoring agent's owner names: the King's war target.
u32 RivalOf(const CAIAgent& scorer) {
  CAIAgent* owner = const_cast<CAIAgent&>(scorer).GetOwner();
  return owner && owner->IsKing() ? static_cast<const CAIKing*>(owner)->warTarget : 0;
}

i32 RunningPlans(const CAIMinister& minister) {
  if (const auto count = GetAIMilitaryPlanHooks().runningPlanCount) return count(minister);
  i32 plans = 0;
  for (const CAIAgent* child : minister.Children()) {
    if (child->IsPlan()) ++plans;
  }
  return plans;
}

struct CGarrisonEntry {
  CProvince* province;
  f32 g;
};

}  // namespace

// --- defence ----------------------------------------------------------------------------------

CAIDefencePlan::CAIDefencePlan(CAIAgent* owner) : CAIMilitaryPlan(owner) {}

std::unique_ptr<CAIMilitaryPlan> CAIDefencePlan::CreateLike(CAIAgent* owner) const {
  auto plan = std::make_unique<CAIDefencePlan>(owner);
  plan->factor_ = factor_;
  return plan;
}

f32 CAIDefencePlan::Morale(const CCountry* country) const { return country ? country->GetLandMorale() : 0.0f; }

CTerritory* CAIDefencePlan::GetTerritory() const { return anchor_ ? anchor_->territory : nullptr; }

void CAIDefencePlan::EvaluateTarget(CProvince* province, CTerritory* front) { SetUp(province, front); }

f32 CAIDefencePlan::ComputeThreat() const {
  const CCountry* we = GetCountry();
  CTerritory* territory = GetTerritory();
  if (!we || !territory) return 0.0f;
  const u32 own = we->GetCountryId();
  f32 threat = 0.0f;
  // By their lowest province: a loaded game links its territories in another
  // order than play did, and a float sum in another order ends elsewhere.
  for (const CTerritory* next : OrderedNeighbours(*territory)) {
    const CCountry* neighbour = next ? next->GetOwner() : nullptr;
    if (!neighbour || neighbour == we) continue;
    const u32 other = neighbour->GetCountryId();
    if ((we->relations && we->relations->IsOverlordOf(other)) ||
        (neighbour->relations && neighbour->relations->IsOverlordOf(own))) {
      continue;
    }
    f32 s = TotalStrengthOf(*neighbour);
    f32 allied = 0.0f;
    const CRelation* ours = RelationOf(we, other);
    if (ours && ours->militaryAlliance) {
      allied = s;
      s *= 0.1f;
    }
    if (ours && ours->dynasticAlliance) s *= 0.5f;
    if (!IsOtherFaith(own, other)) s *= 0.75f;
    const CRelation* theirs = RelationOf(neighbour, own);
    if (theirs && theirs->permanentCasusBelli) {
      s *= 1.5f;
    } else if (theirs && !theirs->casusBelli.empty()) {
      s *= 1.25f;
    }
    threat += s - 0.5f * allied;
  }
  threat *= 0.1f;
  if (AllColonial(*territory)) threat *= 0.1f;
  return threat;
}

void CAIDefencePlan::ComputeWanted() {
  threat_ = ComputeThreat();
  const CCountry* we = GetCountry();
  wanted_ = military::SafeDivide(std::max(threat_, 5000.0f), Morale(we));
  const f32 cap = we ? static_cast<f32>(we->GetYearlyIncomeEstimate()) * factor_ * 10000.0f : 0.0f;
  wanted_ = std::min(wanted_, std::max(cap, 0.0f));
}

void CAIDefencePlan::SetUp(CProvince* province, CTerritory* territory) {
  anchor_ = territory && !territory->provinces.empty() ? territory->provinces.front() : nullptr;
  SetTargetProvince(province);
  ComputeWanted();
  SetPriority(territory && AllColonial(*territory) ? 5.0f : 20.0f);
}

bool CAIDefencePlan::ReceiveUnit(CUnit& /*unit*/) { return false; }

void CAIDefencePlan::Start() {
  CAIProvincePlan::Start();
  ScheduleTick(static_cast<u32>(RandomDelay(1, 2)));
}

void CAIDefencePlan::OnTick(u32 /*payload*/) {
  if (!IsStarted()) return;
  if (!GetCountry() || !GetCountry()->IsAtWar()) PeaceReplan();
  ScheduleTick(static_cast<u32>(RandomDelay(120, 120)));
}

void CAIDefencePlan::OnArmyMoved(CUnit& unit) {
  if (unit.GetAgent() == this) MergeUnitInto(unit, GetArmyList());
}

void CAIDefencePlan::PeaceReplan() {
  ComputeWanted();
  CancelGarrisons();
  DistributeGarrisons();
}

void CAIDefencePlan::CancelGarrisons() {
  const std::vector<CAIAgent*> children = Children();
  for (CAIAgent* child : children) {
    if (child->IsStarted()) child->Cancel();
  }
}

void CAIDefencePlan::DistributeGarrisons() {
  CancelGarrisons();
  const CAIMinister* minister = Minister();
  std::vector<CGarrisonEntry> entries;
  f32 total = 0.0f;
  CTerritory* territory = GetTerritory();
  if (territory && !territory->provinces.empty()) {
    const i32 half = static_cast<i32>(territory->provinces.size()) / 2;
    for (CProvince* province : territory->provinces) {
      const f32 g = CAIGarrisonPlan::Score(*this, *province, minister);
      if (!(g > static_cast<f32>(half))) continue;
      // Before the first entry whose whole value is below g.
      auto at = std::find_if(entries.begin(), entries.end(),
                             [g](const CGarrisonEntry& entry) { return std::trunc(entry.g) < g; });
      entries.insert(at, {province, g});
      total += g;
    }
    if (entries.empty()) {
      CProvince* best = nullptr;
      f32 bestG = 0.0f;
      for (CProvince* province : territory->provinces) {
        const f32 g = CAIGarrisonPlan::Score(*this, *province, minister);
        if (!best || g > bestG) {
          best = province;
          bestG = g;
        }
      }
      for (CProvince* province : territory->provinces) {
        if (province->IsCapital()) {
          best = province;
          bestG = CAIGarrisonPlan::Score(*this, *province, minister);
        }
      }
      entries.push_back({best, bestG});
      total = bestG;
    }
  } else if (GetTargetProvince()) {
    entries.push_back({GetTargetProvince(), 1.0f});
    total = 1.0f;
  }
  for (const CGarrisonEntry& entry : entries) {
    auto garrison = std::make_unique<CAIGarrisonPlan>(GetOwner());
    garrison->SetParent(this);
    garrison->SetUp(entry.province);
    // Without a sum to share by, every garrison gets its even share.
    const f32 share = total > 0.0f && std::isfinite(total)
                          ? wanted_ * garrison->GetPriority() / total
                          : wanted_ / static_cast<f32>(entries.size());
    // The troop limit counts thousands of men; the share is a strength.
    const i32 limit = std::max(military::TroopLimit(*entry.province, GetCountry()), 0);
    const f32 power = std::min(share, static_cast<f32>(limit) * 1000.0f);
    CAIGarrisonPlan* started = garrison.release();
    AddChild(started);
    started->StartWithPower(power);
  }
}

void CAIDefencePlan::WriteFields(std::vector<i32>& out) const {
  CAIMilitaryPlan::WriteFields(out);
  out.push_back(anchor_ ? static_cast<i32>(anchor_->provinceId) : 0);
  out.push_back(military::Bits(threat_));
  out.push_back(military::Bits(wanted_));
  out.push_back(military::Bits(factor_));
}

bool CAIDefencePlan::ReadFields(const std::vector<i32>& words, std::size_t& at) {
  if (!CAIMilitaryPlan::ReadFields(words, at)) return false;
  military::CWords in(words, at);
  CProvince* member = in.Province();
  const f32 threat = in.Float();
  const f32 wanted = in.Float();
  const f32 factor = in.Float();
  if (!in.Ok()) return false;
  // The territory is found again through one of its provinces.
  anchor_ = member;
  threat_ = threat;
  wanted_ = wanted;
  factor_ = factor;
  at = in.At();
  return true;
}

// --- garrison ---------------------------------------------------------------------------------

CAIGarrisonPlan::CAIGarrisonPlan(CAIAgent* owner) : CAIMilitaryPlan(owner) {}

std::unique_ptr<CAIMilitaryPlan> CAIGarrisonPlan::CreateLike(CAIAgent* owner) const {
  return std::make_unique<CAIGarrisonPlan>(owner);
}

f32 CAIGarrisonPlan::Morale(const CCountry* country) const { return country ? country->GetLandMorale() : 0.0f; }

f32 CAIGarrisonPlan::Score(const CAIAgent& scorer, const CProvince& province, const CAIMinister* minister) {
  const CTerritory* territory = province.territory;
  const i32 count = territory ? static_cast<i32>(territory->provinces.size()) : 0;
  f32 v = static_cast<f32>(province.GetFortLevel() + province.frontierExposure) * 0.5f + static_cast<f32>(count / 2);
  if (count == 1) {
    const i32 running = minister ? RunningPlans(*minister) : 0;
    v /= static_cast<f32>(2 * running + 1);
  }
  const i32 limit = military::TroopLimit(province, scorer.GetCountry());
  for (const i32 threshold : {5, 10, 20, 30}) {
    if (limit < threshold) v *= 0.85f;
  }
  v += RivalBonus(province, RivalOf(scorer));
  return v;
}

void CAIGarrisonPlan::SetUp(CProvince* province) {
  SetTargetProvince(province);
  SetPriority(province ? Score(*this, *province, Minister()) : -1.0f);
}

void CAIGarrisonPlan::StartWithPower(f32 power) {
  CAIProvincePlan::Start();
  if (CAIKing* king = King(); king && power > 0.0f) {
    king->RequestArmy(*this, power, 1, 1, GetTargetProvince(), military::kClaimKind);
  }
  power_ = power;
  ScheduleTick(static_cast<u32>(RandomDelay(10, 30)));
}

void CAIGarrisonPlan::OnTick(u32 /*payload*/) {
  if (!IsStarted()) return;
  if (GetCountry() && GetCountry()->IsAtWar()) {
    Cancel();
    return;
  }
  ScheduleTick(static_cast<u32>(RandomDelay(60, 120)));
}

void CAIGarrisonPlan::OnArmyMoved(CUnit& unit) {
  if (unit.GetAgent() == this) MergeUnitInto(unit, GetArmyList());
}

bool CAIGarrisonPlan::ReceiveUnit(CUnit& unit) {
  const CProvince* target = GetTargetProvince();
  if (!target || !IsStarted() || IsCancelled() || IsFinished()) return false;
  if (IsOnOperationElsewhere(unit)) {
    BounceUnit(unit);
    return false;
  }
  CAIAgent* agent = unit.GetAgent();
  CAIPlan* carrier = agent ? agent->AsPlan() : nullptr;
  if (carrier && carrier->GetPlanType() == 6) {
    AcceptUnit(unit);
    return unit.GetAgent() == this;
  }
  if (SendToTarget(unit)) {
    AcceptUnit(unit);
    return unit.GetAgent() == this;
  }
  if (ShipUnit(unit, target->provinceId)) return true;
  RejectUnit(unit);
  return false;
}

void CAIGarrisonPlan::ReleaseArmy(CUnit& unit) { CAIProvincePlan::ReleaseArmy(unit); }

void CAIGarrisonPlan::WriteFields(std::vector<i32>& out) const {
  CAIMilitaryPlan::WriteFields(out);
  out.push_back(military::Bits(power_));
}

bool CAIGarrisonPlan::ReadFields(const std::vector<i32>& words, std::size_t& at) {
  if (!CAIMilitaryPlan::ReadFields(words, at)) return false;
  military::CWords in(words, at);
  const f32 power = in.Float();
  if (!in.Ok()) return false;
  power_ = power;
  at = in.At();
  return true;
}

}  // namespace qz
