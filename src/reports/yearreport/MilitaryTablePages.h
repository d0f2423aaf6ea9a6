#pragma once
// The military chapter's tables about the local player's forces: the
// leaders with their commands and ratings, the armies and fleets where they
// stand with their strengths, the units still being raised with the month
// they are ready, and the men and ships lost by cause.
#include "core/Types.h"
#include "reports/yearreport/TablePage.h"

namespace qz {

class CUnit;

// The rank symbol of a leader: 23 to 26 for the ranks 0 to 3 (22 for a
// monarch of rank 0), 28 for any other rank.
i32 LeaderRankSymbol(u32 category, i32 rank);

class CLeadersPage : public CYearReportTablePage {
 public:
  CLeadersPage();
  void OnShow() override;
};

// The armies (land) or the fleets (naval) in service.
class CForcesPage : public CYearReportTablePage {
 public:
  CForcesPage(bool naval, i32 number);
  void OnShow() override;
  bool HasTotalRow() const override { return true; }

 private:
  bool naval_;
};

class CArmiesPage : public CForcesPage {
 public:
  CArmiesPage() : CForcesPage(false, 25) {}
};

class CFleetsPage : public CForcesPage {
 public:
  CFleetsPage() : CForcesPage(true, 26) {}
};

class CRecruitsPage : public CYearReportTablePage {
 public:
  CRecruitsPage();
  void OnShow() override;

 private:
  void AddRecruitRow(const CUnit& unit);
};

class CLossesPage : public CYearReportTablePage {
 public:
  CLossesPage();
  void OnShow() override;
};

}  // namespace qz
