// The tutorial's script file read field by field: what each line makes, and
// what a hostile or careless file cannot do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/DataPath.h"
#include "country/object/TagTable.h"
#include "reports/tutorial/TutorialScript.h"
#include "support/TestSupport.h"

namespace qz {
namespace {

// A line of the keyword, the three numbers and the arguments given.
std::string Line(const std::string& keyword, const std::vector<std::string>& rest) {
  std::string line = keyword;
  // A semicolon goes before each field, so an empty field still holds its place: "Discover" with
  // "1", "" and "0" gives "Discover;1;;0".
  for (const std::string& field : rest) line += ";" + field;
  return line;
}

TEST(TutorialScript, KeywordsAndIdsGoTogether) {
  EXPECT_STREQ(TutorialKeyword(0), "ShowMessage");
  EXPECT_STREQ(TutorialKeyword(14), "CheckMerchant");
  EXPECT_STREQ(TutorialKeyword(26), "EnableButtons");
  // 27 is one past the last id and -1 one below the first; both must answer with a string, not
  // with null or a neighbouring keyword.
  EXPECT_STREQ(TutorialKeyword(27), "");
  EXPECT_STREQ(TutorialKeyword(-1), "");
  EXPECT_EQ(TutorialActionOfKeyword("CheckIfAnyLoadedUnits"), 22);
  // The match is exact in its letters: another case of a real keyword is no keyword.
  EXPECT_EQ(TutorialActionOfKeyword("showmessage"), -1);
  EXPECT_EQ(TutorialActionOfKeyword(""), -1);
}

TEST(TutorialScript, ArgumentsByKind) {
  const i32 england = static_cast<i32>(TagToCountryId("ENG"));
  const i32 morocco = static_cast<i32>(TagToCountryId("MOR"));
  // An id of zero would let the DeclareWar case below compare lists that say nothing about the
  // tags.
  ASSERT_NE(england, 0);
  struct Case {
    std::string line;
    i32 action;
    std::vector<i32> arguments;
  };
  // The first three fields after the keyword are the flag and the two numbers, so an argument list
  // starts at the fourth: the 1 in the Discover line is not province 1. In the AddArrowsPos line
  // the pairs 736,12 and 264,12 are kept, 5,0 ends the list, and 400,300 behind it is never taken.
  const Case cases[] = {
      // Provinces: zero, empty and ids outside 1..1472 are not listed.
      {Line("Discover", {"1", "0", "0", "12", "", "0", "1472", "1473", "-5", "99999999999", "7"}), 2, {12, 1472, 7}},
      // Buttons by their names; an unknown name is left out.
      {Line("AddArrows", {"0", "0", "0", "BUTTON_ZOOM_IN", "BUTTON_NOPE", "BUTTON_LOCATE_ARMIES"}), 8, {6, 0}},
      {Line("DisableButtons", {"0", "0", "0", "BUTTON_DECLARE_WAR", "", "BUTTON_PAUSE"}), 25, {32, 93}},
      // Tags; an unknown tag is left out.
      {Line("DeclareWar", {"0", "0", "0", "MOR", "XXX", "ENG"}), 21, {morocco, england}},
      // Positions up to the first pair with a zero.
      {Line("AddArrowsPos", {"0", "0", "0", "736", "12", "264", "12", "5", "0", "400", "300"}), 9, {736, 12, 264, 12}},
      // Actions without arguments list none, whatever follows.
      {Line("CheckNumArmies", {"0", "3", "0", "17", "18"}), 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto step = ParseTutorialStep(c.line);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->action, c.action);
    EXPECT_EQ(step->arguments, c.arguments);
  }
}

TEST(TutorialScript, NumbersAndFlag) {
  const auto step = ParseTutorialStep(Line("CheckTradeLevel", {"2", "-4", "3"}));
  ASSERT_NE(step, nullptr);
  // The field holds 2, yet the flag is 1: it tells zero from non-zero and does not keep the
  // number.
  EXPECT_EQ(step->all, 1);
  EXPECT_EQ(step->numberA, -4);
  EXPECT_EQ(step->numberB, 3);
  // A short line reads its missing fields as empty: zero numbers, no flag.
  const auto bare = ParseTutorialStep("EnableCavalry");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->action, 23);
  EXPECT_EQ(bare->all, 0);
  EXPECT_EQ(bare->numberA, 0);
  EXPECT_TRUE(bare->arguments.empty());
}

TEST(TutorialScript, AMessageKeepsFourKeysAndItsButton) {
  const auto step = ParseTutorialStep(Line("ShowMessage", {"0", "9", "0", "K1", "K2", "K3", "K4", "BUTTON_BUILD_NAVY"}));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->texts, (std::vector<std::string>{"K1", "K2", "K3", "K4"}));
  EXPECT_EQ(step->numberA, 26) << "the button's id replaces number A";
  const auto shortOne = ParseTutorialStep(Line("ShowMessage", {"0", "0", "0", "ONLY"}));
  ASSERT_NE(shortOne, nullptr);
  EXPECT_EQ(shortOne->texts, (std::vector<std::string>{"ONLY", "", "", ""}));
  // Without a button the number is -1 and not the 0 of the file, because 0 is a real button:
  // BUTTON_LOCATE_ARMIES in the AddArrows case above.
  EXPECT_EQ(shortOne->numberA, -1);
}

TEST(TutorialScript, AtMostNineteenArguments) {
  std::vector<std::string> fields{"0", "0", "0"};
  for (int i = 1; i <= 30; ++i) fields.push_back(std::to_string(i));
  const auto step = ParseTutorialStep(Line("SetNatives", fields));
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(step->arguments.size(), 19u);
  // The arguments run from 1 to 30, so a last one of 19 shows that the first nineteen were kept
  // and the later ones dropped.
  EXPECT_EQ(step->arguments.back(), 19);
}

TEST(TutorialScript, UnknownKeywordsMakeNoStepAndTheOthersKeepTheirOrder) {
  test::TempDir data;
  const std::filesystem::path previous = DataRoot();
  SetDataRoot(data.Path());
  // The heading row, "Dance" and the blank line make no step. The rows mix both kinds of line
  // ending, one has far more fields than a step can hold, and the last has no line end, yet four
  // steps must come out.
  test::WriteFile(DataPath("db\\tutorial.csv"),
                  "Action;All;A;B\r\n"
                  "EnableCavalry;0;0;0\r\n"
                  "Dance;1;2;3;4;5\r\n"
                  "\r\n"
                  "RemoveArrows\r\n"
                  "CheckNumNavies;0;2;0;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;extra;fields\n"
                  "AlwaysSuccess;0;0;0;5");
  const auto script = LoadTutorialScript("");
  // The data root is shared by the whole test program. It is put back before the first ASSERT,
  // which would leave the test at once on failure.
  SetDataRoot(previous);
  ASSERT_EQ(script.size(), 4u);
  EXPECT_EQ(script[0]->action, 23);
  EXPECT_EQ(script[1]->action, 11);
  EXPECT_EQ(script[2]->action, 4);
  EXPECT_EQ(script[2]->numberA, 2);
  EXPECT_EQ(script[3]->action, 7);
  EXPECT_EQ(script[3]->arguments, std::vector<i32>{5});
}

TEST(TutorialScript, AMissingFileIsAnEmptyScript) {
  test::TempDir data;
  const std::filesystem::path previous = DataRoot();
  SetDataRoot(data.Path());
  test::CriticalBoxRecorder boxes;
  EXPECT_TRUE(LoadTutorialScript("db\\missing.csv").empty());
  SetDataRoot(previous);
}

}  // namespace
}  // namespace qz
