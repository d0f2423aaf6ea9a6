// The game screen's pictures and texts: the side bar's header (shield and
// four ledger buttons' seats above a parchment caption plate, to y 103),
// its bottom (from y 447: a recessed well for the minimap at (32, 504) and a
// seat under each button that the bar keeps there), the fill, banner and
// caption mask; the plain 224 x 344 backgrounds of the information windows;
// the status-bar highlight and the pulsing selection rings; the top bar's
// icons; the strength bar's leader and cargo icons; the war flag with its
// palette; and the texts the screen shows.
// Everything is drawn by code from shapes and gradients; 24-bit pictures use
// pure green as their transparent colour, 8-bit ones index 0.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

const Rgb kScreenKey{0, 255, 0};
const Rgb kWoodDeep{40, 25, 11};
const Rgb kWoodMid{96, 62, 30};
const Rgb kGoldTrim{214, 170, 60};
const Rgb kParchment{226, 206, 160};
const Rgb kParchmentDark{186, 160, 112};
constexpr double kScreenPi = 3.14159265358979323846;

constexpr int kBarWidth = 224;
constexpr int kHeaderHeight = 103;
constexpr int kBottomTop = 447;
constexpr int kBottomHeight = 600 - kBottomTop;
constexpr int kButtonSize = 32;

Rgb Scale(Rgb c, double f) {
  auto s = [&](int v) { return std::uint8_t(std::clamp(int(v * f), 0, 255)); };
  return {s(c.r), s(c.g), s(c.b)};
}

// Dark wood with a vertical grain, the side bar's ground.
void WoodGround(RgbCanvas& c, int yOffset) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const double grain = 0.85 + 0.25 * Hash01(x / 2, (y + yOffset) / 9, 41);
      c.Set(x, y, Scale(kWoodMid, grain * (0.75 + 0.25 * std::sin((x + 0.5) * 0.21))));
    }
}

// A sunken square where a button rests.
void Seat(RgbCanvas& c, int x, int y, int size) {
  c.FillRect(x - 2, y - 2, x + size + 2, y + size + 2, kWoodDeep);
  c.FrameRect(x - 3, y - 3, x + size + 3, y + size + 3, kGoldTrim);
}

// A parchment plate with a gold rim.
void Plate(RgbCanvas& c, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) c.FillRect(x0, y, x1, y + 1, Mix(kParchment, kParchmentDark, double(y - y0) / (y1 - y0)));
  c.FrameRect(x0, y0, x1, y1, kGoldTrim);
  c.FrameRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, Scale(kGoldTrim, 0.6));
}

bool WriteHeader(Context& ctx) {
  RgbCanvas c(kBarWidth, kHeaderHeight, kScreenKey);
  WoodGround(c, 0);
  // The seats of the country, treasury, budget and technology buttons.
  for (const auto& [x, y] : {std::pair{84, 3}, {156, 10}, {192, 28}, {38, 10}, {6, 28}}) Seat(c, x, y, kButtonSize);
  Plate(c, 8, 46, kBarWidth - 8, 97);
  c.FillRect(0, kHeaderHeight - 3, kBarWidth, kHeaderHeight, kGoldTrim);
  return WriteBmp24(ctx.Out("gfx\\interface\\sidebar_header.bmp"), c);
}

bool WriteBottom(Context& ctx) {
  RgbCanvas c(kBarWidth, kBottomHeight, kScreenKey);
  WoodGround(c, kBottomTop);
  c.FillRect(0, 0, kBarWidth, 3, kGoldTrim);
  // The buttons the bar keeps here, by their home positions on the screen.
  for (const auto& [x, y] : {std::pair{136, 481}, {96, 481}, {60, 481}, {88, 571}, {192, 496}, {20, 579}, {168, 579},
                             {32, 450}, {92, 447}, {148, 449}, {0, 496}})
    Seat(c, x, y - kBottomTop, kButtonSize);
  // The minimap's well: 160 x 62 at (32, 504).
  const int wx = 32, wy = 504 - kBottomTop;
  c.FillRect(wx - 4, wy - 4, wx + 164, wy + 66, kWoodDeep);
  c.FrameRect(wx - 5, wy - 5, wx + 165, wy + 67, kGoldTrim);
  c.FillRect(wx, wy, wx + 160, wy + 62, {20, 40, 70});
  return WriteBmp24(ctx.Out("gfx\\interface\\sidebar_bottom.bmp"), c);
}

