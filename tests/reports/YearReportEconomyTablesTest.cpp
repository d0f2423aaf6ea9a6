// The economy and diplomacy chapters' tables: income and expense shares,
// province values, trade shares, loans and their dates, the symbol and
// fortress cells, months from saves, the friends and enemies tables with
// their claims and row clicks, and the alliance and war lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "YearReportTablesFixture.h"
#include "core/events/EventTypes.h"
#include "core/files/TextFormat.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/Loan.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/object/TagTable.h"
#include "reports/yearreport/DiplomacyPages.h"
#include "reports/yearreport/EconomyTablePages.h"
#include "reports/yearreport/EstablishmentPages.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/Widget.h"
#include "world/map/MapConstants.h"
#include "world/provinces/TradeGoods.h"

namespace qz::test {
namespace {

using EconomyTables = YearReportTablesTest;

// --- income and expenses ------------------------------------------------------

TEST_F(EconomyTables, WithoutIncomeThisYearEachShareIsTheCategorysOwnAmount) {
  england_->ledger->AddIncome(0, 30.0f);
  // The two amounts cancel out, so the year's total is zero and no share of it can be worked out.
  // Each row then shows its own amount with the percent sign: 30 and -30.
  england_->ledger->AddIncome(2, -30.0f);
  CIncomeTablePage page;
  page.OnShow();
  // Every category has a row, also the nine to which nothing was added.
  ASSERT_EQ(page.RowCount(), 11);
  // Rows sort by the first column, the category's name: find them by name.
  for (i32 r = 0; r < page.RowCount(); ++r) {
    const std::string name = Cell(page, r, 0);
    if (name == std::string("%000") + IncomeCategoryText(0)) { EXPECT_EQ(Cell(page, r, 3), "%00030\\%"); }
    if (name == std::string("%000") + IncomeCategoryText(2)) { EXPECT_EQ(Cell(page, r, 3), "%000-30\\%"); }
  }
}

TEST_F(EconomyTables, AShareIsThePartOfTheYearsTotalAndTheSharesAddUpToAHundred) {
  england_->ledger->AddIncome(0, 50.0f);
  england_->ledger->AddIncome(1, 150.0f);
  CIncomeTablePage income;
  income.OnShow();
  bool found = false;
  for (i32 r = 0; r < income.RowCount(); ++r) {
    if (Cell(income, r, 0) != std::string("%000") + IncomeCategoryText(0)) continue;
    found = true;
    EXPECT_EQ(Cell(income, r, 2), "%00050 $");
    // 50 of 50 + 150 = 200 is a quarter.
    EXPECT_EQ(Cell(income, r, 3), "%00025\\%");
  }
  // Without this check a table in which the category's row is missing would pass, as the loop
  // would compare nothing.
  EXPECT_TRUE(found);
  ASSERT_NE(income.TotalRow(), nullptr);
  EXPECT_EQ(income.TotalRow()->Cell(2)->text, "%000200 $");
  EXPECT_EQ(income.TotalRow()->Cell(3)->text, "%000100\\%");

  england_->ledger->AddExpense(14, 20.0f);
  england_->ledger->AddExpense(3, 60.0f);
  CExpenseTablePage expense;
  expense.OnShow();
  // Category 14 is the last of the fifteen. The two expenses are 20 and 60, so the total is 80 and
  // the shares behind the hundred are 25 and 75.
  EXPECT_EQ(expense.RowCount(), 15);
  ASSERT_NE(expense.TotalRow(), nullptr);
  EXPECT_EQ(expense.TotalRow()->Cell(3)->text, "%000100\\%");
  EXPECT_EQ(expense.TotalRow()->Cell(2)->text, "%00080 $");
}

// --- trade ---------------------------------------------------------------------

TEST(TradeShares, FreePlacesCountToThePlayerFromSixMerchants) {
  struct Case {
    f32 ours;
    u32 total;
    f32 shownOurs, shownOthers;
  };
  // 8 of 10: (8 + 10 free) x 5 and 2 x 5; 4 of 10: 4 x 5 and (6 + 10) x 5.
  const Case cases[] = {{8, 10, 90, 10}, {4, 10, 20, 80}, {0, 10, 0, 100}, {6, 6, 100, 0}, {0, 0, 0, 100}};
  for (const Case& c : cases) {
    // A centre has 20 places worth 5 percent each, and one side takes the free ones with its own.
    // At 6 of 6 the player gets (6 + 14) x 5 = 100; at 0 of 0 all twenty go to the others. Both
    // shares therefore add up to a hundred in each case.
    const TradeShares shares = ShareOfCentre(c.ours, c.total);
    EXPECT_FLOAT_EQ(shares.ours, c.shownOurs) << c.ours << " of " << c.total;
    EXPECT_FLOAT_EQ(shares.others, c.shownOthers) << c.ours << " of " << c.total;
    EXPECT_FLOAT_EQ(shares.ours + shares.others, 100.0f);
  }
}

// --- loans ---------------------------------------------------------------------

CLoan* AddLoan(CCountry& borrower, const CObjectId& lender, i32 amount, u32 interest, CGameDate due) {
  // The loan is handed to the borrower's list and not deleted in these tests; the pointer returned
  // is for looking at only.
  auto* loan = new CLoan(CountryId(borrower.GetCountryId()));
  loan->lender = lender;
  loan->amount = amount;
  loan->interest = interest;
  loan->expiryDate = due;
  borrower.loans.AddTail(loan);
  return loan;
}

TEST_F(EconomyTables, LoansShowTheBankTheDueMonthAndWhatThePlayerLent) {
  // Months count from zero, so 4 is May here and 11 in the next loan is December.
  AddLoan(*england_, kBankId, 250, 7, {0, 4, 1550});
  AddLoan(*france_, CountryId(england_->GetCountryId()), 100, 12, {3, 11, 1551});
  AddLoan(*france_, kBankId, 999, 9, {0, 0, 1552});  // France's own: not the player's
  CLoansPage page;
  page.OnShow();
  // England appears as the borrower in one loan and as the lender in the other. The third loan is
  // between France and the bank and has to stay out.
  ASSERT_EQ(page.RowCount(), 2);
  // Sorted by the lender's name: the bank's word and England's name.
  for (i32 r = 0; r < 2; ++r) {
    if (Cell(page, r, 0) == Text("EYRBANK")) {
      EXPECT_EQ(Cell(page, r, 1), std::string("%000") + CountryDisplayName(england_->GetCountryId()));
      EXPECT_EQ(Cell(page, r, 2), "%000250 $");
      EXPECT_EQ(Cell(page, r, 3), "%0007\\%");
      EXPECT_EQ(Cell(page, r, 4), "%00018 $");  // 250 x 7 = 1750, x 0.01 = 17.5, shown to the even 18
      EXPECT_EQ(Cell(page, r, 5), Text("MAYS") + " 1550");
    } else {
      // The first column is the lender and the second the borrower, so the names stand the other
      // way round from the bank's loan. The interest is 100 x 12 / 100 = 12.
      EXPECT_EQ(Cell(page, r, 0), std::string("%000") + CountryDisplayName(england_->GetCountryId()));
      EXPECT_EQ(Cell(page, r, 1), std::string("%000") + CountryDisplayName(france_->GetCountryId()));
      EXPECT_EQ(Cell(page, r, 4), "%00012 $");
      EXPECT_EQ(Cell(page, r, 5), Text("DEC") + " 1551");
    }
  }
}

TEST_F(EconomyTables, AMonthFromASaveCountsOnAndAStrangeLenderIsNamedMin) {
  struct Case {
    i32 month;
    const char* key;
  };
  // Months are brought into 0 to 11 by whole years: 16 - 12 = 4, -8 + 12 = 4, -1 + 12 = 11, and
  // 127 - 120 = 7. A plain remainder of a negative number would stay negative and point outside
  // the names.
  for (const Case& c : {Case{4, "MAYS"}, Case{16, "MAYS"}, Case{-8, "MAYS"}, Case{-1, "DEC"}, Case{127, "AUG"}}) {
    EXPECT_STREQ(ShortMonthText(c.month), TextDB().GetText(c.key)) << c.month;
    EXPECT_EQ(DueDateText(c.month, 1600), std::string(TextDB().GetText(c.key)) + " 1600");
  }
  EXPECT_STREQ(LongMonthText(14), TextDB().GetText("MARCH"));
  CLoan stranger(CountryId(england_->GetCountryId()));
  // The lender is of the right kind, but its number names no country; the one below is of a kind
  // that does not lend at all. Both end in the same fallback word.
  stranger.lender = {IdKind::kCountry, 4000};
  EXPECT_STREQ(LenderText(stranger), TextDB().GetText("MIN"));
  stranger.lender = {IdKind::kHostManager, 5};
  EXPECT_STREQ(LenderText(stranger), TextDB().GetText("MIN"));
  stranger.lender = kBankId;
  EXPECT_STREQ(LenderText(stranger), TextDB().GetText("EYRBANK"));
}

// --- province values -----------------------------------------------------------

TEST_F(EconomyTables, AProvinceWithASettlementHasAValueRowWithItsGoodsSymbol) {
  CGoods wine("WINE", 10);
  CProvince& post = Owned(31, "Postbury");
  PostIn(post, 2.0f);
  post.goods = &wine;
  Owned(32, "Emptyfield");  // neither city nor post
  CProvince& town = Owned(33, "Townham");
  CityIn(town, 3000.0f);
  CProvinceValuePage page;
  page.OnShow();
  // The province with neither city nor post is left out, though England owns it too.
  EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"%000Postbury", "%000Townham"}));
  const CTableCell* goods = page.Row(0)->Cell(4);
  ASSERT_TRUE(goods->HasSymbol());
  EXPECT_EQ(goods->GetSymbol(), 17);  // wine, the 17th goods of the strip
  EXPECT_EQ(page.Row(1)->Cell(4)->GetSymbol(), 0);
  // The tooltip of the row's symbol names the goods.
  ClearScreen();
  // The page is drawn before the row's position is used for the tooltip.
  page.DrawPage(Back());
  const CTableRow& row = *page.Row(0);
  EXPECT_STREQ(page.GetRolloverText(row.x + 10, row.y + 5), TextDB().GetText("_EYRSYMBOL_WINE_ROLLOVER_"));
}

