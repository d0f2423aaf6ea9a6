#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/DataPath.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageLogKeeper.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/UiFixture.h"

namespace qz {
namespace {

std::vector<i32> gLogPropertiesAsked;

class MessageLogTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gLogPropertiesAsked.clear();
    saved_ = GetMessageLogHooks();
    GetMessageLogHooks().openProperties = [](i32 type, i32, i32) { gLogPropertiesAsked.push_back(type); };
    CreateMessageLog();
  }
  void TearDown() override {
    DeleteMessageLog();
    GetMessageLogHooks() = saved_;
    UiTest::TearDown();
  }

  static void Add(const std::string& text, i32 type = -1, i32 province = -1) {
    auto item = std::make_unique<CMessageLogItem>(text);
    item->type = type;
    item->province = province;
    GetMessageLog()->AddLine(std::move(item));
  }
  // Four older lines, so that the next one stands at the bottom.
  static void Fill() {
    for (int i = 0; i < 4; ++i) Add("older line");
  }
  // A point on the newest (bottom) of the five visible lines.
  static std::pair<i32, i32> NewestLine() {
    const CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp");
    const i32 h = font ? font->GetCellHeight() : 14;
    return {400, 600 - 7 * h + h / 2 + 4 * (h + 1) + 2};
  }

  MessageLogHooks saved_;
};

TEST_F(MessageLogTest, KeepsAHundredLinesTrimmingOnePerFrame) {
  for (int i = 0; i < 101; ++i) Add("line " + std::to_string(i));
  EXPECT_EQ(GetMessageLog()->Count(), 101);
  GetMessageLog()->Draw();
  EXPECT_EQ(GetMessageLog()->Count(), 100);
  EXPECT_EQ(GetMessageLog()->Item(0).text, "line 1");
  for (int i = 0; i < 10; ++i) Add("burst");
  for (int frame = 1; frame <= 10; ++frame) {
    GetMessageLog()->Draw();
    EXPECT_EQ(GetMessageLog()->Count(), 110 - frame);
  }
  GetMessageLog()->Draw();
  EXPECT_EQ(GetMessageLog()->Count(), 100);
}

// A new log for a loaded file shows the lines kept when that file was
// written, with their places and types; another file shows none.
TEST_F(MessageLogTest, ALoadedFileShowsTheLinesItsSaveLeft) {
  test::TempDir user;
  const std::filesystem::path previousUser = UserRoot();
  SetUserRoot(user.Path());
  std::filesystem::create_directories(user.Path() / "scenarios" / "save games");
  std::ofstream(user.Path() / "scenarios" / "save games" / "trip.qzg") << "date = { }\n";
  ForgetKeptMessageLogs();
  Add("3 May 1493 : Trade refused", 29, 236);
  Add("Anne : hello");
  KeepMessageLogFor("scenarios\\save games\\trip.qzg");
  Add("9 May 1493 : written after the save");
  const struct {
    const char* file;
    int lines;
  } cases[] = {{"scenarios\\save games\\trip.qzg", 2}, {"Scenarios/Save Games/TRIP.qzg", 2},
               {"scenarios\\save games\\other.qzg", 0}, {"1492.qzg", 0}};
  for (const auto& c : cases) {
    CreateMessageLog();
    RestoreMessageLogFor(c.file);
    ASSERT_EQ(GetMessageLog()->Count(), c.lines) << c.file;
    if (c.lines == 0) continue;
    EXPECT_EQ(GetMessageLog()->Item(0).text, "3 May 1493 : Trade refused");
    EXPECT_EQ(GetMessageLog()->Item(0).type, 29);
    EXPECT_EQ(GetMessageLog()->Item(0).province, 236);
    EXPECT_EQ(GetMessageLog()->Item(1).text, "Anne : hello");
  }
  ForgetKeptMessageLogs();
  SetUserRoot(previousUser);
}

TEST_F(MessageLogTest, RightClickOpensTheTypesSettingsButNotForChat) {
  Fill();
  Add("3 March 1500 : A message", 20);
  const auto [x, y] = NewestLine();
  EXPECT_EQ(Send(*GetMessageLog(), CQZEVT_MOUSERBUP, x, y), kConsumed);
  EXPECT_EQ(gLogPropertiesAsked, std::vector<i32>{20});
  Add("Anna: hello");
  EXPECT_EQ(Send(*GetMessageLog(), CQZEVT_MOUSERBUP, x, y), kConsumed);
  EXPECT_EQ(gLogPropertiesAsked.size(), 1u);
}

