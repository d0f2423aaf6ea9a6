#include "country/province/ProvinceEconomy.h"

#include <algorithm>
#include <cmath>

#include "core/base/GameRand.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/province/COTList.h"
#include "country/province/Territory.h"
#include "country/state/GlobalState.h"
#include "world/map/FixedIds.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

// Goods indices the rules name.
constexpr u32 kCloth = 1, kGold = 2, kCotton = 3, kFish = 4, kMetal = 8, kMineral = 9, kNavalSupplies = 11,
              kSugar = 15, kTobacco = 16, kWine = 17;
constexpr f32 kLargeCity = 5000.0f;
// Income categories of the ledger the province pays into.
constexpr u32 kTradeIncome = 1, kProductionIncome = 2, kGoldIncome = 4;

u32 GoodsIndex(const CProvince& p) { return p.goods ? p.goods->index : 0; }
f32 GoodsPrice(const CProvince& p) { return p.goods ? p.goods->price : 0.0f; }
bool Fantasy() { return GlobalState().fantasy != 0; }
i32 FortLevel(const CProvince& p) { return p.city ? static_cast<i32>(std::trunc(p.city->fortress.GetLevel())) : 0; }
int StateReligion(const CCountry* c) { return c ? static_cast<int>(c->religion.stateReligion) : kPagan; }

// The settlement's value: the city's, or a trading post's level term.
f32 SettlementValue(const CProvince& p) {
  if (p.tradingPost) return p.tradingPost->GetValue();
  return p.city ? p.city->GetValue() : 0.0f;
}

bool Has(const CProvince& p, CityBuilding building) { return p.city && p.city->Has(building); }

bool HostsOwnCentre(const CProvince& p) { return p.cot && p.cot->provinceId == p.provinceId; }

std::string Text(const char* key) { return TextDB().GetText(key); }

void AppendLine(std::string& out, const std::string& line) {
  out += line;
  out += '\n';
}

bool IsIsland(const CProvince& p) {
  const CProvinceNeighbours& list = p.Neighbours();
  for (int i = 0; i < list.GetLandCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (IsMapProvince(id) && GetProvince(id).IsLand()) return false;
  }
  return true;
}

template <class Visit>
void EachLandNeighbour(const CProvince& p, Visit&& visit) {
  const CProvinceNeighbours& list = p.Neighbours();
  for (int i = 0; i < list.GetLandCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (IsMapProvince(id)) visit(GetProvince(id));
  }
}

bool RefusesTradeWith(const CCountry* country, const CCountry* other) {
  return country && other && country->relations && country->relations->IsRefusedTradeBy(other->GetCountryId());
}

void NativeAttackRoll(CProvince& p) {
  if (p.natives <= 0 || !p.HasSettlement() || !p.owner) return;
  i32 c = p.tolerance - (p.city ? 2 : 4);
  if (c > 0) c /= 2;
  c += static_cast<i32>(std::trunc(p.ferocity));
  const u32 ownerId = p.owner->GetCountryId();
  if (ownerId == 2 || ownerId == 9) c -= 1;
  if (c > 0) c *= c;
  if (p.tradingPost) c = std::min(c - 10, 5);
  if (LocalRoll() % 1000 < c) {
    if (auto attack = GetProvinceServices().startNativeAttack) attack(p);
  }
}

void PayMerchants(CProvince& p) {
  CCentreOfTrade* centre = p.cot;
  if (!centre || !p.owner || centre->merchantTotal == 0) return;
  for (u32 i = 0; i < CCentreOfTrade::kCountrySlots; ++i) {
    CCOTMerchant* record = centre->Merchant(i);
    CCountry* country = record ? GetCountry(i) : nullptr;
    if (!country) continue;
    if (RefusesTradeWith(country, p.owner) && RefusesTradeWith(country, p.controller)) continue;
    const f32 v = GetMerchantIncome(p, i);
    record->value += 12.0f * v;
    country->AddMoney(GoodsIndex(p) == kGold ? kGoldIncome : kTradeIncome, v);
  }
}

void PayProduction(CProvince& p) {
  if (!p.controller || p.IsBesieged()) return;
  const f32 v = GetProductionIncome(p);
  if (GoodsIndex(p) != kGold) {
    p.controller->AddMoney(kProductionIncome, v);
  } else if (p.continent == kEuropeContinent || p.controller->withholdsGold == 0) {
    p.controller->AddMoney(kGoldIncome, v);
  }
}

}  // namespace

