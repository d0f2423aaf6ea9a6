// Labels and link lines, picture buttons and scroll boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "UiFixture.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/Widget.h"

namespace qz {
namespace {

using test::UiTest;

class SizedWidget : public CWidget {
 public:
  i32 GetWidth() const override { return 10; }
  i32 GetHeight() const override { return 5; }
};

TEST(WidgetTest, EdgesLieOutside) {
  SizedWidget w;
  w.SetPosition(100, 50);
  EXPECT_TRUE(w.ContainsPoint(101, 51));
  EXPECT_TRUE(w.ContainsPoint(109, 54));
  for (auto [x, y] : {std::pair{100, 52}, {110, 52}, {105, 50}, {105, 55}}) EXPECT_FALSE(w.ContainsPoint(x, y)) << x << "," << y;
}

TEST_F(UiTest, RulesCrossAtHalfHeight) {
  SizedWidget w;  // 10 x 5
  w.SetPosition(100, 50);
  w.colour = RgbTo16(255, 0, 0);
  Back()->Fill(0);
  DrawRule(w);
  EXPECT_EQ(Pixel(100, 52), RgbTo16(255, 0, 0));
  EXPECT_EQ(Pixel(110, 52), RgbTo16(255, 0, 0));
  EXPECT_EQ(Pixel(105, 51), 0);
  DrawLinkedRule(w, 40);
  EXPECT_EQ(Pixel(140, 52), RgbTo16(255, 0, 0));
}

TEST_F(UiTest, LabelsShortenWithDotsOnlyWhenTooWide) {
  CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp");
  ASSERT_NE(font, nullptr);
  const std::string text = "Constantinople";
  const i32 full = font->GetTextWidth(text);
  EXPECT_STREQ(CTextLabel(font, text, full, 0, 0).GetShownText(), "Constantinople");
  const i32 dots = 3 * font->GetAdvance('.');
  EXPECT_STREQ(CTextLabel(font, text, dots, 0, 0).GetShownText(), "...");
  // Budget of one character: the first is copied (it may end past the budget).
  EXPECT_STREQ(CTextLabel(font, text, dots + 1, 0, 0).GetShownText(), "C...");
  const CTextLabel cut(font, text, full - 1, 0, 0);
  const std::string shown = cut.GetShownText();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_EQ(text.rfind(shown.substr(0, shown.size() - 3), 0), 0u);
  // A text past the label's 255 characters is cut, never overrun.
  const CTextLabel longLabel(font, std::string(600, 'a'), 100000, 0, 0);
  EXPECT_EQ(std::strlen(longLabel.GetText()), 255u);
}

TEST_F(UiTest, DisabledLinkIsGreyEvenWhenLit) {
  CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp");
  Back()->Fill(0);
  CLinkLabel link(font, "IIII", 100, 7, 0, 0);
  link.SetPosition(10, 10);
  link.shown = 1;
  link.Draw(0);
  bool grey = false, other = false;
  for (int y = 10; y < 10 + font->GetCellHeight(); ++y)
    for (int x = 10; x < 40; ++x) {
      const u16 p = Pixel(x, y);
      if (p == RgbTo16(127, 127, 127)) grey = true;
      else if (p != 0) other = true;
    }
  EXPECT_TRUE(grey);
  EXPECT_FALSE(other);
}

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    button_ = std::make_unique<CPictureButton>("gfx\\interface\\menu\\scrollbar_top.bmp", 5, 'x');
    button_->SetPosition(100, 100);
  }
  std::unique_ptr<CPictureButton> button_;
};

TEST_F(ButtonTest, ClickPressesThenReleaseReportsIt) {
  InputState().leftButton = 1;
  EXPECT_EQ(Send(*button_, CQZEVT_MOUSELBDOWN, 104, 104), kConsumed);
  EXPECT_TRUE(button_->IsDown());
  EXPECT_TRUE(button_->fire);
  EXPECT_EQ(button_->currentFrame, 2);
  InputState().leftButton = 0;
  EXPECT_EQ(Send(*button_, CQZEVT_MOUSELBUP, 104, 104), kConsumed);
  EXPECT_TRUE(button_->clicked);
  EXPECT_EQ(Send(*button_, CQZEVT_MOUSELBUP, 300, 300), kNotConsumed);
  EXPECT_FALSE(button_->clicked);
}

TEST_F(ButtonTest, DisabledOrParkedButtonsSwallowClicksWithoutChange) {
  button_->Disable();
  EXPECT_EQ(Send(*button_, CQZEVT_MOUSELBDOWN, 104, 104), kConsumed);
  EXPECT_TRUE(button_->IsUp());
  EXPECT_EQ(Key(*button_, 'x'), kNotConsumed);
  button_->Enable();
  button_->SetPosition(-1000, -1000);
  EXPECT_EQ(Key(*button_, 'x'), kNotConsumed);
  EXPECT_TRUE(button_->IsUp());
}

TEST_F(ButtonTest, KeyTogglesAndTheNextTickReleasesAnAutoReleaseButton) {
  EXPECT_EQ(Key(*button_, 'y'), kNotConsumed);
  EXPECT_EQ(Key(*button_, 'x'), kConsumed);
  EXPECT_TRUE(button_->IsDown());
  EXPECT_TRUE(button_->clicked);
  Send(*button_, CQZEVT_TIMER_TICK_LOOP);
  EXPECT_TRUE(button_->IsUp());
}

