// Buildings and institutions: facilities, fortress expansions and city
// improvements begun and finished, constructions cancelled, the city
// counters reset, banks, stock exchanges and centres of trade founded,
// trade policy, efficiency points, maintenance, trading posts destroyed.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "country/economy/TechBase.h"
#include "country/handlers/HandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/province/COTList.h"
#include "country/requests/RequestBodies.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"
#include "world/settlements/SettlementEvents.h"

namespace qz {
namespace {

constexpr u32 kExpenseBuilding = 11;
constexpr u32 kExpenseFortress = 4;
constexpr u32 kFirstFacility = 1;
constexpr u32 kLastFacility = 5;
constexpr i32 kFortressMonths = 12;
constexpr f32 kFacilityPoints = 1.0f;
constexpr f32 kCityRightsInflationDrop = 0.01f;
constexpr i32 kImprovementFinishedSound = 60;
constexpr u32 kCityRights = 3;

struct ImprovementRule {
  i32 months;
  i32 construction;
  i32 (CCountry::*price)() const;
};

constexpr ImprovementRule kImprovementRules[CCity::kImprovementCount] = {
    {36, CConstruction::kShipyard, &CCountry::GetPrice1000},
    {12, CConstruction::kBarrack, &CCountry::GetPrice250},
    {12, CConstruction::kImprovement, &CCountry::GetPrice50},
    {1, CConstruction::kImprovement, &CCountry::GetPrice50},
    {24, CConstruction::kImprovement, &CCountry::GetPrice100},
};

CCity* CityIn(u32 provinceId) { return IsMapProvince(provinceId) ? GetProvince(provinceId).city : nullptr; }

// Which pending event a cancelled construction of a kind leaves behind; 0
// for kinds whose work leaves none to drop.
u32 PendingTypeOf(i32 kind) {
  switch (kind) {
    case CConstruction::kFort: return CQZEVT_EXPAND_FORTRESS;
    case CConstruction::kTradingPost: return CQZEVT_SEND_TRADER;
    case CConstruction::kColony: return CQZEVT_SEND_COLONIST;
    case CConstruction::kManufactory: return CQZEVT_BUILD_FACILITY;
    case CConstruction::kShipyard:
    case CConstruction::kBarrack:
    case CConstruction::kImprovement: return CQZEVT_FINISH_BUILD_IMPROVEMENT;
    default: return 0;
  }
}

bool IsUnitConstruction(i32 kind) {
  return kind == CConstruction::kArmy || kind == CConstruction::kNavy || kind == CConstruction::kInlandShipyard;
}

// The units the country trains in the province go with their construction.
void DropUnitsInTraining(CCountry& country, u32 provinceId) {
  const CountryHooks& hooks = GetCountryHooks();
  if (!hooks.unitProvince) return;
  std::vector<CNamedObject*> doomed;
  for (CListCell* cell = country.unitsUnderConstruction.GetFirst(); cell; cell = cell->next) {
    auto* unit = static_cast<CNamedObject*>(cell->value);
    if (!cell->removed && unit && hooks.unitProvince(unit) == provinceId) doomed.push_back(unit);
  }
  for (CNamedObject* unit : doomed) {
    if (hooks.unitConstructionCancelled) hooks.unitConstructionCancelled(unit);
    if (hooks.dropUnitFinish) hooks.dropUnitFinish(unit);
    if (hooks.markUnitDeleted) hooks.markUnitDeleted(unit);
    country.unitsUnderConstruction.Remove(unit);
    delete unit;
  }
}

void ScheduleCityWork(CCountry& country, i32 kind, u32 provinceId, const CGameDate& end, const CObjectId& id) {
  const CProvince& province = GetProvince(provinceId);
  country.ScheduleConstructionEnd(kind, provinceId, end, 1, province.cityPos.x, province.cityPos.y, id);
}

}  // namespace

// Drops the pending events of one type that the country still waits for in
// one province: routing drops an event without a receiver when it falls
// due. Only the types a construction leaves behind are touched.
u32 ConstructionEventFilter(const CObjectId& receiver, u32 type, u32 provinceId) {
  const bool known = type == CQZEVT_BUILD_FACILITY || type == CQZEVT_SEND_COLONIST || type == CQZEVT_SEND_TRADER ||
                     type == CQZEVT_EXPAND_FORTRESS || type == CQZEVT_FINISH_BUILD_IMPROVEMENT;
  if (!known) return 0;
  // Taken from the queue, not left there without a receiver: a game saved
  // and loaded never queues them, and its queue must hold the same events.
  return GetScheduler().RemoveMatchingEvents(type, receiver, [provinceId](const CQZEvent& event) {
    const CProvinceBody* body = BodyOf<CProvinceBody>(event);
    return body && body->province == provinceId;
  });
}

int CCountry::OnBuildFacility(CQZEvent& event) {
  const CProvinceBody* body = BodyOf<CProvinceBody>(event);
  CCity* city = body ? CityIn(body->province) : nullptr;
  if (!city) return kConsumed;
  city->CompleteFacility();
  RecomputeProvinceStatistics();
  return kConsumed;
}

int CCountry::OnExecBuildFacility(CQZEvent& event) {
  const CBuildFacilityBody* body = BodyOf<CBuildFacilityBody>(event);
  if (!body || body->kind < kFirstFacility || body->kind > kLastFacility || !std::isfinite(body->price)) {
    return kConsumed;
  }
  CCity* city = CityIn(body->province);
  if (!city) return kConsumed;
  SubtractMoney(kExpenseBuilding, body->price);
  city->SetFacilityUnderConstruction(body->kind);
  city->facilityDate = body->completion.date;
  ScheduleCityWork(*this, CConstruction::kManufactory, body->province, body->completion.date, body->facility);
  baseVictoryPoints.Add(kVpEstablishment, kFacilityPoints);
  if (IsHost()) {
    auto done = std::make_unique<CPayloadEvent<CProvinceBody>>(CQZEVT_BUILD_FACILITY, CountryId(countryId_));
    done->Body().province = body->province;
    PostEventEverywhereAt(std::move(done), body->completion.date);
  }
  RecomputeProvinceStatistics();
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnBuildFacilityFailed(CQZEvent&) {
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnStartExpandingFortress(CQZEvent& event) {
  const CProvinceRequestBody* body = BodyOf<CProvinceRequestBody>(event);
  CCity* city = body ? CityIn(body->province) : nullptr;
  if (!city) return kConsumed;
  CGameDate completion = CurrentGameDate();
  completion.AddMonths(kFortressMonths);
  ScheduleCityWork(*this, CConstruction::kFort, body->province, completion, body->object);
  SubtractMoney(kExpenseFortress, static_cast<f32>(GetFortressCost(body->province)));
  city->fortress.increase = 1;
  city->fortress.date = completion;
  if (IsHost()) {
    // The province alone, as a loaded game posts it again from the city: the
    // dated queue of a game saved and loaded is the same.
    auto done = std::make_unique<CPayloadEvent<CProvinceRequestBody>>(CQZEVT_EXPAND_FORTRESS, CountryId(countryId_));
    done->Body().province = body->province;
    PostEventEverywhereAt(std::move(done), completion);
  }
  return kConsumed;
}

int CCountry::OnExpandFortress(CQZEvent& event) {
  const CProvinceBody* body = BodyOf<CProvinceBody>(event);
  CCity* city = body ? CityIn(body->province) : nullptr;
  if (!city) return kConsumed;
  city->fortress.SetLevel(city->fortress.GetLevel() + 1.0f);
  city->fortress.increase = 0;
  return kConsumed;
}

int CCountry::OnStartBuildImprovement(CQZEvent& event) {
  const CImprovementRequestBody* body = BodyOf<CImprovementRequestBody>(event);
  CCity* city = body ? CityIn(body->province) : nullptr;
  if (!city || body->kind >= CCity::kImprovementCount) return kConsumed;
  const ImprovementRule& rule = kImprovementRules[body->kind];
  CGameDate completion = CurrentGameDate();
  completion.AddMonths(rule.months);
  SubtractMoney(kExpenseBuilding, static_cast<f32>((this->*rule.price)()));
  ScheduleCityWork(*this, rule.construction, body->province, completion, body->object);
  city->improvementUnderConstruction = body->kind;
  city->improvementDate = completion;
  if (IsHost()) {
    // The province and the improvement alone, as a loaded game posts it again
    // from the city: the dated queue of a game saved and loaded is the same,
    // and the saved order of that queue fits it.
    auto done = std::make_unique<CPayloadEvent<CImprovementBody>>(CQZEVT_FINISH_BUILD_IMPROVEMENT,
                                                                  CountryId(countryId_));
    done->Body().province = body->province;
    done->Body().improvement = body->kind;
    PostEventEverywhereAt(std::move(done), completion);
  }
  return kConsumed;
}

int CCountry::OnFinishBuildImprovement(CQZEvent& event) {
  const CImprovementBody* body = BodyOf<CImprovementBody>(event);
  CCity* city = body ? CityIn(body->province) : nullptr;
  if (!city || body->improvement >= CCity::kImprovementCount) return kConsumed;
  if (IsLocalPlayer() && GetCountryHooks().playEffect) GetCountryHooks().playEffect(kImprovementFinishedSound);
  city->SetBuilding(static_cast<CityBuilding>(body->improvement), true);
  if (body->improvement == kCityRights) inflation = std::max(inflation - kCityRightsInflationDrop, 0.0f);
  return kConsumed;
}

int CCountry::OnCancelConstruction(CQZEvent& event) {
  const CObjectOrderBody* body = BodyOf<CObjectOrderBody>(event);
  const CObjectIdHolder* holder = body ? FindObjectById(body->object) : nullptr;
  auto* construction = holder ? dynamic_cast<CConstruction*>(holder->GetOwner()) : nullptr;
  if (!construction) return kConsumed;
  const u32 provinceId = construction->province;
  const i32 kind = construction->kind;
  CCity* city = CityIn(provinceId);
  if (kind == CConstruction::kFort && city) city->fortress.increase = 0;
  if (kind == CConstruction::kManufactory && city) city->ClearManufactory();
  if (IsUnitConstruction(kind)) DropUnitsInTraining(*this, provinceId);
  if (const u32 type = PendingTypeOf(kind)) ConstructionEventFilter(CountryId(countryId_), type, provinceId);
  // Its dated expiry goes too: it is taken away now.
  const CObjectId constructionId = body->object;
  GetScheduler().RemoveMatchingEvents(CQZEVT_EXPIRE_CONSTRUCTION, ProvinceId(provinceId),
                                      [&constructionId](const CQZEvent& event) {
                                        const auto* expiry = event.GetSize() == sizeof(CExpireConstructionBody)
                                                                 ? BodyOf<CExpireConstructionBody>(event)
                                                                 : nullptr;
                                        return expiry && expiry->construction == constructionId;
                                      });
  auto expiry = std::make_unique<CPayloadEvent<CExpireConstructionBody>>(CQZEVT_EXPIRE_CONSTRUCTION,
                                                                         ProvinceId(provinceId));
  expiry->Body().construction = body->object;
  expiry->Body().province = provinceId;
  RouteNow(std::move(expiry));
  return kConsumed;
}

int CCountry::OnResetCityCounters(CQZEvent& event) {
  const CProvinceBody* body = BodyOf<CProvinceBody>(event);
  if (CCity* city = body ? CityIn(body->province) : nullptr) city->ClearManufactory();
  return kConsumed;
}

int CCountry::OnSetMaintenance(CQZEvent& event) {
  const CMaintenanceBody* body = BodyOf<CMaintenanceBody>(event);
  if (!body || !std::isfinite(body->army) || !std::isfinite(body->navy)) return kConsumed;
  landMaintenance = body->army;
  navalMaintenance = body->navy;
  return kConsumed;
}

int CCountry::OnChangeProductionEfficiency(CQZEvent& event) {
  const CAmountBody* body = BodyOf<CAmountBody>(event);
  if (body && std::isfinite(body->amount) && std::fabs(body->amount) < 1.0e6f) {
    GetInfraTech().AddPoints(static_cast<i32>(std::trunc(body->amount)));
  }
  return kConsumed;
}

int CCountry::OnChangeTradeEfficiency(CQZEvent& event) {
  const CAmountBody* body = BodyOf<CAmountBody>(event);
  if (body && std::isfinite(body->amount) && std::fabs(body->amount) < 1.0e6f) {
    GetTradeTech().AddPoints(static_cast<i32>(std::trunc(body->amount)));
  }
  return kConsumed;
}

int CCountry::OnTradeRestrictions(CQZEvent&) {
  refusesTradeWithAll = refusesTradeWithAll ? 0 : 1;
  return kConsumed;
}

int CCountry::OnGoldLost(CQZEvent&) {
  withholdsGold = withholdsGold ? 0 : 1;
  return kConsumed;
}

int CCountry::OnCreateBank(CQZEvent&) {
  bank = 1;
  return kConsumed;
}

int CCountry::OnCreateStock(CQZEvent&) {
  stock = 1;
  return kConsumed;
}

int CCountry::OnCreateCentreOfTrade(CQZEvent& event) {
  const CProvinceBody* body = BodyOf<CProvinceBody>(event);
  if (body && IsMapProvince(body->province)) CentresOfTrade().AddCentreOfTrade(body->province);
  return kConsumed;
}

int CCountry::OnDestroyTradePost(CQZEvent& event) {
  const CProvinceBody* body = BodyOf<CProvinceBody>(event);
  if (!body || !IsMapProvince(body->province)) return kConsumed;
  CProvince& province = GetProvince(body->province);
  if (const CCountry* controller = province.controller; controller && controller != this) {
    ChangeRelation(controller->GetCountryId(), -20.0f);
  }
  province.ClearOwnership();
  return kConsumed;
}

}  // namespace qz
