/*
 * Carries out the King's decisions on money, religious tolerance, disbanding and manufactories.
 * Each step called with the King first asks it for its country and does nothing without one. The
 * budget, tolerance and manufactory steps fill an input, let KingPolicy do the arithmetic, and
 * then send a request through the country or start a plan under the King. The pending marks on the
 * King are set here just before a plan starts and cleared by the King when it hears the plan is
 * done, so they must be tested before another is made. Plans, loans and requests are tallied in
 * KingEconomyCounts.
 */
#include "ai/economy/KingEconomy.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ai/agents/AITickReceiver.h"
#include "ai/agents/UnitCasts.h"
#include "ai/king/AIKing.h"
#include "ai/plans/AIBoostPlans.h"
#include "core/base/Diagnostics.h"
#include "core/events/Router.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/province/ProvinceEconomy.h"
#include "country/requests/RequestBodies.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr u32 kExpenseArmyUpkeep = 0;
constexpr u32 kExpenseFleetUpkeep = 1;
constexpr u32 kExpenseInterestPaid = 13;
constexpr f32 kInflationRelief = -0.005f;
constexpr u32 kEmergencyCategory = 6;
constexpr f32 kLoanClaimPriority = 40.0f;
constexpr f32 kBoostPriority = 100.0f;

// Attaches a plan the King made, adds it and starts it.
void StartKingPlan(CAIKing& king, std::unique_ptr<CAIPlan> made, f32 priority) {
  // The unique_ptr gives the plan up here, so this function never deletes it. Parent and priority
  // are set before Start, so the plan's first work already sees both.
  CAIPlan* plan = made.release();
  plan->SetParent(&king);
  plan->SetPriority(priority);
  king.AddChild(plan);
  plan->Start();
}

// Tries land, naval and trade in that order, each on a roll of its own, and falls back on
// production. With all four shares above 0 and even rolls that is 40% land, 0.6 * 40 = 24% naval,
// 0.36 * 50 = 18% trade and the last 18% production. Null means production has no share and no
// earlier roll hit.
std::unique_ptr<CAIPlan> ChooseBoost(CAIKing& king, const CBudgetShares& s) {
  if (s.land > 0.0f && AIRoll() % 100 < 40) return std::make_unique<CAIBoostLandTechPlan>(&king);
  if (s.naval > 0.0f && AIRoll() % 100 < 40) return std::make_unique<CAIBoostNavalTechPlan>(&king);
  if (s.trade > 0.0f && AIRoll() % 100 < 50) return std::make_unique<CAIBoostTradePlan>(&king);
  if (s.production > 0.0f) return std::make_unique<CAIBoostProductionPlan>(&king);
  return nullptr;
}

void PostMoneyEvent(u32 type, u32 countryId, f32 amount, u32 category) {
  auto event = std::make_unique<CPayloadEvent<CMoneyBody>>(type, CountryId(countryId));
  event->Body().amount = amount;
  event->Body().category = category;
  PostEventEverywhereNow(std::move(event));
}

// Works for a country whose price factor is above both 0.03 and the local player's, and then only
// on one roll in ten. The roll comes last, so no random number is drawn for a country that does
// not qualify.
void ReliefFromInflation(const CCountry& country) {
  const f64 factor = country.GetPriceFactor();
  if (!(factor > 0.03)) return;
  // With nobody playing there is no price to compare with: no relief.
  const CCountry* local = GetCountry(LocalPlayerCountryId());
  // The player's own country is never below itself, so it gets no relief here.
  if (!local || !(local->GetPriceFactor() < factor)) return;
  if (AIRoll() % 100 >= 10) return;
  // Inflation travels in the amount's own body: the other machines take no
  // other size for it.
  auto event = std::make_unique<CPayloadEvent<CAmountBody>>(CQZEVT_INFLATION, CountryId(country.GetCountryId()));
  event->Body().amount = kInflationRelief;
  PostEventEverywhereNow(std::move(event));
}

