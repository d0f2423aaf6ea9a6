/*
 * Shows the local player's missions in progress, the victory points by source, and the past
 * monarchs followed by the reigning one. When a monarch goes, RecordMonarch copies the name, dates
 * and ratings together with the country's victory point total at that moment. Write and Read carry
 * these records through a saved game, and OnShow turns the running totals into points per reign,
 * which works only while the records stay in order of reign. The pages cope with a missing country
 * by adding no content for it.
 */
#include "reports/yearreport/MonarchPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/files/TextDB.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameDateText.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/VictoryPoints.h"
#include "country/rulers/Leader.h"
#include "country/rulers/Monarch.h"
#include "events/missions/Mission.h"
#include "reports/yearreport/GraphPage.h"

namespace qz {
namespace {

constexpr const char* kMonarchHeaderFont = "gfx\\fonts\\garamond14bold.bmp";
// Applied when a reign is recorded; ratings read from a saved game are taken as they stand.
constexpr i32 kMonarchValueCap = 9;
constexpr i32 kMonarchColumns = 7;

CCountry* MonarchPagesCountry() { return GetCountry(LocalPlayerCountryId()); }

f32 LocalVictoryPoints() {
  const CCountry* local = MonarchPagesCountry();
  return local ? local->victoryPointTotal : 0.0f;
}

// The end of a reign is a text cell, not a number, because the reigning monarch shows "---" there.
std::string YearText(i32 year) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", year);
  return text;
}

// The ratings are taken in column order, adm, mil, dip, while the records and the saved block have
// dip before mil. All three are i32, so swapped arguments would compile and show under the wrong
// heading.
void AddMonarchRow(CYearReportTablePage& page, const std::string& name, i32 adm, i32 mil, i32 dip, i32 startYear,
                   const std::string& end, f32 points) {
  auto row = std::make_unique<CTableRow>(page, kMonarchColumns);
  row->AddCell(std::make_unique<CTextCell>(name));
  row->AddCell(std::make_unique<CTextCell>(MonarchRatingText(adm)));
  row->AddCell(std::make_unique<CTextCell>(MonarchRatingText(mil)));
  row->AddCell(std::make_unique<CTextCell>(MonarchRatingText(dip)));
  row->AddCell(std::make_unique<CNumberCell>(static_cast<f32>(startYear)));
  row->AddCell(std::make_unique<CTextCell>(end));
  row->AddCell(std::make_unique<CNumberCell>(points));
  page.AddRow(std::move(row));
}

// Consumes the rest of a block whose reading stopped at a statement no
// reader expects, so that the section goes on at the right depth.
int AbandonBlock(CStatementReader& reader) {
  // First the value of the offending statement, then the remainder of the block around it. The
  // result is -2 for a block given up and -1 when the input ends, which callers must tell apart.
  if (reader.ValueIsBlock() && reader.SkipValue() == -1) return -1;
  return reader.SkipBlock() == -1 ? -1 : -2;
}

int ReadMonarchRecord(CStatementReader& reader, CMonarchRecord& record) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    // Fields may come in any order; a repeated one overwrites the earlier value, and a missing one
    // keeps the record's default.
    if (next != 1) return next;
    // The copy must outlive the switch, as value points into it.
    const std::string text(reader.Value().Text());
    const char* value = text.c_str();
    switch (reader.KeyId()) {
      case kw::name: record.name = std::string(value).substr(0, CMonarchRecord::kNameSize); break;
      // Text that is no number reads as 0, for this rating and the two below.
      case kw::ADM: record.adm = static_cast<i32>(std::strtol(value, nullptr, 10)); break;
      case kw::DIP: record.dip = static_cast<i32>(std::strtol(value, nullptr, 10)); break;
      case kw::MIL: record.mil = static_cast<i32>(std::strtol(value, nullptr, 10)); break;
      case kw::vp: {
        const f32 vp = std::strtof(value, nullptr);
        // OnShow subtracts each total from the next, so one value that is not finite would spoil
        // the following reign as well.
        record.vp = std::isfinite(vp) ? vp : 0.0f;
        break;
      }
      case kw::startdate:
      case kw::deathdate: {
        CGameDate& date = reader.KeyId() == kw::startdate ? record.startDate : record.deathDate;
        const int result = ReadGameDateValue(reader, date, "No left curly");
        // Only the end of the input stops the record; after any other result the reading goes on
        // with the next field.
        if (result == -1) return -1;
        break;
      }
      default:
        reader.Error("EYRMonarch : Unexpected field");
        return AbandonBlock(reader);
    }
  }
}

