// The pictures of the province windows: the townscape's landscapes (by
// terrain, winter and looting) and its coast, the houses, trees, natives,
// fortifications and the building pictures of the bar buttons placed on it,
// the goods plate, the occupation pulse, the blockade locks, the manufactory
// panel, the sea zone's clear, stormy and icy pictures and its storm, the
// foreign province window's level strip and centre-of-trade icon, and the
// purchase windows' arrows and troop pictures, and the sliders' step button
// and knob that the windows with sliders share. Every picture is drawn by
// code, 24-bit on the green colour key; the palettes the windows name are
// written beside them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

// Each picture is drawn by one writer function onto an RgbCanvas and saved at once under the
// output folder of the Context. Pictures with several frames go through WriteStrip, which lays the
// frames side by side and hands each one to a callback. The writers share only the constants and
// colour tables, so none depends on another having run before it. Run calls them in turn and
// gathers their results into one flag. Strips start out filled with this green, so whatever a
// callback leaves unpainted keeps the key colour.
const Rgb kKeyGreen{0, 255, 0};
const Rgb kGold{214, 170, 60};
const Rgb kInk{40, 28, 16};
constexpr double kPiwPi = 3.14159265358979323846;
const std::string kPiw = "gfx\\interface\\piw\\";
const std::string kBuildingsDir = "gfx\\interface\\piw\\buildings\\";

// The townscape: 216 pixels wide, painted 4 pixels into the window.
constexpr int kLandWidth = 216;
constexpr int kLandHeight = 320;
// The coast picture is 320 - 224 = 96 rows high, so it covers the foot of a landscape when it is
// laid on from this row down.
constexpr int kCoastTop = 224;

Rgb RgbOf(int r, int g, int b) {
  // The clamp comes before the narrowing to a byte. Without it 256 would wrap round to 0 and a
  // bright colour would turn dark.
  auto c = [](int v) { return std::uint8_t(std::clamp(v, 0, 255)); };
  return {c(r), c(g), c(b)};
}

Rgb Shade(Rgb c, double f) {
  // The product is cut to a whole number and then clamped, so factors above 1 are allowed: 214 at
  // 0.7 gives 149, and 225 at 1.15 gives 255 rather than a wrapped value.
  auto s = [&](int v) { return std::uint8_t(std::clamp(int(v * f), 0, 255)); };
  return {s(c.r), s(c.g), s(c.b)};
}

// A strip of frames, each drawn by the callback into its own cell.
bool WriteStrip(Context& ctx, const std::string& file, int w, int h, int frames,
                const std::function<void(RgbCanvas&, int x0, int frame)>& draw) {
  // All frames share one canvas, and frame f owns the columns from f * w to f * w + w - 1. The
  // callback gets that left edge as x0 and must add it to each x itself. Nothing here cuts the
  // drawing off at the cell, so paint beyond w lands in the neighbouring frame.
  RgbCanvas c(w * frames, h, kKeyGreen);
  for (int f = 0; f < frames; ++f) draw(c, f * w, f);
  return WriteBmp24(ctx.Out(file), c);
}

// --- landscapes --------------------------------------------------------------------

struct LandLook {
  // This is the file name without its ending, and also what WriteLandscape compares to decide on
  // the marsh pools and the loot scars.
  const char* name;
  Rgb ground;
  Rgb far;
  Rgb sky;
  int hills;  // 0 none, 1 rolling, 2 mountains
};

// A new row here is enough for a new landscape, since Run walks the whole table. Renaming the
// marsh or loot row also means changing the comparisons in WriteLandscape, or the picture loses
// its pools or scars.
const LandLook kLands[] = {
    {"piwbg_plains", {120, 150, 70}, {150, 170, 90}, {150, 190, 225}, 1},
    {"piwbg_forest1", {60, 100, 45}, {80, 120, 60}, {140, 180, 215}, 1},
    {"piwbg_mountain", {120, 115, 95}, {150, 145, 135}, {160, 190, 220}, 2},
    {"piwbg_desert", {215, 185, 120}, {225, 200, 150}, {190, 210, 230}, 1},
    {"piwbg_marsh", {85, 110, 80}, {110, 130, 95}, {150, 170, 180}, 0},
    {"piwbg_winter", {230, 235, 240}, {205, 215, 230}, {175, 190, 210}, 1},
    {"piwbg_loot", {95, 80, 60}, {110, 90, 70}, {120, 105, 95}, 1},
};

