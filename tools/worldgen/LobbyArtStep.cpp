// The lobbies' picture behind chat and players,
// "GFX\interface\frontend\bg_multiplayer.bmp": a harbour of the age at
// dusk, a walled town with its tower on the far shore and ships of several
// flags at anchor. Where the chat's lines and entry lie the scene is dimmed
// and its ripples flattened, so that white, yellow and green text reads on
// it. Everything is drawn by code.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

constexpr int kWidth = 392;
constexpr int kHeight = 220;
constexpr int kHorizon = 78;
// The chat box and its entry line, in the picture's own coordinates (the
// picture stands at (230, 366) on the screen).
constexpr int kTextLeft = 12;
constexpr int kTextTop = 20;
constexpr int kTextRight = 382;
constexpr int kTextBottom = 216;

void PaintSkyAndSea(RgbCanvas& c) {
  const Rgb skyTop{38, 44, 78}, skyLow{196, 132, 86};
  const Rgb seaFar{58, 74, 96}, seaNear{18, 30, 46};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (y < kHorizon) {
        c.Set(x, y, Mix(skyTop, skyLow, double(y) / kHorizon));
        continue;
      }
      const double depth = double(y - kHorizon) / (kHeight - kHorizon);
      Rgb sea = Mix(seaFar, seaNear, depth);
      // Ripples: short light streaks that widen towards the viewer.
      const double ripple = Hash01(x / (3 + int(depth * 9)), y / 2, 71);
      if (ripple > 0.93) sea = Mix(sea, skyLow, 0.35 * (1.0 - depth));
      c.Set(x, y, sea);
    }
}

void PaintTown(RgbCanvas& c) {
  const Rgb shore{54, 46, 44}, wall{86, 70, 62}, roof{112, 58, 44};
  std::vector<std::array<double, 2>> land = {{0, kHorizon}, {0, kHorizon - 10}, {60, kHorizon - 14},
                                             {140, kHorizon - 8}, {260, kHorizon - 12}, {392, kHorizon - 18},
                                             {392, kHorizon}};
  c.Polygon(land, shore);
  c.FillRect(150, kHorizon - 24, 300, kHorizon - 6, wall);  // the harbour wall
  for (int x = 154; x < 296; x += 14) {
    const int h = 8 + int(Hash01(x, 3, 73) * 14);
    c.FillRect(x, kHorizon - 24 - h, x + 10, kHorizon - 24, wall);
    c.Polygon({{double(x - 1), double(kHorizon - 24 - h)}, {double(x + 5), double(kHorizon - 30 - h)},
               {double(x + 11), double(kHorizon - 24 - h)}},
              roof);
  }
  c.FillRect(226, kHorizon - 60, 238, kHorizon - 24, wall);  // the tower
  c.Polygon({{224, double(kHorizon - 60)}, {232, double(kHorizon - 72)}, {240, double(kHorizon - 60)}}, roof);
  for (int i = 0; i < 6; ++i) c.Set(160 + 23 * i, kHorizon - 16, {250, 210, 120});  // lit windows
}

struct Ship {
  double x;
  double waterline;
  double scale;
  int masts;
  Rgb flag;
  Rgb cross;
};

// A carrack or caravel: a curved hull, masts with square sails, and the
// flag of its country at the main top.
void PaintShip(RgbCanvas& c, const Ship& s) {
  const Rgb hull{74, 46, 28}, sail{226, 214, 184}, mast{50, 34, 22};
  const double k = s.scale;
  const double len = 54 * k;
  c.Polygon({{s.x - len / 2 - 6 * k, s.waterline - 12 * k},
             {s.x + len / 2 + 8 * k, s.waterline - 14 * k},
             {s.x + len / 2 - 4 * k, s.waterline},
             {s.x - len / 2 + 4 * k, s.waterline}},
            hull);
  for (int m = 0; m < s.masts; ++m) {
    const double mx = s.x - len / 3 + m * (len / 3);
    const double top = s.waterline - (m == 1 ? 58 : 44) * k;
    c.Line(mx, s.waterline - 12 * k, mx, top, std::max(1.0, k * 1.6), mast);
    const double w = (m == 1 ? 18 : 13) * k;
    c.Polygon({{mx - w, top + 8 * k}, {mx + w, top + 8 * k}, {mx + w * 0.9, top + 26 * k}, {mx - w * 0.9, top + 26 * k}},
              sail);
    if (m != 1 && s.masts > 1) continue;
    c.FillRect(int(mx), int(top - 8 * k), int(mx + 12 * k), int(top), s.flag);
    c.FillRect(int(mx + 4 * k), int(top - 8 * k), int(mx + 6 * k), int(top), s.cross);
    c.FillRect(int(mx), int(top - 5 * k), int(mx + 12 * k), int(top - 3 * k), s.cross);
  }
}

// Dim and flatten the scene where the chat's text lies.
void CalmTextArea(RgbCanvas& c) {
  const Rgb calm{16, 24, 36};
  for (int y = kTextTop; y < kTextBottom; ++y)
    for (int x = kTextLeft; x < kTextRight; ++x) c.Set(x, y, Mix(c.At(x, y), calm, 0.7));
}

bool WriteLobbyPicture(Context& ctx) {
  RgbCanvas c(kWidth, kHeight, {});
  PaintSkyAndSea(c);
  PaintTown(c);
  const Ship ships[] = {
      {52, 118, 1.0, 3, {200, 30, 30}, {240, 240, 240}},   // a red flag with a white cross
      {330, 112, 0.9, 3, {240, 240, 240}, {190, 20, 30}},  // white with a red cross
      {150, 100, 0.55, 2, {230, 190, 30}, {180, 20, 20}},  // gold and red
      {262, 96, 0.45, 2, {30, 60, 160}, {240, 220, 80}},   // blue and gold
      {96, 200, 1.3, 3, {30, 120, 60}, {240, 240, 240}},   // green and white
      {300, 206, 1.2, 2, {230, 120, 30}, {40, 70, 160}},   // orange and blue
  };
  for (const Ship& ship : ships) PaintShip(c, ship);
  CalmTextArea(c);
  c.FrameRect(0, 0, kWidth, kHeight, {214, 170, 60});
  return WriteBmp24(ctx.Out("gfx\\interface\\frontend\\bg_multiplayer.bmp"), c);
}

const bool registered = RegisterStep({"lobby picture", kOrderGraphics + 61, &WriteLobbyPicture});

}  // namespace
}  // namespace worldgen
