// The front end's rules that need no screen: the seed, the nation panel's
// view of gold and ratings, the victory values held to their ranges, and
// the option presets of scenarios and saved games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/SettingsFile.h"
#include "frontend/FrontEndManager.h"
#include "frontend/panels/GameOptionsBox.h"
#include "frontend/panels/NationInfoPanel.h"
#include "frontend/panels/OptionPresets.h"
#include "frontend/panels/VictoryChooser.h"
#include "frontend/screens/CreditsFile.h"
#include "game/ScenarioInfo.h"

namespace qz {
namespace {

TEST(FrontEndSeedTest, ATimeWithZeroFieldsStillGivesASeed) {
  // Sunday, second 0, millisecond 0: the plain product of the fields is 0.
  os::SystemTime sunday{2026, 12, 0, 13, 10, 30, 0, 0};
  EXPECT_NE(MakeSeed(sunday), 0u);
  EXPECT_NE(MakeSeed(os::SystemTime{}), 0u);
  // Each later time changes one field while others are still 0. A plain product would stay 0 for
  // all of them, so these checks need every changed field to reach the seed by itself.
  os::SystemTime later = sunday;
  later.milliseconds = 1;
  EXPECT_NE(MakeSeed(later), MakeSeed(sunday));
  later = sunday;
  later.dayOfWeek = 1;
  EXPECT_NE(MakeSeed(later), MakeSeed(sunday));
}

TEST(NationViewTest, DifficultyScalesTheGoldAndMovesTheRatings) {
  // Level 0 shows three times the gold, 13 * 3 = 39, and two dots more. Level 4 shows half, 13 / 2
  // = 6 with the fraction dropped, and two dots fewer.
  const DifficultyView easiest = DifficultyViewFor(0, false);
  EXPECT_EQ(ShownGold(13, easiest), 39);
  EXPECT_EQ(ShownRating(2, easiest.ratingOffset), 4);
  const DifficultyView hardest = DifficultyViewFor(4, false);
  EXPECT_EQ(ShownGold(13, hardest), 6);
  EXPECT_EQ(ShownRating(4, hardest.ratingOffset), 2);
  // With the saved flag set, the level has no effect: gold and ratings are shown as they are. A
  // level outside the range, such as 9, leaves the gold unchanged as well.
  const DifficultyView saved = DifficultyViewFor(0, true);
  EXPECT_EQ(ShownGold(13, saved), 13);
  EXPECT_EQ(ShownRating(2, saved.ratingOffset), 2);
  EXPECT_EQ(ShownGold(13, DifficultyViewFor(9, false)), 13);
}

TEST(NationViewTest, RatingsAreHeldToOneToFiveDots) {
  EXPECT_EQ(ShownRating(0, 0), 1);
  EXPECT_EQ(ShownRating(-7, 0), 1);
  EXPECT_EQ(ShownRating(6, 0), 5);
  // The largest 32-bit number plus 2 does not fit in 32 bits, so the sum must not be allowed to
  // wrap to a negative number, which would show one dot instead of five.
  EXPECT_EQ(ShownRating(2147483647, 2), 5);
}

TEST(VictoryValuesTest, TheEndYearStaysInsideTheScenario) {
  // The arguments are the wanted year, the scenario's first year and its last. The lowest result
  // is the first year plus one, so that a game lasts at least a year; the last year itself is
  // allowed.
  EXPECT_EQ(HeldEndYear(1400, 1492, 1792), 1493);
  EXPECT_EQ(HeldEndYear(1492, 1492, 1792), 1493);
  EXPECT_EQ(HeldEndYear(1900, 1492, 1792), 1792);
  EXPECT_EQ(HeldEndYear(1600, 1492, 1792), 1600);
  // Deathmatch values are held between 10 and 750.
  EXPECT_EQ(HeldDeathmatch(5), 10);
  EXPECT_EQ(HeldDeathmatch(999), 750);
  EXPECT_EQ(HeldDeathmatch(50), 50);
}

// Installs its own settings as the global ones, because OptionRowValue is given only a row and
// reads the words from there. TearDown must take the pointer out again, since settings_ ends with
// the test.
class OptionPresetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsFile(&settings_);
    // The starting words differ from what a scenario must leave behind, so a preset that writes
    // nothing is noticed.
    settings_.SetWord(kWordGameSpeed, 4);
    settings_.SetWord(kWordBaseVictoryPoints, 0);
  }
  void TearDown() override { SetSettingsFile(nullptr); }
  CSettingsFile settings_;
  CScenarioInfo info_;
};

