#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/files/TextDB.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageTypes.h"
#include "ui/UiFixture.h"
#include "ui/toolkit/Button.h"

namespace qz {
namespace {

std::vector<CDrawable*> gBoxWindows;
std::vector<i32> gPropertiesAsked;

class MessageBoxesTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetMessageTypeTable();
    gBoxWindows.clear();
    gPropertiesAsked.clear();
    UiHooks& ui = GetUiHooks();
    ui.addWindow = [](CDrawable* window) { gBoxWindows.push_back(window); };
    ui.removeWindow = [](CDrawable* window) { std::erase(gBoxWindows, window); };
    savedCenter_ = GetMessageCenterHooks();
    GetMessageCenterHooks() = {};
    GetMessageCenterHooks().openBox = [](const MessageBoxRequest& request) { OpenMessageBox(request); };
    savedLog_ = GetMessageLogHooks();
    GetMessageLogHooks().openProperties = [](i32 type, i32, i32) { gPropertiesAsked.push_back(type); };
  }
  void TearDown() override {
    // The side bar would own them: delete what is left, newest first.
    while (!gBoxWindows.empty()) delete gBoxWindows.back();
    GetMessageCenterHooks() = savedCenter_;
    GetMessageLogHooks() = savedLog_;
    ResetMessageTypeTable();
    UiTest::TearDown();
  }

  static MessageBoxRequest Request(MessageBoxClass kind, u32 type) {
    MessageBoxRequest request;
    request.boxClass = kind;
    request.type = type;
    request.country = 1;
    request.text = "Header;Part one;Part two";
    request.firstCaption = "OK";
    request.secondCaption = "More";
    request.title = "An event";
    request.body = "It happened.";
    return request;
  }

  template <class Box>
  int ClickButton(Box& box, CButton* button) {
    return Click(box, button->x + button->GetWidth() / 2, button->y + button->GetHeight() / 2);
  }

  MessageCenterHooks savedCenter_;
  MessageLogHooks savedLog_;
};

TEST_F(MessageBoxesTest, EachClassHasItsButtons) {
  struct Case {
    MessageBoxClass kind;
    bool second;
    bool history;
  };
  const Case cases[] = {
      {MessageBoxClass::Info, false, false},     {MessageBoxClass::Province, true, false},
      {MessageBoxClass::Window, true, false},    {MessageBoxClass::Monarch, true, true},
      {MessageBoxClass::EventGoto, true, true},  {MessageBoxClass::Event, false, true},
  };
  for (const Case& c : cases) {
    CMessageButtonsBox* box = OpenMessageBox(Request(c.kind, 11));
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->First(), nullptr);
    EXPECT_EQ(box->Second() != nullptr, c.second);
    EXPECT_EQ(box->History() != nullptr, c.history);
    // The buttons stand 16 pixels above the box's foot.
    EXPECT_EQ(box->First()->y + box->First()->GetHeight(), box->y + box->height - 16);
  }
  EXPECT_EQ(gBoxWindows.size(), 6u);
}

TEST_F(MessageBoxesTest, EnterClosesAndTheFirstButtonCloses) {
  CMessageButtonsBox* box = OpenMessageBox(Request(MessageBoxClass::Info, 11));
  EXPECT_EQ(Key(*box, 13), kRemoveAndDelete);
  CMessageButtonsBox* other = OpenMessageBox(Request(MessageBoxClass::Province, 20));
  EXPECT_EQ(ClickButton(*other, other->First()), kRemoveAndDelete);
  // The second button keeps the box open.
  EXPECT_EQ(ClickButton(*other, other->Second()), kConsumed);
}

TEST_F(MessageBoxesTest, NoShortcutsWhileTheChatLineIsOpen) {
  GetUiHooks().isNetworked = [] { return true; };
  GetMessageBoxHooks().chatLineOpen = [] { return true; };
  CMessageButtonsBox* box = OpenMessageBox(Request(MessageBoxClass::Province, 20));
  EXPECT_NE(Key(*box, 13), kRemoveAndDelete);
  GetMessageBoxHooks().chatLineOpen = nullptr;
  EXPECT_EQ(Key(*box, 13), kRemoveAndDelete);
}

TEST_F(MessageBoxesTest, HistoryOpensOneBoxAtATime) {
  CMessageButtonsBox* box = OpenMessageBox(Request(MessageBoxClass::Event, 4));
  EXPECT_EQ(ClickButton(*box, box->History()), kConsumed);
  ASSERT_EQ(gBoxWindows.size(), 2u);
  ClickButton(*box, box->History());
  EXPECT_EQ(gBoxWindows.size(), 2u);
  delete gBoxWindows.back();
  ClickButton(*box, box->History());
  EXPECT_EQ(gBoxWindows.size(), 2u);
  EXPECT_NE(box->rememberedHistory, 0u);
}

TEST_F(MessageBoxesTest, RightClickAsksForTheTypesSettings) {
  CMessageButtonsBox* box = OpenMessageBox(Request(MessageBoxClass::Window, 7));
  EXPECT_EQ(Send(*box, CQZEVT_MOUSERBUP, box->x + 10, box->y + 10), kConsumed);
  EXPECT_EQ(gPropertiesAsked, std::vector<i32>{7});
}

