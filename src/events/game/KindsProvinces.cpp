// The provinces' events: 1 a revolt, 2 a colony's troubles, 3 and 7 a
// province of another faith, 8 the Reformation reaches a province; 18 a
// rich harvest, 27 a new manufactory, 30 plague, 38 growth of the towns,
// 39 a manufactory closes, 52 a manufactory opens, 57 fortifications.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/province/ProvinceEconomy.h"
#include "country/rulers/CountryReligion.h"
#include "country/state/EventFlagIndices.h"
#include "events/EventFlagStore.h"
#include "events/game/EventKinds.h"
#include "events/game/GameEvent.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

using namespace event_steps;

constexpr u32 kRebels = 98;
constexpr i32 kRebelHeldLimit = 4;
constexpr i32 kNativesThatAttack = 100;
constexpr i32 kGoldClass = 2;
constexpr i32 kMaxFortress = 6;

bool HasRebelUnit(const CProvince& province) {
  bool found = false;
  province.units->Each([&](CUnit* unit) { found = found || (unit && unit->GetOwnerId() == kRebels); });
  return found;
}

void ChooseFrom(CGameEvent& e, const std::vector<u32>& candidates) {
  if (candidates.empty()) return;
  e.applies = 1;
  e.province = candidates[Pick(e, static_cast<u32>(candidates.size()))];
}

void ProvinceTexts(CGameEvent& e) {
  e.effectParams[0] = ProvinceName(e.province);
  e.descParams[0] = ProvinceName(e.province);
}

void RevoltApply(CGameEvent& e) { e.country->RevoltInProvince(e.province); }

void UprisingPrepare(CGameEvent& e) {
  std::vector<u32> candidates;
  i32 rebelHeld = 0;
  for (u32 id : NationalProvinces(*e.country)) {
    const CProvince& province = GetProvince(id);
    if (HasRebelUnit(province)) {
      ++rebelHeld;
      continue;
    }
    const CCountry* controller = province.GetController();
    if (controller && controller->GetCountryId() != kRebels) candidates.push_back(id);
  }
  if (rebelHeld >= kRebelHeldLimit) return;
  ChooseFrom(e, candidates);
}

void ColonyPrepare(CGameEvent& e) {
  std::vector<u32> candidates;
  for (u32 id : OwnProvinces(*e.country)) {
    const CCity* city = GetProvince(id).city;
    if (city && city->IsColony()) candidates.push_back(id);
  }
  ChooseFrom(e, candidates);
  e.params[0] = static_cast<i32>(e.random % 40) + 10;
}

void ColonyApply(CGameEvent& e) {
  CProvince& province = GetProvince(e.province);
  const CCity* city = province.city;
  if (!city) return;
  const f32 population = static_cast<f32>(e.params[0]) * 0.01f * city->GetPopulation();
  PostCityChange(e.province, 0, population, std::trunc(city->fortress.GetLevel()), city->GetManufactory());
  if (province.natives >= kNativesThatAttack) {
    RequestNativeAttack(e.province);
  } else {
    e.country->RevoltInProvince(e.province);
  }
}

// National provinces the country owns whose faith is not the state's.
void OtherFaithPrepare(CGameEvent& e) {
  std::vector<u32> candidates;
  const i32 faith = static_cast<i32>(e.country->religion.stateReligion);
  for (u32 id : NationalProvinces(*e.country)) {
    const CProvince& province = GetProvince(id);
    if (province.GetOwner() == e.country && province.GetReligion() != faith) candidates.push_back(id);
  }
  ChooseFrom(e, candidates);
}

void ConvertApply(CGameEvent& e) { PostProvinceReligion(e.province, e.country->religion.stateReligion); }

u32 ReformedFaithOf(u32 faith) {
  switch (faith) {
    case kProtestant: return kReformed;
    case kReformed:
    case kCatholic: return kProtestant;
    case kSunni: return kShiite;
    case kShiite: return kSunni;
    default: return kCatholic;
  }
}