bool WriteStrips(Context& ctx) {
  RgbCanvas fill(kBarWidth, 16, kScreenKey);
  WoodGround(fill, 0);
  RgbCanvas banner(kBarWidth, 6, kScreenKey);
  banner.FillRect(0, 0, kBarWidth, 6, Scale(kGoldTrim, 0.7));
  banner.FillRect(0, 2, kBarWidth, 4, kGoldTrim);
  // The mask repaints the caption plate's lower half before the heading.
  RgbCanvas mask(kBarWidth, 17, kScreenKey);
  Plate(mask, 8, -2, kBarWidth - 8, 17);
  return WriteBmp24(ctx.Out("gfx\\interface\\sidebar_bottom_fill.bmp"), fill) &&
         WriteBmp24(ctx.Out("gfx\\interface\\sidebar_banner1.bmp"), banner) &&
         WriteBmp24(ctx.Out("gfx\\interface\\sidebar_mask.bmp"), mask);
}

// The windows' backgrounds: a framed parchment panel, each file a slightly
// different tint so that the open window can be told at a glance.
bool WriteWindowBackgrounds(Context& ctx) {
  // The sea zone's three pictures are the province window art's.
  const char* const files[] = {"iw_none",     "iw_drlw",
                               "iw_army",     "iw_cot",         "iw_battle",     "iw_navy",       "iw_province",
                               "iw_hprovince", "iw_purchasearmy", "iw_purchasenavy", "iw_treasury", "iw_Colonist",
                               "iw_peace",    "iw_Resource",    "iw_missionlist", "iw_loans",     "iw_event",
                               "iw_Budget",   "iw_Country",     "iw_tech",       "iw_religion"};
  bool ok = true;
  int n = 0;
  for (const char* file : files) {
    // The diplomacy and peace windows' backgrounds are their own steps',
    // the economy windows' the economy window art's.
    const std::string_view name(file);
    if (name == "iw_drlw" || name == "iw_treasury" || name == "iw_Budget" || name == "iw_tech" ||
        name == "iw_loans" || name == "iw_Resource" || name == "iw_peace") {
      ++n;
      continue;
    }
    RgbCanvas c(kBarWidth, 344, kScreenKey);
    WoodGround(c, 103);
    const Rgb tint = Mix(kParchment, Rgb{std::uint8_t(150 + 37 * (n % 3)), std::uint8_t(150 + 29 * (n % 4)),
                                         std::uint8_t(140 + 23 * (n % 5))},
                         0.25);
    for (int y = 8; y < 336; ++y) c.FillRect(8, y, kBarWidth - 8, y + 1, Mix(tint, kParchmentDark, (y - 8) / 700.0));
    c.FrameRect(6, 6, kBarWidth - 6, 338, kGoldTrim);
    c.FrameRect(8, 8, kBarWidth - 8, 336, Scale(kGoldTrim, 0.6));
    ok &= WriteBmp24(ctx.Out(std::string("gfx\\interface\\") + file + ".bmp"), c);
    ++n;
  }
  return ok;
}

// A golden frame around a status bar (28 x 7), brighter and dimmer over
// nine frames.
bool WriteStatusHighlight(Context& ctx) {
  constexpr int w = 32, h = 11, frames = 9;
  RgbCanvas c(w * frames, h, kScreenKey);
  for (int f = 0; f < frames; ++f) {
    const double glow = 0.6 + 0.4 * std::sin(kScreenPi * f / (frames - 1));
    c.FrameRect(f * w, 0, f * w + w, h, Scale({255, 225, 120}, glow));
    c.FrameRect(f * w + 1, 1, f * w + w - 1, h - 1, Scale(kGoldTrim, glow));
  }
  return WriteBmp24(ctx.Out("gfx\\interface\\statusbarselect.bmp"), c);
}

