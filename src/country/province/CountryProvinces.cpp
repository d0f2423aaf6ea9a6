// The country's operations over its provinces, cities, units and loans.
// The records they read arrive with later work and are reached through the
// province records and CountryHooks.
#include <algorithm>
#include <cmath>

#include "core/keywords/StatementReader.h"
#include "core/time/GameDate.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/COTList.h"
#include "country/rulers/ModifierSet.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr f32 kNoDistance = 10000.0f;

bool IsMapProvince(i32 id) { return id >= 1 && id <= static_cast<i32>(kLastMapProvince); }

template <class F>
void EachProvinceId(const CPtrList& list, F&& f) {
  for (CListCell* cell = list.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const i32 id = ListValueToInt(cell->value);
    if (IsMapProvince(id)) f(static_cast<u32>(id));
  }
}

u32 CityProvince(const CNamedObject* city) {
  auto hook = GetCountryHooks().cityProvince;
  const u32 id = hook ? hook(city) : 0;
  return IsMapProvince(static_cast<i32>(id)) ? id : 0;
}

bool CityIsCapital(u32 provinceId) {
  auto ask = GetProvinceServices().cityIsCapital;
  const CCity* city = GetProvince(provinceId).city;
  return city && ask && ask(city);
}

// Catholic and counter-reformed catholic count as one faith.
bool IsOtherFaith(int religionId, u32 stateReligion) {
  const auto counted = [](int r) { return r == kCounterReformed ? static_cast<int>(kCatholic) : r; };
  return counted(religionId) != counted(static_cast<int>(stateReligion));
}

f32 Measure(f32 (*hook)(u32), u32 provinceId) { return hook ? hook(provinceId) : 0.0f; }


}  // namespace

bool CCountry::OwnsProvince(u32 provinceId) const { return GetProvince(provinceId).GetOwner() == this; }

void CCountry::UpdateCapital() {
  capital = kDefaultCapital;
  CNamedObject* best = nullptr;
  i32 bestScore = -1000;
  u32 bestProvince = 0;
  for (CListCell* cell = cities.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    auto* city = static_cast<CNamedObject*>(cell->value);
    const u32 province = CityProvince(city);
    if (province == 0) continue;
    if (CityIsCapital(province)) {
      capital = static_cast<i32>(province);
      return;
    }
    auto fort = GetProvinceServices().cityFortLevel;
    const CCity* record = GetProvince(province).city;
    const i32 score = static_cast<i32>(std::trunc(Measure(GetCountryHooks().provinceValue, province))) +
                      static_cast<i32>(std::trunc(fort && record ? fort(record) : 0.0f));
    if (score > bestScore) {
      bestScore = score;
      best = city;
      bestProvince = province;
    }
  }
  if (!best) return;
  capital = static_cast<i32>(bestProvince);
  if (auto mark = GetCountryHooks().markCapital) mark(best);
}

i32 CCountry::MeasureProvinceValue() const {
  const auto income = GetCountryHooks().provinceTotalIncome;
  i32 total = 0;
  EachProvinceId(ownedProvinces, [&](u32 id) { total = static_cast<i32>(std::trunc(total + Measure(income, id))); });
  return total;
}