// Posted as the game posts them, the event boxes set their fourth part (the
// event's effect) in bold yellow, the tutorial's box its last three parts
// wider in gold, bold yellow and gold, and the historical event's box keeps
// the box's own styles.
TEST_F(MessageBoxesTest, PostedEventBoxesSetTheirPartsInTheirFonts) {
  CBitmapFont* plain = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp");
  CBitmapFont* bold = CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp");
  const u16 gold = RgbTo16(255, 189, 0);
  const u16 yellow = RgbTo16(255, 255, 0);
  const u16 white = RgbTo16(255, 255, 255);
  struct Look {
    CBitmapFont* font;
    u16 colour;
    i32 width;
  };
  const Look effect{bold, yellow, 160};
  const struct {
    const char* what;
    u32 type;
    std::function<void()> post;
    MessageBoxClass kind;
    Look parts[3];  // parts 4, 5 and 6
  } cases[] = {
      {"random event with its province", 4,
       [] { MessageCenter().Post4At(4, 1, "Plague", "Lisbon", "now", "The harvest fails.", 100); },
       MessageBoxClass::EventGoto, {effect, {bold, white, 160}, {plain, gold, 160}}},
      {"random event with its window", 4,
       [] { MessageCenter().Post4Ex(4, 1, "Plague", "Lisbon", "now", "The harvest fails.", 22); },
       MessageBoxClass::Monarch, {effect, {bold, white, 160}, {plain, gold, 160}}},
      {"random event alone", 4, [] { MessageCenter().Post4(4, 1, "Plague", "Lisbon", "now", "The harvest fails."); },
       MessageBoxClass::Event, {effect, {bold, white, 160}, {plain, gold, 160}}},
      {"tutorial", 1, [] { MessageCenter().Post5(1, 1, "", "One", "Two", "Four", "Three"); },
       MessageBoxClass::Event, {{plain, gold, 288}, {bold, yellow, 288}, {plain, gold, 288}}},
      {"historical event", 6, [] { MessageCenter().Post3(6, 1, "Granada falls", "Castile", "The city yields."); },
       MessageBoxClass::Event, {{plain, gold, 160}, {bold, white, 160}, {plain, gold, 160}}},
  };
  for (const auto& c : cases) {
    ApplyMessageMode(*FindMessageType(c.type), kModeBox);
    const u32 before = LastMessageBoxSerial();
    c.post();
    ASSERT_NE(LastMessageBoxSerial(), before) << c.what;
    const CMessageButtonsBox* box = FindMessageBox(LastMessageBoxSerial());
    ASSERT_NE(box, nullptr) << c.what;
    for (int i = 0; i < 3; ++i) {
      const CScrollBox& part = *box->Part(4 + i);
      EXPECT_EQ(part.font, c.parts[i].font) << c.what << " part " << 4 + i;
      EXPECT_EQ(part.textColour, c.parts[i].colour) << c.what << " part " << 4 + i;
      EXPECT_EQ(part.width, c.parts[i].width) << c.what << " part " << 4 + i;
      for (int line = 0; line < part.LineCount(); ++line) {
        const auto* label = dynamic_cast<const CTextLabel*>(part.Line(line));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetFont(), c.parts[i].font) << c.what << " part " << 4 + i;
      }
    }
    while (!gBoxWindows.empty()) delete gBoxWindows.back();
  }
}

TEST_F(MessageBoxesTest, ARestyledPartKeepsItsLinesInTheNewFont) {
  CMessageButtonsBox* box = OpenMessageBox(Request(MessageBoxClass::Info, 11));
  box->Part(4)->AddText("The harvest fails.");
  const std::vector<std::string> lines = box->PartLines(4);
  ASSERT_FALSE(lines.empty());
  CBitmapFont* bold = CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp");
  box->SetPartStyle(4, bold, RgbTo16(255, 255, 0));
  EXPECT_EQ(box->PartLines(4), lines);
  EXPECT_EQ(box->Part(4)->font, bold);
  EXPECT_EQ(box->Part(4)->textColour, RgbTo16(255, 255, 0));
  box->SetPartStyle(8, bold, 0);  // no such part: nothing changes
}

// The go-to box's history button reads the key "HISTORY", which the sample
// world has.
TEST_F(MessageBoxesTest, TheGoToBoxsHistoryButtonReadsItsKey) {
  ASSERT_STRNE(TextDB().GetText("HISTORY"), CTextDB::kUnknownText);
  CMessageButtonsBox* goTo = OpenMessageBox(Request(MessageBoxClass::EventGoto, 4));
  EXPECT_STREQ(goTo->History()->GetLabel(), TextDB().GetText("HISTORY"));
}

TEST_F(MessageBoxesTest, NoSideBarNoBox) {
  GetUiHooks().addWindow = nullptr;
  EXPECT_EQ(OpenMessageBox(Request(MessageBoxClass::Info, 11)), nullptr);
}

}  // namespace
}  // namespace qz
