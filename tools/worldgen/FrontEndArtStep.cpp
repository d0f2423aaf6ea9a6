// The front end's pictures: the title picture (the sample world's relief,
// darkened, with the game's name in DejaVu Serif Bold), the parchment of
// the set-up screen with sunken frames where its lists, panels and buttons
// stand, the two front-end buttons and their shadows, the framed plates of
// the network screens and their shadows, the
// options box, the edit box, the shield flare and shadow, the radio button,
// the credits' back picture and bars, the winner's and loser's backgrounds
// and the victory-point panel's page tabs. Everything is drawn by code;
// 16-bit pictures use pure green as their transparent colour.
#include <algorithm>
#include <cmath>
#include <string>

#include "FontRaster.h"
#include "Generator.h"
#include "Raster.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

const Rgb kKeyGreen{0, 255, 0};
const Rgb kParchment{222, 204, 160};
const Rgb kInk{60, 40, 20};
const Rgb kGoldLine{214, 170, 60};
const Rgb kShadow{20, 20, 20};
// The framed plates of the network screens: a title over a typed field
// (double) or over the drop-down list of games (triple).
constexpr int kDoubleBoxWidth = 200, kDoubleBoxHeight = 66;
constexpr int kTripleBoxWidth = 240, kTripleBoxHeight = 62;
const std::filesystem::path kTitleFace = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

Rgb Scale(Rgb c, double f) {
  auto s = [&](int v) { return std::uint8_t(std::clamp(int(v * f), 0, 255)); };
  return {s(c.r), s(c.g), s(c.b)};
}

Rgb ParchmentAt(int x, int y) {
  const double grain = 0.92 + 0.08 * Hash01(x / 2, y / 2, 41) - 0.04 * Hash01(x / 9, y / 9, 43);
  return Scale(kParchment, grain);
}

// A frame pressed into the parchment: darker inside, shaded top-left edge,
// lit bottom-right edge.
void SunkenFrame(RgbCanvas& c, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) c.Set(x, y, Scale(ParchmentAt(x, y), 0.55));
  for (int i = 0; i < 2; ++i) {
    for (int x = x0 - i; x < x1 + i; ++x) {
      c.Set(x, y0 - 1 - i, Scale(kParchment, 0.4));
      c.Set(x, y1 + i, Scale(kParchment, 1.12));
    }
    for (int y = y0 - i; y < y1 + i; ++y) {
      c.Set(x0 - 1 - i, y, Scale(kParchment, 0.4));
      c.Set(x1 + i, y, Scale(kParchment, 1.12));
    }
  }
}

// --- text from the outline font ------------------------------------------------

struct TitleFont {
  IndexCanvas cells{1, 1, 0};
  int cellHeight = 0;
  bool ok = false;
};

TitleFont LoadTitleFont(int cellHeight) {
  TitleFont font;
  font.cellHeight = cellHeight;
  std::string error;
  font.ok = RasteriseFont({kTitleFace, cellHeight, Hinting::kNative, Fit::kAccents, Spacing::kOutline, 100},
                          &font.cells, &error);
  return font;
}

int GlyphAdvance(const TitleFont& font, unsigned char ch) {
  if (ch < 33) return font.cellHeight / 3;
  const int top = (ch - 33) * font.cellHeight;
  int last = 0;
  for (int y = 0; y < font.cellHeight; ++y)
    for (int x = 0; x < font.cells.Width(); ++x)
      if (font.cells.At(x, top + y) != 255) last = std::max(last, x + 1);
  return last + 1;
}

int TextWidth(const TitleFont& font, const std::string& text) {
  int w = 0;
  for (unsigned char ch : text) w += GlyphAdvance(font, ch);
  return w;
}

void DrawText(RgbCanvas& c, const TitleFont& font, const std::string& text, int x, int y, Rgb colour, Rgb shadow) {
  if (!font.ok) return;
  for (unsigned char ch : text) {
    if (ch >= 33) {
      const int top = (ch - 33) * font.cellHeight;
      for (int gy = 0; gy < font.cellHeight; ++gy)
        for (int gx = 0; gx < font.cells.Width(); ++gx) {
          const int v = font.cells.At(gx, top + gy);
          if (v < 1 || v > 15) continue;
          c.Set(x + gx + 2, y + gy + 2, shadow);
          c.Set(x + gx, y + gy, colour);
        }
    }
    x += GlyphAdvance(font, ch);
  }
}

void DrawCentred(RgbCanvas& c, const TitleFont& font, const std::string& text, int cx, int y, Rgb colour) {
  DrawText(c, font, text, cx - TextWidth(font, text) / 2, y, colour, kShadow);
}