// The picture is painted from back to front: sky, hills, ground, then pools or scars, and the road
// last. Each layer paints over the one before, so moving the road up would let the ground loop
// wipe it out.
bool WriteLandscape(Context& ctx, const LandLook& look) {
  RgbCanvas c(kLandWidth, kLandHeight, look.ground);
  const int horizon = 56;
  // The weight y / 56 runs from 0 at the top to 55 / 56 at the last sky row. The cast to double
  // matters, as whole-number division would give 0 for each row and a flat sky.
  for (int y = 0; y < horizon; ++y) c.FillRect(0, y, kLandWidth, y + 1, Mix(look.sky, Shade(look.sky, 1.15), y / double(horizon)));
  for (int x = 0; x < kLandWidth; ++x) {
    // The row where the far land begins in this column. Flat land keeps 50, rolling hills stay
    // between 33 and 59, and mountains between 8 and 40, so the top never leaves the picture.
    double top = horizon - 6;
    if (look.hills == 1) top = horizon - 10 - 8 * std::sin(x / 23.0) - 5 * std::sin(x / 9.0 + 1);
    if (look.hills == 2) top = horizon - 22 - 20 * std::fabs(std::sin(x / 31.0)) - 6 * std::sin(x / 7.0);
    // The far land is filled down to row 59, and the ground loop starts at row 60, so the two meet
    // without a gap. In the mountains roughly the first six rows below the ridge are painted as
    // snow.
    for (int y = int(top); y < horizon + 4; ++y) c.Set(x, y, look.hills == 2 && y < top + 6 ? Rgb{240, 240, 245} : look.far);
  }
  for (int y = horizon + 4; y < kLandHeight; ++y)
    for (int x = 0; x < kLandWidth; ++x) {
      // Dividing x and y by 3 as whole numbers gives each block of 3 by 3 pixels the same grain,
      // so the ground looks speckled rather than noisy. A hash of 0.5 leaves the shade as it is.
      // The hash depends only on place, so each run paints the same ground.
      const double grain = Hash01(x / 3, y / 3, 7) * 0.18 - 0.09;
      // The last term darkens the ground towards the viewer: nothing is taken off at row 56, and
      // about a tenth at row 319, where it is 0.12 * 263 / 320.
      c.Set(x, y, Shade(look.ground, 1.0 + grain - 0.12 * (y - horizon) / double(kLandHeight)));
    }
  // The remainders scatter the pools in a fixed pattern without a random source. Pool 1 lies at
  // 67, 151 with radius 14, and pool 4 wraps round to 208, 134 with radius 14. The radius takes
  // the values 10, 14 and 18 in turn.
  if (std::string(look.name) == "piwbg_marsh")
    for (int k = 0; k < 9; ++k) c.Disc(20 + (k * 47) % 190, 90 + (k * 61) % 200, 10 + k % 3 * 4, {70, 100, 120});
  // The scars use the same trick with other strides. Scar 4 lies at 30 + 212 % 170 = 72 and 100 +
  // 148 = 248, and the radii go 6, 9, 12, 15 and round again.
  if (std::string(look.name) == "piwbg_loot")
    for (int k = 0; k < 7; ++k) c.Disc(30 + (k * 53) % 170, 100 + (k * 37) % 180, 6 + k % 4 * 3, {40, 34, 30});
  // A road through the town.
  c.Line(0, 210, kLandWidth, 160, 5, Shade(look.ground, 0.75));
  return WriteBmp24(ctx.Out(kPiw + "backgrounds\\" + look.name + ".bmp"), c);
}

bool WriteCoast(Context& ctx) {
  // The canvas starts in the key colour, and only the rows from the shoreline down are painted, so
  // the landscape underneath shows above the shore.
  RgbCanvas c(kLandWidth, kLandHeight - kCoastTop, kKeyGreen);
  for (int x = 0; x < kLandWidth; ++x) {
    // Two waves of different length keep the shoreline from looking regular. Together they move it
    // by less than 16 rows, so it stays between rows 4 and 36.
    const int shore = 20 + int(10 * std::sin(x / 17.0) + 6 * std::sin(x / 5.0));
    for (int y = shore; y < c.Height(); ++y) {
      const Rgb sea = Mix({70, 120, 170}, {30, 70, 120}, (y - shore) / 80.0);
      // The first three rows below the shoreline are sand. The water is mottled in blocks 4 wide
      // and 2 high, which reads as flat ripples.
      c.Set(x, y, y < shore + 3 ? Rgb{225, 210, 160} : Shade(sea, 0.95 + 0.1 * Hash01(x / 4, y / 2, 3)));
    }
  }
  return WriteBmp24(ctx.Out(kPiw + "backgrounds\\coast.bmp"), c);
}

// --- buildings -----------------------------------------------------------------------

struct Style {
  Rgb wall;
  Rgb roof;
};
// Western, southern (muslim) and eastern (orthodox) looks.
const Style kStyles[3] = {{{215, 200, 170}, {150, 60, 40}}, {{235, 225, 200}, {200, 170, 120}}, {{200, 190, 175}, {60, 110, 80}}};

void House(RgbCanvas& c, int x0, int w, int h, int stories, const Style& s) {
  // Each storey adds 6 rows, and the roof tip lies 8 rows above the wall. In the lowest cell, 32
  // rows high, three storeys put the wall top at 8 and the tip at 0, so a fourth storey would not
  // fit.
  const int wallTop = h - 6 - 6 * stories;
  const int left = x0 + 3, right = x0 + w - 3;
  c.FillRect(left, wallTop, right, h - 2, s.wall);
  c.FrameRect(left, wallTop, right, h - 2, kInk);
  c.Polygon({{double(left - 2), double(wallTop)}, {double(x0 + w / 2), double(wallTop - 8)}, {double(right + 2), double(wallTop)}}, s.roof);
  for (int k = 0; k < stories; ++k)
    for (int wx = left + 3; wx + 3 < right; wx += 6) c.FillRect(wx, wallTop + 3 + k * 6, wx + 2, wallTop + 6 + k * 6, {60, 60, 90});
  // The door comes after the windows because its top row overlaps the lowest row of windows, and
  // it has to cover them.
  c.FillRect(x0 + w / 2 - 2, h - 7, x0 + w / 2 + 2, h - 2, {90, 60, 30});
}

bool WriteHouses(Context& ctx) {
  bool ok = true;
  for (int n = 1; n <= 4; ++n) {
    // Houses 1 to 4 grow from 26 by 32 to 38 by 38 pixels. The smallest height is just enough for
    // the three-storey frames.
    const int w = 22 + 4 * n, h = 30 + 2 * n;
    ok &= WriteStrip(ctx, kBuildingsDir + "house" + std::to_string(n) + ".bmp", w, h, 9,
                     [&](RgbCanvas& c, int x0, int f) { House(c, x0, w, h, 1 + f % 3, kStyles[f / 3]); });
  }
  return ok;
}