// The production column is a year of the monthly production: a gold
// province of value 4 and gold value 6 makes 6 x 4 / 12 = 2 a month, 24 a
// year; blockaded, half of it, 12.
TEST_F(EconomyTables, TheProductionColumnShowsTwelveMonthsOfProduction) {
  CGoods gold("GOLD", 2);
  CProvince& mine = Owned(34, "Minehill");
  mine.goods = &gold;
  mine.goldValue = 6;
  CityIn(mine, 2000.0f).value = 4.0f;
  {
    CProvinceValuePage page;
    page.OnShow();
    ASSERT_EQ(page.RowCount(), 1);
    EXPECT_EQ(Cell(page, 0, 3), "%00024 $");
  }
  mine.blockaded = 1;
  // A new page is made for the blockaded province, so its figures cannot be left over from the
  // first.
  CProvinceValuePage page;
  page.OnShow();
  EXPECT_EQ(Cell(page, 0, 3), "%00012 $");
  // Provinces are shared by the tests, so the changed values are put back.
  mine.blockaded = 0;
  mine.goldValue = 0;
}

// A row for each centre of trade: its province's name, the player's and the
// others' shares of its 20 places, its value, and what sending a merchant to
// that centre's province costs the player.
TEST_F(EconomyTables, TradeRowsShowSharesValueAndTheMerchantCostOfTheCentresProvince) {
  CentresOfTrade().Clear();
  const u32 eng = england_->GetCountryId();
  // Two lands nobody holds; the first then becomes England's, which makes
  // its merchant cost differ, so that each row must show its own province's.
  u32 near = 0, far = 0;
  // The provinces are searched for and not named by number, so the test does not rest on one map.
  // The first match goes into near and the second into far, which ends the loop.
  for (u32 id = 1; id <= kLastMapProvince && far == 0; ++id) {
    const CProvince& p = GetProvince(id);
    if (!p.IsLand() || p.owner || p.cot) continue;
    (near == 0 ? near : far) = id;
  }
  ASSERT_NE(far, 0u);
  CCentreOfTrade* leading = CentresOfTrade().AddCentreOfTrade(near);
  CCentreOfTrade* trailing = CentresOfTrade().AddCentreOfTrade(far);
  ASSERT_TRUE(leading && trailing);
  Owned(near, "Marketon");
  // With equal costs, a page that used one province's cost for both rows would pass unnoticed.
  ASSERT_NE(england_->GetMerchantCost(near), england_->GetMerchantCost(far));
  leading->merchants[eng] = std::make_unique<CCOTMerchant>();
  leading->merchants[eng]->level = 6.0f;  // 6 of 10: (6 + 10 free) x 5 = 80, 4 x 5 = 20
  // The total is set by hand: England's six merchants are the only ones entered by country, and
  // the other four exist in this number alone.
  leading->merchantTotal = 10;
  leading->value = 40.0f;
  trailing->merchants[eng] = std::make_unique<CCOTMerchant>();
  trailing->merchants[eng]->level = 2.0f;  // 2 of 10: 2 x 5 = 10, (8 + 10 free) x 5 = 90
  trailing->merchantTotal = 10;
  trailing->value = 25.0f;
  CTradePage page;
  page.OnShow();
  ASSERT_EQ(page.RowCount(), 2);
  struct Expected {
    u32 province;
    const char* ours;
    const char* others;
    const char* value;
  };
  for (const Expected& e : {Expected{near, "%00080", "%00020", "%00040 $"}, Expected{far, "%00010", "%00090", "%00025 $"}}) {
    const std::string name = std::string("%000") + GetProvince(e.province).GetName();
    i32 row = -1;
    // The row is looked up by name, since the table's sorting decides where it stands; -1 means
    // that no row has the name.
    for (i32 r = 0; r < page.RowCount(); ++r) row = Cell(page, r, 0) == name ? r : row;
    ASSERT_GE(row, 0) << name;
    EXPECT_EQ(Cell(page, row, 1), e.ours);
    EXPECT_EQ(Cell(page, row, 2), e.others);
    EXPECT_EQ(Cell(page, row, 3), e.value);
    // The page shows whole money, so the cost is cut to an integer before it is compared.
    const i32 cost = static_cast<i32>(england_->GetMerchantCost(e.province));
    EXPECT_EQ(Cell(page, row, 4), "%000" + std::to_string(cost) + " $") << name;
  }
  ASSERT_NE(page.TotalRow(), nullptr);
  // The total of the value column: 40 + 25.
  EXPECT_EQ(page.TotalRow()->Cell(3)->text, "%00065 $");
  // The list of centres is shared by the tests, so it is left empty.
  CentresOfTrade().Clear();
}