// --- the title picture --------------------------------------------------------------

Rgb ReliefColour(const WorldModel& world, int id) {
  if (id <= 0 || static_cast<std::size_t>(id) >= world.provinces.size()) return {40, 60, 100};
  const WorldProvince& p = world.provinces[static_cast<std::size_t>(id)];
  if (p.kind != ProvinceKind::Land) return {40, 65, 110};
  const double h = std::clamp(p.meanHeight, 0.0, 1.0);
  return {std::uint8_t(90 + 100 * h), std::uint8_t(120 + 40 * h), std::uint8_t(60 + 50 * h)};
}

// The Old World and the Atlantic, the game's stage, across an 800 x 600
// picture.
Rgb StageReliefAt(const Context& ctx, int x, int y) {
  const double left = 18944.0 * 0.30, width = 18944.0 * 0.42;
  const double top = 7296.0 * 0.05, height = width * 600.0 / 800.0;
  const int mx = int(left + width * (x + 0.5) / 800.0);
  const int my = std::min(int(top + height * (y + 0.5) / 600.0), 7295);
  return ctx.world ? ReliefColour(*ctx.world, ctx.world->ProvinceAt(mx, my)) : Rgb{40, 65, 110};
}

bool WriteTitlePicture(Context& ctx) {
  RgbCanvas c(800, 600, {});
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const Rgb relief = StageReliefAt(ctx, x, y);
      // Darker towards the edges, so the title and the buttons stand out.
      const double dx = (x - 400) / 400.0, dy = (y - 300) / 300.0;
      c.Set(x, y, Scale(relief, 0.75 - 0.35 * std::min(1.0, dx * dx + dy * dy)));
    }
  const TitleFont big = LoadTitleFont(64);
  DrawCentred(c, big, "Quinta Zenithorium", 400, 150, kGoldLine);
  const TitleFont small = LoadTitleFont(24);
  DrawCentred(c, small, "1492 - 1792", 400, 235, {240, 230, 200});
  return WriteBmp24(ctx.Out("gfx\\interface\\frontend\\bg_start.bmp"), c);
}

// --- the set-up parchment ------------------------------------------------------------

bool WriteSetupParchment(Context& ctx) {
  RgbCanvas c(800, 600, {});
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) c.Set(x, y, ParchmentAt(x, y));
  c.FrameRect(8, 8, 792, 592, kGoldLine);
  c.FrameRect(10, 10, 790, 590, Scale(kInk, 1.0));
  SunkenFrame(c, 30, 104, 190, 336);   // scenarios
  SunkenFrame(c, 30, 414, 190, 568);   // saved games
  SunkenFrame(c, 236, 10, 780, 104);   // shields
  SunkenFrame(c, 236, 120, 780, 350);  // panels
  SunkenFrame(c, 236, 384, 620, 560);  // log
  SunkenFrame(c, 630, 360, 780, 590);  // buttons
  return WriteBmp24(ctx.Out("gfx\\interface\\frontend\\bg_frontend.bmp"), c);
}

// --- buttons and shadows -------------------------------------------------------------

// Four frames side by side: plain, mouse over, pressed, disabled.
bool WriteButton(Context& ctx, const std::string& name, int w, int h) {
  RgbCanvas c(w * 4, h, kKeyGreen);
  const Rgb faces[4] = {{120, 82, 40}, {150, 104, 52}, {90, 60, 28}, {100, 96, 90}};
  for (int f = 0; f < 4; ++f) {
    const int x0 = f * w;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double shade = 1.1 - 0.3 * y / h + 0.06 * Hash01(x / 3, y, 7);
        c.Set(x0 + x, y, Scale(faces[f], f == 2 ? 2.0 - shade : shade));
      }
    const Rgb rim = f == 3 ? Rgb{150, 150, 150} : kGoldLine;
    c.FrameRect(x0, 0, x0 + w, h, Scale(rim, 0.6));
    c.FrameRect(x0 + 1, 1, x0 + w - 1, h - 1, rim);
  }
  return WriteBmp24(ctx.Out(name), c);
}

bool WriteShadow(Context& ctx, const std::string& name, int w, int h) {
  RgbCanvas c(w, h, kKeyGreen);
  c.FillRect(4, 4, w, h, kShadow);
  return WriteBmp24(ctx.Out(name), c);
}