bool WriteTrees(Context& ctx) {
  bool ok = true;
  for (int n = 1; n <= 15; ++n) {
    // Width and height repeat with different periods, 4 and 5, so the fifteen trees differ in
    // shape. Tree 7 is 14 + 3 * 3 = 23 wide and 22 + 2 * 3 = 28 high.
    const int w = 14 + n % 4 * 3, h = 22 + n % 5 * 3;
    const bool conifer = n % 3 == 0;
    ok &= WriteStrip(ctx, kBuildingsDir + "tree" + std::to_string(n) + ".bmp", w, h, 2, [&](RgbCanvas& c, int x0, int f) {
      // Frame 0 is the green tree and frame 1 the snowy one. The green gets lighter with n and
      // reaches 100, 155, 40 at tree 15, well within a byte.
      const Rgb leaf = f == 0 ? Rgb{std::uint8_t(40 + n * 4), std::uint8_t(110 + n * 3), 40} : Rgb{225, 232, 240};
      c.FillRect(x0 + w / 2 - 1, h - 7, x0 + w / 2 + 2, h, {90, 60, 30});
      // In frame 1 each tree is drawn as a cone, even one that has a round crown in frame 0.
      if (conifer || f == 1) {
        c.Polygon({{x0 + w / 2.0, 1.0}, {x0 + 1.0, h - 6.0}, {x0 + w - 1.0, h - 6.0}}, leaf);
      } else {
        c.Disc(x0 + w / 2.0, h / 2.0 - 2, w / 2.0 - 1, leaf);
      }
    });
  }
  return ok;
}

bool WriteNatives(Context& ctx) {
  // By the land: grassland huts, forest lodges, plains tents, desert, hills, jungle.
  const Rgb skins[6] = {{170, 140, 90}, {150, 110, 70}, {200, 180, 140}, {180, 130, 80}, {120, 90, 60}, {160, 120, 70}};
  return WriteStrip(ctx, kBuildingsDir + "native.bmp", 30, 24, 6, [&](RgbCanvas& c, int x0, int f) {
    for (int k = 0; k < 2; ++k) {
      // The two huts stand at 9 and 21 and reach 8 to each side, so they span 1 to 29 in a cell of
      // 30. The second overlaps the first a little and is drawn in front.
      const double cx = x0 + 9 + k * 12;
      c.Polygon({{cx, 4.0}, {cx - 8, 22.0}, {cx + 8, 22.0}}, skins[f]);
      c.Line(cx, 4, cx, 22, 1, kInk);
    }
  });
}

// The wall grows by 3 rows and gets lighter with each level from 1 up, while level 0 has its own
// drawing and returns early. Callers use the frame number as the level.
void Fortress(RgbCanvas& c, int x0, int w, int h, int level) {
  if (level == 0) {
    // No fortress yet: a staked earthwork.
    c.FillRect(x0 + 6, h - 22, x0 + w - 6, h - 2, {140, 110, 70});
    c.FrameRect(x0 + 6, h - 22, x0 + w - 6, h - 2, {90, 65, 35});
    for (int k = x0 + 8; k < x0 + w - 8; k += 5) c.Line(k, h - 26, k, h - 20, 1.5, {90, 65, 35});
    return;
  }
  const Rgb stone = RgbOf(150 + level * 8, 145 + level * 8, 135 + level * 6);
  // In the cell of 36 rows level 1 puts the wall top at 25 and level 6 at 10. The towers rise 8
  // rows above that, so level 6 reaches row 2 and a level 9 would leave the picture.
  const int top = h - 8 - level * 3;
  c.FillRect(x0 + 3, top, x0 + w - 3, h - 2, stone);
  c.FrameRect(x0 + 3, top, x0 + w - 3, h - 2, kInk);
  for (int k = x0 + 4; k < x0 + w - 4; k += 5) c.FillRect(k, top - 3, k + 3, top, stone);
  // Levels 1, 2 and 3 show as many towers, and higher levels keep three and differ by height and
  // shade.
  for (int t = 0; t < std::min(level, 3); ++t) {
    // The three towers are spread so that the last one ends flush with the wall: in a cell 44 wide
    // they start at 4, 19 and 34, and 34 + 7 is the wall's right edge at 41.
    const int tx = x0 + 4 + t * (w - 14) / 2;
    c.FillRect(tx, top - 8, tx + 7, top, Shade(stone, 0.9));
    c.FrameRect(tx, top - 8, tx + 7, top, kInk);
  }
}

