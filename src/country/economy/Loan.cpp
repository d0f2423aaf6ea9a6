#include "country/economy/Loan.h"

#include <memory>
#include <string_view>

#include "core/base/NumberText.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/NameTree.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/ObjectIdText.h"
#include "core/time/GameClock.h"
#include "core/time/GameDateText.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"

namespace qz {
namespace {


CCountry* CountryOf(const CObjectId& id) {
  return id.kind == IdKind::kCountry ? GetCountry(id.id) : nullptr;
}

}  // namespace

CLoanEvent::CLoanEvent(u32 type, const CObjectId& receiver, const CObjectId& other, f32 amount, u32 interest,
                       const CGameDate& date, u32 countryId)
    : CFixedBodyEvent(type, receiver, sizeof(CLoanBody)) {
  CLoanBody& body = Body();
  body.other = other;
  body.amount = amount;
  body.interest = interest;
  body.date = date;
  body.countryId = countryId;
}

CLoanEvent::CLoanEvent(const CPacketEvent& packet) : CFixedBodyEvent(packet, sizeof(CLoanBody)) {}

CLoan::CLoan(const CObjectId& borrowerId) : borrower(borrowerId) {}

f32 CLoan::MonthlyInterest() const {
  // In 64 bits: a large loan at a high rate overflows 32.
  const i64 product = static_cast<i64>(amount) * static_cast<i64>(interest);
  return static_cast<f32>(product) * 0.00083333335f;
}

bool CLoan::HasLender() const { return IsBankLoan() || (!lender.IsNull() && CountryOf(lender) != nullptr); }

int CLoan::HandleEvent(CQZEvent& event) {
  if (event.GetType() != CQZEVT_TIMER_MONTH) return 0;
  PayInterest();
  AskAboutExpiry();
  return 0;
}

void CLoan::PayInterest() {
  const f32 payment = MonthlyInterest();
  if (CCountry* payer = CountryOf(borrower)) payer->SubtractMoney(kExpenseInterest, payment);
  if (IsBankLoan()) return;
  // A lender that is gone (annexed, never known) is paid nothing.
  if (CCountry* payee = CountryOf(lender)) payee->AddMoney(kIncomeLoan, payment);
}

void CLoan::AskAboutExpiry() {
  const CGameDate today = GameClockDate();
  if (asked || today.DayNumber() < expiryDate.DayNumber()) return;
  auto event = std::make_unique<CLoanEvent>(CQZEVT_ASKEXTENDLOAN, borrower, lender, static_cast<f32>(amount),
                                            interest, today, borrower.id);
  event->Body().loan = idHolder_.GetId();
  event->toNetwork = 0;
  event->toLocal = 1;
  asked = 1;
  RouteNow(std::move(event));
}

int CLoan::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == -1) return -1;
    if (next == 0) break;
    const CToken& value = reader.Value();
    switch (reader.KeyId()) {
      case kw::amount:
        if (!value.IsNumber()) break;
        amount = TextToInt(value.text);
        if (amount < 1) reader.Error("amount cant be below 1 $");
        break;
      case kw::interest:
        if (!value.IsNumber()) break;
        interest = static_cast<u32>(TextToInt(value.text));
        if (interest < 1 || interest > 1000) reader.Error("interest cant be below 1 or > 1000 \n");
        break;
      case kw::id:
        if (reader.ValueIsBlock()) {
          CObjectId id;
          if (ReadObjectId(reader, id) == -1) return -1;
          idHolder_.SetId(id);
          continue;
        }
        break;
      case kw::tag:
        if (CNameTree::CompareNoCase(value.Text(), "bank") == 0) {
          lender = kBankId;
        } else if (const u32 country = TagToCountryId(value.Text()); country != 0) {
          lender = CountryId(country);
        }
        break;
      case kw::expirydate:
        if (!reader.ValueIsBlock()) {
          reader.Error("No left curly");
          continue;
        }
        if (ReadGameDate(reader, expiryDate) == -1) return -1;
        continue;
      default:
        break;
    }
    if (reader.SkipValue() == -1) return -1;
  }
  if (lender == kNoneCountryId) reader.Error("Must specify an owner of a loan \n");
  return 0;
}

CValueNode* CLoan::Write() const {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::id, ObjectIdToValueNode(idHolder_.GetId())));
  // The tag comes from the tag table, not the lending country: a lender
  // that is gone is still the one the debt is owed to after a load.
  CValueNode* tag = IsBankLoan() ? static_cast<CValueNode*>(new CIdentifierNode(kw::bank))
                                 : new CIdentifierNode(std::string_view(CountryIdToTag(lender.id)));
  block->Add(new CValuePair(kw::tag, tag));
  block->Add(new CValuePair(kw::interest, new CIntegerNode(static_cast<i32>(interest))));
  block->Add(new CValuePair(kw::amount, new CIntegerNode(amount)));
  block->Add(new CValuePair(kw::expirydate, WriteGameDate(expiryDate)));
  return block;
}

CLoan* ReadLoan(CStatementReader& reader, const CObjectId& borrower) {
  auto loan = std::make_unique<CLoan>(borrower);
  if (loan->Read(reader) != 0) return nullptr;
  // The reader reports a loan without a lender, but the debt stands: it is
  // owed to the bank, as a loan whose lender has gone is saved, so that a
  // save never wipes a debt.
  if (loan->lender == kNoneCountryId) loan->lender = kBankId;
  return loan.release();
}

u32 LoanLenderCountry(const CNamedObject* loan) {
  const auto* typed = dynamic_cast<const CLoan*>(loan);
  if (!typed || typed->IsBankLoan() || typed->lender.kind != IdKind::kCountry) return 0;
  return typed->lender.id;
}

}  // namespace qz
