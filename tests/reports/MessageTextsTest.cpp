// The sample world's texts of the message types: every type has its keys,
// and each box and log text carries as many conversions as the posting
// operation of its type fills in (a text with too few would print a
// directive as written, one with too many would drop a value).
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "reports/messages/MessageCenter.h"
#include "reports/messages/MessageTypes.h"
#include "support/TestSupport.h"

namespace qz::test {
namespace {

// Conversions of a text: "%%" and the form of address "%t" take no value.
int CountConversions(const std::string& text) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    std::size_t j = i + 1;
    while (j < text.size() && std::string_view("-+ #0123456789.hlL").find(text[j]) != std::string_view::npos) ++j;
    if (j < text.size() && std::string_view("diuoxXcfFeEgGs").find(text[j]) != std::string_view::npos) ++count;
    i = j;  // "%%" resumes after its second sign, a conversion after its letter
  }
  return count;
}

std::string Text(u32 type, const char* format) { return MessageTypeText(type, format); }

std::string BoxText(u32 type) {
  std::string text = Text(type, "%s_HEADER") + Text(type, "%s_1");
  for (const char* part : {"%s_2", "%s_3", "%s_4", "%s_5", "%s_6"}) {
    const std::string next = Text(type, part);
    if (next.empty()) break;
    text += next;
  }
  return text;
}

struct ValueCounts {
  int box;
  int log;
};

// By posting operation: the box pass fills every value, the log pass all
// but the first (none for the operations without values or with one).
ValueCounts CountsOf(u32 type) {
  struct Group {
    ValueCounts counts;
    std::initializer_list<u32> types;
  };
  static const Group kGroups[] = {
      {{0, 0}, {12, 13, 16, 17, 18, 19}},
      {{1, 0}, {11, 102}},
      {{3, 2}, {0, 2, 3, 8, 14, 15, 24, 25, 26, 27, 28, 36, 41, 44, 45, 57, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,
                84, 91, 92, 96, 97, 98, 99, 105, 106, 107, 108, 109, 110, 111, 118, 119, 120, 125, 126, 128, 130, 132,
                145, 148}},
      {{4, 3}, {85, 86, 121, 122, 133, 134}},
      {{5, 4}, {95}},
      {{5, 2}, {1}},      // the tutorial's line names its step and place
      {{3, 1}, {4}},      // the random event's one pass fills three values, its line one
  };
  for (const Group& group : kGroups) {
    for (u32 t : group.types) {
      if (t == type) return group.counts;
    }
  }
  return {2, 1};  // two values: the subject, then what the line repeats
}

class SampleWorldMessageTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = DataRoot();
    SetDataRoot(TestDataDir());
    TextDB().Load(0);
  }
  void TearDown() override { SetDataRoot(previousRoot_); }
  std::filesystem::path previousRoot_;
};

bool Known(const std::string& key) { return std::string_view(TextDB().GetText(key)) != CTextDB::kUnknownText; }

TEST_F(SampleWorldMessageTexts, EveryTypeHasItsKeys) {
  for (u32 type = 0; type < kMessageTypeLimit; ++type) {
    const MessageTypeRecord& record = *FindMessageType(type);
    const std::string key = record.key;
    for (const char* suffix : {"_SETUP", "_HEADER", "_1", "_LOG", "_BTN1"}) {
      EXPECT_TRUE(Known(key + suffix)) << key << suffix;
    }
    const bool twoButtons = type == 0 || (record.boxKind >= kBoxProvince && record.boxKind <= kBoxEvent);
    if (twoButtons) { EXPECT_TRUE(Known(key + "_BTN2")) << key; }
    EXPECT_FALSE(Text(type, "%s_SETUP").empty()) << key;
  }
}

TEST_F(SampleWorldMessageTexts, ConversionsMatchTheValuesPosted) {
  for (u32 type = 0; type < kMessageTypeLimit; ++type) {
    const ValueCounts counts = CountsOf(type);
    EXPECT_EQ(CountConversions(BoxText(type)), counts.box) << FindMessageType(type)->key;
    EXPECT_EQ(CountConversions(Text(type, "%s_LOG")), counts.log) << FindMessageType(type)->key;
  }
}

TEST_F(SampleWorldMessageTexts, TheLossOfAMerchantCountsTheRestAsANumber) {
  EXPECT_NE(Text(23, "%s_LOG").find("%d"), std::string::npos);
}

TEST_F(SampleWorldMessageTexts, SharedKeysOfTheBoxesAndSettings) {
  for (const char* key : {"MESS_MASTERCALL1", "MESS_MASTERCALL6", "NEWMON_BTN2", "EVENTWINDOW_GOTO",
                          "EVENTWINDOW_CLOSE", "History", "HISTORY", "DO_NOT_DISPLAY", "DISPLAY_IN_LOG",
                          "DISPLAY_TAB", "DISPLAY_IN_BOX", "DISPLAY_PAUSE", "MESSAGE_HEADER",
                          "MESSAGE_HEADER_PROPERTIES", "HEADER_MISSIONS_AND_MONARCHS", "HEADER_ECONOMICAL",
                          "HEADER_DIPLOMATIC", "HEADER_BATTLES_AND_MILITARY", "HEADER_COLONIZATION_AND_EXPLORATION",
                          "DEFAULT", "PAUSE", "NOPAUSE", "PAUSEREMOVAL", "PAUSETIMEOUT", "OK", "CANCEL"}) {
    EXPECT_TRUE(Known(key)) << key;
  }
}

TEST_F(SampleWorldMessageTexts, EveryHistoricalRulerHasANote) {
  // The first monarch files' rulers are numbered from 1 on.
  for (int id = 1; id <= 20; ++id) {
    const std::string key = "MONARCH" + std::to_string(id);
    EXPECT_TRUE(Known(key)) << key;
    EXPECT_FALSE(std::string(TextDB().GetText(key)).empty()) << key;
  }
}

TEST(MessageTextConversions, CountsOnlyTheConversionsThatTakeValues) {
  EXPECT_EQ(CountConversions("%t, %s has %d%% of %s"), 3);
  EXPECT_EQ(CountConversions("%077red%s"), 1);  // a colour code takes no value
  EXPECT_EQ(CountConversions("%-5.2f"), 1);
  EXPECT_EQ(CountConversions("100%"), 0);
  EXPECT_EQ(CountConversions("%%%s"), 1);
}

}  // namespace
}  // namespace qz::test