// The bar buttons' townscape pictures.
bool WriteBuildingButtons(Context& ctx) {
  bool ok = WriteStrip(ctx, kBuildingsDir + "fort.bmp", 44, 36, 7, [](RgbCanvas& c, int x0, int f) { Fortress(c, x0, 44, 36, f); });
  ok &= WriteStrip(ctx, kBuildingsDir + "Fortutbyggd.bmp", 44, 36, 7,
                   [](RgbCanvas& c, int x0, int f) { Fortress(c, x0, 44, 36, f); });
  // Frame f takes colour f. Entries 1 to 5 are the same colours, in the same order, as the
  // manufactory panel's buttons in WriteWindowPieces, so a change to one table belongs in the
  // other too.
  const Rgb goods[6] = {{140, 120, 90}, {200, 80, 160}, {120, 120, 130}, {70, 110, 170}, {200, 200, 90}, {170, 110, 60}};
  ok &= WriteStrip(ctx, kBuildingsDir + "manufactory.bmp", 34, 30, 6, [&](RgbCanvas& c, int x0, int f) {
    // Frame 0 is only the outline of a building plot, and the return keeps the manufactory from
    // being drawn over it.
    if (f == 0) {
      c.FrameRect(x0 + 4, 18, x0 + 30, 28, {110, 90, 60});
      return;
    }
    c.FillRect(x0 + 4, 10, x0 + 30, 28, {170, 150, 130});
    c.FrameRect(x0 + 4, 10, x0 + 30, 28, kInk);
    c.FillRect(x0 + 22, 2, x0 + 27, 10, {120, 60, 50});
    c.Disc(x0 + 13, 19, 5, goods[f]);
  });
  ok &= WriteStrip(ctx, kBuildingsDir + "barracks.bmp", 36, 30, 2, [](RgbCanvas& c, int x0, int f) {
    // Both frames fly the red banner of a place where troops are raised:
    // without barracks a recruiting tent, with them the barracks building.
    c.Line(x0 + 30, 2, x0 + 30, 28, 1.5, {90, 60, 30});
    c.Polygon({{x0 + 31.0, 2.0}, {x0 + 36.0, 5.0}, {x0 + 31.0, 8.0}}, {190, 40, 40});
    if (f == 0) {
      c.Polygon({{x0 + 3.0, 28.0}, {x0 + 15.0, 8.0}, {x0 + 27.0, 28.0}}, {225, 215, 190});
      c.Line(x0 + 3, 28, x0 + 15, 8, 1, kInk);
      c.Line(x0 + 15, 8, x0 + 27, 28, 1, kInk);
      c.Line(x0 + 3, 28, x0 + 27, 28, 1, kInk);
      c.Polygon({{x0 + 12.0, 28.0}, {x0 + 15.0, 18.0}, {x0 + 18.0, 28.0}}, {90, 70, 50});
      return;
    }
    c.FillRect(x0 + 1, 12, x0 + 28, 28, {160, 130, 100});
    c.FrameRect(x0 + 1, 12, x0 + 28, 28, kInk);
    c.Polygon({{x0 + 0.0, 12.0}, {x0 + 14.0, 4.0}, {x0 + 29.0, 12.0}}, {110, 50, 40});
    for (int k = 0; k < 3; ++k) c.FillRect(x0 + 4 + k * 8, 17, x0 + 7 + k * 8, 21, kInk);
    c.FillRect(x0 + 12, 22, x0 + 17, 28, {90, 60, 30});
  });
  ok &= WriteStrip(ctx, kBuildingsDir + "port.bmp", 40, 30, 3, [](RgbCanvas& c, int x0, int f) {
    c.FillRect(x0 + 2, 22, x0 + 38, 26, {120, 90, 50});
    c.Polygon({{x0 + 8.0, 18.0}, {x0 + 28.0, 18.0}, {x0 + 24.0, 22.0}, {x0 + 12.0, 22.0}}, {90, 60, 30});
    c.Line(x0 + 18, 4, x0 + 18, 18, 1.5, {80, 50, 20});
    c.Polygon({{x0 + 19.0, 5.0}, {x0 + 28.0, 15.0}, {x0 + 19.0, 15.0}}, {240, 235, 220});
    // The block at the end of the quay is all that sets frame 2 apart; frames 0 and 1 show the
    // same picture.
    if (f == 2) c.FillRect(x0 + 30, 6, x0 + 38, 22, {150, 120, 90});
  });
  ok &= WriteStrip(ctx, kBuildingsDir + "trading.bmp", 34, 30, 6, [](RgbCanvas& c, int x0, int f) {
    c.FillRect(x0 + 4, 16 - f, x0 + 28, 28, {170, 130, 80});
    c.FrameRect(x0 + 4, 16 - f, x0 + 28, 28, kInk);
    // Frame f carries f + 1 blocks on a roof that rises by one row a frame. In frame 5 the sixth
    // block spans 25 to 27 and still stands on the building, which ends at 28.
    for (int k = 0; k <= f; ++k) c.FillRect(x0 + 5 + k * 4, 10 - f, x0 + 7 + k * 4, 16 - f, {120, 90, 50});
    c.Line(x0 + 30, 4, x0 + 30, 28, 1, kInk);
    c.FillRect(x0 + 30, 4, x0 + 34, 8, {200, 40, 40});
  });
  const Rgb improvements[3] = {{90, 90, 160}, {160, 60, 60}, {60, 140, 90}};
  const char* names[3] = {"bank.bmp", "embassy.bmp", "merchant.bmp"};
  for (int i = 0; i < 3; ++i) {
    ok &= WriteStrip(ctx, kBuildingsDir + names[i], 30, 30, 6, [&](RgbCanvas& c, int x0, int f) {
      // Two frames belong to each style: the even one is a marked plot with a sign, the odd one
      // the finished building. Frame 3 is thus the southern building.
      const Style& s = kStyles[f / 2];
      if (f % 2 == 0) {
        c.FrameRect(x0 + 4, 18, x0 + 26, 28, Shade(s.roof, 0.8));
        c.Line(x0 + 15, 10, x0 + 15, 18, 1, kInk);
        c.FillRect(x0 + 11, 8, x0 + 20, 13, improvements[i]);
        return;
      }
      House(c, x0, 30, 30, 2, s);
      // The coloured board is the same one the plot's sign carries. It lies over the roof tip,
      // which House puts at row 4 here, so it must be painted after the house.
      c.FillRect(x0 + 11, 2, x0 + 20, 6, improvements[i]);
    });
  }
  return ok;
}

