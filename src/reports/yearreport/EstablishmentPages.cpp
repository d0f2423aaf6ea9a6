/*
 * Lists the local player's holdings in two tables, one for provinces with a full city and one for
 * colonies and trading posts. Both go through all map provinces, keep those the player owns and
 * sort them by what stands there, then call the base OnShow once the rows are in. They share the
 * helpers for columns, text cells, the fortress level and the control text, so a change to one of
 * these shows in both tables.
 */
#include "reports/yearreport/EstablishmentPages.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/files/TextDB.h"
#include "country/object/Country.h"
#include "reports/yearreport/EconomyTablePages.h"
#include "reports/yearreport/GraphPage.h"
#include "country/province/ProvinceEconomy.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Areas.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

constexpr const char* kEstablishmentHeaderFont = "gfx\\fonts\\garamond14bold.bmp";

template <std::size_t N>
void AddEstablishmentColumns(CYearReportTablePage& page, const std::array<std::pair<const char*, i32>, N>& columns) {
  page.SetHeaderFont(kEstablishmentHeaderFont);
  for (const auto& [key, width] : columns) page.AddTextColumn(TextDB().GetText(key), width, "");
}

void AddEstablishmentCell(CTableRow& row, std::string_view text) { row.AddCell(std::make_unique<CTextCell>(text)); }

// The fortress shown as the whole level it has reached.
std::unique_ptr<CTableCell> FortressCell(const CCity* city) {
  // Cuts the fraction off instead of rounding, so a level of 2.9 shows as 2. A province without a
  // city, such as one with only a trading post, gets level 0.
  return std::make_unique<CFortLevelCell>(city ? std::trunc(city->fortress.GetLevel()) : 0.0f);
}

}  // namespace

const char* ControlText(const CProvince& province) {
  const CCountry* local = YearReportCountry();
  // The cell stays blank while the owner also controls the province, so only lost control stands
  // out. Without a local country the answer is the "NO" text.
  return local && province.GetController() == local ? " " : TextDB().GetText("NO");
}

// --- provinces -----------------------------------------------------------------

CProvincesPage::CProvincesPage() : CYearReportTablePage(YearReportText("EYRTSPROVINCES"), 300) {
  pageNumber = 30;
  AddEstablishmentColumns<8>(*this, {{{"EYRTSPROVINCE", 100},
                         {"EYRTSAREA", 80},
                         {"EYRTSREGION", 80},
                         {"EYRTSCITY", 90},
                         {"EYRTSPOP", 0},
                         {"EYRTSMP", 0},
                         {"EYRTSFORTLEVEL", 0},
                         {"EYRTSCONTROL", 0}}});
}

void CProvincesPage::OnShow() {
  const CCountry* local = YearReportCountry();
  for (u32 id = 1; id <= kLastMapProvince && local; ++id) {
    const CProvince& province = GetProvince(id);
    const CCity* city = province.city;
    // A city that is still a colony is left to the colonies table, whose test accepts what this
    // one turns away here.
    if (province.GetOwner() != local || !city || city->IsColony()) continue;
    auto row = std::make_unique<CTableRow>(*this, 8);
    AddEstablishmentCell(*row, province.GetName());
    AddEstablishmentCell(*row, GetAreaName(province.area));
    AddEstablishmentCell(*row, GetRegionName(province.region));
    AddEstablishmentCell(*row, city->GetName());
    row->AddCell(std::make_unique<CNumberCell>(city->GetPopulation()));
    row->AddCell(std::make_unique<CNumberCell>(GetManpower(province)));
    row->AddCell(FortressCell(city));
    AddEstablishmentCell(*row, ControlText(province));
    AddRow(std::move(row));
  }
  CYearReportTablePage::OnShow();
}

// --- colonies and trading posts ------------------------------------------------

CColoniesPage::CColoniesPage() : CYearReportTablePage(YearReportText("EYRCOLONIES"), 300) {
  pageNumber = 31;
  AddEstablishmentColumns<7>(*this, {{{"EYRCOLCAT", 0},
                         {"EYRCOLPROV", 0},
                         {"EYRCOLREG", 0},
                         {"EYRCOLCONTINENT", 0},
                         {"EYRCOLSIZE", 0},
                         {"EYRTSFORTLEVEL", 0},
                         {"EYRCOLCONTROL", 0}}});
}

void CColoniesPage::OnShow() {
  const CCountry* local = YearReportCountry();
  for (u32 id = 1; id <= kLastMapProvince && local; ++id) {
    const CProvince& province = GetProvince(id);
    const CCity* city = province.city;
    const CTradingPost* post = province.tradingPost;
    if (province.GetOwner() != local) continue;
    // Either a trading post or a colony is enough. Past this line a province without a post is
    // sure to have a city, which the size cell below relies on.
    if (!post && !(city && city->IsColony())) continue;
    auto row = std::make_unique<CTableRow>(*this, 7);
    // A trading post takes precedence over a colony in the same province, here and in the size
    // cell, so the category and the size always describe the same thing.
    AddEstablishmentCell(*row, TextDB().GetText(post ? "EYRCOLTP" : "EYRCOLCOL"));
    AddEstablishmentCell(*row, province.GetName());
    AddEstablishmentCell(*row, GetAreaName(province.area));
    AddEstablishmentCell(*row, GetRegionName(province.region));
    // The size is the post's level or the colony's population, two different measures in one
    // column that only the category cell tells apart.
    row->AddCell(std::make_unique<CNumberCell>(post ? post->GetLevel() : city->GetPopulation()));
    // The city may be null for a trading post, which FortressCell allows for.
    row->AddCell(FortressCell(city));
    AddEstablishmentCell(*row, ControlText(province));
    AddRow(std::move(row));
  }
  CYearReportTablePage::OnShow();
}

}  // namespace qz
