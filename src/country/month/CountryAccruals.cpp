// The country's yearly rates of colonists, merchants and diplomats with
// their breakdowns, the monthly accruals, the tax estimate, the yearly direct
// tax and the monthly city update.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryPredicates.h"
#include "country/province/COTList.h"
#include "country/province/ProvinceEconomy.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr f32 kTwelfth = 0.083333336f;
constexpr f32 kMaxColonistsDiplomats = 6.0f;
constexpr u32 kProvinceLostMessage = 117;

std::string Text(const char* key) { return TextDB().GetText(key); }

// One line of a breakdown: the key's format with its number, or the key's
// text as it stands (each text ends its own line).
void AppendLine(std::string& text, const char* key, i32 value) { text += FormatText(Text(key), {value}); }
void AppendText(std::string& text, const char* key) { text += Text(key); }

u32 CityProvinceOf(const CNamedObject* city) {
  auto hook = GetCountryHooks().cityProvince;
  const u32 id = hook ? hook(city) : 0;
  return id <= kLastMapProvince ? id : 0;
}

i32 ColonistReligionTerm(u32 religion) {
  switch (religion) {
    case kProtestant: case kCounterReformed: case kOrthodox: return 1;
    case kReformed: return 2;
    default: return 0;
  }
}

// The terms of the yearly merchants, kept apart for the breakdown.
struct MerchantTerms {
  i32 rel = 0, trade = 0, cot = 0, coastal = 0, monopoly = 0, stab = 0;
  i32 Sum() const { return stab + monopoly + coastal + cot + trade + rel; }
};

MerchantTerms ComputeMerchantTerms(const CCountry& c) {
  MerchantTerms t;
  t.rel = std::min((c.coastalNationalProtestant + c.coastalNationalReformed) / 2, 3);
  t.trade = c.technology->GetLevel(kTradeTech) / 5;
  t.cot = c.centresOfTrade;
  t.coastal = c.coastalShare < 0.001f ? 0 : c.coastalNationalProvinces / 25 + 1;
  t.monopoly = CentresOfTrade().CountAbove(c.GetCountryId(), 5.0f);
  t.stab = std::clamp(static_cast<i32>(std::trunc(c.GetStability())) + 1, -3, 3);
  return t;
}

f32 ClampStock(f32 value, f32 limit) { return value > limit ? limit : (value < 0.0f ? 0.0f : value); }

}  // namespace

f32 GetMaxColonistsDiplomats() { return kMaxColonistsDiplomats; }

f32 CCountry::GetMaxMerchants() const { return IsMajor() || IsFantasyMode() ? 6.0f : 1.0f; }

f64 CCountry::GetYearlyColonists() const {
  if (IsFantasyMode()) return 6.0;
  if (coastalShare < 0.001f) return 0.0;
  const f32 a = static_cast<f32>(eraValue);
  const i32 b = std::min(shipyards, 1);
  const f32 value = static_cast<f32>(ColonistReligionTerm(religion.stateReligion) + b) + a;
  if (a < 0.05f && major == 0) return 0.01;
  return value;
}

std::string CCountry::GetYearlyColonistsText() const {
  if (IsFantasyMode()) return Text("YEARLYCOL_FANTASY");
  if (coastalShare < 0.001f) return Text("YEARLYCOL_NOCOAST");
  std::string text;
  if (eraValue > 0) AppendLine(text, "YEARLYCOL_DYN", eraValue);
  if (IsColonialNation()) {
    switch (religion.stateReligion) {
      case kProtestant: AppendLine(text, "YEARLYCOL_PROT", 1); break;
      case kReformed: AppendLine(text, "YEARLYCOL_REF", 2); break;
      case kCounterReformed: AppendLine(text, "YEARLYCOL_CAT", 1); break;
      case kCatholic: AppendLine(text, "YEARLYCOL_CAT", 0); break;
      case kOrthodox: AppendLine(text, "YEARLYCOL_ORT", 1); break;
      case kSunni: case kShiite: AppendLine(text, "YEARLYCOL_MUS", 0); break;
      default: break;
    }
  }
  if (const i32 b = std::min(shipyards, 1); b >= 1) AppendLine(text, "YEARLYCOL_SHIPYARD", b);
  AppendText(text, "YEARLYCOL_MAX");
  return text;
}

f64 CCountry::GetYearlyMerchants() const {
  if (IsFantasyMode()) return 6.0;
  return std::clamp(ComputeMerchantTerms(*this).Sum(), 0, IsMajor() ? 12 : 1);
}

std::string CCountry::GetYearlyMerchantsText() const {
  if (IsFantasyMode()) return Text("YEARLYMER_FANTASY");
  const MerchantTerms t = ComputeMerchantTerms(*this);
  std::string text;
  const std::pair<const char*, i32> lines[] = {{"YEARLYMER_REL", t.rel},         {"YEARLYMER_TRADE", t.trade},
                                               {"YEARLYMER_COT", t.cot},         {"YEARLYMER_COASTAL", t.coastal},
                                               {"YEARLYMER_MONOPOLY", t.monopoly}};
  for (const auto& [key, value] : lines) {
    if (value > 0) AppendLine(text, key, value);
  }
  AppendLine(text, t.stab > 0 ? "YEARLYMER_STAB" : "YEARLYMER_STAB2", t.stab);
  if (t.Sum() > 11) AppendText(text, "YEARLYMER_12");
  AppendText(text, "YEARLYMER_MAX");
  return text;
}

