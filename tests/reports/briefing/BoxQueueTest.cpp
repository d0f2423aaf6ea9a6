// The game's news waits for its opening: the message boxes and event
// windows that open while the scenario briefing shows, and while the hint
// window it opens shows, come into the side bar's list once both have
// closed, one at a time in the order they opened; once the line is empty,
// boxes open as they come.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "reports/briefing/BriefingFixture.h"
#include "reports/briefing/HintWindow.h"
#include "reports/briefing/ScenarioInfoWindow.h"
#include "reports/messages/BoxQueue.h"
#include "reports/messages/EventWindow.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/messages/MessageTypes.h"

namespace qz::test {
namespace {

constexpr u32 kArmyArrives = 126;   // a province box
constexpr u32 kWhitePeaceOther = 97;  // a box of one button

class BoxQueueTest : public BriefingTest {
 protected:
  void SetUp() override {
    BriefingTest::SetUp();
    ResetMessageTypeTable();
    ClearBoxQueue();
  }
  void TearDown() override {
    ClearBoxQueue();
    ResetMessageTypeTable();
    BriefingTest::TearDown();
  }
  static MessageBoxRequest Request(MessageBoxClass kind, u32 type) {
    MessageBoxRequest request;
    request.boxClass = kind;
    request.type = type;
    request.country = 1;
    request.province = 247;
    request.text = "Header;Part one";
    request.firstCaption = "OK";
    request.secondCaption = "Go there";
    return request;
  }
  static bool Shown(const CDrawable* window) {
    const std::vector<CDrawable*>& list = BriefingWindows();
    return std::find(list.begin(), list.end(), window) != list.end();
  }
  // The side bar deletes a window that answered 1.
  static void Close(CDrawable* window) {
    std::erase(BriefingWindows(), window);
    delete window;
  }
};

TEST_F(BoxQueueTest, TheNewsOfTheStartWaitsBehindTheBriefingAndItsHintsThenComesInOrder) {
  settings_.SetWord(kWordShowHints, 1);
  CScenarioInfoWindow* briefing = OpenScenarioInfoWindow(TagToCountryId("ENG"), "STANDARDGAME");
  ASSERT_NE(briefing, nullptr);
  CMessageButtonsBox* peace = OpenMessageBox(Request(MessageBoxClass::Info, kWhitePeaceOther));
  CMessageButtonsBox* arrival = OpenMessageBox(Request(MessageBoxClass::Province, kArmyArrives));
  CEventWindow* scroll = OpenEventWindow("Title", "Subtitle", "Text", 0);
  ASSERT_TRUE(peace != nullptr && arrival != nullptr && scroll != nullptr);
  // Made, but off the screen: the briefing alone shows.
  EXPECT_EQ(BriefingWindows(), std::vector<CDrawable*>{briefing});
  EXPECT_EQ(WaitingBoxCount(), 3u);
  EXPECT_TRUE(IsMessageBoxOpen(peace->Serial()));
  // Its button starts the game and opens the hints, which the news waits for
  // too.
  EXPECT_EQ(ClickButton(*briefing, briefing->Button()), kRemoveAndDelete);
  Close(briefing);
  ASSERT_EQ(BriefingWindows().size(), 1u);
  CDrawable* hints = BriefingWindows().front();
  ASSERT_NE(dynamic_cast<CHintWindow*>(hints), nullptr);
  EXPECT_EQ(WaitingBoxCount(), 3u);
  // The hints closed, the news comes in the order it opened, one box at a
  // time; one that opens meanwhile joins the end of the line.
  Close(hints);
  EXPECT_EQ(BriefingWindows(), std::vector<CDrawable*>{peace});
  CMessageButtonsBox* later = OpenMessageBox(Request(MessageBoxClass::Info, kWhitePeaceOther));
  EXPECT_FALSE(Shown(later));
  Close(peace);
  EXPECT_EQ(BriefingWindows(), std::vector<CDrawable*>{arrival});
  Close(arrival);
  EXPECT_EQ(BriefingWindows(), std::vector<CDrawable*>{scroll});
  Close(scroll);
  EXPECT_EQ(BriefingWindows(), std::vector<CDrawable*>{later});
  EXPECT_TRUE(BoxesWaitForOpening());
  Close(later);
  EXPECT_EQ(WaitingBoxCount(), 0u);
  EXPECT_FALSE(BoxesWaitForOpening());
  // With the line empty, boxes open as they come.
  CMessageButtonsBox* first = OpenMessageBox(Request(MessageBoxClass::Info, kWhitePeaceOther));
  CMessageButtonsBox* second = OpenMessageBox(Request(MessageBoxClass::Province, kArmyArrives));
  EXPECT_EQ(BriefingWindows(), (std::vector<CDrawable*>{first, second}));
}

TEST_F(BoxQueueTest, WithoutHintsTheNewsComesAsTheBriefingCloses) {
  CScenarioInfoWindow* briefing = OpenScenarioInfoWindow(TagToCountryId("ENG"), "STANDARDGAME");
  ASSERT_NE(briefing, nullptr);
  CMessageButtonsBox* peace = OpenMessageBox(Request(MessageBoxClass::Info, kWhitePeaceOther));
  EXPECT_FALSE(Shown(peace));
  EXPECT_EQ(ClickButton(*briefing, briefing->Button()), kRemoveAndDelete);
  Close(briefing);
  EXPECT_EQ(BriefingWindows(), std::vector<CDrawable*>{peace});
}

TEST_F(BoxQueueTest, TheEndOfTheGameDeletesWhatStillWaitsUnseen) {
  CScenarioInfoWindow* briefing = OpenScenarioInfoWindow(TagToCountryId("ENG"), "STANDARDGAME");
  ASSERT_NE(briefing, nullptr);
  const u32 serial = OpenMessageBox(Request(MessageBoxClass::Info, kWhitePeaceOther))->Serial();
  ASSERT_NE(OpenEventWindow("Title", "Subtitle", "Text", 0), nullptr);
  ASSERT_EQ(WaitingBoxCount(), 2u);
  CloseAllMessageBoxes();
  EXPECT_EQ(WaitingBoxCount(), 0u);
  EXPECT_FALSE(IsMessageBoxOpen(serial));
  EXPECT_FALSE(BoxesWaitForOpening());
  // The briefing, closed afterwards, brings nothing back.
  Close(briefing);
  EXPECT_TRUE(BriefingWindows().empty());
}

}  // namespace
}  // namespace qz::test
