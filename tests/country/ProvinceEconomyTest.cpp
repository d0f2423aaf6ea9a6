// The province economy over a province of the sample world: the worked
// cases as one table, then the window's income lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/keywords/StatementReader.h"
#include "country/SampleWorldCountryTest.h"
#include "country/economy/EconomyTables.h"
#include "country/object/Country.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/ProvinceEconomy.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementServices.h"
#include "world/settlements/TradingPost.h"

namespace qz::test {
namespace {

constexpr u32 kHere = 247;  // a land province of continent 2 with goods

class ProvinceEconomy : public SampleWorldCountryTest {
 public:
  void SetUp() override {
    SampleWorldCountryTest::SetUp();
    InstallSettlementServices();
    CProvince& p = Here();
    p.tax = 0;
    p.pirates = 0;
    p.blockaded = 0;
    p.climate = 0;
    p.wilderness = 0;
  }
  void TearDown() override {
    Here().cot = nullptr;
    city_.reset();
    post_.reset();
    ResetTaxStabilityTable();
    SampleWorldCountryTest::TearDown();
  }
  static CProvince& Here() { return GetProvince(kHere); }

  CCity& City(f32 population) {
    city_ = std::make_unique<CCity>();
    city_->SetPopulation(population);
    city_->SetLocation(kHere);
    return *city_;
  }
  CTradingPost& Post(f32 level) {
    post_ = std::make_unique<CTradingPost>();
    post_->SetLevel(level);
    post_->SetLocation(kHere);
    return *post_;
  }
  CCountry* Owner() {
    CCountry* country = GetCountry(1) ? GetCountry(1) : CreateCountry(1);
    country->religion.stateReligion = kCatholic;
    country->capital = static_cast<i32>(kHere);
    Here().owner = Here().controller = country;
    return country;
  }

