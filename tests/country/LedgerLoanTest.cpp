// The ledger's periods and block, the loss records, loans and their limit.
#include "country/economy/Ledger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/KeywordFormatTestSupport.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "country/CountryTestSupport.h"
#include "country/economy/Loan.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"

namespace qz::test {
namespace {

TEST(Ledger, CategoryKeys) {
  EXPECT_STREQ(IncomeCategoryKey(0), "INCOMETAX");
  EXPECT_STREQ(IncomeCategoryKey(5), "INCOMELOAN");
  EXPECT_STREQ(IncomeCategoryKey(10), "INCOMEHARBORFEES");
  EXPECT_STREQ(IncomeCategoryKey(11), "NONE");
  EXPECT_STREQ(ExpenseCategoryKey(13), "EXPENSEINTEREST");
  EXPECT_STREQ(ExpenseCategoryKey(14), "EXPENSEGIFT");
  EXPECT_STREQ(ExpenseCategoryKey(15), "NONE");
}

TEST(Ledger, MonthThenYearRoll) {
  CLedger ledger;
  ledger.AddIncome(0, 10.0f);
  ledger.AddIncome(5, 2.5f);
  ledger.AddExpense(13, 4.0f);
  ledger.AddExpense(2, 1.0f);
  ledger.AddIncome(11, 99.0f);   // outside: not booked
  ledger.AddExpense(15, 99.0f);
  EXPECT_DOUBLE_EQ(ledger.GetYearIncome(), 12.5);
  EXPECT_DOUBLE_EQ(ledger.GetYearExpenses(), 5.0);

  ledger.EndMonth();
  EXPECT_FLOAT_EQ(ledger.Income(0), 0.0f);
  EXPECT_FLOAT_EQ(ledger.LastMonthIncome()[5], 2.5f);
  EXPECT_FLOAT_EQ(ledger.LastMonthIncomeTotal(), 12.5f);
  EXPECT_FLOAT_EQ(ledger.LastMonthExpenseTotal(), 5.0f);
  ledger.AddIncome(1, 3.0f);

  ledger.EndYear();
  EXPECT_FLOAT_EQ(ledger.Income(1), 0.0f);
  EXPECT_DOUBLE_EQ(ledger.GetYearIncome(), 0.0);
  EXPECT_DOUBLE_EQ(ledger.GetYearExpenses(), 0.0);
  EXPECT_FLOAT_EQ(ledger.LastYearIncome()[0], 10.0f);
  EXPECT_FLOAT_EQ(ledger.LastYearIncome()[1], 3.0f);
  EXPECT_FLOAT_EQ(ledger.LastYearIncomeTotal(), 15.5f);
  EXPECT_FLOAT_EQ(ledger.LastYearExpenseTotal(), 5.0f);
}

std::string Body(const CValueNode& node) {
  const std::string text = WrittenNode(node);
  return text.substr(text.find('{') + 1);
}

TEST(Ledger, BlockRoundTrips) {
  CLedger ledger;
  ledger.AddIncome(3, 7.0f);
  ledger.AddExpense(14, 2.0f);
  ledger.EndMonth();
  ledger.AddIncome(1, 4.0f);
  CNodeRef written(ledger.Write());
  TextFile file(Body(*written));
  CStatementReader reader(file.Path(), "r");
  CLedger back;
  EXPECT_EQ(back.Read(reader), 0);
  EXPECT_EQ(back.ThisYearIncome(), ledger.ThisYearIncome());
  EXPECT_EQ(back.ThisYearExpense(), ledger.ThisYearExpense());
  EXPECT_FLOAT_EQ(back.Income(1), 4.0f);
  EXPECT_FLOAT_EQ(back.LastMonthIncomeTotal(), 7.0f);
  EXPECT_FLOAT_EQ(back.LastMonthExpenseTotal(), 2.0f);
}

TEST(Ledger, LastMonthByCategoryIsKeptOnlyWhenSet) {
  CLedger ledger;
  {
    CNodeRef empty(ledger.Write());
    EXPECT_EQ(Body(*empty).find("lastmonthexpenses"), std::string::npos);
    EXPECT_EQ(Body(*empty).find("lastmonthincomes"), std::string::npos);
  }
  ledger.AddExpense(0, 0.25f);
  ledger.AddExpense(13, 1.5f);
  ledger.AddIncome(2, 3.0f);
  ledger.EndMonth();
  CNodeRef written(ledger.Write());
  TextFile file(Body(*written));
  CStatementReader reader(file.Path(), "r");
  CLedger back;
  EXPECT_EQ(back.Read(reader), 0);
  EXPECT_FLOAT_EQ(back.LastMonthExpense()[0], 0.25f);
  EXPECT_FLOAT_EQ(back.LastMonthExpense()[13], 1.5f);
  EXPECT_FLOAT_EQ(back.LastMonthIncome()[2], 3.0f);
  EXPECT_EQ(back.LastMonthExpense(), ledger.LastMonthExpense());
  EXPECT_EQ(back.LastMonthIncome(), ledger.LastMonthIncome());
  // A sixteenth value is reported and the fifteen kept, as for the year's.
  std::string list;
  for (int i = 1; i <= 16; ++i) list += std::to_string(i) + " ";
  TextFile hostile("lastmonthexpenses = { " + list + "} }");
  CStatementReader hostileReader(hostile.Path(), "r");
  CriticalBoxRecorder boxes;
  CLedger cut;
  EXPECT_EQ(cut.Read(hostileReader), 0);
  EXPECT_FLOAT_EQ(cut.LastMonthExpense()[14], 15.0f);
  EXPECT_EQ(boxes.Messages().size(), 1u);
}

TEST(Ledger, BlockWithoutLastYearStillSumsLastYear) {
  CLedger ledger;
  ledger.AddIncome(0, 6.0f);
  ledger.AddIncome(2, 4.0f);
  ledger.EndYear();
  TextFile file("income = { 1, 2 } lastmonthincome = 3 }");
  CStatementReader reader(file.Path(), "r");
  EXPECT_EQ(ledger.Read(reader), 0);
  EXPECT_FLOAT_EQ(ledger.ThisYearIncome()[1], 2.0f);
  EXPECT_FLOAT_EQ(ledger.LastMonthIncomeTotal(), 3.0f);
  EXPECT_FLOAT_EQ(ledger.LastYearIncomeTotal(), 10.0f);
}

TEST(Ledger, SixteenthExpenseIsReportedAndFifteenKept) {
  std::string list;
  for (int i = 1; i <= 16; ++i) list += std::to_string(i) + " ";
  TextFile file("expense = { " + list + "} income = { 5 } }");
  CStatementReader reader(file.Path(), "r");
  CriticalBoxRecorder boxes;
  CLedger ledger;
  EXPECT_EQ(ledger.Read(reader), 0);
  EXPECT_FLOAT_EQ(ledger.ThisYearExpense()[14], 15.0f);
  EXPECT_FLOAT_EQ(ledger.ThisYearIncome()[0], 5.0f);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_NE(boxes.Messages()[0].find("Too many values for ledger-table"), std::string::npos);
}

TEST(Ledger, UnknownKeyStopsTheBlock) {
  TextFile file("income = { 1 } bogus = { 2 } expense = { 3 } } after = 1");
  CStatementReader reader(file.Path(), "r");
  CriticalBoxRecorder boxes;
  CLedger ledger;
  EXPECT_EQ(ledger.Read(reader), -2);
  EXPECT_FLOAT_EQ(ledger.ThisYearExpense()[0], 0.0f);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_NE(boxes.Messages()[0].find("Ledger : Unexpected field"), std::string::npos);
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_STREQ(reader.Key().text, "after");
}

TEST(LossRecord, RoundTripsAndIgnoresOtherKeys) {
  CLossRecord record;
  record.infantry = 1000.0f;
  record.galleys = 3.0f;
  CNodeRef written(record.Write());
  TextFile file(Body(*written));
  CStatementReader reader(file.Path(), "r");
  CLossRecord back;
  EXPECT_EQ(back.Read(reader), 0);
  EXPECT_FLOAT_EQ(back.infantry, 1000.0f);
  EXPECT_FLOAT_EQ(back.Get(kGalleys), 3.0f);

  TextFile other("cavalry = 5 horses = 7 artillery = { 1 } }");
  CStatementReader otherReader(other.Path(), "r");
  CLossRecord partial;
  EXPECT_EQ(partial.Read(otherReader), 0);
  EXPECT_FLOAT_EQ(partial.cavalry, 5.0f);
  EXPECT_FLOAT_EQ(partial.artillery, 0.0f);
}

TEST(LossRecord, CountryBooksByCause) {
  CCountry country;
  country.LoseCavalry(300.0f, kLossCombat);
  country.LoseWarships(2.0f, kLossDisband);
  EXPECT_FLOAT_EQ(country.losses[kLossCombat].cavalry, 300.0f);
  EXPECT_FLOAT_EQ(country.Losses(kLossDisband, kWarships), 2.0f);
  EXPECT_FLOAT_EQ(country.Losses(kLossAttrition, kCavalry), 0.0f);
}

// A country that counts the expiry questions it is asked.
int g_asked = 0;
class AskedCountry : public CCountry {
 public:
  int OnAskExtendLoan(CQZEvent& event) override {
    const CLoanBody* body = BodyOf<CLoanBody>(event);
    if (body && body->amount == 1000.0f && body->interest == 12) ++g_asked;
    return 0;
  }
};

class Loans : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    g_asked = 0;
    GetCountryHooks().newComputerPlayer = []() -> CCountry* { return new AskedCountry; };
    borrower_ = CreateCountry(1);
    lender_ = CreateCountry(2);
    ASSERT_TRUE(borrower_ && lender_);
  }
  void TearDown() override {
    GetCountryHooks().newComputerPlayer = nullptr;
    CountryTest::TearDown();
  }
  CLoan* AddLoan(const CObjectId& lender, i32 amount, u32 interest) {
    auto* loan = new CLoan(CountryId(1));
    loan->lender = lender;
    loan->amount = amount;
    loan->interest = interest;
    loan->expiryDate = CGameDate(0, 0, 1600);
    borrower_->loans.AddTail(loan);
    return loan;
  }
  static int Month(CLoan& loan) {
    CFixedBodyEvent month(CQZEVT_TIMER_MONTH, CountryId(1), kEventHeadSize);
    return loan.HandleEvent(month);
  }

