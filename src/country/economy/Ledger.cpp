#include "country/economy/Ledger.h"

#include <numeric>
#include <string_view>

#include "core/base/NumberText.h"
#include "core/files/TextDB.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/Token.h"
#include "core/keywords/ValueNode.h"
#include "country/blocks/FloatSlots.h"

namespace qz {
namespace {

constexpr std::array<const char*, kIncomeCategories> kIncomeKeys = {
    "INCOMETAX",  "INCOMETRADE", "INCOMEPRODUCTION", "INCOMEPRODFAC",      "INCOMEGOLD",     "INCOMELOAN",
    "INCOMEGIFT", "INCOMESOW",   "INCOMEDTAX",       "INCOMEEXPORTDUTIES", "INCOMEHARBORFEES"};
constexpr std::array<const char*, kExpenseCategories> kExpenseKeys = {
    "EXPENSEAM",   "EXPENSEFM",   "EXPENSEARMY", "EXPENSEFLEET", "EXPENSEFORT",
    "EXPENSECOL",  "EXPENSETRA",  "EXPENSEMER",  "EXPENSERSR",   "EXPENSESTAB",
    "EXPENSEPE",   "EXPENSEMAN",  "EXPENSELOAN", "EXPENSEINTEREST", "EXPENSEGIFT"};


template <std::size_t N>
int ReadValues(CStatementReader& reader, std::array<f32, N>& values) {
  return ReadFloatSlots(reader, values, "Too many values for ledger-table", "ledger-table: Unexpected field");
}

template <std::size_t N>
CValueNode* ValueList(const std::array<f32, N>& values) {
  auto* list = new CListNode;
  for (f32 value : values) list->Add(new CFloatNode(value));
  return list;
}

template <std::size_t N>
bool AnySet(const std::array<f32, N>& values) {
  for (const f32 value : values) {
    if (value != 0.0f) return true;
  }
  return false;
}

// Last month's values by category, which the month's end rolls over and a
// loaded game reads until the next one: written only when set, so that an
// older save reads as before.
constexpr const char* kLastMonthIncomesKey = "lastmonthincomes";
constexpr const char* kLastMonthExpensesKey = "lastmonthexpenses";

template <std::size_t N>
f32 Sum(const std::array<f32, N>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0f);
}

template <std::size_t N>
void Roll(std::array<f32, N>& last, std::array<f32, N>& running, f32& total) {
  for (std::size_t i = 0; i < N; ++i) {
    last[i] = running[i];
    total += last[i];
    running[i] = 0.0f;
  }
}

}  // namespace

const char* IncomeCategoryKey(u32 category) {
  return category < kIncomeKeys.size() ? kIncomeKeys[category] : "NONE";
}

const char* ExpenseCategoryKey(u32 category) {
  return category < kExpenseKeys.size() ? kExpenseKeys[category] : "NONE";
}

const char* IncomeCategoryText(u32 category) { return TextDB().GetText(IncomeCategoryKey(category)); }

const char* ExpenseCategoryText(u32 category) { return TextDB().GetText(ExpenseCategoryKey(category)); }

void CLedger::AddIncome(u32 category, f32 amount) {
  if (category >= kIncomeCategories) return;
  thisMonthIncome_[category] += amount;
  thisYearIncome_[category] += amount;
}

void CLedger::AddExpense(u32 category, f32 amount) {
  if (category >= kExpenseCategories) return;
  thisMonthExpense_[category] += amount;
  thisYearExpense_[category] += amount;
}

void CLedger::EndMonth() {
  lastMonthIncomeTotal_ = 0.0f;
  lastMonthExpenseTotal_ = 0.0f;
  Roll(lastMonthExpense_, thisMonthExpense_, lastMonthExpenseTotal_);
  Roll(lastMonthIncome_, thisMonthIncome_, lastMonthIncomeTotal_);
}

void CLedger::EndYear() {
  lastYearIncomeTotal_ = 0.0f;
  lastYearExpenseTotal_ = 0.0f;
  Roll(lastYearIncome_, thisYearIncome_, lastYearIncomeTotal_);
  Roll(lastYearExpense_, thisYearExpense_, lastYearExpenseTotal_);
  thisMonthIncome_.fill(0.0f);
  thisMonthExpense_.fill(0.0f);
}

f64 CLedger::GetYearIncome() const {
  f64 sum = 0.0;
  for (f32 value : thisYearIncome_) sum += value;
  return sum;
}

f64 CLedger::GetYearExpenses() const {
  f64 sum = 0.0;
  for (f32 value : thisYearExpense_) sum += value;
  return sum;
}

