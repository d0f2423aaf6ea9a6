// Revolts and civil war: the monthly revolt roll of a country's provinces,
// a revolt's rebel army, the civil war at low stability, the rebirth of a
// vanished nation where rebels hold its core, and the break-up of a country
// the rebels have overrun. They decide on the host; their effects travel as
// events to every machine.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "country/economy/EconomyHooks.h"
#include "country/month/CountryEvents.h"
#include "country/month/CountryRequests.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/RevoltCountry.h"
#include "country/object/TagTable.h"
#include "country/province/ProvinceEconomy.h"
#include "country/requests/RequestBodies.h"
#include "country/requests/RequestPosting.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr u32 kRebels = 98;
constexpr CObjectId kRebelsAddress{3, kRebels};
constexpr u32 kCivilWarUsMessage = 102;
constexpr u32 kCivilWarOtherMessage = 103;
constexpr u32 kScenarioMissions = 3;
constexpr u32 kRoyalists = 73;
constexpr u32 kFrondeurs = 74;
constexpr u32 kSpanishRebels = 75;

bool EventFlag(int flag) {
  auto hook = GetProvinceServices().eventFlag;
  return hook && hook(flag);
}

bool IsMapProvince(i32 id) { return id >= 1 && id <= static_cast<i32>(kLastMapProvince); }

bool RebelsControl(const CProvince& p) {
  return p.controller != nullptr && p.controller->GetCountryId() == kRebels;
}

std::unique_ptr<CQZEvent> ControlChange(u32 province, const CObjectId& to) {
  auto event = std::make_unique<CPayloadEvent<CSimpleBody>>(CQZEVT_PROVCHANGECONTROL, to);
  event->Body().value = province;
  return event;
}

std::unique_ptr<CQZEvent> AllegianceSwitch(const CObjectId& unit, const CObjectId& to) {
  auto event = std::make_unique<CObjectEvent>(CQZEVT_SWITCH_ALLEGIANCE, to);
  event->SetObject(unit);
  return event;
}

struct UnitFacts {
  u32 owner = 0;
  CObjectId id;
  CGameDate date;
  bool army = false;
  f32 infantry = 0.0f;
};

bool FactsOf(const CNamedObject* unit, UnitFacts& facts) {
  auto hook = GetCountryHooks().unitRevoltFacts;
  return hook && hook(unit, facts.owner, facts.id, facts.date, facts.army, facts.infantry);
}

// The units standing in the province, taken before any event changes the list.
std::vector<const CNamedObject*> UnitsIn(const CProvince& p) {
  std::vector<const CNamedObject*> units;
  if (!p.units) return units;
  for (CListCell* cell = p.units->GetFirst(); cell; cell = cell->next) {
    if (!cell->removed) units.push_back(static_cast<const CNamedObject*>(cell->value));
  }
  return units;
}

bool RisesWithCavalry(u32 id) {
  static constexpr u32 kIds[] = {7, 10, 13, 14, 15, 16, 17, 23, 24, 32, 34, 35, 39, 40, 45, 48, 53, 54, 58, 59, 94};
  return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

f32 CountryFactor(const CCountry& c) {
  const u32 faith = c.religion.stateReligion;
  if (faith == kSunni || faith == kShiite) return 1.4f;
  switch (c.GetCountryId()) {
    case 6: case 9: return 0.5f;
    case 7: case 10: case 13: return 1.4f;
    default: return c.major ? 1.0f : 0.5f;
  }
}

f32 LandFactor(const CProvince& p) {
  switch (p.region) {
    case 6: return 0.5f;
    case 12: case 20: case 24: return 1.1f;
    default: return p.continent == 2 ? 1.0f : 0.75f;
  }
}

void PostMessage(u32 type, u32 countryId, const char* second) {
  if (auto post = GetEconomyHooks().postGameMessage) post(type, 0, countryId, "", second);
}

}  // namespace

i32 CivilWarChance(i32 stabilityLevel, i32 ownedProvinces, u32 countryId, bool major) {
  const i32 c = ownedProvinces;
  i32 n = 1;
  switch (stabilityLevel + 4) {
    case 0: n = c / 4 + 25; break;
    case 1: n = c / 5 + 10; break;
    case 2: n = c / 6 + 9; break;
    case 3: n = c / 8 + 5; break;
    case 4: n = c / 9 + 3; break;
    case 5: n = c / 10 + 2; break;
    default: break;
  }
  if (countryId == 2) n *= 2;
  if (countryId == 8) n /= 2;
  if (!major) n /= 10;
  return n;
}

