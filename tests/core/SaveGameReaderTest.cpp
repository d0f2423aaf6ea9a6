#include "core/saves/SaveGameReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KeywordFormatTestSupport.h"
#include "core/files/DataPath.h"
#include "core/keywords/RepeatLimits.h"
#include "core/saves/InterfaceSections.h"
#include "support/GenericSaveSections.h"

namespace qz {
namespace {

class SaveGameReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = DataRoot();
    SetDataRoot(data_.Path());
    InterfaceState() = CInterfaceState{};
  }
  void TearDown() override { SetDataRoot(savedRoot_); }

  // Writes a file below the data root.
  std::filesystem::path Data(const std::string& name, std::string_view text) {
    const std::filesystem::path path = data_.Path() / name;
    test::WriteFile(path, text);
    return path;
  }
  void ReadAll(const std::string& name) {
    CStatementReader reader(data_.Path() / name, "r");
    EXPECT_EQ(ReadAllObjects(reader), 0);
  }
  std::vector<u32> ProvinceIds() const {
    std::vector<u32> ids;
    for (const auto& p : sections_.provinces) ids.push_back(p.id);
    return ids;
  }
  bool Boxed(const std::string& text) const {
    for (const std::string& m : boxes_.Messages()) {
      if (m.find(text) != std::string::npos) return true;
    }
    return false;
  }

  test::TempDir data_;
  std::filesystem::path savedRoot_;
  test::GenericSaveSections sections_;
  test::CriticalBoxRecorder boxes_;
  test::TraceCapture traces_;
};

TEST_F(SaveGameReaderTest, IncludesReadTheirFilesInPlace) {
  Data("scenarios/a.inc", "province = { id = 1 }");
  Data("scenarios/b.inc", "province = { id = 2 } include = \"scenarios\\a.inc\"");
  Data("main.qzg", "include = \"SCENARIOS\\A.INC\"\ninclude = \"scenarios\\b.inc\"\nprovince = { id = 3 }");
  ReadAll("main.qzg");
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{1, 2, 1, 3}));
  EXPECT_TRUE(boxes_.Messages().empty());
}

TEST_F(SaveGameReaderTest, SelfIncludeIsStoppedWithAReport) {
  Data("main.qzg", "province = { id = 1 } include = \"main.qzg\" province = { id = 2 }");
  ReadAll("main.qzg");
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{1, 2}));
  EXPECT_TRUE(Boxed("Include of a file that is being read"));
}

TEST_F(SaveGameReaderTest, IncludeCycleIsStopped) {
  Data("a.qzg", "province = { id = 1 } include = b.qzg");
  Data("b.qzg", "province = { id = 2 } include = a.qzg");
  ReadAll("a.qzg");
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{1, 2}));
  EXPECT_EQ(boxes_.Messages().size(), 1u);
}

TEST_F(SaveGameReaderTest, IncludeDepthIsLimited) {
  for (int i = 0; i < 12; ++i) {
    Data("f" + std::to_string(i) + ".qzg",
         "province = { id = " + std::to_string(i) + " } include = f" + std::to_string(i + 1) + ".qzg");
  }
  ReadAll("f0.qzg");
  EXPECT_EQ(ProvinceIds().size(), static_cast<std::size_t>(kMaxIncludeDepth + 1));
  EXPECT_TRUE(Boxed("Includes nested too deep"));
}

TEST_F(SaveGameReaderTest, IncludeOutsideTheDataFolderIsRefused) {
  Data("main.qzg", "include = \"..\\secret.qzg\" include = \"/etc/passwd\" province = { id = 4 }");
  ReadAll("main.qzg");
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{4}));
  EXPECT_EQ(boxes_.Messages().size(), 2u);
  EXPECT_TRUE(Boxed("Include outside the data folder"));
}

TEST_F(SaveGameReaderTest, ErrorInAnIncludedFileEndsOnlyThatFile) {
  Data("bad.inc", "province = { id = 1 } nonsense = 3 province = { id = 2 }");
  Data("main.qzg", "include = bad.inc province = { id = 3 }");
  ReadAll("main.qzg");
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{1, 3}));
  EXPECT_TRUE(Boxed("Illegal top level object"));
  EXPECT_TRUE(traces_.Contains("got a parsing error at line 1"));
}

TEST_F(SaveGameReaderTest, CountrySections) {
  Data("main.qzg",
       "country = { tag = \"SWE\" treasury = 100 }\n"
       "country = { tag = XYZ capital = { 1 2 } }\n"
       "country = { tag = 5 tag = TUR }\n"
       "country = { }\n"
       "country = none\n"
       "country = { capital = 5 tag = ENG }\n"
       "province = { id = 9 }\n");
  ReadAll("main.qzg");
  ASSERT_EQ(sections_.countries.size(), 2u);
  EXPECT_EQ(sections_.countries[0].id, 9u);
  EXPECT_EQ(sections_.countries[1].id, 10u);
  EXPECT_EQ(test::WrittenNode(*sections_.countries[0].tree), "{ tag = SWE treasury = 100 } ");
  // The unknown tag's block is skipped whole; the block without its tag
  // first goes on as top-level statements, whose first one stops the file.
  EXPECT_TRUE(Boxed("unknown tag"));
  EXPECT_TRUE(Boxed("tag HAS to be first in country"));
  EXPECT_TRUE(Boxed("Illegal top level object"));
  EXPECT_TRUE(ProvinceIds().empty());
}

