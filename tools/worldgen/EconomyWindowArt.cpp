// Pictures of the economy windows: the treasury, budget, technology, loan
// and trade good backgrounds (a dark board with a leather field, each laid
// out for its window's rows), the treasury's help dot and progress bar, and
// the loan window's hourglass, whose twelve frames run from full to empty.
#include <cmath>
#include <string>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

const Rgb kEcoKey{0, 255, 0};
const Rgb kEcoGold{214, 170, 60};
const Rgb kEcoDimGold{140, 104, 40};
const Rgb kEcoWood{60, 40, 20};
const Rgb kEcoFieldTop{104, 74, 40};
const Rgb kEcoFieldBottom{66, 44, 22};
const Rgb kEcoInk{30, 20, 10};
const Rgb kEcoSand{222, 190, 110};
const Rgb kEcoGlass{200, 220, 230};

constexpr int kWidth = 224;
constexpr int kHeight = 344;

// The board every economy window stands on: grained wood, a leather field
// and a double gold frame.
RgbCanvas Board() {
  RgbCanvas c(kWidth, kHeight, kEcoWood);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double grain = 0.85 + 0.2 * Hash01(x / 2, y / 7, 77);
      const Rgb wood{static_cast<std::uint8_t>(kEcoWood.r * grain), static_cast<std::uint8_t>(kEcoWood.g * grain),
                     static_cast<std::uint8_t>(kEcoWood.b * grain)};
      c.Set(x, y, wood);
    }
  }
  for (int y = 10; y < kHeight - 10; ++y) {
    c.FillRect(10, y, kWidth - 10, y + 1, Mix(kEcoFieldTop, kEcoFieldBottom, (y - 10) / double(kHeight - 20)));
  }
  c.FrameRect(0, 0, kWidth, kHeight, kEcoGold);
  c.FrameRect(3, 3, kWidth - 3, kHeight - 3, kEcoDimGold);
  c.FrameRect(9, 9, kWidth - 9, kHeight - 9, kEcoGold);
  return c;
}

// A thin engraved rule across the field.
void Rule(RgbCanvas& c, int y, int x0 = 16, int x1 = kWidth - 16) {
  c.FillRect(x0, y, x1, y + 1, kEcoInk);
  c.FillRect(x0, y + 1, x1, y + 2, kEcoDimGold);
}

// A sunken box where values or pictures stand.
void Box(RgbCanvas& c, int x0, int y0, int x1, int y1) {
  c.FillRect(x0, y0, x1, y1, Mix(kEcoFieldBottom, kEcoInk, 0.4));
  c.FrameRect(x0, y0, x1, y1, kEcoDimGold);
}

RgbCanvas TreasuryBoard() {
  RgbCanvas c = Board();
  // Six rows of 47 pixels from 16, then the loan and tax buttons.
  for (int row = 1; row < 6; ++row) Rule(c, 12 + 47 * row);
  Rule(c, 292);
  return c;
}

RgbCanvas BudgetBoard() {
  RgbCanvas c = Board();
  // Under the three headings and above the balance, as in a ledger.
  for (int y : {31, 125, 186, 276, 300}) Rule(c, y);
  // The total lines under each block's figures.
  for (int y : {87, 153, 256}) c.FillRect(140, y, 204, y + 1, kEcoGold);
  return c;
}

RgbCanvas TechBoard() {
  RgbCanvas c = Board();
  Box(c, 20, 30, kWidth - 20, 62);
  Rule(c, 122);
  Box(c, 28, 221, 212, 302);
  return c;
}

RgbCanvas LoanBoard() {
  RgbCanvas c = Board();
  Rule(c, 50);
  // Amount, interest and length, each with its label below the box.
  Box(c, 16, 52, 172, 102);
  Box(c, 16, 118, 172, 170);
  Box(c, 16, 182, 172, 240);
  return c;
}