// A flat ring round the selected units' feet that swells and fades over
// thirteen frames.
bool WriteSelectionRing(Context& ctx, const char* file, Rgb colour) {
  constexpr int w = 48, h = 28, frames = 13;
  RgbCanvas c(w * frames, h, kScreenKey);
  for (int f = 0; f < frames; ++f) {
    const double t = double(f) / frames;
    const double rx = 14 + 8 * t, ry = 7 + 5 * t;
    const Rgb ink = Scale(colour, 1.0 - 0.5 * t);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x + 0.5 - w / 2.0) / rx, dy = (y + 0.5 - h / 2.0) / ry;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d > 0.82 && d <= 1.0) c.Set(f * w + x, y, ink);
      }
  }
  return WriteBmp24(ctx.Out(std::string("gfx\\interface\\") + file), c);
}

// The top bar's icons, 24 x 24 pictograms on a transparent ground.
enum class TopIcon { kSoldier, kMerchant, kColonist, kTreasury, kDiplomat };

RgbCanvas TopIconPicture(TopIcon icon) {
  constexpr int s = 24;
  RgbCanvas c(s, s, kScreenKey);
  const Rgb ink{250, 230, 170}, dark{60, 36, 12}, gold{240, 200, 70};
  switch (icon) {
    case TopIcon::kSoldier:  // a helmeted head over a pike
      c.Line(18, 2, 18, 22, 2.0, dark);
      c.Disc(10, 8, 4, ink);
      c.Polygon({{5, 7}, {15, 7}, {10, 2}}, {170, 170, 180});
      c.Polygon({{5, 22}, {15, 22}, {13, 12}, {7, 12}}, {170, 40, 30});
      break;
    case TopIcon::kMerchant:  // a purse tied at the neck
      c.Disc(12, 15, 7, {150, 100, 50});
      c.Polygon({{8, 8}, {16, 8}, {14, 4}, {10, 4}}, {150, 100, 50});
      c.Line(8, 8, 16, 8, 1.5, dark);
      c.Disc(12, 15, 2.5, gold);
      break;
    case TopIcon::kColonist:  // a cottage
      c.Polygon({{3, 12}, {12, 3}, {21, 12}}, {170, 60, 40});
      c.FillRect(6, 12, 18, 21, ink);
      c.FillRect(10, 15, 14, 21, dark);
      break;
    case TopIcon::kTreasury:  // a stack of coins
      for (int k = 0; k < 4; ++k) {
        c.FillRect(5, 18 - 4 * k, 19, 21 - 4 * k, gold);
        c.FrameRect(5, 18 - 4 * k, 19, 21 - 4 * k, {150, 110, 20});
      }
      break;
    case TopIcon::kDiplomat:  // a sealed letter
      c.FillRect(3, 6, 21, 19, ink);
      c.Line(3, 6, 12, 13, 1.0, dark);
      c.Line(21, 6, 12, 13, 1.0, dark);
      c.Disc(12, 15, 3, {180, 30, 30});
      break;
  }
  return c;
}

bool WriteTopIcons(Context& ctx) {
  return WriteBmp24(ctx.Out("gfx\\interface\\button area\\btn_bar_soldier.bmp"), TopIconPicture(TopIcon::kSoldier)) &&
         WriteBmp24(ctx.Out("gfx\\interface\\button area\\btn_bar_merchant.bmp"), TopIconPicture(TopIcon::kMerchant)) &&
         WriteBmp24(ctx.Out("gfx\\interface\\button area\\btn_bar_colonist.bmp"), TopIconPicture(TopIcon::kColonist)) &&
         WriteBmp24(ctx.Out("gfx\\interface\\button area\\btn_bar_treasury.bmp"), TopIconPicture(TopIcon::kTreasury)) &&
         WriteBmp24(ctx.Out("gfx\\interface\\diplomat_icon.bmp"), TopIconPicture(TopIcon::kDiplomat));
}

// The war flag: a red and black battle standard, larger than a country's
// flag so that its fringe shows round the flag drawn over it; palette index
// 0 is transparent, 2 to 65 run from black through red to flame yellow.
Palette256 WarFlagPalette() {
  Palette256 p{};
  p[1] = {0, 0, 0};
  for (int i = 0; i < 64; ++i) {
    const double t = i / 63.0;
    p[2 + i] = t < 0.5 ? Mix({20, 0, 0}, {200, 20, 10}, t * 2) : Mix({200, 20, 10}, {255, 210, 60}, (t - 0.5) * 2);
  }
  return p;
}

