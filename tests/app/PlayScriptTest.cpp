// The play script that drives the play-through: its steps as written, the
// lines it refuses, and the keys it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gallery/PlayScript.h"

namespace qz {
namespace {

TEST(PlayScript, ReadsEachStepWithItsWordsAndSkipsCommentsAndBlankLines) {
  const PlayScriptParse parse = ParsePlayScript(
      "# the road\n"
      "\n"
      "until screen main\r\n"
      "  click shield ENG\n"
      "type New  comer\n"
      "end\n");
  ASSERT_EQ(parse.error, "");
  ASSERT_EQ(parse.steps.size(), 4u);
  EXPECT_EQ(parse.steps[0].verb, "until");
  EXPECT_EQ(parse.steps[0].words, (std::vector<std::string>{"screen", "main"}));
  EXPECT_EQ(parse.steps[0].line, 3);
  EXPECT_EQ(parse.steps[1].words, (std::vector<std::string>{"shield", "ENG"}));
  EXPECT_EQ(parse.steps[1].line, 4);
  // Typed text keeps its inner spaces as written.
  EXPECT_EQ(parse.steps[2].rest, "New  comer");
  EXPECT_EQ(parse.steps[3].verb, "end");
}

TEST(PlayScript, AnUnknownStepOrAStepWithoutItsWordsGivesNoStepsAndNamesTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait 3\njump 4 5\n", "line 2: unknown step \"jump\""},
      {"click\n", "line 1: \"click\" needs more words"},
      {"# a note\nshot\n", "line 2: \"shot\" needs more words"},
  };
  for (const Case& c : cases) {
    const PlayScriptParse parse = ParsePlayScript(c.text);
    EXPECT_EQ(parse.error, c.error) << c.text;
    EXPECT_TRUE(parse.steps.empty()) << c.text;
  }
}

TEST(PlayScript, KeyNamesGiveTheirVirtualKeys) {
  struct Case {
    const char* name;
    unsigned code;
  };
  const Case cases[] = {
      {"enter", 13}, {"escape", 27}, {"backspace", 8}, {"delete", 46}, {"home", 36},
      {"end", 35},   {"f1", 112},    {"f12", 123},     {"65", 65},     {"f13", 0},
      {"f", 0},      {"0", 0},       {"256", 0},       {"Enter", 0},   {"12a", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeOfName(c.name), c.code) << c.name;
}

}  // namespace
}  // namespace qz