// The largest amount still missing among the money claims of plans above
// priority 40.
f32 UrgentMoneyMissing(const CAIKing& king) {
  // With no urgent claim the answer stays 0, and RaiseWarMoney then wants a loan only if the
  // country's means are negative.
  f32 most = 0.0f;
  for (const CAIBudgetAccount* claim : king.ClaimQueue(ai_resource::kMoney)) {
    if (claim->owner && claim->GetOwnerPriority() > kLoanClaimPriority) most = std::max(most, claim->GetAmount());
  }
  return most;
}

// The two ways to money are tried in order: a loan for claims the country cannot meet, then a gift
// of money for one that is nearly broke and cannot borrow.
void RaiseWarMoney(CAIKing& king, CCountry& country, f32 income, f32 expenses) {
  const f32 missing = UrgentMoneyMissing(king);
  // Ten years of estimated income plus the treasury: 120 a year and 50 in hand make 1250, so an
  // urgent claim of 1300 calls for a loan and one of 1200 does not.
  const f64 means = country.GetYearlyIncomeEstimate() * 10.0 + country.treasury;
  // The monthly interest with the new loan already counted, hence the + 1. A loan size of 200 at 6
  // percent with two loans running gives 200 * 6 * 3 * 0.01 / 12 = 3, so last month's surplus must
  // be above 3.
  const f64 interest = static_cast<f64>(country.GetLoanSize()) * country.GetLoanInterest() *
                       (static_cast<f64>(country.loans.GetCount()) + 1.0) * 0.01 / 12.0;
  if (means < missing && country.CanTakeLoan() && interest < static_cast<f64>(income - expenses)) {
    country.RequestLoan();
    ++KingEconomyCounts().loans;
  }
  // The treasury must be under 50 and also under one month's expenses. Expenses of 30 then bring
  // 30 * 20 + 100 = 700.
  if (country.treasury < 50.0f && country.treasury < expenses && !country.CanTakeLoan()) {
    PostMoneyEvent(CQZEVT_GAINMONEY, country.GetCountryId(), expenses * 20.0f + 100.0f, kEmergencyCategory);
    ++KingEconomyCounts().emergencies;
  }
}

// The country normalises what it receives again: a difference within the
// float error of that is none.
bool SharesDiffer(const CCountry& country, const std::array<f32, 6>& n) {
  const auto differs = [](f32 a, f32 b) { return std::fabs(a - b) > 1.0e-5f; };
  // The indices follow NormaliseBudget's order, where production is 3 and stability 4. The
  // treasury share n[5] is not compared: the six add up to 1, so it cannot move unless another
  // share does.
  return differs(n[0], country.landShare) || differs(n[1], country.navalShare) ||
         differs(n[2], country.tradeShare) || differs(n[4], country.stabilityShare) ||
         differs(n[3], country.productionShare);
}

}  // namespace

// One set of counts serves every King. It is made on the first call, and callers change it through
// the reference.
CKingEconomyCounts& KingEconomyCounts() {
  static CKingEconomyCounts counts;
  return counts;
}

f32 MonthlyExpenses(const CCountry& country) {
  // A country without a ledger counts as having no expenses. If its income is above 0,
  // ComputeBudget then sets aside nothing for the treasury in peace.
  if (!country.ledger) return 0.0f;
  const CLedger::Expenses& last = country.ledger->LastMonthExpense();
  return last[kExpenseArmyUpkeep] + last[kExpenseFleetUpkeep] + last[kExpenseInterestPaid];
}

CBudgetInput BudgetInputOf(const CCountry& country) {
  CBudgetInput in;
  in.income = country.lastMonthIncome;
  in.expenses = MonthlyExpenses(country);
  in.treasury = country.treasury;
  in.stability = country.GetStability();
  in.stabilityCost = country.GetStabilityPoints();
  in.atWar = country.IsAtWar();
  in.major = country.IsMajor();
  // Without a technology record the trade level is 0, which keeps ComputeBudget off its branch for
  // levels above 3.
  in.tradeLevel = country.technology ? country.technology->GetLevel(kTradeTech) : 0;
  in.coastalShare = country.coastalShare;
  // ComputeBudget only asks whether this is above 0; its size makes no difference there.
  in.colonialCount = country.eraValue;
  in.countryId = country.GetCountryId();
  in.ships = country.GetWarshipCount() + country.GetGalleyCount();
  return in;
}

