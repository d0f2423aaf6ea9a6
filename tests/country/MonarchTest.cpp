// Monarch blocks, the monarch table and the timed modifiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeywordFormatTestSupport.h"
#include "core/base/GameRand.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "country/LeaderTestSupport.h"
#include "country/object/Country.h"
#include "country/rulers/ModifierSet.h"
#include "country/rulers/MonarchTable.h"

namespace qz {
namespace {

using MonarchTest = test::LeaderRecordTest;

TEST_F(MonarchTest, MonarchBlockReadsItsValuesAndKeepsCategoryFour) {
  CHistoricalMonarch monarch;
  ASSERT_EQ(ReadInto(monarch, R"(name = "Ferdinand II" MIL = 7 DIP = 9 ADM = 8 event2start = 3
      location = 12 scheduled = yes startdate = { year = 1479 month = january day = 19 }
      deathdate = { year = 1516 month = january day = 22 } })"),
            0);
  EXPECT_STREQ(monarch.Leader().GetName(), "Ferdinand II");
  EXPECT_EQ(monarch.mil, 7);
  EXPECT_EQ(monarch.dip, 9);
  EXPECT_EQ(monarch.adm, 8);
  EXPECT_EQ(monarch.eventStart, 3);
  EXPECT_EQ(monarch.scheduled, 1);
  EXPECT_EQ(monarch.Leader().category, leader_category::kMonarch);
  EXPECT_EQ(monarch.Leader().location, 0);  // monarchs ignore a location
  EXPECT_TRUE(monarch.Leader().GetId().IsNull());
  EXPECT_EQ(MonarchOf(&monarch.Leader()), &monarch);
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(MonarchTest, MonarchWritesLeaderPairsThenItsValuesWithoutEventStartOrScheduled) {
  CHistoricalMonarch monarch;
  ASSERT_EQ(ReadInto(monarch, "name = \"Manuel I\" MIL = 4 DIP = 6 ADM = 8 event2start = 5 }"), 0);
  CNodeRef block(monarch.Write());
  const std::string text = test::WrittenNode(*block);
  EXPECT_LT(text.find("deathdate"), text.find("ADM = 8")) << text;
  EXPECT_LT(text.find("ADM = 8"), text.find("DIP = 6")) << text;
  EXPECT_LT(text.find("DIP = 6"), text.find("MIL = 4")) << text;
  EXPECT_EQ(text.find("event2start"), std::string::npos) << text;
  EXPECT_EQ(text.find("scheduled"), std::string::npos) << text;
  EXPECT_NE(text.find("category = monarch"), std::string::npos) << text;

  CHistoricalMonarch again;
  ASSERT_EQ(ReadInto(again, text.substr(text.find('{') + 1)), 0);
  EXPECT_EQ(again.eventStart, 0);
  EXPECT_EQ(again.adm, 8);
}

TEST_F(MonarchTest, MonarchBlockRefusesPrivateersAndBadScheduledValues) {
  CHistoricalMonarch monarch;
  ASSERT_EQ(ReadInto(monarch, "category = privateer scheduled = perhaps }"), 0);
  EXPECT_EQ(monarch.Leader().category, leader_category::kMonarch);
  EXPECT_EQ(monarch.scheduled, 0);
  ASSERT_EQ(boxes.Messages().size(), 2u);
  EXPECT_NE(boxes.Messages()[0].find("unknown leader type"), std::string::npos);
  EXPECT_NE(boxes.Messages()[1].find("Illegal Arugemnt"), std::string::npos);
}

TEST_F(MonarchTest, UnknownKeyAndEndOfFileStopTheMonarch) {
  CHistoricalMonarch monarch;
  EXPECT_EQ(ReadInto(monarch, "MIL = 3 wisdom = 4 }"), -2);
  EXPECT_NE(boxes.Messages().back().find("Monarch : Unexpected field"), std::string::npos);
  EXPECT_EQ(ReadInto(monarch, "MIL = 3 DIP = 4"), -2);
}

TEST_F(MonarchTest, GeneratedMonarchTakesARunTimeIdAndNoDateCorrection) {
  CGeneratedMonarch monarch;
  ASSERT_EQ(ReadInto(monarch, "startdate = { year = 1600 } enddate = { year = 1590 } }"), 0);
  EXPECT_EQ(monarch.Leader().GetId().kind, IdKind::kRunTimeBase);
  EXPECT_EQ(monarch.Leader().startDate.year, 1600);
}

// The reign lasts whole years from today: the end falls on today's day and
// month of a year five to forty-four years on.
TEST_F(MonarchTest, InitGeneratedRulesFromTodayForFiveToFortyFourYears) {
  SimRand().Seed(7);
  const int expectedYears = GameRand(7).Next() % 40 + 5;
  today = CGameDate(14, 5, 1600);
  CGeneratedMonarch monarch;
  monarch.InitGenerated();
  EXPECT_EQ(monarch.Leader().startDate, today);
  EXPECT_EQ(monarch.Leader().endDate, CGameDate(14, 5, 1600 + expectedYears));
  EXPECT_EQ(monarch.mil, 7);
  EXPECT_EQ(monarch.dip, 7);
  EXPECT_EQ(monarch.adm, 7);
}

std::vector<std::string>& Registered() {
  static std::vector<std::string> names;
  return names;
}

TEST_F(MonarchTest, MonarchTableRegistersInFileOrderAndSkipsOtherKeys) {
  Registered().clear();
  GetLeaderHooks().registerMonarch = [](CMonarch& m) { Registered().push_back(m.Leader().GetName()); };
  CMonarchTable table;
  ASSERT_EQ(ReadInto(table, R"(historicalmonarch = { name = "Isabella I" }
      king = 3
      historicalmonarch = { name = "Joanna" }
      historicalmonarch = { name = "Charles I" } })"),
            0);
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Isabella I", "Joanna", "Charles I"}));
  EXPECT_EQ(table.GetCount(), 3u);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_NE(boxes.Messages()[0].find("Monarchtable : Unexpected field"), std::string::npos);
}

TEST_F(MonarchTest, MonarchTableReadsAWholeFile) {
  CMonarchTable table;
  test::TextFile file("historicalmonarch = { name = \"Henry VII\" }\nhistoricalmonarch = { name = \"Henry VIII\" }\n");
  CStatementReader reader(file.Path(), "r");
  EXPECT_EQ(table.ReadFile(reader), 0);
  ASSERT_EQ(table.GetCount(), 2u);
  EXPECT_STREQ(table.At(1)->Leader().GetName(), "Henry VIII");
  EXPECT_TRUE(table.At(1)->IsHistorical());
  CMonarchTable cut;
  EXPECT_EQ(ReadInto(cut, "historicalmonarch = { name = \"Henry VII\" }"), -2);
}

TEST_F(MonarchTest, ModifiersOfAKindAddUpAndExpireInTheirMonth) {
  CModifierSet set;
  set.Add(2, 0.1f, 1);
  set.Add(2, 0.2f, 3);
  set.Add(1, 5.0f, 2);
  EXPECT_FLOAT_EQ(set.GetTotal(2), 0.3f);
  set.MonthlyUpdate();
  EXPECT_FLOAT_EQ(set.GetTotal(2), 0.2f);
  EXPECT_FLOAT_EQ(set.GetTotal(1), 5.0f);
  set.MonthlyUpdate();
  EXPECT_FLOAT_EQ(set.GetTotal(1), 0.0f);
  EXPECT_EQ(set.Entries().size(), 1u);
  set.Add(7, 1.0f, 2);  // no such kind
  EXPECT_EQ(set.Entries().size(), 1u);
  EXPECT_FLOAT_EQ(set.GetTotal(7), 0.0f);
}

TEST_F(MonarchTest, ModifierBlocksReadAndWriteBack) {
  CModifierSet set;
  ASSERT_EQ(ReadInto(set, "modifiers = { value = 2 value = 0.25 value = 6 } "
                          "modifiers = { value = 3 value = 1.5 } "
                          "modifiers = { value = 9 value = 1 value = 1 } }"),
            0);
  ASSERT_EQ(set.Entries().size(), 2u);  // kind 9 dropped
  EXPECT_FLOAT_EQ(set.GetTotal(2), 0.25f);
  EXPECT_EQ(set.Entries()[0].monthsLeft, 6);
  EXPECT_FLOAT_EQ(set.GetTotal(3), 1.5f);  // cut short: keeps what it read
  EXPECT_EQ(set.Entries()[1].monthsLeft, 0);

  CNodeRef written(set.Write());
  const std::string text = test::WrittenNode(*written);
  CModifierSet again;
  ASSERT_EQ(ReadInto(again, text.substr(text.find('{') + 1)), 0) << text;
  EXPECT_FLOAT_EQ(again.GetTotal(2), 0.25f);
  EXPECT_EQ(again.Entries()[0].monthsLeft, 6);
}

// A key the block does not know is reported and passed over: the entries on
// either side of it are read.
TEST_F(MonarchTest, AnUnknownKeyAmongModifiersIsReportedAndPassedOver) {
  CModifierSet set;
  ASSERT_EQ(ReadInto(set, "modifiers = { value = 2 value = 0.5 value = 4 } duration = 3 "
                          "bonus = { value = 1 } modifiers = { value = 3 value = 2 value = 5 } }"),
            0);
  ASSERT_EQ(boxes.Messages().size(), 2u);
  EXPECT_NE(boxes.Messages()[0].find("Modifiers : Unexpected field"), std::string::npos);
  ASSERT_EQ(set.Entries().size(), 2u);
  EXPECT_FLOAT_EQ(set.GetTotal(2), 0.5f);
  EXPECT_FLOAT_EQ(set.GetTotal(3), 2.0f);
  EXPECT_EQ(set.Entries()[1].monthsLeft, 5);
}


TEST_F(MonarchTest, RulerValuesAreCappedAtNineAndThreeWithoutARuler) {
  CCountry country;
  EXPECT_EQ(country.GetMonarchMil(), 3);
  EXPECT_EQ(country.GetMonarchDip(), 3);
  EXPECT_EQ(country.GetMonarchAdm(), 3);
  auto ruler = std::make_unique<CGeneratedMonarch>();
  ruler->mil = 12;
  ruler->dip = 9;
  ruler->adm = 4;
  country.monarch = std::move(ruler);
  EXPECT_EQ(country.GetMonarchMil(), 9);
  EXPECT_EQ(country.GetMonarchDip(), 9);
  EXPECT_EQ(country.GetMonarchAdm(), 4);
}

}  // namespace
}  // namespace qz