bool WriteWarFlag(Context& ctx) {
  constexpr int w = 48, h = 36, frames = 25;
  IndexCanvas c(w * frames, h, 0);
  for (int f = 0; f < frames; ++f)
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5) / w;
      const int lift = int(std::lround(3.0 * u * std::sin(2 * kScreenPi * (u * 1.5 - double(f) / frames))));
      for (int y = 0; y < h - 6; ++y) {
        const double v = (y + 0.5) / (h - 6);
        // Flames along the fly and the foot, darker towards the hoist.
        const double heat = std::max(u, v) * (0.8 + 0.2 * std::sin(7 * u + f * 0.5));
        c.Set(f * w + x, y + 3 + lift, std::uint8_t(2 + std::clamp(int(heat * 63), 0, 63)));
      }
    }
  const bool picture = WriteBmp8(ctx.Out("gfx\\map\\flags\\flag_war.bmp"), c, WarFlagPalette());
  return picture && WriteBmp8(ctx.Out("gfx\\palette\\flag_palette5.bmp"), IndexCanvas(16, 16, 0), WarFlagPalette());
}

// The move order's marks where the player clicked: a ring that closes on
// the spot in 21 frames, and a cross that flashes in 10 for an order the
// army cannot carry out. Index 0 is transparent; 1 to 32 run from dark to
// light green, 33 to 64 from dark to light red (the army palette).
Palette256 ArmyPalette() {
  Palette256 p{};
  for (int i = 0; i < 32; ++i) {
    const double t = i / 31.0;
    p[1 + i] = Mix({10, 60, 10}, {170, 255, 140}, t);
    p[33 + i] = Mix({70, 0, 0}, {255, 150, 120}, t);
  }
  return p;
}

bool WriteMoveOrderMarks(Context& ctx) {
  constexpr int s = 32, legal = 21, illegal = 10;
  IndexCanvas ring(s * legal, s, 0);
  for (int f = 0; f < legal; ++f) {
    const double r = 15.0 * (1.0 - f / double(legal)) + 1.0;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const double d = std::hypot(x + 0.5 - s / 2.0, y + 0.5 - s / 2.0);
        if (std::abs(d - r) < 1.2) ring.Set(f * s + x, y, std::uint8_t(1 + std::clamp(int(31 * d / 16), 0, 31)));
      }
  }
  IndexCanvas cross(s * illegal, s, 0);
  for (int f = 0; f < illegal; ++f)
    for (int i = 4; i < s - 4; ++i)
      for (int w = -1; w <= 1; ++w) {
        const auto ink = std::uint8_t(33 + (f % 2 ? 31 : 16));
        cross.Set(f * s + i, std::clamp(i + w, 0, s - 1), ink);
        cross.Set(f * s + i, std::clamp(s - 1 - i + w, 0, s - 1), ink);
      }
  bool ok = WriteBmp8(ctx.Out("gfx\\interface\\moveorderanim.bmp"), ring, ArmyPalette());
  ok &= WriteBmp8(ctx.Out("gfx\\interface\\illegalmoveorder.bmp"), cross, ArmyPalette());
  return ok && WriteBmp8(ctx.Out("gfx\\palette\\armypalette 3.bmp"), IndexCanvas(16, 16, 0), ArmyPalette());
}

// The path arrows' heads at the waypoints: eight frames of 16 pixels, one
// per direction from north clockwise to north-west, a red wedge with a dark
// rim (army palette).
bool WriteMapArrowHeads(Context& ctx) {
  constexpr int s = 16, frames = 8;
  IndexCanvas heads(s * frames, s, 0);
  for (int f = 0; f < frames; ++f) {
    const double a = f * kScreenPi / 4;  // 0 points up, turning clockwise
    const double ux = std::sin(a), uy = -std::cos(a);
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const double px = x + 0.5 - s / 2.0, py = y + 0.5 - s / 2.0;
        const double along = px * ux + py * uy;        // toward the tip
        const double across = std::abs(px * -uy + py * ux);
        const double half = (6.5 - along) * 0.55;      // the wedge narrows to the tip
        if (along < -5.5 || along > 6.5 || across > half) continue;
        const bool rim = across > half - 1.2 || along < -4.5;
        heads.Set(f * s + x, y, std::uint8_t(rim ? 34 : 33 + 31));
      }
  }
  return WriteBmp8(ctx.Out("gfx\\map\\T-MAP_ARROWS.bmp"), heads, ArmyPalette());
}

