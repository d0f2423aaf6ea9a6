// Cities and colonies by settlement style, fortification and size, and the
// single icons of the map: trade, ports, fires, sieges, building sites,
// manufactories, barracks and stability.
#include <cmath>

#include "SpriteArt.h"
#include "SpritePictures.h"

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTownWidth = 48;
constexpr int kTownHeight = 40;
constexpr int kIcon = 32;

// --- settlements -------------------------------------------------------------------

void House(Pen& p, double x, double base, double w, double h, int style, bool colony) {
  const std::uint8_t wall = colony ? Shade(kWood, 0.6) : style == kEastern ? Shade(kCloth, 0.9)
                            : style == kMeso ? Shade(kStone, 0.7) : style == kAfrican ? Shade(kSand, 0.5)
                                             : Shade(kCloth, 0.75);
  if (style == kNative && !colony) {  // a tipi
    p.Poly({{x, base}, {x + w, base}, {x + w / 2, base - h - 3}}, Shade(kCloth, 0.7));
    p.Line(x + w / 2, base - h - 3, x + w / 2 - 2, base - h - 6, 1, Shade(kWood, 0.3));
    p.Line(x + w / 2, base - h - 3, x + w / 2 + 2, base - h - 6, 1, Shade(kWood, 0.3));
    p.Poly({{x + w / 2 - 1.5, base}, {x + w / 2 + 1.5, base}, {x + w / 2, base - 4}}, Shade(kDark, 0.3));
    p.Line(x + 2, base - 3, x + w - 2, base - 3, 1, Shade(kUniform, 0.6));
    return;
  }
  if (style == kAfrican && !colony) {  // a round hut
    p.Rect(x, base - h * 0.6, x + w, base, wall);
    p.Poly({{x - 1.5, base - h * 0.6}, {x + w + 1.5, base - h * 0.6}, {x + w / 2, base - h - 3}}, Shade(kSand, 0.8));
    p.Rect(x + w / 2 - 1, base - 3, x + w / 2 + 1, base, Shade(kDark, 0.2));
    return;
  }
  p.Rect(x, base - h, x + w, base, wall);
  p.Rect(x + w / 2 - 1, base - 3, x + w / 2 + 1, base, Shade(kWood, 0.3));  // the door
  if (w > 6) p.Set(x + 1.5, base - h + 2, Shade(kGold, 0.9));               // a lit window
  if (colony) {
    p.Poly({{x - 1, base - h}, {x + w + 1, base - h}, {x + w / 2, base - h - 4}}, Shade(kWood, 0.3));
  } else if (style == kEastern || style == kMeso) {
    p.Rect(x - 0.5, base - h - 1, x + w + 0.5, base - h, Shade(style == kMeso ? kStone : kSand, 0.45));
  } else if (style == kAsian) {
    p.Poly({{x - 2.5, base - h + 0.5}, {x + w + 2.5, base - h + 0.5}, {x + w, base - h - 2.5}, {x, base - h - 2.5}},
           Shade(kDark, 0.55));
    p.Set(x - 2.5, base - h - 0.5, Shade(kDark, 0.55));
    p.Set(x + w + 2, base - h - 0.5, Shade(kDark, 0.55));
  } else {
    p.Poly({{x - 1, base - h}, {x + w + 1, base - h}, {x + w / 2, base - h - 5}}, Shade(kRoof, 0.55));
  }
}