// The plans and the war money work from the raw shares and the input. The request for new shares
// comes last, so the early return before it drops nothing else.
void SetBudget(CAIKing& king) {
  CCountry* country = king.GetCountry();
  if (!country) return;
  const CBudgetInput in = BudgetInputOf(*country);
  const CBudgetShares shares = ComputeBudget(in);
  if (shares.stabilityPlan && king.stabilityPlanPending == 0) {
    // Set before the plan starts: a plan that ended during Start would clear the mark through the
    // King, and setting it afterwards would leave it standing with no plan behind it.
    king.stabilityPlanPending = 1;
    ++KingEconomyCounts().stabilityPlans;
    StartKingPlan(king, std::make_unique<CAIBoostStabilityPlan>(&king), shares.stabilityPriority);
  }
  // A boost needs peace, an estimated yearly income above 100 and no other boost pending.
  if (king.boostPlanPending == 0 && country->GetYearlyIncomeEstimate() > 100.0 && !in.atWar) {
    // The mark is set only when a plan was really chosen, so a null choice leaves the next tick
    // free to try again.
    if (std::unique_ptr<CAIPlan> boost = ChooseBoost(king, shares)) {
      king.boostPlanPending = 1;
      ++KingEconomyCounts().boostPlans;
      StartKingPlan(king, std::move(boost), kBoostPriority);
    }
  }
  ReliefFromInflation(*country);
  if (in.atWar) RaiseWarMoney(king, *country, in.income, in.expenses);
  DebugTrace("%24s budget l %5.2f n %5.2f s%5.2f pe %5.2f te %5.2f $ %5.2f\n", country->GetName(),
             static_cast<double>(shares.land), static_cast<double>(shares.naval), static_cast<double>(shares.stability),
             static_cast<double>(shares.trade), static_cast<double>(shares.production),
             static_cast<double>(shares.treasury));
  std::array<f32, 6> n{};
  // Shares that cannot be normalised, or that match what the country already has, send nothing.
  // This keeps an unchanged budget from being requested again on every tick.
  if (!NormaliseBudget(shares, n) || !SharesDiffer(*country, n)) return;
  country->RequestInvestmentChange(n[0], n[1], n[2], n[3], n[4], n[5]);
  ++KingEconomyCounts().budgetsSent;
}

// --- tolerance -----------------------------------------------------------------------------

void SetTolerance(CAIKing& king) {
  CCountry* country = king.GetCountry();
  if (!country || !ProvinceTable().HasRecords()) return;
  // Tax income added up by religion over the owned provinces, with the religion's number as the
  // index.
  std::array<f32, 8> tax{};
  for (u32 id : ProvinceIds(country->ownedProvinces)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    const int religion = province.GetReligion();
    // A religion outside 0 to 7 would index past the array, so such a province adds no tax.
    if (religion >= 0 && religion < 8) tax[static_cast<std::size_t>(religion)] += GetTaxIncome(province);
  }
  std::array<bool, 8> allowed{};
  for (u32 r = 0; r < 8; ++r) allowed[r] = IsReligionAllowed(r);
  std::array<f32, 8> wanted = ComputeTolerance(tax, allowed, country->religion.stateReligion);
  // The country holds counter-reformed catholics at the catholics' value.
  wanted[kCounterReformed] = wanted[kCatholic];
  for (u32 r = 0; r < 8; ++r) {
    // Only whole points count: a wish of 3.9 against a held 3.2 is no change, while 4.0 against
    // 3.9 is one. The first difference sends the whole row, so one request is enough.
    if (std::trunc(wanted[r]) != std::trunc(country->religion.GetAttitude(r))) {
      country->RequestChangeTolerance(wanted);
      ++KingEconomyCounts().tolerancesSent;
      return;
    }
  }
}

// --- disbanding ----------------------------------------------------------------------------