// One row per arm in service: its symbol, how many serve and their monthly
// upkeep; an arm nobody serves in costs nothing.
TEST_F(EconomyTables, TheMaintenancePageHasARowPerArmWithItsCountAndUpkeep) {
  // Counts, arms and upkeeps are in one order, and the symbols 29 to 34 follow it too: symbol 31
  // is entry 2, the artillery. Reordering one list means reordering the others.
  const std::array<i32, 6> counts = {5000, 0, 2, 3, 0, 1};
  const u32 arms[6] = {kInfantry, kCavalry, kArtillery, kWarships, kGalleys, kTransports};
  for (std::size_t i = 0; i < 6; ++i) england_->unitCounts[arms[i]] = counts[i];
  CMaintenancePage page;
  page.OnShow();
  ASSERT_EQ(page.RowCount(), 6);
  const f64 upkeeps[6] = {england_->GetInfantryMaintenance(), england_->GetCavalryMaintenance(),
                          england_->GetArtilleryMaintenance(), england_->GetWarshipMaintenance(),
                          england_->GetGalleyMaintenance(), england_->GetTransportMaintenance()};
  for (i32 r = 0; r < page.RowCount(); ++r) {
    const i32 symbol = page.Row(r)->Cell(0)->GetSymbol();
    // The symbol becomes an index into the arrays below, so its range has to hold before it is
    // used.
    ASSERT_TRUE(symbol >= 29 && symbol <= 34) << symbol;
    const std::size_t arm = static_cast<std::size_t>(symbol - 29);
    EXPECT_EQ(Cell(page, r, 1), "%000" + std::to_string(counts[arm])) << symbol;
    const f64 shown = page.Row(r)->Cell(2)->GetValue();
    // The cell's value may be less exact than the f64 of the country. The margin is 0.0001 up to
    // an upkeep of 1 and grows with larger amounts.
    EXPECT_NEAR(shown, upkeeps[arm], 1e-4 * std::max(1.0, upkeeps[arm])) << symbol;
    if (counts[arm] == 0) { EXPECT_EQ(Cell(page, r, 2), "%0000") << symbol; }
  }
  // This keeps the comparison above from passing with nothing but zeros on both sides.
  EXPECT_GT(upkeeps[0], 0.0);
  for (const u32 arm : arms) england_->unitCounts[arm] = 0;
}

