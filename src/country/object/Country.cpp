#include "country/object/Country.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/DataPath.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/CountryShields.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/Ledger.h"
#include "country/economy/Loan.h"
#include "country/economy/TechBase.h"
#include "country/object/AIPreferences.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryList.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/ModifierSet.h"
#include "country/rulers/Monarch.h"

namespace qz {
namespace {

constexpr const char* kDefaultAIFile = "default.ai";

template <std::size_t N>
void CopyText(std::array<char, N>& to, std::string_view text) {
  to.fill('\0');
  std::memcpy(to.data(), text.data(), std::min(text.size(), N - 1));
}

// The object whose id holder the registry keeps under the id, if any.
void DeleteObjectWithId(const CObjectId& id) {
  if (id.IsNull()) return;
  CObjectIdHolder* holder = FindObjectById(id);
  if (holder && holder->GetOwner()) delete holder->GetOwner();
}

}  // namespace

bool IsPeriodIncomeCategory(u32 category) { return category <= 4 || category == 9 || category == 10; }

CCountry::CCountry() {
  modifiers = std::make_unique<CModifierSet>();
  relations = std::make_unique<CRelations>(this);
  shields = std::make_unique<CCountryShields>();
  technology = std::make_unique<CTechBase>(this);
  technology->SetStability(3);
  ledger = std::make_unique<CLedger>();
  aiPreferences = std::make_unique<CAIPreferences>();
  CopyText(aiFile, kDefaultAIFile);
  lastPeace = GameClockDate();
}

CCountry::~CCountry() {
  DeleteMissions();
  if (GetCountry(countryId_) == this) ClearCountrySlot(countryId_);
  RemoveFromCountryList(this);
  monarchTable.Clear();
  leaderTable.Clear();
  modifiers.reset();
  relations.reset();
  technology.reset();
  shields.reset();
  monarch.reset();
  ledger.reset();
  aiPreferences.reset();
  DeleteUnits(units);
  DeleteUnits(unitsUnderConstruction);
  tradingPosts.DeleteAll();
  cities.DeleteAll();
  loans.DeleteAll();
}

void CCountry::DeleteMissions() {
  for (const CObjectId& id : activeMissions) DeleteObjectWithId(id);
  for (const CObjectId& id : missions) DeleteObjectWithId(id);
  missions.clear();
  gameEvents.clear();
  archivedGameEvents.clear();
}

void CCountry::DeleteUnits(CTypedPtrList<CNamedObject>& list) {
  auto mark = GetCountryHooks().markUnitDeleted;
  list.Each([mark](CNamedObject* unit) {
    if (mark) mark(unit);
    delete unit;
  });
  list.RemoveAll();
}

void CCountry::SetIdentity(u32 countryId) {
  countryId_ = countryId;
  CopyText(tag, CountryIdToTag(countryId));
  SetName(CountryDisplayName(countryId));
  idHolder_.SetId(CountryId(countryId));
}

i32 CCountry::InitCountrySpecifics() {
  switch (countryId_) {
    case 1: case 2: case 5: case 7: case 8: case 67:
      colonialNation = 1;
      break;
    case 4:
      CopyText(aiFile, "holland.ai");
      colonialNation = 1;
      break;
    default:
      break;
  }
  return 0;
}

void CCountry::LoadAIFile() {
  const std::string name = std::string("ai\\") + aiFile.data();
  // A file that does not open is reported by the tokenizer; nothing is read.
  CStatementReader reader(DataPath(name), "r");
  if (reader.Tokenizer().IsOpen()) aiPreferences->ReadFile(reader);
}

// --- money -------------------------------------------------------------------

void CCountry::AddMoneyRaw(f32 amount, u32) { treasury += amount; }

void CCountry::AddMoney(u32 incomeCategory, f32 amount) {
  ledger->AddIncome(incomeCategory, amount);
  if (IsPeriodIncomeCategory(incomeCategory)) {
    income += amount;
    return;
  }
  AddMoneyRaw(amount, incomeCategory);
}

void CCountry::SubtractMoney(u32 expenseCategory, f32 amount) {
  ledger->AddExpense(expenseCategory, amount);
  f32 fromTreasury = amount;
  if (expenseCategory <= 1 && amount > treasury) {
    // The month's income covers what the treasury lacks. In debt that is
    // more than the amount, and the rest pays the debt down: the two
    // together still lose the amount, no more.
    const f32 fromIncome = std::min(amount - treasury, std::max(income, 0.0f));
    income -= fromIncome;
    fromTreasury = amount - fromIncome;
  }
  AddMoneyRaw(-fromTreasury, expenseCategory);
}

double CCountry::GetPriceFactor() const { return static_cast<double>(inflation) + modifiers->GetTotal(2); }

f32 CCountry::GetLoanSize() const { return stock ? 1000.0f : bank ? 500.0f : 200.0f; }

i32 CCountry::CountBankLoans() const {
  i32 bankLoans = 0;
  for (const CListCell* cell = loans.GetFirst(); cell; cell = cell->next) {
    const auto* loan = dynamic_cast<const CLoan*>(static_cast<CNamedObject*>(cell->value));
    if (!cell->removed && loan && loan->IsBankLoan()) ++bankLoans;
  }
  return bankLoans;
}

bool CCountry::CanTakeLoan() const { return CountBankLoans() < kMaxBankLoans; }

void CCountry::GetLandCounts(std::array<i32, 3>& out) const {
  out = {static_cast<i32>(GetInfantryCount()), static_cast<i32>(GetCavalryCount()),
         static_cast<i32>(GetArtilleryCount())};
}

void CCountry::ArchiveGameEvent(const CGameDate& date, const CObjectId& eventId) {
  archivedGameEvents.push_back({date, eventId});
}

void CCountry::NormaliseBudgetShares() {
  navalShare = std::clamp(navalShare, 0.0f, 1.0f);
  f32 rest = 1.0f - navalShare;
  for (f32* share : {&landShare, &stabilityShare, &tradeShare, &productionShare}) {
    if (*share > rest) *share = std::clamp(rest, 0.0f, 1.0f);
    rest -= *share;
  }
  treasuryShare = std::clamp(rest, 0.0f, 1.0f);
}

// --- stability, losses, small lists --------------------------------------------

double CCountry::GetStability() const { return technology->GetStability(); }

void CCountry::SetStability(i32 level) { technology->SetStability(level); }

void CCountry::IncreaseStability(i32 n) { SetStability(technology->GetStability() + n); }

void CCountry::DecreaseStability(i32 n) { SetStability(technology->GetStability() - n); }

void CCountry::AddTimedModifier(u32 kind, f32 value, const CGameDate& duration) {
  if (!IsHost()) return;
  const i32 months = duration.year * 12 + duration.month;
  // The body carries the kind in a byte and the months in 16 bits.
  if (months <= 0 || months > 0x7FFF || kind >= kModifierKindCount || !std::isfinite(value)) return;
  auto event = std::make_unique<CPayloadEvent<CModifierChangeBody>>(CQZEVT_CHANGE_MODIFIER, CountryId(countryId_));
  event->Body().kind = static_cast<u8>(kind);
  event->Body().months = static_cast<i16>(months);
  event->Body().value = value;
  PostEventEverywhereNow(std::move(event));
}

void CCountry::Lose(u32 arm, f32 amount, u32 cause) {
  const i32 lost = static_cast<i32>(std::trunc(amount));
  unitCounts[arm] = std::max(unitCounts[arm] - lost, 0);
  if (cause < kLossCauseCount) *losses[cause].Arm(arm) += amount;
}

f32 CCountry::Losses(u32 cause, u32 arm) const {
  return cause < kLossCauseCount && arm < kArmCount ? losses[cause].Get(arm) : 0.0f;
}

void CCountry::ApplyGodMode(bool on) { godMode = on ? 1 : 0; }

void CCountry::AddToValueList(i32 value) { valueList.push_back(value); }

void CCountry::RemoveFromValueList(i32 value) {
  const auto found = std::find(valueList.begin(), valueList.end(), value);
  if (found != valueList.end()) valueList.erase(found);
}

}  // namespace qz
