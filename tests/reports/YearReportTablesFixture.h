#pragma once
// The year report's chapter tables: England is the local player, France
// another country; the provinces a test shapes are put back afterwards.
#include <memory>
#include <string>
#include <vector>

#include "YearReportFixture.h"
#include "reports/yearreport/TablePage.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz::test {

class YearReportTablesTest : public YearReportTest {
 protected:
  void SetUp() override {
    YearReportTest::SetUp();
    england_ = &Major("ENG");
    france_ = &Major("FRA");
    SetControllerType(england_->GetCountryId(), kControllerLocalHuman);
  }
  void TearDown() override {
    for (u32 id : used_) {
      CProvince& p = GetProvince(id);
      p.city = nullptr;
      p.tradingPost = nullptr;
      p.goods = nullptr;
      p.owner = nullptr;
      p.controller = nullptr;
      p.SetName("");
    }
    cities_.clear();
    posts_.clear();
    YearReportTest::TearDown();
  }

  // A province of England's, held by it, under a name of the test's.
  CProvince& Owned(u32 id, const char* name) {
    used_.push_back(id);
    CProvince& p = GetProvince(id);
    p.owner = england_;
    p.controller = england_;
    p.SetName(name);
    return p;
  }
  CCity& CityIn(CProvince& p, f32 population, f32 fortress = 0.0f) {
    cities_.push_back(std::make_unique<CCity>());
    cities_.back()->SetPopulation(population);
    cities_.back()->fortress.level = fortress;
    p.city = cities_.back().get();
    return *cities_.back();
  }
  CTradingPost& PostIn(CProvince& p, f32 level) {
    posts_.push_back(std::make_unique<CTradingPost>());
    posts_.back()->SetLevel(level);
    p.tradingPost = posts_.back().get();
    return *posts_.back();
  }

  static std::string Text(const char* key) { return std::string("%000") + TextDB().GetText(key); }
  static std::string Cell(const CYearReportTablePage& page, i32 row, i32 column) {
    const CTableRow* r = page.Row(row);
    return r && r->Cell(column) ? r->Cell(column)->text : std::string("(none)");
  }
  static std::vector<std::string> Column(const CYearReportTablePage& page, i32 column) {
    std::vector<std::string> texts;
    for (i32 i = 0; i < page.RowCount(); ++i) texts.push_back(Cell(page, i, column));
    return texts;
  }

  CCountry* england_ = nullptr;
  CCountry* france_ = nullptr;
  std::vector<u32> used_;
  std::vector<std::unique_ptr<CCity>> cities_;
  std::vector<std::unique_ptr<CTradingPost>> posts_;
};

}  // namespace qz::test