// --- cells ---------------------------------------------------------------------

TEST(YearReportCells, FortressWordsAndStrengths) {
  struct FortCase {
    f32 level;
    const char* key;
  };
  // The words cover levels 0 to 6. Anything outside falls back to the word for 0, including 1e30,
  // which no integer type here could hold.
  for (const FortCase& c : {FortCase{0, "EYRFORT0"}, FortCase{1, "EYRFORT1"}, FortCase{6, "EYRFORT6"},
                            FortCase{7, "EYRFORT0"}, FortCase{-3, "EYRFORT0"}, FortCase{1e30f, "EYRFORT0"}}) {
    EXPECT_STREQ(FortLevelKey(c.level), c.key) << c.level;
  }
  struct StrengthCase {
    f32 strength;
    const char* shown;
  };
  // Strengths are rounded up: 1500.2 becomes 1501, a whole 3000 stays, and -0.5 becomes 0. A value
  // that is not a number is shown as 0.
  for (const StrengthCase& c : {StrengthCase{999.5f, "%0001000"}, StrengthCase{1500.2f, "%0001501"},
                                StrengthCase{3000.0f, "%0003000"}, StrengthCase{-0.5f, "%0000"},
                                StrengthCase{std::numeric_limits<f32>::quiet_NaN(), "%0000"}}) {
    EXPECT_EQ(StrengthCell(c.strength)->text, c.shown) << c.strength;
  }
  // Held inside the integer range, not wrapped round to a negative number.
  EXPECT_GT(StrengthCell(1e30f)->GetValue(), 2.0e9f);
  EXPECT_LT(StrengthCell(-1e30f)->GetValue(), -2.0e9f);
}

