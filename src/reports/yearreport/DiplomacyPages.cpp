/*
 * Builds the diplomacy tables and text lines from the relations, alliances and wars the game holds
 * when a page is shown. The two relations tables share a base class that keeps the displayed
 * country, its title and the reaction to a click, and leaves the rows to BuildRows. A click stores
 * the row's country and then runs OnHide and OnShow, so the first view and later ones are built
 * along the same path. The tables add their rows before calling the base OnShow, while the text
 * pages call it first and then write into the box.
 */
#include "reports/yearreport/DiplomacyPages.h"

#include <array>
#include <utility>

#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "platform/pictures/Colour.h"
#include "reports/yearreport/GraphPage.h"
#include "ui/toolkit/ScrollBox.h"

namespace qz {
namespace {

constexpr const char* kDiplomacyHeaderFont = "gfx\\fonts\\garamond14bold.bmp";
// Inclusive: both tables try the ids 0 to 98, and an id without a country gives no row.
constexpr u32 kLastDiplomacyCountry = 98;
// Claims that end after this year are shown as lasting.
constexpr i32 kLastDatedYear = 2000;

const char* YesNo(bool yes) { return TextDB().GetText(yes ? "EYRYES" : "EYRNOPES"); }

u32 LocalCountryId() { return LocalPlayerCountryId(); }

std::string TitleFor(const char* key, u32 country) {
  return FormatText(TextDB().GetText(key), {CountryDisplayName(country)});
}

void AddDiplomacyCell(CTableRow& row, std::string_view text) { row.AddCell(std::make_unique<CTextCell>(text)); }

}  // namespace

// Only a record with neither kind of claim gives the "EYRNOPES" text. A permanent claim has no
// branch of its own: it goes through the same expiry date and reads as lasting only when that year
// is past 2000. The year 2000 itself is still written out, 2001 is not.
std::string CasusBelliText(const CRelation& relation) {
  if (!relation.permanentCasusBelli && relation.casusBelli.empty()) return TextDB().GetText("EYRNOPES");
  const CGameDate expiry = relation.TemporaryCasusBelliExpiry();
  if (expiry.year > kLastDatedYear) return TextDB().GetText("EYRPERMANENT");
  return std::string(LongMonthText(expiry.month)) + " " + std::to_string(expiry.year);
}

std::string MemberLine(const std::vector<u32>& members) {
  // A growing string: an alliance may name any number of members.
  std::string line;
  // The separator depends on how many names still follow. With three members, the first has two
  // left and gets ", ", the second has one left and gets the "INVAND" text, and the last gets
  // nothing. An empty list gives an empty line.
  for (std::size_t i = 0; i < members.size(); ++i) {
    line += CountryDisplayName(members[i]);
    const std::size_t left = members.size() - i - 1;
    if (left > 1) line += ", ";
    else if (left == 1) line += TextDB().GetText("INVAND");
  }
  return line;
}

// --- friends and enemies --------------------------------------------------------

CCountryRelationsPage::CCountryRelationsPage(const char* titleKey, i32 number)
    : CYearReportTablePage("", 300), displayedCountry(LocalCountryId()), titleKey_(titleKey) {
  pageNumber = number;
  ChooseCountry();
  // The base class was built with an empty title, because the title needs the country chosen just
  // above.
  title = TitleFor(titleKey_, displayedCountry);
  SetHeaderFont(kDiplomacyHeaderFont);
}

void CCountryRelationsPage::ChooseCountry() {
  if (!GetCountry(displayedCountry)) displayedCountry = LocalCountryId();
}

int CCountryRelationsPage::HandleEvent(CQZEvent& event) {
  // The base class handles the event first, since the clicked row is read from it afterwards.
  // Without a clicked row, or with one that is not a CCountryRow, the cast gives null and the page
  // stays as it is.
  const int answer = CYearReportTablePage::HandleEvent(event);
  const auto* clicked = dynamic_cast<const CCountryRow*>(ClickedRow());
  if (!clicked) return answer;
  // Read before the rows go; the box must not keep a row that is freed.
  const u32 next = clicked->countryId;
  ForgetClickedRow();
  OnHide();
  displayedCountry = next;
  OnShow();
  return answer;
}

void CCountryRelationsPage::OnShow() {
  // The country may have vanished since the page was last shown, so the choice and the title that
  // names it are both renewed before the rows.
  ChooseCountry();
  title = TitleFor(titleKey_, displayedCountry);
  // The local player's country can be missing too; the table then gets no rows but is still shown.
  if (GetCountry(displayedCountry)) BuildRows(displayedCountry);
  CYearReportTablePage::OnShow();
}

CFriendsPage::CFriendsPage() : CCountryRelationsPage("EYRFRIEND", 16) {
  static constexpr std::array<std::pair<const char*, i32>, 6> kColumns = {{
      {"EYRFRNATION", 80}, {"EYRFRVAS", 32}, {"EYRFRMIL", 32}, {"EYRFRRM", 32}, {"EYRFRTR", 0}, {"EYRFRCB", 80},
  }};
  for (const auto& [key, width] : kColumns) AddTextColumn(TextDB().GetText(key), width, "");
}

void CFriendsPage::BuildRows(u32 shown) {
  const CCountry* country = GetCountry(shown);
  const CRelations* relations = country ? country->relations.get() : nullptr;
  if (!relations) return;
  for (u32 id = 0; id <= kLastDiplomacyCountry; ++id) {
    if (id == shown || !GetCountry(id)) continue;
    // The record is the displayed country's own view of the other one, so every cell in the row
    // reads outwards from the displayed country.
    const CRelation* record = relations->At(id);
    if (!record) continue;
    // The capacity matches the six columns and the six cells added below; a new column needs all
    // three changed.
    auto row = std::make_unique<CCountryRow>(*this, 6, id);
    AddDiplomacyCell(*row, CountryDisplayName(id));
    AddDiplomacyCell(*row, YesNo(relations->IsOverlordOf(id)));
    AddDiplomacyCell(*row, YesNo(record->militaryAlliance != 0));
    AddDiplomacyCell(*row, YesNo(record->dynasticAlliance != 0));
    AddDiplomacyCell(*row, YesNo(relations->RefusesTradeWith(id)));
    AddDiplomacyCell(*row, CasusBelliText(*record));
    AddRow(std::move(row));
  }
}

CEnemiesPage::CEnemiesPage() : CCountryRelationsPage("EYRNMY", 17) {
  static constexpr std::array<std::pair<const char*, i32>, 4> kColumns = {{
      {"EYRENNATION", 80}, {"EYRENWAR", 32}, {"EYRENTRADE", 0}, {"EYRENCB", 80},
  }};
  for (const auto& [key, width] : kColumns) AddTextColumn(TextDB().GetText(key), width, "");
}

void CEnemiesPage::BuildRows(u32 shown) {
  for (u32 id = 0; id <= kLastDiplomacyCountry; ++id) {
    const CCountry* other = GetCountry(id);
    if (id == shown || !other || !other->relations) continue;
    // Here the lookup runs the other way: the other country's relations are asked about the
    // displayed one, so the row tells what that country holds against it.
    const CRelation* record = other->relations->At(shown);
    if (!record) continue;
    auto row = std::make_unique<CCountryRow>(*this, 4, shown);
    AddDiplomacyCell(*row, CountryDisplayName(id));
    AddDiplomacyCell(*row, YesNo(other->relations->IsAtWarWith(shown)));
    AddDiplomacyCell(*row, YesNo(other->relations->RefusesTradeWith(shown)));
    AddDiplomacyCell(*row, CasusBelliText(*record));
    AddRow(std::move(row));
  }
}

// --- alliances and wars ---------------------------------------------------------

CAlliancesPage::CAlliancesPage() : CYearReportTextPage(YearReportText("EYRALLIANCES")) { pageNumber = 18; }

void CAlliancesPage::OnShow() {
  CYearReportTextPage::OnShow();
  if (Box()) Box()->textColour = RgbTo16(255, 255, 255);
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& alliance) {
    // Leaves only this alliance out; the walk through the list goes on.
    if (alliance.type != alliance_type::kMilitary) return;
    AddLink("\n");
    AddText(FormatText(TextDB().GetText("EYRALEXPIRY"), {LongMonthText(alliance.expiry.month), alliance.expiry.year}));
    AddText(MemberLine(alliance.members));
    AddLink("\n");
  });
}

CWarsPage::CWarsPage() : CYearReportTextPage(YearReportText("EYRWARS")) { pageNumber = 19; }

void CWarsPage::OnShow() {
  CYearReportTextPage::OnShow();
  if (Box()) Box()->textColour = RgbTo16(255, 255, 255);
  // Stands in for a side that is not set, whose names then come out as an empty text. It is static
  // so that the references below can bind to it without copying a list.
  static const std::vector<u32> kNobody;
  EachInList<CWar>(DiplomacyLists().wars, [&](CWar& war) {
    const std::vector<u32>& attackers = war.attackers ? war.attackers->members : kNobody;
    const std::vector<u32>& defenders = war.defenders ? war.defenders->members : kNobody;
    AddText(std::string(TextDB().GetText("EYRWAR")) + " " + MemberLine(attackers) + " " +
            TextDB().GetText("EYRALAGAINST") + " " + MemberLine(defenders));
    AddLink("\n");
  });
}

}  // namespace qz