int CLedger::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == -1) return -1;
    if (next == 0) break;
    const u32 key = reader.KeyId();
    if (key == tok::kString && reader.ValueIsBlock()) {
      const std::string_view name = reader.Key().text;
      if (name == kLastMonthIncomesKey || name == kLastMonthExpensesKey) {
        const int read = name == kLastMonthIncomesKey ? ReadValues(reader, lastMonthIncome_)
                                                      : ReadValues(reader, lastMonthExpense_);
        if (read == -1) return -1;
        if (read == 0) continue;
      }
    }
    if (key == kw::lastmonthincome || key == kw::lastmonthexpense) {
      if (reader.Value().IsNumber()) {
        (key == kw::lastmonthincome ? lastMonthIncomeTotal_ : lastMonthExpenseTotal_) =
            TextToFloat(reader.Value().text);
      }
      reader.SkipValue();
      continue;
    }
    int result = -3;
    if (reader.ValueIsBlock()) {
      switch (key) {
        case kw::income: result = ReadValues(reader, thisYearIncome_); break;
        case kw::expense: result = ReadValues(reader, thisYearExpense_); break;
        case kw::thismonthincome: result = ReadValues(reader, thisMonthIncome_); break;
        case kw::thismonthexpense: result = ReadValues(reader, thisMonthExpense_); break;
        case kw::lastyearincome: result = ReadValues(reader, lastYearIncome_); break;
        case kw::lastyearexpense: result = ReadValues(reader, lastYearExpense_); break;
        default: break;
      }
    }
    if (result == -1) return -1;
    if (result == 0) continue;
    reader.Error("Ledger : Unexpected field");
    reader.SkipValue();
    return reader.SkipBlock() == 0 ? -2 : -1;
  }
  lastYearIncomeTotal_ = Sum(lastYearIncome_);
  lastYearExpenseTotal_ = Sum(lastYearExpense_);
  return 0;
}

CValueNode* CLedger::Write() const {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::income, ValueList(thisYearIncome_)));
  block->Add(new CValuePair(kw::expense, ValueList(thisYearExpense_)));
  block->Add(new CValuePair(kw::thismonthincome, ValueList(thisMonthIncome_)));
  block->Add(new CValuePair(kw::thismonthexpense, ValueList(thisMonthExpense_)));
  block->Add(new CValuePair(kw::lastyearincome, ValueList(lastYearIncome_)));
  block->Add(new CValuePair(kw::lastyearexpense, ValueList(lastYearExpense_)));
  block->Add(new CValuePair(kw::lastmonthincome, new CFloatNode(lastMonthIncomeTotal_)));
  block->Add(new CValuePair(kw::lastmonthexpense, new CFloatNode(lastMonthExpenseTotal_)));
  if (AnySet(lastMonthIncome_)) {
    block->Add(new CValuePair(new CIdentifierNode(kLastMonthIncomesKey), ValueList(lastMonthIncome_)));
  }
  if (AnySet(lastMonthExpense_)) {
    block->Add(new CValuePair(new CIdentifierNode(kLastMonthExpensesKey), ValueList(lastMonthExpense_)));
  }
  return block;
}

// --- loss records ----------------------------------------------------------------

f32* CLossRecord::Arm(u32 arm) {
  switch (arm) {
    case 0: return &warships;
    case 1: return &galleys;
    case 2: return &transports;
    case 3: return &infantry;
    case 4: return &cavalry;
    case 5: return &artillery;
    default: return nullptr;
  }
}

f32 CLossRecord::Get(u32 arm) const {
  const f32* value = const_cast<CLossRecord*>(this)->Arm(arm);
  return value ? *value : 0.0f;
}

int CLossRecord::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next != 1) return next;
    f32* value = nullptr;
    switch (reader.KeyId()) {
      case kw::infantry: value = &infantry; break;
      case kw::cavalry: value = &cavalry; break;
      case kw::artillery: value = &artillery; break;
      case kw::warships: value = &warships; break;
      case kw::galleys: value = &galleys; break;
      case kw::transports: value = &transports; break;
      default: break;
    }
    if (value && reader.Value().IsNumber()) *value = TextToFloat(reader.Value().text);
    reader.SkipValue();
  }
}

CValueNode* CLossRecord::Write() const {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::infantry, new CFloatNode(infantry)));
  block->Add(new CValuePair(kw::cavalry, new CFloatNode(cavalry)));
  block->Add(new CValuePair(kw::artillery, new CFloatNode(artillery)));
  block->Add(new CValuePair(kw::warships, new CFloatNode(warships)));
  block->Add(new CValuePair(kw::galleys, new CFloatNode(galleys)));
  block->Add(new CValuePair(kw::transports, new CFloatNode(transports)));
  return block;
}

}  // namespace qz