// A page of one column to sort, one row per value.
class OneColumnTable : public CYearReportTablePage {
 public:
  OneColumnTable() : CYearReportTablePage("Sorting", 100) {
    SetHeaderFont("gfx\\fonts\\garamond14bold.bmp");
    AddTextColumn("Value", 0, "");
    // The second column holds the number a row was added under, so Orders() can tell after sorting
    // where each row came from, even among rows of equal value.
    AddTextColumn("Order", 0, "");
  }
  void Add(std::unique_ptr<CTableCell> cell, i32 order) {
    auto row = std::make_unique<CTableRow>(*this, 2);
    row->AddCell(std::move(cell));
    row->AddCell(std::make_unique<CNumberCell>(static_cast<f32>(order)));
    AddRow(std::move(row));
  }
  std::vector<i32> Orders() const {
    std::vector<i32> orders;
    // The cell's number is read, not its text, which carries the display prefix.
    for (i32 i = 0; i < RowCount(); ++i) orders.push_back(static_cast<i32>(Row(i)->Cell(1)->value));
    return orders;
  }
};

TEST_F(EconomyTables, SortingByEachKindOfCellKeepsEqualRowsInTheirOrder) {
  using Maker = std::unique_ptr<CTableCell> (*)(i32);
  struct Case {
    const char* kind;
    Maker make;
  };
  // Values 2, 1, 2, 1: ascending gives the rows 1, 3, 0, 2.
  const Case cases[] = {
      {"text", [](i32 v) -> std::unique_ptr<CTableCell> { return std::make_unique<CTextCell>(v == 1 ? "a" : "b"); }},
      {"number", [](i32 v) -> std::unique_ptr<CTableCell> { return std::make_unique<CNumberCell>(v); }},
      {"money", [](i32 v) -> std::unique_ptr<CTableCell> { return std::make_unique<CMoneyCell>(v); }},
      {"percent", [](i32 v) -> std::unique_ptr<CTableCell> { return std::make_unique<CPercentCell>(v); }},
      {"symbol", [](i32 v) -> std::unique_ptr<CTableCell> { return std::make_unique<CSymbolCell>(v); }},
      {"fortress", [](i32 v) -> std::unique_ptr<CTableCell> { return std::make_unique<CFortLevelCell>(v * 3.0f); }},
  };
  for (const Case& c : cases) {
    OneColumnTable table;
    const i32 values[] = {2, 1, 2, 1};
    for (i32 i = 0; i < 4; ++i) table.Add(c.make(values[i]), i);
    table.OnShow();
    EXPECT_EQ(table.Orders(), (std::vector<i32>{1, 3, 0, 2})) << c.kind;
    // Showing the table again must not disturb rows that are already in order.
    table.OnShow();
    EXPECT_EQ(table.Orders(), (std::vector<i32>{1, 3, 0, 2})) << c.kind << " again";
    // Largest first, and equal rows still in the order they were built:
    // the descending order is not the ascending one read backwards.
    table.sortAscending = 0;
    table.OnShow();
    // The rows with 2 were added as 0 and 2, those with 1 as 1 and 3. Reading the ascending order
    // 1, 3, 0, 2 backwards would give 2, 0, 3, 1 and turn the equal rows round.
    EXPECT_EQ(table.Orders(), (std::vector<i32>{0, 2, 1, 3})) << c.kind << " descending";
    table.OnShow();
    EXPECT_EQ(table.Orders(), (std::vector<i32>{0, 2, 1, 3})) << c.kind << " descending again";
  }
  // The fortress column follows the level, not the word: "None" (0) before
  // "Castle" (3) before "Bastion" (6) whatever the words' letters.
  OneColumnTable forts;
  for (const auto& [level, order] : {std::pair{6.0f, 0}, std::pair{0.0f, 1}, std::pair{3.0f, 2}}) {
    forts.Add(std::make_unique<CFortLevelCell>(level), order);
  }
  forts.OnShow();
  // The levels were added as 6, 0, 3 under the orders 0, 1, 2, so rising levels give 1, 2, 0.
  EXPECT_EQ(forts.Orders(), (std::vector<i32>{1, 2, 0}));
  EXPECT_EQ(forts.Row(2)->Cell(0)->text, Text("EYRFORT6"));
}

