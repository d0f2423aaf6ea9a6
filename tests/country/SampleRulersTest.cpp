// The rulers, commanders, leader names and relations of the sample world
// read back through the game's own loaders.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/DataPath.h"
#include "core/StatementReader.h"
#include "country/CountryInstaller.h"
#include "country/DiplomaticMatrix.h"
#include "country/LeaderTable.h"
#include "country/MonarchTable.h"
#include "country/TagTable.h"
#include "support/TestSupport.h"

namespace qz {
namespace {

class SampleRulers : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = DataRoot();
    SetDataRoot(test::TestDataDir());
    InstallCountryArea();
  }
  void TearDown() override {
    ClearDiplomaticMatrix();
    SetDataRoot(previous_);
  }
  std::filesystem::path previous_;
  test::CriticalBoxRecorder boxes_;
};

constexpr const char* kMajors[] = {"ENG", "FRA", "HAB", "HOL", "POR", "PRU", "RUS",
                                   "SPA", "SWE", "TUR", "VEN", "POL", "DAN", "USA"};

TEST_F(SampleRulers, EveryMajorHasRulersInOrderWithDistinctSlots) {
  std::set<u32> slots;
  for (const char* tag : kMajors) {
    CStatementReader reader(DataPath(std::string("db\\monarchs\\monarchs.") + tag), "r");
    CMonarchTable table;
    ASSERT_EQ(table.ReadFile(reader), 0) << tag;
    ASSERT_GT(table.GetCount(), 0u) << tag;
    for (u32 i = 0; i < table.GetCount(); ++i) {
      const CLeader& leader = table.At(i)->Leader();
      EXPECT_EQ(leader.GetId().kind, IdKind::kLeader) << tag << " " << leader.GetName();
      EXPECT_TRUE(slots.insert(leader.GetId().id).second) << tag << " " << leader.GetName();
      EXPECT_LT(leader.GetId().id, 5000u);
      EXPECT_FALSE(leader.startDate.IsAfter(leader.endDate)) << tag << " " << leader.GetName();
      EXPECT_LE(table.At(i)->mil, 9);
      if (i > 0) {
        EXPECT_FALSE(table.At(i - 1)->Leader().startDate.IsAfter(leader.startDate)) << tag << " " << leader.GetName();
      }
    }
    // Someone reigns in the years the game is played, the United States apart.
    if (std::string(tag) != "USA" && std::string(tag) != "HOL") {
      EXPECT_FALSE(table.At(0)->Leader().startDate.IsAfter(CGameDate(0, 0, 1493))) << tag;
    }
    // ... and to the end, France's monarchy (abolished in 1792) apart.
    if (std::string(tag) != "FRA") {
      EXPECT_TRUE(table.At(table.GetCount() - 1)->Leader().endDate.IsAtOrAfter(CGameDate(0, 0, 1793))) << tag;
    }
  }
  EXPECT_TRUE(boxes_.Messages().empty());
}

TEST_F(SampleRulers, CommandersReadWithTheirCategories) {
  CStatementReader reader(DataPath("db\\leaders\\leaders.SPA"), "r");
  LeaderTable table;
  ASSERT_EQ(table.ReadFile(reader), 0);
  ASSERT_GE(table.GetCount(), 3u);
  bool conquistador = false;
  for (u32 i = 0; i < table.GetCount(); ++i) {
    conquistador = conquistador || table.At(i)->category == leader_category::kConquistador;
    EXPECT_EQ(table.At(i)->GetId().kind, IdKind::kLeader);
  }
  EXPECT_TRUE(conquistador);
  EXPECT_TRUE(boxes_.Messages().empty());
}

TEST_F(SampleRulers, StartingRelationsOf1492) {
  ASSERT_TRUE(LoadDiplomaticMatrix());
  EXPECT_EQ(StartingRelation(TagToCountryId("ENG"), TagToCountryId("POR")), 80);
  EXPECT_EQ(StartingRelation(TagToCountryId("POR"), TagToCountryId("ENG")), 80);
  EXPECT_LT(StartingRelation(TagToCountryId("SPA"), TagToCountryId("MOR")), 0);
  EXPECT_EQ(StartingRelation(TagToCountryId("ENG"), TagToCountryId("RUS")), 0);
  EXPECT_TRUE(boxes_.Messages().empty());
}

}  // namespace
}  // namespace qz
