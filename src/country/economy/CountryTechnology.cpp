// The country's technology: research by track, points, catch-up, the cost
// factor, the monthly investment, the level rows and what they give.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "world/map/WorldNames.h"

namespace qz {
namespace {

// Game message type and category of a level gained, by track.
constexpr std::array<u32, 4> kLevelMessageTypes = {25, 26, 27, 28};
constexpr std::array<u32, 4> kLevelMessageCategories = {23, 24, 13, 13};
// The manufactory (facility type) that adds to each track's points.
constexpr std::array<u32, 4> kTrackFacilities = {2, 3, 5, 4};
// Cost factor by number of full cities below ten.
constexpr std::array<f32, 10> kSmallCostFactors = {1.0f, 0.5f, 0.6f, 0.7f, 1.0f, 0.8f, 0.9f, 0.95f, 1.0f, 1.0f};

struct PointsTexts {
  const char* ruler;
  const char* manufactories;
  const char* refusals;  // trade only
  const char* delay;
};
constexpr std::array<PointsTexts, 4> kPointsTexts = {{
    {"TWLAND_MIL", "TWLAND_MAN", nullptr, "TWLAND_DELAY"},
    {"TWNAVAL_MIL", "TWNAVAL_MAN", nullptr, "TWNAVAL_DELAY"},
    {"TWINFRA_ADM", "TWINFRA_MAN", nullptr, "TWLAND_DELAY"},
    {"TWTRADE_ADM", "TWTRADE_MAN", "TWTRADE_REFUSE", "TWLAND_DELAY"},
}};

u32 TrackOf(u32 track) { return track < 4 ? track : kLandTech; }

void AppendFormatted(std::string& text, const char* key, i32 value) {
  text += FormatText(TextDB().GetText(key), {value});
}

// A term of a breakdown that adds nothing is not shown.
void AppendTerm(std::string& text, const char* key, i32 value) {
  if (value != 0) AppendFormatted(text, key, value);
}

f32 Morale(f64 base, f32 maintenance) { return static_cast<f32>(base * (1.0 + maintenance) * 0.5); }

}  // namespace

EconomyHooks& GetEconomyHooks() {
  static EconomyHooks hooks;
  return hooks;
}

CTechnology& CCountry::GetLandTech() { return technology->Track(kLandTech); }
CTechnology& CCountry::GetNavalTech() { return technology->Track(kNavalTech); }
CTechnology& CCountry::GetInfraTech() { return technology->Track(kInfraTech); }
CTechnology& CCountry::GetTradeTech() { return technology->Track(kTradeTech); }

bool CCountry::IsLocalPlayer() const { return GetControllerType(countryId_) == kControllerLocalHuman; }

bool CCountry::AddResearch(u32 track, i32 points) {
  CTechnology& record = technology->Track(TrackOf(track));
  if (!record.AddPoints(points)) return false;
  if (IsLocalPlayer()) {
    if (auto post = GetEconomyHooks().postGameMessage) {
      const u32 t = TrackOf(track);
      post(kLevelMessageTypes[t], kLevelMessageCategories[t], countryId_, record.CurrentLevelName(),
           record.ImprovementText());
    }
  }
  RefreshUnits();
  return true;
}

bool CCountry::AddStabilityResearch(i32 points) {
  if (!technology->Stability().AddPoints(points)) return false;
  RefreshUnits();
  return true;
}

void CCountry::RefreshUnits() {
  const auto refresh = GetEconomyHooks().refreshUnit;
  if (!refresh) return;
  units.Each([refresh](CNamedObject* unit) { refresh(unit); });
  unitsUnderConstruction.Each([refresh](CNamedObject* unit) { refresh(unit); });
}

i32 CCountry::CountTradeRefusals() const {
  if (refusesTradeWithAll) return 0;
  i32 refusals = 0;
  for (u32 id = 0; id < kCountrySlots; ++id) {
    if (relations->RefusesTradeWith(id)) ++refusals;
  }
  return refusals;
}

i32 CCountry::GetTechPoints(u32 track) const {
  const u32 t = TrackOf(track);
  const i32 ruler = t <= kNavalTech ? GetMonarchMil() : GetMonarchAdm();
  const i32 delay = static_cast<i32>(static_cast<f32>(GetCatchUp(t)) * TechGroupFactor(technology->GetTechGroup()));
  const i32 points = ruler + 5 * manufactoryCounts[kTrackFacilities[t]] + delay;
  return t == kTradeTech ? points - CountTradeRefusals() : points;
}

std::string CCountry::GetTechPointsText(u32 track) const {
  const u32 t = TrackOf(track);
  const PointsTexts& keys = kPointsTexts[t];
  std::string text;
  AppendTerm(text, keys.ruler, t <= kNavalTech ? GetMonarchMil() : GetMonarchAdm());
  const i32 manufactories = manufactoryCounts[kTrackFacilities[t]];
  if (manufactories > 0) AppendFormatted(text, keys.manufactories, 5 * manufactories);
  if (keys.refusals) AppendTerm(text, keys.refusals, CountTradeRefusals());
  const i32 delay = static_cast<i32>(static_cast<f32>(GetCatchUp(t)) * TechGroupFactor(technology->GetTechGroup()));
  if (delay >= 1) AppendFormatted(text, keys.delay, delay);
  return text;
}

i32 CCountry::GetStabilityPoints() const {
  i32 faith = 0;
  switch (static_cast<int>(religion.stateReligion)) {
    case kProtestant: faith = -3; break;
    case kReformed: faith = 5; break;
    case kCounterReformed: faith = 3; break;
    case kShiite: faith = 5; break;
    default: break;
  }
  return 3 * manufactoryCounts[1] + faith + 2 * GetMonarchAdm();
}

std::string CCountry::GetStabilityPointsText() const {
  std::string text;
  AppendTerm(text, "TWSTAB_ADM", 2 * GetMonarchAdm());
  if (manufactoryCounts[1] > 0) AppendFormatted(text, "TWSTAB_MAN", 5 * manufactoryCounts[1]);
  switch (static_cast<int>(religion.stateReligion)) {
    case kProtestant: text += TextDB().GetText("TWSTAB_PROT"); break;
    case kReformed: text += TextDB().GetText("TWSTAB_REF"); break;
    case kCounterReformed: text += TextDB().GetText("TWSTAB_CRC"); break;
    case kShiite: text += TextDB().GetText("TWSTAB_SHIT"); break;
    default: break;
  }
  return text;
}

i32 CCountry::GetCatchUp(u32 track) const {
  const u32 t = TrackOf(track);
  const u32 group = technology->GetTechGroup();
  i32 top = 0;
  for (u32 id = 0; id < kCountrySlots; ++id) {
    const CCountry* other = GetCountry(id);
    if (!other || !IsRealCountry(id) || other->technology->GetTechGroup() != group) continue;
    top = std::max(top, other->technology->GetLevel(t));
  }
  const i32 d = top - technology->GetLevel(t);
  const i32 inGroup = group < 4 ? CountriesByTechGroup()[group] : 0;
  const i32 total = (d > 0 ? 8 * d : 0) + (d > 2 ? d * d : 0) + inGroup / 8;
  return static_cast<i32>(std::trunc(static_cast<f32>(total) / GetTechCostFactor())) / 4;
}

f32 CCountry::GetTechCostFactor() const {
  const i32 n = std::max(fullCities, 0);
  f32 factor = static_cast<f32>(n) * 0.1f;
  if (n >= 10) {
    if (factor > 1.0f) factor = (factor - 1.0f) * 0.1f + 1.0f;
  } else {
    factor = kSmallCostFactors[static_cast<std::size_t>(n)];
  }
  if (GetYearlyIncomeEstimate() < 100.0 && factor > 1.0f) return 1.0f;
  return std::clamp(factor, 0.5f, 2.0f);
}

void CCountry::InvestMonthlyIncome() {
  const f32 period = income;
  struct Investment {
    u32 track;
    f32* share;
  };
  const std::array<Investment, 4> investments = {{{kNavalTech, &navalShare},
                                                  {kLandTech, &landShare},
                                                  {kTradeTech, &tradeShare},
                                                  {kInfraTech, &productionShare}}};
  for (const Investment& investment : investments) {
    const f32 amount = *investment.share * period;
    if (technology->Track(investment.track).CanAdvance()) {
      AddResearch(investment.track,
                  static_cast<i32>(std::trunc(static_cast<f32>(GetTechPoints(investment.track)) + amount)));
    } else {
      AddMoneyRaw(amount, 0);
      *investment.share = 0.0f;
    }
  }
  const f32 stabilityAmount = stabilityShare * period;
  if (technology->Stability().CanAdvance()) {
    AddStabilityResearch(static_cast<i32>(std::trunc(static_cast<f32>(GetStabilityPoints()) + stabilityAmount)));
  } else {
    AddMoneyRaw(stabilityAmount, 0);
    stabilityShare = 0.0f;
    if (IsLocalPlayer()) {
      if (auto move = GetEconomyHooks().stabilitySliderToTreasury) move();
    }
  }
  AddMoneyRaw(treasuryShare * period, 0);
  income = 0.0f;
  if (technology->GetStability() < -2) ConsiderReligionChange();
  NormaliseBudgetShares();
}

f64 CCountry::ApplyStabilityTaxFactor(f32 value) const {
  return static_cast<f64>(value) * technology->Stability().GetTaxFactor();
}

f64 CCountry::GetProductionEfficiency() const {
  const CLevelRow& row = LevelTable(kInfraTech).Row(technology->GetLevel(kInfraTech));
  return row.factor[0] + 0.01 * manufactoryCounts[5] + (static_cast<int>(religion.stateReligion) == kProtestant ? 0.05 : 0.0);
}

f64 CCountry::GetTradeEfficiency() const {
  const CLevelRow& row = LevelTable(kTradeTech).Row(technology->GetLevel(kTradeTech));
  return row.factor[0] + 0.01 * manufactoryCounts[4] + (static_cast<int>(religion.stateReligion) == kReformed ? 0.05 : 0.0);
}

f64 CCountry::GetReligionMoraleBonus() const {
  const int faith = static_cast<int>(religion.stateReligion);
  return faith == kReformed || faith == kShiite ? 1.0 : 0.0;
}

f64 CCountry::GetLandMoraleBase() const {
  return LevelTable(kLandTech).Row(technology->GetLevel(kLandTech)).value[1];
}

f64 CCountry::GetNavalMoraleBase() const {
  return LevelTable(kNavalTech).Row(technology->GetLevel(kNavalTech)).value[1];
}

f32 CCountry::GetLandMorale() const {
  f32 morale = Morale(GetLandMoraleBase(), landMaintenance);
  CGameDate recovered = lastBankruptcy;
  recovered.AddYears(5);
  if (GameClockDate().DayNumber() < recovered.DayNumber()) morale -= 0.5f;
  morale += static_cast<f32>(GetReligionMoraleBonus());
  const i32 land = technology->GetLevel(kLandTech);
  if ((countryId_ == 10 && land < 33) || (countryId_ == 9 && land > 14) || (countryId_ == 6 && land > 32)) {
    morale += 1.0f;
  }
  return std::clamp(morale, 0.5f, 7.0f);
}

f32 CCountry::GetNavalMorale() const {
  f32 morale = Morale(GetNavalMoraleBase(), navalMaintenance);
  CGameDate recovered = lastBankruptcy;
  recovered.AddYears(5);
  if (GameClockDate().DayNumber() < recovered.DayNumber()) morale -= 0.5f;
  morale += static_cast<f32>(GetReligionMoraleBonus());
  return std::clamp(morale, 0.5f, 7.0f);
}

namespace {
const CLevelRow& LandRow(const CCountry& country) {
  return LevelTable(kLandTech).Row(country.technology->GetLevel(kLandTech));
}
const CLevelRow& NavalRow(const CCountry& country) {
  return LevelTable(kNavalTech).Row(country.technology->GetLevel(kNavalTech));
}
}  // namespace

f32 CCountry::GetLandInfantryFactorA() const { return LandRow(*this).factor[0]; }
f32 CCountry::GetLandCavalryFactorA() const { return LandRow(*this).factor[1]; }
f32 CCountry::GetLandArtilleryFactorA() const { return LandRow(*this).factor[2]; }
f32 CCountry::GetLandInfantryFactorB() const { return LandRow(*this).factor[3]; }
f32 CCountry::GetLandCavalryFactorB() const { return LandRow(*this).factor[4]; }
f32 CCountry::GetLandArtilleryFactorB() const { return LandRow(*this).factor[5]; }
i32 CCountry::GetLandPriceAddition() const { return LandRow(*this).priceAddition; }
i32 CCountry::GetLandUnitPicture() const { return LandRow(*this).picture + 1; }
f32 CCountry::GetNavalWarshipFactorA() const { return NavalRow(*this).factor[0]; }
f32 CCountry::GetNavalWarshipFactorB() const { return NavalRow(*this).factor[1]; }
f32 CCountry::GetNavalGalleyFactorA() const { return NavalRow(*this).factor[2]; }
f32 CCountry::GetNavalGalleyFactorB() const { return NavalRow(*this).factor[3]; }
f32 CCountry::GetNavalValue36() const { return NavalRow(*this).value[0]; }
i32 CCountry::GetNavalPriceAddition() const { return NavalRow(*this).priceAddition; }
i32 CCountry::GetNavalUnitPicture() const { return NavalRow(*this).picture + 1; }

}  // namespace qz
