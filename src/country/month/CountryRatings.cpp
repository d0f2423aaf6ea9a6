// The country's five ratings: economy, land, territorial, naval and
// diplomacy, rewritten once a month from money, forces, leaders,
// technology, territory, loans and diplomatic ties.
#include <algorithm>
#include <cmath>

#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/Loan.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

// Counted as major countries whatever their flag.
constexpr u32 kPoland = 13;
constexpr u32 kHungary = 32;


f32 PerIncome(f32 maintenance, f32 lastMonthIncome) {
  return lastMonthIncome >= 1.0f ? maintenance / lastMonthIncome : maintenance;
}

}  // namespace

u32 CCountry::GetArmCount(u32 arm) const {
  if (arm >= kArmCount) return 0;
  // Both parts are whole numbers, the units' whole men or ships far below
  // 2^24, so the sum of the constructions is exact.
  return static_cast<u32>(std::max(unitCounts[arm], 0)) + static_cast<u32>(WholeUnderConstruction(arm));
}

void CCountry::UpdateBudget() {
  ratings = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  const f32 w = static_cast<f32>(GetYearlyIncomeEstimate()) + treasury;
  const f32 infantry = static_cast<f32>(GetInfantryCount());
  const f32 cavalry = static_cast<f32>(GetCavalryCount());
  const f32 artillery = static_cast<f32>(GetArtilleryCount());
  const f32 warships = static_cast<f32>(GetWarshipCount());
  const f32 galleys = static_cast<f32>(GetGalleyCount());

  f32 ns = galleys * GetNavalGalleyFactorB() * 0.33f;
  ns += galleys * GetNavalGalleyFactorA() * 0.33f;
  ns += warships * GetNavalWarshipFactorB();
  ns += warships * GetNavalWarshipFactorA();

  f32 landLeaders = 0.0f, siege = 0.0f, navalLeaders = 0.0f;
  if (auto add = GetCountryHooks().addCommanderRatings) {
    for (CListCell* cell = units.GetFirst(); cell; cell = cell->next) {
      if (!cell->removed) add(static_cast<const CNamedObject*>(cell->value), landLeaders, siege, navalLeaders);
    }
  }

  f32 lm = static_cast<f32>(GetArtilleryMaintenance());
  lm += static_cast<f32>(GetInfantryMaintenance());
  lm += static_cast<f32>(GetCavalryMaintenance());
  lm = PerIncome(lm, lastMonthIncome);
  f32 nm = static_cast<f32>(GetGalleyMaintenance());
  nm += static_cast<f32>(GetTransportMaintenance());
  nm += static_cast<f32>(GetWarshipMaintenance());
  nm = PerIncome(nm, lastMonthIncome);

  i32 cityManufactories = 0;
  for (CListCell* cell = cities.GetFirst(); cell; cell = cell->next) {
    auto province = GetCountryHooks().cityProvince;
    const u32 id = province && !cell->removed ? province(static_cast<const CNamedObject*>(cell->value)) : 0;
    if (id == 0 || id > kLastMapProvince) continue;
    const CCity* city = GetProvince(id).city;
    if (city && city->GetManufactory() == 2) ++cityManufactories;
  }
  const f32 c2 = static_cast<f32>(cityManufactories);

  f32 inf = infantry, cav = cavalry, art = artillery;
  if (const i32 price = GetInfantryCost(); price != 0) inf += w * 500.0f / static_cast<f32>(price);
  if (const i32 price = GetCavalryCost(); price != 0) cav += w * 400.0f / static_cast<f32>(price);
  if (const i32 price = GetArtilleryCost(); price != 0) art += w * 10.0f / static_cast<f32>(price);
  const f32 ls = ((GetLandInfantryFactorA() + GetLandInfantryFactorB()) * inf +
                  ((GetLandCavalryFactorA() + GetLandCavalryFactorB()) * cav +
                   (GetLandArtilleryFactorA() + 10.0f * GetLandArtilleryFactorB()) * art)) *
                 0.001f;

  const f32 mil = static_cast<f32>(GetMonarchMil());
  const f32 adm = static_cast<f32>(GetMonarchAdm());
  const f32 dip = static_cast<f32>(GetMonarchDip());
  const f32 s = static_cast<f32>(GetStability());
  const f32 landLevel = static_cast<f32>(technology->GetLevel(kLandTech));

  ratings[1] = 20.0f * GetLandMorale() + landLevel + ((ls + landLeaders) - 2.5f * lm) + 2.0f * mil + 3.0f * c2 + siege;

  i32 forts = 0, rough = 0, coastal = 0, n = 0;
  f32 portScore = 0.0f, harbourForts = 0.0f;
  for (CListCell* cell = ownedProvinces.GetFirst(); cell; cell = cell->next) {
    const i32 id = ListValueToInt(cell->value);
    if (cell->removed || id < 1 || id > static_cast<i32>(kLastMapProvince)) continue;
    const CProvince& p = GetProvince(static_cast<u32>(id));
    ++n;
    forts += p.GetFortLevel();
    if (p.terrain == 2 || p.terrain == 4) ++rough;
    if (p.IsCoastal()) {
      ++coastal;
      portScore += 0.5f;
      if (p.HasShipyard()) portScore += 10.0f;
      if (p.city && p.city->fortress.GetLevel() > 0.0f) harbourForts += 0.5f;
    }
  }
  if (n > 0) {
    const f32 count = static_cast<f32>(n);
    const f32 f = 5.0f * static_cast<f32>(forts) / count;
    const f32 k = (static_cast<f32>(coastal) / count - 0.5f) * 20.0f;
    const f32 t = (static_cast<f32>(rough) / count - 1.0f) * 10.0f;
    ratings[2] = (GetLandMorale() + s) * 5.0f + 0.1f * count + (0.75f * ls - 1.875f * lm) + 2.0f * mil + 3.0f * c2 + k +
                 t + f;
  }

  ratings[3] = 5.0f * GetNavalMorale() + harbourForts + portScore + nm + navalLeaders + ns;

  f32 maintenance = static_cast<f32>(GetGalleyMaintenance());
  maintenance += static_cast<f32>(GetTransportMaintenance());
  maintenance += static_cast<f32>(GetArtilleryMaintenance());
  maintenance += static_cast<f32>(GetWarshipMaintenance());
  maintenance += static_cast<f32>(GetInfantryMaintenance());
  maintenance += static_cast<f32>(GetCavalryMaintenance());
  f32 debt = 0.12f * maintenance;
  i32 loanCount = 0;
  for (CListCell* cell = loans.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    ++loanCount;
    if (const auto* loan = dynamic_cast<const CLoan*>(static_cast<const CNamedObject*>(cell->value))) {
      debt += static_cast<f32>(static_cast<f64>(loan->amount) * static_cast<f64>(loan->interest)) * 0.0001f;
    }
  }
  const f32 te = static_cast<f32>(GetTradeEfficiency());
  const f32 pe = static_cast<f32>(GetProductionEfficiency());
  const f32 e1 = (te * bureaucracy + te) * 50.0f + pe * 100.0f;
  f32 penalty = 0.0f;
  if (lastBankruptcy.DayNumber() != 0) {
    const CGameDate since = CurrentGameDate().Minus(lastBankruptcy);
    const i32 months = since.year * 12 + since.month;
    penalty = months < 12 ? -10.0f : (months < 60 ? -5.0f : 0.0f);
  }
  ratings[0] = (0.12f * lastMonthIncome - debt + 0.01f * w + e1) * (adm + 50.0f) * 0.01f + penalty +
               static_cast<f32>(loanCount);

  f32 diplomacy = static_cast<f32>(2.0f * s + 5.0f * dip + 0.02 * treasury);
  i32 majorWars = 0, minorWars = 0;
  for (u32 id = 0; id < kCountrySlotCount && relations; ++id) {
    const CCountry* other = GetCountry(id);
    if (!other || other == this) continue;
    const CRelation* r = relations->At(id);
    const bool majorOther = other->major != 0 || id == kPoland || id == kHungary;
    const bool claim = r->permanentCasusBelli != 0 || !r->casusBelli.empty();
    const bool permanent = relations->HasPermanentCasusBelli(id);
    if (majorOther) {
      if (r->dynasticAlliance) diplomacy += 3.0f;
      if (r->militaryAlliance) diplomacy += 3.0f;
      if (relations->IsAtWarWith(id)) ++majorWars;
      diplomacy += permanent ? 1.0f : (claim ? 0.25f : 0.0f);
    } else {
      if (r->dynasticAlliance) diplomacy += 1.0f;
      if (r->militaryAlliance) diplomacy += 0.5f;
      if (relations->IsAtWarWith(id)) ++minorWars;
      diplomacy += permanent ? 0.5f : (claim ? 0.25f : 0.0f);
    }
  }
  if (majorWars > 1) {
    diplomacy -= 10.0f;
  } else if (majorWars + minorWars > 0) {
    diplomacy -= 5.0f;
  }
  ratings[4] = diplomacy;
  for (f32& rating : ratings) rating = std::max(rating, 1.0f);
}

}  // namespace qz