void ReformationPrepare(CGameEvent& e) {
  const CEventFlagStore* store = EventFlagStore();
  if (!store || !store->GetFlag(kProtestantFlag)) return;
  const i32 faith = static_cast<i32>(e.country->religion.stateReligion);
  std::vector<u32> candidates;
  for (u32 id : OwnProvinces(*e.country)) {
    if (GetProvince(id).GetReligion() == faith) candidates.push_back(id);
  }
  ChooseFrom(e, candidates);
  u32 next = ReformedFaithOf(static_cast<u32>(faith));
  if (!IsReligionAllowed(next)) next = kCatholic;
  e.params[0] = static_cast<i32>(next);
}

void ReformationTexts(CGameEvent& e) {
  ProvinceTexts(e);
  e.effectParams[1] = ReligionName(static_cast<u32>(e.params[0]));
}

void ReformationApply(CGameEvent& e) { PostProvinceReligion(e.province, static_cast<u32>(e.params[0])); }

void HarvestPrepare(CGameEvent& e) {
  i32 goodsClass = static_cast<i32>(e.random % 18) + 1;
  if (goodsClass == kGoldClass) goodsClass = 3;
  std::vector<u32> candidates;
  for (u32 id : OwnedProvinces(*e.country)) {
    if (GoodsClass(GetProvince(id)) == goodsClass) candidates.push_back(id);
  }
  ChooseFrom(e, candidates);
  if (!e.applies) return;
  e.params[1] = static_cast<i32>(e.province);
  const f32 income = GetTotalIncome(GetProvince(e.province));
  e.params[0] = static_cast<i32>(income) * (static_cast<i32>(e.random % 24) + 24);
}

void HarvestTexts(CGameEvent& e) {
  ProvinceTexts(e);
  e.effectParams[1] = GoldGain(e.params[0]);
}

void GoldApply(CGameEvent& e) { PostGold(*e.country, static_cast<f32>(e.params[0])); }

bool TechnologyAllows(const CCountry& country, u32 facility) {
  if (!country.technology) return false;
  const i32 infra = country.technology->GetLevel(kInfraTech);
  switch (facility) {
    case 1: return infra >= 4;
    case 2: return country.GetLandLevel() >= 17;
    case 3: return country.GetNavalLevel() >= 5;
    case 4: return infra >= 2;
    case 5: return infra >= 6;
    default: return false;
  }
}

// A manufactory of a type the technology allows: textiles, weapons, naval
// equipment, in turn from the random value.
void NewManufactoryPrepare(CGameEvent& e) {
  const std::vector<u32> own = OwnProvinces(*e.country);
  if (own.empty()) return;
  static constexpr u32 kTypes[] = {5, 2, 3};
  e.params[0] = static_cast<i32>(e.random % 3);
  if (!TechnologyAllows(*e.country, kTypes[e.params[0]])) return;
  ChooseFrom(e, own);
}

void NewManufactoryApply(CGameEvent& e) {
  static constexpr u32 kTypes[] = {5, 2, 3};
  PostProductionFacility(e.province, kTypes[std::clamp(e.params[0], 0, 2)]);
}

void PlaguePrepare(CGameEvent& e) {
  const std::vector<u32> own = OwnProvinces(*e.country);
  if (own.empty()) return;
  const u32 count = static_cast<u32>(own.size());
  for (u32 i = 0; i < 3; ++i) e.params[i] = static_cast<i32>(own[Pick(e, count, i)]);
  e.applies = 1;
  e.province = static_cast<u32>(e.params[0]);
}

void PlagueTexts(CGameEvent& e) {
  for (u32 i = 0; i < 3; ++i) e.effectParams[i] = ProvinceName(static_cast<u32>(e.params[i]));
}

void PlagueApply(CGameEvent& e) {
  for (u32 i = 0; i < 3; ++i) {
    const u32 id = static_cast<u32>(e.params[i]);
    const CCity* city = id != 0 && IsMapProvince(id) ? GetProvince(id).city : nullptr;
    if (!city) continue;
    const i32 fortress = FortressLevel(GetProvince(id));
    if (i == 0 && fortress >= static_cast<i32>(e.country->GetMaxFortressLevel())) continue;
    PostCityChange(id, id, city->GetPopulation() * 0.5f, static_cast<f32>(fortress), city->GetManufactory());
  }
}

void PostIncome(u32 provinceId, f32 factor) { PostProvinceIncomeChange(provinceId, factor); }

