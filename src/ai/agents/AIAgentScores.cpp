// How military agents weigh a province: its worth for the country and the
// hostile strength in and around it.
#include <algorithm>

#include "ai/agents/AIAgent.h"
#include "country/object/Country.h"
#include "country/province/ProvinceEconomy.h"
#include "military/units/Unit.h"
#include "military/units/UnitHooks.h"
#include "military/units/UnitStack.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Terrain numbers from this one up count as sea, lower ones as land.
constexpr int kFirstSeaTerrain = 5;

// Both worths start from this: a twelfth of the total income, plus 6 less the fort level. An
// income of 24 behind a level 2 fort gives 2 + 4 = 6; a fort above level 6 lowers the sum.
f32 ScoreBase(const CProvince& province) {
  return GetTotalIncome(province) / 12.0f + static_cast<f32>(6 - province.GetFortLevel());
}

// With no supply hook set the answer is 0, which lies under every limit of both worths and so
// brings their heaviest cut.
i32 SupplyFor(const CProvince& province, const CCountry* country) {
  const auto supply = GetUnitHooks().supplyValue;
  return supply ? supply(province, country, false) : 0;
}

// The null test matters: without it a province with neither owner nor controller would count as
// held by a null country.
bool IsHeldBy(const CProvince& province, const CCountry* country) {
  return country && province.owner == country && province.controller == country;
}

bool BordersHeldProvince(const CProvince& province, const CCountry* country) {
  for (const CNeighbourRecord& record : province.Neighbours().Records()) {
    if (record.provinceId != 0 && IsHeldBy(GetProvince(record.provinceId), country)) return true;
  }
  return false;
}

bool BordersCapitalOf(const CProvince& province, const CCountry* country) {
  if (!country || country->capital <= 0) return false;
  const u32 capital = static_cast<u32>(country->capital);
  for (const CNeighbourRecord& record : province.Neighbours().Records()) {
    if (record.provinceId == capital) return true;
  }
  return false;
}

bool IsSeaTerrain(const CProvince& province) { return province.terrain >= kFirstSeaTerrain; }

}  // namespace

// The order of the steps is part of the result, since each border bonus also doubles what came
// before it. A base of 6 next to the capital becomes (6 + 25) * 2 = 62, and next to a held
// province as well (62 + 25) * 2 = 174.
f32 CAIAgent::ProvinceScore(const CProvince& province) const {
  const CCountry* country = GetCountry();
  f32 v = ScoreBase(province);
  if (province.IsCapital()) v += 5.0f;
  if (province.IsNationalProvinceOf(country)) v += 10.0f;
  if (BordersCapitalOf(province, country)) v = (v + 25.0f) * 2.0f;
  if (BordersHeldProvince(province, country)) v = (v + 25.0f) * 2.0f;
  const i32 s = SupplyFor(province, country);
  // The cuts add up: supply 12 is under 20 and 30 and keeps 0.85 * 0.85, about 72 percent; supply
  // under 5 keeps about 52 percent.
  for (const i32 limit : {5, 10, 20, 30}) {
    if (s < limit) v *= 0.85f;
  }
  // The province's own value is added last, so poor supply does not reduce it.
  return v + 10.0f * static_cast<f32>(province.value);
}

f32 CAIAgent::ProvinceWorth(const CProvince& province) const {
  const CCountry* country = GetCountry();
  f32 v = ScoreBase(province);
  if (province.IsCapital()) v += 1.0f;
  if (country && province.owner == country) {
    v *= 2.0f;
  } else if (country && province.controller == country) {
    // Reached only when another country, or none, owns the province, so the two factors never
    // combine.
    v *= 1.5f;
  } else if (BordersHeldProvince(province, country)) {
    v *= 2.5f;
  }
  if (province.IsNationalProvinceOf(country)) v *= 5.0f;
  const i32 s = SupplyFor(province, country);
  // These factors multiply as well: supply 7 keeps 1/3 * 0.5 * 0.8, about 13 percent, and supply 4
  // a quarter of that.
  if (s < 5) v *= 0.25f;
  if (s < 10) v *= 1.0f / 3.0f;
  if (s < 20) v *= 0.5f;
  if (s < 30) v *= 0.8f;
  return v;
}

f32 CAIAgent::HostileStrengthIn(const CProvince& province) const {
  if (!GetCountry()) return 0.0f;
  f32 fire = 0.0f;
  f32 shock = 0.0f;
  CUnitStack(province.units.get()).GetHostileStrength(*GetCountry(), fire, shock);
  return fire + shock;
}

f32 CAIAgent::HostileStrengthAround(const CUnit& unit) const {
  const CProvince* here = unit.GetLocationProvince();
  if (!here) return 0.0f;
  const CProvinceNeighbours& neighbours = here->Neighbours();
  f32 strongest = 0.0f;
  for (int i = 0; i < neighbours.GetLandCount(); ++i) {
    const u32 id = neighbours.At(i).provinceId;
    if (id == 0) continue;
    const CProvince& next = GetProvince(id);
    if (IsSeaTerrain(next) != IsSeaTerrain(*here)) continue;
    // The strongest single province counts, not the sum: neighbours of 30 and 50 give 50.
    strongest = std::max(strongest, HostileStrengthIn(next));
  }
  return strongest;
}

}  // namespace qz