// Worked in single precision step by step: the factors are f32 and the
// stability product is held as f32 before it is truncated, so a tax that
// lands a hair below a whole number in double lands on it here.
f32 GetTaxIncome(const CProvince& p) {
  f32 t = static_cast<f32>(p.tax);
  if (p.tradingPost || (p.city && p.city->IsColony())) t = 0.0f;
  if (Has(p, CityBuilding::kBailiff)) t += 1.0f;
  if (Has(p, CityBuilding::kCourthouse)) t += 1.0f;
  if (const CCountry* owner = p.owner) {
    if (owner->warTax > 0) t *= 2.0f;
    switch (StateReligion(owner)) {
      case kProtestant: t *= 1.2f; break;
      case kReformed: t *= 0.7f; break;
      case kCounterReformed: t *= 0.8f; break;
      case kShiite: t *= 0.7f; break;
      default: break;
    }
    t = static_cast<f32>(owner->ApplyStabilityTaxFactor(t));
  }
  if (p.blockaded) t *= 0.5f;
  return std::trunc(t);
}

f32 GetProductionIncome(const CProvince& p) {
  if (!p.city) return 0.0f;
  const f32 v = p.city->GetValue();
  f32 income = GoodsIndex(p) == kGold ? static_cast<f32>(p.goldValue) * v / 12.0f : p.city->ComputeProduction(v);
  if (Has(p, CityBuilding::kBailiff)) income += 1.0f / 12.0f;
  if (Has(p, CityBuilding::kCityRights)) income += 1.0f / 12.0f;
  if (p.blockaded) income *= 0.5f;
  return income;
}

f32 GetManufactoryIncome(const CProvince& p) {
  if (!p.city) return 0.0f;
  const u32 type = p.city->GetManufactory();
  const u32 goods = GoodsIndex(p);
  bool matches = false;
  switch (type) {
    case 1: matches = p.city->IsCapitalCity(); break;
    case 2: matches = goods == kMetal || goods == kMineral; break;
    case 3: matches = goods == kFish || goods == kNavalSupplies; break;
    case 4: matches = goods == kSugar || goods == kWine; break;
    case 5: matches = goods == kCloth || goods == kTobacco || goods == kCotton; break;
    default: return 0.0f;
  }
  return matches ? 12.0f : 6.0f;
}

f32 GetExportIncome(const CProvince& p) {
  if (!p.owner || p.owner != p.controller) return 0.0f;
  const f64 e = p.controller->GetTradeEfficiency();
  if (p.tradingPost) return static_cast<f32>(p.tradingPost->GetLevel() * e);
  if (!p.city) return 0.0f;
  if (p.city->IsCity()) return static_cast<f32>((p.city->sizeLevel + 6) * e);
  return static_cast<f32>(p.city->colonyLevel * e);
}

f32 GetHarbourIncome(const CProvince& p, const CCountry* country) {
  if (!country || !HostsOwnCentre(p) || country != p.controller || p.IsBesieged()) return 0.0f;
  return static_cast<f32>(3 * p.cot->merchantTotal);
}

f32 GetTotalIncome(const CProvince& p) {
  f32 total = GetTaxIncome(p) + 12.0f * GetProductionIncome(p);
  if (p.owner) total += GetHarbourIncome(p, p.owner);
  total += GetExportIncome(p) + GetManufactoryIncome(p);
  if (!p.city || FortLevel(p) == 0) total = std::max(total - 0.5f * static_cast<f32>(p.pirates), 0.0f);
  return total;
}

f32 GetTradeValue(const CProvince& p) {
  const f32 v = SettlementValue(p);
  return std::max(v * GoodsPrice(p) / 12.0f - 0.5f * static_cast<f32>(p.pirates), 0.0f);
}

f32 GetMerchantIncome(const CProvince& p, u32 i) {
  const CCOTMerchant* record = p.cot ? p.cot->Merchant(i) : nullptr;
  CCountry* country = GetCountry(i);
  if (!record || !country || !p.HasSettlement()) return 0.0f;
  i32 m = static_cast<i32>(std::trunc(record->level));
  // Six merchants share what the others leave; where the others are many,
  // that is nothing, never a loss.
  if (m == 6) m = std::max(26 - static_cast<i32>(p.cot->merchantTotal), 0);
  const f32 share = static_cast<f32>(m) * 0.05f;
  const f32 r = GetTradeValue(p) * share;
  const u32 goods = GoodsIndex(p);
  if (goods < country->tradedGoods.size()) country->tradedGoods[goods] += SettlementValue(p) * share;
  return static_cast<f32>(r * country->GetTradeEfficiency());
}

