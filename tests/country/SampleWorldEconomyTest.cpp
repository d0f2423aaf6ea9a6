// What the generated sample world gives the economy: the stability tax
// table, the building-cost classes, the four level tables and their texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "country/economy/EconomyTables.h"
#include "country/economy/Ledger.h"
#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/TagTable.h"
#include "support/TestSupport.h"

namespace qz::test {
namespace {

class SampleWorldEconomy : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = DataRoot();
    SetDataRoot(TestDataDir());
    TextDB().Load(0);
    LoadTaxStabilityTable();
    ClearBuildingCostClasses();
    LoadBuildingCosts();
    LoadLevelTables();
  }
  void TearDown() override {
    FreeLevelTables();
    ClearBuildingCostClasses();
    ResetTaxStabilityTable();
    SetDataRoot(previousRoot_);
  }
  CriticalBoxRecorder boxes_;
  std::filesystem::path previousRoot_;
};

TEST_F(SampleWorldEconomy, TaxFactorsRiseWithStability) {
  for (i32 level = -3; level < 3; ++level) EXPECT_LT(StabilityTaxFactor(level), StabilityTaxFactor(level + 1));
  EXPECT_FLOAT_EQ(StabilityTaxFactor(0), 1.0f);
}

TEST_F(SampleWorldEconomy, EveryCountryThatFightsHasClasses) {
  for (u32 id = 1; id < kCountrySlots; ++id) {
    if (id == 12 || id == 80) continue;  // the minor-nation placeholder and Italy field no armies
    EXPECT_NE(BuildingCostClass(id, kClassInfantry), 0u) << CountryIdToTag(id);
  }
  EXPECT_EQ(BuildingCostClass(TagToCountryId("AZT"), kClassCavalry), 0u);  // no horses in 1492
  EXPECT_NE(BuildingCostClass(TagToCountryId("VEN"), kClassGalleys), 0u);
  EXPECT_EQ(BuildingCostClass(TagToCountryId("SWE"), kClassGalleys), 3u);
}

TEST_F(SampleWorldEconomy, LevelTablesAndTheirTexts) {
  const char* prefixes[] = {"LTLEVEL", "NTLEVEL", "INFLEVEL", "TRADELEVEL"};
  const i32 rows[] = {53, 43, 11, 11};
  for (u32 track = 0; track < 4; ++track) {
    const CLevelTable& table = LevelTable(track);
    ASSERT_EQ(table.Size(), rows[track] + 1) << track;
    EXPECT_EQ(table.Row(rows[track]).cost, kSentinelCost);
    EXPECT_EQ(table.Row(rows[track] - 1).year, 1793) << track;
    for (i32 n = 0; n < rows[track]; ++n) {
      EXPECT_GT(table.Row(n).cost, 0) << track << " " << n;
      if (n > 0) {
        EXPECT_GE(table.Row(n).factor[0], table.Row(n - 1).factor[0]) << track << " " << n;
      }
      const std::string key = std::string(prefixes[track]) + "_" + std::to_string(n);
      EXPECT_STRNE(TextDB().GetText(key), CTextDB::kUnknownText) << key;
      const std::string impKey = std::string(prefixes[track]) + "_IMPSTRING_" + std::to_string(n);
      EXPECT_STRNE(TextDB().GetText(impKey), CTextDB::kUnknownText) << impKey;
    }
  }
  EXPECT_GT(LevelTable(kLandTech).Row(52).value[1], LevelTable(kLandTech).Row(0).value[1]);
  EXPECT_GT(LevelTable(kNavalTech).Row(42).value[1], LevelTable(kNavalTech).Row(0).value[1]);
}

TEST_F(SampleWorldEconomy, LedgerAndInvestmentTexts) {
  for (u32 c = 0; c < kIncomeCategories; ++c) EXPECT_STRNE(IncomeCategoryText(c), CTextDB::kUnknownText) << c;
  for (u32 c = 0; c < kExpenseCategories; ++c) EXPECT_STRNE(ExpenseCategoryText(c), CTextDB::kUnknownText) << c;
  CCountry country;
  country.manufactoryCounts[2] = 1;
  const std::string text = country.GetLandPointsText();
  EXPECT_NE(text.find("5"), std::string::npos);
  EXPECT_EQ(text.find("TWLAND"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
