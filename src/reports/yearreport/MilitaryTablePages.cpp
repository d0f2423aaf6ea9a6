/*
 * Fills the tables of leaders, armies, fleets, recruits and losses for the country the report is
 * about. The constructors fix the columns, and OnShow builds the rows from the country's units or
 * loss counts before handing over to the base page's OnShow. Cells are matched to columns only by
 * their order, so a constructor and the code that fills its rows must be changed together. Without
 * a country no rows are added, but the base page still gets its call.
 */
#include "reports/yearreport/MilitaryTablePages.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/files/TextDB.h"
#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "reports/yearreport/EconomyTablePages.h"
#include "reports/yearreport/GraphPage.h"
#include "world/provinces/Areas.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr const char* kMilitaryHeaderFont = "gfx\\fonts\\garamond14bold.bmp";
// The symbol of leader category 0; the category is added to it, so category 2 is drawn with symbol
// 41.
constexpr i32 kLeaderKindSymbol = 39;
constexpr i32 kSymbolWidth = 64;

struct MilitaryColumn {
  const char* key;
  i32 width;
};

struct SymbolColumnSpec {
  i32 symbol;
  const char* rolloverKey;
};

// Callers spell out N, since it cannot be deduced from a braced list. Too small a count does not
// compile, but too large a one does and leaves columns with a null key, so change the count along
// with the list.
template <std::size_t N>
void AddMilitaryColumns(CYearReportTablePage& page, const std::array<MilitaryColumn, N>& columns) {
  for (const MilitaryColumn& column : columns) page.AddTextColumn(TextDB().GetText(column.key), column.width, "");
}

template <std::size_t N>
void AddSymbolColumns(CYearReportTablePage& page, const std::array<SymbolColumnSpec, N>& columns) {
  for (const SymbolColumnSpec& column : columns) {
    page.AddSymbolColumn(column.symbol, kSymbolWidth, TextDB().GetText(column.rolloverKey));
  }
}

template <class F>
void EachUnit(const CTypedPtrList<CNamedObject>& list, F&& f) {
  // The list holds named objects of several possible kinds; the cast yields null for what is no
  // unit, and for a null entry, and both are passed over. A return inside f leaves only that one
  // unit, not the walk.
  list.Each([&](CNamedObject* object) {
    if (const auto* unit = dynamic_cast<const CUnit*>(object)) f(*unit);
  });
}

// Where a unit stands: the province's name, area and region.
void AddPlaceCells(CTableRow& row, u32 provinceId) {
  // The three cells stand in the order of the location, area and region columns, which the forces
  // and recruits pages share.
  const CProvince& province = GetProvince(provinceId);
  row.AddCell(std::make_unique<CTextCell>(province.GetName()));
  row.AddCell(std::make_unique<CTextCell>(GetAreaName(province.area)));
  row.AddCell(std::make_unique<CTextCell>(GetRegionName(province.region)));
}

// Stands in for the three arms a unit does not have, so that the cells after them stay under their
// own columns.
void AddZeroCells(CTableRow& row) {
  for (int arm = 0; arm < 3; ++arm) row.AddCell(std::make_unique<CNumberCell>(0.0f));
}

// An army's three arms in the table's order: infantry, cavalry, artillery.
void AddArmyCells(CTableRow& row, const CUnit& unit) {
  const CLandUnit* army = unit.AsLandUnit();
  if (!army) return AddZeroCells(row);
  row.AddCell(StrengthCell(army->infantry));
  row.AddCell(StrengthCell(army->cavalry));
  row.AddCell(StrengthCell(army->artillery));
}

void AddFleetCells(CTableRow& row, const CUnit& unit) {
  const CNavalUnit* fleet = unit.AsNavalUnit();
  // A unit that is no fleet still fills its three cells, which keeps the row at its full length.
  // The order below is that of the symbol columns: warships, galleys, transports.
  if (!fleet) return AddZeroCells(row);
  row.AddCell(StrengthCell(fleet->warships));
  row.AddCell(StrengthCell(fleet->galleys));
  row.AddCell(StrengthCell(fleet->transports));
}

}  // namespace

i32 LeaderRankSymbol(u32 category, i32 rank) {
  switch (rank) {
    // Only rank 0 looks at the category: a monarch of rank 2 gets 25 like any other leader of that
    // rank.
    case 0: return category == leader_category::kMonarch ? 22 : 23;
    case 1: return 24;
    case 2: return 25;
    case 3: return 26;
    default: return 28;
  }
}

// --- leaders -------------------------------------------------------------------