// The town's landmark at its centre, by style.
void Landmark(Pen& p, int style, double x, double base) {
  switch (style) {
    case kEastern:  // a dome and a minaret
      p.Rect(x - 5, base - 9, x + 5, base, Shade(kCloth, 0.9));
      p.Disc(x, base - 9, 5, Shade(kGreen, 0.55));
      p.Line(x, base - 14, x, base - 17, 1, Shade(kGold, 0.9));
      p.Rect(x + 7, base - 20, x + 9, base, Shade(kCloth, 0.85));
      p.Poly({{x + 6.5, base - 20}, {x + 9.5, base - 20}, {x + 8, base - 24}}, Shade(kGreen, 0.5));
      return;
    case kAsian:  // a pagoda of three roofs
      for (int i = 0; i < 3; ++i) {
        const double y = base - i * 6, half = 7 - i * 1.8;
        p.Rect(x - half + 2, y - 5, x + half - 2, y, Shade(kRoof, 0.4));
        p.Poly({{x - half - 1, y - 4}, {x + half + 1, y - 4}, {x + half - 1, y - 7}, {x - half + 1, y - 7}}, Shade(kDark, 0.55));
      }
      p.Line(x, base - 21, x, base - 24, 1, Shade(kGold, 0.9));
      return;
    case kMeso:  // a stepped pyramid with a shrine
      for (int i = 0; i < 4; ++i) p.Rect(x - 9 + i * 2, base - 3 - i * 3, x + 9 - i * 2, base - i * 3, Shade(kStone, 0.75 - i * 0.08));
      p.Rect(x - 2, base - 15, x + 2, base - 12, Shade(kRoof, 0.5));
      p.Line(x, base - 12, x, base, 1, Shade(kStone, 0.35));
      return;
    case kNative:  // a longhouse
      p.Ellipse(x, base - 3, 9, 5, Shade(kWood, 0.55));
      p.Rect(x - 9, base - 3, x + 9, base, Shade(kWood, 0.55));
      p.Rect(x - 1, base - 3, x + 1, base, Shade(kDark, 0.2));
      return;
    case kAfrican:  // the chief's great hut
      p.Rect(x - 6, base - 6, x + 6, base, Shade(kSand, 0.5));
      p.Poly({{x - 8, base - 6}, {x + 8, base - 6}, {x, base - 16}}, Shade(kSand, 0.8));
      return;
    default:  // a church with a spire
      p.Rect(x - 4, base - 9, x + 6, base, Shade(kStone, 0.8));
      p.Poly({{x - 5, base - 9}, {x + 7, base - 9}, {x + 1, base - 13}}, Shade(kRoof, 0.45));
      p.Rect(x - 4, base - 16, x, base - 9, Shade(kStone, 0.7));
      p.Poly({{x - 5, base - 16}, {x + 1, base - 16}, {x - 2, base - 23}}, Shade(kMetal, 0.35));
      p.Line(x - 2, base - 23, x - 2, base - 26, 1, Shade(kGold, 0.9));
  }
}

// The fortification ring; the back half before the houses, the front after.
void Walls(Pen& p, int fort, bool front) {
  if (fort == 0) return;
  const double cx = 24, cy = 30, rx = 22, ry = 8;
  for (int i = 0; i < 120; ++i) {
    const double a = i * 2 * kPi / 120;
    const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
    if ((std::sin(a) > 0) != front) continue;
    if (fort == 1) {  // a palisade of stakes
      p.Line(x, y, x, y - 4, 1, Shade(kWood, 0.35 + 0.2 * (i % 2)));
    } else {
      p.Rect(x - 1, y - 5, x + 1, y, Shade(kStone, 0.6 + 0.15 * std::cos(a)));
      if (i % 4 == 0) p.Set(x, y - 6, Shade(kStone, 0.75));
    }
  }
  if (fort == 2 && front) {
    for (const double a : {0.5, 2.6}) {
      const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
      p.Rect(x - 2.5, y - 9, x + 2.5, y, Shade(kStone, 0.55));
      p.Rect(x - 3, y - 10, x + 3, y - 8, Shade(kStone, 0.75));
    }
  }
}

struct Spot {
  double x, base;
};
constexpr Spot kSpots[] = {{14, 24}, {30, 24}, {6, 30}, {36, 30}, {20, 32}, {11, 36}, {30, 36}};

}  // namespace

