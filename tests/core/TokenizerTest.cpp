#include "core/keywords/Tokenizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "KeywordFormatTestSupport.h"
#include "core/keywords/KeywordIds.h"

namespace qz {
namespace {

using Tokens = std::vector<std::pair<u32, std::string>>;

Tokens ReadAll(std::string_view text) {
  test::TextFile file(text);
  CTokenizer tokenizer(file.Path(), "r");
  Tokens tokens;
  while (tokenizer.Next()) tokens.emplace_back(tokenizer.Current().id, tokenizer.Current().text);
  return tokens;
}

TEST(Tokenizer, CaseTable) {
  struct Case {
    const char* what;
    std::string input;
    Tokens expected;
  };
  const Case cases[] = {
      {"keyword in any case", "Country COUNTRY country", {{21, "Country"}, {21, "COUNTRY"}, {21, "country"}}},
      {"statement without blanks", "tag=SWE", {{kw::tag, "tag"}, {1, "="}, {469, "SWE"}}},
      {"word then brace", "tag{}", {{kw::tag, "tag"}, {3, "{"}, {4, "}"}}},
      {"semicolon comment after a word", "name; all this\nid", {{kw::name, "name"}, {kw::id, "id"}}},
      {"hash comment", "name#x y z\nid", {{kw::name, "name"}, {kw::id, "id"}}},
      {"bang comment on its own line", "! whole line = { \nyes", {{64, "yes"}}},
      {"quoted string keeps blanks, braces and line feeds",
       "\"a b = { } \nc\" x",
       {{469, "a b = { } \nc"}, {kw::x, "x"}}},
      {"numbers", "-12 3.5 1.2.1500 - .", {{466, "-12"}, {466, "3.5"}, {466, "1.2.1500"}, {466, "-"}, {466, "."}}},
      {"digits then a letter make a string", "7a 12tag", {{469, "7a"}, {469, "12tag"}}},
      {"punctuation", "( ) , = { }", {{5, "("}, {6, ")"}, {8, ","}, {1, "="}, {3, "{"}, {4, "}"}}},
      {"booleans are keywords", "yes NO", {{64, "yes"}, {65, "NO"}}},
      {"bytes above 127 belong to words", "\xe9t\xe9 caf\xc3\xa9", {{469, "\xe9t\xe9"}, {469, "caf\xc3\xa9"}}},
      {"a word ending the file is returned", "name = last", {{kw::name, "name"}, {1, "="}, {469, "last"}}},
      {"a string cut by the end of the file", "\"open", {{469, "open"}}},
      {"a prefix of a keyword is a string", "cou", {{469, "cou"}}},
      {"empty quoted string", "\"\"", {{469, ""}}},
      {"a NUL byte ends a word's text", std::string("ab\0cd e", 7), {{469, "ab"}, {469, "e"}}},
      {"a word starting with a NUL byte is no token", std::string("a \0\0x\xcd= b", 9),
       {{469, "a"}, {1, "="}, {469, "b"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.input), c.expected) << c.what;
}

TEST(Tokenizer, CountsLineFeedsOutsideStrings) {
  test::TextFile file("a\n; comment\n\"x\ny\"\nlast");
  CTokenizer tokenizer(file.Path(), "r");
  std::vector<u32> lines;
  while (tokenizer.Next()) lines.push_back(tokenizer.Line());
  // a (the line feed after it counted), the string (its own line feed not
  // counted, the one after it is), last.
  EXPECT_EQ(lines, (std::vector<u32>{1, 2, 3}));
}

TEST(Tokenizer, PeekReadsAheadOnce) {
  test::TextFile file("tag = SWE");
  CTokenizer tokenizer(file.Path(), "r");
  EXPECT_EQ(tokenizer.Peek().id, kw::tag);
  EXPECT_EQ(tokenizer.Peek().id, kw::tag);
  ASSERT_TRUE(tokenizer.Next());
  EXPECT_EQ(tokenizer.Current().id, kw::tag);
  ASSERT_TRUE(tokenizer.Next());
  EXPECT_EQ(tokenizer.Current().id, 1u);
  ASSERT_TRUE(tokenizer.Next());
  EXPECT_STREQ(tokenizer.Current().text, "SWE");
  EXPECT_EQ(tokenizer.Peek().id, tok::kEnd);
  EXPECT_FALSE(tokenizer.Next());
  EXPECT_FALSE(tokenizer.Next());
}

TEST(Tokenizer, UnopenableFileReportsAndAnswersEndOfInput) {
  test::CriticalBoxRecorder boxes;
  test::TempDir dir;
  CTokenizer tokenizer(dir.Path() / "missing.qzg", "r");
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0], "Couldn't open file:" + (dir.Path() / "missing.qzg").string() + "\n");
  EXPECT_FALSE(tokenizer.Next());
  EXPECT_EQ(tokenizer.Peek().id, tok::kEnd);
  EXPECT_EQ(tokenizer.WriteToken(kw::tag), -2);
}

TEST(Tokenizer, LongWordsAndStringsAreCutAndConsumed) {
  const std::string word(3000, 'w');
  const std::string text(2000, 's');
  const Tokens tokens = ReadAll(word + " \"" + text + "\" id");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].second, std::string(1023, 'w'));
  EXPECT_EQ(tokens[1].second, std::string(1023, 's'));
  EXPECT_EQ(tokens[2].first, kw::id);
}

