#include "core/keywords/StatementReader.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "KeywordFormatTestSupport.h"
#include "core/keywords/CountryTags.h"
#include "core/keywords/KeywordIds.h"
#include "support/GenericSaveSections.h"

namespace qz {
namespace {

std::vector<i32> Ints(const CPtrList& list) {
  std::vector<i32> values;
  for (CListCell* cell = list.GetFirst(); cell; cell = cell->next) values.push_back(ListValueToInt(cell->value));
  return values;
}

TEST(StatementReader, ReadsStatementsAndLeavesTheClosingBrace) {
  test::TextFile file("tag = SWE date = { } }");
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_EQ(reader.KeyId(), kw::tag);
  EXPECT_STREQ(reader.Op().text, "=");
  EXPECT_STREQ(reader.Value().text, "SWE");
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_TRUE(reader.ValueIsBlock());
  EXPECT_EQ(reader.ReadStatement(), 0);
  ASSERT_TRUE(reader.Tokenizer().Next());
  EXPECT_EQ(reader.Tokenizer().Current().id, tok::kClose);
  EXPECT_EQ(reader.ReadStatement(), 0);
  reader.Tokenizer().Next();
  EXPECT_EQ(reader.ReadStatement(), -1);
}

TEST(StatementReader, ThreeWordsInARowConsumeTwo) {
  test::TextFile file("tag = SWE name other last");
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_EQ(reader.ReadStatement(), -2);
  // Only the key of the window changed.
  EXPECT_STREQ(reader.Key().text, "name");
  EXPECT_STREQ(reader.Op().text, "=");
  EXPECT_STREQ(reader.Value().text, "SWE");
  ASSERT_TRUE(reader.Tokenizer().Next());
  EXPECT_STREQ(reader.Tokenizer().Current().text, "last");
}

TEST(StatementReader, StatementCutByTheEndOfTheFile) {
  test::TextFile file("tag =");
  CStatementReader reader(file.Path(), "r");
  EXPECT_EQ(reader.ReadStatement(), -1);
}

TEST(StatementReader, ErrorShowsTheWindowLineAndFile) {
  test::CriticalBoxRecorder boxes;
  test::TextFile file("\n\ntag = SWE");
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(reader.ReadStatement(), 1);
  reader.Error("Country : Unexpected field");
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0],
            "ERROR : (Country : Unexpected field) 'tag = SWE' Line = 3 file = " + file.Path().string());
}

TEST(StatementReader, IntAndFloatListsWithAndWithoutCommas) {
  test::TextFile file("1 2 -3 } 4, 5 ,6} 1.5 2 -0.25 }");
  CStatementReader reader(file.Path(), "r");
  CPtrList a, b, c;
  EXPECT_EQ(reader.ReadIntList(a), 0);
  EXPECT_EQ(reader.ReadIntList(b), 0);
  EXPECT_EQ(reader.ReadFloatList(c), 0);
  EXPECT_EQ(Ints(a), (std::vector<i32>{1, 2, -3}));
  EXPECT_EQ(Ints(b), (std::vector<i32>{4, 5, 6}));
  std::vector<f32> floats;
  for (CListCell* cell = c.GetFirst(); cell; cell = cell->next) floats.push_back(ListValueToFloat(cell->value));
  EXPECT_EQ(floats, (std::vector<f32>{1.5f, 2.0f, -0.25f}));
}

TEST(StatementReader, HugeNumbersAreClamped) {
  test::TextFile file("99999999999999999999 -99999999999999999999 }");
  CStatementReader reader(file.Path(), "r");
  CPtrList list;
  reader.ReadIntList(list);
  EXPECT_EQ(Ints(list), (std::vector<i32>{2147483647, -2147483647 - 1}));
}

TEST(StatementReader, TagListUsesTheTagTable) {
  test::GenericSaveSections sections;
  test::TextFile file("SWE \"eng\", XXX }");
  CStatementReader reader(file.Path(), "r");
  CPtrList list;
  EXPECT_EQ(reader.ReadTagList(list), 0);
  EXPECT_EQ(Ints(list), (std::vector<i32>{9, 1, 0}));
}

