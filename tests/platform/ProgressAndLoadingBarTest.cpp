// The progress bar's fill and the loading bar's strip, percentage and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "GraphicsTestSupport.h"
#include "platform/drawables/LoadingBar.h"
#include "platform/drawables/ProgressBar.h"

namespace qz {
namespace {

using test::PixelAt;
using test::ScreenTest;

class BarTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
    back_ = GetScreenImage();
    back_->Fill(kGrey);
  }
  static constexpr u16 kGrey = 0x8410;
  CImage* back_ = nullptr;
};

// The last column filled, searching row y from x0 to the right.
i32 LastFilledColumn(const CImage& image, i32 x0, i32 y, u16 background) {
  i32 last = -1;
  for (i32 x = x0; x < image.width; ++x) {
    if (PixelAt(image, x, y) != background) last = x;
  }
  return last;
}

TEST_F(BarTest, AFullBarFillsWidthPlusOneColumnsEndingInItsColour) {
  CProgressBar bar(100, 100, 248, 0, 0);
  bar.showFrame = bar.showNumber = 0;
  bar.SetPosition(50, 60);
  bar.percentage = 100;
  bar.value = 1;
  bar.Draw(0);
  EXPECT_EQ(LastFilledColumn(*back_, 50, 60, kGrey), 150);
  EXPECT_EQ(PixelAt(*back_, 150, 60), RgbTo16(248, 0, 0));
  EXPECT_EQ(PixelAt(*back_, 50, 60), RgbTo16(0, 0, 0));
  // h + 1 rows.
  EXPECT_NE(PixelAt(*back_, 100, 60 + 15), kGrey);
  EXPECT_EQ(PixelAt(*back_, 100, 60 + 16), kGrey);
}

TEST_F(BarTest, HalfABarStillEndsInItsColour) {
  CProgressBar bar(100, 100, 0, 252, 0);
  bar.showFrame = bar.showNumber = 0;
  bar.percentage = 50;
  bar.value = 50;
  bar.Draw(0);
  const i32 last = LastFilledColumn(*back_, 0, 0, kGrey);
  EXPECT_EQ(last, 50);
  EXPECT_EQ(PixelAt(*back_, last, 0), RgbTo16(0, 252, 0));
}

// The bevel: light above and left, dark below and right, two pixels deep;
// where two lines cross, the later one shows. Inside, the field is darkened
// to half and, with no value, not filled.
TEST_F(BarTest, TheFrameIsATwoPixelBevelAroundADarkenedField) {
  CProgressBar bar(100, 100, 248, 0, 0);
  bar.showNumber = 0;
  bar.SetPosition(100, 200);
  bar.percentage = 100;
  bar.Draw(0);
  const u16 light = RgbTo16(172, 132, 69);
  const u16 dark = RgbTo16(65, 48, 23);
  // x + w = 200, y + h = 215.
  const struct {
    i32 x, y;
    u16 colour;
  } cases[] = {
      {98, 198, light},  {150, 198, light}, {201, 198, light}, {202, 198, dark},   // top edge, outer row
      {99, 199, dark},   {150, 199, dark},  {200, 199, dark},                      // top edge, inner row
      {201, 207, light}, {201, 216, light}, {202, 207, dark},  {202, 217, dark},   // right edge
      {100, 216, light}, {150, 216, light}, {99, 217, dark},   {150, 217, dark},   // bottom edge
      {98, 217, light},  {98, 207, light},  {99, 216, dark},   {99, 207, dark},    // left edge
      {150, 207, 0x4208}, {97, 207, kGrey}, {203, 207, kGrey}, {150, 218, kGrey},  // inside, outside
  };
  for (const auto& c : cases) EXPECT_EQ(PixelAt(*back_, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(BarTest, NoValueOrNoPercentageMeansNoFill) {
  for (const auto& [percentage, value] : {std::pair{100, 0}, std::pair{0, 100}, std::pair{100, -3}}) {
    CProgressBar bar(100, 100, 248, 0, 0);
    bar.showFrame = bar.showNumber = 0;
    bar.percentage = percentage;
    bar.value = value;
    bar.Draw(0);
    EXPECT_EQ(LastFilledColumn(*back_, 0, 0, kGrey), -1) << percentage << " " << value;
  }
}

TEST_F(BarTest, ABarPartlyOffTheScreenWritesOnlyInside) {
  CProgressBar bar(100, 400, 248, 0, 0);
  bar.SetPosition(600, 590);
  bar.percentage = 100;
  bar.value = 100;
  bar.Draw(0);  // a crash or an overrun would show under the sanitizers
  EXPECT_NE(PixelAt(*back_, 799, 599), kGrey);
}

TEST_F(BarTest, TheLoadingBarClampsItsPercentAndRestoresItsStrip) {
  CLoadingBar bar(300);
  bar.Load();
  ASSERT_EQ(bar.strip.size(), 800u * 91u);
  back_->Fill(0);  // what lies under the strip now is not the saved picture
  const struct {
    i32 percent;
    i32 lastColumn;
  } cases[] = {{150, 600}, {100, 600}, {-5, -1}, {0, -1}, {22, 200 + 88}};
  for (const auto& c : cases) {
    bar.percent = c.percent;
    bar.Draw(0);
    EXPECT_EQ(bar.Progress()->percentage, std::clamp(c.percent, 0, 100));
    // Row 540 runs through the bar picture's transparent slot.
    i32 last = -1;
    for (i32 x = 200; x <= 601; ++x) {
      const u16 p = PixelAt(*back_, x, 540);
      if (SplitPixel(p).g > SplitPixel(p).r) last = x;
    }
    EXPECT_NEAR(last, c.lastColumn, 1) << c.percent;
    EXPECT_EQ(PixelAt(*back_, 10, 520), kGrey) << "the saved strip is back";
    EXPECT_EQ(PixelAt(*back_, 10, 500), 0) << "rows above the strip are not touched";
  }
  EXPECT_FALSE(bar.Text().has_value());
  bar.SetText("Loading");
  EXPECT_EQ(bar.Text(), "Loading");
}

}  // namespace
}  // namespace qz