void Church(RgbCanvas& c, int x0, int w, int h, int size, int faith) {
  const Rgb wall = faith == 2 ? Rgb{235, 225, 200} : Rgb{200, 195, 185};
  const int body = 8 + size;
  // Body and spire both grow with size. At size 10 in a cell of 46 rows the body starts at row 24,
  // the spire is 16 high and its point 8 more, which ends exactly at row 0. A larger size needs a
  // higher cell.
  const int top = h - 4 - body;
  c.FillRect(x0 + w / 2 - body / 2 - 2, top, x0 + w / 2 + body / 2 + 2, h - 2, wall);
  c.FrameRect(x0 + w / 2 - body / 2 - 2, top, x0 + w / 2 + body / 2 + 2, h - 2, kInk);
  const int spire = 6 + size;
  if (faith == 0) {
    c.FillRect(x0 + w / 2 - 3, top - spire, x0 + w / 2 + 3, top, wall);
    c.Polygon({{x0 + w / 2.0 - 4, double(top - spire)}, {x0 + w / 2.0, double(top - spire - 8)}, {x0 + w / 2.0 + 4, double(top - spire)}}, {90, 90, 110});
  } else if (faith == 1) {
    c.Disc(x0 + w / 2.0, top - 2, 5 + size / 3.0, {60, 130, 90});
    c.Line(x0 + w / 2.0, top - 8 - size / 3.0, x0 + w / 2.0, top - 14 - size / 3.0, 1.5, kGold);
  } else {
    c.Disc(x0 + w / 2.0, top - 1, 5 + size / 3.0, {220, 210, 170});
    c.FillRect(x0 + w - 6, top - spire - 4, x0 + w - 3, h - 2, wall);
  }
}

bool WriteChurches(Context& ctx) {
  // The place in this list is the faith number that Church tests, so the order of the files and
  // the branches in Church have to change together.
  const char* files[3] = {"church.bmp", "orthodoxchurches.bmp", "muslimmosques.bmp"};
  bool ok = true;
  for (int faith = 0; faith < 3; ++faith) {
    ok &= WriteStrip(ctx, kBuildingsDir + files[faith], 34, 46, 11,
                     [&](RgbCanvas& c, int x0, int f) { Church(c, x0, 34, 46, f, faith); });
  }
  return ok;
}

bool WriteSiegeAndBlockade(Context& ctx) {
  bool ok = WriteStrip(ctx, kBuildingsDir + "blockade.bmp", 30, 24, 1, [](RgbCanvas& c, int x0, int) {
    c.Polygon({{x0 + 4.0, 16.0}, {x0 + 26.0, 16.0}, {x0 + 22.0, 21.0}, {x0 + 8.0, 21.0}}, {70, 45, 25});
    c.Line(x0 + 15, 3, x0 + 15, 16, 1.5, kInk);
    c.Polygon({{x0 + 16.0, 4.0}, {x0 + 25.0, 14.0}, {x0 + 16.0, 14.0}}, {30, 30, 30});
  });
  ok &= WriteStrip(ctx, kBuildingsDir + "siege.bmp", 36, 24, 1, [](RgbCanvas& c, int x0, int) {
    for (int k = 0; k < 2; ++k) c.Polygon({{x0 + 8.0 + k * 14, 6.0}, {x0 + 1.0 + k * 14, 20.0}, {x0 + 15.0 + k * 14, 20.0}}, {230, 225, 205});
    c.Line(x0 + 24, 18, x0 + 34, 14, 3, {40, 40, 40});
  });
  return ok;
}

// --- window pieces -------------------------------------------------------------------