TEST_F(MessageLogTest, DoubleClickOnALineWithoutPlaceOnlyConsumes) {
  Fill();
  Add("3 March 1500 : Nothing to see", 11);
  const auto [x, y] = NewestLine();
  EXPECT_EQ(Send(*GetMessageLog(), CQZEVT_MOUSELBDOUBLECLICK, x, y), kConsumed);
  // Above the strip the map gets the click.
  EXPECT_EQ(Send(*GetMessageLog(), CQZEVT_MOUSELBDOUBLECLICK, x, 100), kNotConsumed);
}

TEST_F(MessageLogTest, OverTheStripOnlyWhileOpenAndChatHidesIt) {
  CMessageLog& log = *GetMessageLog();
  const i32 top = log.Top();
  EXPECT_TRUE(log.IsOver(500, top));
  EXPECT_FALSE(log.IsOver(500, top - 1));
  log.HideForChat();
  EXPECT_FALSE(log.IsOver(500, 599));
  Add("a line while chatting");
  EXPECT_FALSE(log.IsOpen());
  log.RestoreAfterChat();
  EXPECT_TRUE(log.IsOpen());
}

TEST_F(MessageLogTest, LongLinesWrapWithIndentedContinuations) {
  Add(std::string(60, 'a') + " " + std::string(60, 'b') + " " + std::string(60, 'c') + "\nnext");
  const std::vector<std::string>& lines = GetMessageLog()->Line(0).Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("    ", 0), 0u);
}

// The lines stand in a scroll box of five rows; older ones are there to
// scroll back to.
class MessageLogScrollTest : public MessageLogTest {
 protected:
  static CScrollBox& Box() { return GetMessageLog()->Lines(); }
  static void AddNumbered(int count, int from = 0) {
    for (int i = from; i < from + count; ++i) Add("line " + std::to_string(i), i);
  }
  // The text of the item shown in the top row of the strip.
  static std::string TopRow() {
    const CMessageLogItem* item = GetMessageLog()->ItemAt(400, Box().y + 1);
    return item ? item->text : std::string("(none)");
  }
  // Notches of the wheel turned forward (away from the player; negative:
  // back): the input layer makes each forward notch a step of -1.
  int Wheel(i32 forward) { return WheelStep(-forward); }
  int WheelStep(i32 step) {
    return Send(*GetMessageLog(), CQZEVT_UNNAMED_12, 400, Box().y + 2, 0, static_cast<u32>(step));
  }
};

TEST_F(MessageLogScrollTest, ShowsTheNewestFiveAndScrollsBackWithTheWheel) {
  AddNumbered(12);
  EXPECT_EQ(Box().LineCount(), 12);
  EXPECT_EQ(Box().FirstVisible(), 7);
  EXPECT_EQ(TopRow(), "line 7");
  EXPECT_TRUE(Box().IsScrollable());
  EXPECT_EQ(Wheel(1), kConsumed);
  EXPECT_EQ(Wheel(1), kConsumed);
  EXPECT_EQ(TopRow(), "line 5");
  // Right-clicking a line scrolled back to asks for that line's type.
  const auto [x, y] = NewestLine();
  EXPECT_EQ(Send(*GetMessageLog(), CQZEVT_MOUSERBUP, x, y), kConsumed);
  EXPECT_EQ(gLogPropertiesAsked, std::vector<i32>{9});
  for (int i = 0; i < 10; ++i) Wheel(1);
  EXPECT_EQ(TopRow(), "line 0");
  for (int i = 0; i < 10; ++i) Wheel(-1);
  EXPECT_EQ(TopRow(), "line 7");
}

TEST_F(MessageLogScrollTest, TheWheelForwardReadsBackAndBackReturnsToTheNewest) {
  struct Case {
    i32 step;         // the wheel event's step
    const char* top;  // the top row after it, from "line 7" of twelve
  };
  const Case cases[] = {
      {-1, "line 6"},  // one notch forward: one line further back
      {1, "line 7"},   // one notch back, at the newest already: stays
      {0, "line 7"},   // half a notch: taken, nothing moves
  };
  for (const Case& c : cases) {
    CreateMessageLog();
    AddNumbered(12);
    ASSERT_EQ(TopRow(), "line 7");
    EXPECT_EQ(WheelStep(c.step), kConsumed) << c.step;
    EXPECT_EQ(TopRow(), c.top) << c.step;
  }
  // Read back three lines, then one notch back brings one of them down again.
  for (int i = 0; i < 3; ++i) WheelStep(-1);
  ASSERT_EQ(TopRow(), "line 4");
  WheelStep(1);
  EXPECT_EQ(TopRow(), "line 5");
}

