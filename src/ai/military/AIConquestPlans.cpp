// The conquest and the invasion: how they score a target, what they reckon
// it takes, and how they gather their armies.
#include <algorithm>
#include <cmath>

#include "ai/military/AILandPlans.h"
#include "ai/military/MilitaryPlanSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/rulers/Leader.h"
#include "country/province/ProvinceEconomy.h"
#include "country/province/Territory.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/PathSearch.h"

namespace qz {
namespace {

bool AtWar(const CCountry* a, const CCountry* b) { return a && b && a->IsAtWarWith(b->GetCountryId()); }

// Map units between the provinces' centres.
f32 Distance(const CProvince& a, const CProvince& b) {
  return static_cast<f32>(ProvinceDistance(a.provinceId, b.provinceId));
}

const CProvince* CapitalOf(const CCountry* country) {
  // A negative capital is raised to 0 before the cast, which would otherwise turn it into a huge
  // unsigned id.
  if (!country || !IsMapProvince(static_cast<u32>(std::max(country->capital, 0)))) return nullptr;
  return &GetProvince(static_cast<u32>(country->capital));
}

// Some neighbour of the province borders one the country owns and controls.
bool NeighbourBordersHeld(const CProvince& province, const CCountry* country) {
  for (const CNeighbourRecord& record : province.Neighbours().Records()) {
    // This looks two steps out: it is the neighbour that must be adjacent to a held province, not
    // the province asked about.
    if (record.provinceId != 0 && GetProvince(record.provinceId).IsAdjacentToOwnedBy(country)) return true;
  }
  return false;
}

// The strongest hostile stack beside the province on its own side of the
// coast: land-reachable neighbours of its kind (land or sea) only, so that a
// fleet off a coastal target does not count as its field army.
military::CHostile StrongestHostileBeside(const CProvince& province, const CCountry& we) {
  military::CHostile strongest;
  const CProvinceNeighbours& list = province.Neighbours();
  for (int i = 0; i < list.GetLandCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (id == 0) continue;
    const CProvince& next = GetProvince(id);
    if (next.IsLand() != province.IsLand()) continue;
    const military::CHostile here = military::HostileIn(next, we);
    // Stacks are compared by fire and shock together and never added up across provinces. On a tie
    // the first one found stays.
    if (here.fire + here.shock > strongest.fire + strongest.shock) strongest = here;
  }
  return strongest;
}

// A march longer than this (in days, step by step) is no way to gather an
// army for a conquest.
constexpr i64 kFarthestMarchDays = 10000;

// The days of the unit's ordered march, step by step from where it stands.
i64 MarchDays(const CUnit& unit) {
  i64 days = 0;
  u32 from = unit.GetLocation();
  for (const u32 to : unit.Path()) {
    // An id off the map ends the count, leaving the days summed so far; a unit without a path
    // gives 0.
    if (!IsMapProvince(from) || !IsMapProvince(to)) break;
    days += CPathSearch::MoveTime(&unit, GetProvince(from), GetProvince(to));
    from = to;
  }
  return days;
}

}  // namespace

namespace military {

// The floor of -30 keeps every priority at 5 or more, apart from the -1 of a refused target: a
// score of -80 gives 5, one of 12 gives 47.
f32 InvasionPriority(f32 score) { return (score >= -30.0f ? score : -30.0f) + 35.0f; }

// A score of 0.1 or less counts as 1.1, so -4 gives 16.1 and 33 gives 48. Every result stays above
// 15, well apart from the -1 of a refused target.
f32 ConquestPriority(f32 score) { return (score <= 0.1f ? 1.1f : score) + 15.0f; }

f32 CapitalBonus(bool isCapital, f32 distance) {
  if (isCapital) return 10.0f;
  // The test also keeps a distance of 0 out of the division. The bonus drops sharply at the limit:
  // 9 just below 10, 0.9 at 10 and 0.3 at 30.
  if (distance < 10.0f) return 9.0f;
  return 9.0f / distance;
}

// Level 3 is reckoned at 27,500 infantry and 90 artillery; level 0 still has 5,000 infantry but no
// artillery.
f32 GarrisonInfantry(i32 fortLevel) { return 7500.0f * static_cast<f32>(fortLevel) + 5000.0f; }
f32 GarrisonArtillery(i32 fortLevel) { return 30.0f * static_cast<f32>(fortLevel); }

}  // namespace military

// --- conquest -----------------------------------------------------------------------------

std::unique_ptr<CAIMilitaryPlan> CAIConquestPlan::CreateLike(CAIAgent* owner) const {
  return std::make_unique<CAIConquestPlan>(owner);
}

void CAIConquestPlan::SetUp(CProvince* province) {
  SetPriority(1.0f);
  SetTargetProvince(province);
  const CCountry* we = GetCountry();
  const CCountry* owner = province ? province->owner : nullptr;
  const CCountry* controller = province ? province->controller : nullptr;
  // Only a province held by a country we are at war with can be a target; anything else leaves
  // with priority -1.
  if (!we || !owner || !controller || controller == we || !AtWar(controller, we)) {
    SetPriority(-1.0f);
    return;
  }
  const bool friendly = province->IsFriendlyFor(we);
  if (owner != we && !friendly) {
    SetPriority(-1.0f);
    return;
  }
  f32 v = ProvinceScore(*province);
  if (friendly) {
    v += 30.0f;
    const CTerritory* land = province->territory;
    const CProvince* capital = CapitalOf(owner);
    if (land && AtWar(owner, we) && land->HoldsOwnerCapital() && capital) {
      // For example, a friendly target with a province score of 8 that is itself the enemy owner's
      // capital reaches 8 + 30 + 10 = 48, which ConquestPriority turns into 63 if no hostile stack
      // lowers it.
      v += military::CapitalBonus(capital == province, Distance(*province, *capital));
    } else if (owner == we) {
      v += 3.0f;
    }
  } else {
    // Only a province we own ourselves but that does not count as friendly gets here, since other
    // unfriendly ones were refused above.
    v *= 0.25f;
  }
  const military::CHostile hostile = military::HostileIn(*province, *we);
  if (hostile.owner) {
    // The morale of the best commander's country; without a commander, that
    // of the first hostile unit's owner.
    const CCountry* led = hostile.commander ? hostile.commander->GetOwner() : nullptr;
    const f32 ratio = military::SafeRatio(Morale(led ? led : hostile.owner), Morale(we));
    // Fire and shock of 20,000 together, at a morale ratio of 1.5 in the enemy's favour, take 3
    // points off.
    v -= (hostile.fire + hostile.shock) * ratio / 10000.0f;
  }
  SetPriority(military::ConquestPriority(v));
}

void CAIConquestPlan::ComputeRequiredStrength() {
  const CProvince* target = GetTargetProvince();
  const CCountry* we = GetCountry();
  const CCountry* enemy = target ? target->controller : nullptr;
  if (!target || !we || !enemy) {
    SetRequiredStrength(0.0f);
    return;
  }
  // The field armies in the province and the strongest beside it.
  const military::CHostile at = military::HostileIn(*target, *we);
  const military::CHostile near = StrongestHostileBeside(*target, *we);
  // The strongest stack beside the target counts for half, as it may or may not join the battle.
  f32 fire = at.fire + 0.5f * near.fire;
  f32 shock = at.shock + 0.5f * near.shock;
  const CLeader* leader = at.commander;
  // Of two commanders the one with the lower rank value is reckoned with. One beside the target
  // matters only if another stands in it.
  if (leader && near.commander && near.commander->rank < leader->rank) leader = near.commander;
  // The garrison the fortress is reckoned to hold.
  const i32 fort = target->GetFortLevel();
  const f32 infantry = military::GarrisonInfantry(fort);
  const f32 artillery = military::GarrisonArtillery(fort);
  // The garrison is a floor and is not added to the field armies, so even a target without any
  // troops in sight demands the strength its fortress calls for.
  fire = std::max(fire, enemy->GetLandInfantryFactorA() * infantry + enemy->GetLandArtilleryFactorA() * artillery);
  shock = std::max(shock, enemy->GetLandInfantryFactorB() * infantry + enemy->GetLandArtilleryFactorB() * artillery);
  // Our leader is one of default ratings (0), as is theirs without one.
  const f32 t = target->terrain == 2 ? 1.0f : 0.0f;
  // With no terrain or leader bonus the factor is 10 * 0.1 = 1. Terrain 2 and a leader's fire of 3
  // turn a fire of 5,000 into 14 * 5,000 * 0.1 = 7,000.
  const f32 firePart = (t + military::LeaderFire(leader) + 10.0f) * fire * 0.1f;
  const f32 shockPart = (t + military::LeaderShock(leader) + 10.0f) * shock * 0.1f;
  SetRequiredStrength((firePart + shockPart) * MoraleRatio(enemy));
}

bool CAIConquestPlan::IsStrongEnough() const {
  if (IsEngaged()) return false;
  const CProvince* target = GetTargetProvince();
  const i32 fort = target ? target->GetFortLevel() : 0;
  // Besides the base class's test, the stack needs a size of 5,000 per fortress level, so level 3
  // asks for 15,000 however well the units fight.
  if (static_cast<i64>(UnitStack().TotalSize()) < 5000LL * fort) return false;
  return CAIMilitaryPlan::IsStrongEnough();
}

bool CAIConquestPlan::IsTargetClear() const {
  const CProvince* target = GetTargetProvince();
  const CCountry* we = GetCountry();
  if (!target || !we || !target->controller) return true;
  if (!AtWar(target->controller, we)) return true;
  // Clear does not mean conquered: OnTick also finishes the plan when the war with the controller
  // is over or when we may not enter the province.
  return !we->MayEnterProvince(*target);
}

bool CAIConquestPlan::ReceiveUnit(CUnit& unit) {
  if (IsOnOperationElsewhere(unit)) {
    BounceUnit(unit);
    return false;
  }
  // The order must come first, because MarchDays adds up the path that the unit has been given. A
  // refused unit leads to a new reckoning, as the plan has to do without it.
  if (!SendToTarget(unit) || MarchDays(unit) > kFarthestMarchDays) {
    RejectUnit(unit);
    Reckon();
    return false;
  }
  AcceptUnit(unit);
  return unit.GetAgent() == this;
}

void CAIConquestPlan::OnTick(u32 /*payload*/) {
  if (!IsStarted()) return;
  if (IsTargetClear()) {
    Finish();
    return;
  }
  Reckon();
  if (!IsEngaged()) {
    if (IsStrongEnough()) Engage();
    // Each branch that keeps the plan going schedules its own next tick; without that the plan
    // would stop checking its target.
    ScheduleTick(static_cast<u32>(RandomDelay(10, 15)));
    return;
  }
  StormIfReady();
  // An engaged plan looks again sooner, after 5 plus a roll below 5, so that a chance to storm is
  // not left waiting long.
  ScheduleTick(static_cast<u32>(5 + AIRoll() % 5));
}

// --- invasion -----------------------------------------------------------------------------

std::unique_ptr<CAIMilitaryPlan> CAIInvasionPlan::CreateLike(CAIAgent* owner) const {
  return std::make_unique<CAIInvasionPlan>(owner);
}

void CAIInvasionPlan::SetUp(CProvince* province) {
  const CCountry* we = GetCountry();
  SetTargetProvince(province);
  if (!province || !we || !province->IsCoastal() || province->controller == we) {
    SetPriority(-1.0f);
    return;
  }
  SetPriority(1.0f);
  // Each fortress level costs 5 points, and a level above 6 turns the term negative. Income 24 and
  // level 2 give 2 + 20 = 22.
  f32 v = GetTotalIncome(*province) / 12.0f + static_cast<f32>(6 - province->GetFortLevel()) * 5.0f;
  if (province->IsCapital()) v += 5.0f;
  if (province->IsNationalProvinceOf(we)) v += 10.0f;
  // The order counts: what was added so far is doubled along with the 25, while the bonuses below
  // are not. The 22 from above would become (22 + 25) * 2 = 94.
  if (province->IsAdjacentToOwnedBy(we)) v = (v + 25.0f) * 2.0f;
  if (NeighbourBordersHeld(*province, we)) v += 100.0f;
  const i32 limit = military::TroopLimit(*province, we);
  for (const i32 threshold : {5, 10, 20, 30}) {
    // Every threshold missed takes another 5% off: a limit of 8 falls short of 10, 20 and 30,
    // leaving about 86% of the score.
    if (limit < threshold) v *= 0.95f;
  }
  v += static_cast<f32>(province->frontierExposure) * 2.5f;
  // Distance from our capital is deducted after the scaling, at full weight: 20 map units cost 100
  // points. InvasionPriority's floor catches the far targets.
  if (we->capital > 0) v -= 5.0f * static_cast<f32>(ProvinceDistance(static_cast<u32>(we->capital), province->provinceId));
  SetPriority(military::InvasionPriority(v));
}

bool CAIInvasionPlan::IsTargetClear() const {
  const CProvince* target = GetTargetProvince();
  const CCountry* we = GetCountry();
  if (!target || !we || !target->controller) return true;
  if (!we->MayEnterProvince(*target)) return true;
  // The siege is tested before ownership and war, so a besieged province we may enter is not clear
  // even if we own and control it.
  if (target->IsBesieged()) return false;
  if (target->owner == we && target->controller == we) return true;
  return !AtWar(target->controller, we);
}

bool CAIInvasionPlan::ReceiveUnit(CUnit& unit) {
  const CProvince* target = GetTargetProvince();
  if (!target) return false;
  if (IsOnOperationElsewhere(unit)) {
    BounceUnit(unit);
    return false;
  }
  if (unit.GetLocation() == target->provinceId) {
    // A unit already at the target may still have a march ordered; it is halted first so that it
    // does not walk away from the invasion.
    if (!unit.Path().empty()) HaltUnit(unit);
    AcceptUnit(unit);
    return unit.GetAgent() == this;
  }
  // A unit that ShipUnit takes counts as received without AcceptUnit being called here; only a
  // failure gives it back and reckons the need afresh.
  if (ShipUnit(unit, target->provinceId)) return true;
  RejectUnit(unit);
  Reckon();
  return false;
}

void CAIInvasionPlan::OnChildCancelled(CAIAgent* child) {
  ReleaseChild(child);
  // The child is released in either case, but a plan already started is given up as a whole when
  // one child is cancelled.
  if (IsStarted()) Cancel();
}

}  // namespace qz