namespace {

// A fleet is kept while the country owns a harbour (the fortress a fleet
// lies in), whatever its walls.
bool OwnsAnyHarbour(const CCountry& country) {
  for (u32 id : ProvinceIds(country.ownedProvinces)) {
    if (IsMapProvince(id) && GetProvince(id).port) return true;
  }
  return false;
}

}  // namespace

// The first unit of the list to go: exiled and standing, a standing fleet
// of a country without a harbour, or in peace a fleet that costs more than
// the year brings in. Only fleets ask after the harbours and the upkeep, and
// the walk ends at the first unit found.
CUnit* UnitToDisband(const CCountry& country) {
  const f64 yearly = country.GetYearlyIncomeEstimate();
  const bool atWar = country.IsAtWar();
  // -1 means not asked yet, 0 no harbour, 1 at least one. The walk over the provinces is made at
  // most once a call, and not at all when no standing fleet needs it.
  int anyHarbour = -1;
  for (CListCell* cell = country.units.GetFirst(); cell; cell = cell->next) {
    // A removed cell can still be linked in the list, so it has to be stepped over.
    if (cell->removed) continue;
    CUnit* unit = ai::UnitOf(CTypedPtrList<CNamedObject>::ValueOf(cell));
    if (!unit) continue;
    const bool still = unit->Path().empty();
    // Tested before the naval check, so it covers armies as well as fleets.
    if (unit->exiled != 0 && still) return unit;
    if (!unit->IsNaval()) continue;
    if (still) {
      if (anyHarbour < 0) anyHarbour = OwnsAnyHarbour(country) ? 1 : 0;
      if (anyHarbour == 0) return unit;
    }
    // This does not ask whether the fleet stands still, so one under way can be picked too.
    if (!atWar && static_cast<f64>(unit->GetMaintenance()) > yearly) return unit;
  }
  return nullptr;
}

// At most one unit goes in a call; further ones wait for later ticks, which walk the list afresh.
void DisbandOneUnit(CAIKing& king) {
  CCountry* country = king.GetCountry();
  if (!country) return;
  CUnit* unit = UnitToDisband(*country);
  if (!unit) return;
  country->RequestDisbandUnit(*unit);
  ++KingEconomyCounts().disbands;
}

// --- the manufactory ----------------------------------------------------------------------------