void CCountry::RecomputeProvinceStatistics() {
  neighbourFlags.fill(0);
  borderShares.fill(0.0f);
  manufactoryCounts.fill(0);
  fullCities = colonies = citiesWithFirstManufactory = citiesWithSecondManufactoryOnly = 0;
  shipyards = centresOfTrade = 0;
  coastalNationalProvinces = coastalNationalReformed = coastalNationalProtestant = coastalOtherFaith = 0;
  regionalFlag = 0;
  totalProvinceValue = MeasureProvinceValue();
  coastalShare = 0.0f;

  const ProvinceServices& services = GetProvinceServices();
  const CountryHooks& hooks = GetCountryHooks();
  f32 totalBorders = 0.0f;
  u32 owned = 0;
  EachProvinceId(ownedProvinces, [&](u32 id) {
    ++owned;
    const CProvince& province = GetProvince(id);
    if (province.IsCoastal() && province.portSeaZone != 0 && GetProvince(province.portSeaZone).area == kSeaArea) {
      coastalShare += 1.0f;
      const int faith = province.GetReligion();
      if (faith != kPagan && IsOtherFaith(faith, religion.stateReligion)) ++coastalOtherFaith;
    }
    const CProvinceNeighbours& neighbours = province.Neighbours();
    for (int i = 0; i < neighbours.GetLandCount(); ++i) {
      const CProvince& next = GetProvince(neighbours.At(i).provinceId);
      if (!next.IsLand()) continue;
      const CCountry* other = next.GetOwner();
      if (!other || other == this) continue;
      const u32 otherId = other->GetCountryId();
      if (otherId >= kCountrySlots) continue;
      neighbourFlags[otherId] = 1;
      borderShares[otherId] += 1.0f;
      totalBorders += 1.0f;
    }
    if (HostsCentreOfTrade(province)) ++centresOfTrade;
    const CCity* city = province.city;
    if (!city) return;
    if (province.HasShipyard()) ++shipyards;
    const int first = services.cityManufactory ? services.cityManufactory(city) : 0;
    const int second = hooks.secondManufactory ? hooks.secondManufactory(city) : 0;
    if (first != 0) {
      ++citiesWithFirstManufactory;
    } else if (second != 0) {
      ++citiesWithSecondManufactoryOnly;
    }
    if (first >= 0 && first < static_cast<int>(kFacilityTypes)) ++manufactoryCounts[static_cast<std::size_t>(first)];
    const bool colony = services.cityIsColony && services.cityIsColony(city);
    ++(colony ? colonies : fullCities);
    if (countryId_ == 7 && ((id >= 614 && id <= 626) || (id >= 638 && id <= 642) || (id >= 646 && id <= 647))) {
      regionalFlag = 1;
    }
  });
  if (owned > 0) coastalShare /= static_cast<f32>(owned);
  EachProvinceId(nationalProvinces, [&](u32 id) {
    const CProvince& province = GetProvince(id);
    if (province.GetOwner() != this || !province.IsCoastal()) return;
    ++coastalNationalProvinces;
    if (province.GetReligion() == kReformed) ++coastalNationalReformed;
    if (province.GetReligion() == kProtestant) ++coastalNationalProtestant;
  });
  if (totalBorders > 0.0f) {
    for (f32& share : borderShares) share /= totalBorders;
  }
}

void CCountry::UpdateEraBaseValue() {
  const CGlobalState& global = GlobalState();
  eraValue = static_cast<i32>(EraValue(global.colonists, countryId_) + EraValue(global.traders, countryId_));
}

void CCountry::UpdateManpowerIncome() {
  const CountryHooks& hooks = GetCountryHooks();
  f32 sum = 0.0f;
  for (CListCell* cell = cities.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const u32 id = CityProvince(static_cast<CNamedObject*>(cell->value));
    if (id == 0 || GetProvince(id).GetController() != this) continue;
    sum += hooks.provinceManpower ? hooks.provinceManpower(id) : static_cast<f32>(GetProvince(id).manpowerBase);
  }
  manpowerIncome = std::max(sum, 10.0f);
  if (IsTutorialGame() && countryId_ == LocalPlayerCountryId()) manpowerIncome *= 12.0f;
}

void CCountry::UpdateCapitalDistances() {
  const bool hasCapital = IsMapProvince(capital);
  for (u32 id = 0; id < kCountrySlots; ++id) {
    capitalDistances[id] = kNoDistance;
    const CCountry* other = GetCountry(id);
    if (!other || !hasCapital || !IsMapProvince(other->capital)) continue;
    capitalDistances[id] = other->capital == capital
                               ? 0.0f
                               : static_cast<f32>(ProvinceDistance(static_cast<u32>(capital), static_cast<u32>(other->capital)));
  }
}

