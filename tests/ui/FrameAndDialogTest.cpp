// Window frames (sizes, the cascade, overlapping, dragging, the modal pause),
// the confirmation dialog, text boxes, message boxes and the name lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/events/Scheduler.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Screen.h"
#include "ui/toolkit/ConfirmDialog.h"
#include "ui/toolkit/MessageBox.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {
namespace {

using test::UiTest;

TEST_F(UiTest, FrameSizeRoundsDownToTilesOfAtLeastThree) {
  const CWindowFrame::Position at{300, 200};
  const CWindowFrame small(&at, 50, 20, 16);
  EXPECT_EQ(small.width, 48);
  EXPECT_EQ(small.height, 48);
  const CWindowFrame odd(&at, 100, 70, 8);
  EXPECT_EQ(odd.width, 96);
  EXPECT_EQ(odd.height, 64);
  // Positions are held inside the screen's usable part.
  const CWindowFrame::Position corner{0, 0};
  const CWindowFrame clamped(&corner, 100, 100, 16);
  EXPECT_EQ(clamped.x, 224);
  EXPECT_EQ(clamped.y, 32);
}

TEST_F(UiTest, FramesWithoutPositionCascadeAndStartOverPast400) {
  std::vector<std::pair<i32, i32>> seen;
  for (int i = 0; i < 27; ++i) {
    const CWindowFrame f(nullptr, 64, 64, 16);
    seen.emplace_back(f.x, f.y);
  }
  EXPECT_EQ(seen[0], std::make_pair(200, 100));
  EXPECT_EQ(seen[1], std::make_pair(208, 108));
  EXPECT_EQ(seen[25], std::make_pair(400, 300));
  EXPECT_EQ(seen[26], std::make_pair(200, 100));
}

TEST_F(UiTest, UnknownTileSizeDrawsNoBorder) {
  const CWindowFrame::Position at{300, 200};
  CWindowFrame f(&at, 64, 64, 12);
  EXPECT_EQ(f.width, 64);
  EXPECT_EQ(f.pieces, nullptr);
  ResetFreeSpans();
  Back()->Fill(RgbTo16(0, 0, 255));
  f.Draw(0);
  EXPECT_EQ(Pixel(310, 210), 0);  // the cleared window surface, no pieces
}

TEST_F(UiTest, OverlappingFramesKeepTheFirstDrawnInFront) {
  const CWindowFrame::Position a{240, 100}, b{300, 140};
  CWindowFrame front(&a, 160, 160, 16), back(&b, 160, 160, 16);
  // Mark the two surfaces so that the test can tell them apart.
  front.Surface()->Fill(RgbTo16(200, 0, 0));
  back.Surface()->Fill(RgbTo16(0, 0, 200));
  Back()->Fill(RgbTo16(0, 90, 0));
  ResetFreeSpans();
  front.Draw(0);
  back.Draw(0);
  EXPECT_EQ(Pixel(320, 160), RgbTo16(200, 0, 0));  // inside both: the first
  EXPECT_EQ(Pixel(440, 280), RgbTo16(0, 0, 200));  // only the second
  EXPECT_EQ(Pixel(250, 280), RgbTo16(0, 90, 0));   // neither
  EXPECT_FALSE(IsScreenPointFree(320, 160));
  EXPECT_TRUE(IsScreenPointFree(250, 280));
}

// A widget that paints a rectangle of the screen in one colour.
class CPaintedPatch final : public CDrawable {
 public:
  CPaintedPatch(CRect rect, u16 colour) : rect_(rect), colour_(colour) {}
  int Draw(u32) override {
    CImage* screen = GetScreenImage();
    if (!screen) return 0;
    for (i32 row = rect_.top; row < rect_.bottom; ++row) {
      for (i32 px = rect_.left; px < rect_.right; ++px) std::memcpy(screen->Row(row) + px * 2, &colour_, 2);
    }
    return 0;
  }

 private:
  CRect rect_;
  u16 colour_;
};

// A frame that draws a button of its own after the frame, as message boxes
// draw theirs.
class CFrameWithButtonOnTop final : public CWindowFrame {
 public:
  CFrameWithButtonOnTop(const Position* at, CRect button, u16 colour)
      : CWindowFrame(at, 160, 160, 16), button_(button, colour) {}
  int Draw(u32 argument) override {
    CWindowFrame::Draw(argument);
    return button_.Draw(argument);
  }