// The keys must be ones ReadMonarchRecord knows, since it gives up the record at the first it does
// not. A new field has to be added to both.
CValueNode* WriteMonarchRecord(const CMonarchRecord& record) {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::name, new CStringNode(record.name)));
  block->Add(new CValuePair(kw::ADM, new CIntegerNode(record.adm)));
  block->Add(new CValuePair(kw::DIP, new CIntegerNode(record.dip)));
  block->Add(new CValuePair(kw::MIL, new CIntegerNode(record.mil)));
  block->Add(new CValuePair(kw::vp, new CFloatNode(record.vp)));
  block->Add(new CValuePair(kw::startdate, WriteGameDate(record.startDate)));
  block->Add(new CValuePair(kw::deathdate, WriteGameDate(record.deathDate)));
  return block;
}

}  // namespace

const char* MonarchRatingText(i32 value) {
  const char* key = "EYREXCELLENT";
  // The steps are: up to 3 very poor, 4 poor, 5 and 6 average, 7 good, 8 very good, and 9 or more
  // keeps the excellent set above.
  if (value < 4) key = "EYRVPOOR";
  else if (value == 4) key = "EYRPOOR";
  else if (value <= 6) key = "EYRAVERAGE";
  else if (value == 7) key = "EYRGOOD";
  else if (value == 8) key = "EYRVGOOD";
  return TextDB().GetText(key);
}

// --- missions in progress ---------------------------------------------------

CMissionsInProgressPage::CMissionsInProgressPage() : CYearReportTextPage(YearReportText("EYRHISTVP")) {
  pageNumber = 1;
}

void CMissionsInProgressPage::OnShow() {
  // The base page's OnShow comes before the text is added here, while the table pages call theirs
  // after adding their rows.
  CYearReportTextPage::OnShow();
  const CCountry* local = MonarchPagesCountry();
  if (!local) return;
  // The count is kept apart from the array, so it is held to the array's size before it serves as
  // an index.
  const u32 count = std::min<u32>(local->activeMissionCount, static_cast<u32>(local->activeMissions.size()));
  for (u32 i = 0; i < count; ++i) {
    AddLink(TextDB().GetText("EYRVPINPROGRESS"));
    // The goal in full, as the mission's description words it.
    const auto* mission = dynamic_cast<const missions::CMission*>(FindMission(local->activeMissions[i]));
    // The cast gives null when the mission is not found or is of another type; its link then
    // stands without a description.
    if (mission) AddText(mission->GetDescription());
  }
}

// --- victory point sources ----------------------------------------------------

CVictoryPointSourcesPage::CVictoryPointSourcesPage() : CYearReportTablePage(YearReportText("EYRBASEVP"), 140) {
  pageNumber = 2;
  SetHeaderFont(kMonarchHeaderFont);
  AddTextColumn(TextDB().GetText("EYRVPSOURCE"), 200, "");
  AddTextColumn(TextDB().GetText("EYRVPEARNED"), 0, "");
}

void CVictoryPointSourcesPage::OnShow() {
  const CCountry* local = MonarchPagesCountry();
  // The test of local is part of the loop condition: without a country no row is made, and the
  // base page is still shown.
  for (u32 category = 0; category < kVictoryCategoryCount && local; ++category) {
    auto row = std::make_unique<CTableRow>(*this, 2);
    row->AddCell(std::make_unique<CTextCell>(CategoryName(category)));
    row->AddCell(std::make_unique<CNumberCell>(local->baseVictoryPoints.Total(category)));
    AddRow(std::move(row));
  }
  CYearReportTablePage::OnShow();
}

