// The dispatch of the kinds' steps and what the families share.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/month/CountryEvents.h"
#include "country/object/Country.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/CountryReligion.h"
#include "events/game/EventKinds.h"
#include "events/game/GameEvent.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementEvents.h"

namespace qz {
namespace {

constexpr u32 kGoldSource = 6;
constexpr std::size_t kKindTableSize = 1102;

// kind -> its steps, built once from the families.
const std::array<const KindSteps*, kKindTableSize>& KindTable() {
  static const auto table = [] {
    std::array<const KindSteps*, kKindTableSize> built{};
    for (auto family : {RulerKinds(), ProvinceKinds(), EconomyKinds(), DiplomacyKinds(), MilitaryKinds(),
                        SpecialKinds()}) {
      for (const KindSteps& steps : family) {
        if (steps.kind < kKindTableSize) built[steps.kind] = &steps;
      }
    }
    return built;
  }();
  return table;
}

std::vector<u32> LiveIds(const CPtrList& list) {
  std::vector<u32> ids = ProvinceIds(list);
  std::erase_if(ids, [](u32 id) { return !IsMapProvince(id); });
  return ids;
}

}  // namespace

const KindSteps* FindKindSteps(u32 kind) { return kind < kKindTableSize ? KindTable()[kind] : nullptr; }

bool AppliesWhateverPrepared(u32 kind) { return kind == 11 || kind == 12 || kind == 13 || kind == 42 || kind == 43; }

namespace event_steps {

u32 Pick(const CGameEvent& event, u32 count, u32 nth) { return count == 0 ? 0 : (event.random + nth) % count; }

std::vector<u32> OwnedProvinces(const CCountry& country) { return LiveIds(country.ownedProvinces); }

std::vector<u32> NationalProvinces(const CCountry& country) { return LiveIds(country.nationalProvinces); }

std::vector<u32> OwnProvinces(const CCountry& country) {
  std::vector<u32> ids = OwnedProvinces(country);
  std::erase_if(ids, [&](u32 id) { return GetProvince(id).GetController() != &country; });
  return ids;
}

bool HasFortress(const CProvince& province) { return province.city && province.city->fortress.GetLevel() >= 1.0f; }

i32 FortressLevel(const CProvince& province) {
  return province.city ? static_cast<i32>(province.city->fortress.GetLevel()) : 0;
}

i32 GoodsClass(const CProvince& province) {
  const CGoods* goods = province.GetGoods();
  return goods ? static_cast<i32>(goods->index) : 0;
}

u32 CapitalOf(const CCountry& country) {
  return country.capital > 0 && IsMapProvince(static_cast<u32>(country.capital)) ? static_cast<u32>(country.capital)
                                                                                 : 0u;
}

const char* ProvinceName(u32 provinceId) { return IsMapProvince(provinceId) ? GetProvince(provinceId).GetName() : ""; }

// The body its type travels with, whatever it holds past the head.
void PostToCountry(u32 type, const CCountry& country) {
  PostEventEverywhereNow(std::make_unique<CFixedBodyEvent>(type, CountryId(country.GetCountryId())));
}

void PostToCountryAt(u32 type, const CCountry& country, i32 months) {
  CGameDate due = CurrentGameDate();
  due.AddMonths(months);
  const_cast<CCountry&>(country).PostEventUndo({due, type});
}

void PostMoneyChange(u32 type, const CCountry& country, f32 amount) {
  auto event = std::make_unique<CPayloadEvent<CAmountBody>>(type, CountryId(country.GetCountryId()));
  event->Body().amount = amount;
  PostEventEverywhereNow(std::move(event));
}

void PostGold(const CCountry& country, f32 amount) {
  auto event = std::make_unique<CPayloadEvent<CMoneyBody>>(CQZEVT_GAINMONEY, CountryId(country.GetCountryId()));
  event->Body().amount = amount;
  event->Body().category = kGoldSource;
  PostEventEverywhereNow(std::move(event));
}

void PostCityChange(u32 provinceId, u32 word20, f32 population, f32 fortress, u32 manufactory) {
  auto event = std::make_unique<CPayloadEvent<CCityChangeBody>>(CQZEVT_UNNAMED_209, ProvinceId(provinceId));
  event->Body().province = word20;
  event->Body().population = population;
  event->Body().fortress = fortress;
  event->Body().manufactory = manufactory;
  PostEventEverywhereNow(std::move(event));
}

void PostProvinceReligion(u32 provinceId, u32 religion) {
  auto event = std::make_unique<CPayloadEvent<CSimpleBody>>(CQZEVT_CHANGE_RELIGION_PROVINCE, ProvinceId(provinceId));
  event->Body().value = religion;
  PostEventEverywhereNow(std::move(event));
}

void PostProductionFacility(u32 provinceId, u32 type) {
  auto event =
      std::make_unique<CPayloadEvent<CSimpleBody>>(CQZEVT_CREATE_PRODUCTION_FACILITY, ProvinceId(provinceId));
  event->Body().value = type;
  PostEventEverywhereNow(std::move(event));
}

void PostMonarchValues(const CCountry& country, i32 adm, i32 dip, i32 mil) {
  PostEventEverywhereNow(std::make_unique<CLeaderEvent>(CQZEVT_SET_MONARCH_VALUES, CountryId(country.GetCountryId()),
                                                        static_cast<u32>(adm), static_cast<u32>(dip),
                                                        static_cast<u32>(mil)));
}

void PostRelation(const CCountry& country, u32 other, f32 change) {
  struct RelationChange {
    CEventBody head;
    f32 change;
    f32 price;
    u32 kind;
    u32 country;
    u32 other;
  };
  static_assert(sizeof(RelationChange) == 40 && offsetof(RelationChange, kind) == 28 &&
                offsetof(RelationChange, other) == 36);
  auto event = std::make_unique<CPayloadEvent<RelationChange>>(CQZEVT_EXEC_RELATION, CountryId(country.GetCountryId()));
  event->Body().change = change;
  event->Body().price = -10.0f;
  event->Body().kind = 26;
  event->Body().country = country.GetCountryId();
  event->Body().other = other;
  RouteEventEverywhereNow(std::move(event));
}

void PostProvinceIncomeChange(u32 provinceId, f32 factor) {
  struct FactorBody {
    CEventBody head;
    f32 factor;
  };
  static_assert(sizeof(FactorBody) == 24 && offsetof(FactorBody, factor) == 20);
  auto event = std::make_unique<CPayloadEvent<FactorBody>>(CQZEVT_CHANGE_INCOME_PROVINCE, ProvinceId(provinceId));
  event->Body().factor = factor;
  PostEventEverywhereNow(std::move(event));
}

void PostFortressExpansion(const CCountry& country, u32 provinceId) {
  auto event = std::make_unique<CPayloadEvent<CProvinceRequestBody>>(CQZEVT_EXPAND_FORTRESS,
                                                                     CountryId(country.GetCountryId()));
  event->Body().province = provinceId;
  event->Body().country = country.GetCountryId();
  PostEventEverywhereNow(std::move(event));
}

void RequestNativeAttack(u32 provinceId) {
  auto event = std::make_unique<CPayloadEvent<CProvinceBody>>(CQZEVT_REQUEST_NATIVE_ATTACK, kNativesHostId);
  event->Body().province = provinceId;
  PostEventHostOrRemoteNow(std::move(event));
}

i32 SettlementClassOf(const CProvince& province) {
  const CCity* city = province.city;
  if (!city || city->IsColony()) return 0;
  if (city->IsTown()) return 1;
  i32 level = 2;
  for (std::size_t i = 1; i < CCity::kCitySizes.size() && city->GetPopulation() >= CCity::kCitySizes[i]; ++i) ++level;
  return level;
}

const char* ReligionName(u32 religion) { return ReligionText(religion); }

std::string Number(i32 value) { return std::to_string(value); }

// Appended piece by piece: GCC 12's Release build takes "+" + text + "$"
// for an overlapping copy.
std::string GoldGain(i32 value) {
  std::string text = "+";
  text += Number(value);
  text += '$';
  return text;
}

}  // namespace event_steps

}  // namespace qz