Strip SettlementStrip(bool colony, int style, int fort, int level) {
  Strip strip{IndexCanvas(kTownWidth * 2, kTownHeight, kClear), 2};
  const int houses = colony ? 1 + level : 1 + 2 * level;
  for (int f = 0; f < 2; ++f) {
    Pen p(strip.canvas, f, kTownWidth);
    p.Ellipse(24, 33, 22, 6, kShadow);
    Walls(p, fort, false);
    if (!colony && level >= 2) Landmark(p, style, 24, 27);
    if (!colony && level < 2) p.Flag(24, 6, 8, 5, f * 0.9);
    if (colony) p.Flag(22, 6, 8, 5, f * 0.9);
    for (int h = 0; h < houses && h < 7; ++h) {
      const Spot s = kSpots[h];
      const double size = colony ? 7 : 6 + level;
      House(p, s.x - size / 2, s.base, size, size * 0.8, colony ? kEuropean : style, colony);
    }
    if (!colony && level >= 2) p.Flag(34, 1, 8, 5, f * 0.9);
    Walls(p, fort, true);
  }
  Outline(strip.canvas, kTownWidth);
  return strip;
}

namespace {

// --- icons -------------------------------------------------------------------------

void Flames(Pen& p, double cx, double base, double size, int frame) {
  for (int i = 0; i < 3; ++i) {
    const double x = cx + (i - 1) * size * 0.35;
    const double h = size * (0.8 + 0.3 * std::sin(frame * 1.7 + i * 2.1));
    p.Poly({{x - size * 0.25, base}, {x + size * 0.25, base}, {x + 0.15 * size * std::sin(frame + i), base - h}},
           Shade(kFire, 0.55));
    p.Poly({{x - size * 0.12, base}, {x + size * 0.12, base}, {x, base - h * 0.6}}, Shade(kFire, 0.95));
  }
}

// A puff of smoke; for a lightening sprite its indexes are levels (the index
// over eight is how far toward white), else the smoke's own shades.
void Puff(Pen& p, double x, double y, double r, int frame, bool lighten) {
  const auto shade = [lighten](int l) { return lighten ? std::uint8_t(l * 8 + 2) : Shade(kSmoke, 0.5 + l * 0.04); };
  p.Disc(x, y - frame, r + frame * 0.8, shade(6));
  p.Disc(x + r * 0.6, y - frame - r * 0.5, r * 0.8 + frame * 0.6, shade(9));
  p.Disc(x - r * 0.4, y - frame - r * 0.8, r * 0.6 + frame * 0.5, shade(12));
}

void Crate(Pen& p, double x, double y, double s) {
  p.Rect(x, y - s, x + s, y, Shade(kWood, 0.6));
  p.Line(x, y - s, x + s, y, 1, Shade(kWood, 0.35));
}

void Barrel(Pen& p, double x, double y) {
  p.Ellipse(x, y - 3, 2.5, 3, Shade(kWood, 0.5));
  p.Line(x - 2.5, y - 3, x + 2.5, y - 3, 1, Shade(kMetal, 0.4));
}

void Building(Pen& p, double x0, double x1, double base, double h, Ramp roof) {
  p.Rect(x0, base - h, x1, base, Shade(kStone, 0.75));
  p.Poly({{x0 - 1.5, base - h}, {x1 + 1.5, base - h}, {(x0 + x1) / 2, base - h - 6}}, Shade(roof, 0.5));
  p.Rect((x0 + x1) / 2 - 1.5, base - 5, (x0 + x1) / 2 + 1.5, base, Shade(kWood, 0.3));
}

void ManufactoryEmblem(Pen& p, const std::string& kind) {
  const double cx = 22, cy = 10;
  p.Disc(cx, cy, 6.5, Shade(kCloth, 0.95));
  p.Disc(cx, cy, 5.5, Shade(kCloth, 0.8));
  if (kind == "horse") {
    p.Line(cx - 3, cy + 3, cx - 3, cy - 2, 1.6, Shade(kMetal, 0.4));
    p.Line(cx + 3, cy + 3, cx + 3, cy - 2, 1.6, Shade(kMetal, 0.4));
    p.Line(cx - 3, cy - 2, cx + 3, cy - 2, 1.6, Shade(kMetal, 0.4));
  } else if (kind == "ship") {
    p.Poly({{cx - 5, cy + 1}, {cx + 5, cy + 1}, {cx + 3, cy + 4}, {cx - 3, cy + 4}}, Shade(kWood, 0.4));
    p.Line(cx, cy - 5, cx, cy + 1, 1, Shade(kWood, 0.3));
    p.Poly({{cx + 1, cy - 4}, {cx + 4, cy}, {cx + 1, cy}}, Shade(kCloth, 0.5));
  } else if (kind == "wagon") {
    p.Disc(cx, cy, 4.5, Shade(kWood, 0.4));
    p.Disc(cx, cy, 3.2, Shade(kCloth, 0.8));
    p.Line(cx - 4, cy, cx + 4, cy, 1, Shade(kWood, 0.4));
    p.Line(cx, cy - 4, cx, cy + 4, 1, Shade(kWood, 0.4));
  } else if (kind == "goods") {
    p.Rect(cx - 4, cy - 3, cx + 4, cy + 4, Shade(kSand, 0.6));
    p.Line(cx - 4, cy, cx + 4, cy, 1, Shade(kWood, 0.3));
    p.Line(cx, cy - 3, cx, cy + 4, 1, Shade(kWood, 0.3));
  } else if (kind == "arts") {
    p.Ellipse(cx, cy, 5, 3.8, Shade(kWood, 0.75));
    p.Set(cx - 2, cy - 1, Shade(kRoof, 0.7));
    p.Set(cx, cy - 2, Shade(kWater, 0.6));
    p.Set(cx + 2, cy - 1, Shade(kGreen, 0.6));
    p.Set(cx + 1, cy + 1, Shade(kGold, 0.9));
  } else if (kind == "weap") {
    p.Line(cx - 4, cy - 4, cx + 4, cy + 4, 1.4, Shade(kMetal, 0.6));
    p.Line(cx + 4, cy - 4, cx - 4, cy + 4, 1.4, Shade(kMetal, 0.6));
    p.Line(cx - 4, cy + 2, cx - 2, cy + 4, 1, Shade(kGold, 0.8));
    p.Line(cx + 4, cy + 2, cx + 2, cy + 4, 1, Shade(kGold, 0.8));
  } else if (kind == "wine") {
    p.Rect(cx - 1.5, cy - 1, cx + 1.5, cy + 5, Shade(kGreen, 0.3));
    p.Rect(cx - 0.5, cy - 4, cx + 0.5, cy - 1, Shade(kGreen, 0.3));
    for (const auto& [gx, gy] : {std::array<double, 2>{3, -2}, {4.5, 0}, {3.5, 2}}) p.Disc(cx + gx, cy + gy, 1.2, Shade(kUniform, 0.2));
  } else {  // naval: an anchor
    p.Line(cx, cy - 4, cx, cy + 4, 1.2, Shade(kMetal, 0.35));
    p.Line(cx - 2.5, cy - 2.5, cx + 2.5, cy - 2.5, 1, Shade(kMetal, 0.35));
    p.Line(cx - 4, cy + 2, cx, cy + 4.5, 1, Shade(kMetal, 0.35));
    p.Line(cx + 4, cy + 2, cx, cy + 4.5, 1, Shade(kMetal, 0.35));
  }
}

void Arrow(Pen& p, double x0, double y0, double x1, double y1, std::uint8_t v) {
  p.Line(x0, y0, x1, y1, 1.6, v);
  const double a = std::atan2(y1 - y0, x1 - x0);
  p.Poly({{x1 + 3 * std::cos(a), y1 + 3 * std::sin(a)},
          {x1 + 3 * std::cos(a + 2.3), y1 + 3 * std::sin(a + 2.3)},
          {x1 + 3 * std::cos(a - 2.3), y1 + 3 * std::sin(a - 2.3)}},
         v);
}

void DrawIcon(Pen& p, const std::string& what, int level, int frame) {
  if (what == "fire") {
    Flames(p, 16, 28, 6 + level * 4, frame);
    return;
  }
  if (what == "smoke") {
    Puff(p, 14, 22, 4, frame, true);
    return;
  }
  p.Ellipse(16, 28, 13, 3, kShadow);
  if (what == "tpost") {
    Building(p, 6, 22, 27, 8, kWood);
    Barrel(p, 25, 28);
    if (level >= 2) Crate(p, 2, 28, 4);
    if (level >= 3) Barrel(p, 29, 28);
    p.Flag(14, 2, 7, 4, frame * 0.8);
  } else if (what == "cot") {
    for (int i = 0; i < 4; ++i) p.Rect(5 + i * 6, 10, 11 + i * 6, 14, Shade(i % 2 ? kCloth : kUniform, 0.7));
    p.Line(6, 14, 6, 27, 1, Shade(kWood, 0.35));
    p.Line(27, 14, 27, 27, 1, Shade(kWood, 0.35));
    p.Rect(7, 20, 26, 23, Shade(kWood, 0.55));
    for (int s = 0; s < level + 1; ++s)
      for (int c = 0; c < 3; ++c) p.Ellipse(10 + s * 5, 19 - c * 1.5, 2, 1, Shade(kGold, 0.9 - c * 0.1));
  } else if (what == "port" || what == "blockade") {
    p.Rect(2, 24, 30, 29, Shade(kWater, 0.55));
    p.Rect(4, 20, 24, 23, Shade(kWood, 0.6));
    for (int x = 5; x < 24; x += 5) p.Line(x, 23, x, 28, 1, Shade(kWood, 0.3));
    p.Line(22, 20, 22, 4, 1.5, Shade(kWood, 0.35));
    p.Line(22, 4, 30, 8, 1.2, Shade(kWood, 0.35));
    p.Line(30, 8, 30, 15, 1, Shade(kDark, 0.4));
    Crate(p, 28, 18, 4);
    Barrel(p, 8, 20);
    if (what == "blockade") {
      p.Line(3, 6, 17, 20, 2.5, Shade(kRoof, 0.45));
      p.Line(17, 6, 3, 20, 2.5, Shade(kRoof, 0.45));
    }
  } else if (what == "shipyard") {
    p.Line(2, 27, 30, 22, 1.5, Shade(kWood, 0.3));
    for (int i = 0; i < 6; ++i) {
      const double x = 6 + i * 4;
      p.Line(x, 26 - i * 0.7, x - 1, 14 + std::abs(i - 2.5), 1.2, Shade(kWood, 0.6));
    }
    p.Line(5, 16, 27, 15, 1, Shade(kWood, 0.6));
    p.Line(29, 22, 29, 3, 1.2, Shade(kWood, 0.35));
    p.Line(29, 3, 18, 6, 1, Shade(kWood, 0.35));
  } else if (what == "siegetower") {
    p.Poly({{9, 27}, {23, 27}, {21, 5}, {11, 5}}, Shade(kWood, 0.55));
    for (int y = 9; y < 27; y += 5) p.Line(10, y, 22, y, 1, Shade(kWood, 0.3));
    p.Rect(11, 3, 21, 6, Shade(kWood, 0.4));
    p.Disc(11, 27, 3, Shade(kWood, 0.3));
    p.Disc(21, 27, 3, Shade(kWood, 0.3));
    p.Flag(16, 0, 6, 3, frame * 0.8);
  } else if (what == "build") {
    p.Rect(6, 20, 20, 28, Shade(kStone, 0.7));
    for (int x = 4; x <= 22; x += 6) p.Line(x, 28, x, 10, 1, Shade(kWood, 0.45));
    for (int y = 13; y <= 25; y += 6) p.Line(4, y, 22, y, 1, Shade(kWood, 0.45));
    p.Line(26, 28, 26, 4, 1.3, Shade(kWood, 0.35));
    p.Line(26, 4, 14, 7, 1, Shade(kWood, 0.35));
    p.Line(14, 7, 14, 11 + frame, 1, Shade(kDark, 0.4));
    p.Rect(12, 11 + frame, 16, 14 + frame, Shade(kStone, 0.55));
  } else if (what == "loot") {
    Crate(p, 7, 27, 7);
    p.Line(16, 27, 22, 21, 1.5, Shade(kWood, 0.5));
    for (int i = 0; i < 5; ++i) p.Disc(18 + i * 2.3, 27 - (i % 2), 1.3, Shade(kGold, 0.9));
    Flames(p, 10, 20, 7, frame);
  } else if (what == "strait") {
    for (int i = 0; i < 3; ++i)
      for (int x = 3; x < 29; ++x) p.Set(x, 12 + i * 5 + std::sin(x * 0.8 + i) * 1.2, Shade(kWater, 0.6));
    Arrow(p, 16, 20, 16, 4, Shade(kGold, 0.85));
    Arrow(p, 16, 12, 16, 28, Shade(kGold, 0.85));
  } else if (what == "barrack") {
    p.Rect(3, 19, 29, 28, Shade(kStone, 0.75));
    p.Rect(2, 16, 30, 19, Shade(kRoof, 0.5));
    for (int x = 6; x < 28; x += 5) p.Rect(x, 22, x + 2, 25, Shade(kDark, 0.25));
    p.Flag(16, 2, 8, 5, frame * 0.8);
    p.Line(8, 15, 14, 8, 1, Shade(kWood, 0.4));
    p.Line(14, 15, 8, 8, 1, Shade(kWood, 0.4));
  } else if (what == "stability") {
    p.Poly({{7, 4}, {25, 4}, {25, 16}, {16, 28}, {7, 16}}, Shade(kCloth, 0.85));
    const Ramp r = level > 0 ? kGreen : level < 0 ? kRoof : kMetal;
    if (level == 0) p.Rect(10, 13, 22, 16, Shade(r, 0.45));
    for (int i = 0; i < std::abs(level); ++i) {
      const double y = 9 + i * 5.5;
      if (level > 0) p.Poly({{10, y + 4}, {22, y + 4}, {16, y}}, Shade(r, 0.45));
      else p.Poly({{10, y}, {22, y}, {16, y + 4}}, Shade(r, 0.45));
    }
  } else if (what.rfind("manu-", 0) == 0) {
    Building(p, 3, 18, 28, 10, kRoof);
    p.Rect(5, 6, 8, 16, Shade(kStone, 0.5));
    Puff(p, 6, 5, 1.5, frame, false);
    ManufactoryEmblem(p, what.substr(5));
  }
}

int IconFrames(const std::string& what) {
  if (what == "fire" || what == "smoke") return 4;
  if (what == "stability") return 7;
  if (what == "tpost" || what == "siegetower" || what == "build" || what == "loot" || what == "barrack" ||
      what.rfind("manu-", 0) == 0)
    return 2;
  return 1;
}

}  // namespace

Strip IconStrip(const std::string& what, int level) {
  const int frames = IconFrames(what);
  Strip strip{IndexCanvas(kIcon * frames, kIcon, kClear), frames};
  for (int f = 0; f < frames; ++f) {
    Pen p(strip.canvas, f, kIcon);
    // The stability strip shows the steps -3 to +3, one a frame.
    DrawIcon(p, what, what == "stability" ? f - 3 : level, f);
  }
  if (what != "smoke") Outline(strip.canvas, kIcon);
  return strip;
}

}  // namespace worldgen