bool WriteWindowPieces(Context& ctx) {
  const std::string dir = "gfx\\interface\\";
  // The goods plate: a banner across the townscape's top that carries the
  // income (at 22), the goods picture (at 30) and the production (at 101).
  bool ok = WriteStrip(ctx, dir + "crest.bmp", 112, 34, 1, [](RgbCanvas& c, int x0, int) {
    c.Polygon({{x0 + 2.0, 2.0}, {x0 + 110.0, 2.0}, {x0 + 104.0, 17.0}, {x0 + 110.0, 32.0}, {x0 + 2.0, 32.0}, {x0 + 8.0, 17.0}},
              {120, 90, 40});
    c.Polygon({{x0 + 5.0, 4.0}, {x0 + 107.0, 4.0}, {x0 + 101.0, 17.0}, {x0 + 107.0, 30.0}, {x0 + 5.0, 30.0}, {x0 + 11.0, 17.0}},
              {90, 62, 30});
  });
  ok &= WriteStrip(ctx, dir + "anim_puls.bmp", 24, 24, 16, [](RgbCanvas& c, int x0, int f) {
    // Half a sine wave takes t from 0 in frame 0 to 1 in frame 8 and back to about 0.2 in frame
    // 15, so the strip can repeat without a jump. The ring keeps its width of 2 and grows to
    // radius 11, just inside the cell.
    const double t = std::sin(kPiwPi * f / 16.0);
    c.Ring(x0 + 12, 12, 6 + 5 * t, 4 + 5 * t, Mix({120, 20, 10}, {255, 80, 40}, t));
  });
  RgbCanvas banner(224, 6, kKeyGreen);
  banner.FillRect(0, 0, 224, 6, Shade(kGold, 0.7));
  banner.FillRect(0, 2, 224, 4, {240, 210, 120});
  ok &= WriteBmp24(ctx.Out(dir + "sidebar_banner2.bmp"), banner);
  RgbCanvas box(196, 100, {60, 40, 20});
  box.FrameRect(0, 0, 196, 100, kGold);
  box.FrameRect(2, 2, 194, 98, Shade(kGold, 0.6));
  ok &= WriteBmp24(ctx.Out(dir + "msgbox_empty_province.bmp"), box);
  for (int side = 0; side < 2; ++side) {
    RgbCanvas lock(18, 22, kKeyGreen);
    // The ring is drawn first because the body of the lock then covers its lower part and leaves
    // only the arch as a shackle.
    lock.Ring(9, 8, 6, 4, {80, 80, 90});
    lock.FillRect(2, 9, 16, 21, side ? Rgb{190, 160, 60} : Rgb{170, 140, 50});
    lock.FrameRect(2, 9, 16, 21, kInk);
    lock.Disc(9, 14, 2, kInk);
    ok &= WriteBmp24(ctx.Out(dir + (side ? "piw_lock_right.bmp" : "piw_lock_left.bmp")), lock);
  }
  RgbCanvas panel(178, 236, {70, 48, 24});
  panel.FrameRect(0, 0, 178, 236, kGold);
  panel.FrameRect(2, 2, 176, 234, Shade(kGold, 0.6));
  ok &= WriteBmp24(ctx.Out(dir + "bg_buildmanufact.bmp"), panel);
  const Rgb facilities[5] = {{200, 80, 160}, {120, 120, 130}, {70, 110, 170}, {200, 200, 90}, {170, 110, 60}};
  const char* files[5] = {"btn_arts.bmp", "btn_weapons.bmp", "btn_naval.bmp", "btn_refinery.bmp", "btn_manufgoods.bmp"};
  for (int i = 0; i < 5; ++i) {
    ok &= WriteStrip(ctx, dir + files[i], 32, 32, 4, [&](RgbCanvas& c, int x0, int f) {
      // Frame 0 has the plain colour, 1 a lighter one, 2 a darker one and 3 is grey whatever the
      // facility. The sliders' step button further down keeps the same order.
      const double light = f == 1 ? 1.2 : f == 2 ? 0.8 : 1.0;
      const Rgb face = f == 3 ? Rgb{110, 110, 110} : Shade(facilities[i], light);
      c.FillRect(x0 + 1, 1, x0 + 31, 31, Shade(face, 0.6));
      c.FillRect(x0 + 3, 3, x0 + 29, 29, face);
      c.Disc(x0 + 16, 16, 7, f == 3 ? Rgb{80, 80, 80} : Rgb{250, 240, 210});
    });
  }
  // The foreign province window: six income levels (a growing stack of coins)
  // and the centre-of-trade icon.
  ok &= WriteStrip(ctx, dir + "anim_value.bmp", 40, 44, 6, [](RgbCanvas& c, int x0, int f) {
    // Each level adds two coins, each 3 rows above the last. Level 5 stacks ten, with the top one
    // at row 11. Level 0 runs the loop no times and gets an empty ring instead.
    for (int k = 0; k < f * 2; ++k) {
      c.FillRect(x0 + 8, 38 - k * 3, x0 + 32, 41 - k * 3, {230, 190, 60});
      c.FrameRect(x0 + 8, 38 - k * 3, x0 + 32, 41 - k * 3, {140, 100, 20});
    }
    if (f == 0) c.Ring(x0 + 20, 36, 6, 5, {140, 100, 20});
  });
  ok &= WriteStrip(ctx, dir + "cot.bmp", 32, 32, 1, [](RgbCanvas& c, int x0, int) {
    c.Disc(x0 + 16, 16, 13, {240, 210, 120});
    c.Ring(x0 + 16, 16, 13, 11, {140, 100, 20});
    c.Line(x0 + 9, 12, x0 + 23, 12, 2, kInk);
    c.Line(x0 + 16, 8, x0 + 16, 24, 2, kInk);
    c.Line(x0 + 9, 12, x0 + 7, 19, 1, kInk);
    c.Line(x0 + 23, 12, x0 + 25, 19, 1, kInk);
  });
  // This picture is nothing but the key colour.
  RgbCanvas empty(8, 8, kKeyGreen);
  ok &= WriteBmp24(ctx.Out("gfx\\empty.bmp"), empty);
  // The sliders' step button (four looks) and their knob.
  ok &= WriteStrip(ctx, dir + "button area\\btn_slider.bmp", 16, 16, 4, [](RgbCanvas& c, int x0, int f) {
    const Rgb face = f == 3 ? Rgb{110, 110, 110} : f == 1 ? Rgb{240, 200, 90} : f == 2 ? Rgb{150, 110, 40} : kGold;
    c.FillRect(x0 + 1, 1, x0 + 15, 15, Shade(face, 0.6));
    c.FillRect(x0 + 2, 2, x0 + 14, 14, face);
  });
  ok &= WriteStrip(ctx, dir + "button area\\sprite_slider.bmp", 10, 18, 1, [](RgbCanvas& c, int x0, int) {
    c.FillRect(x0 + 1, 1, x0 + 9, 17, {200, 160, 60});
    c.FrameRect(x0 + 1, 1, x0 + 9, 17, kInk);
  });
  return ok;
}

// --- the sea zone ------------------------------------------------------------------

