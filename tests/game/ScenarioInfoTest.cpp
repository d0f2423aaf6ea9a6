// The scenario header: what it reads, what it writes, and that a written
// header reads back to the same nations and id counters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/KeywordFormatTestSupport.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "core/saves/SaveGameHooks.h"
#include "country/CountryTestSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameGlobals.h"
#include "game/ScenarioInfo.h"

namespace qz {
namespace {

class ScenarioInfoTest : public test::CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    ReleaseIdSpace();
    DeleteScenarioInfo();
    InstallScenarioHeader();
  }
  void TearDown() override {
    DeleteScenarioInfo();
    ReleaseIdSpace();
    SetGameType(0);
    SetGameFileName("");
    GetScenarioInfoHooks() = {};
    CountryTest::TearDown();
  }

  // Reads "header = { body }" through the section hook; answers its result.
  static int ReadHeaderText(const std::string& body) {
    test::TextFile file("header = {\n" + body + "\n}\n");
    CStatementReader reader(file.Path(), "r");
    EXPECT_EQ(reader.ReadStatement(), 1);
    return GetSaveGameHooks().readHeader(reader);
  }

  static std::string WrittenHeader() {
    CListNode* list = ScenarioInfo()->Write();
    list->AddRef();
    const std::string text = test::WrittenNode(*list);
    list->Release();
    return text;
  }

  static const u32 kEngland;
  static const u32 kFrance;
};
const u32 ScenarioInfoTest::kEngland = TagToCountryId("ENG");
const u32 ScenarioInfoTest::kFrance = TagToCountryId("FRA");

TEST_F(ScenarioInfoTest, DefaultsOfAHeaderWithoutSettings) {
  ASSERT_EQ(ReadHeaderText("name = \"The New World\""), 0);
  const CScenarioInfo& info = *ScenarioInfo();
  EXPECT_EQ(info.name, "The New World");
  EXPECT_EQ(info.saved, 0);
  EXPECT_EQ(info.gameType, -1);
  for (const i32 setting : info.settings) EXPECT_EQ(setting, -1);
  EXPECT_EQ(info.NationCount(), 0u);
  EXPECT_FALSE(IsTutorial());
  EXPECT_NE(ReceiverRegistry(), nullptr);
}

TEST_F(ScenarioInfoTest, ReadsItsKeys) {
  ASSERT_EQ(ReadHeaderText("tutorial = yes saved = no gametype = 2 optionmode = 1 startyear = 1492 endyear = 1792\n"
                           "set_ai_aggresive = 3 set_basevp = 1 tutorialfile = \"tut.txt\" optionfile = \"opt.cfg\"\n"
                           "desc = \"ignored\" picture = \"ignored\""),
            0);
  const CScenarioInfo& info = *ScenarioInfo();
  EXPECT_TRUE(IsTutorial());
  EXPECT_EQ(info.saved, 1);  // "saved" marks a save whatever its value
  EXPECT_EQ(info.gameType, 2);
  EXPECT_EQ(info.optionMode, 1);
  EXPECT_EQ(info.startYear, 1492);
  EXPECT_EQ(info.endYear, 1792);
  EXPECT_EQ(info.settings[0], 3);
  EXPECT_EQ(info.settings[1], -1);
  EXPECT_EQ(info.settings[8], 1);
  EXPECT_EQ(info.tutorialFile, "tut.txt");
  EXPECT_EQ(info.optionFile, "opt.cfg");
}

TEST_F(ScenarioInfoTest, NationBlocks) {
  ASSERT_EQ(ReadHeaderText("FRA = { desc = \"first\" scenariotactics = \"last\" missiontype = 3 countrydifficulty = 2\n"
                           "vpcondition = 1 vpcondition = 2 vpcondition = 3 vpcondition = 4 vpcondition = 5\n"
                           "vpcondition = 6 vpcondition = 7 vpcondition = 8 numgold = \"x\" }\n"
                           "ENG = { desc = \"England\" }"),
            0);
  const CScenarioInfo& info = *ScenarioInfo();
  ASSERT_EQ(info.NationOrder(), (std::vector<u32>{kFrance, kEngland}));
  CSelectableNation& france = *info.Nation(kFrance);
  EXPECT_EQ(france.description, "last");
  EXPECT_EQ(france.missionType, 2);
  EXPECT_EQ(france.difficulty, 2);
  EXPECT_EQ(france.conditionCount, 7u);  // the eighth is dropped
  EXPECT_EQ(france.conditions[6], 7);
  EXPECT_EQ(france.gold, 0);  // not a number: skipped
  EXPECT_EQ(france.IdHolder().GetId(), CountryId(kFrance));
  EXPECT_EQ(info.Nation(kEngland)->description, "England");
}

TEST_F(ScenarioInfoTest, ASecondBlockForOneTagReplacesTheFirst) {
  ASSERT_EQ(ReadHeaderText("ENG = { desc = \"one\" } FRA = { } ENG = { desc = \"two\" }"), 0);
  const CScenarioInfo& info = *ScenarioInfo();
  EXPECT_EQ(info.NationOrder(), (std::vector<u32>{kFrance, kEngland}));
  EXPECT_EQ(info.Nation(kEngland)->description, "two");
}

