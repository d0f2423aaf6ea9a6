#include "military/combat/CombatInstaller.h"

#include <memory>

#include "core/events/EventTypes.h"
#include "core/saves/SaveGameHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryRecords.h"
#include "country/object/CountryTable.h"
#include "country/object/CountryHooks.h"
#include "game/GameStartHooks.h"
#include "game/HostRequestDispatcher.h"
#include "military/combat/BattleWatch.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatSave.h"
#include "military/combat/CombatServer.h"
#include "military/combat/LandNavalCombat.h"
#include "military/combat/SiegeCombat.h"
#include "military/servers/UnitServer.h"
#include "military/units/LandUnit.h"
#include "military/units/UnitHooks.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

const CSiegeCombat* SiegeOf(const CNamedObject* object) {
  CCombat* combat = const_cast<CCombat*>(AsCombat(object));
  return combat ? combat->AsSiege() : nullptr;
}

CNamedObject* MakeCombat(CProvince& province, int kind, const CObjectId& id, const CGameDate& start) {
  if (id.IsNull() || FindObjectById(id)) return nullptr;
  CCombat* combat = nullptr;
  if (kind == combat_kind::kLand) {
    combat = new CLandCombat(province, id);
  } else if (kind == combat_kind::kNaval) {
    combat = new CNavalCombat(province, id);
  } else if (IsSiegeKind(kind)) {
    combat = new CSiegeCombat(province, id, !IsReadingCombat());
  }
  if (combat) combat->startDate = start;
  return combat;
}

void InstallProvinceEntries() {
  ProvinceServices& s = GetProvinceServices();
  s.createCombat = &MakeCombat;
  s.siegeProvince = [](const CNamedObject* siege) -> u32 {
    const CSiegeCombat* s2 = SiegeOf(siege);
    return s2 ? s2->ProvinceId() : 0;
  };
  s.siegeHasBesieger = [](const CNamedObject* siege) {
    const CSiegeCombat* s2 = SiegeOf(siege);
    return s2 && !s2->Attacker().units.IsEmpty();
  };
  s.siegeBesieger = [](const CNamedObject* siege) -> CCountry* {
    const CSiegeCombat* s2 = SiegeOf(siege);
    return s2 ? s2->Attacker().leaderCountry : nullptr;
  };
  s.siegeCount = [](const CNamedObject* siege) -> int {
    const CSiegeCombat* s2 = SiegeOf(siege);
    return s2 ? static_cast<int>(s2->Attacker().units.GetCount()) : 0;
  };
  s.siegeMode = [](const CNamedObject* siege) -> int {
    const CSiegeCombat* s2 = SiegeOf(siege);
    return s2 ? s2->Kind() : 0;
  };
  s.siegeProgress = [](const CNamedObject* siege) -> int {
    const CSiegeCombat* s2 = SiegeOf(siege);
    return s2 ? s2->siegeProgress : 0;
  };
  s.siegeCamp = [](const CNamedObject* siege) -> CSpriteSet* {
    const CSiegeCombat* s2 = SiegeOf(siege);
    return s2 ? s2->MapSprite() : nullptr;
  };
}

void InstallUnitEntries() {
  UnitHooks& hooks = GetUnitHooks();
  hooks.checkForBattle = [](CUnit& unit, u32 provinceId) {
    if (CCombatServer* server = CombatServer(); server && IsHost()) server->CheckLocation(unit, provinceId);
  };
  hooks.refreshSiegeMorale = [](CNamedObject* siege) {
    if (CCombat* combat = AsCombat(siege)) {
      combat->Attacker().RefreshMorale();
      combat->Defender().RefreshMorale();
    }
  };
  hooks.sideRetreated = [](const CNamedObject* object, bool attacker) {
    const CCombat* combat = AsCombat(object);
    return combat && combat->SideOf(attacker).retreated != 0;
  };
  hooks.combatKind = [](const CNamedObject* object) {
    const CCombat* combat = AsCombat(object);
    return combat ? combat->Kind() : 1;
  };
  hooks.combatSideOf = [](const CNamedObject* object, const CUnit& unit, u32& country, f32& morale) {
    const CCombat* combat = AsCombat(object);
    if (!combat) return false;
    const CCombatSide& side = combat->Attacker().units.Contains(&unit) ? combat->Attacker() : combat->Defender();
    country = side.leaderCountry ? side.leaderCountry->GetCountryId() : 0;
    morale = side.morale;
    return true;
  };
}

