// The events addressed to a province (ProvinceServices::handleEvent) and the
// installation of the province's work into the hooks of the areas around.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectId.h"
#include "core/saves/SaveGameHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/province/COTList.h"
#include "country/province/ProvinceControl.h"
#include "country/province/ProvinceEconomy.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"
#include "world/settlements/Settlement.h"
#include "world/settlements/SettlementEvents.h"
#include "world/view/MapView.h"
#include "world/view/ProvinceDraw.h"

namespace qz {
namespace {

constexpr int kNotConsumed = 0;
constexpr int kConsumed = 3;

// _CQZEVT_COMBAT_CREATE_ and _CQZEVT_COMBAT_DELETE_.
struct CCombatBody {
  CEventBody head;
  u32 kind = 0;
  CObjectId combat;
  CGameDate start;
  u32 spare = 0;
};
static_assert(sizeof(CCombatBody) == 40);
static_assert(offsetof(CCombatBody, kind) == 20 && offsetof(CCombatBody, combat) == 24 &&
              offsetof(CCombatBody, start) == 32);

// The one-word payloads of types 40, 41, 197, 268, 282 and 286.
struct CWordBody {
  CEventBody head;
  union {
    f32 real;
    i32 integer;
  };
};
static_assert(sizeof(CWordBody) == 24 && offsetof(CWordBody, real) == 20);

f32 RealOf(const CQZEvent& event) {
  const CWordBody* body = BodyOf<CWordBody>(event);
  return body && std::isfinite(body->real) ? body->real : 0.0f;
}

i32 IntegerOf(const CQZEvent& event, i32 fallback) {
  const CWordBody* body = BodyOf<CWordBody>(event);
  return body ? body->integer : fallback;
}

void Loot(CProvince& p) {
  p.looted = 1;
  // Every machine keeps the day the province recovers; the host alone
  // sends that day's event.
  p.unlootDate = CurrentGameDate();
  p.unlootDate.AddYears(1);
  if (!IsHost()) return;
  PostEventEverywhereAt(std::make_unique<CPlainEvent>(CQZEVT_UNLOOT_PROVINCE, p.GetId()), p.unlootDate);
}

void ExpireConstruction(CProvince& p, const CQZEvent& event) {
  const auto* body = BodyOf<CExpireConstructionBody>(event);
  if (!body) return;
  const CObjectIdHolder* holder = FindObjectById(body->construction);
  auto* construction = dynamic_cast<CConstruction*>(holder ? holder->GetOwner() : nullptr);
  // Only a construction queued in this province goes.
  if (!construction || !p.constructions.Contains(construction)) return;
  const bool fleet = construction->GetKind() == CConstruction::kNavy ||
                     construction->GetKind() == CConstruction::kInlandShipyard;
  p.constructions.RemoveAndDelete(construction);
  if (fleet && p.port) p.port->visible = 1;
}

void GameStarted(CProvince& p) {
  if (p.city && p.city->port) {
    p.port = p.city->port.get();
    if (GetProvinceServices().placePort) GetProvinceServices().placePort(p.port, p.portSeaZone, p.portPos);
  }
  if (!p.controller && p.owner) p.SetControllerQuiet(p.owner);
  if (!p.owner && p.controller) p.ChangeOwner(p.controller);
  p.UpdateBlockade();
  // Read before their provinces' controllers, the pirates' fleets counted
  // for nobody's coast: counted again now that all stand.
  p.UpdatePirates();
  // A saved game carries its season: rolling again as it resumes would
  // change the weather the save recorded.
  const auto fromSave = GetCountryHooks().isSaveGame;
  if (!fromSave || !fromSave()) p.RollSeason();
  ComputeFrontierExposure(p);
}

// The besiegers' camp before a besieged city.
CSpriteSet* SiegeCampOf(const CProvince& p) {
  const auto camp = GetProvinceServices().siegeCamp;
  return camp && p.city && p.city->IsBesieged() ? camp(p.city->siege) : nullptr;
}

// The animation step of what the province shows: its units, the city's
// markers, the camp of a siege of the city, the ships in its port, the
// settlement's icon and the loot fire.
void AnimateMapItems(CProvince& p, CQZEvent& event) {
  const ProvinceDrawHooks& hooks = GetProvinceDrawHooks();
  if (hooks.animateUnits) hooks.animateUnits(p, event);
  if (p.city) p.city->HandleEvent(event);
  if (CSpriteSet* camp = SiegeCampOf(p)) camp->HandleEvent(event);
  if (hooks.animatePortShips) hooks.animatePortShips(p, event);
  const CSettlement* settlement = p.GetSettlement();
  if (CSpriteSet* icon = settlement ? settlement->GetMapSprite() : nullptr) icon->HandleEvent(event);
  p.lootIcon.HandleEvent(event);
}

void BuildManufactory(CCity& city, i32 type) {
  // Only the five manufactories (and 0, none) exist.
  if (type < 0 || type >= static_cast<i32>(manufactory::kCount)) return;
  if (type == 0) {
    city.ClearManufactory();
  } else {
    city.SetFacilityUnderConstruction(static_cast<u32>(type));
    city.CompleteFacility();
  }
  city.Update();
}

int HandleProvinceEvent(CProvince& p, CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_TIMER_MONTH:
      ProvinceMonthlyUpdate(p);
      ComputeFrontierExposure(p);
      return kNotConsumed;
    case CQZEVT_TIMER_TICK_LOOP:
      p.constructions.ForwardEvent(event);
      return kNotConsumed;
    case CQZEVT_TICK_ANIMATIONS:
      // The map items' sprites only turn their frames (what they answer is
      // not heard): nobody sees them while the painting is held.
      if (!MapPaintingHeld()) AnimateMapItems(p, event);
      p.constructions.ForwardEvent(event);
      return kNotConsumed;
    case CQZEVT_COMBAT_CREATE:
      if (const auto* body = BodyOf<CCombatBody>(event)) p.CreateCombat(body->start, static_cast<int>(body->kind), body->combat);
      return kNotConsumed;
    case CQZEVT_COMBAT_DELETE:
      if (const auto* body = BodyOf<CCombatBody>(event)) p.RemoveCombat(body->combat);
      return kNotConsumed;
    case CQZEVT_FORTRESS_DAMAGE:
      if (p.city) p.city->fortress.SetLevel(p.city->fortress.GetLevel() - RealOf(event));
      return kNotConsumed;
    case CQZEVT_CITY_DAMAGE:
      if (p.city) p.city->SetPopulation(p.city->GetPopulation() - RealOf(event));
      return kNotConsumed;
    case CQZEVT_GAME_STARTED: GameStarted(p); return kNotConsumed;
    case CQZEVT_LOOT_PROVINCE: Loot(p); return kNotConsumed;
    case CQZEVT_UNLOOT_PROVINCE: p.looted = 0; return kNotConsumed;
    case CQZEVT_EXPIRE_CONSTRUCTION: ExpireConstruction(p, event); return kConsumed;
    case CQZVT_SET_NATIVES: p.SetNatives(IntegerOf(event, 0)); return kNotConsumed;
    case CQZEVT_UNNAMED_209: return p.city ? p.city->HandleEvent(event) : kNotConsumed;
    case CQZEVT_CHANGE_RELIGION_PROVINCE: {
      const i32 religion = IntegerOf(event, -1);
      if (religion >= 0 && religion < kReligionCount) p.religion = religion;
      return kConsumed;
    }
    case CQZEVT_CHANGE_INCOME_PROVINCE: {
      const f64 tax = std::clamp(static_cast<f64>(p.tax) + RealOf(event), -1.0e9, 1.0e9);
      p.tax = static_cast<i32>(std::trunc(tax));
      return kConsumed;
    }
    case CQZEVT_CREATE_PRODUCTION_FACILITY:
      if (p.city) BuildManufactory(*p.city, IntegerOf(event, -1));
      return kConsumed;
    default: return kNotConsumed;
  }
}

int ReadCentreOfTrade(CStatementReader& reader) {
  auto centre = std::make_unique<CCentreOfTrade>();
  const int result = centre->Read(reader);
  if (result != 0) return result;
  if (centre->provinceId == 0) {
    DebugTrace("COT: a centre without location is discarded\n");
    return 0;
  }
  CentresOfTrade().RegisterCentre(std::move(centre));
  return 0;
}

int WriteCentresOfTrade(const SectionEmit& emit) {
  const CCOTList& list = CentresOfTrade();
  for (u32 i = 0; i < list.Count(); ++i) {
    if (const int result = emit(list.At(i)->Write()); result != 0) return result;
  }
  return 0;
}

f32 MeasureOf(u32 provinceId, f32 (*measure)(const CProvince&)) {
  return IsMapProvince(provinceId) ? measure(GetProvince(provinceId)) : 0.0f;
}

}  // namespace

