#include <cstdio>
#include <string>
#include <vector>

#include "core/events/EventTypes.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "reports/briefing/BriefingFixture.h"
#include "reports/briefing/BriefingTexts.h"
#include "reports/briefing/HintWindow.h"
#include "reports/briefing/ScenarioInfoWindow.h"
#include "ui/toolkit/Button.h"

namespace qz::test {
namespace {

class ScenarioInfoWindowTest : public BriefingTest {
 protected:
  CScenarioInfoWindow* Open(const char* typeName) {
    CScenarioInfoWindow* window = OpenScenarioInfoWindow(TagToCountryId("FRA"), typeName);
    EXPECT_NE(window, nullptr);
    return window;
  }
};

TEST(BriefingFieldsTest, TheTextIsCutIntoEightFieldsOfAtMost511Characters) {
  struct Case {
    std::string text;
    std::vector<std::size_t> sizes;
  };
  const Case cases[] = {
      {"alone", {5}},
      {"a;bb;;ccc", {1, 2, 0, 3}},
      {"1;2;3;4;5;6;7;8;9;10", {1, 1, 1, 1, 1, 1, 1, 1}},
      {std::string(600, 'x') + ";y", {511, 1}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> fields = SplitBriefingFields(c.text);
    ASSERT_EQ(fields.size(), c.sizes.size()) << c.text.substr(0, 20);
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].size(), c.sizes[i]) << i;
  }
  EXPECT_EQ(SplitBriefingFields("1;2;3;4;5;6;7;8;9;10")[7], "8");
}

TEST_F(ScenarioInfoWindowTest, AnEmptySecondTextPutsTheGameTypeTextSecond) {
  // The deathmatch has no "_2" text: its rules follow its title.
  ASSERT_EQ(BriefingKeyText("DEATHMATCH_2"), "");
  CScenarioInfoWindow* window = Open("DEATHMATCH");
  EXPECT_EQ(Joined(window->TextLines(0)), BriefingKeyText("DEATHMATCH_HEADER"));
  EXPECT_EQ(Joined(window->TextLines(1)), BriefingKeyText("DEATHMATCH_1"));
  const std::string second = Joined(window->TextLines(2));
  EXPECT_NE(second.find("The first country to hold 50 provinces wins."), std::string::npos) << second;
  EXPECT_TRUE(window->TextLines(3).empty());
}

TEST_F(ScenarioInfoWindowTest, AStandardGameEndingOnNewYear1793ShowsTheDayBefore) {
  GetGameStartHooks().endDate = [] { return CGameDate(0, 0, 1700); };
  SetVictoryParameters({1793, 500, 50});
  EXPECT_EQ(GameEndDayText(), "30 " + std::string(TextDB().GetText("DECEMBER")) + " 1792");
  CScenarioInfoWindow* window = Open("STANDARDGAME");
  const std::string second = Joined(window->TextLines(2));
  EXPECT_NE(second.find("1792"), std::string::npos) << second;
  // Field 3 is shown in capitals.
  EXPECT_EQ(Joined(window->TextLines(3)), "MOST VICTORY POINTS WINS");
}

TEST_F(ScenarioInfoWindowTest, AVictoryGameNamesItsPointsAndOnlyTheGameTypesValueIsFilledIn) {
  std::string text = ScenarioInfoText("VICTORYGAME");
  EXPECT_NE(text.find("gather 500 victory points"), std::string::npos) << text;
  // A directive the game type does not fill is shown as written.
  EXPECT_EQ(FormatText("%d and %d and %s", {500}), "500 and %d and %s");
}

TEST_F(ScenarioInfoWindowTest, AMissionGameListsItsCompetitorsInIdOrder) {
  SetGameType(game_type::kScenarioMissions);
  for (const char* tag : {"VEN", "FRA", "MLO"}) {
    CCountry& country = Major(tag);
    std::snprintf(country.missionAreaName.data(), country.missionAreaName.size(), "Goal of %s", tag);
  }
  const std::string lines = CompetitorLines();
  const std::string expected = std::string(CountryDisplayName(TagToCountryId("FRA"))) + " : Goal of FRA\n" +
                               CountryDisplayName(TagToCountryId("VEN")) + " : Goal of VEN\n" +
                               CountryDisplayName(TagToCountryId("MLO")) + " : Goal of MLO\n";
  EXPECT_EQ(lines, expected);
  EXPECT_NE(ScenarioInfoText("SCENARIOMISS").find(expected), std::string::npos);
}

TEST_F(ScenarioInfoWindowTest, ALineBreakAfterAWrappedWordStillEndsItsLine) {
  // "leading" fills the first line; "countries." wraps and the break after
  // it must still end the line before "The competitors".
  CScrollBox box(160, 320, 0);
  box.AddText("Press F1 to see the objectives and the leading countries.\nThe competitors:");
  std::vector<std::string> lines;
  box.ForEachLabel(
      [](CTextLabel& label, void* out) { static_cast<std::vector<std::string>*>(out)->push_back(label.GetText()); },
      &lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "The competitors:");
  for (const std::string& line : lines) EXPECT_EQ(line.find("countries.The"), std::string::npos) << line;
}

TEST_F(ScenarioInfoWindowTest, EnterPressesTheButtonAndStartsTheSinglePlayerDate) {
  CScenarioInfoWindow* window = Open("STANDARDGAME");
  EXPECT_EQ(window->Button()->GetLabel(), BriefingKeyText("RESUME_BUTTON"));
  EXPECT_EQ(Key(*window, 'x'), kNotConsumed);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(Key(*window, 13), kRemoveAndDelete);
  const std::vector<PostedEvent> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].type, CQZEVT_START_GAME_TIMER);
  EXPECT_FALSE(posted[0].toNetwork);
}

