// The economy's events: 13 tribute, 14 the gold fleets lost, 15 and 16
// unrest, 17 colonists, 20 a bank, 21 a stock exchange, 22 a trading
// company, 28 merchants, 33 and 34 inventions, 40 to 45 good and bad
// government, 46 a windfall, 48 a bad harvest, 49 a sound currency, 54
// restrictions on trade.
#include <algorithm>
#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/requests/RequestBodies.h"
#include "events/game/EventKinds.h"
#include "events/game/GameEvent.h"
#include "events/game/ResearchEvent.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

using namespace event_steps;

constexpr i32 kGoldGoods = 2;
// The province type class of this region sends its gold home by land.
constexpr i32 kNoGoldRegion = 13;
constexpr i32 kEuropeContinentId = 2;

i32 Year() { return CurrentGameDate().year; }

// Only the host applies: the modifier reaches every machine's country.
void AddModifier(CGameEvent& e, u32 kind, f32 value, i32 months) {
  auto event = std::make_unique<CPayloadEvent<CModifierChangeBody>>(CQZEVT_CHANGE_MODIFIER,
                                                                     CountryId(e.country->GetCountryId()));
  event->Body().kind = static_cast<u8>(kind);
  event->Body().months = static_cast<i16>(std::clamp(months, 0, 0x7FFF));
  event->Body().value = value;
  PostEventEverywhereNow(std::move(event));
}

// A quarter of the track's research, 100 to 1000.
i32 QuarterOfResearch(const CCountry& country, u32 track) {
  if (!country.technology) return 100;
  return std::clamp(country.technology->Track(track).ResearchCost() / 4, 100, 1000);
}

i32 HalfOfResearch(const CCountry& country, u32 track) {
  return country.technology ? country.technology->Track(track).ResearchCost() / 2 : 0;
}

void GoldTexts(CGameEvent& e) { e.effectParams[0] = GoldGain(e.params[0]); }

void NumberTexts(CGameEvent& e) { e.effectParams[0] = Number(e.params[0]); }

void TreasureApply(CGameEvent& e) { PostGold(*e.country, static_cast<f32>(e.params[0])); }

void TributePrepare(CGameEvent& e) {
  e.applies = 1;
  e.params[0] = 200;
  for (u32 id : NationalProvinces(*e.country)) {
    if (GetProvince(id).GetOwner() != e.country) e.params[0] = 400;
  }
}

void GoldLostPrepare(CGameEvent& e) {
  if (e.country->withholdsGold != 0) return;
  for (u32 id : OwnedProvinces(*e.country)) {
    const CProvince& p = GetProvince(id);
    if (p.continent != kEuropeContinentId && p.region != kNoGoldRegion && GoodsClass(p) == kGoldGoods) e.applies = 1;
  }
}

void GoldLostApply(CGameEvent& e) {
  PostToCountry(CQZEVT_GOLD_LOST, *e.country);
  PostToCountryAt(CQZEVT_GOLD_LOST, *e.country, 12);
}

void UnrestPrepare(CGameEvent& e) {
  const u32 faith = e.country->religion.stateReligion;
  e.applies = Year() >= 1700 && faith != 1 && faith != 2 && faith != 4 && faith != 6 ? 1 : 0;
}

void UnrestApply(CGameEvent& e) { AddModifier(e, 3, 3.0f, 12); }
void DiscontentApply(CGameEvent& e) { AddModifier(e, 1, -1.0f, 12); }
void ColonistsApply(CGameEvent& e) { e.country->GrantColonists(1); }
void MerchantsApply(CGameEvent& e) { e.country->GrantMerchants(1); }

void BankPrepare(CGameEvent& e) {
  const CCountry& c = *e.country;
  if (c.bank != 0 || Year() < 1540) return;
  const u32 id = c.GetCountryId();
  f32 v = static_cast<f32>(c.GetTradeEfficiency()) + 0.5f * static_cast<f32>(c.GetProductionEfficiency());
  bool atOnce = false;
  if (Year() < 1640) {
    if (id == 1 || id == 4) {
      v += 0.25f;
    } else if (id == 7 || id == 10) {
      v -= 0.2f;
    } else {
      v -= 0.5f;
    }
  } else if (id == 1 || id == 4) {
    v += 0.25f;
  } else if (id == 7 || id == 10) {
    atOnce = true;
  }
  e.applies = atOnce || v < 1.0f ? 1 : 0;
  e.province = CapitalOf(c);
}

void BankApply(CGameEvent& e) { PostToCountry(CQZEVT_CREATE_BANK, *e.country); }

void StockPrepare(CGameEvent& e) { e.applies = e.country->stock == 0 && Year() >= 1600 ? 1 : 0; }
void StockApply(CGameEvent& e) { PostToCountry(CQZEVT_CREATE_STOCK, *e.country); }

void CompanyPrepare(CGameEvent& e) { e.applies = Year() >= 1560 ? 1 : 0; }

void CompanyApply(CGameEvent& e) {
  PostMoneyChange(CQZEVT_CHANGE_PE, *e.country, 500.0f);
  PostGold(*e.country, 200.0f);
  AddModifier(e, 0, 1.0f, 3600);
}

// The research comes with the host's executed event, once on every machine.
void LandInventionPrepare(CGameEvent& e) {
  e.applies = 1;
  e.params[0] = QuarterOfResearch(*e.country, kLandTech);
}

