#pragma once
// What the army and navy windows and the generals ask before they order a
// unit or a stack: may it split, merge, assault the fortress it besieges,
// attack the natives; is it strong enough for a siege or an assault. They
// change nothing. (Whether a stack may storm is the country's question,
// CCountry::CanAssault, defined here; which provinces a country's units may
// enter at all is CCountry::MayEnterProvince.)
#include "core/Types.h"

namespace qz {

class CCountry;
class CUnit;
class CUnitStack;

// Out of combat and not aboard a fleet: an army of 2,000 men or more (whole
// infantry + cavalry + 100 a gun), a fleet of 10 ships or more.
bool CanSplitUnit(const CUnit& unit);
// In no combat and without a path.
bool IsUnitIdle(const CUnit& unit);
// Two units or more, none fighting or aboard a fleet, all in one province.
bool CanMergeUnits(const CUnitStack& stack);
// Not in the tutorial; no unit fighting or aboard a fleet.
bool IsStackFree(const CUnitStack& stack);
// Fighting at a siege (covering or besieging for the siege, besieging for
// the assault) with 3,000 (6,000) whole men or guns per whole fortress
// level of the province's city; false without a city.
bool HasSiegeStrength(const CUnit& unit);
bool HasAssaultStrength(const CUnit& unit);
// An army standing still, not aboard a fleet, in a province with natives.
bool CanAttackNatives(const CUnit& unit);

}  // namespace qz