// The month's rest behind the walls: in each of the country's own provinces
// under a siege that is not being stormed, the first defender recovers
// morale. The month runs on the host alone: the other machines take the new
// morale from it, as the armies' own.
void RecoverBesiegedMorale(u32 countryId) {
  const CCountry* country = GetCountry(countryId);
  if (!country) return;
  for (const u32 id : ProvinceIds(country->ownedProvinces)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    if (!province.IsBesieged()) continue;
    CCombat* combat = AsCombat(province.city->siege);
    CSiegeCombat* siege = combat ? combat->AsSiege() : nullptr;
    if (!siege || siege->Kind() == combat_kind::kAssault) continue;
    CUnit* defender = CTypedPtrList<CUnit>::ValueOf(siege->Defender().units.Units().GetFirst());
    if (defender && defender->RecoverMorale()) ShareMonthlyMorale(*defender);
  }
}

void InstallServerSeams() {
  UnitServerSeams& seams = GetUnitServerSeams();
  seams.orderRetreat = [](CNamedObject* object, bool attacker, u32 provinceId) {
    if (CCombat* combat = AsCombat(object)) combat->SideOf(attacker).OrderRetreat(provinceId);
  };
  seams.leaveCombat = [](CNamedObject* object, CUnit& unit, bool attacker) {
    CCombat* combat = AsCombat(object);
    if (CCombatServer* server = CombatServer(); server && combat) server->LeaveCombat(*combat, unit, attacker);
  };
  seams.applyAttrition = [](CUnit& unit) {
    if (CCombatServer* server = CombatServer(); server && IsHost()) server->ApplyAttrition(unit);
  };
  seams.recoverBesiegedMorale = &RecoverBesiegedMorale;
}

bool MayAskOfCombat(const CCountry& country, u32 type, const CObjectId& combatId, const CObjectId& unitId) {
  const CUnit* unit = UnitFromId(unitId);
  CCombat* combat = CombatFromId(combatId);
  switch (type) {
    case CQZEVT_COMBAT_REMOVE_UNIT_29:
      return unit && combat && combat->Holds(*unit);
    case CQZEVT_SIEGE_ASSAULT: {
      CSiegeCombat* siege = combat ? combat->AsSiege() : nullptr;
      return siege && siege->Attacker().units.HasUnitOf(country.GetCountryId());
    }
    case CQZEVT_UNITMOVECANCEL:
      return unit != nullptr;
    default:
      return false;
  }
}

void InstallCountryEntries() {
  CountryHooks& hooks = GetCountryHooks();
  hooks.validateCombats = [](CCountry& country) {
    if (CCombatServer* server = CombatServer()) server->ValidateCombats(country);
  };
  hooks.mayAskOfCombat = &MayAskOfCombat;
  hooks.replaceCombatCountry = [](const CCountry* gone, CCountry* heir) {
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      for (CCombat* combat : CombatsIn(GetProvince(id))) {
        for (CCombatSide* side : {&combat->Attacker(), &combat->Defender()}) {
          if (side->leaderCountry == gone) side->leaderCountry = heir;
        }
      }
    }
  };
  hooks.besiegedSiege = [](const CObjectId& id, u32& kind, CObjectId& siege) {
    const CUnit* unit = UnitFromId(id);
    const CCombat* combat = unit && unit->IsBesieging() ? AsCombat(unit->GetSiege()) : nullptr;
    if (!combat) return false;
    kind = static_cast<u32>(combat->Kind());
    siege = combat->GetId();
    return true;
  };
}

}  // namespace

void InstallCombatArea() {
  GetHostManagerHooks().combatServer = &OfferToCombatServer;
  GameStartHooks& start = GetGameStartHooks();
  start.createCombatServer = [] { CreateCombatServer(); };
  start.deleteCombatServer = [] { DestroyCombatServer(); };
  SaveGameHooks& saves = GetSaveGameHooks();
  saves.readCombat = &ReadCombat;
  saves.writeCombats = &WriteCombats;
  InstallProvinceEntries();
  InstallUnitEntries();
  InstallServerSeams();
  InstallCountryEntries();
  InstallBattleWatch(true);
}

}  // namespace qz