CLeadersPage::CLeadersPage() : CYearReportTablePage(YearReportText("EYRLEADERS"), 300) {
  pageNumber = 22;
  SetHeaderFont(kMilitaryHeaderFont);
  // These five text columns and the four symbol columns below make the nine cells of a row in
  // OnShow: name, kind, rank, the unit's name, start year, then manoeuvre, fire, shock and siege.
  AddMilitaryColumns<5>(*this, {{{"EYRLNAME", 64}, {"EYRLTYPE", 40}, {"EYRLRANK", 0}, {"EYRLCOMMISION", 0}, {"EYRLACTIVE", 0}}});
  AddSymbolColumns<4>(*this, {{{35, "_EYRSYMBOL_MANUEVER_ROLLOVER_"},
                               {36, "_EYRSYMBOL_FIRE_ROLLOVER_"},
                               {37, "_EYRSYMBOL_SHOCK_ROLLOVER_"},
                               {38, "_EYRSYMBOL_SIEGE_ROLLOVER_"}}});
}

void CLeadersPage::OnShow() {
  if (const CCountry* local = YearReportCountry()) {
    EachUnit(local->units, [&](const CUnit& unit) {
      // The rows are per leader, not per unit: a unit with two leaders gives two rows, and one
      // without a leader gives none.
      for (const CLeader* leader : unit.Leaders()) {
        if (!leader) continue;
        auto row = std::make_unique<CTableRow>(*this, 9);
        row->AddCell(std::make_unique<CTextCell>(leader->GetName()));
        // Kinds above the explorer give 43 and 44, which the strip draws
        // as the fortress and as nothing.
        const u32 kind = std::min<u32>(leader->category, 100u);
        // The cap keeps the symbol beyond the known kinds. A category of 0xFFFFFFFF would
        // otherwise turn into -1 and show 38, the siege symbol; capped at 100 it gives 139.
        row->AddCell(std::make_unique<CSymbolCell>(kLeaderKindSymbol + static_cast<i32>(kind)));
        row->AddCell(std::make_unique<CSymbolCell>(LeaderRankSymbol(leader->category, leader->rank)));
        row->AddCell(std::make_unique<CTextCell>(unit.GetName()));
        row->AddCell(std::make_unique<CNumberCell>(static_cast<f32>(leader->startDate.year)));
        row->AddCell(std::make_unique<CNumberCell>(static_cast<f32>(leader->manoeuvre)));
        row->AddCell(std::make_unique<CNumberCell>(static_cast<f32>(leader->GetFire())));
        row->AddCell(std::make_unique<CNumberCell>(static_cast<f32>(leader->GetShock())));
        row->AddCell(std::make_unique<CNumberCell>(static_cast<f32>(leader->siege)));
        AddRow(std::move(row));
      }
    });
  }
  CYearReportTablePage::OnShow();
}

// --- armies and fleets -----------------------------------------------------------

CForcesPage::CForcesPage(bool naval, i32 number)
    : CYearReportTablePage(YearReportText(naval ? "EYRFLEETS" : "EYRARMIES"), 300), naval_(naval) {
  pageNumber = number;
  SetHeaderFont(kMilitaryHeaderFont);
  // Both branches make four text and three symbol columns, matching the seven cells of a row in
  // OnShow, so the two must keep the same count.
  if (naval) {
    AddMilitaryColumns<4>(*this, {{{"EYRFNAME", 64}, {"EYRFPROV", 100}, {"EYRFAREA", 100}, {"EYRFREGION", 100}}});
    AddSymbolColumns<3>(*this, {{{32, "_EYRSYMBOL_WARSHIPS_ROLLOVER_"},
                                 {33, "_EYRSYMBOL_GALLEYS_ROLLOVER_"},
                                 {34, "_EYRSYMBOL_TRANSPORTS_ROLLOVER_"}}});
  } else {
    AddMilitaryColumns<4>(*this, {{{"EYRANAME", 64}, {"EYRAPROV", 100}, {"EYRAAREA", 100}, {"EYRAREGION", 100}}});
    AddSymbolColumns<3>(*this, {{{29, "_EYRSYMBOL_INFANTRY_ROLLOVER_"},
                                 {30, "_EYRSYMBOL_CAVALRY_ROLLOVER_"},
                                 {31, "_EYRSYMBOL_ARTILLERY_ROLLOVER_"}}});
  }
}

