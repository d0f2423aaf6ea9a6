// The country's clock work: the month, the year, every day's money check
// with bankruptcy, the start of the game and the two investment events.
#include <algorithm>
#include <cstddef>
#include <cmath>
#include <memory>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/Loan.h"
#include "country/economy/TechBase.h"
#include "country/month/CountryRequests.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/ProvinceEconomy.h"
#include "country/rulers/ModifierSet.h"
#include "country/state/EventFlagIndices.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr f32 kInflationPerTreasuryShare = 0.0008333333f;
// Outside fantasy games these two never leave level 0.
constexpr u32 kAztecs = 65;
constexpr u32 kIncas = 66;
constexpr u32 kBankruptMessage = 11;
constexpr u32 kBankruptOtherMessage = 37;

CountryRequests* requests = nullptr;


u32 GameType() {
  auto hook = GetCountryHooks().gameType;
  return hook ? hook() : 0;
}

void PostMessage(u32 type, u32 countryId, const char* first, const char* second) {
  if (auto post = GetEconomyHooks().postGameMessage) post(type, 0, countryId, first, second);
}

struct DiscoverProvinceBody {
  CEventBody head;
  u32 province;
};
static_assert(sizeof(DiscoverProvinceBody) == 24);

template <class F>
void EachCountry(F&& f) {
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    if (CCountry* other = GetCountry(id)) f(*other);
  }
}

}  // namespace

CountryRequests* GetCountryRequests() { return requests; }
void SetCountryRequests(CountryRequests* r) { requests = r; }

void CCountry::PayMaintenance() {
  SubtractMoney(0, static_cast<f32>(GetInfantryMaintenance()));
  SubtractMoney(0, static_cast<f32>(GetCavalryMaintenance()));
  SubtractMoney(0, static_cast<f32>(GetArtilleryMaintenance()));
  SubtractMoney(1, static_cast<f32>(GetWarshipMaintenance()));
  SubtractMoney(1, static_cast<f32>(GetGalleyMaintenance()));
  SubtractMoney(1, static_cast<f32>(GetTransportMaintenance()));
}

// Unrest at home carries the reform along: a protestant country in
// trouble speeds the reformed faith, a catholic one the protestant faith.
void CCountry::AddReligiousUnrest() {
  if (GetStability() >= 0.0) return;
  const GlobalStateHooks& hooks = GetGlobalStateHooks();
  if (!hooks.progress || !hooks.setProgress) return;
  const u32 faith = religion.stateReligion;
  if (faith != kProtestant && faith != kCatholic) return;
  const u32 index = faith == kProtestant ? kReformedFlag : kProtestantFlag;
  const f32 step = faith == kProtestant ? 0.1f : 0.08f;
  hooks.setProgress(index, std::min(hooks.progress(index) + step, kEventProgressCap));
}

void CCountry::UpdateStanding() {
  const u32 type = GameType();
  i32 place = 1;
  EachCountry([&](const CCountry& other) {
    if (&other == this) return;
    if (type == 2) {
      if (other.provinceCounter > provinceCounter) ++place;
      if (other.missionPercentage > missionPercentage) ++place;
    } else if (type == 3) {
      if (other.missionPercentage > missionPercentage) ++place;
    } else if (other.victoryPointTotal > victoryPointTotal) {
      ++place;
    }
  });
  standing = place;
}