// The reader's buffer is sized by the file; a file larger than any buffer,
// and one that grows after it was opened, are still read to their end.
TEST(Tokenizer, ReadsPastItsBufferToTheEndOfTheFile) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "tag = SWE\n";  // 200,000 bytes
  EXPECT_EQ(ReadAll(big).size(), 60000u);

  test::TextFile file("tag = SWE");
  CTokenizer tokenizer(file.Path(), "r");
  {
    std::ofstream append(file.Path(), std::ios::app);
    append << " id = 7";
  }
  Tokens tokens;
  while (tokenizer.Next()) tokens.emplace_back(tokenizer.Current().id, tokenizer.Current().text);
  EXPECT_EQ(tokens, (Tokens{{kw::tag, "tag"}, {1, "="}, {469, "SWE"}, {kw::id, "id"}, {1, "="}, {466, "7"}}));
}

TEST(Tokenizer, LongFileNameIsCut) {
  test::CriticalBoxRecorder boxes;
  const std::string name(400, 'n');
  CTokenizer tokenizer(std::filesystem::path("/nonexistent") / name, "r");
  EXPECT_EQ(std::string(tokenizer.FileName()).size(), 255u);
}

TEST(Tokenizer, TokenTextOfPunctuationAndKeywords) {
  test::TextFile file("");
  CTokenizer tokenizer(file.Path(), "r");
  EXPECT_STREQ(tokenizer.TokenText(1), "=");
  EXPECT_STREQ(tokenizer.TokenText(2), "\"");
  EXPECT_STREQ(tokenizer.TokenText(8), ",");
  EXPECT_STREQ(tokenizer.TokenText(9), "#");
  EXPECT_STREQ(tokenizer.TokenText(470), "\n");
  EXPECT_STREQ(tokenizer.TokenText(471), "    ");
  EXPECT_STREQ(tokenizer.TokenText(472), " ");
  EXPECT_STREQ(tokenizer.TokenText(21), "country");
  for (const u32 id : {0u, 7u, 466u, 467u, 468u, 469u, 473u, 474u}) EXPECT_EQ(tokenizer.TokenText(id), nullptr) << id;
}

TEST(Tokenizer, WriterPutsSpacesAfterAllButBareTokens) {
  const std::string text = test::WrittenText([](CStatementReader& w) {
    w.Put(kw::country);
    w.Put(tok::kAssign);
    w.Put(tok::kQuote);
    w.Put(tok::kString, "a b");
    w.Put(tok::kQuote);
    w.Put(tok::kSpace);
    w.Put(tok::kNumber, "12");
    w.Put(tok::kLineFeed);
    w.PutRepeated(tok::kIndent, 2);
    w.Put(tok::kClose);
  });
  EXPECT_EQ(text, "country = \"a b\" 12 \n        } ");
}

}  // namespace
}  // namespace qz