void CCountry::UpdateVictoryProgress(i32 trigger) {
  auto gameType = GetCountryHooks().gameType;
  if (!major || !gameType || gameType() != 3) return;
  if (missionType < 0 || missionType > 8) return;
  if (trigger != missionType && trigger != -1) return;
  u32 n = 0;
  u32 ownedAndControlled = 0, controlled = 0, ownedTarget = 0, target = 0, heldOrFree = 0;
  EachProvinceId(missionArea, [&](u32 id) {
    ++n;
    const CProvince& province = GetProvince(id);
    const bool owns = province.GetOwner() == this;
    const bool controls = province.GetController() == this;
    if (owns && controls) ++ownedAndControlled;
    if (controls) ++controlled;
    if (controls || province.GetController() == nullptr) ++heldOrFree;
    if (static_cast<i32>(id) == missionTarget) {
      ++target;
      if (owns) ++ownedTarget;
    }
  });
  const ProvinceServices& services = GetProvinceServices();
  const CProvince* targetProvince = IsMapProvince(missionTarget) ? &GetProvince(static_cast<u32>(missionTarget)) : nullptr;
  // An empty mission area gives nothing to measure the share against.
  const f32 count = static_cast<f32>(n);
  switch (missionType) {
    case 0: if (n) missionPercentage += 20.1f / (12.0f * count) * static_cast<f32>(ownedAndControlled); break;
    case 1: if (n) missionPercentage += 10.1f / (12.0f * count) * static_cast<f32>(controlled); break;
    case 2: if (n) missionPercentage += 101.0f / count * static_cast<f32>(ownedTarget); break;
    case 3: if (n) missionPercentage += 101.0f / count * static_cast<f32>(target); break;
    case 4: {
      auto centres = GetCountryHooks().tradeCentresAbove;
      missionPercentage = 10.0f * static_cast<f32>(centres ? centres(countryId_, 5.0f) : 0);
      break;
    }
    case 5:
      if (targetProvince && targetProvince->city && services.cityPopulation) {
        const f32 people = services.cityPopulation(targetProvince->city);
        if (people >= 700.0f && people < 800.0f) missionPercentage += 10.0f;
      }
      break;
    case 6:
      if (targetProvince && targetProvince->tradingPost && services.tradingPostLevel &&
          services.tradingPostLevel(targetProvince->tradingPost) > 5.0f) {
        missionPercentage += 5.0f;
      }
      break;
    case 7: missionPercentage += 20.0f; break;
    case 8: if (n) missionPercentage = 100.0f * static_cast<f32>(heldOrFree) / count; break;
    default: break;
  }
}

void CCountry::CountUnitsByState() {
  leaderCounts.fill(0);
  auto count = GetCountryHooks().countUnitLeaders;
  if (!count) return;
  units.Each([&](const CNamedObject* unit) { count(unit, leaderCounts); });
}

namespace {

// The men, guns or ships of one arm in the units under construction; whole
// counts each unit's amount as the arm counts do, in whole men or ships.
f32 SumUnderConstruction(const CTypedPtrList<CNamedObject>& units, u32 arm, bool whole) {
  auto sizes = GetCountryHooks().unitArmSizes;
  if (!sizes || arm >= kArmCount) return 0.0f;
  f32 sum = 0.0f;
  units.Each([&](const CNamedObject* unit) {
    std::array<f32, kArmCount> each{};
    sizes(unit, each);
    sum += whole ? std::floor(each[arm]) : each[arm];
  });
  return sum;
}

}  // namespace

f32 CCountry::UnderConstruction(u32 arm) const { return SumUnderConstruction(unitsUnderConstruction, arm, false); }

f32 CCountry::WholeUnderConstruction(u32 arm) const { return SumUnderConstruction(unitsUnderConstruction, arm, true); }

void CCountry::CancelLoansFrom(u32 lenderId) {
  auto lender = GetCountryHooks().loanLender;
  if (!lender) return;
  std::vector<CNamedObject*> cancelled;
  for (CListCell* cell = loans.GetFirst(); cell; cell = cell->next) {
    auto* loan = static_cast<CNamedObject*>(cell->value);
    if (!cell->removed && lender(loan) == lenderId) cancelled.push_back(loan);
  }
  for (CNamedObject* loan : cancelled) loans.RemoveAndDelete(loan);
}

double CCountry::GetFortressCost(u32 provinceId) const {
  if (!IsMapProvince(static_cast<i32>(provinceId)) || !GetProvince(provinceId).city) return 0.0;
  return std::trunc((1.0 + GetPriceFactor()) * 100.0);
}

}  // namespace qz