f32 GetManpower(const CProvince& p) {
  if (!p.city || p.city->IsColony() || !p.owner) return 0.0f;
  const u32 capital = static_cast<u32>(p.owner->capital);
  if (!IsMapProvince(capital) || GetProvince(capital).continent != p.continent) return 0.0f;
  f32 manpower = static_cast<f32>(p.city->sizeLevel / 3 + 1) * static_cast<f32>(p.manpowerBase) * 0.25f;
  if (Has(p, CityBuilding::kBarrack)) manpower = manpower * 3.0f + 1.0f;
  return manpower;
}

f32 PopulationLocationTerm(const CProvince& p) {
  if (Fantasy() || StateReligion(p.owner) == kPagan) return 0.0f;
  const f32 people = (p.city ? p.city->GetPopulation() : 0.0f);
  if (people >= kLargeCity) return 0.0f;
  const bool island = IsIsland(p);
  f32 l = 0.0f;
  if (p.climate == 4 || p.climate == 6) l = island ? -1.0f : -8.0f;
  if (p.continent == 3) l -= island ? 1.0f : 4.0f;
  if (p.continent == 5) l -= island ? 2.0f : 12.0f;
  if (!island) l -= 0.5f * static_cast<f32>(p.wilderness);
  if (people > 3500.0f) {
    l *= 0.25f;
  } else if (people > 2500.0f) {
    l *= 1.0f / 3.0f;
  } else if (people > 2000.0f) {
    l *= 0.5f;
  } else if (people > 1000.0f) {
    l *= 2.0f / 3.0f;
  }
  return std::max(l, -14.0f);
}

namespace {

// One term of the population growth: its value, key and line.
struct GrowthTerm {
  f32 value;
  const char* key;
  std::string line;
};

std::vector<GrowthTerm> GrowthTerms(const CProvince& p) {
  std::vector<GrowthTerm> terms;
  if (!p.owner || !p.city) return terms;
  const f64 stability = p.owner->GetStability() + 4.0;
  terms.push_back({static_cast<f32>(stability), "POPGRWTH_STAB",
                   FormatText(Text("POPGRWTH_STAB"), {static_cast<i32>(std::trunc(stability))})});
  auto add = [&](f32 value, const char* key) { terms.push_back({value, key, Text(key)}); };
  if (HostsOwnCentre(p)) add(5.0f, "POPGRWTH_COT");
  if (p.cot) {
    EachLandNeighbour(p, [&](const CProvince& q) {
      if (q.provinceId == p.cot->provinceId) add(2.0f, "POPGRWTH_COTN");
    });
  }
  if (p.city->GetManufactory() != 0) add(2.0f, "POPGRWTH_MANUFACTURY");
  if (p.city->GetPopulation() < kLargeCity && (Fantasy() || p.continent != kEuropeContinent)) add(5.0f, "POPGRWTH_COLONY");
  if (p.HasEnemyUnitOf(p.owner->GetCountryId())) add(-5.0f, "POPGRWTH_ENEMY");
  if (p.controller != p.owner) add(-3.0f, "POPGRWTH_OCCU");
  if (Has(p, CityBuilding::kCityRights)) add(1.0f, "POPGRWTH_CITYRIGHTS");
  if (p.IsBesieged()) add(-5.0f, "POPGRWTH_SIEGE");
  if (p.looted) add(-5.0f, "POPGRWTH_LOOTED");
  const f32 location = PopulationLocationTerm(p);
  const std::string line =
      location < 0.0f ? FormatText(Text("POPGRWTH_LOC"), {static_cast<i32>(std::trunc(location))}) : std::string();
  terms.push_back({location, "POPGRWTH_LOC", line});
  return terms;
}

}  // namespace

f32 GetPopulationGrowth(const CProvince& p) {
  f32 sum = 0.0f;
  for (const GrowthTerm& term : GrowthTerms(p)) sum += term.value;
  return sum;
}

std::string BuildPopulationGrowthText(const CProvince& p) {
  std::string text;
  for (const GrowthTerm& term : GrowthTerms(p)) {
    if (!term.line.empty()) AppendLine(text, term.line);
  }
  return text;
}