void CCountry::CheckRevolts(i32 extra) {
  if (IsTutorialGame() || !IsRealCountry(countryId_)) return;
  const std::vector<u32> controlled = ProvinceIds(controlledProvinces);
  if (controlled.size() > 1) {
    for (u32 id : controlled) {
      const i32 risk = GetProvince(id).GetRevoltRisk() + extra;
      if (LocalRoll() % 175 < risk) RevoltInProvince(id);
    }
  }
  if (controlledProvinces.GetCount() <= 4 || IsAtWar() || GetStability() >= 2.0) return;
  const i32 s = static_cast<i32>(std::trunc(GetStability()));
  const i32 n = CivilWarChance(s, static_cast<i32>(ProvinceIds(ownedProvinces).size()), countryId_, major != 0);
  if (LocalRoll() % 10000 >= n) return;
  StartCivilWar();
}

void CCountry::StartCivilWar() {
  // The switches reach the rebels at once and change this list: walk a copy.
  std::vector<const CNamedObject*> armies;
  for (CListCell* cell = units.GetFirst(); cell; cell = cell->next) {
    if (!cell->removed) armies.push_back(static_cast<const CNamedObject*>(cell->value));
  }
  // Every unit rolls, in list order; an army that rolls below 50 goes over
  // before the next unit rolls.
  for (const CNamedObject* unit : armies) {
    const bool roll = LocalRoll() % 100 < 50;
    UnitFacts facts;
    if (roll && FactsOf(unit, facts) && facts.army) RouteEventEverywhereNow(AllegianceSwitch(facts.id, kRebelsAddress));
  }
  for (u32 id : ProvinceIds(ownedProvinces)) {
    if (GetProvince(id).controller != this) continue;
    if (LocalRoll() % 100 < 25) RouteEventEverywhereNow(ControlChange(id, kRebelsAddress));
  }
  if (IsLocalPlayer()) {
    PostMessage(kCivilWarUsMessage, countryId_, "");
  } else {
    PostMessage(kCivilWarOtherMessage, countryId_, GetName());
  }
}

void CCountry::RevoltInProvince(u32 provinceId) {
  if (GlobalState().rebelsOff || !IsMapProvince(static_cast<i32>(provinceId))) return;
  CProvince& p = GetProvince(provinceId);
  // A province nobody controls has no one to rise against.
  if (p.controller == nullptr || RebelsControl(p)) return;
  f32 b = static_cast<f32>(GetTotalIncome(p) + static_cast<f32>(LocalRoll() % 10)) - static_cast<f32>(GetStability());
  const CCity* city = p.city;
  if (city) b += static_cast<f32>(static_cast<i32>(std::trunc(city->fortress.GetLevel())) / 2 + 2 * city->sizeLevel);
  const f32 m = b * CountryFactor(*this) * LandFactor(p) * 500.0f;
  i32 infantry = 0, cavalry = 0;
  if (RisesWithCavalry(countryId_)) {
    infantry = static_cast<i32>(std::trunc(m * 0.75f));
    cavalry = static_cast<i32>(std::trunc(m * 0.25f));
  } else {
    infantry = static_cast<i32>(std::trunc(m));
  }
  i32 artillery = (CurrentGameDate().year - 1550) / 25;
  const i32 forts = p.GetFortLevel();
  if (city && !city->IsCity() && static_cast<f32>(infantry) > city->GetPopulation()) {
    infantry = static_cast<i32>(std::trunc(city->GetPopulation()));
  } else if (city && city->IsCity()) {
    infantry = std::max(infantry, 5000 * forts + 2500);
  }
  if (p.IsRevoltGroupProvince() && EventFlag(2) && GetCountry(4) == nullptr && p.GetRevoltRisk() > 10) {
    if (city) infantry = std::max(infantry, 5000 * forts + 1000);
    cavalry = infantry / 3;
    artillery = 5 * (forts + 2);
  }
  if (city && city->GetManufactory() != 0 && forts == 0) {
    if (CountryRequests* requests = GetCountryRequests(); requests && IsHost()) requests->MaybeResetCityCounters(provinceId, 50);
  }
  infantry = std::max(infantry, 100);
  cavalry = std::max(cavalry, 0);
  artillery = std::max(artillery, 0);
  if (city && p.controller == p.owner) {
    const i32 chance = std::min(4 * p.GetRevoltRisk(), 40) + 1;
    if (LocalRoll() % 100 < chance) {
      PostEventEverywhereNow(ControlChange(provinceId, kRebelsAddress));
      infantry /= 2;
      cavalry /= 2;
      artillery /= 2;
    }
  }
  auto army = std::make_unique<CPayloadEvent<CArmyBody>>(CQZEVT_CREATE_ARMY, kRebelsAddress);
  CArmyBody& body = army->Body();
  body.province = provinceId;
  body.date.date = CurrentGameDate();
  body.construction = NewObjectId();
  body.army = NewObjectId();
  body.infantry = static_cast<u32>(infantry);
  body.cavalry = static_cast<u32>(cavalry);
  body.artillery = static_cast<u32>(artillery);
  PostEventEverywhereNow(std::move(army));
}

i32 CCountry::CountRebelHeldProvinces() const {
  i32 n = 0;
  for (u32 id : ProvinceIds(ownedProvinces)) n += RebelsControl(GetProvince(id)) ? 1 : 0;
  return n;
}