RgbCanvas ResourceBoard() {
  RgbCanvas c = Board();
  // The good's picture stands in a medallion under its name.
  c.Disc(112, 64, 17, kEcoDimGold);
  c.Disc(112, 64, 15, Mix(kEcoFieldBottom, kEcoInk, 0.4));
  Rule(c, 84);
  Rule(c, 160);
  Rule(c, 248);
  return c;
}

RgbCanvas HelpDot() {
  RgbCanvas c(12, 12, kEcoKey);
  c.Disc(6, 6, 5.8, kEcoInk);
  c.Disc(6, 6, 4.8, Rgb{60, 90, 170});
  c.Disc(6, 3.5, 1.2, Rgb{240, 240, 240});
  c.FillRect(5, 5, 7, 10, Rgb{240, 240, 240});
  return c;
}

// The bar's groove; the window fills rows 2 to 8 from x 4.
RgbCanvas ProgressBar() {
  RgbCanvas c(128, 11, kEcoKey);
  c.FillRect(0, 0, 128, 11, kEcoDimGold);
  c.FillRect(1, 1, 127, 10, kEcoInk);
  c.FillRect(3, 2, 125, 9, Rgb{44, 30, 16});
  return c;
}

// One hourglass frame: the upper bulb empties as the frames go on.
void Hourglass(RgbCanvas& c, int x0, int frame) {
  constexpr int w = 24, h = 34;
  const double left = x0;
  c.FillRect(x0 + 2, 0, x0 + w - 2, 3, kEcoGold);
  c.FillRect(x0 + 2, h - 3, x0 + w - 2, h, kEcoGold);
  const double full = 1.0 - frame / 11.0;
  for (int y = 3; y < h - 3; ++y) {
    const double t = std::abs(y - h / 2.0) / (h / 2.0 - 3);
    const double half = 1.5 + 8.0 * t;
    const bool upper = y < h / 2;
    c.FillRect(int(left + w / 2.0 - half), y, int(left + w / 2.0 + half), y + 1, kEcoGlass);
    // Sand: the top of the upper bulb is empty down to its level; the lower
    // bulb fills from the bottom.
    const double upperLevel = h / 2.0 - (h / 2.0 - 3) * full;
    const double lowerLevel = (h - 3) - (h / 2.0 - 3) * (1.0 - full);
    if ((upper && y >= upperLevel) || (!upper && y >= lowerLevel)) {
      c.FillRect(int(left + w / 2.0 - half + 1), y, int(left + w / 2.0 + half - 1), y + 1, kEcoSand);
    }
  }
  if (frame < 11) c.FillRect(x0 + w / 2, h / 2, x0 + w / 2 + 1, h - 4, kEcoSand);
}

bool Run(Context& ctx) {
  const std::string dir = "gfx\\interface\\";
  RgbCanvas glass(24 * 12, 34, kEcoKey);
  for (int f = 0; f < 12; ++f) Hourglass(glass, 24 * f, f);
  return WriteBmp24(ctx.Out(dir + "iw_treasury.bmp"), TreasuryBoard()) &&
         WriteBmp24(ctx.Out(dir + "iw_Budget.bmp"), BudgetBoard()) &&
         WriteBmp24(ctx.Out(dir + "iw_tech.bmp"), TechBoard()) &&
         WriteBmp24(ctx.Out(dir + "iw_loans.bmp"), LoanBoard()) &&
         WriteBmp24(ctx.Out(dir + "iw_Resource.bmp"), ResourceBoard()) &&
         WriteBmp24(ctx.Out(dir + "help_dot.bmp"), HelpDot()) &&
         WriteBmp24(ctx.Out(dir + "progress.bmp"), ProgressBar()) && WriteBmp24(ctx.Out(dir + "timglas.bmp"), glass);
}

const bool registered = RegisterStep({"economy window art", kOrderGraphics + 84, &Run});

}  // namespace
}  // namespace worldgen