// --- previous monarchs -------------------------------------------------------

CPreviousMonarchsPage::CPreviousMonarchsPage() : CYearReportTablePage(YearReportText("EYRPREVMON"), 300) {
  pageNumber = 3;
  SetHeaderFont(kMonarchHeaderFont);
  // The size is the constant AddMonarchRow gives its rows, so a new column needs the constant, an
  // entry here and a cell there.
  static constexpr std::array<std::pair<const char*, i32>, kMonarchColumns> kColumns = {{
      {"EYRMONNAME", 120}, {"EYRMONADM", 80}, {"EYRMONMIL", 80}, {"EYRMONDIP", 80},
      {"EYRMONSTART", 60}, {"EYRMONEND", 60}, {"EYRMONVPS", 40},
  }};
  for (const auto& [key, width] : kColumns) AddTextColumn(TextDB().GetText(key), width, "");
}

void CPreviousMonarchsPage::RecordMonarch(const CMonarch* outgoing) {
  if (!outgoing) return;
  // The name and dates belong to the monarch's leader, the ratings to the monarch itself. Without
  // a leader nothing is recorded.
  const CLeader* leader = LeaderFromId(outgoing->Leader().GetId());
  if (!leader) return;
  CMonarchRecord record;
  record.name = std::string(leader->GetName()).substr(0, CMonarchRecord::kNameSize);
  record.startDate = leader->startDate;
  record.deathDate = leader->endDate;
  record.adm = std::min(outgoing->adm, kMonarchValueCap);
  record.dip = std::min(outgoing->dip, kMonarchValueCap);
  record.mil = std::min(outgoing->mil, kMonarchValueCap);
  // This is the local player's total at the time of the call, whichever monarch is passed, so the
  // call belongs at the change of ruler and only for the local player's own.
  record.vp = LocalVictoryPoints();
  records.push_back(std::move(record));
}

void CPreviousMonarchsPage::OnShow() {
  // Each stored total is a running one: a reign's own points are what it
  // added to the one before.
  f32 before = 0.0f;
  // Stored totals of 40 and 100 with a present total of 130 show as 40, 60 and, for the reigning
  // monarch, 30.
  for (const CMonarchRecord& record : records) {
    AddMonarchRow(*this, record.name, record.adm, record.mil, record.dip, record.startDate.year,
                  YearText(record.deathDate.year), record.vp - before);
    before = record.vp;
  }
  CCountry* local = MonarchPagesCountry();
  // Needs a country, a monarch and that monarch's leader. As current is set only when local is,
  // local is not tested again below.
  const CLeader* current = local && local->monarch ? LeaderFromId(local->monarch->Leader().GetId()) : nullptr;
  if (current) {
    AddMonarchRow(*this, current->GetName(), local->GetMonarchAdm(), local->GetMonarchMil(), local->GetMonarchDip(),
                  current->startDate.year, "---", local->victoryPointTotal - before);
  }
  CYearReportTablePage::OnShow();
}

CValueNode* CPreviousMonarchsPage::Write() const {
  auto* list = new CListNode;
  // Written in the order of the list, which Read restores by appending.
  for (const CMonarchRecord& record : records) list->Add(new CValuePair(kw::monarch, WriteMonarchRecord(record)));
  return list;
}

int CPreviousMonarchsPage::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next != 1) return next;
    // Anything but a monarch block ends the whole list with -2; the records read before it are
    // kept.
    if (reader.KeyId() != kw::monarch || !reader.ValueIsBlock()) {
      reader.Error("EYRMonarchList : Unexpected field");
      return AbandonBlock(reader);
    }
    // Joins the records already held. A record given up with -2 has been consumed to its closing
    // brace, so the loop goes on with the next monarch.
    records.emplace_back();
    // A record cut short by an unexpected field keeps what it read.
    if (ReadMonarchRecord(reader, records.back()) == -1) return -1;
  }
}

// --- history -----------------------------------------------------------------

CHistoryPage::CHistoryPage() : CYearReportTextPage(YearReportText("EYRHISTORY")) { pageNumber = 32; }

}  // namespace qz
