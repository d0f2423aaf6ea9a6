#include "SpriteArt.h"

#include <algorithm>
#include <cmath>

namespace worldgen {
namespace {

struct RampColours {
  Rgb dark, light;
};

// The fixed materials, from kSkin on.
constexpr std::array<RampColours, kRampCount - 2> kMaterials = {{
    {{110, 60, 35}, {250, 205, 165}},   // skin
    {{45, 50, 60}, {225, 230, 240}},    // metal
    {{50, 28, 12}, {190, 135, 80}},     // wood
    {{120, 110, 95}, {255, 252, 240}},  // cloth
    {{60, 58, 55}, {215, 210, 195}},    // stone
    {{80, 20, 12}, {235, 110, 70}},     // roof
    {{150, 20, 0}, {255, 245, 130}},    // fire
    {{40, 40, 45}, {235, 235, 235}},    // smoke
    {{15, 55, 15}, {150, 220, 90}},     // green
    {{95, 60, 5}, {255, 230, 110}},     // gold
    {{10, 35, 90}, {150, 205, 250}},    // water
    {{8, 8, 12}, {80, 75, 85}},         // dark
    {{150, 110, 55}, {250, 230, 170}},  // sand
    {{150, 170, 200}, {255, 255, 255}}, // snow
}};

Rgb Darken(Rgb c, double f) { return Mix({0, 0, 0}, c, f); }
Rgb Lighten(Rgb c, double f) { return Mix(c, {255, 255, 255}, f); }

Palette256 BuildSpritePalette(Rgb main, Rgb second) {
  Palette256 p{};
  auto fill = [&](int ramp, Rgb dark, Rgb light) {
    for (int i = 0; i < kRampSize; ++i) p[std::size_t(2 + ramp * kRampSize + i)] = Mix(dark, light, i / double(kRampSize - 1));
  };
  fill(kUniform, Darken(main, 0.35), Lighten(main, 0.45));
  fill(kFacing, Darken(second, 0.35), Lighten(second, 0.45));
  for (int r = kSkin; r < kRampCount; ++r) fill(r, kMaterials[std::size_t(r - kSkin)].dark, kMaterials[std::size_t(r - kSkin)].light);
  // The rest: a grey ramp, which the lighten and darken kinds read as levels.
  for (int i = 2 + kRampCount * kRampSize; i < 256; ++i) {
    const auto v = std::uint8_t(i);
    p[std::size_t(i)] = {v, v, v};
  }
  return p;
}

}  // namespace

std::uint8_t Shade(Ramp ramp, double t) {
  const int step = std::clamp(int(std::lround(t * (kRampSize - 1))), 0, kRampSize - 1);
  return std::uint8_t(2 + ramp * kRampSize + step);
}

const std::array<CultureLook, 19>& Cultures() {
  static const std::array<CultureLook, 19> cultures = {{
      {"eng", {200, 30, 35}, {245, 245, 245}, kEuropean},
      {"fra", {35, 70, 190}, {245, 225, 120}, kEuropean},
      {"hab", {245, 245, 240}, {200, 40, 40}, kEuropean},
      {"hol", {240, 130, 20}, {30, 60, 150}, kEuropean},
      {"por", {30, 120, 60}, {220, 30, 30}, kEuropean},
      {"pru", {40, 45, 70}, {235, 235, 235}, kEuropean},
      {"rus", {40, 140, 70}, {235, 210, 60}, kEuropean},
      {"spa", {235, 200, 30}, {190, 20, 30}, kEuropean},
      {"swe", {40, 110, 200}, {250, 210, 30}, kEuropean},
      {"tur", {30, 130, 80}, {200, 30, 30}, kEastern},
      {"ven", {130, 40, 120}, {240, 200, 70}, kEuropean},
      {"min", {240, 190, 40}, {170, 20, 20}, kAsian},
      {"azt", {30, 170, 170}, {220, 120, 30}, kMeso},
      {"hin", {245, 150, 40}, {35, 110, 50}, kAsian},
      {"chi", {200, 40, 30}, {250, 210, 60}, kAsian},
      {"ind", {150, 90, 45}, {60, 160, 200}, kNative},
      {"zul", {200, 170, 110}, {40, 40, 40}, kAfrican},
      {"mus", {20, 110, 40}, {240, 240, 240}, kEastern},
      {"reb", {70, 70, 70}, {200, 60, 40}, kEuropean},
  }};
  return cultures;
}

Palette256 CulturePalette(const CultureLook& culture) { return BuildSpritePalette(culture.main, culture.second); }

Palette256 NeutralPalette() { return BuildSpritePalette({90, 110, 140}, {245, 245, 245}); }

void Pen::Ellipse(double cx, double cy, double rx, double ry, std::uint8_t v) {
  for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
    for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Set(x, y, v);
    }
}

void Pen::Flag(double x, double y, double w, double h, double wave) {
  Line(x, y, x, y + h * 2.6, 1, Shade(kWood, 0.3));
  for (int i = 0; i < int(w); ++i) {
    const double dy = wave * std::sin(i * 0.9 + wave * 3);
    for (int j = 0; j < int(h); ++j) {
      const Ramp r = j < h / 2 ? kUniform : kFacing;
      Set(x + 1 + i, y + j + dy, Shade(r, 0.55 + 0.25 * std::sin(i * 0.9 + wave * 3)));
    }
  }
}

void MirrorFrames(IndexCanvas& canvas, int frameWidth) {
  for (int f = 0; f * frameWidth < canvas.Width(); ++f)
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < frameWidth / 2; ++x) {
        const int a = f * frameWidth + x, b = f * frameWidth + frameWidth - 1 - x;
        const std::uint8_t va = canvas.At(a, y);
        canvas.Set(a, y, canvas.At(b, y));
        canvas.Set(b, y, va);
      }
}

void Outline(IndexCanvas& canvas, int frameWidth) {
  const IndexCanvas before = canvas;
  const std::uint8_t ink = Shade(kDark, 0.0);
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      if (before.At(x, y) > kShadow) continue;
      const int frameLeft = x / frameWidth * frameWidth;
      bool touches = false;
      for (const auto [dx, dy] : {std::array<int, 2>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx < frameLeft || nx >= frameLeft + frameWidth || !before.Inside(nx, ny)) continue;
        if (before.At(nx, ny) > kShadow) touches = true;
      }
      if (touches) canvas.Set(x, y, ink);
    }
}

}  // namespace worldgen