bool WriteButtons(Context& ctx) {
  const std::string dir = "gfx\\interface\\frontend\\";
  return WriteButton(ctx, dir + "btn_frontend.bmp", 128, 30) &&
         WriteButton(ctx, dir + "btn_frontend_big.bmp", 220, 34) &&
         WriteShadow(ctx, dir + "btn_frontend_shadow.bmp", 132, 34) &&
         WriteShadow(ctx, dir + "btn_frontend_big_shadow.bmp", 224, 38) &&
         WriteShadow(ctx, dir + "box_doublesize_shadow.bmp", kDoubleBoxWidth + 4, kDoubleBoxHeight + 4) &&
         WriteShadow(ctx, dir + "box_triplesize_shadow.bmp", kTripleBoxWidth + 4, kTripleBoxHeight + 4);
}

// A dark plate in a gold frame; the game writes the title into its top
// and sets the field or the list into the sunken well.
bool WritePlate(Context& ctx, const std::string& name, int w, int h, int wellLeft, int wellTop, int wellRight) {
  RgbCanvas c(w, h, kKeyGreen);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.Set(x, y, Scale({96, 66, 34}, 0.8 + 0.2 * Hash01(x / 4, y / 2, 11)));
  c.FrameRect(0, 0, w, h, Scale(kGoldLine, 0.6));
  c.FrameRect(1, 1, w - 1, h - 1, kGoldLine);
  for (int y = wellTop; y < h - 6; ++y)
    for (int x = wellLeft; x < wellRight; ++x) c.Set(x, y, Scale(ParchmentAt(x, y), 0.35));
  c.FrameRect(wellLeft - 1, wellTop - 1, wellRight + 1, h - 5, Scale(kGoldLine, 0.7));
  return WriteBmp24(ctx.Out(name), c);
}

bool WritePlates(Context& ctx) {
  const std::string dir = "gfx\\interface\\frontend\\";
  return WritePlate(ctx, dir + "box_doublesize.bmp", kDoubleBoxWidth, kDoubleBoxHeight, 26, 35, 150) &&
         WritePlate(ctx, dir + "box_triplesize.bmp", kTripleBoxWidth, kTripleBoxHeight, 12, 24, 168);
}

// --- the boxes, the flare and the radio button ------------------------------------

bool WriteBoxes(Context& ctx) {
  const std::string dir = "gfx\\interface\\frontend\\";
  RgbCanvas options(534, 200, kKeyGreen);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 534; ++x) {
      // Left: the rows; right: the open row's values; see-through between.
      const bool rows = x >= 4 && x < 176 && y >= 2 && y < 196;
      const bool values = x >= 290 && x < 530 && y >= 2 && y < 150;
      if (rows || values) options.Set(x, y, Scale(ParchmentAt(x, y), 0.45));
    }
  options.FrameRect(2, 0, 178, 198, kGoldLine);
  options.FrameRect(288, 0, 532, 152, kGoldLine);
  RgbCanvas edit(2 * 72, 26, kKeyGreen);
  for (int f = 0; f < 2; ++f) {
    edit.FillRect(f * 72 + 1, 1, f * 72 + 71, 25, f == 0 ? Rgb{70, 52, 30} : Rgb{52, 48, 42});
    edit.FrameRect(f * 72, 0, f * 72 + 72, 26, f == 0 ? kGoldLine : Rgb{120, 110, 100});
  }
  return WriteBmp24(ctx.Out(dir + "box_options.bmp"), options) && WriteBmp24(ctx.Out(dir + "editbox.bmp"), edit);
}

// The shields are 64 pixels apart; the flare spreads 34 pixels around one
// and turns through a twelfth of a circle over its frames.
bool WriteFlare(Context& ctx) {
  constexpr int kFrames = 100, kSide = 110;
  RgbCanvas c(kSide * kFrames, kSide, kKeyGreen);
  for (int f = 0; f < kFrames; ++f) {
    const double turn = f * (2 * M_PI / 12) / kFrames;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double dx = x - kSide / 2.0, dy = y - kSide / 2.0;
        const double r = std::sqrt(dx * dx + dy * dy) / (kSide / 2.0);
        if (r > 1.0 || r < 0.3) continue;
        const double ray = 0.5 + 0.5 * std::cos(12 * (std::atan2(dy, dx) + turn));
        const double light = (1.0 - r) * (0.35 + 0.65 * ray);
        if (light < 0.08) continue;
        c.Set(f * kSide + x, y, Scale({255, 220, 120}, light));
      }
  }
  RgbCanvas shadow(64, 80, kKeyGreen);
  shadow.Polygon({{6, 10}, {60, 10}, {60, 50}, {33, 78}, {6, 50}}, kShadow);
  return WriteBmp24(ctx.Out("gfx\\interface\\frontend\\shield_flare.bmp"), c) &&
         WriteBmp24(ctx.Out("gfx\\interface\\frontend\\shield_shadow.bmp"), shadow);
}

