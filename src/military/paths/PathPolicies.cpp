#include "military/paths/PathPolicies.h"

#include <optional>

#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "military/paths/FailedMarches.h"
#include "military/paths/PathCosts.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/LandReach.h"

namespace qz {
namespace {

constexpr f32 kEnemyCost = 3.0f;
constexpr f32 kOpenSeaCost = 1.0f;  // a fleet keeps to the coasts where it can
constexpr f32 kSeaLeg = 0.6666667f;
constexpr f32 kEnemyLandFactor = 3.0f;
constexpr f32 kEnemyLandEstimate = 5.0f;
constexpr f32 kFreeLandEstimate = 0.1f;
constexpr f32 kKnownLandFactor = 10.0f;

bool AreDistinctMapProvinces(const CProvince& start, const CProvince& goal) {
  return start.provinceId != goal.provinceId && IsMapProvince(start.provinceId) && IsMapProvince(goal.provinceId);
}

bool CanEnter(const CUnit* unit, const CProvince& p) { return !unit || unit->CanEnterProvince(p.provinceId); }

// Most provinces hold no unit: that is asked first, cheaply.
bool HasEnemyOf(const CUnit* unit, const CProvince& p) {
  return unit && p.units->GetFirst() && p.HasEnemyUnitOf(unit->GetOwnerId());
}

bool HasNatives(const CProvince& p) { return p.natives > 0; }

bool CanExplore(const CUnit* unit) { return !unit || unit->CanExplore(); }

bool MayEnter(const CUnit* unit, const CProvince& p) {
  if (!unit) return true;
  const CCountry* owner = unit->GetOwner();
  if (!owner) return false;
  const u32 country = owner->GetCountryId();
  if (const std::optional<bool> known = KnownCountryEntry(country, p.provinceId)) return *known;
  const bool mayEnter = owner->MayEnterProvince(p);
  RememberCountryEntry(country, p.provinceId, mayEnter);
  return mayEnter;
}

// Land held by a country the unit's owner fights.
bool IsEnemyHeld(const CUnit* unit, const CProvince& p) {
  const CCountry* owner = unit ? unit->GetOwner() : nullptr;
  const CCountry* controller = p.GetController();
  return owner && controller && owner->IsAtWarWith(controller->GetCountryId());
}

// The part of a conquest route's step that asks only of the province
// entered, the goal excepted.
bool IsOpenOnRoute(const CUnit* unit, const CProvince& next) {
  if (!IsKnownToOwner(unit, next) && (!next.IsLand() || !CanExplore(unit))) return false;
  return CanEnter(unit, next) && !HasEnemyOf(unit, next) && !HasNatives(next);
}

bool IsCoastalSea(const CProvince& p) { return p.IsSea() && p.IsSeaNextToLand(); }

// One end's port opens onto the other.
bool PortOpensOnto(const CProvince& port, const CProvince& sea) {
  return port.port && port.portSeaZone == sea.provinceId;
}

// A step a ship can take: from sea to sea, or between a port and the sea
// it opens onto (from one port to another is a land step).
bool IsAfloatStep(const CProvince& current, const CProvince& next) {
  if (current.port && next.port) return false;
  return (current.IsSea() && next.IsSea()) || PortOpensOnto(current, next) || PortOpensOnto(next, current);
}

}  // namespace

bool IsOpenStep(const CProvince& current, const CProvince& next) {
  return &next != current.searchParent && IsMapProvince(next.provinceId);
}

bool CPathPolicy::IsGoal(const CUnit* /*unit*/, const CProvince& goal, const CProvince& current) const {
  return current.provinceId == goal.provinceId;
}

f32 CPathPolicy::Estimate(const CUnit* unit, const CProvince& province, const CProvince& goal) const {
  return PathHeuristic(unit, province, goal);
}

// --- unit moves --------------------------------------------------------------

bool CLandPathPolicy::StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const {
  if (!AreDistinctMapProvinces(start, goal)) return false;
  // An army may be ordered onto the coast's waters: it boards there.
  if (IsCoastalSea(goal)) return true;
  if (!goal.IsLand()) return false;
  if (!IsKnownToOwner(unit, goal)) return true;
  return CanEnter(unit, goal);
}

bool CLandPathPolicy::MayReachByShape(const CProvince& start, const CProvince& goal) const {
  return MayReachOverLand(start.provinceId, goal.provinceId);
}

bool CLandPathPolicy::MayReach(const CUnit* /*unit*/, const CProvince& start, const CProvince& goal) const {
  return MayReachByShape(start, goal);
}

bool CLandPathPolicy::IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current,
                                 const CProvince& next, const CNeighbourRecord& /*entry*/) const {
  if (!IsOpenStep(current, next)) return false;
  if (&next == &goal) return true;
  if (!next.IsLand()) return false;
  if (!IsKnownToOwner(unit, next)) return true;
  return CanEnter(unit, next);
}