bool WriteSeaPictures(Context& ctx) {
  struct Sea {
    const char* file;
    Rgb top;
    Rgb bottom;
    int ice;
  };
  const Sea seas[] = {{"sziw_good.bmp", {120, 180, 220}, {40, 90, 150}, 0},
                      {"sziw_bad.bmp", {70, 80, 95}, {25, 40, 60}, 0},
                      {"iw_seaice.bmp", {60, 75, 95}, {20, 30, 45}, 1}};
  bool ok = true;
  for (const Sea& sea : seas) {
    // The brown fill stays visible as a border 8 pixels wide, since the loops paint only columns 8
    // to 215 and rows 8 to 335. The gold frame is drawn inside that border.
    RgbCanvas c(224, 344, {40, 25, 11});
    for (int y = 8; y < 336; ++y) {
      for (int x = 8; x < 216; ++x) {
        // The ripple changes the brightness by up to 8 percent and is left out down to row 120, so
        // the upper part stays a smooth blend.
        const double wave = 0.08 * std::sin(x / 7.0 + y / 3.0) * (y > 120 ? 1 : 0);
        Rgb water = Mix(sea.top, sea.bottom, (y - 8) / 328.0);
        // Ice floes: a smooth field cut at a level, thicker towards the foot.
        const double field = std::sin(x / 13.0) * std::cos(y / 9.0) + 0.6 * std::sin((x + 2 * y) / 21.0);
        // The level that the field must pass sinks with each row, from about 0.55 at row 141 to
        // -0.1 at row 335, so more of the field counts as ice further down.
        if (sea.ice && y > 140 && field > 0.55 - (y - 140) / 300.0) {
          water = Mix({225, 235, 245}, {170, 190, 210}, 0.5 + 0.5 * std::sin(x / 5.0 + y / 7.0));
        }
        c.Set(x, y, Shade(water, 1.0 + wave));
      }
    }
    c.FrameRect(6, 6, 218, 338, kGold);
    ok &= WriteBmp24(ctx.Out(std::string("gfx\\interface\\") + sea.file), c);
  }
  ok &= WriteStrip(ctx, "gfx\\interface\\storm.bmp", 160, 110, 3, [](RgbCanvas& c, int x0, int f) {
    for (int k = 0; k < 6; ++k) c.Disc(x0 + 20 + k * 24, 26 + (k % 2) * 8, 22, RgbOf(60 + k * 4, 62 + k * 4, 70 + k * 4));
    // The bolt starts at 40, 75 and 110 in the three frames, and its three strokes hang on this
    // one value, so they move together.
    const double bolt = 40 + f * 35;
    c.Line(x0 + bolt, 40, x0 + bolt - 10, 70, 2.5, {255, 250, 180});
    c.Line(x0 + bolt - 10, 70, x0 + bolt + 2, 72, 2.5, {255, 250, 180});
    c.Line(x0 + bolt + 2, 72, x0 + bolt - 12, 104, 2.5, {255, 250, 180});
    // The remainders spread thirty strokes over the cell, and each frame moves them 11 columns to
    // the right. Stroke 4 starts at 148, then 159, then wraps round to 10.
    for (int k = 0; k < 30; ++k) c.Line(x0 + (k * 37 + f * 11) % 160, 50 + (k * 13) % 50, x0 + (k * 37 + f * 11) % 160 - 3, 58 + (k * 13) % 50, 1, {170, 180, 200});
  });
  return ok;
}

// --- the purchase windows ------------------------------------------------------------

bool WriteArrows(Context& ctx) {
  const std::string dir = "gfx\\interface\\reorganisation\\";
  struct Arrow {
    const char* file;
    // The corners are given from the top left of one cell; the frame's offset is added when it is
    // drawn.
    std::vector<std::array<double, 2>> shape;
  };
  // The purchase windows lower an order with "btn_pil_upp" (the upper arrow
  // of a column) and raise it with "btn_pil_ner" (the lower one): each is
  // drawn pointing the way it moves the amount.
  const Arrow arrows[] = {{"btn_pil_upp.bmp", {{3, 4}, {21, 4}, {12, 17}}},
                          {"btn_pil_ner.bmp", {{12, 3}, {21, 16}, {3, 16}}},
                          {"btn_pil_left.bmp", {{4, 10}, {18, 2}, {18, 18}}},
                          {"btn_pil_right.bmp", {{20, 10}, {6, 2}, {6, 18}}}};
  bool ok = true;
  for (const Arrow& arrow : arrows) {
    ok &= WriteStrip(ctx, dir + arrow.file, 24, 20, 4, [&](RgbCanvas& c, int x0, int f) {
      // The corners are moved in a copy, because the table is shared by the four frames and their
      // offsets would otherwise add up.
      std::vector<std::array<double, 2>> shape = arrow.shape;
      // Frame 2 is set one pixel to the right instead of getting a colour of its own. The
      // rightmost corner, at 21, then lies at 22 and stays inside the 24 columns.
      for (auto& p : shape) p[0] += x0 + (f == 2 ? 1 : 0);
      const Rgb fill = f == 3 ? Rgb{110, 110, 110} : f == 1 ? Rgb{255, 225, 120} : kGold;
      c.Polygon(shape, fill);
    });
  }
  return ok;
}

// The figure is built around the middle of the head at x, y, and the feet are 22 rows lower. Kind
// 1 adds a mount, and from era 3 on the head gets a dark hat.
void Soldier(RgbCanvas& c, double x, double y, Rgb coat, int kind, int era) {
  if (kind == 1) {
    c.Polygon({{x - 9, y + 10}, {x + 9, y + 10}, {x + 7, y + 18}, {x - 7, y + 18}}, {110, 80, 50});
    c.Line(x - 6, y + 18, x - 6, y + 26, 1.5, {90, 60, 40});
    c.Line(x + 6, y + 18, x + 6, y + 26, 1.5, {90, 60, 40});
    // The mount is drawn with the y the caller gave, and only then is the rider lifted by 6. Doing
    // this earlier would lift both, and the rider would not sit any higher on the mount.
    y -= 6;
  }
  c.Disc(x, y, 3, {230, 190, 160});
  c.FillRect(int(x - 4), int(y + 3), int(x + 4), int(y + 13), coat);
  c.Line(x - 2, y + 13, x - 3, y + 22, 1.5, {60, 50, 40});
  c.Line(x + 2, y + 13, x + 3, y + 22, 1.5, {60, 50, 40});
  if (era >= 3) c.FillRect(int(x - 4), int(y - 4), int(x + 4), int(y - 2), kInk);
  // The weapon gets shorter with the era: its tip lies 7 rows above the middle of the head in era
  // 1 and 3 rows above it in era 5.
  c.Line(x + 5, y + 14, x + 5, y - 8 + era, 1, {150, 150, 160});
}

