#pragma once
// The monarch chapter's pages after its graph (the missions in progress,
// the victory points earned by source, the monarchs who reigned before with
// their ratings, years and points) and the history chapter's page. The list
// of past monarchs is the one page content kept through the game: it grows
// at each change of ruler and travels in the save game.
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "core/time/GameDate.h"
#include "reports/yearreport/TablePage.h"

namespace qz {

class CMonarch;

// The word for a monarch's value: very poor below 4 up to excellent from 9.
const char* MonarchRatingText(i32 value);

struct CMonarchRecord {
  static constexpr std::size_t kNameSize = 255;

  std::string name;
  CGameDate startDate{};
  CGameDate deathDate{};
  i32 adm = 0;
  i32 dip = 0;
  i32 mil = 0;
  // The local player's victory point total when the reign ended.
  f32 vp = 0.0f;
};

class CMissionsInProgressPage : public CYearReportTextPage {
 public:
  CMissionsInProgressPage();
  void OnShow() override;
};

class CVictoryPointSourcesPage : public CYearReportTablePage {
 public:
  CVictoryPointSourcesPage();
  void OnShow() override;
  bool HasTotalRow() const override { return true; }
};

class CPreviousMonarchsPage : public CYearReportTablePage {
 public:
  CPreviousMonarchsPage();

  int Read(CStatementReader& reader) override;
  CValueNode* Write() const override;
  void OnShow() override;
  // The ruler who leaves the throne, with the local player's points so
  // far; nothing without a ruler or a leader the game knows.
  void RecordMonarch(const CMonarch* outgoing);

  std::vector<CMonarchRecord> records;
};

class CHistoryPage : public CYearReportTextPage {
 public:
  CHistoryPage();
};

}  // namespace qz
