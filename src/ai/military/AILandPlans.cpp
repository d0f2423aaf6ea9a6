// The land attack: its target, its pursuit, and the storm of a besieged
// fortress.
#include "ai/military/AILandPlans.h"

#include "ai/military/MilitaryPlanSupport.h"
#include "core/base/Diagnostics.h"
#include "country/object/Country.h"
#include "military/combat/SiegeCombat.h"
#include "military/units/UnitOrderChecks.h"
#include "military/units/UnitStack.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr int kFirstSeaTerrain = 5;

// A missing country counts as no morale, which brings that side's AssaultValue to 0.
f32 LandMoraleOf(const CCountry* country) { return country ? country->GetLandMorale() : 0.0f; }

// The worth of an army's blow: its leader's ratings times its fire and
// shock, times its morale, a tenth of it.
f32 AssaultValue(const CLeader* leader, f32 fire, f32 shock, f32 morale) {
  // Ratings 3 and 2 with fire 10, shock 20 and morale 2 give 0.1 * (30 + 40) * 2 = 14. An infinite
  // or undefined product becomes 0, so ShouldAssault compares finite numbers.
  const f32 value = 0.1f * (military::LeaderFire(leader) * fire + military::LeaderShock(leader) * shock) * morale;
  return std::isfinite(value) ? value : 0.0f;
}

bool ControlsMoreThanOneProvince(const CCountry* country) {
  return country && country->controlledProvinces.GetCount() > 1;
}

}  // namespace

namespace military {

// Integer division counts whole blocks of 10,000: 29,999 infantry make 2, enough for level 2 but
// not for level 3. Short of that, a breach and a progress of at least 7 are both needed.
bool FortressMayBeStormed(i32 infantry, i32 fortLevel, i32 breaches, i32 progress) {
  if (infantry / 10000 >= fortLevel) return true;
  return breaches > 0 && progress >= 7;
}

}  // namespace military

std::unique_ptr<CAIMilitaryPlan> CAILandAttackPlan::CreateLike(CAIAgent* owner) const {
  return std::make_unique<CAILandAttackPlan>(owner);
}

f32 CAILandAttackPlan::Morale(const CCountry* country) const { return LandMoraleOf(country); }

// The target is set before IsTargetClear, which takes no province, and stays set even when the
// province is turned down. A priority of -1 marks the refusal, since the minister takes only 0 or
// more.
void CAILandAttackPlan::EvaluateTarget(CProvince* province, CTerritory* front) {
  EvaluatePriority();
  SetTargetProvince(province);
  const CCountry* country = GetCountry();
  if (!province || !country || province->terrain == kFirstSeaTerrain ||
      (front && province->territory && province->territory != front) || IsTargetClear()) {
    SetPriority(-1.0f);
    return;
  }
  f32 value = ProvinceWorth(*province);
  const bool own = province->owner == country;
  // Our own occupied or besieged province ranks higher: a worth of 10 becomes 70 here and 90 with
  // the final 20, against 30 for the same worth elsewhere.
  if (own && (province->controller != country || province->IsBesieged())) value = 2.0f * value + 50.0f;
  // Written as a negation so that a NaN also falls to 0; an accepted target thus gets at least 20.
  if (!(value > 0.0f)) value = 0.0f;
  SetPriority(value + 20.0f);
}

bool CAILandAttackPlan::MayPursueTo(const CProvince& province) {
  const CCountry* country = GetCountry();
  if (!country || province.terrain >= kFirstSeaTerrain || !country->MayEnterProvince(province)) return false;
  // The roll comes last, so a barred province uses none. Asking twice about the same province may
  // give different answers.
  return AIRoll() % 100 < 40;
}

CSiegeCombat* CAILandAttackPlan::SiegeAtTarget() const {
  const CProvince* target = GetTargetProvince();
  if (!target || !target->city || !target->IsBesieged()) return nullptr;
  // The cast yields null both when the city has no combat and when the combat is of another class.
  return dynamic_cast<CSiegeCombat*>(target->city->siege);
}

bool CAILandAttackPlan::ShouldAssault() const {
  const CCountry* country = GetCountry();
  const CProvince* target = GetTargetProvince();
  if (!IsStarted() || !IsEngaged() || !country || !target) return false;
  CSiegeCombat* siege = SiegeAtTarget();
  // No siege, or nobody left on the fortress's side: nothing to storm.
  if (!siege || siege->Defender().units.IsEmpty()) return false;
  const u32 own = country->GetCountryId();
  if (!siege->Attacker().units.HasUnitOf(own)) return false;
  // A storm already under way must not be ordered again.
  if (siege->Kind() == combat_kind::kAssault) return false;
  if (!country->CanAssault(UnitStack())) return false;
  if (!military::FortressMayBeStormed(UnitStack().TotalInfantry(), target->GetFortLevel(), siege->breaches,
                                      siege->siegeProgress)) {
    return false;
  }
  const CLeader* leader = UnitStack().BestCommander();
  if (!leader) return false;
  const f32 ownValue = AssaultValue(leader, UnitStack().TotalFire(), UnitStack().TotalShock(), LandMoraleOf(country));
  // The fortress's side: its garrison and whoever fights beside it.
  const CUnitStack& defenders = siege->Defender().units;
  f32 fire = 0.0f;
  f32 shock = 0.0f;
  defenders.GetHostileStrength(*country, fire, shock);
  const CCountry* defender = defenders.DominantCountry();
  // Equal values let the storm go on.
  if (AssaultValue(defenders.BestCommander(), fire, shock, LandMoraleOf(defender)) > ownValue) return false;
  if (siege->Defender().morale > 0.25f && ControlsMoreThanOneProvince(target->owner)) {
    for (const CNeighbourRecord& record : target->Neighbours().Records()) {
      if (record.provinceId == 0) continue;
      const military::CHostile near = military::HostileIn(GetProvince(record.provinceId), *country);
      if (!near.owner) continue;
      // Neighbouring provinces are judged one by one, not summed: with an own value of 14, a
      // single hostile force above 1.4 holds back the storm.
      if (AssaultValue(near.commander, near.fire, near.shock, LandMoraleOf(near.owner)) > 0.1f * ownValue) return false;
    }
  }
  return true;
}

void CAILandAttackPlan::StormIfReady() {
  if (!ShouldAssault()) return;
  CSiegeCombat* siege = SiegeAtTarget();
  if (!siege) return;
  DebugTrace("AICombat #%d (%s) assaults the fortress!\n", GetNumber(), GetPlanTypeName());
  siege->StartAssault();
}

void CAILandAttackPlan::OnTick(u32 /*payload*/) {
  if (!IsStarted()) return;
  if (IsEngaged()) StormIfReady();
  // Engagement is asked again after the storm attempt. An engaged plan looks again in 5 to 9 days,
  // another in 10 to 19.
  const i32 days = IsEngaged() ? AIRoll() % 5 + 5 : AIRoll() % 10 + 10;
  ScheduleTick(static_cast<u32>(days));
  BaseTick(kNoRearm);
}

void CAILandAttackPlan::OnControllerChanged(u32 /*country*/, u32 province) {
  const CProvince* target = GetTargetProvince();
  if (!IsStarted() || !target || target->provinceId != province || !GetCountry()) return;
  // A new controller alone does not end the plan; losing the right to enter the target does.
  if (!GetCountry()->MayEnterProvince(*target)) Cancel();
}

}  // namespace qz