// --- diplomacy -------------------------------------------------------------------

TEST_F(EconomyTables, AClaimShowsPermanentOrTheMonthItEnds) {
  CRelation relation;
  EXPECT_EQ(CasusBelliText(relation), TextDB().GetText("EYRNOPES"));
  relation.permanentCasusBelli = 1;
  EXPECT_EQ(CasusBelliText(relation), TextDB().GetText("EYRPERMANENT"));
  relation.permanentCasusBelli = 0;
  // With this claim alone the text is still the permanent one; a month is shown once the claim of
  // the year 2000 is added below.
  relation.casusBelli.push_back({1, 0, {0, 2, 2001}});
  EXPECT_EQ(CasusBelliText(relation), TextDB().GetText("EYRPERMANENT"));
  relation.casusBelli.push_back({1, 0, {0, 14, 2000}});  // month 14 of a save: March
  EXPECT_EQ(CasusBelliText(relation), std::string(TextDB().GetText("MARCH")) + " 2000");
}

TEST_F(EconomyTables, MembersJoinWithCommasAndTheWordBeforeTheLast) {
  const u32 eng = england_->GetCountryId(), fra = france_->GetCountryId();
  const std::string a = CountryDisplayName(eng), b = CountryDisplayName(fra);
  const u32 third = TagToCountryId("SCO");
  const std::string c = CountryDisplayName(third);
  const std::string andWord = TextDB().GetText("INVAND");
  EXPECT_EQ(MemberLine({eng}), a);
  EXPECT_EQ(MemberLine({eng, fra}), a + andWord + b);
  // A comma parts the members except before the last, where the word stands instead. The word is
  // joined without added spaces, so it has to bring its own.
  EXPECT_EQ(MemberLine({eng, fra, third}), a + ", " + b + andWord + c);
  EXPECT_EQ(MemberLine({}), "");
  // A hundred members: the line grows to hold them all.
  std::vector<u32> many(100, eng);
  // This is a lower bound: the hundred names alone need this much, and the commas come on top.
  EXPECT_GE(MemberLine(many).size(), 100 * a.size());
}