void CCountry::MonthlyRevoltUpdate() {
  CheckRevolts(0);
  RevoltStep(false);
  if (CountRebelHeldProvinces() > CountControlledFullCities()) BreakCountry();
}

i32 CCountry::CountControlledFullCities() const {
  i32 cities = 0;
  for (u32 id : ProvinceIds(controlledProvinces)) {
    const CCity* city = GetProvince(id).city;
    if (city && !city->IsColony()) ++cities;
  }
  return cities;
}

bool CCountry::RevoltStep(bool forced) {
  std::vector<u32> none;
  return RevoltStep(forced, none);
}

bool CCountry::RevoltStep(bool forced, std::vector<u32>& born) {
  const CGameDate today = CurrentGameDate();
  u32 chosen = 0;
  const CRevoltCountry* record = nullptr;
  for (u32 id : ProvinceIds(ownedProvinces)) {
    const CProvince& p = GetProvince(id);
    const u32 c = p.revoltCountry;
    if (c == 0 || GetCountry(c) != nullptr || std::find(born.begin(), born.end(), c) != born.end()) continue;
    const CRevoltCountry* r = GlobalState().RevoltRecord(c);
    if (!r || !today.IsAfter(r->date) || !r->expiryDate.IsAfter(today)) continue;
    if (c == kRoyalists) {
      const CCountry* england = GetCountry(1);
      if (england && england->religion.stateReligion != kReformed) continue;
    }
    if (c == kFrondeurs && !EventFlag(2)) continue;
    if (c == kSpanishRebels && !EventFlag(1)) continue;
    bool held = true;
    for (u32 core : ProvinceIds(r->minimum)) {
      const CProvince& q = GetProvince(core);
      if (q.controller != nullptr && !RebelsControl(q)) held = false;
    }
    if (!held) continue;
    if (!forced) {
      CGameDate d{1, 1, 9999};
      for (const CNamedObject* unit : UnitsIn(p)) {
        UnitFacts facts;
        if (!FactsOf(unit, facts)) continue;
        const bool rebel = facts.owner == kRebels;
        if ((rebel && d.IsAfter(facts.date)) || (!rebel && facts.date.IsAtOrAfter(d))) d = facts.date;
      }
      CGameDate held1 = d;
      held1.AddYears(1);
      if (!today.IsAfter(held1)) continue;
      // The host alone draws this, as every other revolt roll.
      if (LocalRoll() % 100 >= 50) continue;
    }
    chosen = c;
    record = r;
    break;
  }
  if (chosen == 0) return false;
  born.push_back(chosen);

  std::vector<u32> provinces = ProvinceIds(record->minimum);
  for (u32 id : ProvinceIds(record->extra)) {
    if (RebelsControl(GetProvince(id))) provinces.push_back(id);
  }
  RouteEventEverywhereNow(std::make_unique<CCreateCountryEvent>(CQZEVT_CREATE_COUNTRY, idHolder_.GetId(), chosen,
                                                                countryId_, provinces));
  const CObjectId reborn{3, chosen};
  for (u32 id : provinces) {
    const CProvince& q = GetProvince(id);
    if (RebelsControl(q)) RouteEventEverywhereNow(ControlChange(id, reborn));
    for (const CNamedObject* unit : UnitsIn(q)) {
      UnitFacts facts;
      if (!FactsOf(unit, facts) || facts.owner != kRebels) continue;
      if (facts.army) {
        if (auto losses = GetCountryHooks().postUnitLosses) losses(unit, 0.75f * std::floor(facts.infantry), 2);
      }
      PostEventEverywhereNow(AllegianceSwitch(facts.id, reborn));
    }
  }
  if (!forced) {
    // The new nation exists only once its birth has been routed, which a
    // month's hold puts off: what it is given goes to its id.
    requests::RouteFromHost(std::make_unique<CPlainEvent>(CQZEVT_GET_DIPLOMAT, requests::Own(chosen)));
    auto claim = std::make_unique<CPayloadEvent<CCasusBelliBody>>(CQZEVT_GIVECB, reborn);
    CGameDate until = today;
    until.AddYears(5);
    claim->Body().until.date = until;
    claim->Body().against = idHolder_.GetId();
    claim->Body().permanent = 1;
    RouteEventEverywhereNow(std::move(claim));
    // The reborn nation declares war on the country it rose from.
    RequestSetupWarFor(chosen, countryId_);
  }
  return true;
}

void CCountry::BreakCountry() {
  auto gameType = GetCountryHooks().gameType;
  if (major && gameType && gameType() == kScenarioMissions) return;
  // Each step gives birth to a nation that no later step may choose again,
  // even where its birth failed to bring it into the table, so the loop
  // ends after at most one step per nation.
  std::vector<u32> born;
  while (RevoltStep(true, born)) {
  }
  RouteEventEverywhereNow(std::make_unique<CPlainEvent>(CQZEVT_COUNTRY_BROKEN, idHolder_.GetId()));
}

}  // namespace qz