f32 CLandPathPolicy::StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
                              const CNeighbourRecord& entry) const {
  const f32 cost = BaseStepCost(unit, current, next, entry);
  return HasEnemyOf(unit, next) || HasNatives(next) ? cost + kEnemyCost : cost;
}

bool CSeaPathPolicy::StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const {
  return AreDistinctMapProvinces(start, goal) && CanEnter(unit, goal);
}

bool CSeaPathPolicy::IsPassable(const CUnit* unit, const CProvince& /*goal*/, const CProvince& current,
                                const CProvince& next, const CNeighbourRecord& /*entry*/) const {
  if (!IsOpenStep(current, next)) return false;
  // The water's shape is asked before the unit's entry, which costs more.
  return IsAfloatStep(current, next) && CanEnter(unit, next);
}

f32 CSeaPathPolicy::StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
                             const CNeighbourRecord& entry) const {
  const f32 cost = BaseStepCost(unit, current, next, entry);
  if (HasEnemyOf(unit, next)) return cost + kEnemyCost;
  return next.IsSeaNextToLand() ? cost : cost + kOpenSeaCost;
}

// --- the computer players' routes ------------------------------------------------

bool CAILandPathPolicy::MayReach(const CUnit* unit, const CProvince& start, const CProvince& goal) const {
  if (!CLandPathPolicy::MayReach(unit, start, goal)) return false;
  return !unit || !IsKnownFailedMarch(*unit, start.provinceId, goal.provinceId);
}

void CAILandPathPolicy::NoWayFound(const CUnit* unit, const CProvince& goal,
                                   std::span<CProvince* const> reached) const {
  if (unit) RememberFailedMarch(*unit, goal.provinceId, reached);
}

bool CAILandPathPolicy::IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current,
                                   const CProvince& next, const CNeighbourRecord& /*entry*/) const {
  if (!IsOpenStep(current, next)) return false;
  if (&next == &goal) return true;
  return EntryAnswer(next.provinceId, [&] {
    if (!next.IsLand()) return false;
    if (IsKnownToOwner(unit, next) && !CanEnter(unit, next)) return false;
    if (unit && unit->exiled) return true;  // an exiled army must get out, whatever stands in the way
    return !HasEnemyOf(unit, next) && !HasNatives(next);
  });
}

bool CAISeaPathPolicy::MayReach(const CUnit* unit, const CProvince& start, const CProvince& goal) const {
  return !unit || !IsKnownFailedMarch(*unit, start.provinceId, goal.provinceId);
}

void CAISeaPathPolicy::NoWayFound(const CUnit* unit, const CProvince& goal,
                                  std::span<CProvince* const> reached) const {
  if (unit) RememberFailedMarch(*unit, goal.provinceId, reached);
}

bool CAISeaPathPolicy::IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current,
                                  const CProvince& next, const CNeighbourRecord& /*entry*/) const {
  if (!IsOpenStep(current, next) || !IsAfloatStep(current, next)) return false;
  if (&next == &goal) return CanEnter(unit, next);
  // A sea is asked from each of its reached neighbours, most of them seas.
  return EntryAnswer(next.provinceId, [&] { return CanEnter(unit, next) && !HasEnemyOf(unit, next); });
}

bool CConquestPathPolicy::StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const {
  if (!AreDistinctMapProvinces(start, goal) || !goal.IsLand()) return false;
  if (!IsKnownToOwner(unit, goal) && !CanExplore(unit)) return false;
  return MayEnter(unit, goal);
}

bool CConquestPathPolicy::MayReach(const CUnit* unit, const CProvince& start, const CProvince& goal) const {
  if (!unit) return true;
  // Asked first: a failed route it does not know begins a strength witness.
  if (IsBeyondRouteReach(*unit, start.provinceId, goal.provinceId)) return false;
  return !IsKnownFailedRoute(*unit, start.provinceId, goal.provinceId);
}

