// Fitting texts to a width (word wrap, the cut with "...") and the test
// recorder of drawn texts, over a small font built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "GraphicsTestSupport.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/fonts/TextRecorder.h"
#include "platform/fonts/TextWrap.h"
#include "platform/pictures/Image.h"

namespace qz {
namespace {

using test::SolidCell;

constexpr const char* kFontName = "gfx\\fonts\\fit.bmp";
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 6;

// Advances: a 3, b 4, c 5, '.' 1, the space 12 / 6 = 2.
class TextFitTest : public test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    SetFontCache(&cache_);
    test::FontCells cells;
    cells['a'] = SolidCell(3, kCellHeight);
    cells['b'] = SolidCell(4, kCellHeight);
    cells['c'] = SolidCell(5, kCellHeight);
    cells['.'] = SolidCell(1, kCellHeight);
    Write(kFontName, test::BuildFontBmp(kCellWidth, kCellHeight, cells));
    ASSERT_TRUE(font_.Load(kFontName, kCellHeight));
  }
  void TearDown() override {
    SetTextRecorder({});
    SetFontCache(nullptr);
    GraphicsTest::TearDown();
  }

  CFontCache cache_;
  CBitmapFont font_;
  CImage target_{64, 32, 16, kStorageMemory};
};

TEST_F(TextFitTest, WrapsBetweenWordsAndCutsAWordWiderThanTheLine) {
  struct Case {
    std::string text;
    i32 width;
    std::string wrapped;
  } cases[] = {
      {"ab ab", 16, "ab ab"},          // 7 + 2 + 7: fits exactly
      {"ab ab", 15, "ab\nab"},         // the second word moves down whole
      {"ab  ab ab", 16, "ab\nab ab"},  // the blanks at a break go
      {"ccccc", 10, "cc\ncc\nc"},      // a word wider than the line is cut
      {"a\nbb", 100, "a\nbb"},         // a line feed of its own stays
      {"ab ab", 0, "ab ab"},           // no width: as it is
      {"", 10, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapToWidth(font_, c.text, c.width), c.wrapped) << c.text << " " << c.width;
}

TEST_F(TextFitTest, CutsWithThreeDotsWhatDoesNotFit) {
  struct Case {
    std::string text;
    i32 width;
    std::string shown;
  } cases[] = {
      {"abc", 12, "abc"},          // 3 + 4 + 5: fits exactly
      {"abcabc", 23, "abcab..."},  // 19 + 3
      {"abcabc", 22, "abcab..."},
      {"abcabc", 21, "abca..."},
      {"ab abc", 12, "ab..."},     // the blank before the dots goes
      {"abc", 2, ".."},            // not even the dots fit
  };
  for (const Case& c : cases) {
    const std::string shown = CutToFit(font_, c.text, c.width);
    EXPECT_EQ(shown, c.shown) << c.text << " " << c.width;
    EXPECT_LE(font_.GetTextWidth(shown), c.width) << c.text;
  }
}

TEST_F(TextFitTest, RecorderGetsTheBoxAndTheCellsThePenCovered) {
  std::vector<DrawnText> drawn;
  SetTextRecorder([&](const DrawnText& text) { drawn.push_back(text); });
  const CRect narrow{0, 0, 12, 32};
  font_.DrawText("abc", 5, 0, &target_, 0xFFFF, &narrow);
  font_.DrawText("ab\\nc", 2, 3, &target_, 0xFFFF);
  {
    // A box scope names boxes on the screen only: this target is a picture.
    const CTextBoxScope scope({0, 0, 4, 4});
    font_.DrawText("a", 0, 0, &target_, 0xFFFF);
  }
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].text, "abc");
  EXPECT_EQ(drawn[0].box, narrow);
  EXPECT_EQ(drawn[0].covered, (CRect{5, 0, 17, 6}));  // c passes the clip: not drawn, but covered
  EXPECT_FALSE(drawn[0].box.Contains(drawn[0].covered));
  EXPECT_EQ(drawn[1].box, (CRect{0, 0, 64, 32}));     // no clip: the target
  EXPECT_EQ(drawn[1].covered, (CRect{2, 3, 9, 15}));  // two lines, the wider 3 + 4
  EXPECT_EQ(drawn[2].box, (CRect{0, 0, 64, 32}));
  SetTextRecorder({});
  font_.DrawText("a", 0, 0, &target_, 0xFFFF);
  EXPECT_EQ(drawn.size(), 3u);
}

}  // namespace
}  // namespace qz