// A step fires once the clock has passed the due tick: due at 8, fires at 9
// and is due 4 later (13, fires at 14), then 2 later each time (16, 19).
TEST_F(ButtonTest, HeldButtonRepeatsOnThePressThenOnceEachDueTickHasPassed) {
  InputState().leftButton = 1;
  Send(*button_, CQZEVT_MOUSELBDOWN, 104, 104);
  std::vector<int> fired;
  if (button_->fire) fired.push_back(0);
  for (int t = 1; t <= 20; ++t) {
    Ticks(1);
    Send(*button_, CQZEVT_TIMER_TICK_LOOP, 104, 104);
    if (button_->fire) fired.push_back(t);
  }
  EXPECT_EQ(fired, (std::vector<int>{0, 9, 14, 17, 20}));
}

class ScrollBoxTest : public UiTest {
 protected:
  void Fill(CScrollBox& box, int lines) {
    for (int i = 0; i < lines; ++i) box.AddLink("line " + std::to_string(i), i, 1, kNullId);
  }
};

TEST_F(ScrollBoxTest, BoxThatFitsIsNotScrollable) {
  CScrollBox box(200, 100, 0);
  box.SetPosition(50, 50);
  Fill(box, 2);
  EXPECT_FALSE(box.IsScrollable());
  EXPECT_EQ(Send(box, CQZEVT_UNNAMED_12, 60, 60, 0, static_cast<u32>(-1)), kNotConsumed);
  EXPECT_EQ(box.FirstVisible(), 0);
}

TEST_F(ScrollBoxTest, ScrollingStopsAtTopAndAlignsTheLastLineAtTheBottom) {
  CScrollBox box(200, 100, 0);
  box.SetPosition(50, 50);
  Fill(box, 20);
  const i32 h = box.Line(0)->GetHeight();
  ASSERT_GT(h, 0);
  box.ScrollUp();
  EXPECT_EQ(box.FirstVisible(), 0);
  EXPECT_EQ(box.knob->y, box.track.top);
  for (int i = 0; i < 40; ++i) box.ScrollDown();
  // Lines after the first visible one fill the height exactly or just past.
  const i32 below = (20 - box.FirstVisible()) * h;
  EXPECT_GE(below, 100);
  EXPECT_LT(below - h, 100);
  EXPECT_EQ(box.knob->y, box.track.top + box.track.length - box.knob->GetHeight());
}

TEST_F(ScrollBoxTest, WrapsWordsAndDropsEmptyLines) {
  CScrollBox box(400, 300, 0);
  box.AddText("alpha beta\n\ngamma");
  ASSERT_EQ(box.LineCount(), 2);
  EXPECT_STREQ(static_cast<CTextLabel*>(box.Line(0))->GetText(), "alpha beta");
  EXPECT_STREQ(static_cast<CTextLabel*>(box.Line(1))->GetText(), "gamma");
}

// A line break after a word that no longer fits its line: the word gets a
// line of its own and the break still ends it, so the next word does not run
// into it ("gammadelta").
TEST_F(ScrollBoxTest, ABreakAfterAWordThatDoesNotFitStillEndsItsLine) {
  CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp");
  ASSERT_NE(font, nullptr);
  CScrollBox box(font->GetTextWidth("alpha ") + 1, 300, 0);
  box.AddText("alpha gamma\ndelta");
  ASSERT_EQ(box.LineCount(), 3);
  EXPECT_STREQ(static_cast<CTextLabel*>(box.Line(0))->GetText(), "alpha ");
  EXPECT_STREQ(static_cast<CTextLabel*>(box.Line(1))->GetText(), "gamma");
  EXPECT_STREQ(static_cast<CTextLabel*>(box.Line(2))->GetText(), "delta");
}

TEST_F(ScrollBoxTest, ClickedLineIsTheOneUnderTheRelease) {
  CScrollBox box(200, 100, 0);
  box.SetPosition(50, 50);
  Fill(box, 3);
  const i32 h = box.Line(0)->GetHeight();
  EXPECT_EQ(Send(box, CQZEVT_MOUSELBUP, 60, 50 + h + h / 2), kConsumed);
  EXPECT_EQ(box.GetClickedLine(), box.Line(1));
}

TEST_F(ScrollBoxTest, RemovingTheFirstLineKeepsTheLinesInView) {
  CScrollBox box(200, 100, 0);
  box.SetPosition(50, 50);
  Fill(box, 20);
  for (int i = 0; i < 6; ++i) box.ScrollDown();
  ASSERT_EQ(box.FirstVisible(), 6);
  CWidget* shown = box.Line(6);
  box.SetClickedLine(box.Line(0));
  const std::unique_ptr<CWidget> first = box.RemoveFirstLine();
  EXPECT_STREQ(static_cast<CTextLabel*>(first.get())->GetText(), "line 0");
  EXPECT_EQ(box.LineCount(), 19);
  EXPECT_EQ(box.Line(box.FirstVisible()), shown);
  EXPECT_EQ(box.GetClickedLine(), nullptr);
  // At the top the box stays at the top.
  box.ScrollToTop();
  box.RemoveFirstLine();
  EXPECT_EQ(box.FirstVisible(), 0);
  EXPECT_STREQ(static_cast<CTextLabel*>(box.Line(0))->GetText(), "line 2");
  CScrollBox empty(200, 100, 0);
  EXPECT_EQ(empty.RemoveFirstLine(), nullptr);
}

}  // namespace
}  // namespace qz