// The icons beside a unit's strength bar, 9 pixels a frame: a compass for
// an explorer, a sword on red for a conquistador, a crate for troops aboard.
bool WriteProfileIcons(Context& ctx) {
  constexpr int s = 9;
  RgbCanvas icons(s * 3, s, kScreenKey);
  const double c = s / 2.0;
  icons.Disc(c, c, 4.4, {30, 30, 40});
  icons.Disc(c, c, 3.4, {240, 240, 225});
  icons.Line(c, c, c, 1.2, 1.6, {200, 20, 20});
  icons.Line(c, c, c, s - 1.2, 1.2, {30, 30, 40});
  icons.Disc(s + c, c, 4.4, {90, 10, 10});
  icons.Disc(s + c, c, 3.6, {170, 30, 30});
  icons.Line(s + c, 1.0, s + c, s - 1.5, 1.2, {235, 235, 245});
  icons.Line(s + 2.0, s - 3.5, 2 * s - 2.0, s - 3.5, 1.2, {240, 200, 60});
  icons.FillRect(2 * s + 1, 1, 3 * s - 1, s - 1, {150, 95, 40});
  icons.FrameRect(2 * s + 1, 1, 3 * s - 1, s - 1, {50, 28, 8});
  icons.Line(2 * s + 2, 2, 3 * s - 3, s - 3, 1.0, {90, 55, 20});
  icons.Line(2 * s + 2, s - 3, 3 * s - 3, 2, 1.0, {90, 55, 20});
  return WriteBmp24(ctx.Out("gfx\\interface\\profsmall.bmp"), icons);
}

void AddMoveOrderTexts(Context& ctx) {
  ctx.AddText("LANDMORON", "Our armies may not march into lands we have not yet discovered.");
  ctx.AddText("NAVALMORON", "Our fleets may not sail into waters we have not yet discovered.");
  ctx.AddText("RIKTIGTERRA", "There is no place to go there.");
}

void AddScreenTexts(Context& ctx) {
  ctx.AddText("PLEASESELECT", "Choose a province or an army");
  const char* const speeds[] = {"Slowest", "Very slow", "Slow", "Normal", "Fast", "Very fast", "Faster still", "Fastest"};
  for (int i = 0; i < 8; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "GAMESPEED%d", i);
    ctx.AddText(key, std::string("Game speed: ") + speeds[i]);
  }
  ctx.AddText("AUTOSAVE", "Autosaving");
  ctx.AddText("QUICKLOAD", "Quick load");
  ctx.AddText("QUICKSAVE", "Quick save");
  ctx.AddText("NORMALSAVE", "Saving the game");
}

bool Run(Context& ctx) {
  bool ok = WriteHeader(ctx);
  ok &= WriteBottom(ctx);
  ok &= WriteStrips(ctx);
  ok &= WriteWindowBackgrounds(ctx);
  ok &= WriteStatusHighlight(ctx);
  ok &= WriteSelectionRing(ctx, "selectanim_army.bmp", {250, 220, 90});
  ok &= WriteSelectionRing(ctx, "selectanim_navy.bmp", {120, 200, 255});
  ok &= WriteTopIcons(ctx);
  ok &= WriteWarFlag(ctx);
  ok &= WriteMoveOrderMarks(ctx);
  ok &= WriteMapArrowHeads(ctx);
  ok &= WriteProfileIcons(ctx);
  AddScreenTexts(ctx);
  AddMoveOrderTexts(ctx);
  return ok;
}

const bool registered = RegisterStep({"game screen", kOrderGraphics + 26, &Run});

}  // namespace
}  // namespace worldgen