int CCountry::OnTimerMonth(CQZEvent& event) {
  // The provinces' incomes move with the months, and a loaded game counts
  // them afresh: each month counts them again, so that the month's tax of a
  // small country at war is the same whether or not the game was saved.
  RecomputeProvinceStatistics();
  if (missionType == 0 || missionType == 1 || missionType == 8) UpdateVictoryProgress(-1);
  AddReligiousUnrest();
  UpdateManpowerIncome();
  UpdateBudget();
  if (modifiers) modifiers->MonthlyUpdate();

  // Each machine discovers its enemies' capitals by itself.
  EachCountry([&](const CCountry& enemy) {
    if (!relations || !relations->IsAtWarWith(enemy.GetCountryId())) return;
    const u32 capitalId = static_cast<u32>(enemy.capital);
    if (capitalId > kLastMapProvince || GetProvince(capitalId).IsKnownBy(countryId_)) return;
    auto discover = std::make_unique<CPayloadEvent<DiscoverProvinceBody>>(CQZEVT_DISCOVERPROVINCE, idHolder_.GetId());
    discover->Body().province = capitalId;
    RouteNow(std::move(discover));
  });

  f32 tax = GetMonthlyTaxIncome() * (1.0f - (modifiers ? modifiers->GetTotal(1) : 0.0f));
  UpdateMissionsMonthly();
  if (relations && relations->IsVassal()) {
    if (CCountry* overlord = relations->GetOverlord()) overlord->AddMoney(0, tax * 0.5f);
    tax *= 0.5f;
  }
  if (warTax > 0) --warTax;
  AddMoney(0, tax);

  if (IsAtWar() && major == 0) {
    const u32 faith = religion.stateReligion;
    const i32 limit = faith == kSunni || faith == kShiite ? 100 : 200;
    if (totalProvinceValue < limit) AddMoney(0, static_cast<f32>(limit - totalProvinceValue) / 12.0f + 5.0f);
    AddManpower(1.0f);
  }

  f32 duties = 0.0f;
  for (CListCell* cell = ownedProvinces.GetFirst(); cell; cell = cell->next) {
    const i32 id = ListValueToInt(cell->value);
    if (cell->removed || id < 1 || id > static_cast<i32>(kLastMapProvince)) continue;
    duties += GetExportIncome(GetProvince(static_cast<u32>(id)));
  }
  AddMoney(9, duties / 12.0f);

  f32 fees = 0.0f;
  const CCOTList& centres = CentresOfTrade();
  for (u32 slot = 0; slot < centres.Count(); ++slot) {
    const CCentreOfTrade* centre = centres.At(slot);
    if (!centre || centre->GetProvinceId() > kLastMapProvince) continue;
    fees += GetHarbourIncome(GetProvince(centre->GetProvinceId()), this);
  }
  AddMoney(10, fees / 12.0f);

  loans.OfferEvent(event);
  CountUnitsByState();
  PayMaintenance();
  ledger->EndMonth();
  lastMonthIncome = income;
  InvestMonthlyIncome();
  inflation += treasuryShare * kInflationPerTreasuryShare;

  UpdateCitiesMonthly();
  AccrueDiplomats();
  AccrueColonists();
  AccrueMerchants();
  baseVictoryPoints.MonthlyUpdate();
  UpdateRelationsMonthly();
  ForwardEventToParts(event);
  if (IsHost()) {
    // Revolts and broken countries change what later countries' months see;
    // every machine takes them after the month.
    CHostDecisionHold hold;
    MonthlyRevoltUpdate();
  }
  UpdateEraBaseValue();
  UpdateStanding();
  if (IsHost() && major != 0 && !IsComputerPlayer()) RequestMissingMissions();
  ExtendMilitaryAllianceAtWar();

  if (!IsFantasyMode() && (countryId_ == kAztecs || countryId_ == kIncas) && technology) {
    for (u32 track : {kLandTech, kNavalTech, kInfraTech, kTradeTech}) technology->Track(track).SetLevel(0);
  }
  return kNotConsumed;
}

int CCountry::OnTimerYear(CQZEvent& event) {
  SetMapDirty();
  // The year that ends: its ledger rolls later, with the report book.
  const auto& year = ledger->ThisYearIncome();
  const f32 total = year[0] + year[1] + year[2] + year[4];
  if (total > 0.0f) {
    const f32 goldShare = year[4] / total;
    if (goldShare > 0.33f) inflation += goldShare * 0.01f;
  }
  if (Rand() % 100 < 4 * GetMonarchAdm() + 4) ConsiderReligionChange();
  if (inflation < 0.0f) inflation = 0.0f;
  AddYearlyDirectTax();
  if (CurrentGameDate().year % 4 == 0 && badboy > 0) --badboy;
  ForwardEventToParts(event);
  return kNotConsumed;
}