  CCountry* borrower_ = nullptr;
  CCountry* lender_ = nullptr;
};

TEST_F(Loans, BankLoanChargesTheBorrowerAndCreditsNobody) {
  CLoan* loan = AddLoan(kBankId, 1000, 12);
  EXPECT_FLOAT_EQ(loan->MonthlyInterest(), 10.0f);
  EXPECT_EQ(Month(*loan), 0);
  EXPECT_FLOAT_EQ(borrower_->treasury, -10.0f);
  EXPECT_FLOAT_EQ(borrower_->ledger->Expense(kExpenseInterest), 10.0f);
  EXPECT_FLOAT_EQ(lender_->treasury, 0.0f);
  EXPECT_FLOAT_EQ(lender_->ledger->Income(kIncomeLoan), 0.0f);
}

TEST_F(Loans, CountryLoanCreditsTheLender) {
  CLoan* loan = AddLoan(CountryId(2), 1000, 12);
  Month(*loan);
  EXPECT_FLOAT_EQ(borrower_->treasury, -10.0f);
  EXPECT_FLOAT_EQ(lender_->treasury, 10.0f);
  EXPECT_FLOAT_EQ(lender_->ledger->Income(kIncomeLoan), 10.0f);
}

TEST_F(Loans, LenderThatIsGoneIsPaidNothing) {
  CLoan* loan = AddLoan(CountryId(40), 1000, 12);  // no such country
  EXPECT_FALSE(loan->HasLender());
  Month(*loan);
  EXPECT_FLOAT_EQ(borrower_->treasury, -10.0f);
  EXPECT_TRUE(AddLoan(kBankId, 1, 1)->HasLender());
  EXPECT_FALSE(AddLoan(kNoneCountryId, 1, 1)->HasLender());
}

