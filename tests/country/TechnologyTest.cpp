// Technology: the level tables, research cost, points, catch-up, the
// monthly investment and the technology block.
#include "country/economy/TechBase.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>

#include "core/KeywordFormatTestSupport.h"
#include "core/files/TextDB.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/LevelTables.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/state/GlobalState.h"
#include "world/map/WorldNames.h"

namespace qz::test {
namespace {

// A land table whose rows are ten years apart from 1500: row n has year
// 1500 + 10 n, so row 0 costs 8 × 315 and every later row 10 × 315.
std::string LandFile(int rows) {
  std::string text = "level;year;...\n";
  for (int n = 0; n < rows; ++n) {
    text += std::to_string(n) + ";" + std::to_string(1500 + 10 * n) + ";100;110;120;130;140;150;1.5;" +
            std::to_string(1 + n) + ".25;" + std::to_string(n / 10) + ";" + std::to_string(n / 5) + ";name\n";
  }
  return text;
}

class Technology : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    FreeLevelTables();
    WriteFile(data_.Path() / "db" / "land.csv", LandFile(53));
    LoadLevelTables();
  }
  void TearDown() override {
    FreeLevelTables();
    GetEconomyHooks() = {};
    CountryTest::TearDown();
  }
};

TEST_F(Technology, TablesEndInTheSentinel) {
  const CLevelTable& land = LevelTable(kLandTech);
  ASSERT_EQ(land.Size(), 54);
  EXPECT_EQ(land.Row(0).cost, 8 * 315);
  EXPECT_EQ(land.Row(1).cost, 10 * 315);
  EXPECT_EQ(land.Row(53).cost, kSentinelCost);
  EXPECT_FLOAT_EQ(land.Row(2).factor[2], 1.2f);
  EXPECT_FLOAT_EQ(land.Row(2).value[1], 3.25f);
  EXPECT_EQ(land.Row(12).picture, 1);
  EXPECT_EQ(land.Row(12).priceAddition, 2);
  // The missing files give the sentinel alone.
  EXPECT_EQ(LevelTable(kNavalTech).Size(), 1);
  EXPECT_EQ(LevelTable(kTradeTech).Row(0).cost, kSentinelCost);
}

TEST_F(Technology, LevelOutsideTheTableTracesAndUsesRowZero) {
  TraceCapture trace;
  EXPECT_EQ(LevelTable(kLandTech).Row(60).year, 1500);
  EXPECT_EQ(LevelTable(kLandTech).Row(-1).year, 1500);
  EXPECT_TRUE(trace.Contains("Array bounds violation."));
}

TEST_F(Technology, CostFactorByFullCities) {
  CCountry country;
  country.lastMonthIncome = 100.0f;
  const struct {
    i32 cities;
    f32 factor;
  } cases[] = {{0, 1.0f}, {1, 0.5f}, {3, 0.7f}, {4, 1.0f}, {5, 0.8f}, {7, 0.95f}, {9, 1.0f},
               {10, 1.0f}, {20, 1.1f}, {200, 2.0f}};
  for (const auto& c : cases) {
    country.fullCities = c.cities;
    EXPECT_FLOAT_EQ(country.GetTechCostFactor(), c.factor) << c.cities;
  }
  country.lastMonthIncome = 8.0f;  // 96 a year
  country.fullCities = 20;
  EXPECT_FLOAT_EQ(country.GetTechCostFactor(), 1.0f);
  // 8.333333 a month is 99.999996 a year: below 100, though it rounds to
  // 100 as a single float; 11 cities would give 1.01.
  country.lastMonthIncome = 8.333333f;
  country.fullCities = 11;
  EXPECT_FLOAT_EQ(country.GetTechCostFactor(), 1.0f);
}

// A cost beyond what an i32 holds makes the level unreachable, never wraps.
TEST_F(Technology, AResearchCostTooLargeToHoldIsTheLargestCost) {
  CCountry country;
  country.lastMonthIncome = 100.0f;
  country.inflation = 1.0e9f;
  EXPECT_EQ(country.GetLandTech().ResearchCost(), std::numeric_limits<i32>::max());
}

TEST_F(Technology, ResearchCostByGroupAndInflation) {
  CCountry country;
  country.lastMonthIncome = 100.0f;
  EXPECT_EQ(country.GetLandTech().ResearchCost(), 8 * 315);
  country.technology->SetTechGroup(kTechOrthodox);
  EXPECT_EQ(country.GetLandTech().ResearchCost(), static_cast<i32>(8 * 315 * 1.2f));
  country.technology->SetTechGroup(kTechLatin);
  country.inflation = 1.0f;
  EXPECT_EQ(country.GetLandTech().ResearchCost(), 2 * 8 * 315);
  country.inflation = 0.0f;
  country.fullCities = 3;
  EXPECT_EQ(country.GetLandTech().ResearchCost(), static_cast<i32>(0.7f * 8 * 315));
}