f32 GetProvinceValue(const CProvince& p) {
  if (!p.IsLand() || !p.HasSettlement()) return -1.0f;
  const CCountry* owner = p.owner;
  f32 value = 1.0f;
  if (p.city) value = p.city->IsCity() ? 2.0f * static_cast<f32>(p.city->sizeLevel) + 5.0f : 5.0f;
  if (FortLevel(p) >= 3) value += 1.0f;
  if (p.IsCoastal()) value += 1.0f;
  if (p.continent == kEuropeContinent) value += 4.0f * static_cast<f32>(p.valueBonus);
  if (owner) {
    value += static_cast<f32>(30.0 * owner->GetTradeEfficiency());
    value += static_cast<f32>((owner->technology ? owner->technology->GetLevel(kNavalTech) : 0) / 2);
  }
  const i32 year = CurrentGameDate().year;
  switch (p.provinceId) {
    case 247:
      if (year > 1650) value += static_cast<f32>(std::min(year - 1650, 40));
      break;
    case 338:
      if (GetCountry(4)) value += 50.0f;
      break;
    case 380: {
      const CCentreOfTrade* venice = GetProvince(338).cot;
      if (!GetCountry(4) || (venice && venice->provinceId != 338)) value += 40.0f;
      break;
    }
    case 370:
    case 403:
      if (year < 1550) value += static_cast<f32>(1550 - year);
      break;
    default: break;
  }
  const f32 goods = std::max(SettlementValue(p) * GoodsPrice(p) / 12.0f - 0.5f * static_cast<f32>(p.pirates), 0.0f);
  value += goods * 0.2f;
  if (p.city && p.city->GetManufactory() != 0) value += 10.0f;
  if (p.cot) value += static_cast<f32>(0.01 * std::sqrt(p.cot->Distance2(p.provinceId)));
  const int faith = StateReligion(owner);
  if (owner && faith <= kOrthodox) value += 40.0f;
  if (owner && faith == kPagan && !Fantasy()) value = 0.0f;
  if (p.continent != kEuropeContinent) value += 20.0f;
  return value;
}

i32 FrontierExposureOf(const CProvince& p) {
  if (!p.IsLand() || !p.owner) return 0;
  const i32 landCount = p.GetLandNeighbourCount();
  i32 exposure = landCount / 2;
  if (!p.territory || p.territory->provinces.size() < 2) {
    exposure += 4;
    if (landCount > 0) exposure += 6;
  }
  EachLandNeighbour(p, [&](const CProvince& q) {
    if (q.controller && q.controller != p.controller) exposure += 2 * FortLevel(q) + 1;
  });
  return exposure;
}

void ComputeFrontierExposure(CProvince& p) { p.frontierExposure = FrontierExposureOf(p); }

void ProvinceMonthlyUpdate(CProvince& p) {
  p.RollSeason();
  if (IsHost()) NativeAttackRoll(p);
  PayMerchants(p);
  PayProduction(p);
}

std::string BuildIncomeText(const CProvince& p) {
  if (!p.HasSettlement()) return Text("PIWINC_NONE");
  std::string text;
  if (p.tradingPost) {
    AppendLine(text, FormatText(Text("PIWINC_TPBASEETAX"), {p.tax}));
  } else {
    AppendLine(text, FormatText(Text("PIWINC_TAX"), {static_cast<f64>(GetTaxIncome(p)), p.tax}));
    AppendLine(text, FormatText(Text("PIWINC_PROD"), {12.0 * GetProductionIncome(p)}));
  }
  if (const f32 exports = GetExportIncome(p); exports > 0.0f) {
    AppendLine(text, FormatText(Text("PIWINC_EXP"), {static_cast<f64>(exports)}));
  }
  if (const i32 harbour = static_cast<i32>(std::trunc(GetHarbourIncome(p, p.owner))); harbour > 0) {
    AppendLine(text, FormatText(Text("PIWINC_HARB"), {harbour}));
  }
  if (const i32 manufactory = static_cast<i32>(std::trunc(GetManufactoryIncome(p))); p.city && manufactory > 0) {
    AppendLine(text, FormatText(Text("PIWINC_MANU"), {manufactory}));
  }
  if (p.pirates != 0 && (!p.city || FortLevel(p) == 0)) {
    AppendLine(text, FormatText(Text("PIWINC_PIRATES"), {p.pirates / 2}));
  }
  return text;
}

std::string BuildDelayedIncomeText(const CProvince& p) {
  std::string text;
  if (GetTaxIncome(p) > 0.0f) AppendLine(text, Text("PIWINC_DELAYED1"));
  if (GetProductionIncome(p) > 0.0f) AppendLine(text, Text("PIWINC_DELAYED2"));
  if (GetExportIncome(p) > 0.0f) AppendLine(text, Text("PIWINC_DELAYED3"));
  if (GetHarbourIncome(p, p.owner) > 0.0f) AppendLine(text, Text("PIWINC_DELAYED4"));
  if (p.blockaded) AppendLine(text, Text("PIWINC_DELAYED5"));
  return text;
}

std::string BuildTradeShareText(const CProvince& p) {
  std::string text = Text("PIWTRADESHARE");
  if (p.pirates != 0) {
    text += '\n';
    text += FormatText(Text("PIWINC_PIRATES"), {p.pirates / 2});
  }
  return text;
}

std::string GetTradeShareRolloverText() { return Text("PIWTRADESHAREDRO"); }

}  // namespace qz