bool WriteRadio(Context& ctx) {
  constexpr int kSide = 18;
  RgbCanvas c(kSide * 4, kSide, kKeyGreen);
  for (int f = 0; f < 4; ++f) {
    const double cx = f * kSide + kSide / 2.0, cy = kSide / 2.0;
    c.Disc(cx, cy, 8, f == 3 ? Rgb{110, 110, 110} : Rgb{80, 56, 28});
    c.Ring(cx, cy, 8, 6.5, f == 3 ? Rgb{150, 150, 150} : kGoldLine);
    if (f == 1) c.Ring(cx, cy, 4, 3, {250, 222, 130});
    if (f == 2) c.Disc(cx, cy, 4, {250, 222, 130});
  }
  return WriteBmp24(ctx.Out("gfx\\settings\\btn_radio.bmp"), c);
}

bool WriteCreditsPictures(Context& ctx) {
  RgbCanvas back(640, 440, {});
  for (int y = 0; y < 440; ++y)
    for (int x = 0; x < 640; ++x) back.Set(x, y, Scale(ParchmentAt(x, y), 0.18 + 0.1 * y / 440.0));
  RgbCanvas bar(640, 20, {});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 640; ++x) bar.Set(x, y, Scale({110, 72, 34}, 0.8 + 0.3 * Hash01(x / 4, y, 3)));
  bar.FrameRect(0, 0, 640, 20, kGoldLine);
  return WriteBmp24(ctx.Out("gfx\\interface\\frontend\\credits\\back.bmp"), back) &&
         WriteBmp24(ctx.Out("gfx\\interface\\frontend\\credits\\bar.bmp"), bar);
}

// --- the winner's and the loser's backgrounds ---------------------------------

// The band where the victory-point rows are written (x 54 to 731, y 30 to
// 560): the relief there is dimmed and flattened so white and gold text
// reads on it.
bool InRowBand(int x, int y) { return x >= 44 && x < 742 && y >= 22 && y < 570; }