TEST_F(EconomyTables, OnlyMilitaryAlliancesAreListedEachInThreeLines) {
  // The lists are shared by the tests, so an alliance left by another one would add lines here.
  ClearDiplomacyLists();
  {
    CAlliancesPage empty;
    empty.OnShow();
    ASSERT_NE(empty.Box(), nullptr);
    // Without alliances the page still makes its box, but puts nothing in it.
    EXPECT_EQ(empty.Box()->LineCount(), 0);
  }
  auto* military = new CAlliance;
  military->type = alliance_type::kMilitary;
  military->members = {england_->GetCountryId(), france_->GetCountryId()};
  military->expiry = {0, 2, 1510};
  auto* dynastic = new CAlliance;
  dynastic->type = alliance_type::kDynastic;
  // The members are the same as in the military alliance, so the type is all that can keep this
  // one off the page.
  dynastic->members = {england_->GetCountryId(), france_->GetCountryId()};
  DiplomacyLists().alliances.AddTail(military);
  DiplomacyLists().alliances.AddTail(dynastic);
  CAlliancesPage page;
  page.OnShow();
  // A spacer, the expiry, the members and a spacer.
  EXPECT_EQ(page.Box()->LineCount(), 4);
  // No percent sign may be left in the line, which shows that the month and the year filled both
  // places of the text.
  EXPECT_EQ(FormatText(TextDB().GetText("EYRALEXPIRY"), {TextDB().GetText("MARCH"), 1510}).find("%"),
            std::string::npos);
  ClearDiplomacyLists();
}

std::vector<std::string> TextPageLines(const CYearReportTextPage& page) {
  std::vector<std::string> texts;
  for (i32 i = 0; page.Box() && i < page.Box()->LineCount(); ++i) {
    const auto* label = dynamic_cast<const CTextLabel*>(page.Box()->Line(i));
    texts.push_back(label ? label->GetText() : "(other)");
  }
  return texts;
}

// A war's line: the word for war, the attackers, the word for against and
// the defenders, then a spacer.
TEST_F(EconomyTables, AWarNamesItsAttackersAgainstItsDefenders) {
  ClearDiplomacyLists();
  CCountry& scotland = Major("SCO");
  auto* war = new CWar;
  // A side has to be set before its members can be filled in: true makes the attackers, false the
  // defenders.
  war->SetSide(true, std::make_unique<CAlliance>());
  war->SetSide(false, std::make_unique<CAlliance>());
  war->attackers->members = {england_->GetCountryId()};
  war->defenders->members = {france_->GetCountryId(), scotland.GetCountryId()};
  DiplomacyLists().wars.AddTail(war);
  CWarsPage page;
  page.OnShow();
  // Spaces are put round the words for war and against, while the word between the two defenders
  // brings its own.
  const std::string line = std::string(TextDB().GetText("EYRWAR")) + " " + CountryDisplayName(england_->GetCountryId()) +
                           " " + TextDB().GetText("EYRALAGAINST") + " " + CountryDisplayName(france_->GetCountryId()) +
                           TextDB().GetText("INVAND") + CountryDisplayName(scotland.GetCountryId());
  const std::vector<std::string> texts = TextPageLines(page);
  // The size is asserted first because the next lines index both texts.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], line);
  EXPECT_EQ(texts[1], "\n");
  ClearDiplomacyLists();
}

