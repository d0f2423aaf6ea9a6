#include "ai/military/MilitaryPlanSupport.h"

#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "military/units/Unit.h"
#include "military/units/UnitHooks.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::military {

CHostile HostileIn(const CProvince& province, const CCountry& country) {
  CHostile hostile;
  const CUnitStack units(province.units.get());
  units.GetHostileStrength(country, hostile.fire, hostile.shock);
  units.ForEachUnit([&](CUnit* unit) {
    CCountry* owner = unit->GetOwner();
    if (!owner || !owner->IsAtWarWith(country.GetCountryId())) return;
    if (!hostile.owner) hostile.owner = owner;
    CLeader* leader = unit->GetCommander();
    if (leader && (!hostile.commander || leader->rank < hostile.commander->rank)) hostile.commander = leader;
  });
  return hostile;
}

i32 TroopLimit(const CProvince& province, const CCountry* country) {
  const auto supply = GetUnitHooks().supplyValue;
  return supply ? supply(province, country, false) : 0;
}

f32 LeaderFire(const CLeader* leader) { return leader ? static_cast<f32>(leader->GetFire()) : 0.0f; }
f32 LeaderShock(const CLeader* leader) { return leader ? static_cast<f32>(leader->GetShock()) : 0.0f; }

CProvince* CWords::Province() {
  const i32 id = Int(0, 0x7FFFFFFF);
  if (!ok_ || id == 0) return nullptr;
  if (!IsMapProvince(static_cast<u32>(id))) {
    ok_ = false;
    return nullptr;
  }
  return &GetProvince(static_cast<u32>(id));
}

}  // namespace qz::military