void CForcesPage::OnShow() {
  if (const CCountry* local = YearReportCountry()) {
    EachUnit(local->units, [&](const CUnit& unit) {
      // The country keeps land and naval units in one list; the return passes over a unit of the
      // other kind and the walk goes on.
      if (naval_ ? !unit.IsNaval() : !unit.IsLand()) return;
      auto row = std::make_unique<CTableRow>(*this, 7);
      row->AddCell(std::make_unique<CTextCell>(unit.GetName()));
      AddPlaceCells(*row, unit.GetLocation());
      if (naval_) AddFleetCells(*row, unit);
      else AddArmyCells(*row, unit);
      AddRow(std::move(row));
    });
  }
  // Called after the rows are in, and also when there is no country.
  CYearReportTablePage::OnShow();
}

// --- recruits --------------------------------------------------------------------

CRecruitsPage::CRecruitsPage() : CYearReportTablePage(YearReportText("EYRRECRUITS"), 300) {
  pageNumber = 27;
  SetHeaderFont(kMilitaryHeaderFont);
  // Three columns for the place, three for the land arms, three for the ships and one for the
  // date: ten, as AddRecruitRow fills them.
  AddMilitaryColumns<10>(*this, {{{"EYRRECLOCATION", 80},
                          {"EYRRECAREA", 80},
                          {"EYRRECREGION", 80},
                          {"EYRRECINF", 0},
                          {"EYRRECCAV", 0},
                          {"EYRRECART", 0},
                          {"EYRRECWARSHIPS", 0},
                          {"EYRRECGALLEYS", 0},
                          {"EYRRECTRANSPORTS", 0},
                          {"EYRRECREADY", 80}}});
}

void CRecruitsPage::AddRecruitRow(const CUnit& unit) {
  auto row = std::make_unique<CTableRow>(*this, 10);
  AddPlaceCells(*row, unit.GetLocation());
  // The land arms come before the ships in the columns, so a fleet puts its zeros first and an
  // army puts them last.
  if (unit.IsNaval()) {
    AddZeroCells(*row);
    AddFleetCells(*row, unit);
  } else {
    AddArmyCells(*row, unit);
    AddZeroCells(*row);
  }
  const CGameDate& ready = unit.completionDate;
  // Month and year share one text cell, as in "March 1495"; the day is not shown.
  row->AddCell(std::make_unique<CTextCell>(std::string(LongMonthText(ready.month)) + " " + std::to_string(ready.year)));
  AddRow(std::move(row));
}

void CRecruitsPage::OnShow() {
  if (const CCountry* local = YearReportCountry()) {
    // Takes the units under construction, a separate list from the units in service that the
    // leaders and forces pages walk.
    EachUnit(local->unitsUnderConstruction, [&](const CUnit& unit) { AddRecruitRow(unit); });
  }
  CYearReportTablePage::OnShow();
}

// --- losses ----------------------------------------------------------------------

CLossesPage::CLossesPage() : CYearReportTablePage(YearReportText("EYRLOSSES"), 120) {
  pageNumber = 28;
  SetHeaderFont(kMilitaryHeaderFont);
  AddMilitaryColumns<5>(*this, {{{"EYRLOTYPE", 64}, {"EYRLOTOTAL", 100}, {"EYRLOCOMBAT", 0}, {"EYRLOATT", 0}, {"EYRLODIS", 0}}});
}

void CLossesPage::OnShow() {
  if (const CCountry* local = YearReportCountry()) {
    // Pairs the symbol of an arm with the index its losses are kept under. The order here is the
    // order of the rows, and an arm without losses still gets its row.
    static constexpr std::array<std::pair<i32, u32>, 6> kArms = {
        {{29, kInfantry}, {30, kCavalry}, {31, kArtillery}, {32, kWarships}, {33, kGalleys}, {34, kTransports}}};
    for (const auto& [symbol, arm] : kArms) {
      const f32 combat = local->Losses(kLossCombat, arm);
      const f32 attrition = local->Losses(kLossAttrition, arm);
      const f32 disband = local->Losses(kLossDisband, arm);
      auto row = std::make_unique<CTableRow>(*this, 5);
      row->AddCell(std::make_unique<CSymbolCell>(symbol));
      // The total is worked out here and comes before its parts, as the columns do: 120 lost in
      // combat, 30 by attrition and 10 disbanded show as 160, 120, 30, 10.
      row->AddCell(std::make_unique<CNumberCell>(combat + attrition + disband));
      row->AddCell(std::make_unique<CNumberCell>(combat));
      row->AddCell(std::make_unique<CNumberCell>(attrition));
      row->AddCell(std::make_unique<CNumberCell>(disband));
      AddRow(std::move(row));
    }
  }
  CYearReportTablePage::OnShow();
}

}  // namespace qz
