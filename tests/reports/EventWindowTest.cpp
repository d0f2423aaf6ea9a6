#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/Scheduler.h"
#include "reports/messages/EventWindow.h"
#include "reports/messages/MessageBoxes.h"
#include "ui/UiFixture.h"
#include "ui/toolkit/Button.h"

namespace qz {
namespace {

std::vector<CDrawable*> gScrollWindows;

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + std::string("Line ") + std::to_string(i);
  return text;
}

class EventWindowTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gScrollWindows.clear();
    GetUiHooks().addWindow = [](CDrawable* window) { gScrollWindows.push_back(window); };
    GetUiHooks().removeWindow = [](CDrawable* window) { std::erase(gScrollWindows, window); };
  }
  void TearDown() override {
    while (!gScrollWindows.empty()) delete gScrollWindows.back();
    UiTest::TearDown();
  }
  template <class Window>
  int ClickOn(Window& window, CPictureButton* button) {
    return Click(window, button->x + button->GetWidth() / 2, button->y + button->GetHeight() / 2);
  }
};

TEST_F(EventWindowTest, TenLinesMakeOnePageElevenTwo) {
  struct Case {
    int lines;
    i32 lastPage;
  };
  for (const Case c : {Case{1, 0}, Case{10, 0}, Case{11, 1}, Case{20, 1}, Case{21, 2}}) {
    CEventWindow* window = OpenEventWindow("Title", "Subtitle", NumberedLines(c.lines), 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(static_cast<int>(window->Lines().size()), c.lines);
    EXPECT_EQ(window->LastPage(), c.lastPage) << c.lines;
  }
  EXPECT_EQ(gScrollWindows.size(), 5u);
}

TEST_F(EventWindowTest, EmptyLinesBetweenParagraphsTakeNoRowOfAPage) {
  // Eleven lines with an empty one between each: a scroll box keeps only
  // the eleven, so there are two pages, not three.
  std::string text;
  for (int i = 1; i <= 11; ++i) text += (i > 1 ? "\n\n" : "") + std::string("Line ") + std::to_string(i);
  CEventWindow* window = OpenEventWindow("Title", "Subtitle", text, 0);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->Lines().size(), 11u);
  EXPECT_EQ(window->LastPage(), 1);
  EXPECT_EQ(window->Lines()[10], "Line 11");
  // No text at all: no lines, and a single page.
  CEventWindow* empty = OpenEventWindow("Title", "Subtitle", "", 0);
  EXPECT_TRUE(empty->Lines().empty());
  EXPECT_EQ(empty->LastPage(), 0);
}

TEST_F(EventWindowTest, WithoutAProvinceTheCloseButtonIsCentred) {
  CEventWindow* window = OpenEventWindow("Title", "Subtitle", "Text", 0);
  EXPECT_EQ(window->GotoButton(), nullptr);
  EXPECT_EQ(window->CloseButton()->x, window->x + 180 - window->CloseButton()->GetWidth() / 2);
  EXPECT_EQ(window->CloseButton()->y, window->y + 294);
  CEventWindow* placed = OpenEventWindow("Title", "Subtitle", "Text", 17);
  ASSERT_NE(placed->GotoButton(), nullptr);
  EXPECT_EQ(placed->CloseButton()->x, placed->x + 190);
  EXPECT_EQ(placed->GotoButton()->x, placed->x + 170 - placed->GotoButton()->GetWidth());
  // Going there keeps the window open.
  EXPECT_EQ(ClickOn(*placed, placed->GotoButton()), kConsumed);
}

TEST_F(EventWindowTest, TheScrollUnrollsForGoodAndPagesStayInRange) {
  CEventWindow* window = OpenEventWindow("Title", "Subtitle", NumberedLines(15), 0);
  EXPECT_TRUE(window->IsRolledUp());
  // Rolled up, the page buttons take nothing.
  ClickOn(*window, window->PageRightButton());
  EXPECT_EQ(window->CurrentPage(), 0);
  ClickOn(*window, window->ScrollButton());
  EXPECT_FALSE(window->IsRolledUp());
  ClickOn(*window, window->PageLeftButton());
  EXPECT_EQ(window->CurrentPage(), 0);
  ClickOn(*window, window->PageRightButton());
  EXPECT_EQ(window->CurrentPage(), 1);
  ClickOn(*window, window->PageRightButton());
  EXPECT_EQ(window->CurrentPage(), 1);
  ClickOn(*window, window->PageLeftButton());
  EXPECT_EQ(window->CurrentPage(), 0);
  ClickOn(*window, window->ScrollButton());
  EXPECT_FALSE(window->IsRolledUp());
}

TEST_F(EventWindowTest, CloseAndEnterEndTheWindow) {
  CEventWindow* window = OpenEventWindow("Title", "Subtitle", "Text", 0);
  EXPECT_EQ(ClickOn(*window, window->CloseButton()), kRemoveAndDelete);
  CEventWindow* other = OpenEventWindow("Title", "Subtitle", "Text", 0);
  EXPECT_EQ(Key(*other, 13), kRemoveAndDelete);
}

TEST_F(EventWindowTest, TheTitleIsAnOwnedCopy) {
  std::string title = "A passing title";
  CEventWindow* window = OpenEventWindow(title, "Subtitle", "Text", 0);
  title.assign(40, 'x');
  EXPECT_EQ(window->Title(), "A passing title");
}

TEST_F(EventWindowTest, NoSideBarNoWindow) {
  GetUiHooks().addWindow = nullptr;
  EXPECT_EQ(OpenEventWindow("Title", "Subtitle", "Text", 0), nullptr);
}

// The question box: its two answers, posted to the local player's country
// with the box's value.
TEST_F(EventWindowTest, QuestionBoxPostsItsAnswerWithItsValue) {
  GetScheduler().Clear();
  CQuestionBox* box = OpenQuestionBox("QUIT", 77);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ClickOn(*box, box->Second()), kRemoveAndDelete);
  CQuestionBox* again = OpenQuestionBox("QUIT", 78);
  EXPECT_EQ(ClickOn(*again, again->First()), kRemoveAndDelete);
  std::vector<std::pair<u32, u32>> posted;
  GetScheduler().ForEachEvent([&](CQZEvent& e) {
    u32 value = 0;
    if (e.GetSize() >= 24) std::memcpy(&value, e.GetBodyBytes() + 20, 4);
    posted.emplace_back(e.GetType(), value);
  });
  GetScheduler().Clear();
  std::sort(posted.begin(), posted.end());
  EXPECT_EQ(posted, (std::vector<std::pair<u32, u32>>{{305, 78}, {306, 77}}));
}

TEST_F(EventWindowTest, QuestionTextStopsAtTheFirstEmptyPart) {
  EXPECT_EQ(QuestionText("QUIT"), "Quit;QUIT THE GAME?;The game ends here.");
  EXPECT_EQ(QuestionText("QUITHOST"), "Quit;QUIT THE GAME?;You are the host: the game ends for every player.");
}

}  // namespace
}  // namespace qz