TEST(StatementReader, ListReadersTakeAndReportWhatTheyCannotHold) {
  test::CriticalBoxRecorder boxes;
  test::TextFile file("1 word { 7 8 } 2 } 3");
  CStatementReader reader(file.Path(), "r");
  CPtrList list;
  EXPECT_EQ(reader.ReadIntList(list), 0);
  EXPECT_EQ(Ints(list), (std::vector<i32>{1, 2}));
  EXPECT_EQ(boxes.Messages().size(), 2u);
  ASSERT_TRUE(reader.Tokenizer().Next());
  EXPECT_STREQ(reader.Tokenizer().Current().text, "3");
}

TEST(StatementReader, ListCutShortEndsWithOneReport) {
  test::CriticalBoxRecorder boxes;
  test::TextFile file("1 2");
  CStatementReader reader(file.Path(), "r");
  CPtrList list;
  EXPECT_EQ(reader.ReadIntList(list), -1);
  EXPECT_EQ(reader.SkipBlock(), -1);
  EXPECT_EQ(Ints(list), (std::vector<i32>{1, 2}));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_NE(boxes.Messages()[0].find("Unexpected end of file"), std::string::npos);
}

TEST(StatementReader, SkipOutToLeavesEveryBlockOpenedBelowAGivenDepth) {
  test::TextFile file("a = { b = { c = { d = 1 } e = 2 } f = 3 } g = 4");
  CStatementReader reader(file.Path(), "r");
  EXPECT_EQ(reader.Depth(), 0);
  ASSERT_EQ(reader.ReadStatement(), 1);  // a = {
  ASSERT_EQ(reader.ReadStatement(), 1);  // b = {
  ASSERT_EQ(reader.ReadStatement(), 1);  // c = {
  EXPECT_EQ(reader.Depth(), 3);
  reader.Tokenizer().Peek();  // a look ahead takes nothing
  EXPECT_EQ(reader.Depth(), 3);
  ASSERT_EQ(reader.SkipOutTo(1), 0);  // out of c and b
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_STREQ(reader.Key().text, "f");
  ASSERT_EQ(reader.SkipOutTo(1), 0);  // already there: nothing is taken
  EXPECT_EQ(reader.ReadStatement(), 0);
  ASSERT_EQ(reader.SkipOutTo(0), 0);
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_STREQ(reader.Key().text, "g");
}

TEST(StatementReader, SkipOutToPastTheEndOfTheFileReportsItOnce) {
  test::CriticalBoxRecorder boxes;
  test::TextFile file("a = { b = { c = 1 ");
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(reader.ReadStatement(), 1);
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_EQ(reader.SkipOutTo(0), -1);
  EXPECT_EQ(reader.SkipOutTo(0), -1);
  EXPECT_EQ(boxes.Messages().size(), 1u);
}

TEST(StatementReader, DatedIdList) {
  test::TextFile file(
      "{ year = 1500 month = may day = 3 } 17, { year = 1501 } 4 } "
      "{ year = 1502 } -1 } { year = 1503 } }");
  CStatementReader reader(file.Path(), "r");
  std::vector<std::pair<CGameDate, CObjectId>> entries;
  const DatedIdSink add = [&](const CGameDate& d, const CObjectId& id) { entries.emplace_back(d, id); };
  EXPECT_EQ(reader.ReadDatedIdList(7, add), 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, CGameDate(3, 4, 1500));
  EXPECT_EQ(entries[0].second, CObjectId(7, 17));
  EXPECT_EQ(entries[1].first, CGameDate(0, 0, 1501));
  EXPECT_EQ(entries[1].second, CObjectId(7, 4));
  EXPECT_EQ(reader.ReadDatedIdList(7, add), -2);  // negative number
  reader.SkipBlock();
  EXPECT_EQ(reader.ReadDatedIdList(7, add), -2);  // number missing
  EXPECT_EQ(entries.size(), 2u);
}

}  // namespace
}  // namespace qz
