#include "military/MilitaryInstaller.h"

#include <algorithm>
#include <cmath>

#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/saves/SaveGameHooks.h"
#include "country/economy/EconomyHooks.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/month/CountryRequests.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/rulers/Leader.h"
#include "game/GameStartHooks.h"
#include "game/HostRequestDispatcher.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatInstaller.h"
#include "military/leaders/LeaderManager.h"
#include "military/leaders/LeaderPlacement.h"
#include "military/paths/PathCosts.h"
#include "military/servers/NativesServer.h"
#include "military/servers/UnitNames.h"
#include "military/servers/UnitRequests.h"
#include "military/servers/UnitServer.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/PortFleets.h"
#include "military/units/UnitHooks.h"
#include "military/units/UnitLife.h"
#include "military/units/UnitRecords.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/view/ProvinceDraw.h"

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
  s.unitIsFleet = [](const CUnit* unit) { return unit && unit->IsNaval(); };
  s.unitIsMoving = [](const CUnit* unit) { return unit && !unit->Path().empty(); };
  s.unitWarships = [](const CUnit* unit) {
    const CNavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr;
    return fleet ? fleet->warships : 0.0f;
  };
  s.unitGalleys = [](const CUnit* unit) {
    const CNavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr;
    return fleet ? fleet->galleys : 0.0f;
  };
  s.moveUnitTo = [](CUnit* unit, u32 provinceId) {
    if (unit) unit->MoveToProvince(provinceId);
  };
  s.updateExiled = [](CProvince& province) { CUnitStack(province.units.get()).UpdateExiled(); };
}

// The province's own rules behind the units' province questions; tests put
// fixed answers in their place.
void InstallUnitProvinceHooks() {
  // The provinces' lists of units in the order the saved game had them.
  GetSaveGameHooks().objectsRead = [] { RestoreProvinceUnitOrder(); };
  UnitHooks& hooks = GetUnitHooks();
  hooks.addUnitToProvince = [](CProvince& province, CUnit* unit) { province.AddUnit(unit); };
  hooks.removeUnitFromProvince = [](CProvince& province, CUnit* unit) { province.RemoveUnit(unit); };
  hooks.supplyValue = [](const CProvince& province, const CCountry* country, bool besieging) {
    return province.GetSupplyLimit(country, besieging);
  };
  hooks.provinceAttritionRate = [](const CProvince& province, const CCountry* country, bool besieging) {
    return province.GetAttritionRate(country, besieging);
  };
  hooks.provinceAttritionText = [](const CProvince& province, const CCountry* country, bool besieging) {
    return province.GetAttritionText(country, besieging);
  };
  hooks.isFriendlyFor = [](const CProvince& province, const CCountry* country) { return province.IsFriendlyFor(country); };
  hooks.requestDisband = [](CCountry& owner, CUnit& unit) { owner.RequestDisbandUnit(unit); };
  hooks.refreshCoastal = [](u32 provinceId) {
    if (IsMapProvince(provinceId)) GetProvince(provinceId).RefreshCoastalNeighbours();
  };
}

void WriteCountryUnits(const CCountry& country, CListNode& list) {
  const auto writeEach = [&list](const CNamedObject* object) {
    const CUnit* unit = AsUnit(object);
    CListNode* block = unit ? WriteCountryUnit(*unit) : nullptr;
    if (block) list.Add(new CValuePair(unit->IsNaval() ? kw::navalunit : kw::landunit, block));
  };
  country.units.Each(writeEach);
  country.unitsUnderConstruction.Each(writeEach);
}

// A unit takes its owner's technology: its picture and strength bar.
void RefreshUnit(CNamedObject* object) {
  CUnit* unit = AsUnit(object);
  if (!unit) return;
  unit->RefreshPicture();
  unit->RefreshStrengthBar();
}

