// The message windows drawn on the screen and dumped for looking at: the
// event window rolled and unrolled, the properties box, the settings page
// with a type chosen, and a question box. Each frame must show the gold of
// its texts.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/pictures/Colour.h"
#include "reports/messages/EventWindow.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/messages/MessageCenter.h"
#include "reports/messages/MessageProperties.h"
#include "reports/messages/MessageSettingsPage.h"
#include "reports/messages/MessageTypes.h"
#include "ui/UiFixture.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {
namespace {

std::vector<CDrawable*> gFrameWindows;

class MessageFramesTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetMessageTypeTable();
    gFrameWindows.clear();
    GetUiHooks().addWindow = [](CDrawable* window) { gFrameWindows.push_back(window); };
    GetUiHooks().removeWindow = [](CDrawable* window) { std::erase(gFrameWindows, window); };
  }
  void TearDown() override {
    while (!gFrameWindows.empty()) delete gFrameWindows.back();
    ResetMessageTypeTable();
    UiTest::TearDown();
  }
  void Background() {
    Back()->Fill(RgbTo16(40, 60, 80));
    ResetFreeSpans();
  }
  // How many pixels in a rectangle have the colour.
  int CountColour(i32 left, i32 top, i32 right, i32 bottom, u16 colour) const {
    int n = 0;
    for (i32 y = top; y < bottom; ++y)
      for (i32 x = left; x < right; ++x) n += Pixel(x, y) == colour ? 1 : 0;
    return n;
  }
};

TEST_F(MessageFramesTest, EventWindowRolledAndOpen) {
  std::string text;
  for (int i = 0; i < 14; ++i) text += "The harvest failed in the north and the granaries stand empty. ";
  CEventWindow* window = OpenEventWindow("A Hard Winter", "The rivers froze early this year.", text, 17);
  Background();
  window->Draw(0);
  Dump("message-event-rolled");
  const u16 gold = RgbTo16(255, 189, 0);
  EXPECT_GT(CountColour(window->x, window->y, window->x + window->width, window->y + 60, gold), 20);
  CPictureButton* scroll = window->ScrollButton();
  Click(*window, scroll->x + scroll->GetWidth() / 2, scroll->y + scroll->GetHeight() / 2);
  ASSERT_FALSE(window->IsRolledUp());
  Background();
  window->Draw(0);
  Dump("message-event-open");
  // The page text is black on the parchment.
  EXPECT_GT(CountColour(window->x + 90, window->y + 86, window->x + 270, window->y + 226, 0), 100);
}

// A random event's box with its province, its effect line in bold yellow,
// beside the tutorial's box with its three last parts set apart.
TEST_F(MessageFramesTest, EventAndTutorialBoxesShowTheirYellowLines) {
  struct Restore {
    MessageCenterHooks saved = GetMessageCenterHooks();
    ~Restore() { GetMessageCenterHooks() = saved; }
  } restore;
  GetMessageCenterHooks().openBox = [](const MessageBoxRequest& request) { OpenMessageBox(request); };
  for (const u32 type : {1u, 4u}) ApplyMessageMode(*FindMessageType(type), kModeBox);
  MessageCenter().Post4At(4, 1, "A Hard Winter", "The rivers froze early in the north.", "Stability falls by one.",
                          "The harvest failed.", 100);
  CMessageButtonsBox* event = const_cast<CMessageButtonsBox*>(FindMessageBox(LastMessageBoxSerial()));
  ASSERT_NE(event, nullptr);
  MessageCenter().Post5(1, 1, "", "Welcome to the game.", "The map shows your country.",
                        "Click a province", "to see what it holds.");
  CMessageButtonsBox* tutorial = const_cast<CMessageButtonsBox*>(FindMessageBox(LastMessageBoxSerial()));
  ASSERT_NE(tutorial, nullptr);
  event->x = 20;
  event->y = 40;
  tutorial->x = 420;
  tutorial->y = 40;
  Background();
  event->Draw(0);
  tutorial->Draw(0);
  Dump("message-event-and-tutorial-boxes");
  const u16 yellow = RgbTo16(255, 255, 0);
  EXPECT_GT(CountColour(event->x, event->y, event->x + event->width, event->y + event->height, yellow), 20);
  const i32 right = tutorial->x + tutorial->width, bottom = tutorial->y + tutorial->height;
  EXPECT_GT(CountColour(tutorial->x, tutorial->y, right, bottom, yellow), 20);
}

TEST_F(MessageFramesTest, PropertiesBoxAndQuestion) {
  CMessagePropertiesBox* box = OpenMessageProperties(11, 300, 120);
  CQuestionBox* question = OpenQuestionBox("QUITHOST", 1);
  question->x = 300;
  question->y = 300;
  Background();
  box->Draw(0);
  question->Draw(0);
  Dump("message-properties-question");
  EXPECT_GT(CountColour(box->x, box->y, box->x + box->width, box->y + box->height, RgbTo16(255, 189, 0)), 50);
}

// The window drawn first stands in front: the buttons of a box behind it
// hide under it with the rest of that box, and show again where it is not.
// Drawn as the side bar draws its dialogs: the one in front first, each in
// the rows the ones before it left free.
TEST_F(MessageFramesTest, ABoxBehindAnotherHidesItsButtons) {
  CQuestionBox* behind = OpenQuestionBox("QUIT", 0);
  behind->x = 400;
  behind->y = 100;
  const CButton& hidden = *behind->First();
  const auto frame = [](std::initializer_list<CWindowFrame*> frontFirst) {
    ResetFreeSpans();
    for (CWindowFrame* window : frontFirst) window->DrawInFreeRows(0);
  };
  Background();
  frame({behind});
  const i32 bx = hidden.x + hidden.GetWidth() / 2, by = hidden.y + hidden.GetHeight() / 2;
  const u16 buttonPixel = Pixel(bx, by);
  // Over the first button, clear of the second.
  CMessagePropertiesBox* front = OpenMessageProperties(11, bx - 270, by - 20);
  Background();
  frame({front});
  const u16 frontPixel = Pixel(bx, by);
  ASSERT_NE(frontPixel, buttonPixel);
  Background();
  frame({front, behind});
  EXPECT_EQ(Pixel(bx, by), frontPixel);
  // Where nothing stands in front, the buttons show.
  const CButton& second = *behind->Second();
  Background();
  frame({behind});
  const u16 secondAlone = Pixel(second.x + second.GetWidth() / 2, second.y + second.GetHeight() / 2);
  Background();
  frame({front, behind});
  Dump("message-box-behind-properties");
  EXPECT_EQ(Pixel(second.x + second.GetWidth() / 2, second.y + second.GetHeight() / 2), secondAlone);
  EXPECT_EQ(Pixel(bx, by), frontPixel);
}

TEST_F(MessageFramesTest, SettingsPageWithATypeChosen) {
  CMessageSettingsPage page;
  page.Build({224, 32, 624, 532});
  page.SelectRow(page.RowsOf(20).front());
  Background();
  page.Draw();
  Dump("message-settings-page");
  EXPECT_GT(CountColour(224, 32, 624, 532, RgbTo16(255, 189, 0)), 100);
  page.Clear();
}

}  // namespace
}  // namespace qz
