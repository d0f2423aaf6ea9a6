/*
 * Answers yes-or-no questions about orders from a unit's combat, path, carrier and strength.
 * Strength is counted in whole men, guns and ships, each arm rounded down by itself. The stack
 * checks visit every unit and clear a flag at the first obstacle, while the siege checks weigh an
 * army against its province's fortress level. CanAssault also needs the combatSideOf hook and
 * answers no while it is unset.
 */
#include "military/units/UnitOrderChecks.h"

#include <cmath>

#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "military/units/UnitHooks.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

const CLandUnit* AsArmy(const CUnit& unit) { return dynamic_cast<const CLandUnit*>(&unit); }

bool AboardFleet(const CUnit& unit) {
  const CLandUnit* army = AsArmy(unit);
  return army && army->carrier != nullptr;
}

i32 WholeCount(f32 value) { return static_cast<i32>(std::floor(value)); }

// Whole men and guns, one each, for the strength tests.
i32 WholeMenAndGuns(const CUnit& unit) {
  // Unlike in CanSplitUnit, a gun adds 1 here, not 100: 900 infantry, 50 cavalry and 10 guns make
  // 960. A fleet counts 0.
  const CLandUnit* army = AsArmy(unit);
  return army ? WholeCount(army->infantry) + WholeCount(army->cavalry) + WholeCount(army->artillery) : 0;
}

// The whole fortress level of the city of the unit's province; -1 without one.
i32 FortressLevel(const CUnit& unit) {
  const u32 id = unit.GetLocation();
  // The id is tested first because GetProvince is meant for provinces of the map.
  if (!IsMapProvince(id) || !GetProvince(id).city) return -1;
  return static_cast<i32>(std::trunc(GetProvince(id).city->fortress.GetLevel()));
}

}  // namespace

bool CanSplitUnit(const CUnit& unit) {
  if (unit.IsFighting() || AboardFleet(unit)) return false;
  if (const CLandUnit* army = AsArmy(unit)) {
    // 1,500.8 infantry and 5 guns give 1500 + 500 = 2000, just enough.
    return WholeCount(army->infantry) + WholeCount(army->cavalry) + 100 * WholeCount(army->artillery) >= 2000;
  }
  const auto* fleet = dynamic_cast<const CNavalUnit*>(&unit);
  // Transports count too. Rounding each kind down means 4.9, 4.9 and 1 make 9, which is too few.
  return fleet && WholeCount(fleet->warships) + WholeCount(fleet->galleys) + WholeCount(fleet->transports) >= 10;
}

// An army aboard a fleet can be idle too, as its carrier is not looked at.
bool IsUnitIdle(const CUnit& unit) { return !unit.IsFighting() && unit.Path().empty(); }

bool CanMergeUnits(const CUnitStack& stack) {
  if (stack.GetCount() < 2) return false;
  bool free = true;
  u32 province = 0;
  bool first = true;
  stack.ForEachUnit([&](CUnit* unit) {
    if (unit->IsFighting() || AboardFleet(*unit)) free = false;
    // The first unit sets the province that it and all later ones are compared with.
    if (first) province = unit->GetLocation();
    if (unit->GetLocation() != province) free = false;
    first = false;
  });
  return free;
}

bool IsStackFree(const CUnitStack& stack) {
  if (IsTutorialGame()) return false;
  bool free = true;
  stack.ForEachUnit([&](CUnit* unit) {
    if (unit->IsFighting() || AboardFleet(*unit)) free = false;
  });
  // An empty stack counts as free.
  return free;
}

bool CCountry::CanAssault(const CUnitStack& stack) const {
  if (stack.IsEmpty() || GetLandLevel() < 1 || stack.LandInfantry() < 1) return false;
  bool besieging = false;
  const CUnit* firstUnit = nullptr;
  stack.ForEachUnit([&](CUnit* unit) {
    if (!firstUnit) firstUnit = unit;
    // One besieging unit is enough for the stack, but the combat asked below is that of the first
    // unit.
    besieging = besieging || unit->IsBesieging();
  });
  if (!besieging || !firstUnit || !firstUnit->GetCombat()) return false;
  auto sideOf = GetUnitHooks().combatSideOf;
  u32 sideCountry = 0;
  f32 morale = 0.0f;
  if (!sideOf || !sideOf(firstUnit->GetCombat(), *firstUnit, sideCountry, morale)) return false;
  // The side must be this country's own and hold at least half its land morale: with 3.0, 1.5 will
  // do.
  return sideCountry == GetCountryId() && morale >= 0.5f * GetLandMorale();
}

bool HasSiegeStrength(const CUnit& unit) {
  if (!unit.GetCombat() || !(unit.IsCoveringSiege() || unit.IsBesieging())) return false;
  const i32 level = FortressLevel(unit);
  // Level 2 asks for 6,000. The -1 for no city must be refused first, since 3000 * -1 would lie
  // below any strength.
  return level >= 0 && 3000 * level <= WholeMenAndGuns(unit);
}

bool HasAssaultStrength(const CUnit& unit) {
  if (!unit.GetCombat() || !unit.IsBesieging()) return false;
  const i32 level = FortressLevel(unit);
  return level >= 0 && 6000 * level <= WholeMenAndGuns(unit);
}

bool CanAttackNatives(const CUnit& unit) {
  if (!unit.Path().empty() || AboardFleet(unit) || !AsArmy(unit)) return false;
  const u32 id = unit.GetLocation();
  return IsMapProvince(id) && GetProvince(id).natives >= 1;
}

}  // namespace qz
