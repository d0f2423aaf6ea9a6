// Money and loans: money gained and lost, inflation, exceptional taxes,
// stability, the ruler's values and name, loans taken, extended, paid and
// defaulted, gifts and the lenders' answers, the host's money check.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectId.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/Ledger.h"
#include "country/economy/Loan.h"
#include "country/handlers/HandlerSupport.h"
#include "country/month/CountryEvents.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/ModifierSet.h"
#include "country/rulers/Monarch.h"

namespace qz {
namespace {

// Country event handlers that book money, inflation, timed modifiers, stability and ruler values,
// and carry a loan from its grant to its end. They return kConsumed even when the body is missing
// or refused, so a bad event simply changes nothing. Loans live in the country's own list:
// OnGetLoan adds one under an id carried by the event, and extending, paying or cancelling finds
// it again by that id through LoanOfEvent. Paying and cancelling finish in EndLoan, which frees
// the loan, so the lender's side is settled before it.
constexpr u32 kIncomeLoanTaken = 1;
constexpr u32 kIncomeLoanRepaid = 5;
constexpr u32 kIncomeGift = 6;
// Income and expense categories are numbered apart: a repaid loan is expense 12 for the payer and
// income 5 for the lender.
constexpr u32 kExpenseLoanRepaid = 12;
constexpr f32 kBankLoanInflation = 0.01f;
constexpr u32 kExtensionInterest = 3;
constexpr u16 kExtensionYears = 5;
constexpr f32 kDefaultRelationLoss = 25.0f;
constexpr f32 kGiftIncomeFloor = 50.0f;
// The money check's notice stays up this many seconds.
constexpr i32 kMoneyCheckBoxLife = 666;
constexpr i32 kExceptionalTaxMonths = 6;
constexpr u32 kMsgAutoLoan = 12;
constexpr u32 kMsgManualLoan = 13;
constexpr u32 kMsgStabilityDrop = 16;
constexpr u32 kMsgStabilityRise = 17;
constexpr u32 kMsgLoanRepaid = 44;
constexpr u32 kMsgLoanDefaulted = 45;
constexpr u32 kMsgLoanAccepted = 48;
constexpr u32 kMsgLoanRejected = 49;
// The name that follows the head of the monarch's update fills the rest of
// its body.
constexpr std::size_t kMonarchUpdateBody = 84;
constexpr std::size_t kMonarchNameAt = 20;

// The kind and the slot range are tested before the lookup, so an id of another kind or beyond the
// table never reaches GetCountry. An empty slot counts as no country.
bool IsExistingCountry(const CObjectId& id) {
  return id.kind == IdKind::kCountry && id.id < kCountrySlotCount && GetCountry(id.id) != nullptr;
}

// Searches this country's loans only, passing over cells marked removed or without a value, and
// gives null when no id matches. The loan found still belongs to the country.
CLoan* OwnLoan(COwningPtrList& loans, const CObjectId& id) {
  for (CListCell* cell = loans.GetFirst(); cell; cell = cell->next) {
    if (cell->removed || !cell->value) continue;
    auto* loan = static_cast<CLoan*>(static_cast<CNamedObject*>(cell->value));
    if (loan->IdHolder().GetId() == id) return loan;
  }
  return nullptr;
}

// Null stands both for an event without a usable body and for a loan that has already ended, as
// when a second payment event follows the one that freed it. Callers then do nothing; only the
// second case is traced.
CLoan* LoanOfEvent(CCountry& country, CQZEvent& event) {
  const CObjectOrderBody* body = BodyOf<CObjectOrderBody>(event);
  if (!body) return nullptr;
  CLoan* loan = OwnLoan(country.loans, body->object);
  if (!loan) DebugTrace("%s: loan %u no longer there\n", country.GetTag(), body->object.id);
  return loan;
}

// The loan leaves the list before it is deleted, so the list holds no dangling pointer. The
// caller's pointer is dead afterwards, so the amount and the lender must be read first.
void EndLoan(CCountry& country, CLoan* loan) {
  country.loans.Remove(loan);
  delete loan;
}

// The lender of a loan from a country, when it still exists.
CCountry* LendingCountry(const CLoan& loan) {
  // A bank loan has no country behind it, and a lending country may have gone since; both give
  // null, and the callers then leave out the lender's share.
  if (loan.IsBankLoan() || !IsExistingCountry(loan.lender)) return nullptr;
  return GetCountry(loan.lender.id);
}

void TellLender(const CCountry& lender, u32 type, const CCountry& borrower, i32 amount) {
  const std::string money = std::to_string(amount);
  handlers::TellIfLocal(lender, type, money.c_str(), borrower.GetName());
}

}  // namespace

int CCountry::OnGainMoney(CQZEvent& event) {
  const CMoneyBody* body = BodyOf<CMoneyBody>(event);
  // The category is checked against the number of income categories before AddMoney gets it, and
  // an event that fails the test is still consumed.
  if (body && body->category < kIncomeCategories && std::isfinite(body->amount)) {
    AddMoney(body->category, body->amount);
    RefreshWindows();
  }
  return kConsumed;
}

int CCountry::OnLoseMoney(CQZEvent& event) {
  const CMoneyBody* body = BodyOf<CMoneyBody>(event);
  if (body && body->category < kExpenseCategories && std::isfinite(body->amount)) {
    SubtractMoney(body->category, body->amount);
    RefreshWindows();
  }
  return kConsumed;
}

int CCountry::OnInflation(CQZEvent& event) {
  const CAmountBody* body = BodyOf<CAmountBody>(event);
  // The change is relative, so a negative amount lowers inflation. NaN is kept out because it
  // would survive every later addition.
  if (body && std::isfinite(body->amount)) inflation += body->amount;
  return kConsumed;
}

// The host's game events give timed modifiers through this event, so that
// every machine's country holds them.
int CCountry::OnChangeModifier(CQZEvent& event) {
  const auto* body = BodyOf<CModifierChangeBody>(event);
  // Without a modifier set, or with an unknown kind, a duration below one month or a value that is
  // not finite, the event leaves the country as it was.
  if (!body || !modifiers || body->kind >= kModifierKindCount || body->months <= 0 || !std::isfinite(body->value)) {
    return kConsumed;
  }
  modifiers->Add(body->kind, body->value, body->months);
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnExceptionalTaxes(CQZEvent&) {
  // The months are set, not added: a second tax while warTax is still 2 makes it 6, not 8.
  warTax = kExceptionalTaxMonths;
  DecreaseStability(1);
  // The stability drop happens wherever the event is handled, but revolts are checked on the host
  // alone, and after the drop.
  if (IsHost()) CheckRevolts(0);
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnIncreaseStability(CQZEvent&) {
  handlers::TellIfLocal(*this, kMsgStabilityRise, GetName());
  IncreaseStability(1);
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnDecreaseStability(CQZEvent&) {
  handlers::TellIfLocal(*this, kMsgStabilityDrop, GetName());
  DecreaseStability(1);
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnSetMonarchValues(CQZEvent& event) {
  const CLeaderEventBody* body = BodyOf<CLeaderEventBody>(event);
  if (!body || !monarch) return kConsumed;
  monarch->adm = static_cast<i32>(body->a);
  monarch->dip = static_cast<i32>(body->b);
  monarch->mil = static_cast<i32>(body->c);
  return kConsumed;
}

int CCountry::OnMonarchUpdate(CQZEvent& event) {
  // The name starts at byte 20, so a shorter event has none. The test also keeps the unsigned
  // subtraction below from wrapping round.
  if (!monarch || event.GetSize() <= kMonarchNameAt) return kConsumed;
  // A name without its end is cut where the body ends.
  const std::size_t room = std::min<std::size_t>(event.GetSize(), kMonarchUpdateBody) - kMonarchNameAt;
  const char* text = reinterpret_cast<const char*>(event.GetBodyBytes() + kMonarchNameAt);
  // The name ends at its first zero byte or after room bytes: a size of 60 leaves 60 - 20 = 40, a
  // size of 84 or more leaves 64.
  monarch->SetName(std::string_view(text, strnlen(text, room)));
  return kConsumed;
}

// All checks come before the first change, so a refused loan leaves no money, list entry or
// inflation behind.
int CCountry::OnGetLoan(CQZEvent& event) {
  const CLoanBody* body = BodyOf<CLoanBody>(event);
  if (!body) return kConsumed;
  const bool lenderKnown = body->other == kBankId || IsExistingCountry(body->other);
  const bool amountUsable = std::isfinite(body->amount) && body->amount > 0.0f;
  // Later events name the loan by this id, and OwnLoan stops at the first match, so a second loan
  // under the same id could not be reached. Both the general lookup and the country's own list are
  // asked.
  const bool idTaken = FindObjectById(body->loan) != nullptr || OwnLoan(loans, body->loan) != nullptr;
  if (!lenderKnown || !amountUsable || body->loan.IsNull() || idTaken) {
    DebugTrace("%s: loan refused\n", GetTag());
    return kConsumed;
  }
  auto loan = std::make_unique<CLoan>(CountryId(countryId_));
  loan->IdHolder().SetId(body->loan);
  AddMoneyRaw(body->amount, kIncomeLoanTaken);
  loan->interest = body->interest;
  loan->expiryDate = body->date;
  // The money is booked in full but the debt is kept whole: a loan of 150.75 is recorded, and
  // later repaid, as 150.
  loan->amount = static_cast<i32>(std::trunc(body->amount));
  loan->lender = body->other;
  // Asked before release() hands the loan to the list and leaves this pointer null.
  const bool bank = loan->IsBankLoan();
  loans.AddTail(loan.release());
  if (bank) {
    inflation += kBankLoanInflation;
    // The treasury is read after the loan's money was booked: at 0.5 the automatic message is
    // shown, at 1.0 the manual one.
    handlers::TellIfLocal(*this, treasury >= 1.0f ? kMsgManualLoan : kMsgAutoLoan, GetName());
  }
  RefreshWindows();
  return kConsumed;
}

// One loan gains five years, but the price falls on every bank loan of the country. With bank
// loans at interest 4 and 6 and a country's loan at 5, extending any of them gives 7, 9 and 5.
int CCountry::OnExtendLoan(CQZEvent& event) {
  CLoan* loan = LoanOfEvent(*this, event);
  if (!loan) return kConsumed;
  loan->expiryDate.AddYears(kExtensionYears);
  loan->asked = 0;
  for (CListCell* cell = loans.GetFirst(); cell; cell = cell->next) {
    if (cell->removed || !cell->value) continue;
    auto* each = static_cast<CLoan*>(static_cast<CNamedObject*>(cell->value));
    if (each->IsBankLoan()) each->interest += kExtensionInterest;
  }
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnPayLoan(CQZEvent& event) {
  CLoan* loan = LoanOfEvent(*this, event);
  if (!loan) return kConsumed;
  const f32 amount = static_cast<f32>(loan->amount);
  SubtractMoney(kExpenseLoanRepaid, amount);
  // When the lender no longer exists the payer still pays and the loan still ends; the money just
  // reaches nobody.
  if (CCountry* lender = LendingCountry(*loan)) {
    lender->AddMoney(kIncomeLoanRepaid, amount);
    TellLender(*lender, kMsgLoanRepaid, *this, loan->amount);
  }
  EndLoan(*this, loan);
  RefreshWindows();
  return kConsumed;
}

// Defaulting moves no money. The count of cancelled loans and the stability loss apply to any
// loan, while the casus belli and the 25 points of relation need a lending country that still
// exists.
int CCountry::OnCancelLoan(CQZEvent& event) {
  CLoan* loan = LoanOfEvent(*this, event);
  if (!loan) return kConsumed;
  ++cancelledLoans;
  DecreaseStability(1);
  if (CCountry* lender = LendingCountry(*loan)) {
    const u32 lenderId = lender->GetCountryId();
    GiveCasusBelli({lenderId}, countryId_);
    ChangeRelation(lenderId, -kDefaultRelationLoss);
    TellLender(*lender, kMsgLoanDefaulted, *this, loan->amount);
  }
  EndLoan(*this, loan);
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnSendGift(CQZEvent& event) {
  const CMoneyBody* body = BodyOf<CMoneyBody>(event);
  if (!body || !std::isfinite(body->amount)) return kConsumed;
  AddMoney(kIncomeGift, body->amount);
  // The floor also covers a missing ledger and keeps the division below away from zero.
  const f32 base = std::max(ledger ? ledger->LastMonthIncomeTotal() : 0.0f, kGiftIncomeFloor);
  // In this event the category field holds the other country's id, not a ledger category. A gift
  // of 100 to a country that earned 20 last month changes relations by 100 / 50 = 2, to one that
  // earned 200 by 0.5.
  if (body->category < kCountrySlotCount && body->category != countryId_) ChangeRelation(body->category, body->amount / base);
  RefreshWindows();
  return kConsumed;
}

namespace {

// A lender's answer, for the local player who offered the loan: the lender
// named twice, its capital to go to.
void TellLoanAnswer(const CCountry& country, u32 type, const CQZEvent& event) {
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  // The country number is checked against the slot count before the lookup; an answer from a
  // country that is gone shows no message.
  const CCountry* other = body && body->first < kCountrySlotCount ? GetCountry(body->first) : nullptr;
  const auto post = GetMessageSlots().post2At;
  if (!other || !post || !country.IsLocalPlayer()) return;
  const i32 goTo = handlers::CapitalToGoTo(*other);
  post(type, static_cast<i32>(country.GetCountryId()), other->GetName(), other->GetName(), goTo);
}

}  // namespace

int CCountry::OnAcceptLoanMessage(CQZEvent& event) {
  TellLoanAnswer(*this, kMsgLoanAccepted, event);
  return kConsumed;
}

int CCountry::OnDeclineLoanMessage(CQZEvent& event) {
  TellLoanAnswer(*this, kMsgLoanRejected, event);
  return kConsumed;
}

int CCountry::OnCheckEcoData(CQZEvent& event) {
  const CSimpleBody* body = BodyOf<CSimpleBody>(event);
  if (!body || !std::isfinite(treasury)) return kConsumed;
  // Only whole money is compared, so 99.9 here agrees with 99 in the event. A difference is
  // reported and the treasury is left alone.
  if (static_cast<i32>(std::trunc(treasury)) == static_cast<i32>(body->value)) return kConsumed;
  char text[320];  // a name of up to 255 bytes and the sentence
  std::snprintf(text, sizeof text, "%s has a potential money mismatch\n", GetName());
  DebugTrace("%s", text);
  if (const auto show = GetEconomyHooks().showTextBox) show(text, kMoneyCheckBoxLife);
  return kConsumed;
}

}  // namespace qz
