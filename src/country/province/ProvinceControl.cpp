// Owner and controller changes of a province.
#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/ObjectId.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/ProvinceControl.h"
#include "country/province/Territory.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementEvents.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

const ProvinceServices& WorldServices() { return GetProvinceServices(); }

constexpr int kOwnerChanged = 22;
constexpr int kOwnershipCleared = 23;
constexpr u32 kProvinceCountGame = 2;

// A province-count game counts the provinces that change hands while it
// runs; the scenario's or a save's own owners count nothing.
void CountProvince(CCountry* country, i32 delta) {
  const auto gameType = GetCountryHooks().gameType;
  const auto running = GetRouterHooks().isGameRunning;
  if (!country || !gameType || gameType() != kProvinceCountGame || !running || !running()) return;
  country->provinceCounter += delta;
}

void* IdValue(u32 id) { return IntToListValue(static_cast<i32>(id)); }

void AddId(CPtrList& list, u32 id) {
  if (!list.Contains(IdValue(id))) list.AddTail(IdValue(id));
}

void NotifyAgents(int notification, CCountry* country, u32 provinceId) {
  if (WorldServices().notifyAgents) WorldServices().notifyAgents(notification, country, provinceId);
}

void RefreshSettlementFlag(CProvince& province) {
  if (province.city) province.city->RefreshFlag();
  if (province.tradingPost) province.tradingPost->RefreshFlag();
}

void MoveSettlement(COwningPtrList CCountry::*list, CNamedObject* settlement, CCountry* from, CCountry* to) {
  if (!settlement) return;
  if (from) (from->*list).Remove(settlement);
  if (to && !(to->*list).Contains(settlement)) (to->*list).AddTail(settlement);
}

// Countries that know the province learn where its new owner's capital is.
void RevealNewOwnersCapital(const CProvince& province, const CCountry& newOwner) {
  const u32 capital = static_cast<u32>(newOwner.capital);
  if (!IsHost() || !IsMapProvince(capital)) return;
  const CProvince& capitalProvince = GetProvince(capital);
  for (u32 id = 0; id < kCountrySlots; ++id) {
    if (!GetCountry(id) || !province.IsKnownBy(id) || capitalProvince.IsKnownBy(id)) continue;
    auto event = std::make_unique<CPayloadEvent<CProvinceBody>>(CQZEVT_DISCOVERPROVINCE, CountryId(id));
    event->Body().province = capital;
    RouteEventEverywhereNow(std::move(event));
  }
}

}  // namespace

void ReaddressCityWork(const CProvince& province, const CCountry& from, const CCountry& to) {
  const u32 provinceId = province.provinceId;
  const CObjectId before = CountryId(from.GetCountryId());
  const CObjectId after = CountryId(to.GetCountryId());
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    const u32 type = event.GetType();
    const bool cityWork =
        type == CQZEVT_EXPAND_FORTRESS || type == CQZEVT_FINISH_BUILD_IMPROVEMENT || type == CQZEVT_BUILD_FACILITY;
    if (!cityWork || event.GetBody()->receiver != before || event.GetSize() < sizeof(CProvinceBody)) return;
    if (BodyOf<CProvinceBody>(event)->province == provinceId) event.GetBody()->receiver = after;
  });
}

void CProvince::ChangeOwner(CCountry* newOwner) {
  whiteman = 1;
  CountProvince(owner, -1);
  if (owner) owner->ownedProvinces.Remove(IdValue(provinceId));
  owner = newOwner;
  if (!newOwner) return;
  CountProvince(newOwner, 1);
  AddId(newOwner->ownedProvinces, provinceId);
  RevealNewOwnersCapital(*this, *newOwner);
}

void CProvince::SetOwner(CCountry* newOwner) {
  if (!newOwner) return;
  CCountry* oldOwner = owner;
  bool wasCapital = false;
  if (city) {
    wasCapital = city->IsCapitalCity();
    city->ClearCapital();
    MoveSettlement(&CCountry::cities, city, oldOwner, newOwner);
    if (oldOwner && oldOwner != newOwner) ReaddressCityWork(*this, *oldOwner, *newOwner);
  }
  MoveSettlement(&CCountry::tradingPosts, tradingPost, oldOwner, newOwner);
  ChangeOwner(newOwner);
  if (oldOwner == controller && newOwner != controller) {
    CCountry* oldController = controller;
    SetControllerQuiet(newOwner);
    UpdateBlockade();
    RecomputeSupply(oldController);
    RecomputeSupply(newOwner);
  }
  RefreshSettlementFlag(*this);
  nationalismDate = CurrentGameDate();
  const bool colonial = tradingPost != nullptr || (city && city->IsColony());
  UpdateTerritoriesOnOwnerChange(*this, newOwner, oldOwner, colonial);
  if (WorldServices().updateExiled) WorldServices().updateExiled(*this);
  NotifyAgents(kOwnerChanged, oldOwner, provinceId);
  if (wasCapital && oldOwner && oldOwner != newOwner) oldOwner->UpdateCapital();
}

void CProvince::SetControllerQuiet(CCountry* country) {
  if (controller) controller->controlledProvinces.Remove(IdValue(provinceId));
  controller = country;
  if (country) AddId(country->controlledProvinces, provinceId);
  RefreshSettlementFlag(*this);
}

void CProvince::SetController(CCountry* country) {
  if (country == controller) return;
  CCountry* old = controller;
  SetControllerQuiet(country);
  UpdateBlockade();
  RecomputeSupply(old);
  RecomputeSupply(country);
}

void CProvince::ClearOwnership() {
  CCountry* oldOwner = owner;
  if (oldOwner) {
    // A province left to nobody (a colony the natives burnt) is lost as
    // surely as one taken: were it not counted, founding it again would
    // count it twice.
    CountProvince(oldOwner, -1);
    oldOwner->ownedProvinces.Remove(IdValue(provinceId));
    // The lists hold the settlements as named objects.
    if (city) oldOwner->cities.Remove(static_cast<CNamedObject*>(city));
    if (tradingPost) oldOwner->tradingPosts.Remove(static_cast<CNamedObject*>(tradingPost));
  }
  if (controller) controller->controlledProvinces.Remove(IdValue(provinceId));
  if (port) {
    const u32 seaZone = port->seaZone != 0 ? port->seaZone : portSeaZone;
    std::vector<CUnit*> fleets;
    for (CListCell* cell = port->ships.GetFirst(); cell; cell = cell->next) {
      if (!cell->removed) fleets.push_back(static_cast<CUnit*>(cell->value));
    }
    for (CUnit* fleet : fleets) {
      port->RemoveShip(fleet);
      if (WorldServices().moveUnitTo) WorldServices().moveUnitTo(fleet, seaZone);
    }
  }
  territoryUpdateBusy = 1;
  UpdateTerritoriesOnOwnerChange(*this, nullptr, oldOwner, true);
  territoryUpdateBusy = 0;
  delete city;  // unlinks itself and its port
  delete tradingPost;
  city = nullptr;
  tradingPost = nullptr;
  cot = nullptr;
  owner = nullptr;
  controller = nullptr;
  port = nullptr;
  NotifyAgents(kOwnerChanged, oldOwner, provinceId);
  NotifyAgents(kOwnershipCleared, oldOwner, provinceId);
  UpdateBlockade();
}

}  // namespace qz