TEST_F(OptionPresetTest, AScenarioCountsItsSpeedFromTwoAndTurnsBasePointsOn) {
  info_.settings[preset::kGameSpeed] = 0;
  ApplyScenarioPresets(info_, settings_);
  EXPECT_EQ(settings_.Word(kWordGameSpeed), 2u);
  EXPECT_EQ(settings_.Word(kWordBaseVictoryPoints), 1u);
  info_.settings[preset::kGameSpeed] = 7;
  ApplyScenarioPresets(info_, settings_);
  EXPECT_EQ(settings_.Word(kWordGameSpeed), 7u);
  // The largest integer must end at the top speed 7 too, without overflowing on the way.
  info_.settings[preset::kGameSpeed] = 2147483647;
  ApplyScenarioPresets(info_, settings_);
  EXPECT_EQ(settings_.Word(kWordGameSpeed), 7u);
}

TEST_F(OptionPresetTest, ASavedGameKeepsItsWordsHeldToTheirRanges) {
  // Unlike a scenario's, a saved speed of 4 is taken as it stands. Difficulty 9 is held to 4 and
  // fog of war 5 to 1.
  info_.settings[preset::kGameSpeed] = 4;
  info_.settings[preset::kDifficulty] = 9;
  info_.settings[preset::kFogOfWar] = 5;
  ApplySavedPresets(info_, settings_);
  EXPECT_EQ(settings_.Word(kWordGameSpeed), 4u);
  EXPECT_EQ(settings_.Word(kWordDifficulty), 4u);
  EXPECT_EQ(settings_.Word(kWordFogOfWar), 1u);
  EXPECT_EQ(settings_.Word(kWordBaseVictoryPoints), 0u);  // not set by the save
}

TEST_F(OptionPresetTest, RowsShowAnyWordWithinTheirKeys) {
  struct Case {
    int word;
    u32 value;
    int row;
    const char* key;
  };
  const Case cases[] = {
      {kWordGameSpeed, 0, option_row::kGameSpeed, "FEOPT_GAMESPEED2"},
      {kWordGameSpeed, 1, option_row::kGameSpeed, "FEOPT_GAMESPEED2"},
      {kWordGameSpeed, 2, option_row::kGameSpeed, "FEOPT_GAMESPEED2"},
      {kWordGameSpeed, 7, option_row::kGameSpeed, "FEOPT_GAMESPEED6"},
      {kWordFogOfWar, 7, option_row::kFogOfWar, "FEOPT_ON"},
      {kWordMissions, 0, option_row::kMissions, "FEOPT_OFF"},
      {kWordConquerCapital, 0xFFFFFFFF, option_row::kConquerCapital, "FEOPT_ON"},
      {kWordDifficulty, 0, option_row::kDifficulty, "FE_DIFFI5"},
      {kWordDifficulty, 4, option_row::kDifficulty, "FE_DIFFI1"},
  };
  for (const Case& c : cases) {
    // The word is written straight into the record, at its number less kFirstWord, to put in
    // values outside the row's range. The row must still find a key: speeds 0 and 1 show the
    // lowest one, and any on/off word other than 0 shows as on. Difficulty keys run backwards,
    // from 0 as FE_DIFFI5 to 4 as FE_DIFFI1.
    settings_.Record().words[c.word - SettingsRecord::kFirstWord] = c.value;
    EXPECT_STREQ(OptionValueKey(c.row, OptionRowValue(c.row)), c.key) << c.word << " = " << c.value;
  }
}