TEST_F(MessageLogScrollTest, TheUpArrowScrollsBackALine) {
  AddNumbered(8);
  ASSERT_EQ(TopRow(), "line 3");
  const CPictureButton& up = *Box().upButton;
  EXPECT_EQ(Click(*GetMessageLog(), up.x + up.GetWidth() / 2, up.y + up.GetHeight() / 2), kConsumed);
  EXPECT_EQ(TopRow(), "line 2");
}

TEST_F(MessageLogScrollTest, TheArrowsStandInsideTheStripBelowItsTopLine) {
  AddNumbered(8);
  ASSERT_TRUE(Box().IsScrollable());
  GetMessageLog()->Draw();
  const CPictureButton& up = *Box().upButton;
  const CPictureButton& down = *Box().downButton;
  // The grey line along the strip's top stays clear of the arrow.
  EXPECT_GT(up.y, GetMessageLog()->Top());
  EXPECT_LE(up.y + up.GetHeight(), Box().y);
  EXPECT_LE(down.y + down.GetHeight(), 600);
}

TEST_F(MessageLogScrollTest, FewLinesAreNotScrollable) {
  AddNumbered(5);
  EXPECT_FALSE(Box().IsScrollable());
  EXPECT_EQ(TopRow(), "line 0");
  EXPECT_EQ(Wheel(1), kNotConsumed);
}

TEST_F(MessageLogScrollTest, ANewLineScrollsFiveStepsTowardsTheEnd) {
  struct Case {
    int scrolledBack;  // wheel steps up before the new line
    const char* top;   // the top row after it
  };
  const Case cases[] = {
      {0, "line 16"},   // at the newest: the new line shows at the bottom
      {3, "line 16"},   // near it: it comes into view
      {10, "line 10"},  // far back: five lines on, still back
  };
  for (const Case& c : cases) {
    CreateMessageLog();
    AddNumbered(20);
    for (int i = 0; i < c.scrolledBack; ++i) Wheel(1);
    Add("line 20", 20);
    EXPECT_EQ(TopRow(), c.top) << c.scrolledBack;
  }
}

TEST_F(MessageLogScrollTest, TrimmingKeepsTheLinesReadBackInView) {
  AddNumbered(101);
  for (int i = 0; i < 50; ++i) Wheel(1);
  ASSERT_EQ(TopRow(), "line 46");
  GetMessageLog()->Draw();
  EXPECT_EQ(GetMessageLog()->Count(), 100);
  EXPECT_EQ(GetMessageLog()->Item(0).text, "line 1");
  EXPECT_EQ(TopRow(), "line 46");
  EXPECT_EQ(Box().LineCount(), 100);
}

TEST_F(MessageLogScrollTest, AWrappedItemFillsItsRowsAndAnswersOnEach) {
  AddNumbered(10);
  Add(std::string(70, 'a') + " " + std::string(70, 'b'), 42);
  ASSERT_EQ(GetMessageLog()->Line(10).Lines().size(), 2u);
  // Three older lines and the two rows of the new one fill the strip.
  EXPECT_EQ(TopRow(), "line 7");
  const i32 row = Box().Line(0)->GetHeight();
  const CMessageLogItem* fourth = GetMessageLog()->ItemAt(400, Box().y + 3 * row + 1);
  const CMessageLogItem* fifth = GetMessageLog()->ItemAt(400, Box().y + 4 * row + 1);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(fourth, fifth);
  EXPECT_EQ(fifth->type, 42);
}

TEST_F(MessageLogScrollTest, TheScrolledBackStripDrawsItsOlderLines) {
  AddNumbered(12);
  for (int i = 0; i < 7; ++i) Wheel(1);
  Back()->Fill(0);
  GetMessageLog()->Draw();
  // Some text of the top row stands in the log's colour.
  const u16 gold = RgbTo16(255, 189, 0);
  int golden = 0;
  for (i32 y = Box().y; y < Box().y + Box().Line(0)->GetHeight(); ++y) {
    for (i32 x = Box().x; x < Box().x + 120; ++x) golden += Pixel(x, y) == gold ? 1 : 0;
  }
  EXPECT_GT(golden, 10);
  EXPECT_EQ(TopRow(), "line 0");
}

}  // namespace
}  // namespace qz
