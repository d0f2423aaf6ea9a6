#pragma once
// Whether a country knows a province, answered from marks kept in step with
// its list of known provinces. Discoveries ask for every province a unit
// sees, far more often than the list changes; the marks are derived from
// the list (its stamp says when they are stale) and never saved.
#include "core/Types.h"

namespace qz {

class CCountry;

// True when the known-province list holds the province id in a cell not removed.
bool KnowsProvince(const CCountry& country, u32 provinceId);
// Appends the province id to the list unless it is already there.
void AddKnownProvinceOnce(CCountry& country, u32 provinceId);

}  // namespace qz