// A unit read without morale starts at its country's; a fleet without a
// date at sea has been at sea since the start.
void PrepareUnitAtStart(CNamedObject* object, f32 landMorale, f32 navalMorale) {
  CUnit* unit = AsUnit(object);
  if (!unit) return;
  RefreshUnit(unit);
  if (unit->morale < 0.001f) {
    unit->morale = unit->IsNaval() ? navalMorale : landMorale;
    unit->RefreshStrengthBar();
  }
  CNavalUnit* fleet = unit->AsNavalUnit();
  if (fleet && !fleet->HasAtSeaDate()) fleet->SetAtSeaSince(CurrentGameDate());
}

// The best manoeuvre of the conquistadors and explorers with the country's
// units in service in the province: it is their skill in the field that
// eases a colonist's or trader's way. Nobody there, or only leaders of
// negative skill: 0.
f32 BestSettlerLeaderIn(const CCountry& country, u32 provinceId) {
  i32 best = 0;
  country.units.Each([&](const CNamedObject* object) {
    const CUnit* unit = AsUnit(object);
    if (!unit || unit->GetLocation() != provinceId) return;
    for (const CLeader* leader : unit->Leaders()) {
      const bool settlerLeader = leader->category == leader_category::kConquistador ||
                                 leader->category == leader_category::kExplorer;
      if (settlerLeader) best = std::max(best, leader->manoeuvre);
    }
  });
  return static_cast<f32>(best);
}

