// The year report's chapter tables over real games: the grand campaign's
// alliances, wars, armies, fleets and leaders for England and Castile; the
// debtors' loans, the bank's and the one France gave Austria; and the
// rebels' hold on a Spanish province.
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "core/files/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/War.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "military/units/Unit.h"
#include "reports/yearreport/DiplomacyPages.h"
#include "reports/yearreport/TablePage.h"
#include "reports/yearreport/YearReportBook.h"
#include "ui/toolkit/ScrollBox.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

class YearReportTablesCampaign : public test::ScenarioStartTest {
 protected:
  // The page of that number, shown afresh.
  template <class Page>
  Page* Shown(i32 number) {
    CYearReportBook* book = GetYearReportBook();
    if (!book) return nullptr;
    auto* page = dynamic_cast<Page*>(book->PageByNumber(number));
    if (!page) return nullptr;
    page->OnHide();
    page->OnShow();
    return page;
  }
  static std::string Text(const char* key) { return std::string("%000") + TextDB().GetText(key); }
};

struct Forces {
  i32 armies = 0;
  i32 fleets = 0;
  i32 leaders = 0;
};

Forces CountForces(const CCountry& country) {
  Forces forces;
  country.units.Each([&](CNamedObject* object) {
    const auto* unit = dynamic_cast<const CUnit*>(object);
    if (!unit) return;
    forces.armies += unit->IsLand() ? 1 : 0;
    forces.fleets += unit->IsNaval() ? 1 : 0;
    forces.leaders += static_cast<i32>(unit->Leaders().size());
  });
  return forces;
}

void ExpectForcesShown(const char* tag, CYearReportTablePage* armies,
                       CYearReportTablePage* fleets, CYearReportTablePage* leaders) {
  const CCountry* country = GetCountry(TagToCountryId(tag));
  ASSERT_NE(country, nullptr) << tag;
  ASSERT_TRUE(armies && fleets && leaders);
  const Forces forces = CountForces(*country);
  EXPECT_GT(forces.armies, 0) << tag;
  EXPECT_GT(forces.fleets, 0) << tag;
  EXPECT_EQ(armies->RowCount(), forces.armies) << tag;
  EXPECT_EQ(fleets->RowCount(), forces.fleets) << tag;
  EXPECT_EQ(leaders->RowCount(), forces.leaders) << tag;
  ASSERT_NE(armies->TotalRow(), nullptr);
}

TEST_F(YearReportTablesCampaign, TheCampaignsAlliancesWarsAndEnglandsForces) {
  ChooseScenario("1492.qzg", "ENG");
  ASSERT_TRUE(Start());
  i32 military = 0, wars = 0;
  EachInList<CAlliance>(DiplomacyLists().alliances,
                        [&](CAlliance& a) { military += a.type == alliance_type::kMilitary ? 1 : 0; });
  EachInList<CWar>(DiplomacyLists().wars, [&](CWar&) { ++wars; });
  ASSERT_GE(military, 1);  // the Auld Alliance
  ASSERT_GE(wars, 1);
  auto* alliances = Shown<CAlliancesPage>(18);
  ASSERT_NE(alliances, nullptr);
  EXPECT_EQ(alliances->Box()->LineCount(), 4 * military);
  auto* warPage = Shown<CWarsPage>(19);
  ASSERT_NE(warPage, nullptr);
  EXPECT_GE(warPage->Box()->LineCount(), 2 * wars);
  ExpectForcesShown("ENG", Shown<CYearReportTablePage>(25), Shown<CYearReportTablePage>(26),
                    Shown<CYearReportTablePage>(22));
  // England's friends: every other country once.
  auto* friends = Shown<CFriendsPage>(16);
  ASSERT_NE(friends, nullptr);
  i32 others = 0;
  for (u32 id = 0; id <= 98; ++id) others += GetCountry(id) && id != TagToCountryId("ENG") ? 1 : 0;
  EXPECT_EQ(friends->RowCount(), others);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(YearReportTablesCampaign, CastilesForces) {
  ChooseScenario("1492.qzg", "SPA");
  ASSERT_TRUE(Start());
  ExpectForcesShown("SPA", Shown<CYearReportTablePage>(25), Shown<CYearReportTablePage>(26),
                    Shown<CYearReportTablePage>(22));
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(YearReportTablesCampaign, TheDebtorsLoansAndTheOneFranceGaveAustria) {
  ChooseScenario("debtors.qzg", "FRA");
  ASSERT_TRUE(Start());
  const CCountry* france = GetCountry(TagToCountryId("FRA"));
  ASSERT_NE(france, nullptr);
  auto* loans = Shown<CYearReportTablePage>(14);
  ASSERT_NE(loans, nullptr);
  ASSERT_EQ(loans->RowCount(), static_cast<i32>(france->loans.GetCount()) + 1);
  i32 bank = 0, lent = 0;
  const std::string franceName = std::string("%000") + CountryDisplayName(TagToCountryId("FRA"));
  for (i32 r = 0; r < loans->RowCount(); ++r) {
    const CTableRow& row = *loans->Row(r);
    if (row.Cell(0)->text == Text("EYRBANK")) {
      ++bank;
      EXPECT_EQ(row.Cell(1)->text, franceName);
      continue;
    }
    ++lent;
    // France's 60 ducats at 5 percent to Austria, due in May 1498.
    EXPECT_EQ(row.Cell(0)->text, franceName);
    EXPECT_EQ(row.Cell(1)->text, std::string("%000") + CountryDisplayName(TagToCountryId("HAB")));
    EXPECT_EQ(row.Cell(2)->text, "%00060 $");
    EXPECT_EQ(row.Cell(3)->text, "%0005\\%");
    EXPECT_EQ(row.Cell(4)->text, "%0003 $");
    EXPECT_EQ(row.Cell(5)->text, Text("MAYS") + " 1498");
  }
  EXPECT_GE(bank, 4);
  EXPECT_EQ(lent, 1);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(YearReportTablesCampaign, AProvinceTheRebelsHoldIsNotSpainsToCommand) {
  ChooseScenario("rebels.qzg", "SPA");
  ASSERT_TRUE(Start());
  const CCountry* spain = GetCountry(TagToCountryId("SPA"));
  ASSERT_NE(spain, nullptr);
  std::string held;
  for (u32 id = 1; id <= kLastMapProvince && held.empty(); ++id) {
    const CProvince& p = GetProvince(id);
    if (p.GetOwner() == spain && p.GetController() != spain && p.city && !p.city->IsColony()) {
      held = std::string("%000") + p.GetName();
    }
  }
  ASSERT_FALSE(held.empty());
  auto* provinces = Shown<CYearReportTablePage>(30);
  ASSERT_NE(provinces, nullptr);
  i32 refused = 0, found = 0;
  for (i32 r = 0; r < provinces->RowCount(); ++r) {
    const CTableRow& row = *provinces->Row(r);
    if (row.Cell(7)->text == Text("NO")) ++refused;
    if (row.Cell(0)->text == held) {
      ++found;
      EXPECT_EQ(row.Cell(7)->text, Text("NO"));
    }
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
