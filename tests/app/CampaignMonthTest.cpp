// Twelve months of the grand campaign on the headless game: every country's
// ledger rolls at each month, with the month's tax and duties in it, and
// the month pays for armies, fleets and loans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ShellFixture.h"
#include "core/time/GameClock.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/economy/Loan.h"
#include "game/GameStart.h"
#include "game/HostRequestDispatcher.h"

namespace qz {
namespace {

class CampaignMonth : public test::ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    ShellTest::TearDown();
  }
  bool Start() {
    setenv("QZ_SCENARIO", "1492.qzg", 1);
    setenv("QZ_COUNTRY", "ENG", 1);
    if (!Run().StartUp()) return false;
    for (int i = 0; i < 200 && !TimeRuns(); ++i) run_->RunFrames(1, 1);
    return TimeRuns();
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
  // Runs until the clock enters the next month.
  void RunToNextMonth() {
    const i32 month = GameClock()->GetDate().month;
    for (int guard = 0; guard < 200 && GameClock()->GetDate().month == month; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
  }
};

TEST_F(CampaignMonth, TheLedgerRollsEveryMonthWithTheMonthsTax) {
  ASSERT_TRUE(Start());
  CCountry* england = GetCountry(TagToCountryId("ENG"));
  CCountry* france = GetCountry(TagToCountryId("FRA"));
  ASSERT_NE(england, nullptr);
  ASSERT_NE(france, nullptr);
  for (int month = 0; month < 12; ++month) {
    RunToNextMonth();
    for (const CCountry* country : {england, france}) {
      const CLedger& ledger = *country->ledger;
      EXPECT_GT(ledger.LastMonthIncome()[0], 0.0f) << country->GetTag() << " month " << month;
      EXPECT_GT(ledger.LastMonthIncome()[9], 0.0f) << country->GetTag() << " month " << month;
      // Tax and duties are booked only by the month itself.
      EXPECT_EQ(ledger.Income(0), 0.0f);
      EXPECT_EQ(ledger.Income(9), 0.0f);
    }
    // England keeps armies and fleets: both are paid for every month.
    EXPECT_GT(england->ledger->LastMonthExpense()[0], 0.0f) << "month " << month;
    EXPECT_GT(england->ledger->LastMonthExpense()[1], 0.0f) << "month " << month;
  }
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(CampaignMonth, ADebtorPaysTheInterestOfItsLoansEveryMonth) {
  setenv("QZ_SCENARIO", "debtors.qzg", 1);
  setenv("QZ_COUNTRY", "FRA", 1);
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < 200 && !TimeRuns(); ++i) run_->RunFrames(1, 1);
  ASSERT_TRUE(TimeRuns());
  const CCountry* france = GetCountry(TagToCountryId("FRA"));
  ASSERT_NE(france, nullptr);
  for (int month = 0; month < 3; ++month) {
    RunToNextMonth();
    EXPECT_GT(france->ledger->LastMonthExpense()[kExpenseInterest], 0.0f) << "month " << month;
  }
  EXPECT_EQ(run_->Finish(), 0);
}

// The bank loans the host's economy manager is asked for, as it sees them.
std::vector<CLoanBody>& AskedLoans() {
  static std::vector<CLoanBody> asked;
  return asked;
}
int RecordAskedLoan(CQZEvent& event) {
  if (const auto* body = BodyOf<CLoanBody>(event); body && event.GetType() == CQZEVT_REQ_GETLOAN) {
    AskedLoans().push_back(*body);
  }
  return 0;
}

// France starts 1495 at -1 with four bank loans, nothing cancelled or
// extended, and the stability of 3 a country starts with when its block
// names none: 10 - 3 + 0 - (-1 × 0.001) + 2 × 4 = 15.001, so 15 percent;
// neither bank nor stock exchange: 200.
TEST_F(CampaignMonth, ADebtorAsksTheHostForABankLoan) {
  setenv("QZ_SCENARIO", "debtors.qzg", 1);
  setenv("QZ_COUNTRY", "FRA", 1);
  AskedLoans().clear();
  GetHostManagerHooks().countryRequests = RecordAskedLoan;
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < 200 && !TimeRuns(); ++i) run_->RunFrames(1, 1);
  ASSERT_TRUE(TimeRuns());
  // The treasury is judged as the first day is done.
  const i32 first = GameClock()->GetDate().DayNumber();
  for (int i = 0; i < 4 && GameClock()->GetDate().DayNumber() == first; ++i) {
    run_->RunFrames(1, GameClock()->TicksPerDay());
  }
  run_->RunFrames(2, 1);
  GetHostManagerHooks().countryRequests = nullptr;
  const u32 france = TagToCountryId("FRA");
  const auto byFrance = std::find_if(AskedLoans().begin(), AskedLoans().end(),
                                     [&](const CLoanBody& body) { return body.countryId == france; });
  ASSERT_NE(byFrance, AskedLoans().end());
  EXPECT_EQ(byFrance->other, kBankId);
  EXPECT_EQ(byFrance->amount, 200.0f);
  EXPECT_EQ(byFrance->interest, 15u);
  EXPECT_EQ(byFrance->date.year, GameClock()->GetDate().year + 5);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
