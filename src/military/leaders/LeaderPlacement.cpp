#include "military/leaders/LeaderPlacement.h"

#include <cmath>

#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kLeaderArmyInfantry = 1000;
constexpr u16 kExplorerFleetShips = 3;
constexpr u16 kAdmiralFleetShips = 1;

u32 CapitalOf(const CCountry& country) {
  const u32 capital = static_cast<u32>(country.capital);
  return IsMapProvince(capital) ? capital : 0;
}

bool ControlledCity(const CCountry& country, const CProvince& province) {
  return province.controller == &country && province.city;
}

// The harbour a fleet of the country's lies in: the first province it owns
// and holds that has one.
u32 PortProvinceOf(const CCountry& country) {
  for (const u32 id : ProvinceIds(country.ownedProvinces)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    if (province.port && province.controller == &country) return id;
  }
  return 0;
}

CObjectId NewArmy(CCountry& country, u32 provinceId) {
  if (!IsMapProvince(provinceId)) return kNullId;
  const CObjectId army = NewObjectId();
  country.PostCreateArmy(army, provinceId, kLeaderArmyInfantry, 0, 0);
  return army;
}

CObjectId NewFleet(CCountry& country, u32 provinceId, u16 warships) {
  if (!IsMapProvince(provinceId)) return kNullId;
  const CObjectId fleet = NewObjectId();
  country.PostCreateFleet(fleet, provinceId, warships, 0, 0);
  return fleet;
}

// A fleet for an admiral, an army for everyone else; the strongest for the
// leaders it already has (strength / (leaders² + 1)), the earlier on a tie.
const CUnit* StrongestUnitFor(const CCountry& owner, bool fleet) {
  const CUnit* best = nullptr;
  f32 bestValue = 0.0f;
  owner.units.Each([&](const CNamedObject* object) {
    const auto* unit = dynamic_cast<const CUnit*>(object);
    if (!unit || unit->IsNaval() != fleet) return;
    const f32 leaders = static_cast<f32>(unit->Leaders().size());
    const f32 value = static_cast<f32>(unit->GetStrength()) / (leaders * leaders + 1.0f);
    if (!best || value > bestValue) {
      best = unit;
      bestValue = value;
    }
  });
  return best;
}

}  // namespace

u32 NearestOwnCity(const CLeader& leader, u32 provinceId) {
  const CCountry* owner = leader.GetOwner();
  if (!owner) return 0;
  if (!IsMapProvince(provinceId)) return CapitalOf(*owner);
  const CProvince& arrival = GetProvince(provinceId);
  if (arrival.IsSea() || ControlledCity(*owner, arrival)) return provinceId;
  const CProvinceNeighbours& neighbours = arrival.Neighbours();
  for (int i = 0; i < neighbours.GetCount(); ++i) {
    const u32 id = neighbours.At(i).provinceId;
    if (IsMapProvince(id) && ControlledCity(*owner, GetProvince(id))) return id;
  }
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& province = GetProvince(id);
    if (province.area == arrival.area && ControlledCity(*owner, province)) return id;
  }
  const CMapPoint here = arrival.GetCentre();
  u32 nearest = 0;
  f64 nearestDistance = 12345678.0;
  for (const u32 id : ProvinceIds(owner->ownedProvinces)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& port = GetProvince(id);
    if (!port.port || !port.city) continue;
    const CMapPoint there = port.GetCentre();
    const f64 distance = std::hypot(static_cast<f64>(there.x - here.x), static_cast<f64>(there.y - here.y));
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = id;
    }
  }
  return nearest != 0 ? nearest : CapitalOf(*owner);
}

CObjectId FindUnitForLeader(CLeader& leader) {
  CCountry* owner = leader.GetOwner();
  if (!owner) return kNullId;
  const u32 capital = CapitalOf(*owner);
  u32 start = leader.arrivalProvince == 0 ? capital : NearestOwnCity(leader, leader.arrivalProvince);
  const u32 category = leader.category;
  if (category == leader_category::kConquistador && IsMapProvince(start)) return NewArmy(*owner, start);
  if (category == leader_category::kExplorer || category == leader_category::kPrivateer) {
    if (start == capital || !IsMapProvince(start) || !GetProvince(start).port) start = PortProvinceOf(*owner);
    if (IsMapProvince(start) && (GetProvince(start).port || GetProvince(start).IsSea())) {
      return NewFleet(*owner, start, kExplorerFleetShips);
    }
  }
  const bool admiral = category == leader_category::kAdmiral;
  if (const CUnit* unit = StrongestUnitFor(*owner, admiral)) return unit->GetId();
  if (admiral) return NewFleet(*owner, PortProvinceOf(*owner), kAdmiralFleetShips);
  return NewArmy(*owner, start);
}

}  // namespace qz