namespace {

// Province 0 means no site was found. The kind can differ from the one drawn, because goods may
// change it.
struct CManufactorySite {
  u32 province = 0;
  int kind = 0;
};

// Counts neighbours owned by another country. Unowned provinces and ids that are not map provinces
// do not count.
i32 OtherOwnedNeighbours(const CProvince& province, const CCountry& country) {
  i32 count = 0;
  for (const CNeighbourRecord& next : province.Neighbours().Records()) {
    if (!IsMapProvince(next.provinceId)) continue;
    const CCountry* owner = GetProvince(next.provinceId).owner;
    if (owner && owner != &country) ++count;
  }
  return count;
}

// The goods' say: some goods make every later site a kind-5 one, others
// favour or spoil one kind.
i32 GoodsScore(u32 goods, int& kind) {
  // The kind is the caller's own variable. Once a province with goods 1, 3 or 16 has set it to 5,
  // the goods that favour kinds 2, 3 or 4 score -5 for the provinces after it.
  switch (goods) {
    case 1: case 3: case 16: kind = 5; return 10;
    case 4: case 11: return kind == 3 ? 10 : -5;
    case 8: case 9: return kind == 2 ? 10 : -5;
    case 15: case 17: return kind == 4 ? 10 : -5;
    default: return 0;
  }
}

// Scores each owned province where construction can start and keeps the highest. An inland
// national capital with sprite level 3, fort level 2, an accepted faith, neutral goods and one
// foreign neighbour gets 3 + 5 + 2 + 5 - 2 = 13.
CManufactorySite ChooseSite(const CCountry& country, int kind) {
  CManufactorySite best{0, kind};
  i32 bestScore = 0;
  for (u32 id : ProvinceIds(country.ownedProvinces)) {
    if (!IsMapProvince(id) || !country.CanStartConstruction(id)) continue;
    const CProvince& province = GetProvince(id);
    i32 score = 0;
    if (const CCity* city = province.city) {
      score += city->IsColony() ? -3 : city->GetSpriteLevel();
      if (city->IsCapitalCity()) score += 5;
      score += province.GetFortLevel();
    }
    if (province.IsNationalProvinceOf(&country)) score += 5;
    if (province.IsCoastal()) score -= 2;
    const int religion = province.GetReligion();
    if (religion >= 0 && IsOtherFaith(static_cast<u32>(religion), country.religion.stateReligion)) score -= 3;
    score -= 2 * OtherOwnedNeighbours(province, country);
    if (province.goods) score += GoodsScore(province.goods->index, kind);
    // The best starts at 0, so a site needs at least 1 point, and on a tie the earlier province
    // stays.
    if (score > bestScore) {
      bestScore = score;
      best = {id, kind};
    }
  }
  // A goods' kind holds for the provinces after it: the last one stands.
  best.kind = kind;
  return best;
}

// Each kind asks for a level in one technology. A country without a technology record, or a kind
// outside 1 to 5, gets false.
bool HasManufactoryTechnology(const CCountry& country, int kind) {
  const CTechBase* tech = country.technology.get();
  if (!tech) return false;
  switch (kind) {
    case 1: return tech->HasInfraLevel(4);
    case 2: return tech->HasLandLevel(17);
    case 3: return tech->HasNavalLevel(5);
    case 4: return tech->HasInfraLevel(2);
    case 5: return tech->HasInfraLevel(6);
    default: return false;
  }
}

i32 ManufactoriesOf(const CCountry& country) {
  i32 count = 0;
  for (u32 id : ProvinceIds(country.ownedProvinces)) {
    const CCity* city = IsMapProvince(id) ? GetProvince(id).city : nullptr;
    if (city && !city->HasNoManufactory()) ++count;
  }
  return count;
}

}  // namespace

// Runs in the King's start, on its ticks and again when a facility plan reports in. It works in
// peace only, and needs a started King with no manufactory plan pending.
void ConsiderManufactory(CAIKing& king) {
  CCountry* country = king.GetCountry();
  if (!country || king.manufactoryPlanPending != 0 || !king.IsStarted() || country->IsAtWar()) return;
  if (!ProvinceTable().HasRecords()) return;
  const i32 allowance = country->GetManufactoryLimit();
  const i32 present = ManufactoriesOf(*country);
  if (present >= allowance) return;
  CManufactoryInput in;
  in.stabilityCostCount = country->manufactoryCounts[1];
  in.stability = country->GetStability();
  in.yearlyMerchants = country->GetYearlyMerchants();
  in.coastalShare = country->coastalShare;
  in.siteCount = country->fullCities;
  in.totalProvinceValue = country->totalProvinceValue;
  int kind = DrawManufactoryKind(ManufactoryWeights(in), [] { return AIRoll(); });
  // The draw gives 0 when its remainder is 0, as kind 0 has no weight. A second, even roll then
  // picks one of 1 to 5.
  if (kind == 0) kind = FallbackManufactoryKind(AIRoll());
  const CManufactorySite site = ChooseSite(*country, kind);
  // Technology is checked against the site's kind, not the drawn one, since goods may have changed
  // it. Returning here sets no mark, so a later tick tries again.
  if (!HasManufactoryTechnology(*country, site.kind) || site.province == 0) return;
  auto plan = std::make_unique<CAIFacilityPlan>(&king);
  plan->SetUp(king, site.province, site.kind);
  // Grows with the number of cities and the places still free: 12 cities, a limit of 3 and 1
  // present give 12 * 2 + 30 = 54.
  plan->SetPriority(static_cast<f32>(static_cast<i32>(country->cities.GetCount()) * (allowance - present) + 30));
  CAIFacilityPlan* started = plan.release();
  king.AddChild(started);
  // Has to be set before Start, because a plan reporting back from inside Start clears it.
  king.manufactoryPlanPending = 1;
  ++KingEconomyCounts().manufactoryPlans;
  started->Start();
}

}  // namespace qz
