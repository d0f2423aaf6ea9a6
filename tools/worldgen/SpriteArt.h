#pragma once
// Shared by the map-sprite pictures: the sprite palettes (ramps of sixteen
// named materials, the first two in a culture's own colours), the nineteen
// cultures' colours, a pen that draws into one frame of a strip, and the
// finishing passes (mirroring a strip, outlining its shapes).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Raster.h"

namespace worldgen {

enum Ramp : int {
  kUniform,  // the culture's main colour
  kFacing,   // the culture's second colour
  kSkin,
  kMetal,
  kWood,
  kCloth,
  kStone,
  kRoof,
  kFire,
  kSmoke,
  kGreen,
  kGold,
  kWater,
  kDark,
  kSand,
  kSnow,
  kRampCount
};
inline constexpr int kRampSize = 14;

// The palette index of a material at a lightness from 0 (dark) to 1.
std::uint8_t Shade(Ramp ramp, double t);
inline constexpr std::uint8_t kClear = 0;
inline constexpr std::uint8_t kShadow = 1;

struct CultureLook {
  const char* key;  // the culture's name in sprite file names
  Rgb main;
  Rgb second;
  int style;  // settlement style, see SettlementStyle
};
enum SettlementStyle : int { kEuropean, kEastern, kAsian, kMeso, kNative, kAfrican };
const std::array<CultureLook, 19>& Cultures();

// The sprite palette with a culture's colours; the neutral one has blue-grey
// and white in their place.
Palette256 CulturePalette(const CultureLook& culture);
Palette256 NeutralPalette();

// Draws into frame f (of width w) of a strip: coordinates are the frame's.
class Pen {
 public:
  Pen(IndexCanvas& canvas, int frame, int frameWidth) : c_(canvas), ox_(frame * frameWidth) {}
  void Set(double x, double y, std::uint8_t v) { c_.Set(ox_ + int(x), int(y), v); }
  void Rect(double x0, double y0, double x1, double y1, std::uint8_t v) {
    c_.FillRect(ox_ + int(x0), int(y0), ox_ + int(x1), int(y1), v);
  }
  void Disc(double x, double y, double r, std::uint8_t v) { c_.Disc(ox_ + x, y, r, v); }
  void Ring(double x, double y, double outer, double inner, std::uint8_t v) { c_.Ring(ox_ + x, y, outer, inner, v); }
  void Line(double x0, double y0, double x1, double y1, double t, std::uint8_t v) {
    c_.Line(ox_ + x0, y0, ox_ + x1, y1, t, v);
  }
  void Poly(std::vector<std::array<double, 2>> points, std::uint8_t v) {
    for (auto& p : points) p[0] += ox_;
    c_.Polygon(points, v);
  }
  // A flat ellipse (shadows, hulls, puffs).
  void Ellipse(double cx, double cy, double rx, double ry, std::uint8_t v);
  // A two-stripe flag in the culture's colours, pole at x, top at y.
  void Flag(double x, double y, double w, double h, double wave);

 private:
  IndexCanvas& c_;
  int ox_;
};

// The icon of the goods f in their table order (0 nothing, 1 cloth ... 18
// wool), 24 pixels square, as the map and the year report show it.
void GoodsIcon(Pen& p, int f);

// Mirrors each frame of a strip left to right.
void MirrorFrames(IndexCanvas& canvas, int frameWidth);
// Gives every clear pixel that touches a drawn one (not shadow) in the same
// frame the darkest outline colour.
void Outline(IndexCanvas& canvas, int frameWidth);

}  // namespace worldgen