void CCountry::GoBankrupt() {
  if (IsLocalPlayer()) {
    PostMessage(kBankruptMessage, countryId_, "", "");
  } else {
    PostMessage(kBankruptOtherMessage, countryId_, "", GetName());
  }
  lastBankruptcy = CurrentGameDate();
  for (CListCell* cell = cities.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    auto hook = GetCountryHooks().cityProvince;
    const u32 id = hook ? hook(static_cast<const CNamedObject*>(cell->value)) : 0;
    if (id == 0 || id > kLastMapProvince) continue;
    CCity* city = GetProvince(id).city;
    if (!city || city->IsColony()) continue;
    city->SetPopulation(std::max(city->GetPopulation() * 0.9f, 700.0f));
  }
  DecreaseStability(3);
  if (technology) {
    for (u32 track : {kLandTech, kNavalTech, kTradeTech, kInfraTech}) {
      CTechnology& t = technology->Track(track);
      t.AddPoints(-t.researchPoints);
    }
    technology->Stability().AddPoints(-technology->Stability().researchPoints);
  }
  inflation += 0.2f;
  std::vector<CNamedObject*> bankLoans;
  for (CListCell* cell = loans.GetFirst(); cell; cell = cell->next) {
    auto* loan = dynamic_cast<CLoan*>(static_cast<CNamedObject*>(cell->value));
    if (!cell->removed && loan && loan->IsBankLoan()) bankLoans.push_back(loan);
  }
  for (CNamedObject* loan : bankLoans) loans.RemoveAndDelete(loan);
  extendedLoans = 0;
  treasury = 0.0f;
  if (IsHost()) CheckRevolts(0);
}

// Once a game day, among the day's rules. The host alone judges missions,
// and what it finds reaches every machine as its own events.
int CCountry::OnTickLoop(CQZEvent&) {
  if (IsHost()) CheckActiveMissions();
  return kNotConsumed;
}

void CCountry::OnDateDone() {
  const bool atWar = relations && relations->IsAtWarWithAnybody();
  if (atWar) {
    war = CurrentGameDate();
  } else {
    lastPeace = CurrentGameDate();
  }
  if (treasury >= 0.0f || !IsRealCountry(countryId_)) return;
  ConsiderReligionChange();
  if (CanTakeLoan()) {
    // The host asks its own manager; a client leaves it to the host.
    if (IsHost()) RequestLoan();
    return;
  }
  GoBankrupt();
}

int CCountry::OnGameStarted(CQZEvent& event) {
  const CountryHooks& hooks = GetCountryHooks();
  if (!monarch && hooks.generateMonarch) hooks.generateMonarch(*this);
  UpdateCapital();
  if (IsLocalPlayer()) GlobalState().fogOfWarOff = OptionOn(kWordFogOfWar) ? 0 : 1;
  if (CCountry* local = GetCountry(LocalPlayerCountryId())) local->NotifyInterface();
  UpdateCapitalDistances();
  RecomputeProvinceStatistics();
  if (!IsHost() && hooks.clearGameStartPending) hooks.clearGameStartPending();
  SetMapDirty();
  if (hooks.prepareUnitAtStart) {
    const f32 landMorale = GetLandMorale();
    const f32 navalMorale = GetNavalMorale();
    units.Each([&](CNamedObject* unit) { hooks.prepareUnitAtStart(unit, landMorale, navalMorale); });
  }
  if (const auto exiled = hooks.startExiled ? hooks.startExiled : hooks.updateExiled) exiled(units);
  // A loaded game goes on with the month its save was in.
  const bool monthValuesKept = monthValuesRead != 0;
  monthValuesRead = 0;
  if (!monthValuesKept) lastMonthIncome = GetMonthlyTaxIncome();
  ForwardEventToParts(event);
  RecomputeControlledProvinces(this);
  if (!monthValuesKept) UpdateBudget();
  InitCountrySpecifics();
  if (IsHost() && major != 0 && OptionOn(kWordRandomEvents) && !IsTutorialGame() && requests) {
    requests->ScheduleRandomEvent(countryId_);
  }
  CountUnitsByState();
  UpdateEraBaseValue();
  // A loaded game's offers come with its save: asking again would roll
  // offers (and draws) the saved game never made.
  const bool loaded = hooks.isSaveGame && hooks.isSaveGame();
  if (IsHost() && major != 0 && OptionOn(kWordMissions) && !loaded) RequestMissingMissions();
  RefreshActiveMissions();
  // A save leaves out an income of nought (a nation born since the last
  // month): a loaded game keeps it so, as the game saved had it.
  if (manpowerIncomeRead == 0 && !loaded) UpdateManpowerIncome();
  manpowerIncomeRead = 0;
  return kNotConsumed;
}