TEST_F(ScenarioInfoWindowTest, AClientTellsEveryMachineItIsReadyAndTheHostOnlyItself) {
  GetBriefingSessionSlots().isMultiplayer = [] { return true; };
  GetBriefingSessionSlots().localPlayerIndex = [] { return 3u; };
  struct Case {
    bool host;
    bool toNetwork;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    GetScheduler().Clear();
    GetBriefingSessionSlots().isHost = c.host ? +[] { return true; } : +[] { return false; };
    CScenarioInfoWindow* window = Open("VICTORYGAME");
    EXPECT_EQ(ClickButton(*window, window->Button()), kRemoveAndDelete);
    const std::vector<PostedEvent> posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].type, CQZEVT_PLAYER_START);
    EXPECT_EQ(posted[0].value, 3u);
    EXPECT_EQ(posted[0].toNetwork, c.toNetwork) << c.host;
    EXPECT_TRUE(posted[0].toLocal);
    delete window;
  }
}

TEST_F(ScenarioInfoWindowTest, WithHintsOnTheHintWindowOpensAsTheWindowCloses) {
  for (const u32 hints : {0u, 1u}) {
    settings_.SetWord(kWordShowHints, hints);
    CScenarioInfoWindow* window = Open("STANDARDGAME");
    ASSERT_EQ(Key(*window, 13), kRemoveAndDelete);
    delete window;
    EXPECT_EQ(BriefingWindows().size(), hints) << hints;
    if (hints) { EXPECT_NE(dynamic_cast<CHintWindow*>(BriefingWindows().back()), nullptr); }
  }
}

TEST_F(ScenarioInfoWindowTest, TheDevelopmentStartAndAGameWithoutSideBarAnswerAtOnce) {
  settings_.SetWord(kWordShowHints, 1);
  GetBriefingHooks().answerAtOnce = true;
  EXPECT_EQ(OpenScenarioInfoWindow(TagToCountryId("FRA"), "STANDARDGAME"), nullptr);
  // Neither the scenario window nor the hint window waits.
  EXPECT_TRUE(BriefingWindows().empty());
  ASSERT_EQ(Posted().size(), 1u);
  EXPECT_EQ(Posted()[0].type, CQZEVT_START_GAME_TIMER);
  EXPECT_EQ(settings_.Word(kWordShowHints), 1u);
}

TEST_F(ScenarioInfoWindowTest, TheWindowIsCentredOverTheMapAndItsButtonAtTheBottom) {
  CScenarioInfoWindow* window = Open("STANDARDGAME");
  EXPECT_EQ(window->width, 320);
  EXPECT_EQ(window->x, (800 - 224) / 2 + 64);
  const i32 wanted = 100 + window->TextsHeight();
  EXPECT_EQ(window->height, (wanted + 15) / 16 * 16);
  EXPECT_EQ(window->y, 300 - wanted / 2);
  EXPECT_EQ(window->ButtonY(), window->height - window->Button()->GetHeight() - 16);
  EXPECT_EQ(window->ButtonX(), (320 - window->Button()->GetWidth()) / 2);
}

}  // namespace
}  // namespace qz::test