Rgb Mix(Rgb a, Rgb b, double t) {
  auto m = [&](int u, int v) { return std::uint8_t(std::clamp(int(u + (v - u) * t), 0, 255)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// The relief seen through coloured light: its brightness kept, its hue
// replaced; calmer and darker inside the band of rows.
Rgb LitRelief(const Context& ctx, int x, int y, Rgb light, double outside, double inside) {
  const Rgb relief = StageReliefAt(ctx, x, y);
  const double lum = (0.3 * relief.r + 0.59 * relief.g + 0.11 * relief.b) / 255.0;
  return Scale(light, InRowBand(x, y) ? inside * (0.55 + 0.45 * lum) : outside * (0.35 + 0.65 * lum));
}

// One laurel leaf: an ellipse about (cx, cy) along the angle.
void Leaf(RgbCanvas& c, double cx, double cy, double angle, Rgb colour) {
  const double ca = std::cos(angle), sa = std::sin(angle);
  for (int dy = -9; dy <= 9; ++dy)
    for (int dx = -9; dx <= 9; ++dx) {
      const double u = (dx * ca + dy * sa) / 8.0, v = (-dx * sa + dy * ca) / 3.2;
      if (u * u + v * v > 1.0) continue;
      c.Set(int(cx) + dx, int(cy) + dy, Scale(colour, v < 0 ? 1.15 : 0.8));
    }
}

// Laurel sprigs run round the picture between two gold rules, leaves in
// pairs on either side of the stem.
void LaurelBorder(RgbCanvas& c) {
  const Rgb leaf{120, 150, 50}, gold{226, 184, 70};
  c.FrameRect(4, 4, 796, 596, gold);
  c.FrameRect(18, 18, 782, 582, gold);
  auto sprig = [&](double x0, double y0, double x1, double y1) {
    const double len = std::hypot(x1 - x0, y1 - y0), along = std::atan2(y1 - y0, x1 - x0);
    for (double d = 0; d < len; d += 14) {
      const double x = x0 + (x1 - x0) * d / len, y = y0 + (y1 - y0) * d / len;
      Leaf(c, x, y, along + 0.6, leaf);
      Leaf(c, x, y, along - 0.6, Scale(leaf, 0.85));
    }
  };
  sprig(11, 11, 789, 11);
  sprig(789, 589, 11, 589);
  sprig(11, 589, 11, 11);
  sprig(789, 11, 789, 589);
}

// The edge of the picture torn away: a ragged dark margin whose depth
// wanders along each side.
void TornBorder(RgbCanvas& c) {
  const Rgb dark{14, 16, 28}, rim{120, 130, 160};
  auto depthAt = [](int i, int side) {
    return 10 + int(10 * Hash01(i / 7, side, 71) + 6 * Hash01(i / 2, side, 73));
  };
  for (int x = 0; x < 800; ++x) {
    const int top = depthAt(x, 0), bottom = depthAt(x, 1);
    for (int y = 0; y < 600; ++y) {
      if (y < top || y >= 600 - bottom) c.Set(x, y, dark);
      else if (y == top || y == 599 - bottom) c.Set(x, y, rim);
    }
  }
  for (int y = 0; y < 600; ++y) {
    const int left = depthAt(y, 2), right = depthAt(y, 3);
    for (int x = 0; x < 800; ++x) {
      if (x < left || x >= 800 - right) c.Set(x, y, dark);
      else if (x == left || x == 799 - right) c.Set(x, y, rim);
    }
  }
}

bool WriteEndOfGameBackgrounds(Context& ctx) {
  RgbCanvas winner(800, 600, {});
  RgbCanvas loser(800, 600, {});
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      winner.Set(x, y, LitRelief(ctx, x, y, {255, 214, 120}, 0.95, 0.38));
      // Dusk: blue light, a touch warmer towards the lower horizon.
      const Rgb dusk = Mix({70, 96, 170}, {120, 90, 140}, y / 600.0);
      loser.Set(x, y, LitRelief(ctx, x, y, dusk, 0.8, 0.45));
    }
  LaurelBorder(winner);
  TornBorder(loser);
  const std::string dir = "gfx\\interface\\frontend\\";
  return WriteBmp24(ctx.Out(dir + "bg_winner.bmp"), winner) && WriteBmp24(ctx.Out(dir + "bg_loser.bmp"), loser);
}

// The page tabs of the victory-point panel: four frames (plain, mouse over,
// pressed, disabled) 92 x 24, room for a word in garamond14bold; the
// total's tab is gilded so it stands apart from the four categories.
bool WriteFlikTab(Context& ctx, const std::string& name, Rgb face, Rgb rim) {
  constexpr int kW = 92, kH = 24;
  RgbCanvas c(kW * 4, kH, kKeyGreen);
  const double light[4] = {1.0, 1.25, 0.7, 0.6};
  for (int f = 0; f < 4; ++f) {
    const int x0 = f * kW;
    const Rgb base = f == 3 ? Rgb{96, 92, 88} : face;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // A tab: its top corners cut.
        if (y < 4 && (x < 4 - y || x >= kW - 4 + y)) continue;
        c.Set(x0 + x, y, Scale(base, light[f] * (1.05 - 0.25 * y / kH)));
      }
    c.FrameRect(x0, kH - 1, x0 + kW, kH, f == 2 ? Rgb{250, 222, 130} : Scale(rim, 0.6));
    for (int x = 4; x < kW - 4; ++x) c.Set(x0 + x, 0, f == 3 ? Rgb{150, 150, 150} : rim);
    for (int y = 4; y < kH; ++y) {
      c.Set(x0, y, f == 3 ? Rgb{150, 150, 150} : rim);
      c.Set(x0 + kW - 1, y, f == 3 ? Rgb{150, 150, 150} : rim);
    }
  }
  return WriteBmp24(ctx.Out(name), c);
}

bool WriteFlikTabs(Context& ctx) {
  const std::string dir = "gfx\\interface\\frontend\\";
  return WriteFlikTab(ctx, dir + "btn_radio_flik.bmp", {96, 64, 32}, kGoldLine) &&
         WriteFlikTab(ctx, dir + "btn_radio_flik_2.bmp", {150, 112, 36}, {250, 222, 130});
}

bool Run(Context& ctx) {
  return WriteTitlePicture(ctx) && WriteSetupParchment(ctx) && WriteButtons(ctx) && WritePlates(ctx) && WriteBoxes(ctx) &&
         WriteFlare(ctx) && WriteRadio(ctx) && WriteCreditsPictures(ctx) && WriteEndOfGameBackgrounds(ctx) &&
         WriteFlikTabs(ctx);
}

const bool registered = RegisterStep({"front-end pictures", kOrderGraphics + 60, &Run});

}  // namespace
}  // namespace worldgen