TEST_F(EconomyTables, FriendsRowsLookOutwardsAndAClickShowsThatCountrysFriends) {
  CCountry& scotland = Major("SCO");
  const u32 eng = england_->GetCountryId(), fra = france_->GetCountryId(), sco = scotland.GetCountryId();
  // Each relation is set on one side only. If the page read the other country's view of the
  // displayed one, these marks would not show.
  england_->relations->At(fra)->militaryAlliance = 1;
  england_->relations->At(sco)->permanentCasusBelli = 1;
  france_->relations->At(sco)->dynasticAlliance = 1;
  CFriendsPage page;
  EXPECT_EQ(page.displayedCountry, eng);
  EXPECT_EQ(page.title, FormatText(TextDB().GetText("EYRFRIEND"), {CountryDisplayName(eng)}));
  page.OnShow();
  // The displayed country has no row of its own, so three countries make two rows.
  ASSERT_EQ(page.RowCount(), 2);
  for (i32 r = 0; r < 2; ++r) {
    const bool isFrance = Cell(page, r, 0) == std::string("%000") + CountryDisplayName(fra);
    EXPECT_EQ(Cell(page, r, 2), Text(isFrance ? "EYRYES" : "EYRNOPES"));
    EXPECT_EQ(Cell(page, r, 5), Text(isFrance ? "EYRNOPES" : "EYRPERMANENT"));
  }
  // A click on France's row shows France's friends.
  i32 franceRow = Cell(page, 0, 0) == std::string("%000") + CountryDisplayName(fra) ? 0 : 1;
  page.HandleEvent(*MakeInput(CQZEVT_MOUSEMOVE, 0, 0));  // places the box
  const i32 x = page.GetX() + 10;
  // A row is 20 pixels high below the header; the extra 10 puts the click in the middle of it.
  const i32 y = page.GetY() + CYearReportTablePage::kHeaderHeight + 20 * franceRow + 10;
  InputState().mouse = {x, y};
  page.HandleEvent(*MakeInput(CQZEVT_MOUSELBUP, x, y));
  EXPECT_EQ(page.displayedCountry, fra);
  // The click has rebuilt the rows, so the page must not hold on to the row that was clicked.
  EXPECT_EQ(page.ClickedRow(), nullptr);
  EXPECT_EQ(page.title, FormatText(TextDB().GetText("EYRFRIEND"), {CountryDisplayName(fra)}));
  ASSERT_EQ(page.RowCount(), 2);
  for (i32 r = 0; r < 2; ++r) {
    const bool isScotland = Cell(page, r, 0) == std::string("%000") + CountryDisplayName(sco);
    EXPECT_EQ(Cell(page, r, 3), Text(isScotland ? "EYRYES" : "EYRNOPES"));
  }
  // France ceases to exist: the page shows the player's friends again.
  page.OnHide();
  // France's slot is emptied, so neither france_ nor its relations may be used after this line.
  ClearCountrySlot(fra);
  page.OnShow();
  EXPECT_EQ(page.displayedCountry, eng);
  // Of the two other countries only Scotland is left.
  EXPECT_EQ(page.RowCount(), 1);
}

TEST_F(EconomyTables, EnemiesListEveryOtherCountryAndAClickRebuildsThePage) {
  CCountry& scotland = Major("SCO");
  const u32 eng = england_->GetCountryId(), sco = scotland.GetCountryId();
  // The war is entered on Scotland's side, the other way round from the friends page: a row here
  // shows how that country stands towards the displayed one.
  scotland.relations->At(eng)->atWar = 1;
  CEnemiesPage page;
  page.OnShow();
  // Both countries are listed although only Scotland is at war; the columns tell them apart.
  ASSERT_EQ(page.RowCount(), 2);
  for (i32 r = 0; r < 2; ++r) {
    const bool isScotland = Cell(page, r, 0) == std::string("%000") + CountryDisplayName(sco);
    EXPECT_EQ(Cell(page, r, 1), Text(isScotland ? "EYRYES" : "EYRNOPES"));
  }
  page.HandleEvent(*MakeInput(CQZEVT_MOUSEMOVE, 0, 0));
  const i32 x = page.GetX() + 10, y = page.GetY() + CYearReportTablePage::kHeaderHeight + 10;
  InputState().mouse = {x, y};
  page.HandleEvent(*MakeInput(CQZEVT_MOUSELBUP, x, y));
  // Unlike on the friends page, a click keeps the player's own country. The rows are built again,
  // and two rows, not four, show that the old ones were removed first.
  EXPECT_EQ(page.displayedCountry, eng);
  EXPECT_EQ(page.RowCount(), 2);
  EXPECT_EQ(page.ClickedRow(), nullptr);
}

}  // namespace
}  // namespace qz::test