  std::unique_ptr<CCity> city_;
  std::unique_ptr<CTradingPost> post_;
};

TEST_F(ProvinceEconomy, WorkedCases) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(Here().goods, nullptr);
  struct Case {
    const char* what;
    std::function<f32(ProvinceEconomy&)> measure;
    f32 expected;
  };
  const Case cases[] = {
      {"a trading post pays no tax",
       [](ProvinceEconomy& t) {
         t.Post(3.0f);
         Here().tax = 7;
         return GetTaxIncome(Here());
       },
       0.0f},
      {"a colony pays no tax",
       [](ProvinceEconomy& t) {
         t.City(500.0f);
         Here().tax = 7;
         return GetTaxIncome(Here());
       },
       0.0f},
      {"a colony gives no manpower",
       [](ProvinceEconomy& t) {
         t.City(500.0f);
         t.Owner();
         Here().manpowerBase = 8;
         return GetManpower(Here());
       },
       0.0f},
      {"a blockade halves the tax (truncated)",
       [](ProvinceEconomy& t) {
         t.City(6000.0f);
         Here().tax = 9;
         Here().blockaded = 1;
         return GetTaxIncome(Here());
       },
       4.0f},
      {"a blockade halves production",
       [](ProvinceEconomy& t) {
         t.City(6000.0f);
         const f32 free = GetProductionIncome(Here());
         Here().blockaded = 1;
         return GetProductionIncome(Here()) / free;
       },
       0.5f},
      {"size level 5, manpower base 8: (5/3 + 1) x 8 x 0.25",
       [](ProvinceEconomy& t) {
         t.City(20000.0f).sizeLevel = 5;
         t.Owner();
         Here().manpowerBase = 8;
         return GetManpower(Here());
       },
       4.0f},
      {"the same with a barrack: x3 + 1",
       [](ProvinceEconomy& t) {
         t.City(20000.0f).sizeLevel = 5;
         t.city_->SetBuilding(CityBuilding::kBarrack, true);
         t.Owner();
         Here().manpowerBase = 8;
         return GetManpower(Here());
       },
       13.0f},
      {"six merchants in a centre of ten: share (26 - 10) x 0.05",
       [](ProvinceEconomy& t) {
         CCity& city = t.City(6000.0f);
         CCountry* venice = GetCountry(4) ? GetCountry(4) : CreateCountry(4);
         CCountry* other = GetCountry(5) ? GetCountry(5) : CreateCountry(5);
         CCentreOfTrade centre;
         centre.SetProvinceId(kHere);
         centre.merchants[4] = std::make_unique<CCOTMerchant>();
         centre.merchants[4]->SetLevel(6.0f);
         centre.merchants[5] = std::make_unique<CCOTMerchant>();
         centre.merchants[5]->SetLevel(4.0f);
         (void)other;
         centre.SumMerchants();
         Here().cot = &centre;
         const u32 goods = Here().goods->index;
         const f32 before = venice->tradedGoods[goods];
         GetMerchantIncome(Here(), 4);
         Here().cot = nullptr;
         return (venice->tradedGoods[goods] - before) / city.GetValue();
       },
       0.8f},
      {"six merchants in a centre of thirty earn nothing, never a loss",
       [](ProvinceEconomy& t) {
         t.City(6000.0f);
         CCountry* venice = GetCountry(4) ? GetCountry(4) : CreateCountry(4);
         CCentreOfTrade centre;
         centre.SetProvinceId(kHere);
         for (u32 id : {4u, 5u, 6u, 7u, 8u}) {
           centre.merchants[id] = std::make_unique<CCOTMerchant>();
           centre.merchants[id]->SetLevel(6.0f);
         }
         centre.SumMerchants();
         Here().cot = &centre;
         const f32 income = GetMerchantIncome(Here(), 4);
         Here().cot = nullptr;
         (void)venice;
         return income;
       },
       0.0f},
      {"pirates 7 without fortress cost 3.5 of the total",
       [](ProvinceEconomy& t) {
         t.City(6000.0f);
         Here().tax = 10;
         const f32 free = GetTotalIncome(Here());
         Here().pirates = 7;
         return free - GetTotalIncome(Here());
       },
       3.5f},
      {"the location term stops at -14",
       [](ProvinceEconomy& t) {
         t.City(500.0f);
         t.Owner();
         Here().climate = 4;     // -8 inland
         Here().continent = 5;   // -12 inland
         Here().wilderness = 20; // -10
         return PopulationLocationTerm(Here());
       },
       -14.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(c.measure(*this), c.expected);
    Here().cot = nullptr;
    Here().owner = Here().controller = nullptr;
    Here().tax = Here().pirates = 0;
    Here().blockaded = 0;
    Here().continent = GetProvince(kHere + 1).continent;
    city_.reset();
    post_.reset();
  }
}

// The tax in single precision, at the sample world's stability table (+25 %
// at stability 3). A Protestant owner's 6: 6 x 1.2f = 7.2000003 as f32, x 1.25
// = 9.0000004, held as f32 9.0: 9 (in double 6 x 1.2 falls to 7.1999998 and
// 8.9999998 truncates to 8). A Reformed owner's 8: 8 x 0.7f = 5.5999999,
// x 1.25 = 6.99999988, held as f32 7.0: 7 (unrounded it truncates to 6).
TEST_F(ProvinceEconomy, TaxIsWorkedInSinglePrecision) {
  ASSERT_TRUE(loaded_);
  const std::filesystem::path root = DataRoot();
  SetDataRoot(TestDataDir());
  LoadTaxStabilityTable();
  SetDataRoot(root);
  ASSERT_FLOAT_EQ(StabilityTaxFactor(3), 1.25f);
  struct Case {
    const char* what;
    u32 religion;
    i32 stability;
    i32 tax;
    f32 expected;
  };
  const Case cases[] = {
      {"Protestant, stability 3, tax 6", kProtestant, 3, 6, 9.0f},
      {"Reformed, stability 3, tax 8", kReformed, 3, 8, 7.0f},
      {"Catholic, stability 3, tax 6: 7.5", kCatholic, 3, 6, 7.0f},
      {"Protestant, stability 0, tax 6: 7.2000003", kProtestant, 0, 6, 7.0f},
  };
  City(6000.0f);
  CCountry* owner = Owner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    owner->religion.stateReligion = c.religion;
    owner->SetStability(c.stability);
    Here().tax = c.tax;
    EXPECT_EQ(GetTaxIncome(Here()), c.expected);
  }
}

TEST_F(ProvinceEconomy, IncomeLinesShowWhatApplies) {
  ASSERT_TRUE(loaded_);
  Post(2.0f);
  Here().tax = 6;
  const std::string post = BuildIncomeText(Here());
  EXPECT_NE(post.find(FormatText(TextDB().GetText("PIWINC_TPBASEETAX"), {6})), std::string::npos) << post;
  EXPECT_EQ(post.find(FormatText(TextDB().GetText("PIWINC_TAX"), {0.0, 6})), std::string::npos);
  post_.reset();

  City(6000.0f);
  Here().pirates = 7;
  Here().blockaded = 1;
  const std::string city = BuildIncomeText(Here());
  EXPECT_NE(city.find(FormatText(TextDB().GetText("PIWINC_PIRATES"), {3})), std::string::npos) << city;
  EXPECT_NE(BuildDelayedIncomeText(Here()).find(TextDB().GetText("PIWINC_DELAYED5")), std::string::npos);
  EXPECT_EQ(BuildIncomeText(GetProvince(1)).empty(), false);  // "PIWINC_NONE" alone
}

TEST_F(ProvinceEconomy, GrowthTextListsItsTermsInOrder) {
  ASSERT_TRUE(loaded_);
  EXPECT_TRUE(BuildPopulationGrowthText(Here()).empty());
  City(3000.0f);
  CCountry* owner = Owner();
  Here().looted = 1;
  const std::string text = BuildPopulationGrowthText(Here());
  const std::size_t stability = text.find(FormatText(TextDB().GetText("POPGRWTH_STAB"), {static_cast<i32>(owner->GetStability() + 4)}));
  const std::size_t looted = text.find(TextDB().GetText("POPGRWTH_LOOTED"));
  ASSERT_NE(stability, std::string::npos) << text;
  ASSERT_NE(looted, std::string::npos) << text;
  EXPECT_LT(stability, looted);
  Here().looted = 0;
}

}  // namespace
}  // namespace qz::test