TEST_F(Loans, InterestOfALargeLoanDoesNotOverflow) {
  CLoan* loan = AddLoan(kBankId, 10'000'000, 1000);  // 10^10 overflows 32 bits
  EXPECT_FLOAT_EQ(loan->MonthlyInterest(), 8'333'333.5f);
}

TEST_F(Loans, ExpiryQuestionIsAskedOnce) {
  CLoan* loan = AddLoan(CountryId(2), 1000, 12);
  Month(*loan);
  EXPECT_EQ(g_asked, 0);  // not yet expired
  loan->expiryDate = CGameDate{};  // today, without a running clock
  Month(*loan);
  Month(*loan);
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(loan->asked, 1);
}

TEST_F(Loans, FiveBankLoansRefuseASixth) {
  for (int i = 0; i < 4; ++i) AddLoan(kBankId, 100, 5);
  AddLoan(CountryId(2), 100, 5);
  AddLoan(CountryId(2), 100, 5);
  EXPECT_TRUE(borrower_->CanTakeLoan());
  AddLoan(kBankId, 100, 5);
  EXPECT_FALSE(borrower_->CanTakeLoan());
}

TEST_F(Loans, CancelLoansFromTheLender) {
  AddLoan(kBankId, 100, 5);
  AddLoan(CountryId(2), 100, 5);
  borrower_->CancelLoansFrom(2);
  int left = 0;
  for (CListCell* cell = borrower_->loans.GetFirst(); cell; cell = cell->next) left += cell->removed ? 0 : 1;
  EXPECT_EQ(left, 1);
}