TEST_F(Technology, RunningAheadOfHistoryCostsMore) {
  CCountry country;
  // Level 4: the row before (1530) lies 38 years ahead of 1492, the year
  // without a running game: × (38 × 0.25 + 1).
  country.GetLandTech().SetLevel(4);
  EXPECT_EQ(country.GetLandTech().ResearchCost(), static_cast<i32>(10.5f * 3150.0f));
}

TEST_F(Technology, OneLevelPerCallAndTheRestKept) {
  CCountry country;
  CTechnology& land = country.GetLandTech();
  EXPECT_FALSE(land.AddPoints(2519));
  EXPECT_TRUE(land.AddPoints(20000));
  EXPECT_EQ(land.GetLevel(), 1);
  EXPECT_EQ(land.researchPoints, 2519 + 20000 - 2520);
  land.AddPoints(-100000);
  EXPECT_EQ(land.researchPoints, 0);
}

TEST_F(Technology, TopLevelCannotAdvance) {
  CCountry country;
  CTechnology& land = country.GetLandTech();
  EXPECT_EQ(land.MaxLevel(), 53);
  land.SetLevel(52);
  EXPECT_FALSE(land.CanAdvance());
  EXPECT_STREQ(land.NextLevelName(), "---");
  EXPECT_FALSE(land.AddPoints(1'000'000'000));
  land.SetLevel(51);
  EXPECT_TRUE(land.CanAdvance());
}

TEST_F(Technology, InvestmentOfATrackAtTheTopGoesToTheTreasury) {
  CCountry country;
  country.GetLandTech().SetLevel(52);
  country.SetStability(3);
  country.landShare = 0.5f;
  country.navalShare = 0.0f;
  country.tradeShare = 0.0f;
  country.productionShare = 0.0f;
  country.stabilityShare = 0.25f;
  country.treasuryShare = 0.25f;
  country.income = 100.0f;
  country.InvestMonthlyIncome();
  EXPECT_FLOAT_EQ(country.landShare, 0.0f);
  EXPECT_FLOAT_EQ(country.stabilityShare, 0.0f);
  EXPECT_FLOAT_EQ(country.treasury, 100.0f);
  EXPECT_FLOAT_EQ(country.income, 0.0f);
  EXPECT_FLOAT_EQ(country.treasuryShare, 1.0f);
}

TEST_F(Technology, InvestmentBuysResearch) {
  CCountry country;
  country.navalShare = country.tradeShare = country.productionShare = country.stabilityShare = 0.0f;
  country.landShare = 0.5f;
  country.treasuryShare = 0.5f;
  country.income = 100.0f;
  country.InvestMonthlyIncome();
  // 3 from the ruler (no monarch yet) and half the income.
  EXPECT_EQ(country.GetLandTech().researchPoints, 53);
  EXPECT_FLOAT_EQ(country.treasury, 50.0f);
}

TEST_F(Technology, CatchUpWithinTheGroup) {
  CCountry* england = CreateCountry(1);
  CCountry* france = CreateCountry(2);
  england->lastMonthIncome = france->lastMonthIncome = 100.0f;
  france->technology->SetLevel(kLandTech, 4);
  CountCountriesByTechGroup();
  EXPECT_EQ(CountriesByTechGroup()[kTechLatin], 2);
  // d = 4: 32 + 16, and 2 / 8 = 0 countries; / 4.
  EXPECT_EQ(england->GetLandCatchUp(), 12);
  EXPECT_EQ(france->GetLandCatchUp(), 0);
  // Each track on its own: nobody is ahead at sea, in infrastructure or trade.
  EXPECT_EQ(england->GetNavalCatchUp(), 0);
  EXPECT_EQ(england->GetInfraCatchUp(), 0);
  EXPECT_EQ(england->GetTradeCatchUp(), 0);
  EXPECT_EQ(england->GetLandTechPoints(), 3 + 12);
}

// The investment window's breakdowns leave out a term of 0: no refusals of
// trade, no ruler's skill.
TEST_F(Technology, PointsTextsLeaveOutTermsOfNothing) {
  std::string texts;
  for (const char* key : {"TWTRADE_ADM", "TWTRADE_MAN", "TWTRADE_REFUSE", "TWLAND_DELAY", "TWLAND_MIL", "TWSTAB_ADM"}) {
    texts += std::string(key) + ";" + key + " %d|;;;;;;;;;;\n";
  }
  WriteFile(data_.Path() / "config" / "text.csv", texts);
  TextDB().Load(0);
  CCountry* england = CreateCountry(1);
  CreateCountry(2);
  CountCountriesByTechGroup();
  england->lastMonthIncome = 100.0f;
  england->religion.stateReligion = kCatholic;
  // No monarch: ADM and MIL 3; no manufactories, no refusals, nobody ahead.
  EXPECT_EQ(england->GetTradePointsText(), "TWTRADE_ADM 3|");
  england->relations->At(2)->refusesTrade = 1;
  EXPECT_EQ(england->GetTradePointsText(), "TWTRADE_ADM 3|TWTRADE_REFUSE 1|");
  EXPECT_EQ(england->GetLandPointsText(), "TWLAND_MIL 3|");
  EXPECT_EQ(england->GetStabilityPointsText(), "TWSTAB_ADM 6|");
  WriteFile(data_.Path() / "config" / "text.csv", "");
  TextDB().Load(0);
}

TEST_F(Technology, BlockRoundTripsWithClamping) {
  CTechBase base(nullptr);
  base.Track(kLandTech).SetLevel(7);
  base.Track(kLandTech).researchPoints = 123;
  base.Track(kLandTech).nextBoostDate = CGameDate(3, 4, 1520);
  base.SetStability(-2);
  base.SetTechGroup(kTechMuslim);
  CNodeRef written(base.Write());
  const std::string text = WrittenNode(*written);
  TextFile file(text.substr(text.find('{') + 1));
  CStatementReader reader(file.Path(), "r");
  CTechBase back(nullptr);
  EXPECT_EQ(back.Read(reader), 0);
  EXPECT_EQ(back.GetLevel(kLandTech), 7);
  EXPECT_EQ(back.Track(kLandTech).researchPoints, 123);
  EXPECT_EQ(back.Track(kLandTech).nextBoostDate, CGameDate(3, 4, 1520));
  EXPECT_EQ(back.GetStability(), -2);
  EXPECT_EQ(back.GetTechGroup(), kTechMuslim);

  TextFile big("land = { level = 400 value = 5 } stability = { level = 9 } group = martian }");
  CStatementReader bigReader(big.Path(), "r");
  CriticalBoxRecorder boxes;
  EXPECT_EQ(back.Read(bigReader), 0);
  EXPECT_EQ(back.GetLevel(kLandTech), 53);
  EXPECT_EQ(back.GetStability(), 3);
  EXPECT_EQ(back.GetTechGroup(), kTechMuslim);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_NE(boxes.Messages()[0].find("Illegal tech group"), std::string::npos);
}

TEST_F(Technology, BlockUnknownKeys) {
  CTechBase base(nullptr);
  TextFile file("land = { colour = 3 } sea = 4 } after = 1");
  CStatementReader reader(file.Path(), "r");
  CriticalBoxRecorder boxes;
  EXPECT_EQ(base.Read(reader), -2);
  ASSERT_EQ(boxes.Messages().size(), 2u);
  EXPECT_NE(boxes.Messages()[0].find("Technology : Unexpected field"), std::string::npos);
  EXPECT_NE(boxes.Messages()[1].find("TechBase : Unexpected field"), std::string::npos);
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_STREQ(reader.Key().text, "after");
}

TEST_F(Technology, ExplorationRules) {
  CCountry* portugal = CreateCountry(5);
  CCountry* england = CreateCountry(1);
  EXPECT_TRUE(portugal->technology->CanFleetsExplore());
  EXPECT_FALSE(england->technology->CanFleetsExplore());
  EXPECT_FALSE(england->technology->CanLandUnitsExplore());
  england->technology->SetLevel(kLandTech, 11);
  EXPECT_TRUE(england->technology->CanLandUnitsExplore());
  GlobalState().fantasy = 1;
  EXPECT_TRUE(england->technology->CanFleetsExplore());
  GlobalState().fantasy = 0;
}

TEST_F(Technology, MoraleAndEfficiencies) {
  CCountry* sweden = CreateCountry(9);
  sweden->religion.stateReligion = kCatholic;
  sweden->landMaintenance = 1.0f;
  sweden->lastBankruptcy = CGameDate(0, 0, -10);  // long before today (no clock: year 0)
  // Row 0's morale value 1.25 × (1 + 1) × 0.5.
  EXPECT_FLOAT_EQ(sweden->GetLandMorale(), 1.25f);
  sweden->technology->SetLevel(kLandTech, 15);  // 16.25, and Sweden above 14 gains 1
  EXPECT_FLOAT_EQ(sweden->GetLandMorale(), 7.0f);
  sweden->technology->SetLevel(kLandTech, 0);
  sweden->landMaintenance = 0.0f;
  sweden->lastBankruptcy = CGameDate{};  // bankrupt within five years
  EXPECT_FLOAT_EQ(sweden->GetLandMorale(), 0.5f);
  // Without naval and trade tables both rows are the zero row.
  sweden->religion.stateReligion = kReformed;
  sweden->manufactoryCounts[4] = 3;
  EXPECT_DOUBLE_EQ(sweden->GetTradeEfficiency(), 0.0 + 0.03 + 0.05);
}

TEST_F(Technology, LevelGainedIsToldToTheLocalPlayer) {
  static int messages = 0;
  static u32 lastType = 0;
  messages = 0;
  GetEconomyHooks().postGameMessage = [](u32 type, u32, u32, const char*, const char*) {
    ++messages;
    lastType = type;
  };
  CCountry* england = CreateCountry(1);
  england->lastMonthIncome = 100.0f;
  EXPECT_TRUE(england->AddLandResearch(3000));
  EXPECT_EQ(messages, 0);  // a computer country
  SetControllerType(1, kControllerLocalHuman);
  // Level 1 runs ahead of 1492: its 3,150 cost three times over.
  EXPECT_TRUE(england->AddLandResearch(9000));
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(lastType, 25u);
}

}  // namespace
}  // namespace qz::test