bool WriteTroops(Context& ctx) {
  const std::string dir = "gfx\\interface\\reorganisation\\";
  bool ok = true;
  // The picture column of "db\land.csv" is level / 11 for levels 0 to 52:
  // pictures 1 to 5.
  for (int era = 1; era <= 5; ++era) {
    // The weight goes 0, 0.25, 0.5, 0.75 and 1 over the five eras. Dividing by 4 as a whole number
    // would leave 0 for the first four.
    const Rgb coat = Mix({150, 40, 40}, {40, 60, 140}, (era - 1) / 4.0);
    RgbCanvas inf(52, 44, kKeyGreen), cav(52, 44, kKeyGreen), art(52, 44, kKeyGreen);
    for (int k = 0; k < 3; ++k) Soldier(inf, 12 + k * 14, 12 + (k % 2) * 4, coat, 0, era);
    Soldier(cav, 26, 14, coat, 1, era);
    art.Disc(18, 32, 8, {90, 60, 30});
    art.Ring(18, 32, 8, 6, kInk);
    // The barrel's muzzle rises by one row an era, from 19 to 15, while its breech stays at the
    // wheel.
    art.Line(18, 28, 44, 20 - era, 5, {60, 60, 70});
    Soldier(art, 40, 14, coat, 0, era);
    ok &= WriteBmp24(ctx.Out(dir + "infantry" + std::to_string(era) + ".bmp"), inf);
    ok &= WriteBmp24(ctx.Out(dir + "cavalry" + std::to_string(era) + ".bmp"), cav);
    ok &= WriteBmp24(ctx.Out(dir + "artillery" + std::to_string(era) + ".bmp"), art);
  }
  struct Ship {
    const char* file;
    int masts;
    bool oars;
  };
  for (const Ship& ship : {Ship{"warships.bmp", 3, false}, Ship{"galleys.bmp", 1, true}, Ship{"transports.bmp", 2, false}}) {
    RgbCanvas c(52, 44, kKeyGreen);
    c.Polygon({{4, 30}, {48, 30}, {42, 40}, {10, 40}}, {100, 65, 35});
    for (int m = 0; m < ship.masts; ++m) {
      // The masts are centred on column 26, 12 apart: one stands at 26, two at 20 and 32, three at
      // 14, 26 and 38. The 2.0 is needed, as whole-number division would put two masts at 26 and
      // 38.
      const double mx = 26 + (m - (ship.masts - 1) / 2.0) * 12;
      c.Line(mx, 6, mx, 30, 1.5, {70, 45, 20});
      c.Polygon({{mx - 6, 9}, {mx + 6, 9}, {mx + 5, 26}, {mx - 5, 26}}, {240, 235, 220});
    }
    if (ship.oars)
      for (int k = 0; k < 6; ++k) c.Line(10 + k * 6, 36, 6 + k * 6, 43, 1, kInk);
    ok &= WriteBmp24(ctx.Out(dir + ship.file), c);
  }
  return ok;
}

// The palettes the windows name: an even spread of colours.
bool WritePalettes(Context& ctx) {
  Palette256 p{};
  for (int i = 2; i < 256; ++i) {
    const int k = i - 2;
    // The index is read as a mixed number with 6 steps of red, 6 of green and 7 of blue. Entry 100
    // has k = 98 and becomes 102, 204, 84. That makes 252 colours, so the last two entries start
    // the series again. Entries 0 and 1 keep what p{} gives them.
    p[i] = {std::uint8_t((k % 6) * 51), std::uint8_t((k / 6 % 6) * 51), std::uint8_t((k / 36 % 7) * 42)};
  }
  bool ok = true;
  for (const char* name : {"piw.bmp", "piwbg_palette.bmp", "anim_puls_palette.bmp"}) {
    ok &= WritePaletteBitmap(ctx.Out(std::string("gfx\\palette\\") + name), p);
  }
  return ok;
}

bool Run(Context& ctx) {
  // The results are joined with &=, which still calls the next writer after a failure. One file
  // that cannot be written therefore does not hold back the others, but the step as a whole
  // reports false.
  bool ok = true;
  for (const LandLook& look : kLands) ok &= WriteLandscape(ctx, look);
  ok &= WriteCoast(ctx);
  ok &= WriteHouses(ctx);
  ok &= WriteTrees(ctx);
  ok &= WriteNatives(ctx);
  ok &= WriteBuildingButtons(ctx);
  ok &= WriteChurches(ctx);
  ok &= WriteSiegeAndBlockade(ctx);
  ok &= WriteWindowPieces(ctx);
  ok &= WriteSeaPictures(ctx);
  ok &= WriteArrows(ctx);
  ok &= WriteTroops(ctx);
  ok &= WritePalettes(ctx);
  return ok;
}

// Setting up this constant is what enters Run in the list of steps, since nothing else in the file
// calls it. The number added to kOrderGraphics is the step's place in the order.
const bool registered = RegisterStep({"province window art", kOrderGraphics + 82, &Run});

}  // namespace
}  // namespace worldgen
