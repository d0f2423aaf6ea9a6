#pragma once
// The steps of every kind of game event, in files by family:
//   KindsRulers.cpp     9 regency, 10 minister, 11 illness, 12 minister lost,
//                       47 madness
//   KindsProvinces.cpp  1, 2, 3, 7, 8 unrest and faith; 18, 27, 30, 38, 39,
//                       52, 57 towns, trade and manufactories
//   KindsEconomy.cpp    13 to 17, 20 to 22, 28, 33, 34, 40 to 46, 48, 49, 54
//   KindsDiplomacy.cpp  24, 25, 29, 37, 50
//   KindsMilitary.cpp   26, 31, 32, 35, 36, 58, 59
//   KindsWorldEvents.cpp 101, 102, 204, 302, 401, 1101
// Prepare runs on every machine from the event's random value; apply on
// the host only, building executed events for every machine.
#include <span>
#include <string>
#include <vector>

#include "core/Types.h"
#include "core/events/Event.h"

namespace qz {

class CCountry;
class CGameEvent;
class CProvince;

using EventStep = void (*)(CGameEvent& event);

struct KindSteps {
  u32 kind;
  EventStep prepare;  // null: always applies
  EventStep texts;    // null: no parameters
  EventStep apply;    // null: nothing
};

std::span<const KindSteps> RulerKinds();
std::span<const KindSteps> ProvinceKinds();
std::span<const KindSteps> EconomyKinds();
std::span<const KindSteps> DiplomacyKinds();
std::span<const KindSteps> MilitaryKinds();
std::span<const KindSteps> SpecialKinds();

// The steps of a kind; null for a kind that does not exist.
const KindSteps* FindKindSteps(u32 kind);
// The apply steps that do not test whether the event applies.
bool AppliesWhateverPrepared(u32 kind);

namespace event_steps {

// The n-th choice of one step: random, random + 1, random + 2 ... mod count.
u32 Pick(const CGameEvent& event, u32 count, u32 nth = 0);

// Province ids of the country's lists (removed cells skipped).
std::vector<u32> OwnedProvinces(const CCountry& country);
std::vector<u32> NationalProvinces(const CCountry& country);
// Owned and controlled by the country.
std::vector<u32> OwnProvinces(const CCountry& country);
bool HasFortress(const CProvince& province);
i32 FortressLevel(const CProvince& province);
i32 GoodsClass(const CProvince& province);
u32 CapitalOf(const CCountry& country);
const char* ProvinceName(u32 provinceId);

// Executed events to every machine, now or on a date.
void PostToCountry(u32 type, const CCountry& country);
void PostToCountryAt(u32 type, const CCountry& country, i32 months);
void PostGold(const CCountry& country, f32 amount);
void PostMoneyChange(u32 type, const CCountry& country, f32 amount);
// Type 209: the values of the province's city.
void PostCityChange(u32 provinceId, u32 word20, f32 population, f32 fortress, u32 manufactory);
void PostProvinceReligion(u32 provinceId, u32 religion);
void PostProductionFacility(u32 provinceId, u32 type);
void PostMonarchValues(const CCountry& country, i32 adm, i32 dip, i32 mil);
void PostRelation(const CCountry& country, u32 other, f32 change);

// 282: the province's income changes by the factor.
void PostProvinceIncomeChange(u32 provinceId, f32 factor);
// 160 to the country: the province's fortress grows a level.
void PostFortressExpansion(const CCountry& country, u32 provinceId);
// 195 to the natives server: the natives of the province attack.
void RequestNativeAttack(u32 provinceId);
// 0 a colony or no city, 1 a town, 2 and above a city by its size.
i32 SettlementClassOf(const CProvince& province);
const char* ReligionName(u32 religion);

// The number text of a parameter.
std::string Number(i32 value);
// "+120$": money the event gives.
std::string GoldGain(i32 value);

}  // namespace event_steps

}  // namespace qz