void CConquestPathPolicy::NoWayFound(const CUnit* unit, const CProvince& goal,
                                     std::span<CProvince* const> reached) const {
  if (!unit || reached.empty()) return;
  // The search began where it first reached.
  const u32 start = reached.front()->provinceId;
  RememberFailedRoute(*unit, start, goal.provinceId);
  RememberRouteReach(*unit, start, [unit](const CProvince& next) {
    return next.area != kLakeArea && IsOpenOnRoute(unit, next);
  });
}

bool CConquestPathPolicy::IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current,
                                     const CProvince& next, const CNeighbourRecord& /*entry*/) const {
  if (!IsOpenStep(current, next)) return false;
  if (next.area == kLakeArea) return false;
  if (&next == &goal) return true;
  // Once ashore from the sea, the route stays ashore.
  if (current.routeMark && current.IsLand() && next.area == kSeaArea) return false;
  return EntryAnswer(next.provinceId, [&] { return IsOpenOnRoute(unit, next); });
}

f32 CConquestPathPolicy::StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
                                  const CNeighbourRecord& entry) const {
  const f32 cost = BaseStepCost(unit, current, next, entry);
  if (next.IsSea()) return cost * kSeaLeg;
  return next.IsLand() && IsEnemyHeld(unit, next) ? cost * kEnemyLandFactor : cost;
}

f32 CConquestPathPolicy::Estimate(const CUnit* unit, const CProvince& province, const CProvince& goal) const {
  const f32 distance = PathHeuristic(unit, province, goal);
  if (province.routeMark || !province.IsLand()) return province.IsSea() ? distance * kSeaLeg : distance;
  return distance * (IsEnemyHeld(unit, province) ? kEnemyLandEstimate : kFreeLandEstimate);
}

void CConquestPathPolicy::Touch(CProvince& province) const {
  if (province.area == kSeaArea || (province.searchParent && province.searchParent->routeMark)) province.routeMark = 1;
}

bool CConquestPathPolicy::HasWayIntoGoal(const CUnit& unit, u32 start, u32 goal) const {
  // Every province a search reaches but its start passed the entry test of
  // IsPassable, and the goal is entered only from one of them. The test is
  // IsOpenOnRoute's, its cheap questions first.
  for (const u32 id : ProvincesSteppingInto(goal)) {
    if (id == start) return true;
    const CProvince& from = GetProvince(id);
    if (from.area == kLakeArea || HasNatives(from) || HasEnemyOf(&unit, from)) continue;
    if (!IsKnownToOwner(&unit, from) && (!from.IsLand() || !CanExplore(&unit))) continue;
    if (CanEnter(&unit, from)) return true;
  }
  return false;
}

// --- the world's routes --------------------------------------------------------------

bool CWorldPathPolicy::StartCheck(const CUnit* /*unit*/, const CProvince& start, const CProvince& goal) const {
  return AreDistinctMapProvinces(start, goal);
}

bool CWorldPathPolicy::IsPassable(const CUnit* /*unit*/, const CProvince& /*goal*/, const CProvince& current,
                                  const CProvince& next, const CNeighbourRecord& /*entry*/) const {
  return IsOpenStep(current, next);
}

f32 CWorldPathPolicy::StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
                               const CNeighbourRecord& entry) const {
  return BaseStepCost(unit, current, next, entry);
}

bool CKnownWorldPathPolicy::Knows(const CProvince& province) const {
  return countryId_ < kCountrySlotCount && province.IsKnownBy(countryId_);
}

bool CKnownWorldPathPolicy::StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const {
  return CWorldPathPolicy::StartCheck(unit, start, goal) && Knows(goal);
}

bool CKnownWorldPathPolicy::IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current,
                                       const CProvince& next, const CNeighbourRecord& entry) const {
  return CWorldPathPolicy::IsPassable(unit, goal, current, next, entry) && Knows(next);
}

f32 CKnownWorldPathPolicy::StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
                                    const CNeighbourRecord& entry) const {
  const f32 cost = BaseStepCost(unit, current, next, entry);
  // Known water is the cheap way round; land is ten times dearer.
  return current.IsLand() || next.IsLand() ? cost * kKnownLandFactor : cost;
}

}  // namespace qz
