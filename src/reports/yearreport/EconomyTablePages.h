#pragma once
// The economy chapter's tables about the local player's country: income
// and expenses by category for this year and the last, what each owned
// settlement is worth, the centres of trade with the player's share of
// their places, the loans it owes and has given, and the upkeep of its
// forces. Each page fills its rows from the game as it is shown.
#include <string>

#include "core/Types.h"
#include "reports/yearreport/TablePage.h"

namespace qz {

class CCountry;
class CLoan;

// The country whose tables the book shows (null while there is none).
CCountry* YearReportCountry();

// One ledger's categories: income (11) or expenses (15).
class CLedgerTablePage : public CYearReportTablePage {
 public:
  CLedgerTablePage(bool expenses, i32 number);
  void OnShow() override;
  bool HasTotalRow() const override { return true; }

 private:
  bool expenses_;
};

class CIncomeTablePage : public CLedgerTablePage {
 public:
  CIncomeTablePage() : CLedgerTablePage(false, 8) {}
};

class CExpenseTablePage : public CLedgerTablePage {
 public:
  CExpenseTablePage() : CLedgerTablePage(true, 9) {}
};

class CProvinceValuePage : public CYearReportTablePage {
 public:
  CProvinceValuePage();
  void OnShow() override;
  bool HasTotalRow() const override { return true; }
};

class CTradePage : public CYearReportTablePage {
 public:
  CTradePage();
  void OnShow() override;
  bool HasTotalRow() const override { return true; }
};

// The player's shares of a centre's 20 places, in percent: the free places
// count to the player from 6 own merchants on, to the others below.
struct TradeShares {
  f32 ours;
  f32 others;
};
TradeShares ShareOfCentre(f32 ownMerchants, u32 totalMerchants);

class CLoansPage : public CYearReportTablePage {
 public:
  CLoansPage();
  void OnShow() override;

 private:
  void AddLoanRow(const CLoan& loan, u32 borrowerId);
};

// The lender column's text: the bank's word, or the lending country's name
// (the text of "MIN" for an id no country has).
const char* LenderText(const CLoan& loan);
// The due date as the short month's text and the year.
std::string DueDateText(i32 month, i32 year);

class CMaintenancePage : public CYearReportTablePage {
 public:
  CMaintenancePage();
  void OnShow() override;
  bool HasTotalRow() const override { return true; }
};

}  // namespace qz