void InstallProvinceWork() {
  GetCountryHooks().transferMerchants = [](u32 fromId, u32 toId) { CentresOfTrade().TransferMerchants(fromId, toId); };
  ProvinceServices& services = GetProvinceServices();
  services.handleEvent = &HandleProvinceEvent;
  services.yearlyTaxIncome = [](const CProvince& p) { return static_cast<double>(GetTaxIncome(p)); };
  services.hostsCentreOfTrade = &HostsCentreOfTrade;
  services.centreOfTradeIndex = [](const CProvince& p) { return p.cot ? static_cast<int>(p.cot->index) : -1; };
  services.centreOfTradeCount = [] { return CentresOfTrade().Count(); };

  SaveGameHooks& save = GetSaveGameHooks();
  save.readCentreOfTrade = &ReadCentreOfTrade;
  save.writeCentresOfTrade = &WriteCentresOfTrade;

  CountryHooks& hooks = GetCountryHooks();
  hooks.provinceValue = [](u32 id) { return MeasureOf(id, &GetProvinceValue); };
  hooks.provinceTotalIncome = [](u32 id) { return MeasureOf(id, &GetTotalIncome); };
  hooks.provinceManpower = [](u32 id) { return MeasureOf(id, &GetManpower); };
  hooks.tradeCentresAbove = [](u32 countryId, f32 level) { return CentresOfTrade().CountAbove(countryId, level); };
}

}  // namespace qz
