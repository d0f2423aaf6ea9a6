/*
 * Fills the economy tables with rows about the local player's country, read from its ledger,
 * provinces, loans and forces and from the world's centres of trade. Each constructor sets the
 * page number and the columns once, and each OnShow adds the rows and then calls the base OnShow.
 * Cells are matched to columns by position, so their order and number must follow the
 * constructor's column list. Without a local country a page adds no rows but still reaches the
 * base OnShow.
 */
#include "reports/yearreport/EconomyTablePages.h"

#include <array>
#include <string>
#include <utility>

#include "core/files/TextDB.h"
#include "country/economy/Ledger.h"
#include "country/economy/Loan.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/COTList.h"
#include "country/province/ProvinceEconomy.h"
#include "reports/yearreport/GraphPage.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"

namespace qz {
namespace {

constexpr const char* kEconomyHeaderFont = "gfx\\fonts\\garamond14bold.bmp";
constexpr u32 kLastLendingCountry = 98;
// A centre of trade has room for twenty merchants; a country holding six
// of them counts the free places as its own.
constexpr f32 kCentrePlaces = 20.0f;
constexpr f32 kLeadingMerchants = 6.0f;

struct EconomyColumn {
  const char* key;
  i32 width;
};

// Callers have to spell out N, since it can't be deduced from a nested brace list. A list longer
// than N does not compile, but a shorter one leaves null keys at its end, so N must be kept equal
// to the number of columns.
template <std::size_t N>
void AddEconomyColumns(CYearReportTablePage& page, const std::array<EconomyColumn, N>& columns) {
  page.SetHeaderFont(kEconomyHeaderFont);
  for (const EconomyColumn& column : columns) page.AddTextColumn(TextDB().GetText(column.key), column.width, "");
}

// The loans of a country's list that are still in it.
template <class F>
void EachLoan(const CCountry& country, F&& f) {
  for (CListCell* cell = country.loans.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    // The entry is first taken as a CNamedObject, because dynamic_cast needs a class type to start
    // from; entries that turn out not to be loans are passed over.
    if (const auto* loan = dynamic_cast<const CLoan*>(static_cast<CNamedObject*>(cell->value))) f(*loan);
  }
}

}  // namespace

CCountry* YearReportCountry() { return GetCountry(LocalPlayerCountryId()); }

// --- income and expenses -------------------------------------------------------

CLedgerTablePage::CLedgerTablePage(bool expenses, i32 number)
    : CYearReportTablePage(YearReportText(expenses ? "EYREXPENSE" : "EYRINCOME"), expenses ? 300 : 220),
      expenses_(expenses) {
  pageNumber = number;
  // Only the heading of the last column differs between income and expenses; the first three are
  // shared.
  AddEconomyColumns<4>(*this, {{{"EYRSOURCE", 128},
                         {"EYRLASTYEAR", 0},
                         {"EYRTHISYEAR", 0},
                         {expenses ? "EYRPERCENTAGEE" : "EYRPERCENTAGE", 0}}});
}

void CLedgerTablePage::OnShow() {
  const CCountry* local = YearReportCountry();
  if (local && local->ledger) {
    const CLedger& ledger = *local->ledger;
    // This total is the divisor for the percentage column, which is taken from this year's
    // amounts; last year's amounts are shown without a share.
    const f64 total = expenses_ ? ledger.GetYearExpenses() : ledger.GetYearIncome();
    // Without a positive total there is no share to take: each category
    // shows its own amount in the percentage column.
    const bool hasTotal = total > 0.0;
    // The count must belong to the same ledger side as the arrays read below, as the two sides
    // have different numbers of categories.
    const u32 count = expenses_ ? kExpenseCategories : kIncomeCategories;
    for (u32 i = 0; i < count; ++i) {
      const f32 last = expenses_ ? ledger.LastYearExpense()[i] : ledger.LastYearIncome()[i];
      const f32 now = expenses_ ? ledger.ThisYearExpense()[i] : ledger.ThisYearIncome()[i];
      auto row = std::make_unique<CTableRow>(*this, 4);
      row->AddCell(std::make_unique<CTextCell>(expenses_ ? ExpenseCategoryText(i) : IncomeCategoryText(i)));
      row->AddCell(std::make_unique<CMoneyCell>(last));
      row->AddCell(std::make_unique<CMoneyCell>(now));
      // An amount of 30 in a total of 120 gives 25. The division is done in f64 and narrowed only
      // for the cell.
      const f64 share = hasTotal ? static_cast<f64>(now) * 100.0 / total : static_cast<f64>(now);
      row->AddCell(std::make_unique<CPercentCell>(static_cast<f32>(share)));
      AddRow(std::move(row));
    }
  }
  CYearReportTablePage::OnShow();
}

// --- province values -----------------------------------------------------------

CProvinceValuePage::CProvinceValuePage() : CYearReportTablePage(YearReportText("EYRPROVINCEVALUE"), 300) {
  pageNumber = 12;
  AddEconomyColumns<5>(*this, {{{"EYRPVPROVINCE", 80},
                         {"EYRPVTAX", 0},
                         {"EYRPVMP", 0},
                         {"EYRPVPRODVAL", 0},
                         {"EYRPVPRODUCTION", 0}}});
}

void CProvinceValuePage::OnShow() {
  const CCountry* local = YearReportCountry();
  // Ids start at 1 and include kLastMapProvince. Testing the country in the loop condition ends
  // the loop at once when there is none, so the body can use it freely.
  for (u32 id = 1; id <= kLastMapProvince && local; ++id) {
    const CProvince& province = GetProvince(id);
    // Ownership decides, not control, so an owned province held by another country is still
    // listed.
    if (province.GetOwner() != local || !province.HasSettlement()) continue;
    auto row = std::make_unique<CTableRow>(*this, 5);
    row->AddCell(std::make_unique<CTextCell>(province.GetName()));
    row->AddCell(std::make_unique<CMoneyCell>(GetTaxIncome(province)));
    row->AddCell(std::make_unique<CNumberCell>(GetManpower(province)));
    // The production is booked monthly; the table shows a year of it.
    row->AddCell(std::make_unique<CMoneyCell>(GetProductionIncome(province) * 12.0f));
    const CGoods* goods = province.GetGoods();
    // A province without goods gets symbol 0, which keeps the column filled.
    row->AddCell(std::make_unique<CSymbolCell>(goods ? static_cast<i32>(goods->index) : 0));
    AddRow(std::move(row));
  }
  CYearReportTablePage::OnShow();
}

// --- trade ---------------------------------------------------------------------

TradeShares ShareOfCentre(f32 ownMerchants, u32 totalMerchants) {
  // The total must include the player's own merchants, as the others are found by subtraction.
  // With 4 own of 10, the others have 6 and the 10 free places go to them: 20 and 80 percent. With
  // 6 own of 10, the free places go to the player: 80 and 20 percent.
  f32 ours = ownMerchants;
  f32 others = static_cast<f32>(totalMerchants) - ours;
  const f32 free = kCentrePlaces - ours - others;
  if (ours < kLeadingMerchants) {
    others += free;
  } else {
    ours += free;
  }
  // Each of the twenty places is worth five percent. The free places always go to one side, so the
  // two shares add up to 100.
  return {ours * 5.0f, others * 5.0f};
}

CTradePage::CTradePage() : CYearReportTablePage(YearReportText("EYRTRADE"), 300) {
  pageNumber = 13;
  AddEconomyColumns<5>(*this, {{{"EYRCOT", 0},
                         {"EYRTRADEOUR", 0},
                         {"EYRTRADETOTAL", 0},
                         {"EYRTRADEVALUE", 0},
                         {"EYRTCOST", 0}}});
}

void CTradePage::OnShow() {
  const CCountry* local = YearReportCountry();
  const CCOTList& centres = CentresOfTrade();
  for (u32 i = 0; i < centres.Count() && local; ++i) {
    const CCentreOfTrade* centre = centres.At(i);
    if (!centre) continue;
    const CCOTMerchant* mine = centre->Merchant(local->GetCountryId());
    // A country without a merchant entry here counts as having none, and the free places then go
    // to the others.
    const TradeShares shares = ShareOfCentre(mine ? mine->level : 0.0f, centre->merchantTotal);
    const u32 provinceId = centre->GetProvinceId();
    auto row = std::make_unique<CTableRow>(*this, 5);
    row->AddCell(std::make_unique<CTextCell>(GetProvince(provinceId).GetName()));
    row->AddCell(std::make_unique<CNumberCell>(shares.ours));
    row->AddCell(std::make_unique<CNumberCell>(shares.others));
    row->AddCell(std::make_unique<CMoneyCell>(centre->value));
    row->AddCell(std::make_unique<CMoneyCell>(static_cast<f32>(local->GetMerchantCost(provinceId))));
    AddRow(std::move(row));
  }
  CYearReportTablePage::OnShow();
}

// --- loans ---------------------------------------------------------------------

const char* LenderText(const CLoan& loan) {
  // The bank is tested first, so the lender id is not looked at for a bank loan. The kind is
  // tested before the id, because the number is a country's only when the kind says so.
  if (loan.IsBankLoan()) return TextDB().GetText("EYRBANK");
  if (loan.lender.kind != IdKind::kCountry) return TextDB().GetText("MIN");
  return CountryDisplayName(loan.lender.id);
}

// Month 3 of 1520 gives the short text of month 3, a space and 1520.
std::string DueDateText(i32 month, i32 year) { return std::string(ShortMonthText(month)) + " " + std::to_string(year); }

CLoansPage::CLoansPage() : CYearReportTablePage(YearReportText("EYRLOANS"), 300) {
  pageNumber = 14;
  AddEconomyColumns<6>(*this, {{{"EYRLENDER", 120},
                         {"EYRBORROWER", 120},
                         {"EYRDUCATS", 0},
                         {"EYRINTERESTPERC", 0},
                         {"EYRINTERESTCASH", 0},
                         {"EYRDUE", 120}}});
}

// Serves both directions of lending. The borrower is passed in because it is known from whose list
// the loan came, while the lender is read from the loan itself.
void CLoansPage::AddLoanRow(const CLoan& loan, u32 borrowerId) {
  auto row = std::make_unique<CTableRow>(*this, 6);
  row->AddCell(std::make_unique<CTextCell>(LenderText(loan)));
  row->AddCell(std::make_unique<CTextCell>(CountryDisplayName(borrowerId)));
  row->AddCell(std::make_unique<CMoneyCell>(static_cast<f32>(loan.amount)));
  row->AddCell(std::make_unique<CPercentCell>(static_cast<f32>(loan.interest)));
  // The yearly interest in whole ducats times the rate, then scaled.
  const i64 product = static_cast<i64>(loan.amount) * static_cast<i64>(loan.interest);
  row->AddCell(std::make_unique<CMoneyCell>(static_cast<f32>(static_cast<f64>(product) * 0.01)));
  row->AddCell(std::make_unique<CTextCell>(DueDateText(loan.expiryDate.month, loan.expiryDate.year)));
  AddRow(std::move(row));
}

void CLoansPage::OnShow() {
  const CCountry* local = YearReportCountry();
  if (local) {
    const u32 me = local->GetCountryId();
    // The player's own debts come first, whoever the lender is.
    EachLoan(*local, [&](const CLoan& loan) { AddLoanRow(loan, me); });
    // Then what the player has lent to others.
    for (u32 id = 0; id <= kLastLendingCountry; ++id) {
      // Loans are kept in the borrower's list, so finding what the player has lent means going
      // through the lists of all the ids from 0 to 98.
      const CCountry* borrower = GetCountry(id);
      if (!borrower) continue;
      EachLoan(*borrower, [&](const CLoan& loan) {
        // The kind has to match as well as the id, since an id of another kind could carry the
        // same number.
        if (!loan.IsBankLoan() && loan.lender.kind == IdKind::kCountry && loan.lender.id == me) AddLoanRow(loan, id);
      });
    }
  }
  CYearReportTablePage::OnShow();
}

// --- maintenance ---------------------------------------------------------------

CMaintenancePage::CMaintenancePage() : CYearReportTablePage(YearReportText("EYRMAINTENANCE"), 140) {
  pageNumber = 15;
  AddEconomyColumns<3>(*this, {{{"EYRCATEGORY", 0}, {"EYRCURRENTNUM", 0}, {"EYRCOST", 0}}});
}

void CMaintenancePage::OnShow() {
  const CCountry* local = YearReportCountry();
  if (local) {
    using Upkeep = f64 (CCountry::*)() const;
    // Ties together what one row needs: the symbol shown, the index into unitCounts and the member
    // function that gives the upkeep. The three must speak of the same arm, as nothing else links
    // them.
    struct Line {
      i32 symbol;
      u32 arm;
      Upkeep upkeep;
    };
    // The rows appear in this order. Another arm needs one more line here, with the array size
    // raised to match.
    static constexpr std::array<Line, 6> kLines = {{
        {29, kInfantry, &CCountry::GetInfantryMaintenance},
        {30, kCavalry, &CCountry::GetCavalryMaintenance},
        {31, kArtillery, &CCountry::GetArtilleryMaintenance},
        {32, kWarships, &CCountry::GetWarshipMaintenance},
        {33, kGalleys, &CCountry::GetGalleyMaintenance},
        {34, kTransports, &CCountry::GetTransportMaintenance},
    }};
    for (const Line& line : kLines) {
      auto row = std::make_unique<CTableRow>(*this, 3);
      row->AddCell(std::make_unique<CSymbolCell>(line.symbol));
      // The units in service only, not those still being raised.
      row->AddCell(std::make_unique<CNumberCell>(static_cast<f32>(local->unitCounts[line.arm])));
      // The upkeep is called through the member pointer on the local country; the outer brackets
      // are needed because the call binds tighter than the pointer access.
      row->AddCell(std::make_unique<CNumberCell>(static_cast<f32>((local->*line.upkeep)())));
      AddRow(std::move(row));
    }
  }
  CYearReportTablePage::OnShow();
}

}  // namespace qz
