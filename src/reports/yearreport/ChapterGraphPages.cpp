/*
 * Supplies the figures behind the graph pages of the yearly report. Most pages answer one number
 * for whichever country they are asked about, taken from its current state. The income and expense
 * pages instead hold a line for each ledger category of the local player's country, add a point to
 * each line when a year is sampled, and read their lines back by category key. Each constructor
 * sets the page's title text and number.
 */
#include "reports/yearreport/ChapterGraphPages.h"

#include "country/economy/Ledger.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "game/GameGlobals.h"
#include "platform/pictures/Palette.h"

namespace qz {
namespace {

CCountry* LocalCountry() { return GetCountry(LocalPlayerCountryId()); }

// Drops the fraction, so 2.9 becomes 2.
i32 WholeCount(f32 count) { return static_cast<i32>(count); }

u16 PaletteColour(const char* palette, u32 index) {
  const CPalette* colours = GetPalette(palette);
  // A palette that cannot be had gives 0xFFFF, so the line still has a colour.
  return colours ? static_cast<u16>(colours->normal[index]) : u16{0xFFFF};
}

// Value and key share the index i, so keyOf must list the categories in the order of the array. A
// category without a line on the page is skipped.
template <std::size_t N>
void SampleCategories(CYearReportGraphPage& page, const std::array<f32, N>& year, const char* (*keyOf)(u32)) {
  for (u32 i = 0; i < N; ++i) {
    if (CGraphSeries* series = page.FindSeries(keyOf(i))) series->Append(year[i]);
  }
}

std::string IncomeKeyName(const char* key) {
  for (u32 i = 0; i < kIncomeCategories; ++i) {
    // Compares the text; a plain == on the two pointers would compare addresses. An unknown key
    // gives an empty name.
    if (std::string_view(IncomeCategoryKey(i)) == key) return key;
  }
  return {};
}

std::string ExpenseKeyName(const char* key) {
  for (u32 i = 0; i < kExpenseCategories; ++i) {
    if (std::string_view(ExpenseCategoryKey(i)) == key) return key;
  }
  return {};
}

// Level names come from the local player's own track, whichever countries the graph shows. Without
// a local country or a name, the prefix is returned alone.
std::string LevelLabel(CTechnology& (CCountry::*track)(), i32 value) {
  CCountry* local = LocalCountry();
  const char* name = local ? (local->*track)().LevelName(value) : nullptr;
  return "%000" + std::string(name ? name : "");
}

}  // namespace

// Adds the researched share of the next level to the level: level 5 with 300 of 1200 points gives
// 5.25. The casts come before the division, which would otherwise cut the share to 0, and a cost
// of 0 returns the bare level.
f32 FractionalLevel(const CTechnology& track) {
  const i32 cost = track.ResearchCost();
  const f32 level = static_cast<f32>(track.GetLevel());
  if (cost == 0) return level;
  return level + static_cast<f32>(track.researchPoints) / static_cast<f32>(cost);
}

CVictoryPointsGraphPage::CVictoryPointsGraphPage() : CCountryGraphPage(YearReportText("EYRVP")) { pageNumber = 0; }

// The measure follows the game type while the title stays the same: a province count, a mission
// percentage or the victory points.
f32 CVictoryPointsGraphPage::GetCountryValue(CCountry& country) const {
  switch (GameType()) {
    case game_type::kDeathmatch: return static_cast<f32>(country.provinceCounter);
    case game_type::kScenarioMissions: return country.missionPercentage;
    default: return country.victoryPointTotal;
  }
}

CWealthGraphPage::CWealthGraphPage() : CCountryGraphPage(YearReportText("EYRWEALTH")) { pageNumber = 4; }

f32 CWealthGraphPage::GetCountryValue(CCountry& country) const {
  if (!country.ledger) return 0.0f;
  const CLedger& ledger = *country.ledger;
  const auto& spent = ledger.ThisYearExpense();
  // Takes only three expense entries off the year's income, not all spending: 500 less 100, 50 and
  // 20 gives 330. The result can be negative.
  return static_cast<f32>(ledger.GetYearIncome()) - spent[0] - spent[1] - spent[kExpenseInterest];
}

CPEGraphPage::CPEGraphPage() : CCountryGraphPage(YearReportText("EYRPE")) { pageNumber = 5; }

f32 CPEGraphPage::GetCountryValue(CCountry& country) const { return FractionalLevel(country.GetInfraTech()); }

CTEGraphPage::CTEGraphPage() : CCountryGraphPage(YearReportText("EYRTE")) { pageNumber = 6; }

f32 CTEGraphPage::GetCountryValue(CCountry& country) const { return FractionalLevel(country.GetTradeTech()); }

CInflationGraphPage::CInflationGraphPage() : CCountryGraphPage(YearReportText("EYRINFLATION")) { pageNumber = 7; }

f32 CInflationGraphPage::GetCountryValue(CCountry& country) const {
  // Plotted as a percentage of the base price: a factor of 1.25 shows as 125.
  return static_cast<f32>(country.GetPriceFactor() * 100.0);
}

CLandTechGraphPage::CLandTechGraphPage() : CCountryGraphPage(YearReportText("EYRLANDTECH")) { pageNumber = 20; }

f32 CLandTechGraphPage::GetCountryValue(CCountry& country) const { return FractionalLevel(country.GetLandTech()); }

// Labels a whole level by its name, though the plotted values may lie between two levels.
std::string CLandTechGraphPage::FormatValue(i32 value) const { return LevelLabel(&CCountry::GetLandTech, value); }

CNavalTechGraphPage::CNavalTechGraphPage() : CCountryGraphPage(YearReportText("EYRNAVALTECH")) { pageNumber = 21; }

f32 CNavalTechGraphPage::GetCountryValue(CCountry& country) const { return FractionalLevel(country.GetNavalTech()); }

std::string CNavalTechGraphPage::FormatValue(i32 value) const { return LevelLabel(&CCountry::GetNavalTech, value); }

CArmySizeGraphPage::CArmySizeGraphPage() : CCountryGraphPage(YearReportText("EYRARMYSIZE")) { pageNumber = 23; }

f32 CArmySizeGraphPage::GetCountryValue(CCountry& country) const {
  // Artillery is weighted at 1000 each and cut to a whole count first: 2.9 artillery, 500 cavalry
  // and 3000 infantry give 5500.
  const i32 men = 1000 * WholeCount(country.GetArtilleryCount()) + WholeCount(country.GetCavalryCount()) +
                  WholeCount(country.GetInfantryCount());
  return static_cast<f32>(men);
}

CNavySizeGraphPage::CNavySizeGraphPage() : CCountryGraphPage(YearReportText("NAVYSIZE")) { pageNumber = 24; }

f32 CNavySizeGraphPage::GetCountryValue(CCountry& country) const {
  // Each class is cut to whole ships before the sum, so three classes of 1.6 give 3 and not 4.
  const i32 ships = WholeCount(country.GetWarshipCount()) + WholeCount(country.GetGalleyCount()) +
                    WholeCount(country.GetTransportCount());
  return static_cast<f32>(ships);
}

CTerritorySizeGraphPage::CTerritorySizeGraphPage() : CCountryGraphPage(YearReportText("EYRTSIZE")) {
  pageNumber = 29;
}

f32 CTerritorySizeGraphPage::GetCountryValue(CCountry& country) const {
  return static_cast<f32>(static_cast<i32>(country.ownedProvinces.GetCount()));
}

CIncomeGraphPage::CIncomeGraphPage() : CYearReportGraphPage(YearReportText("EYRINCOMES")) {
  pageNumber = 10;
  // The category index also picks the palette entry, so a changed category order changes the
  // colours. The key given to each line is the one SampleYear finds it by.
  for (u32 i = 0; i < kIncomeCategories; ++i) {
    AddSeries(std::make_unique<CGraphSeries>(IncomeCategoryKey(i), PaletteColour("income.bmp", i)));
  }
}

int CIncomeGraphPage::Read(CStatementReader& reader) {
  return ReadSeriesBlock(reader, &IncomeKeyName, "Unknown line type");
}

void CIncomeGraphPage::SampleYear() {
  const CCountry* local = LocalCountry();
  // Without a local country or its ledger the year gets no point at all, rather than a zero.
  if (local && local->ledger) SampleCategories(*this, local->ledger->ThisYearIncome(), &IncomeCategoryKey);
}

CExpenseGraphPage::CExpenseGraphPage() : CYearReportGraphPage(YearReportText("EYREXPENSES")) {
  pageNumber = 11;
  for (u32 i = 0; i < kExpenseCategories; ++i) {
    AddSeries(std::make_unique<CGraphSeries>(ExpenseCategoryKey(i), PaletteColour("expense.bmp", i)));
  }
}

int CExpenseGraphPage::Read(CStatementReader& reader) {
  return ReadSeriesBlock(reader, &ExpenseKeyName, "Unknown line type");
}

void CExpenseGraphPage::SampleYear() {
  const CCountry* local = LocalCountry();
  // The expense array must go with the expense keys, since the two are matched by index alone.
  if (local && local->ledger) SampleCategories(*this, local->ledger->ThisYearExpense(), &ExpenseCategoryKey);
}

}  // namespace qz