void NavalInventionPrepare(CGameEvent& e) {
  e.applies = 1;
  e.params[0] = QuarterOfResearch(*e.country, kNavalTech);
}

void InventionApply(CGameEvent& e) { PostResearchEvent(e.GetKind(), *e.country, e.params[0]); }

void ReformPrepare(CGameEvent& e) {
  e.applies = 1;
  e.params[1] = QuarterOfResearch(*e.country, kInfraTech);
  e.params[2] = QuarterOfResearch(*e.country, kTradeTech);
}

void ReformTexts(CGameEvent& e) {
  e.effectParams[0] = Number(e.params[1]);
  e.effectParams[1] = Number(e.params[2]);
}

void ReformApply(CGameEvent& e) {
  PostToCountry(CQZEVT_INCREASE_STABILITY, *e.country);
  PostMoneyChange(CQZEVT_CHANGE_PE, *e.country, static_cast<f32>(e.params[1]));
  PostMoneyChange(CQZEVT_CHANGE_TE, *e.country, static_cast<f32>(e.params[2]));
}

void MisruleApply(CGameEvent& e) {
  PostToCountry(CQZEVT_DECREASE_STABILITY, *e.country);
  PostMoneyChange(CQZEVT_CHANGE_PE, *e.country, -static_cast<f32>(HalfOfResearch(*e.country, kInfraTech)));
  PostMoneyChange(CQZEVT_CHANGE_TE, *e.country, -static_cast<f32>(HalfOfResearch(*e.country, kTradeTech)));
}

void ScandalPrepare(CGameEvent& e) { e.applies = e.country->GetStability() > -3.0 ? 1 : 0; }
void ScandalApply(CGameEvent& e) { PostToCountry(CQZEVT_DECREASE_STABILITY, *e.country); }

void DeclineApply(CGameEvent& e) {
  PostMoneyChange(CQZEVT_CHANGE_PE, *e.country, -static_cast<f32>(HalfOfResearch(*e.country, kInfraTech)));
}

void RevoltRiskApply(CGameEvent& e) { AddModifier(e, 3, 5.0f, 12); }

void PiracyApply(CGameEvent& e) {
  PostMoneyChange(CQZEVT_CHANGE_TE, *e.country, -static_cast<f32>(HalfOfResearch(*e.country, kTradeTech)));
}

void WindfallPrepare(CGameEvent& e) {
  e.applies = 1;
  e.params[0] = static_cast<i32>(e.random % 5 + 1) * 100;
}

void HarvestFailurePrepare(CGameEvent& e) {
  e.applies = 1;
  const u32 id = e.country->GetCountryId();
  e.params[0] = 12;
  if (id == 10) e.params[0] = 12 + static_cast<i32>(e.random % 24);
  if (id == 4 || (id == 1 && Year() >= 1700)) e.params[0] = 12 - static_cast<i32>(e.random % 6);
}

void HarvestFailureApply(CGameEvent& e) { AddModifier(e, 2, 0.25f, e.params[0]); }

void CurrencyApply(CGameEvent& e) { PostMoneyChange(CQZEVT_INFLATION, *e.country, -0.33f); }

void RestrictionsPrepare(CGameEvent& e) {
  e.applies = e.country->refusesTradeWithAll == 0 ? 1 : 0;
  e.params[0] = static_cast<i32>(e.random % 30) + 30;
}

void RestrictionsApply(CGameEvent& e) {
  PostToCountry(CQZEVT_TRADE_RESTRICTIONS, *e.country);
  PostToCountryAt(CQZEVT_TRADE_RESTRICTIONS, *e.country, e.params[0]);
}

constexpr KindSteps kEconomyKinds[] = {
    {13, &TributePrepare, &GoldTexts, &TreasureApply},
    {14, &GoldLostPrepare, nullptr, &GoldLostApply},
    {15, &UnrestPrepare, nullptr, &UnrestApply},
    {16, nullptr, nullptr, &DiscontentApply},
    {17, nullptr, nullptr, &ColonistsApply},
    {20, &BankPrepare, nullptr, &BankApply},
    {21, &StockPrepare, nullptr, &StockApply},
    {22, &CompanyPrepare, nullptr, &CompanyApply},
    {28, nullptr, nullptr, &MerchantsApply},
    {33, &LandInventionPrepare, &NumberTexts, &InventionApply},
    {34, &NavalInventionPrepare, &NumberTexts, &InventionApply},
    {40, &ReformPrepare, &ReformTexts, &ReformApply},
    {41, nullptr, nullptr, &MisruleApply},
    {42, &ScandalPrepare, nullptr, &ScandalApply},
    {43, nullptr, nullptr, &DeclineApply},
    {44, nullptr, nullptr, &RevoltRiskApply},
    {45, nullptr, nullptr, &PiracyApply},
    {46, &WindfallPrepare, &GoldTexts, &TreasureApply},
    {48, &HarvestFailurePrepare, &NumberTexts, &HarvestFailureApply},
    {49, nullptr, nullptr, &CurrencyApply},
    {54, &RestrictionsPrepare, &NumberTexts, &RestrictionsApply},
};

}  // namespace

std::span<const KindSteps> EconomyKinds() { return kEconomyKinds; }

}  // namespace qz
