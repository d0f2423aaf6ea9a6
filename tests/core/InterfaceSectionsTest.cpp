#include "core/saves/InterfaceSections.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "KeywordFormatTestSupport.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "core/saves/YearReportSections.h"
#include "support/GenericSaveSections.h"

namespace qz {
namespace {

class InterfaceSectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InterfaceState() = CInterfaceState{};
    GetInterfaceStateHooks() = {};
    InitIdSpace(kNullId);
    unit_ = std::make_unique<CObjectIdHolder>(CObjectId(4712, 5));
  }
  void TearDown() override {
    unit_.reset();
    ReleaseIdSpace();
    GetInterfaceStateHooks() = {};
    InterfaceState() = CInterfaceState{};
  }

  // Reads "{ text }" as the interface section; answers its result.
  int Read(const std::string& text) {
    test::TextFile file("{ " + text + " }");
    CStatementReader reader(file.Path(), "r");
    reader.Tokenizer().Next();
    return ReadInterfaceState(reader);
  }
  bool Boxed(const std::string& text) const {
    for (const std::string& m : boxes_.Messages()) {
      if (m.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<CObjectIdHolder> unit_;
  test::CriticalBoxRecorder boxes_;
};

TEST_F(InterfaceSectionsTest, ValuesAreClampedToTheirRanges) {
  struct Case {
    std::string text;
    CPoint mouse, map;
    i32 mapMode, zoom;
  };
  const Case cases[] = {
      {"mouse = { x = 10 y = 20 } map = { x = 100 y = 200 } mapmode = 3 zoom = 2", {10, 20}, {100, 200}, 3, 2},
      {"mouse = { x = 5000 y = -5 } map = { x = -1 y = 99999 } mapmode = 11 zoom = 9", {799, 0}, {0, 7295}, 10, 4},
      {"mapmode = -4 zoom = -3 map = { x = 18944 y = 7296 }", {0, 0}, {18943, 7295}, 0, 0},
  };
  for (const Case& c : cases) {
    InterfaceState() = CInterfaceState{};
    EXPECT_EQ(Read(c.text), 0) << c.text;
    EXPECT_EQ(InterfaceState().mouse, c.mouse) << c.text;
    EXPECT_EQ(InterfaceState().map, c.map) << c.text;
    EXPECT_EQ(InterfaceState().mapMode, c.mapMode) << c.text;
    EXPECT_EQ(InterfaceState().zoom, c.zoom) << c.text;
  }
  EXPECT_TRUE(boxes_.Messages().empty());
}

TEST_F(InterfaceSectionsTest, MerchantFlag) {
  EXPECT_EQ(Read("merchant = no"), 0);
  EXPECT_EQ(InterfaceState().merchant, 0);
  EXPECT_EQ(Read("merchant = 5 zoom = 3"), 0);
  EXPECT_TRUE(Boxed("Illegal Argument"));
  EXPECT_EQ(InterfaceState().zoom, 3);
  EXPECT_EQ(Read("merchant = yes"), 0);
  EXPECT_EQ(InterfaceState().merchant, 1);
  EXPECT_EQ(Read("merchant = no"), 0);
  EXPECT_EQ(InterfaceState().merchant, 1);
}

TEST_F(InterfaceSectionsTest, ControlGroupsKeepExistingObjectsOnly) {
  EXPECT_EQ(Read("group0 = { id = { type = 4712 id = 5 } id = { type = 4712 id = 99 } }"
                 "group1 = { unit = 3 id = { type = 4712 id = 5 } }"),
            0);
  EXPECT_EQ(InterfaceState().controlGroups[9], (std::vector<CObjectId>{{4712, 5}}));
  EXPECT_EQ(InterfaceState().controlGroups[0], (std::vector<CObjectId>{{4712, 5}}));
  EXPECT_TRUE(Boxed("not id field in unitlist"));
  EXPECT_EQ(boxes_.Messages().size(), 1u);
}

TEST_F(InterfaceSectionsTest, ControlGroupSizeIsLimited) {
  std::string ids;
  for (u32 i = 0; i < kMaxControlGroupSize + 50; ++i) ids += "id = { type = 4712 id = 5 } ";
  EXPECT_EQ(Read("group3 = { " + ids + "}"), 0);
  EXPECT_EQ(InterfaceState().controlGroups[2].size(), kMaxControlGroupSize);
}

TEST_F(InterfaceSectionsTest, ButtonRowsTakeOneNumberPerButton) {
  EXPECT_EQ(Read("religion = { 1 0 -1 2 0 0 0 1 1 1 1 } treasury = { 0 1 }"), 0);
  EXPECT_EQ(InterfaceState().religionButtons, (std::array<u8, 8>{1, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(InterfaceState().treasuryButtons, (std::array<u8, 6>{0, 1, 0, 0, 0, 0}));
  // 0 leaves a pressed button pressed.
  EXPECT_EQ(Read("treasury = { 0 0 }"), 0);
  EXPECT_EQ(InterfaceState().treasuryButtons[1], 1);
}

TEST_F(InterfaceSectionsTest, UnknownKeyEndsTheSection) {
  EXPECT_EQ(Read("zoom = 2 state = 1 mapmode = 4"), -2);
  EXPECT_TRUE(Boxed("unknown interface data"));
  EXPECT_EQ(InterfaceState().zoom, 2);
  EXPECT_EQ(InterfaceState().mapMode, 0);
}

TEST_F(InterfaceSectionsTest, TheRecordIsHandedOverAfterReading) {
  static int applied;
  static i32 zoomSeen;
  applied = 0;
  GetInterfaceStateHooks().apply = [](const CInterfaceState& s) {
    ++applied;
    zoomSeen = s.zoom;
  };
  EXPECT_EQ(Read("zoom = 3"), 0);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(zoomSeen, 3);
}

// The live values of a game, as the subsystems that own them would keep
// them.
CInterfaceState& LiveState() {
  static CInterfaceState live;
  return live;
}

TEST_F(InterfaceSectionsTest, ReadingStartsFromTheLiveValuesNotFromTheLastSave) {
  LiveState() = CInterfaceState{};
  GetInterfaceStateHooks().collect = [](CInterfaceState& s) { s = LiveState(); };
  GetInterfaceStateHooks().apply = [](const CInterfaceState& s) { LiveState() = s; };
  LiveState().controlGroups[0].push_back({4712, 5});
  LiveState().treasuryButtons[2] = 1;
  CNodeRef section(WriteInterfaceState());
  const std::string text = test::WrittenNode(*section);
  // A new game: the live values start empty again; the saved one is loaded.
  LiveState() = CInterfaceState{};
  EXPECT_EQ(Read(text.substr(1, text.rfind('}') - 1)), 0);
  EXPECT_EQ(LiveState().controlGroups[0], (std::vector<CObjectId>{{4712, 5}}));
  EXPECT_EQ(LiveState().treasuryButtons, (std::array<u8, 6>{0, 0, 1, 0, 0, 0}));
  // The live group emptied, loading once more gives the saved group, not
  // that group twice.
  LiveState().controlGroups[0].clear();
  EXPECT_EQ(Read(text.substr(1, text.rfind('}') - 1)), 0);
  EXPECT_EQ(LiveState().controlGroups[0].size(), 1u);
}

TEST_F(InterfaceSectionsTest, WrittenSection) {
  InterfaceState().mouse = {1, 2};
  InterfaceState().map = {3, 4};
  InterfaceState().mapMode = 5;
  InterfaceState().zoom = 1;
  InterfaceState().tutorialStep = 7;
  InterfaceState().controlGroups[9].push_back({4712, 5});
  InterfaceState().religionButtons[7] = 1;
  CNodeRef section(WriteInterfaceState());
  const std::string text = test::WrittenNode(*section);
  EXPECT_EQ(text,
            "{ \n    mouse = { x = 1 y = 2 } \n    map = { x = 3 y = 4 } \n    mapmode = 5 \n    zoom = 1 \n"
            "    merchant = no \n    group1 = { } \n    group2 = { } \n    group3 = { } \n    group4 = { } \n"
            "    group5 = { } \n    group6 = { } \n    group7 = { } \n    group8 = { } \n    group9 = { } \n"
            "    group0 = { id = { type = 4712 id = 5 } } \n    religion = { 0 0 0 0 0 0 0 1 } \n"
            "    treasury = { 0 0 0 0 0 0 } \n    } ");
  GetInterfaceStateHooks().isTutorial = [] { return true; };
  section = CNodeRef(WriteInterfaceState());
  EXPECT_NE(test::WrittenNode(*section).find("merchant = no \n    tutorial = 7 \n"), std::string::npos);
}

// The waiting pop-ups go out as lists of numbers and come back as the file
// has them, in order; the live ones of before the load are not kept, and a
// list too long or past the limit of pop-ups is left out.
TEST_F(InterfaceSectionsTest, ThePopupsAreTheFilesListsOfNumbers) {
  InterfaceState().answerPopups = {{2, 544698, 1, 1, 4712, 94, 2}, {6, 544700, 0, 0, 3}};
  CNodeRef section(WriteInterfaceState());
  const std::string text = test::WrittenNode(*section);
  EXPECT_NE(text.find("popup = { 2 544698 1 1 4712 94 2 } \n    popup = { 6 544700 0 0 3 } \n"), std::string::npos)
      << text;

  InterfaceState().answerPopups = {{8, 1, 1, 1, 1}};
  std::string words;
  for (std::size_t i = 0; i <= kMaxPopupWords; ++i) words += "1 ";
  EXPECT_EQ(Read("popup = { 2 544698 1 1 4712 94 2 } popup = { " + words + "} popup = 4 zoom = 2"), 0);
  EXPECT_EQ(InterfaceState().answerPopups, (std::vector<std::vector<i32>>{{2, 544698, 1, 1, 4712, 94, 2}}));
  EXPECT_EQ(InterfaceState().zoom, 2);

  std::string many;
  for (std::size_t i = 0; i < kMaxSavedPopupRecords + 5; ++i) many += "popup = { 6 1 0 1 3 } ";
  EXPECT_EQ(Read(many), 0);
  EXPECT_EQ(InterfaceState().answerPopups.size(), kMaxSavedPopupRecords);
}

TEST(YearReportSections, ReadingResetsTheBookAndFillsTheNamedPages) {
  test::GenericSaveSections sections;
  test::TextFile file("{ vp = { 1 2 } size = { 9 } }");
  CStatementReader reader(file.Path(), "r");
  reader.Tokenizer().Next();
  EXPECT_EQ(ReadYearReport(reader), 0);
  EXPECT_EQ(sections.resets, 1);
  EXPECT_TRUE(sections.pages[0]);
  EXPECT_TRUE(sections.pages[29]);
  EXPECT_FALSE(sections.pages[3]);
}

TEST(YearReportSections, UnknownPageEndsTheSection) {
  test::CriticalBoxRecorder boxes;
  test::GenericSaveSections sections;
  test::TextFile file("{ vp = { 1 } army = { } navy = { } budget = { } }");
  CStatementReader reader(file.Path(), "r");
  reader.Tokenizer().Next();
  EXPECT_EQ(ReadYearReport(reader), -2);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_NE(boxes.Messages()[0].find("unknown EYR page"), std::string::npos);
}

TEST(YearReportSections, PagesOfTheKeys) {
  EXPECT_EQ(YearReportPageOfKey(291), 0);
  EXPECT_EQ(YearReportPageOfKey(66), 3);
  EXPECT_EQ(YearReportPageOfKey(391), 29);
  EXPECT_EQ(YearReportPageOfKey(72), -1);
}

TEST(YearReportSections, WrittenWithoutABookEveryPageIsEmpty) {
  const YearReportHooks saved = GetYearReportHooks();
  GetYearReportHooks() = {};
  const CNodeRef report(WriteYearReport());
  GetYearReportHooks() = saved;
  EXPECT_EQ(test::WrittenNode(*report, 1),
            "{ \n        vp = { } \n        monarch = { } \n        wealth = { } \n        pe = { } \n"
            "        te = { } \n        inflation = { } \n        income = { } \n        expense = { } \n"
            "        landtech = { } \n        navaltech = { } \n        army = { } \n        navy = { } \n"
            "        size = { } \n        } ");
}

}  // namespace
}  // namespace qz
