#include "military/MilitaryInstaller.h"

#include <cmath>

#include "core/IdSpace.h"
#include "country/Country.h"
#include "country/CountryHooks.h"
#include "country/Leader.h"
#include "military/LandUnit.h"
#include "military/LeaderManager.h"
#include "military/NavalUnit.h"
#include "military/UnitRecords.h"
#include "world/ProvinceServices.h"

namespace qz {
namespace {

int RankOf(const CLeader* leader) { return leader ? leader->rank : 0; }

CUnit* AsUnit(CNamedObject* object) { return dynamic_cast<CUnit*>(object); }
const CUnit* AsUnit(const CNamedObject* object) { return dynamic_cast<const CUnit*>(object); }

void InstallProvinceUnitServices() {
  ProvinceServices& s = GetProvinceServices();
  s.unitOwner = [](const CUnit* unit) -> const CCountry* { return unit ? unit->GetOwner() : nullptr; };
  s.unitInactive = [](const CUnit* unit) { return unit && (unit->retreating || unit->exiled); };
  s.unitStrength = [](const CUnit* unit) { return unit ? unit->GetStrength() : 0; };
  s.unitCommander = [](const CUnit* unit) -> const CLeader* { return unit ? unit->GetCommander() : nullptr; };
}

void InstallCountryUnitHooks() {
  CountryHooks& hooks = GetCountryHooks();
  hooks.markUnitDeleted = [](CNamedObject* object) {
    if (CUnit* unit = AsUnit(object)) unit->deleted = 1;
  };
  hooks.countUnitLeaders = [](const CNamedObject* object, std::array<i32, 2>& counts) {
    const CUnit* unit = AsUnit(object);
    if (!unit) return;
    for (const CLeader* leader : unit->Leaders()) {
      if (leader->category == leader_category::kConquistador) ++counts[0];
      if (leader->category == leader_category::kExplorer) ++counts[1];
    }
  };
  hooks.setUnitOwner = [](CNamedObject* object, CCountry* owner) {
    if (CUnit* unit = AsUnit(object)) unit->SetOwner(owner);
  };
  hooks.unitArmSizes = [](const CNamedObject* object, std::array<f32, 6>& sizes) {
    const CUnit* unit = AsUnit(object);
    if (!unit) return;
    for (int i = 0; i < 3; ++i) sizes[unit->ArmKind(i)] = unit->Arm(i);
  };
  hooks.readUnit = &ReadCountryUnit;
  hooks.writeUnit = [](const CNamedObject* object) -> CListNode* {
    const CUnit* unit = AsUnit(object);
    return unit ? WriteCountryUnit(*unit) : nullptr;
  };
}

// The unit of the leader's owner that a newly arrived leader commands: a
// fleet for an admiral, an army for everyone else; the strongest for the
// leaders it already has (strength / (leaders² + 1)), the earlier on a tie.
CObjectId FindUnitForLeader(CLeader& leader) {
  const CCountry* owner = leader.GetOwner();
  if (!owner) return kNullId;
  const bool wantsFleet = leader.category == leader_category::kAdmiral;
  const CUnit* best = nullptr;
  f32 bestValue = 0.0f;
  owner->units.Each([&](const CNamedObject* object) {
    const CUnit* unit = AsUnit(object);
    if (!unit || unit->IsNaval() != wantsFleet) return;
    const f32 leaders = static_cast<f32>(unit->Leaders().size());
    const f32 value = static_cast<f32>(unit->GetStrength()) / (leaders * leaders + 1.0f);
    if (!best || value > bestValue) {
      best = unit;
      bestValue = value;
    }
  });
  return best ? best->GetId() : kNullId;
}

void InstallLeaderUnitHooks() {
  GetLeaderHooks().unitProvince = [](const CUnit* unit) { return unit ? unit->GetLocation() : 0u; };
  LeaderUnitHooks& hooks = GetLeaderUnitHooks();
  hooks.unitExists = [](const CObjectId& id) { return UnitFromId(id) != nullptr; };
  hooks.unitHasLeader = [](const CObjectId& id) {
    const CUnit* unit = UnitFromId(id);
    return unit && !unit->Leaders().empty();
  };
  hooks.unitIsFleet = [](const CObjectId& id) {
    const CUnit* unit = UnitFromId(id);
    return unit && unit->IsNaval();
  };
  hooks.findUnitForLeader = &FindUnitForLeader;
}

}  // namespace

void InstallMilitaryArea() {
  InstallLeaderManagerHooks();
  GetProvinceServices().leaderRank = &RankOf;
  InstallProvinceUnitServices();
  InstallCountryUnitHooks();
  InstallLeaderUnitHooks();
}

}  // namespace qz