TEST_F(SaveGameReaderTest, ProvinceSections) {
  Data("main.qzg",
       "province = { id = 0 x = 1 }\n"
       "province = { id = 1473 owner = { id = 5 } }\n"
       "province = { id = -1 }\n"
       "province = { id = 1472 }\n"
       "province = { name = 4 }\n"
       "province = { id = 7 }\n");
  ReadAll("main.qzg");
  // The block without its id first goes on as top-level statements: its
  // "}" is reported as a stray one.
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{0, 1472, 7}));
  EXPECT_TRUE(Boxed("illegal province id"));
  EXPECT_TRUE(Boxed("id HAS to be first in province"));
  EXPECT_TRUE(Boxed("Unexpected token }"));
}

// Sections of one kind over the file and the files it includes: those
// beyond the kind's limit are skipped, with one report for the file.
TEST_F(SaveGameReaderTest, SectionsBeyondTheirKindsLimitAreSkippedWithOneReport) {
  Data("a.inc", "province = { id = 1 }");
  std::string text = "province = { id = 2 }\n";
  for (u32 i = 0; i < read_limit::kIncludes + 4; ++i) text += "include = a.inc\n";
  for (u32 i = 0; i < read_limit::kProvinceSections; ++i) text += "province = { id = 3 }\n";
  Data("main.qzg", text);
  ReadAll("main.qzg");
  const std::vector<u32> ids = ProvinceIds();
  ASSERT_EQ(ids.size(), read_limit::kProvinceSections);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1u), static_cast<long>(read_limit::kIncludes));
  EXPECT_EQ(ids.back(), 3u);
  EXPECT_EQ(boxes_.Messages().size(), 2u);  // once for the includes, once for the provinces
  EXPECT_TRUE(Boxed("Too many sections of this kind"));
}

TEST_F(SaveGameReaderTest, SectionsNeedingABlockReportAValueWithoutOne) {
  Data("main.qzg", "globaldata = 5 header = { name = \"N\" } mecenat = x province = { id = 2 }");
  ReadAll("main.qzg");
  EXPECT_EQ(boxes_.Messages().size(), 2u);
  EXPECT_TRUE(Boxed("No left curly"));
  EXPECT_EQ(sections_.headers.size(), 1u);
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{2}));
}

TEST_F(SaveGameReaderTest, StrayClosingBraceIsTakenAndReported) {
  Data("main.qzg", "} province = { id = 1 } } } province = { id = 2 }");
  ReadAll("main.qzg");
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{1, 2}));
  EXPECT_EQ(boxes_.Messages().size(), 3u);
}

TEST_F(SaveGameReaderTest, BlockCutShortByTheEndOfTheFile) {
  Data("main.qzg", "province = { id = 1 } country = { tag = SWE treasury = { 1 2 ");
  ReadAll("main.qzg");
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{1}));
  ASSERT_EQ(boxes_.Messages().size(), 1u);
  EXPECT_TRUE(Boxed("Unexpected end of file"));
}

TEST_F(SaveGameReaderTest, UnregisteredSectionsAreSkipped) {
  GetSaveGameHooks() = {};
  Data("main.qzg",
       "header = { a = { b = { } } } globaldata = { } cot = { x = 1 } mecenat = { } combat = { }\n"
       "country = { tag = SWE x = { y = 1 } } province = { id = 3 z = { } } mission = { tag = SWE }\n"
       "eyr = { vp = { 1 2 } }");
  ReadAll("main.qzg");
  // The only report: the mission's country does not exist.
  ASSERT_EQ(boxes_.Messages().size(), 1u);
  EXPECT_TRUE(Boxed("mission referring to non existant country "));
}

TEST_F(SaveGameReaderTest, MissionSections) {
  Data("main.qzg",
       "country = { tag = SWE }\n"
       "mission = { tag = SWE missiontype = 3 }\n"
       "mission = { tag = FRA missiontype = 4 }\n"
       "mission = { missiontype = 5 }\n"
       "mission = { }\n"
       "province = { id = 8 }");
  ReadAll("main.qzg");
  ASSERT_EQ(sections_.missions.size(), 1u);
  EXPECT_EQ(test::WrittenNode(*sections_.missions[0].tree), "{ tag = SWE missiontype = 3 } ");
  EXPECT_TRUE(Boxed("mission referring to non existant country "));
  EXPECT_TRUE(Boxed("tag must be first in mission field"));
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{8}));
}

TEST_F(SaveGameReaderTest, FailedCombatStopsTheFile) {
  Data("main.qzg", "combat = { side = 1 } combat = 5 province = { id = 1 }");
  ReadAll("main.qzg");
  EXPECT_EQ(sections_.combats.size(), 1u);
  EXPECT_TRUE(ProvinceIds().empty());
  EXPECT_TRUE(traces_.Contains("got a parsing error at line 1"));
}

TEST_F(SaveGameReaderTest, StatementWithoutAssignmentStopsTheFileQuietly) {
  Data("main.qzg", "province = { id = 1 }\nprovince { id = 2 }\nprovince = { id = 3 }");
  ReadAll("main.qzg");
  EXPECT_EQ(ProvinceIds(), (std::vector<u32>{1}));
  EXPECT_TRUE(boxes_.Messages().empty());
  EXPECT_TRUE(traces_.Contains("got a parsing error at line 2"));
}

}  // namespace
}  // namespace qz