// At war, the military alliance holds for at least ten more years from each
// month. The war pushes the end out, never in: an alliance a treaty made for
// decades (the Auld Alliance, to 1560) keeps its own end.
void CCountry::ExtendMilitaryAllianceAtWar() {
  if (!IsAtWar() || !relations || !relations->IsInMilitaryAlliance()) return;
  const CObjectIdHolder* holder = FindObjectById(relations->GetMilitaryAllianceId());
  auto* alliance = holder ? dynamic_cast<CAlliance*>(holder->GetOwner()) : nullptr;
  if (!alliance) return;
  CGameDate expiry = CurrentGameDate();
  expiry.AddYears(10);
  if (expiry.IsAfter(alliance->expiry)) alliance->expiry = expiry;
}

namespace {

struct InvestmentBody {
  CEventBody head;
  u32 unused;
  f32 naval, land, trade, production, stability, treasury;
};
static_assert(sizeof(InvestmentBody) == 48);
static_assert(offsetof(InvestmentBody, naval) == 24 && offsetof(InvestmentBody, treasury) == 44);

struct BoostBody {
  CEventBody head;
  f32 amount;
  u32 track;
};
static_assert(sizeof(BoostBody) == 28);

}  // namespace

// A share that is not a number rejects the whole change; the rest are held
// to 0..1 and normalised, so that the month never invests more than it has.
int CCountry::OnInvestmentChange(CQZEvent& event) {
  const InvestmentBody* body = BodyOf<InvestmentBody>(event);
  if (!body) return kConsumed;
  const InvestmentBody& b = *body;
  const f32 shares[] = {b.naval, b.land, b.trade, b.production, b.stability, b.treasury};
  for (f32 share : shares) {
    if (!std::isfinite(share)) return kConsumed;
  }
  const auto unit = [](f32 v) { return std::clamp(v, 0.0f, 1.0f); };
  navalShare = unit(b.naval);
  landShare = unit(b.land);
  tradeShare = unit(b.trade);
  productionShare = unit(b.production);
  stabilityShare = unit(b.stability);
  treasuryShare = unit(b.treasury);
  NormaliseBudgetShares();
  return kConsumed;
}

int CCountry::OnBoostInvestment(CQZEvent& event) {
  const BoostBody* body = BodyOf<BoostBody>(event);
  if (!body || !technology) return kConsumed;
  const BoostBody& b = *body;
  // A boost of more than a thousand million ducats comes from no treasury:
  // the amount arrives in a packet, and its research points must fit an int.
  constexpr f32 kMostBoost = 1.0e9f;
  if (!std::isfinite(b.amount) || std::fabs(b.amount) > kMostBoost) return kConsumed;
  const i32 points = static_cast<i32>(std::trunc(b.amount * 0.5f));
  switch (b.track) {
    case 0: SubtractMoney(10, b.amount); AddTradeResearch(points); technology->Track(kTradeTech).StartBoostWait(); break;
    case 1: SubtractMoney(10, b.amount); AddInfraResearch(points); technology->Track(kInfraTech).StartBoostWait(); break;
    case 2: SubtractMoney(9, b.amount); AddStabilityResearch(points); technology->Stability().StartBoostWait(); break;
    case 3: SubtractMoney(8, b.amount); AddLandResearch(points); technology->Track(kLandTech).StartBoostWait(); break;
    case 4: SubtractMoney(8, b.amount); AddNavalResearch(points); technology->Track(kNavalTech).StartBoostWait(); break;
    default: break;
  }
  return kConsumed;
}

}  // namespace qz