f64 CCountry::GetYearlyDiplomats() const {
  f32 value = std::max(static_cast<f32>(GetMonarchDip() - 5), 1.0f);
  if (IsAtWar()) value += 1.0f;
  const u32 faith = religion.stateReligion;
  if (faith == kProtestant || faith == kReformed) value += 1.0f;
  if (faith == kCounterReformed || faith == kCatholic) value += 2.0f;
  return value;
}

std::string CCountry::GetYearlyDiplomatsText() const {
  std::string text;
  AppendLine(text, "YEARLYDIP_KING", std::max(GetMonarchDip() - 5, 1));
  if (IsAtWar()) AppendText(text, "YEARLYDIP_WAR");
  const u32 faith = religion.stateReligion;
  if (faith == kProtestant || faith == kReformed) AppendText(text, "YEARLYDIP_PROT");
  if (faith == kCounterReformed || faith == kCatholic) AppendText(text, "YEARLYDIP_CATH");
  AppendText(text, "YEARLYDIP_MAX");
  return text;
}

void CCountry::AddColonists(f32 n) { colonists = ClampStock(colonists + n, kMaxColonistsDiplomats); }
void CCountry::AddDiplomats(f32 n) { diplomats = ClampStock(diplomats + n, kMaxColonistsDiplomats); }
void CCountry::AddMerchants(f32 n) { merchants = ClampStock(merchants + n, GetMaxMerchants()); }

void CCountry::AccrueColonists() { AddColonists(static_cast<f32>(GetYearlyColonists()) * kTwelfth); }
void CCountry::AccrueMerchants() { AddMerchants(static_cast<f32>(GetYearlyMerchants()) * kTwelfth); }
void CCountry::AccrueDiplomats() { AddDiplomats(static_cast<f32>(GetYearlyDiplomats()) * kTwelfth); }

void CCountry::AddManpower(f32 n) {
  if (2.0f * manpowerIncome > manpower) manpower += n;
}

f64 CCountry::GetYearlyIncomeEstimate() const { return static_cast<f64>(lastMonthIncome) * 12.0; }

f32 CCountry::GetMonthlyTaxIncome() const {
  f32 sum = 0.0f;
  for (u32 id = 0; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.owner != this || p.controller != this || p.looted != 0 || p.city == nullptr) continue;
    sum += GetTaxIncome(p) * kTwelfth;
  }
  return sum;
}

void CCountry::AddYearlyDirectTax() { AddMoney(8, GetMonthlyTaxIncome() * 12.0f); }

void CCountry::UpdateCitiesMonthly() {
  colonies = 0;
  f32 m = 0.0f;
  // A city whose province is emptied leaves the list while it is walked:
  // take the provinces first, so the walk sees every city once, in order.
  std::vector<u32> provinces;
  for (CListCell* cell = cities.GetFirst(); cell; cell = cell->next) {
    if (!cell->removed) provinces.push_back(CityProvinceOf(static_cast<const CNamedObject*>(cell->value)));
  }
  for (u32 id : provinces) {
    if (id == 0) continue;
    CProvince& p = GetProvince(id);
    CCity* city = p.city;
    if (city == nullptr) continue;
    if (p.controller == this) m += GetManpower(p) * kTwelfth;
    AddMoney(3, GetManufactoryIncome(p) * kTwelfth);
    const f32 g = GetPopulationGrowth(p) * kTwelfth;
    const f32 pop = city->GetPopulation();
    f32 grown = (g * 0.001f + 1.0f) * pop;
    const f32 d = grown - pop;
    const f32 limit = static_cast<f32>(p.tax) + 200.0f;
    if (d > limit) grown = pop + limit;
    if (std::abs(std::trunc(d)) < std::abs(std::trunc(g))) grown = pop + g;
    if (city->IsColony()) {
      ++colonies;
    } else if (grown < 700.0f) {
      grown = 700.0f;
    }
    city->SetPopulation(grown);
    if (grown < 10.0f) {
      // Trading with a centre is not enough: only the centre's own town
      // is kept alive by it.
      if (HostsCentreOfTrade(p)) {
        city->SetPopulation(10.0f);
      } else {
        const std::string name = p.GetName();
        p.ClearOwnership();
        if (IsLocalPlayer()) {
          if (auto post = GetEconomyHooks().postProvinceMessage) post(kProvinceLostMessage, countryId_, name.c_str(), id);
        }
        continue;
      }
    }
    if (p.natives > 0 && city->GetPopulation() > 600.0f) {
      city->SetPopulation(city->GetPopulation() + static_cast<f32>(p.natives) * 100.0f);
      p.SetNatives(0);
    }
  }
  AddManpower(std::max(m, 1.0f));
}

}  // namespace qz
