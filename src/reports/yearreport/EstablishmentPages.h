#pragma once
// The establishments chapter's tables: the local player's provinces with a
// full city, and its colonies and trading posts, each with its area,
// region, size, fortress and whether the player holds it.
#include "core/Types.h"
#include "reports/yearreport/TablePage.h"

namespace qz {

class CProvince;

// " " while the local player controls the province, the text of "NO" when
// another country holds it.
const char* ControlText(const CProvince& province);

class CProvincesPage : public CYearReportTablePage {
 public:
  CProvincesPage();
  void OnShow() override;
};

class CColoniesPage : public CYearReportTablePage {
 public:
  CColoniesPage();
  void OnShow() override;
};

}  // namespace qz