 private:
  CPaintedPatch button_;
};

// A window behind another draws its widgets only where it shows itself: the
// buttons of a box behind never stand over the box in front.
TEST_F(UiTest, TheWidgetsOfAFrameBehindStayBehindTheFrameInFront) {
  const CWindowFrame::Position a{240, 100}, b{300, 140};
  const u16 green = RgbTo16(0, 200, 0), yellow = RgbTo16(200, 200, 0), cyan = RgbTo16(0, 200, 200);
  CWindowFrame front(&a, 160, 160, 16);
  CFrameWithButtonOnTop back(&b, {380, 250, 460, 280}, cyan);
  front.Surface()->Fill(RgbTo16(200, 0, 0));
  back.Surface()->Fill(RgbTo16(0, 0, 200));
  back.AddChild(new CPaintedPatch({300, 140, 460, 240}, green));
  front.AddChild(new CPaintedPatch({250, 110, 330, 170}, yellow));
  Back()->Fill(RgbTo16(0, 90, 0));
  ResetFreeSpans();
  front.DrawInFreeRows(0);
  back.DrawInFreeRows(0);
  EXPECT_EQ(Pixel(390, 255), RgbTo16(200, 0, 0));  // the front, over the back's own button
  EXPECT_EQ(Pixel(420, 270), cyan);                 // that button where the back shows
  EXPECT_EQ(Pixel(320, 160), yellow);                // the front's own widget
  EXPECT_EQ(Pixel(380, 200), RgbTo16(200, 0, 0));   // the front, over the back's widget
  EXPECT_EQ(Pixel(440, 200), green);                 // the back's widget where the back shows
  EXPECT_EQ(Pixel(250, 280), RgbTo16(0, 90, 0));    // neither
}

TEST_F(UiTest, GoldenFrameOfTwoOverlappingFrames) {
  const CWindowFrame::Position a{240, 100}, b{320, 180};
  CWindowFrame front(&a, 200, 150, 16), back(&b, 240, 200, 8);
  back.dropShadow = 1;
  Back()->Fill(RgbTo16(60, 90, 120));
  ResetFreeSpans();
  front.Draw(0);
  back.Draw(0);
  Dump("ui-two-frames");
  // The see-through ring darkens the background under the frame's edge.
  const u16 under = RgbTo16(60, 90, 120);
  EXPECT_EQ(Pixel(240, 150), static_cast<u16>((under >> 2) & RgbTo16(63, 63, 63)));
  EXPECT_EQ(test::FrameHash(reinterpret_cast<const u16*>(Back()->pixels), 800, 600, Back()->rowStride),
            "892ac803a32c7062");
}

TEST_F(UiTest, PressOnAFrameBringsItForwardAndDragsStayOnScreen) {
  const CWindowFrame::Position at{300, 200};
  CWindowFrame f(&at, 96, 96, 16);
  InputState().leftButton = 1;
  InputState().mouse = {310, 210};
  EXPECT_EQ(Send(f, CQZEVT_MOUSELBDOWN, 310, 210), kMoveToEnd);
  InputState().mouse = {-500, -500};
  EXPECT_EQ(f.HandleEvent(*test::MakeInput(CQZEVT_MOUSELBHELD)), kConsumed);
  EXPECT_EQ(f.x, 0);
  EXPECT_EQ(f.y, 0);
  InputState().mouse = {2000, 2000};
  f.HandleEvent(*test::MakeInput(CQZEVT_MOUSELBHELD));
  EXPECT_EQ(f.x, 800 - 96 - 1);
  EXPECT_EQ(f.y, 600 - 96 - 1);
  EXPECT_EQ(f.HandleEvent(*test::MakeInput(CQZEVT_CLOSEALLWINDOWS)), kRemoveAndDelete);
}

std::vector<u32> QueuedTypes() {
  std::vector<u32> types;
  GetScheduler().ForEachEvent([&](CQZEvent& e) { types.push_back(e.GetType()); });
  return types;
}

TEST_F(UiTest, TextBoxesHoldTheModalPause) {
  GetScheduler().Clear();
  auto first = std::make_unique<CTextBox>("One line", 666);
  auto second = std::make_unique<CTextBox>("Title", "Two", 666);
  EXPECT_EQ(ModalPauseCount(), 2);
  first.reset();
  EXPECT_EQ(QueuedTypes(), (std::vector<u32>{CQZEVT_PAUSE, CQZEVT_PAUSE}));
  second.reset();
  EXPECT_EQ(QueuedTypes(), (std::vector<u32>{CQZEVT_PAUSE, CQZEVT_PAUSE, CQZEVT_UNPAUSE}));
  GetScheduler().Clear();
  // A networked session takes no pause, and the last box lifts none: a
  // player's pause there ends on every machine at once or not at all.
  GetUiHooks().isNetworked = [] { return true; };
  {
    CTextBox outer("Net", 666);
    { CTextBox inner("Net", 666); }
  }
  EXPECT_EQ(QueuedTypes(), std::vector<u32>{});
  EXPECT_EQ(ModalPauseCount(), 0);
  GetScheduler().Clear();
}

struct Host {
  static inline std::vector<CDrawable*> windows;
};

TEST_F(UiTest, BoxesRegisterWithTheHostWhileTheyLive) {
  Host::windows.clear();
  GetUiHooks().addWindow = [](CDrawable* w) { Host::windows.push_back(w); };
  GetUiHooks().removeWindow = [](CDrawable* w) { std::erase(Host::windows, w); };
  {
    CTextBox text("Notice", 666);
    CMessageBox message(0);
    EXPECT_EQ(Host::windows, (std::vector<CDrawable*>{&text, &message}));
  }
  EXPECT_TRUE(Host::windows.empty());
  GetScheduler().Clear();
}

TEST_F(UiTest, TextBoxClosesOnOkOrEnterOrWhenItsTimeRunsOut) {
  CTextBox box("Notice", 2);
  box.Draw(0);
  EXPECT_EQ(Key(box, 'x'), kNotConsumed);
  EXPECT_EQ(Key(box, 13), kRemoveAndDelete);
  CTextBox timed("Notice", 2);
  Ticks(2 * 70);
  EXPECT_EQ(Send(timed, CQZEVT_MOUSEMOVE, 0, 0), kRemoveAndDelete);
  GetScheduler().Clear();
}

TEST_F(UiTest, OneLineTextBoxIsTheTextWidePlus64) {
  const std::string text = "The fleet has arrived.";
  const i32 w = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp")->GetTextWidth(text);
  CTextBox box(text, 666);
  EXPECT_EQ(box.height, 64);
  EXPECT_EQ(box.width, (w + 64) / 16 * 16);  // frames are whole tiles
  // Two lines are laid out by a list: one more cell and 80 pixels.
  CTextBox twoLines("First line\nSecond line", 666);
  const i32 cell = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp")->GetCellHeight();
  EXPECT_EQ(twoLines.height, (2 * cell + 80) / 16 * 16);
  EXPECT_EQ(twoLines.width, 352);
  GetScheduler().Clear();
}

struct Confirmed {
  static inline std::vector<i32> actions;
};

TEST_F(UiTest, ConfirmDialogAcceptsWithEnterAndCancelsWithEscape) {
  Confirmed::actions.clear();
  GetUiHooks().executeConfirmedAction = [](i32 action) { Confirmed::actions.push_back(action); };
  CConfirmDialog yes("Build a fortress for 100 ducats?", 4, nullptr);
  EXPECT_EQ(yes.x, 400 - 160);
  EXPECT_EQ(yes.y, 300 - yes.frame->height / 2);
  EXPECT_EQ(Key(yes, 13), kRemoveAndDelete);
  CConfirmDialog no("Disband the army?", 7, nullptr);
  EXPECT_EQ(Key(no, 14), kRemoveAndDelete);
  EXPECT_EQ(Confirmed::actions, (std::vector<i32>{4}));
}

TEST_F(UiTest, ConfirmButtonsClearTheClosingQuestion) {
  // The second closing line is drawn at h + 84 and is one garamond14bold
  // line (14 pixels) high, h being the question's height.
  const char* questions[] = {"Sure?", "Line\nLine\nLine", "One\nTwo\nThree\nFour\nFive"};
  for (const char* q : questions) {
    CScrollBox measure(288, 600, 0);
    measure.AddTextColoured(q, 0);
    const i32 h = measure.GetTotalHeight();
    CConfirmDialog d(q, 1, nullptr);
    EXPECT_GE(d.okButton->y - d.y, h + 98) << q;
    EXPECT_EQ(d.y, 300 - d.frame->height / 2);
  }
}

TEST_F(UiTest, LongQuestionMakesTheDialogTaller) {
  CConfirmDialog shortOne("Sure?", 1, nullptr);
  CConfirmDialog longOne(std::string(40, 'x') + std::string(" and some more words to wrap") + std::string(200, ' ') +
                             "many more words that will need several lines in a box this narrow, surely",
                         1, nullptr);
  EXPECT_GT(longOne.frame->height, shortOne.frame->height);
  EXPECT_LT(longOne.y, shortOne.y);
  EXPECT_GT(longOne.okButton->y, shortOne.okButton->y);
}

const char* Countries(i32 id) {
  static const char* const names[] = {"Castile", "Portugal", "France", "England"};
  return id >= 0 && id < 4 ? names[id] : nullptr;
}

TEST_F(UiTest, CountryNameListsUseCommasAndTheAndText) {
  GetUiHooks().countryName = &Countries;
  struct Case {
    std::vector<i32> list;
    i32 skipA, skipB;
    std::string text;
    bool skipped;
  };
  const Case cases[] = {
      {{0, 1, 2}, -1, -1, "Castile, Portugal and France", false},
      {{3}, -1, -1, "England", false},
      {{0, 1, 2}, 1, -1, "Castile and France", true},
      {{0, 9, 2}, -1, -1, "Castile and France", false},  // an unknown id is left out
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(AppendCountryNameList(out, c.list, c.skipA, c.skipB), c.skipped);
    EXPECT_EQ(out, c.text);
  }
}

TEST_F(UiTest, MessageTextFillsSevenPartsAndUpperCasesTheFourthAndSixth) {
  CMessageBox box(0);
  box.SetText("zero;one;two;three;four;five;six;seven;eight");
  auto textOf = [&](int i) {
    CScrollBox* part = box.Part(i);
    return part->LineCount() ? std::string(static_cast<CTextLabel*>(part->Line(0))->GetText()) : std::string();
  };
  EXPECT_EQ(textOf(0), "zero");
  EXPECT_EQ(textOf(3), "THREE");
  EXPECT_EQ(textOf(5), "FIVE");
  EXPECT_EQ(textOf(6), "six");
  EXPECT_EQ(textOf(7), "");
  box.SetPart(7, nullptr, 0, 200);
  box.Part(7)->AddText("r\xE9publique");
  box.UpperCasePart(7);
  EXPECT_EQ(textOf(7), "R\xC9PUBLIQUE");
  EXPECT_EQ(box.Part(7)->width, 200);
  box.Layout();
  EXPECT_EQ(box.width, 320);
  ASSERT_NE(box.flare, nullptr);
  EXPECT_EQ(box.shield, nullptr);  // no shields without the country table
}

struct Pauses {
  static inline int paused = 0, resumed = 0;
};

TEST_F(UiTest, MessageTypeBoxPausesOnlyWhenItsTypeAsksAndNoPauseWasActive) {
  Pauses::paused = Pauses::resumed = 0;
  UiHooks& h = GetUiHooks();
  h.messagePausesAllowed = [] { return true; };
  h.typeAsksPause = [](u32 type) { return type == 3; };
  h.isMessagePaused = [] { return false; };
  h.pauseForMessage = [] { ++Pauses::paused; };
  h.resumeFromMessage = [] { ++Pauses::resumed; };
  { CMessageTypeBox quiet(2, 0); }
  EXPECT_EQ(Pauses::paused, 0);
  { CMessageTypeBox asking(3, 0); }
  EXPECT_EQ(Pauses::paused, 1);
  EXPECT_EQ(Pauses::resumed, 1);
  h.isMessagePaused = [] { return true; };
  { CMessageTypeBox already(3, 0); }
  EXPECT_EQ(Pauses::paused, 1);
  EXPECT_EQ(Pauses::resumed, 1);
}

}  // namespace
}  // namespace qz