void InstallCountryUnitHooks() {
  GetCountryHooks().postRename = &PostRenameOn;
  CountryHooks& hooks = GetCountryHooks();
  hooks.markUnitDeleted = [](CNamedObject* object) {
    CUnit* unit = AsUnit(object);
    if (!unit) return;
    unit->deleted = 1;
    // A deleted unit fights on no side, on every machine alike.
    LeaveAllCombats(*unit);
  };
  hooks.dropUnitFinish = [](CNamedObject* object) {
    const CUnit* unit = AsUnit(object);
    if (unit && !unit->GetId().IsNull()) GetScheduler().RemoveMatchingEvents(CQZEVT_UNIT_FINISH, unit->GetId(), {});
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
  hooks.addCommanderRatings = [](const CNamedObject* object, f32& land, f32& siege, f32& naval) {
    const CUnit* unit = AsUnit(object);
    const CLeader* c = unit ? unit->GetCommander() : nullptr;
    if (!c || c->rank >= 5) return;
    if (dynamic_cast<const CLandUnit*>(unit)) {
      land += static_cast<f32>(c->GetFire() + c->GetShock() - 5);
      siege += static_cast<f32>(c->siege);
    } else {
      naval += static_cast<f32>(c->GetShock() + c->GetFire() + 2 * c->manoeuvre - 10);
    }
  };
  hooks.unitRevoltFacts = [](const CNamedObject* object, u32& ownerId, CObjectId& id, CGameDate& date, bool& army,
                             f32& infantry) {
    const CUnit* unit = AsUnit(object);
    if (!unit) return false;
    ownerId = unit->GetOwnerId();
    id = unit->GetId();
    date = unit->completionDate;
    const auto* land = dynamic_cast<const CLandUnit*>(unit);
    army = land != nullptr;
    infantry = land ? land->infantry : 0.0f;
    return true;
  };
  hooks.postUnitLosses = [](const CNamedObject* object, f32 men, u8 cause) {
    if (const CUnit* unit = AsUnit(object)) unit->PostLosses(men, cause);
  };
  hooks.unitProvince = [](const CNamedObject* object) {
    const CUnit* unit = AsUnit(object);
    return unit ? unit->GetLocation() : 0u;
  };
  hooks.bestLeaderValueIn = &BestSettlerLeaderIn;
  hooks.ledByHistoricalLeader = [](const CNamedObject* object) {
    const CUnit* unit = AsUnit(object);
    const CLeader* commander = unit ? unit->GetCommander() : nullptr;
    return commander && commander->IsHistorical();
  };
  hooks.prepareUnitAtStart = &PrepareUnitAtStart;
  hooks.sendPortFleetsOn = &SendPortFleetsOn;
  hooks.updateExiled = [](const CTypedPtrList<CNamedObject>& units) {
    units.Each([](CNamedObject* object) {
      auto* army = dynamic_cast<CLandUnit*>(object);
      if (!army) return;
      army->exiledFromSave = 0;
      UpdateArmyExiled(*army);
    });
  };
  hooks.startExiled = [](const CTypedPtrList<CNamedObject>& units) {
    units.Each([](CNamedObject* object) {
      auto* army = dynamic_cast<CLandUnit*>(object);
      if (!army) return;
      // A loaded army starts with the exile its save kept.
      if (army->exiledFromSave) {
        army->exiledFromSave = 0;
        if (!army->retreating) army->RefreshFlag();
        return;
      }
      UpdateArmyExiled(*army);
    });
  };
  hooks.generateMonarch = [](CCountry& country) {
    if (CLeaderManager* manager = LeaderManager()) manager->CreateMonarch(country);
  };
  hooks.readUnit = &ReadCountryUnit;
  hooks.writeUnits = &WriteCountryUnits;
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

// The unit server and the unit requests: the dispatcher's numbers 1 and 3,
// the server made and deleted with the game, the steps it arms.
void InstallUnitServers() {
  HostManagerHooks& managers = GetHostManagerHooks();
  managers.unitRequests = &ExecuteUnitRequest;
  managers.unitServer = &OfferToUnitServer;
  GameStartHooks& start = GetGameStartHooks();
  start.createUnitServer = [] { CreateUnitServer(); };
  start.deleteUnitServer = [] { DestroyUnitServer(); };
  UnitHooks& hooks = GetUnitHooks();
  hooks.cancelPendingStep = &CancelPendingStep;
  hooks.pathReached = &KeepPathStepped;
  hooks.fixFleetOverload = [](CUnit& fleet) { FixFleetOverload(fleet, nullptr); };
}

// The country's month asks the natives server's roll for a city's counters;
// the random events it asks for belong to the game events, not yet here.
class CMilitaryCountryRequests final : public CountryRequests {
 public:
  void ScheduleRandomEvent(u32) override {}
  void MaybeResetCityCounters(u32 provinceId, i32 chance) override { qz::MaybeResetCityCounters(provinceId, chance); }
};

void InstallNativesServer() {
  GetHostManagerHooks().nativesServer = &OfferToNativesServer;
  GameStartHooks& start = GetGameStartHooks();
  start.createNativesServer = [] { CreateNativesServer(); };
  start.deleteNativesServer = [] { DestroyNativesServer(); };
  ProvinceServices& services = GetProvinceServices();
  services.startNativeAttack = [](CProvince& province) {
    if (CNativesServer* server = NativesServer(); server && IsHost()) server->NativeAttack(province.provinceId);
  };
  services.typeClass = [](const CProvince& province) { return ProvinceTypeClass(province.provinceId); };
  static CMilitaryCountryRequests requests;
  if (!GetCountryRequests()) SetCountryRequests(&requests);
}

}  // namespace

void InstallMilitaryArea() {
  GetEconomyHooks().refreshUnit = &RefreshUnit;
  // New units and settlements take names from their country's lists.
  GetUnitLifeHooks().nameNewUnit = &NameNewUnit;
  GetCountryHooks().nameNewSettlement = &NameNewSettlement;
  InstallLeaderManagerHooks();
  GetProvinceServices().leaderRank = &RankOf;
  InstallProvinceUnitServices();
  InstallUnitProvinceHooks();
  InstallCountryUnitHooks();
  InstallLeaderUnitHooks();
  InstallUnitLifeHooks();
  InstallPathSearchHooks();
  InstallUnitServers();
  InstallNativesServer();
  InstallCombatArea();
  GetProvinceDrawHooks().drawUnits = &DrawProvinceUnits;
  GetProvinceDrawHooks().animateUnits = &AnimateProvinceUnits;
  GetProvinceDrawHooks().animatePortShips = &AnimatePortShips;
}

}  // namespace qz
