#pragma once
// The diplomacy chapter: the friends of one country (its vassals,
// alliances, trade refusals and claims, looking outwards) and its enemies
// (every other country's war, trade refusal and claim against it), both
// tables that show the local player's country first; and the world's
// military alliances and wars as lines of text. A click on a friends row
// shows the friends of that row's country.
#include <string>
#include <vector>

#include "core/Types.h"
#include "reports/yearreport/TablePage.h"
#include "reports/yearreport/YearReportPage.h"

namespace qz {

class CRelation;

// A row that names the country a click on it shows.
class CCountryRow : public CTableRow {
 public:
  CCountryRow(CYearReportTablePage& page, i32 capacity, u32 country) : CTableRow(page, capacity), countryId(country) {}

  u32 countryId;
};

// The claim column: "EYRNOPES" without claims, "EYRPERMANENT" for one that
// lasts (or runs past 2000), else the month and year the first one ends.
std::string CasusBelliText(const CRelation& relation);
// The member names joined by ", " and, before the last, the text of "INVAND".
std::string MemberLine(const std::vector<u32>& members);

// The friends and enemies tables: one country's at a time, the local
// player's at first and again when the one shown has ceased to exist.
class CCountryRelationsPage : public CYearReportTablePage {
 public:
  CCountryRelationsPage(const char* titleKey, i32 number);

  int HandleEvent(CQZEvent& event) override;
  void OnShow() override;

  u32 displayedCountry = 0;

 protected:
  virtual void BuildRows(u32 shown) = 0;

 private:
  void ChooseCountry();
  const char* titleKey_;
};

class CFriendsPage : public CCountryRelationsPage {
 public:
  CFriendsPage();

 protected:
  void BuildRows(u32 shown) override;
};

class CEnemiesPage : public CCountryRelationsPage {
 public:
  CEnemiesPage();

 protected:
  // Every row shows the same country again when clicked.
  void BuildRows(u32 shown) override;
};

class CAlliancesPage : public CYearReportTextPage {
 public:
  CAlliancesPage();
  void OnShow() override;
};

class CWarsPage : public CYearReportTextPage {
 public:
  CWarsPage();
  void OnShow() override;
};

}  // namespace qz