TEST_F(Loans, BlockRoundTrips) {
  CLoan* loan = AddLoan(CountryId(2), 750, 8);
  loan->expiryDate = CGameDate(4, 2, 1510);
  CNodeRef written(loan->Write());
  TextFile file(Body(*written));
  CStatementReader reader(file.Path(), "r");
  CLoan back(CountryId(1));
  EXPECT_EQ(back.Read(reader), 0);
  EXPECT_EQ(back.lender, CountryId(2));
  EXPECT_EQ(back.amount, 750);
  EXPECT_EQ(back.interest, 8u);
  EXPECT_EQ(back.expiryDate, CGameDate(4, 2, 1510));
}

// A lender that is no longer in the table is written by its tag, so the
// debt is still owed to it after a load; a bank loan is written "bank".
TEST_F(Loans, LenderIsWrittenByItsTag) {
  for (const CObjectId& lender : {CountryId(40), kBankId}) {
    CLoan* loan = AddLoan(lender, 300, 4);
    CNodeRef written(loan->Write());
    const std::string text = Body(*written);
    EXPECT_NE(text.find(lender == kBankId ? "bank" : CountryIdToTag(40)), std::string::npos) << text;
    TextFile file(text);
    CStatementReader reader(file.Path(), "r");
    CLoan back(CountryId(1));
    EXPECT_EQ(back.Read(reader), 0);
    EXPECT_EQ(back.lender, lender);
  }
}

TEST_F(Loans, BlockReports) {
  struct Case {
    const char* text;
    const char* report;
    CObjectId lender;
  };
  const Case cases[] = {
      {"tag = bank amount = 0 }", "amount cant be below 1 $", kBankId},
      {"tag = bank interest = 1001 }", "interest cant be below 1 or > 1000", kBankId},
      {"tag = bank expirydate = 3 }", "No left curly", kBankId},
      {"amount = 5 }", "Must specify an owner of a loan", kNoneCountryId},
      {"tag = XXQ amount = 5 }", "Must specify an owner of a loan", kNoneCountryId},
  };
  for (const Case& c : cases) {
    TextFile file(c.text);
    CStatementReader reader(file.Path(), "r");
    CriticalBoxRecorder boxes;
    CLoan loan(CountryId(1));
    EXPECT_EQ(loan.Read(reader), 0) << c.text;
    EXPECT_EQ(loan.lender, c.lender) << c.text;
    ASSERT_EQ(boxes.Messages().size(), 1u) << c.text;
    EXPECT_NE(boxes.Messages()[0].find(c.report), std::string::npos) << c.text;
  }
}

TEST_F(Loans, LoanWithoutALenderIsReportedAndKeptOwedToTheBank) {
  TextFile file("tag = XXQ amount = 5 interest = 12 } tag = bank amount = 7 interest = 3 }");
  CStatementReader reader(file.Path(), "r");
  CriticalBoxRecorder boxes;
  std::unique_ptr<CLoan> orphan(ReadLoan(reader, CountryId(1)));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_NE(boxes.Messages()[0].find("Must specify an owner of a loan"), std::string::npos);
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->amount, 5);
  EXPECT_EQ(orphan->borrower, CountryId(1));
  EXPECT_TRUE(orphan->IsBankLoan());
  // The debt still costs its interest: 5 at 12 percent is 0.05 a month.
  orphan->expiryDate = CGameDate(0, 0, 1600);
  Month(*orphan);
  EXPECT_FLOAT_EQ(borrower_->treasury, -0.05f);
  std::unique_ptr<CLoan> next(ReadLoan(reader, CountryId(1)));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->amount, 7);
  EXPECT_TRUE(next->IsBankLoan());
  EXPECT_EQ(boxes.Messages().size(), 1u);
}

}  // namespace
}  // namespace qz::test
