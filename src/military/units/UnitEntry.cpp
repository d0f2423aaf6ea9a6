// Where a unit may go: the entry test of each step, the destination test of
// move orders, and friendly ground.
#include <algorithm>
#include <vector>

#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/StrengthWitness.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/PathSearch.h"

namespace qz {
namespace {

// Decides whether a unit may step into a province, whether an order may name it as target, and
// whether its ground is friendly. The target tests split on whether the unit is fighting: then its
// retreat decides, otherwise CanMoveOutOfBattleTo does. The step test stands apart and weighs
// rights of entry, ports, exploring and forts. Its strength comparisons go through HasStrengthFor,
// which also narrows one shared range while a witness runs.
constexpr i32 kMenPerFortLevel = 2500;

u32 IdOf(const CCountry* country) { return country ? country->GetCountryId() : 0; }

struct CStrengthWitness {
  bool running = false;
  CStrengthRange range;
};

CStrengthWitness& Witness() {
  static CStrengthWitness witness;
  return witness;
}

}  // namespace

// The range tells how far the strength could differ without changing an answer. With 6000 men, a
// passed test of 5000 lifts atLeast to 5000 if it was lower, and a failed test of 7500 pulls below
// down to 7500 if it was higher.
bool HasStrengthFor(i32 strength, i32 needed) {
  const bool enough = strength >= needed;
  CStrengthWitness& witness = Witness();
  if (!witness.running) return enough;
  if (enough) {
    witness.range.atLeast = std::max(witness.range.atLeast, needed);
  } else {
    witness.range.below = std::min(witness.range.below, needed);
  }
  return enough;
}

// Starting again drops the range gathered so far, so witnesses do not nest.
void BeginStrengthWitness() { Witness() = {true, {}}; }

CStrengthRange EndStrengthWitness() {
  CStrengthWitness& witness = Witness();
  witness.running = false;
  return witness.range;
}

bool CUnit::CanMoveAlongPath(u32 id) const {
  if (!IsMapProvince(id) || !IsMapProvince(provinceId) || !owner_) return false;
  // The interface asks this every frame. A unit in battle is asked whether
  // some roll of its retreat would let it go there: a roll drawn here would
  // put this machine's game out of step with the others'.
  const bool may = (battle_ || IsAssaulting()) ? CouldRetreatTo(id) : CanMoveOutOfBattleTo(id);
  if (!may) return false;
  if (id == provinceId) return true;
  // Only the existence of a route counts, its steps are dropped; an unset hook answers false.
  const auto findRoute = GetPathSearchHooks().findRoute;
  std::vector<u32> route;
  return findRoute && findRoute(IsNaval() ? PathPolicy::kSea : PathPolicy::kLand, provinceId, id, route);
}

bool CUnit::CanEnterProvince(u32 id) const {
  if (!IsMapProvince(id) || !owner_) return false;
  const CProvince& p = GetProvince(id);
  const u32 c = GetOwnerId();
  if (!owner_->MayEnterProvince(p)) {
    const CCountry* owner = p.GetOwner();
    if (exiled && owner) {
      const CRelation* relation = owner->relations ? owner->relations->At(c) : nullptr;
      if (relation && relation->militaryAlliance) return true;
    }
    // Without a right of entry the unit may still move within the lands of the owner it stands on;
    // two ownerless provinces match as well.
    return IsMapProvince(provinceId) && p.GetOwner() == GetProvince(provinceId).GetOwner();
  }
  // Owner and controller must both pass: a friend's port held by an outsider refuses the fleet.
  if (IsNaval() && p.port) {
    for (const CCountry* holder : {p.GetOwner(), p.GetController()}) {
      if (holder && holder != owner_ && !owner_->IsOnSameWarSide(holder->GetCountryId())) return false;
    }
  }
  // Exploring alone decides an unknown province; the fort tests below are not reached.
  if (!p.IsKnownBy(c)) {
    if (c == kExploresEverywhere) return true;
    const bool explorer = HasExplorer();
    if (IsLand()) return explorer || (owner_->technology && owner_->technology->CanLandUnitsExplore());
    return explorer || (owner_->technology && owner_->technology->CanFleetsExplore());
  }
  // A level 3 fort asks for 7500 men, and exactly 7500 are enough.
  const i32 needed = kMenPerFortLevel * p.GetFortLevel();
  if (p.HasHostileFortress(c) && !p.IsBesieged() && !p.HasEnemyUnitOf(c)) return HasStrengthFor(GetStrength(), needed);
  if (!p.GetController()) return true;
  if (!owner_->IsTreatyZoneBarred(p) || p.GetController() == owner_) return true;
  return HasStrengthFor(GetStrength(), needed);
}

bool CUnit::CanMoveTo(u32 id) {
  if (!IsMapProvince(id) || !owner_) return false;
  // Unlike CanMoveAlongPath this asks the retreat itself, not whether some roll would allow it.
  if (battle_ || IsAssaulting()) return CanRetreatTo(id);
  return CanMoveOutOfBattleTo(id);
}

bool CUnit::CanMoveOutOfBattleTo(u32 id) const {
  if (!IsMapProvince(id) || !owner_) return false;
  const CProvince& p = GetProvince(id);
  if (IsNaval()) {
    if (p.IsSea()) return true;
    return p.port && p.GetOwner() == owner_;
  }
  const CLandUnit* army = AsLandUnit();
  // Province 0 with a carrier means the army is aboard. A refused landing still falls through to
  // the land tests.
  if (army && provinceId == 0 && army->carrier && army->carrier->CanLandIn(id)) return true;
  if (!p.IsLand()) return false;
  return IsFriendlyGround(id) || (p.GetController() && owner_->IsAtWarWith(IdOf(p.GetController())));
}

bool CUnit::IsFriendlyGround(u32 id) const {
  if (!IsMapProvince(id) || !owner_) return false;
  const CProvince& p = GetProvince(id);
  const u32 c = GetOwnerId();
  // An enemy unit present outweighs owning or controlling the province.
  if (p.IsSea() || !p.IsKnownBy(c) || p.HasEnemyUnitOf(c)) return false;
  if (p.GetController() == owner_) return true;
  if (!p.GetOwner()) return true;
  return p.GetOwner()->IsOnSameWarSide(c);
}

}  // namespace qz
