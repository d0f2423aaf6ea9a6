// Pictures of the centre-of-trade and colonist windows: the centre's panel
// with its six shelves of merchants' shields (the sixth a dais for the
// monopoly) and the lane where merchants under way stand, the six rung
// signs (one to six coins, the sixth crowned), the travelling merchant,
// and the colonist window's panel with its fields for the settlement, the
// send columns, the natives and the goods. The two panels replace the plain
// ones the game screen step writes for every window.
#include <string>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

const Rgb kKey{0, 255, 0};
const Rgb kGold{214, 170, 60};
const Rgb kDimGold{150, 118, 44};
const Rgb kInk{40, 28, 16};
const Rgb kWood{96, 62, 30};
const Rgb kDarkWood{60, 40, 20};
const Rgb kParchment{226, 206, 160};
const Rgb kParchmentDark{186, 160, 112};

constexpr int kWidth = 224;
constexpr int kHeight = 344;
// The shields' rows of levels 1 to 5 (each 14 high) and the monopoly's place.
constexpr int kShieldRows[5] = {270, 228, 186, 145, 102};
constexpr int kMonopolyX = 160, kMonopolyY = 53;

RgbCanvas Panel() {
  RgbCanvas c(kWidth, kHeight, kDarkWood);
  for (int y = 8; y < kHeight - 8; ++y) {
    c.FillRect(8, y, kWidth - 8, y + 1, Mix(kParchment, kParchmentDark, (y - 8) / 520.0));
  }
  c.FrameRect(6, 6, kWidth - 6, kHeight - 6, kGold);
  c.FrameRect(8, 8, kWidth - 8, kHeight - 8, kDimGold);
  return c;
}

// A sunken field with a gold rim.
void Field(RgbCanvas& c, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) c.FillRect(x0, y, x1, y + 1, Mix(kParchmentDark, kParchment, double(y - y0) / (y1 - y0)));
  c.FrameRect(x0, y0, x1, y1, kDimGold);
}

void Shelf(RgbCanvas& c, int x0, int x1, int y) {
  c.FillRect(x0, y, x1, y + 4, kWood);
  c.FillRect(x0, y, x1, y + 1, kGold);
  c.FillRect(x0, y + 4, x1, y + 5, kInk);
}

bool WriteCentrePanel(Context& ctx) {
  RgbCanvas c = Panel();
  // The name, owner and figures stand on a dark band at the top.
  c.FillRect(10, 10, kWidth - 10, 44, Mix(kDarkWood, kWood, 0.5));
  c.FrameRect(10, 10, kWidth - 10, 44, kGold);
  c.Line(155, 12, 155, 42, 1, kDimGold);
  // The ladder: a post on each side and a shelf under every level's shields.
  c.FillRect(76, 48, 80, 292, kWood);
  c.FillRect(186, 48, 190, 292, kWood);
  for (const int row : kShieldRows) Shelf(c, 76, 190, row + 17);
  // The monopoly's dais, crowned by a small arch.
  c.FillRect(kMonopolyX - 8, kMonopolyY + 17, kMonopolyX + 20, kMonopolyY + 22, kGold);
  c.Ring(kMonopolyX + 6, kMonopolyY + 8, 14, 12.5, kGold);
  // The lane of the merchants under way.
  Field(c, 194, 50, 216, 296);
  // The switch's and the buttons' strip.
  c.Line(14, 300, kWidth - 14, 300, 1, kDimGold);
  return WriteBmp24(ctx.Out("gfx\\interface\\iw_cot.bmp"), c);
}

// A rung sign: k coins on a small wooden board, the sixth level crowned.
bool WriteLevelSigns(Context& ctx) {
  bool ok = true;
  for (int level = 1; level <= 6; ++level) {
    RgbCanvas c(56, 34, kKey);
    c.FillRect(2, 6, 54, 30, kDarkWood);
    c.FrameRect(2, 6, 54, 30, kGold);
    for (int k = 0; k < level; ++k) {
      const double cx = 9 + k * 7.6, cy = 21 - (k % 2) * 4;
      c.Disc(cx, cy, 4, kInk);
      c.Disc(cx, cy, 3.2, Rgb{232, 196, 80});
    }
    if (level == 6) {
      c.Polygon({{16, 6}, {20, 0}, {24, 5}, {28, 0}, {32, 5}, {36, 0}, {40, 6}}, kGold);
    }
    ok &= WriteBmp24(ctx.Out("gfx\\interface\\cotlevel" + std::to_string(level) + ".bmp"), c);
  }
  return ok;
}

// A merchant on his way: a robed figure with a hat and a pack.
bool WriteMerchant(Context& ctx) {
  RgbCanvas c(18, 30, kKey);
  c.Polygon({{5, 12}, {13, 12}, {16, 29}, {2, 29}}, Rgb{120, 40, 40});
  c.Line(9, 12, 9, 29, 1, Rgb{90, 28, 28});
  c.Disc(9, 8, 3.5, Rgb{230, 190, 150});
  c.FillRect(4, 2, 14, 5, kInk);
  c.FillRect(6, 0, 12, 3, kInk);
  c.FillRect(11, 14, 17, 22, Rgb{150, 110, 60});
  c.FrameRect(11, 14, 17, 22, kInk);
  return WriteBmp24(ctx.Out("gfx\\interface\\merchant.bmp"), c);
}

bool WriteColonistPanel(Context& ctx) {
  RgbCanvas c = Panel();
  // The settlement's picture beside the province's tax and settlement lines.
  Field(c, 16, 44, 72, 88);
  // The two send columns with their three rows.
  Field(c, 20, 88, 204, 154);
  c.Line(115, 90, 115, 152, 1, kDimGold);
  c.Line(157, 90, 157, 152, 1, kDimGold);
  c.Line(22, 107, 202, 107, 1, kDimGold);
  // The natives and the religion.
  Field(c, 16, 158, 208, 228);
  // The goods.
  Field(c, 16, 233, 208, 294);
  return WriteBmp24(ctx.Out("gfx\\interface\\iw_Colonist.bmp"), c);
}

bool Run(Context& ctx) {
  return WriteCentrePanel(ctx) && WriteLevelSigns(ctx) && WriteMerchant(ctx) && WriteColonistPanel(ctx);
}

// After the game screen's plain window panels (kOrderGraphics + 26).
const bool registered = RegisterStep({"trade window art", kOrderGraphics + 87, &Run});

}  // namespace
}  // namespace worldgen
