// The rebels' month: a lone army marches on the richest prize within reach,
// armies standing together merge, and in the Low Countries' revolt they
// storm the fortress they besiege.
#include <vector>

#include "ai/rules/FixedRules.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryRecords.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/object/FixedRuleCountries.h"
#include "country/object/RevoltCountry.h"
#include "country/requests/CountryRequestsApi.h"
#include "country/state/GlobalState.h"
#include "military/units/Unit.h"
#include "military/units/UnitOrderChecks.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kDutchRepublic = 4;

f32 TotalIncome(u32 provinceId) {
  const auto income = GetCountryHooks().provinceTotalIncome;
  return income ? income(provinceId) : 0.0f;
}

bool IsFreeToMove(const CUnit& unit) {
  if (unit.busy != 0 || unit.retreating != 0) return false;
  return !unit.IsFighting() || unit.IsCoveringSiege() || unit.IsBesieging();
}

// The land-reachable neighbours of a province.
template <class F>
void EachLandNeighbour(const CProvince& province, F&& f) {
  const CProvinceNeighbours& neighbours = province.Neighbours();
  const int land = neighbours.GetLandCount();
  for (int i = 0; i < land; ++i) {
    const u32 id = neighbours.At(i).provinceId;
    if (IsMapProvince(id) && id != province.provinceId) f(GetProvince(id));
  }
}

// The fallen country's heartland and its further claims, held by others.
u32 RevoltGoal(const CCountry& rebels, const CProvince& from) {
  const u32 lost = from.revoltCountry;
  if (lost == 0 || lost >= kCountrySlots || GetCountry(lost) != nullptr) return 0;
  const CRevoltCountry* record = GlobalState().revoltRecords[lost].get();
  if (!record) return 0;
  u32 best = 0;
  f32 bestScore = 0.0f;
  const auto score = [&](const CPtrList& list, f32 near, f32 far) {
    for (u32 id : ProvinceIds(list)) {
      if (!IsMapProvince(id)) continue;
      const CProvince& province = GetProvince(id);
      if (!province.owner || province.owner == &rebels) continue;
      const f32 value = TotalIncome(id) + (from.IsNeighbour(id) ? near : far);
      if (best == 0 || value > bestScore) {
        best = id;
        bestScore = value;
      }
    }
  };
  score(record->minimum, 2000.0f, 1000.0f);
  score(record->extra, 1500.0f, 500.0f);
  return best;
}

// The richest neighbour the rebels do not hold, their own owner's first.
u32 NeighbourGoal(const CCountry& rebels, const CProvince& from) {
  u32 best = 0;
  f32 bestScore = 0.0f;
  EachLandNeighbour(from, [&](const CProvince& next) {
    if (!next.owner || next.owner == &rebels) return;
    const f32 value = TotalIncome(next.provinceId) + (next.owner == from.owner ? 100.0f : 0.0f);
    if (best == 0 || value > bestScore) {
      best = next.provinceId;
      bestScore = value;
    }
  });
  return best;
}

u32 OwnerCapital(const CProvince& from) {
  const CProvince* capital = from.owner ? from.owner->GetCapitalProvince() : nullptr;
  return capital && IsMapProvince(capital->provinceId) ? capital->provinceId : 0;
}

bool DutchRevolt() {
  const auto flag = GetProvinceServices().eventFlag;
  return flag && flag(2) && GetCountry(kDutchRepublic) == nullptr;
}

void ActIn(CRebelCountry& rebels, CProvince& province) {
  CUnitStack stack;
  province.units->Each([&](CUnit* unit) {
    if (unit && unit->GetOwner() == &rebels && unit->deleted == 0 && unit->IsLand()) stack.Add(unit);
  });
  if (stack.GetCount() == 1) {
    CUnit* unit = nullptr;
    stack.ForEachUnit([&](CUnit* u) { unit = u; });
    if (province.controller != &rebels || !IsFreeToMove(*unit)) return;
    u32 goal = RevoltGoal(rebels, province);
    if (goal == 0) goal = NeighbourGoal(rebels, province);
    if (goal == 0) goal = OwnerCapital(province);
    // Nowhere to go: the army stays.
    if (goal != 0 && goal != province.provinceId) stack.AddDestination(goal);
    return;
  }
  if (stack.GetCount() < 2) return;
  std::vector<CObjectId> ids;
  stack.ForEachUnit([&](CUnit* unit) { ids.push_back(unit->GetId()); });
  if (CanMergeUnits(stack)) {
    RequestMergeUnits(ids);
    return;
  }
  if (province.IsRevoltGroupProvince() && DutchRevolt() && rebels.CanAssault(stack)) rebels.OrderAssault(ids);
}

}  // namespace

void MoveRebels(CRebelCountry& rebels) {
  if (!ProvinceTable().HasRecords()) return;
  // The provinces the rebels hold, in the order they took them (their list,
  // which a saved game keeps); a copy, as an assault may change hands.
  for (u32 id : ProvinceIds(rebels.controlledProvinces)) {
    if (!IsMapProvince(id)) continue;
    CProvince& province = GetProvince(id);
    if (province.controller == &rebels) ActIn(rebels, province);
  }
}

}  // namespace qz
