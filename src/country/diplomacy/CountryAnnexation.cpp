// Annexation: the annexed country's provinces, settlements, units and
// knowledge pass to the annexing country, the annexed country leaves every
// list and is deleted. The records other areas keep are handed over through
// CountryHooks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryList.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/ProvinceControl.h"
#include "country/province/Territory.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

bool IsMapProvince(i32 id) { return id >= 1 && id <= static_cast<i32>(kLastMapProvince); }

void AddId(CPtrList& list, u32 id) {
  void* value = IntToListValue(static_cast<i32>(id));
  if (!list.Contains(value)) list.AddTail(value);
}

void RemoveId(CPtrList& list, u32 id) { list.Remove(IntToListValue(static_cast<i32>(id))); }

bool IsSpecial(const CCountry* country) {
  const u32 id = country->GetCountryId();
  return id >= kPirateCountry && id <= kRebelCountry;
}

bool AtWar(CCountry& a, const CCountry& b) {
  const CRelation* relation = a.relations->At(b.GetCountryId());
  return relation && relation->atWar;
}

void SetOwner(CProvince& province, CCountry* owner) {
  CCountry* old = province.owner;
  if (old && owner && old != owner && province.city) ReaddressCityWork(province, *old, *owner);
  if (old) RemoveId(old->ownedProvinces, province.provinceId);
  province.owner = owner;
  if (owner) AddId(owner->ownedProvinces, province.provinceId);
  // The annexed country's territories must not outlive it.
  UpdateTerritoriesOnOwnerChange(province, owner, old, false);
}

void SetController(CProvince& province, CCountry* controller) {
  if (province.controller) RemoveId(province.controller->controlledProvinces, province.provinceId);
  province.controller = controller;
  if (controller) AddId(controller->controlledProvinces, province.provinceId);
}

// Hands each settlement of a list to the owner of its province.
void MoveSettlements(COwningPtrList& from, COwningPtrList CCountry::*list) {
  const CountryHooks& hooks = GetCountryHooks();
  std::vector<CNamedObject*> moving;
  for (CListCell* cell = from.GetFirst(); cell; cell = cell->next) {
    if (!cell->removed) moving.push_back(static_cast<CNamedObject*>(cell->value));
  }
  for (CNamedObject* settlement : moving) {
    const u32 province = hooks.cityProvince ? hooks.cityProvince(settlement) : 0;
    CCountry* owner = IsMapProvince(static_cast<i32>(province)) ? GetProvince(province).owner : nullptr;
    if (!owner) continue;  // stays with the annexed country and goes with it
    from.Remove(settlement);
    (owner->*list).AddTail(settlement);
    if (hooks.clearCapital) hooks.clearCapital(settlement);
    if (hooks.setSettlementOwner) hooks.setSettlementOwner(settlement, owner);
  }
}

}  // namespace

std::vector<u32> ProvinceIds(const CPtrList& list) {
  std::vector<u32> ids;
  for (CListCell* cell = list.GetFirst(); cell; cell = cell->next) {
    const i32 id = ListValueToInt(cell->value);
    if (!cell->removed && IsMapProvince(id)) ids.push_back(static_cast<u32>(id));
  }
  return ids;
}

void CCountry::TransferProvinces(u32 annexedId) {
  CCountry* annexed = GetCountry(annexedId);
  if (!annexed || annexed == this) return;
  const CountryHooks& hooks = GetCountryHooks();

  for (u32 id = 1; id < kCountrySlots; ++id) {
    if (CCountry* country = GetCountry(id)) country->relations->At(annexedId)->refusesTrade = 0;
  }
  badboy = std::max(badboy + static_cast<i32>(ProvinceIds(annexed->ownedProvinces).size()), 0);

  for (u32 id : ProvinceIds(annexed->ownedProvinces)) {
    CProvince& province = GetProvince(id);
    CCountry* holder = province.controller;
    const bool heldByOther = holder && holder != annexed;
    CCountry* newOwner = heldByOther && IsRealCountry(holder->GetCountryId()) ? holder : this;
    SetOwner(province, newOwner);
    // Pirates, natives and rebels hand nothing over, whichever side they are.
    const bool keepsControl =
        heldByOther && holder != this && (IsSpecial(holder) || IsSpecial(this) || AtWar(*holder, *this));
    if (!keepsControl) SetController(province, this);
    province.Discover(countryId_);
  }
  for (u32 id : ProvinceIds(annexed->controlledProvinces)) {
    CProvince& province = GetProvince(id);
    if (province.controller == annexed) SetController(province, province.owner);
  }
  for (u32 id : ProvinceIds(annexed->knownProvinces)) {
    AddId(knownProvinces, id);
    GetProvince(id).Discover(countryId_);
  }
  MoveSettlements(annexed->cities, &CCountry::cities);
  MoveSettlements(annexed->tradingPosts, &CCountry::tradingPosts);

  if (hooks.transferMerchants) hooks.transferMerchants(annexedId, countryId_);
  for (CTypedPtrList<CNamedObject>* list : {&annexed->unitsUnderConstruction, &annexed->units}) {
    CTypedPtrList<CNamedObject>& mine = list == &annexed->units ? units : unitsUnderConstruction;
    list->Each([&](CNamedObject* unit) {
      mine.AddTail(unit);
      if (hooks.setUnitOwner) hooks.setUnitOwner(unit, this);
      std::array<f32, kArmCount> sizes{};
      if (hooks.unitArmSizes) hooks.unitArmSizes(unit, sizes);
      for (u32 arm = 0; arm < kArmCount; ++arm) unitCounts[arm] += static_cast<i32>(std::ceil(sizes[arm]));
    });
    list->RemoveAll();
  }

  if (hooks.leaveDiplomacy) hooks.leaveDiplomacy(annexedId);
  if (hooks.clearLeaderSlotsOf) hooks.clearLeaderSlotsOf(annexedId);
  if (hooks.replaceCombatCountry) hooks.replaceCombatCountry(annexed, this);
  const CObjectId address = CountryId(annexedId);
  GetScheduler().ForEachEvent([&address](CQZEvent& event) {
    if (event.GetBody()->receiver == address || event.GetSender() == address) event.GetBody()->receiver = kNullId;
  });
  const i32 theirs = static_cast<i32>(annexed->GetStability());
  if (theirs > 0 && theirs > static_cast<i32>(GetStability())) IncreaseStability(1);

  // Nothing may point at the annexed country once it is gone, whatever its
  // lists said.
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    CProvince& province = GetProvince(id);
    if (province.owner == annexed) SetOwner(province, this);
    if (province.controller == annexed) SetController(province, province.owner);
  }
  // Nor may a province stay known by it: a save keeps no trace of a country
  // gone, so a loaded game would forget what this one remembers, and a new
  // nation given its number later would start knowing the map.
  for (u32 id = 1; id < kProvinceCount; ++id) GetProvince(id).knownBy[annexedId] = 0;
  annexed->annexed = 1;
  annexed->ownedProvinces.RemoveAll();
  annexed->controlledProvinces.RemoveAll();
  RemoveFromCountryList(annexed);
  delete annexed;
  ClearCountrySlot(annexedId);
  if (hooks.refreshLocalInterface) hooks.refreshLocalInterface();
  RecomputeProvinceStatistics();
  if (hooks.rebuildRelationFlags) hooks.rebuildRelationFlags();
  NotifyInterface();
}

}  // namespace qz