TEST_F(ScenarioInfoTest, UnexpectedFieldsStopTheBlock) {
  // Only the readers' own reports count here (a nation's country parts may
  // miss pictures of this bare data folder).
  const auto reports = [this] {
    std::vector<std::string> found;
    for (const std::string& m : boxes_.Messages()) {
      if (m.find("Unexpected field") != std::string::npos) found.push_back(m);
    }
    return found;
  };
  EXPECT_EQ(ReadHeaderText("name = \"x\" bogus = 1 endyear = 1700"), -2);
  EXPECT_EQ(ScenarioInfo()->endYear, 0);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_NE(reports()[0].find("ScenarioInfo : Unexpected field"), std::string::npos);

  EXPECT_EQ(ReadHeaderText("ENG = { desc = \"a\" bogus = 1 }"), 0);
  ASSERT_EQ(reports().size(), 2u);
  EXPECT_NE(reports()[1].find("Selectable Nation : Unexpected field"), std::string::npos);
  EXPECT_EQ(ScenarioInfo()->Nation(kEngland)->description, "a");
}

TEST_F(ScenarioInfoTest, AFileEndingInsideTheHeaderKeepsWhatWasRead) {
  test::TextFile file("header = { name = \"cut\" ENG = { desc = \"a\" ");
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_EQ(GetSaveGameHooks().readHeader(reader), -1);
  EXPECT_EQ(ScenarioInfo()->name, "cut");
  EXPECT_EQ(ScenarioInfo()->NationCount(), 1u);
}

TEST_F(ScenarioInfoTest, WritesASavedHeaderWithTheRunningGameType) {
  ASSERT_EQ(ReadHeaderText("name = \"A\" gametype = 3 ENG = { desc = \"d\" missiontype = 3 }"), 0);
  SetGameType(1);
  SetGameFileName("saves\\mygame");
  const std::string text = WrittenHeader();
  EXPECT_NE(text.find("saved = yes"), std::string::npos) << text;
  EXPECT_NE(text.find("gametype = 1"), std::string::npos) << text;
  EXPECT_NE(text.find("optionfile = \"saves\\mygame.cfg\""), std::string::npos) << text;
  EXPECT_NE(text.find("missiontype = 3"), std::string::npos) << text;
  EXPECT_EQ(text.find("playername"), std::string::npos) << text;
  EXPECT_EQ(ScenarioInfo()->optionFile, "saves\\mygame.cfg");
}

// The gold of a nation is its live country's treasury cut toward zero; one
// beyond the written number's range gives that range's end.
TEST_F(ScenarioInfoTest, ANationsGoldIsTheTreasuryInWholeDucats) {
  struct Case {
    f32 treasury;
    const char* written;
  };
  const Case cases[] = {
      {1234.9f, "numgold = 1234"},
      {-56.7f, "numgold = -56"},
      {3.0e9f, "numgold = 2147483647"},
      {-3.0e9f, "numgold = -2147483648"},
  };
  ASSERT_EQ(ReadHeaderText("ENG = { numgold = 13 }"), 0);
  CCountry* england = CreateCountry(kEngland);
  ASSERT_NE(england, nullptr);
  for (const Case& c : cases) {
    england->treasury = c.treasury;
    const std::string text = WrittenHeader();
    EXPECT_NE(text.find(c.written), std::string::npos) << c.treasury << "\n" << text;
  }
}

TEST_F(ScenarioInfoTest, PlayerNameOfANetworkPlayer) {
  ASSERT_EQ(ReadHeaderText("ENG = { }"), 0);
  GetScenarioInfoHooks().networkPlayerName = [](u32) { return std::string("Anne"); };
  const std::string text = WrittenHeader();
  const std::string expected = std::string("playername = \"") + CountryDisplayName(kEngland) + " : Anne\"";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(ScenarioInfoTest, RoundTripKeepsNationsAndContinuesTheIdCounter) {
  ASSERT_EQ(ReadHeaderText("name = \"Round\" ENG = { desc = \"E\" missiontype = 3 countryeconomy = 4 }\n"
                           "FRA = { picture = \"fra.bmp\" }"),
            0);
  CObjectIdHolder made(CObjectId(IdKind::kRunTimeBase, 57));
  CObjectIdHolder older(CObjectId(IdKind::kRunTimeBase, 12));
  const std::string text = WrittenHeader();
  EXPECT_NE(text.find("id = { type = 4712 id = 57 }"), std::string::npos) << text;

  made.Unregister();
  older.Unregister();
  InitIdSpace(kNullId);  // as a new game starts
  ASSERT_EQ(ReadHeaderText(text.substr(text.find('{') + 1, text.rfind('}') - text.find('{') - 1)), 0);
  const CScenarioInfo& info = *ScenarioInfo();
  EXPECT_EQ(info.name, "Round");
  EXPECT_EQ(info.saved, 1);
  EXPECT_EQ(info.NationOrder(), (std::vector<u32>{kEngland, kFrance}));
  EXPECT_EQ(info.Nation(kEngland)->description, "E");
  EXPECT_EQ(info.Nation(kEngland)->missionType, 2);
  EXPECT_EQ(info.Nation(kEngland)->economy, 4);
  EXPECT_EQ(info.Nation(kFrance)->picture, "fra.bmp");
  EXPECT_EQ(NewObjectId(), CObjectId(IdKind::kRunTimeBase, 58));
}

}  // namespace
}  // namespace qz