void TownsApply(CGameEvent& e) {
  const u32 id = e.country->GetCountryId();
  const bool modern = CurrentGameDate().year >= 1700;
  for (u32 p : NationalProvinces(*e.country)) {
    const CProvince& province = GetProvince(p);
    if (province.GetOwner() != e.country) continue;
    const i32 settlement = SettlementClassOf(province);
    const bool a = province.looted == 0 && settlement == 0;
    const bool b = province.looted == 0 && settlement <= 1;
    if (!modern) {
      if (id == 1 || id == 4 || a) PostIncome(p, 1.0f);
    } else if (id == 1) {
      PostIncome(p, 1.0f);
    } else if (id == 4) {
      PostIncome(p, 2.0f);
    } else if (id == 7) {
      if (a) PostIncome(p, 1.0f);
      if (b) PostIncome(p, 1.0f);
    } else if (b) {
      PostIncome(p, 1.0f);
    }
  }
}

void ClosurePrepare(CGameEvent& e) {
  std::vector<u32> candidates;
  for (u32 id : NationalProvinces(*e.country)) {
    const CProvince& province = GetProvince(id);
    if (province.GetOwner() == e.country && province.city && province.city->GetManufactory() != 0) {
      candidates.push_back(id);
    }
  }
  ChooseFrom(e, candidates);
}

void ClosureApply(CGameEvent& e) { PostProductionFacility(e.province, 0); }

u32 FacilityForGoods(i32 goodsClass, u32 random) {
  switch (goodsClass) {
    case 1: case 3: case 16: return 5;
    case 4: case 11: return 3;
    case 8: case 9: return 2;
    case 15: case 17: return 4;
    default: return random % 5 + 1;
  }
}

void OpeningPrepare(CGameEvent& e) {
  std::vector<u32> candidates;
  for (u32 id : NationalProvinces(*e.country)) {
    const CProvince& province = GetProvince(id);
    if (province.GetOwner() == e.country && province.city && province.city->GetManufactory() == 0) {
      candidates.push_back(id);
    }
  }
  if (candidates.empty()) return;
  const u32 id = candidates[Pick(e, static_cast<u32>(candidates.size()))];
  e.province = id;
  const u32 type = id == CapitalOf(*e.country) ? 1u : FacilityForGoods(GoodsClass(GetProvince(id)), e.random);
  e.params[0] = static_cast<i32>(type);
  e.applies = TechnologyAllows(*e.country, type) ? 1 : 0;
}

void OpeningApply(CGameEvent& e) { PostProductionFacility(e.province, static_cast<u32>(e.params[0])); }

void FortificationPrepare(CGameEvent& e) {
  std::vector<u32> candidates;
  for (u32 id : OwnProvinces(*e.country)) {
    const CProvince& province = GetProvince(id);
    if (province.city && FortressLevel(province) < kMaxFortress) candidates.push_back(id);
  }
  ChooseFrom(e, candidates);
}

void FortificationApply(CGameEvent& e) { PostFortressExpansion(*e.country, e.province); }

constexpr KindSteps kProvinceKinds[] = {
    {1, &UprisingPrepare, &ProvinceTexts, &RevoltApply},
    {2, &ColonyPrepare, &ProvinceTexts, &ColonyApply},
    {3, &OtherFaithPrepare, &ProvinceTexts, &RevoltApply},
    {7, &OtherFaithPrepare, &ProvinceTexts, &ConvertApply},
    {8, &ReformationPrepare, &ReformationTexts, &ReformationApply},
    {18, &HarvestPrepare, &HarvestTexts, &GoldApply},
    {27, &NewManufactoryPrepare, &ProvinceTexts, &NewManufactoryApply},
    {30, &PlaguePrepare, &PlagueTexts, &PlagueApply},
    {38, nullptr, nullptr, &TownsApply},
    {39, &ClosurePrepare, &ProvinceTexts, &ClosureApply},
    {52, &OpeningPrepare, &ProvinceTexts, &OpeningApply},
    {57, &FortificationPrepare, &ProvinceTexts, &FortificationApply},
};

}  // namespace

std::span<const KindSteps> ProvinceKinds() { return kProvinceKinds; }

}  // namespace qz