TEST_F(OptionPresetTest, TheEventsRowReadsTwoWords) {
  settings_.SetWord(kWordRandomEvents, 1);
  settings_.SetWord(kWordHistoricalEvents, 0);
  EXPECT_STREQ(OptionValueKey(option_row::kEvents, OptionRowValue(option_row::kEvents)), "FEOPT_EVENTS_RANDOM");
  // Only the historical word changes, and 200 counts as on just as 1 would, so the row moves from
  // random to both.
  settings_.Record().words[kWordHistoricalEvents - SettingsRecord::kFirstWord] = 200;
  EXPECT_STREQ(OptionValueKey(option_row::kEvents, OptionRowValue(option_row::kEvents)), "FEOPT_EVENTS_BOTH");
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

TEST(CreditsFileTest, EveryLineKindIsRead) {
  // Nine lines go in and six come out: the comment is dropped, and -END stops the reading before
  // "after". A font digit is taken off first, so "#3@BOLD_KEY" is both a font 3 line and a key. A
  // font of -1 means that the line names none.
  const std::vector<CreditLine> lines =
      ParseCredits("#8Title\r\n-comment\r\n@KEY\r\n#3@BOLD_KEY\r\n!\r\nplain\r\n#9odd\r\n-END\r\nafter\r\n");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].font, 8);
  EXPECT_EQ(lines[0].text, "Title");
  EXPECT_TRUE(lines[1].fromKey);
  EXPECT_EQ(lines[1].font, -1);
  EXPECT_EQ(lines[1].text, "KEY");
  EXPECT_TRUE(lines[2].fromKey);
  EXPECT_EQ(lines[2].font, 3);
  EXPECT_EQ(lines[2].text, "BOLD_KEY");
  EXPECT_EQ(lines[3].text, "!");
  EXPECT_EQ(lines[4].text, "plain");
  EXPECT_EQ(lines[5].font, -1);  // no font of that digit: the line as it stands
  EXPECT_EQ(lines[5].text, "#9odd");
}

TEST(CreditsFileTest, ShortKeyLinesAndLongLinesStayInBounds) {
  // The three lines end in CR LF, in LF alone and at the end of the text. A bare @ is still a
  // line, with an empty key.
  const std::vector<CreditLine> shortKeys = ParseCredits("@\r\n@\n@");
  ASSERT_EQ(shortKeys.size(), 3u);
  for (const CreditLine& line : shortKeys) EXPECT_EQ(line.text, "");
  const std::vector<CreditLine> longLine = ParseCredits(std::string(300, 'x') + "\r\n");
  ASSERT_EQ(longLine.size(), 1u);
  EXPECT_EQ(longLine[0].text.size(), 254u);
  // What lies past the 254th character is not read as a line of its own:
  // not shown, not taken for a font, a key or the end of the credits.
  const std::vector<CreditLine> tails = ParseCredits(std::string(254, 'x') + "-END\r\n" + std::string(254, 'y') +
                                                     "#8@KEY\r\nnext\r\n");
  // Had the tail "-END" been read as a line, the credits would have stopped after the first one;
  // "next" shows that they go on.
  ASSERT_EQ(tails.size(), 3u);
  EXPECT_EQ(tails[0].text, std::string(254, 'x'));
  EXPECT_EQ(tails[1].text, std::string(254, 'y'));
  EXPECT_EQ(tails[1].font, -1);
  EXPECT_FALSE(tails[1].fromKey);
  EXPECT_EQ(tails[2].text, "next");
  // A font number without a file of its own falls back to this one.
  EXPECT_STREQ(CreditsFontFile(99), "gfx\\fonts\\garamond14.bmp");
}

}  // namespace
}  // namespace qz
