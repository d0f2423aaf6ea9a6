// The natives' map pictures: for a small people its band (a warrior and a
// villager) and, behind them, its camp of one dwelling by the fire; for a
// larger one a village behind its fence, in the building
// ways of the natives' lands: round thatched huts and a chief's hall in the
// Caribbean and the Americas to the south, bark wigwams and a longhouse in a
// palisade to the north, beehive huts round a cattle pen in Africa, houses on
// stilts under saddle roofs in India and the islands, thatched A-frames and a
// raised store in the Far East, and hide tents by a low stone hut elsewhere.
// The fire flickers over four frames.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SpriteArt.h"
#include "SpritePictures.h"

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFrames = 4;

// --- dwellings ----------------------------------------------------------------------

// The upper half of an ellipse standing on its base line.
void Dome(Pen& p, double cx, double base, double rx, double ry, std::uint8_t v) {
  std::vector<std::array<double, 2>> points;
  for (int i = 0; i <= 12; ++i) {
    const double a = kPi * i / 12;
    points.push_back({cx + rx * std::cos(a), base - ry * std::sin(a)});
  }
  p.Poly(std::move(points), v);
}

// A round hut with a tall cone of thatch (a bohio).
void ConeHut(Pen& p, double cx, double base, double r) {
  p.Rect(cx - r, base - r * 0.9, cx + r, base, Shade(kWood, 0.55));
  p.Poly({{cx - r - 1.5, base - r * 0.9}, {cx + r + 1.5, base - r * 0.9}, {cx, base - r * 2.9}}, Shade(kSand, 0.7));
  p.Line(cx - r * 0.5, base - r * 1.4, cx + r * 0.5, base - r * 1.4, 1, Shade(kSand, 0.45));
  p.Rect(cx - 1, base - 3, cx + 1, base, Shade(kDark, 0.25));
}

// A long hall with a ridged thatch roof (the chief's caney).
void Hall(Pen& p, double x0, double x1, double base, double h) {
  p.Rect(x0, base - h, x1, base, Shade(kWood, 0.5));
  p.Poly({{x0 - 2, base - h}, {x1 + 2, base - h}, {x1 - 2, base - h - 5}, {x0 + 2, base - h - 5}}, Shade(kSand, 0.75));
  p.Rect((x0 + x1) / 2 - 1.5, base - 4, (x0 + x1) / 2 + 1.5, base, Shade(kDark, 0.2));
}

// A dome of bark over bent poles (a wigwam).
void Wigwam(Pen& p, double cx, double base, double r) {
  Dome(p, cx, base, r, r * 1.2, Shade(kWood, 0.75));
  p.Line(cx - r * 0.8, base - r * 0.6, cx + r * 0.8, base - r * 0.6, 1, Shade(kWood, 0.5));
  p.Rect(cx - 1, base - 3, cx + 1, base, Shade(kDark, 0.2));
}

// A longhouse: a long barrel of bark with a smoke hole.
void Longhouse(Pen& p, double x0, double x1, double base, double h) {
  p.Rect(x0, base - h * 0.55, x1, base, Shade(kStone, 0.55));
  Dome(p, (x0 + x1) / 2, base - h * 0.55, (x1 - x0) / 2, h * 0.45, Shade(kStone, 0.55));
  for (double x = x0 + 3; x < x1 - 1; x += 4) p.Line(x, base - h * 0.8, x, base, 1, Shade(kStone, 0.4));
  p.Rect(x0 + 1, base - 4, x0 + 3, base, Shade(kDark, 0.2));
  p.Set((x0 + x1) / 2, base - h - 0.5, Shade(kDark, 0.4));
}

// A beehive hut of grass.
void BeehiveHut(Pen& p, double cx, double base, double r) {
  Dome(p, cx, base, r, r * 1.5, Shade(kSand, 0.62));
  p.Line(cx - r * 0.85, base - r * 0.7, cx + r * 0.85, base - r * 0.7, 1, Shade(kSand, 0.42));
  p.Line(cx - r * 0.5, base - r * 1.2, cx + r * 0.5, base - r * 1.2, 1, Shade(kSand, 0.42));
  p.Rect(cx - 1, base - 3, cx + 1, base, Shade(kDark, 0.2));
}

// A house on stilts under a saddle roof whose ends sweep up.
void StiltHouse(Pen& p, double cx, double base, double w) {
  const double floor = base - 4;
  for (const double x : {cx - w / 2 + 1, cx, cx + w / 2 - 1}) p.Line(x, floor, x, base, 1, Shade(kWood, 0.35));
  p.Rect(cx - w / 2, floor - 5, cx + w / 2, floor, Shade(kWood, 0.6));
  p.Poly({{cx - w / 2 - 3, floor - 11}, {cx, floor - 7}, {cx + w / 2 + 3, floor - 11}, {cx + w / 2, floor - 5},
          {cx - w / 2, floor - 5}},
         Shade(kSand, 0.55));
  p.Line(cx - 1, floor - 4, cx + 1, base, 1, Shade(kWood, 0.3));  // the ladder
}

// A thatch A-frame that reaches the ground.
void AFrame(Pen& p, double cx, double base, double w) {
  p.Poly({{cx - w / 2, base}, {cx + w / 2, base}, {cx, base - w * 0.9}}, Shade(kSand, 0.58));
  p.Line(cx, base - w * 0.9, cx, base - w * 0.9 - 2, 1, Shade(kWood, 0.3));
  p.Poly({{cx - 1.5, base}, {cx + 1.5, base}, {cx, base - 4}}, Shade(kDark, 0.25));
}

// A store raised on four posts against damp and beasts.
void RaisedStore(Pen& p, double cx, double base) {
  for (const double x : {cx - 3, cx + 3}) p.Line(x, base - 6, x, base, 1, Shade(kWood, 0.35));
  p.Rect(cx - 4, base - 10, cx + 4, base - 6, Shade(kWood, 0.6));
  p.Poly({{cx - 5.5, base - 10}, {cx + 5.5, base - 10}, {cx, base - 15}}, Shade(kSand, 0.5));
}

// A conical tent of hides.
void HideTent(Pen& p, double cx, double base, double w) {
  p.Poly({{cx - w / 2, base}, {cx + w / 2, base}, {cx, base - w}}, Shade(kCloth, 0.62));
  p.Line(cx, base - w, cx - 2, base - w - 3, 1, Shade(kWood, 0.3));
  p.Line(cx, base - w, cx + 2, base - w - 3, 1, Shade(kWood, 0.3));
  p.Poly({{cx - 1.5, base}, {cx + 1.5, base}, {cx, base - 4}}, Shade(kDark, 0.3));
}

// A low hut of dry stone with a flat roof of branches.
void StoneHut(Pen& p, double x0, double x1, double base, double h) {
  p.Rect(x0, base - h, x1, base, Shade(kStone, 0.6));
  for (double x = x0 + 1; x < x1; x += 3) p.Set(x, base - h / 2, Shade(kStone, 0.4));
  p.Rect(x0 - 1, base - h - 1.5, x1 + 1, base - h, Shade(kWood, 0.4));
  p.Rect((x0 + x1) / 2 - 1, base - 4, (x0 + x1) / 2 + 1, base, Shade(kDark, 0.2));
}

// A palm: a curved trunk and a crown of fronds.
void Palm(Pen& p, double x, double base) {
  p.Line(x, base, x + 2, base - 12, 1.3, Shade(kWood, 0.45));
  for (int i = 0; i < 5; ++i) {
    const double a = kPi * (0.1 + 0.2 * i);
    p.Line(x + 2, base - 12, x + 2 + 6 * std::cos(a), base - 12 - 3 * std::sin(a) + 2, 1.2, Shade(kGreen, 0.45));
  }
}

// --- the common parts ----------------------------------------------------------------

// A warrior keeping watch, spear upright, in the culture's colour.
void Warrior(Pen& p, double x, double base) {
  p.Line(x - 1, base, x - 1, base - 4, 1, Shade(kSkin, 0.45));
  p.Line(x + 1, base, x + 1, base - 4, 1, Shade(kSkin, 0.45));
  p.Rect(x - 1.5, base - 6, x + 2, base - 4, Shade(kUniform, 0.55));
  p.Rect(x - 1, base - 9, x + 1.5, base - 6, Shade(kSkin, 0.55));
  p.Disc(x + 0.3, base - 10.5, 1.4, Shade(kSkin, 0.6));
  p.Line(x - 1, base - 13, x + 1.5, base - 12, 1, Shade(kFacing, 0.6));  // a feather or band
  p.Line(x + 3, base + 0.5, x + 3, base - 15, 1, Shade(kWood, 0.4));
  p.Poly({{x + 2, base - 15}, {x + 4, base - 15}, {x + 3, base - 18}}, Shade(kMetal, 0.6));
}

// A fire of three flames, each frame its own height, with a wisp of smoke.
void Fire(Pen& p, double cx, double base, int frame) {
  p.Line(cx - 3, base, cx + 3, base - 1, 1, Shade(kWood, 0.3));
  p.Line(cx - 3, base - 1, cx + 3, base, 1, Shade(kWood, 0.35));
  for (int i = 0; i < 3; ++i) {
    const double x = cx + (i - 1) * 1.6;
    const double h = 3.5 + 1.6 * std::sin(frame * kPi / 2 + i * 2.1);
    p.Poly({{x - 1.3, base - 0.5}, {x + 1.3, base - 0.5}, {x + 0.6 * std::sin(frame + i), base - 0.5 - h}}, Shade(kFire, 0.55));
    p.Poly({{x - 0.6, base - 0.5}, {x + 0.6, base - 0.5}, {x, base - 0.5 - h * 0.6}}, Shade(kFire, 0.95));
  }
  // A wisp of smoke that drifts up and sideways from frame to frame.
  p.Set(cx + (frame % 2), base - 7 - frame, Shade(kSmoke, 0.75));
  p.Set(cx + 1 - (frame % 2), base - 9 - frame, Shade(kSmoke, 0.85));
}

// A ring of stakes about a centre: the back half before the houses, the
// front after them.
void Palisade(Pen& p, double cx, double cy, double rx, double ry, bool front, Ramp ramp, double height) {
  for (int i = 0; i < 96; ++i) {
    const double a = i * 2 * kPi / 96;
    if ((std::sin(a) > 0) != front) continue;
    // A gap for the gate at the front.
    if (front && std::fabs(a - kPi / 2) < 0.25) continue;
    const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
    p.Line(x, y, x, y - height, 1, Shade(ramp, 0.35 + 0.2 * (i % 2)));
  }
}

// A hedge of thorns: low green and brown tufts round the village.
void ThornHedge(Pen& p, double cx, double cy, double rx, double ry, bool front) {
  for (int i = 0; i < 40; ++i) {
    const double a = i * 2 * kPi / 40;
    if ((std::sin(a) > 0) != front) continue;
    if (front && std::fabs(a - kPi / 2) < 0.3) continue;
    const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
    p.Disc(x, y - 1.5, 1.8, Shade(i % 3 == 0 ? kWood : kGreen, 0.35));
  }
}

// --- the cultures -------------------------------------------------------------------

enum NativeWay { kCaribbean, kWoodlands, kKraal, kStilts, kNorthernThatch, kHerders };

NativeWay WayOf(const std::string& culture) {
  if (culture == "azt") return kCaribbean;
  if (culture == "ind") return kWoodlands;
  if (culture == "zul") return kKraal;
  if (culture == "hin") return kStilts;
  if (culture == "chi") return kNorthernThatch;
  return kHerders;
}

// A villager in a wrap of the culture's second colour, one arm raised to
// beckon on alternate frames.
void Villager(Pen& p, double x, double base, int frame) {
  p.Poly({{x - 2, base}, {x + 2, base}, {x + 1.2, base - 7}, {x - 1.2, base - 7}}, Shade(kFacing, 0.5));
  p.Rect(x - 1, base - 9, x + 1.2, base - 7, Shade(kSkin, 0.5));
  p.Disc(x + 0.1, base - 10.2, 1.3, Shade(kSkin, 0.6));
  p.Line(x - 1, base - 11.3, x + 1.2, base - 11.3, 1, Shade(kDark, 0.35));  // the hair
  const double hand = frame % 2 == 0 ? base - 13 : base - 10;
  p.Line(x + 1.2, base - 7.5, x + 3, hand, 1, Shade(kSkin, 0.5));
}

// The band: its watchman and one of its people, feet on the foot row.
void DrawBand(Pen& p, int frame) {
  p.Ellipse(9, 20, 8, 2, kShadow);
  Villager(p, 4.5, 20, frame);
  Warrior(p, 11, 20);
}

// The camp behind the band: the dwelling of the culture and its fire, at
// either side, where the band standing before the middle leaves them seen.
void DrawCamp(Pen& p, NativeWay way, int frame) {
  p.Ellipse(16, 22, 15, 3.5, kShadow);
  switch (way) {
    case kCaribbean: ConeHut(p, 7, 21, 5); break;
    case kWoodlands: Wigwam(p, 7, 21, 6); break;
    case kKraal: BeehiveHut(p, 7, 21, 6); break;
    case kStilts: StiltHouse(p, 7, 21, 11); break;
    case kNorthernThatch: AFrame(p, 7, 21, 13); break;
    case kHerders: HideTent(p, 7, 21, 11); break;
  }
  Fire(p, 27, 23, frame);
}

void DrawVillage(Pen& p, NativeWay way, int frame) {
  const double cx = 24, cy = 29, rx = 21, ry = 8;
  p.Ellipse(cx, cy + 3, 23, 6, kShadow);
  p.Ellipse(cx, cy, rx - 1, ry - 1, Shade(kGreen, 0.3));  // the clearing
  p.Ellipse(cx, cy + 4, 7, 3, Shade(kSand, 0.3));         // trodden round the fire
  switch (way) {
    case kCaribbean:
      ConeHut(p, 11, 25, 4);
      ConeHut(p, 37, 25, 4);
      Hall(p, 17, 31, 24, 6);
      ConeHut(p, 8, 34, 4);
      ConeHut(p, 40, 34, 4);
      break;
    case kWoodlands:
      Palisade(p, cx, cy, rx, ry, false, kWood, 6);
      Longhouse(p, 12, 34, 26, 10);
      Wigwam(p, 15, 31, 4);
      Wigwam(p, 33, 31, 4);
      break;
    case kKraal:
      ThornHedge(p, cx, cy, rx + 1, ry + 1, false);
      BeehiveHut(p, 10, 25, 4);
      BeehiveHut(p, 24, 23, 5);
      BeehiveHut(p, 38, 25, 4);
      p.Ring(cx, cy + 2, 6, 4.8, Shade(kWood, 0.4));  // the cattle pen
      BeehiveHut(p, 12, 35, 4);
      BeehiveHut(p, 36, 35, 4);
      break;
    case kStilts:
      Palm(p, 4, 30);
      StiltHouse(p, 13, 26, 10);
      StiltHouse(p, 34, 26, 10);
      StiltHouse(p, 24, 35, 12);
      Palm(p, 40, 36);
      break;
    case kNorthernThatch:
      Palisade(p, cx, cy, rx, ry, false, kWood, 5);
      AFrame(p, 12, 26, 10);
      AFrame(p, 36, 26, 10);
      RaisedStore(p, 24, 25);
      AFrame(p, 14, 35, 9);
      AFrame(p, 34, 35, 9);
      break;
    case kHerders:
      HideTent(p, 12, 26, 9);
      StoneHut(p, 19, 31, 25, 6);
      HideTent(p, 38, 27, 9);
      HideTent(p, 9, 35, 8);
      break;
  }
  Fire(p, cx, cy + 4, frame);
  if (way == kWoodlands) Palisade(p, cx, cy, rx, ry, true, kWood, 4);
  if (way == kNorthernThatch) Palisade(p, cx, cy, rx, ry, true, kWood, 3);
  if (way == kKraal) ThornHedge(p, cx, cy, rx + 1, ry + 1, true);
}

}  // namespace

Strip NativesStrip(const std::string& culture, NativesPicture picture) {
  int width = kNativesVillageWidth, height = kNativesVillageHeight;
  if (picture == NativesPicture::kBand) {
    width = kNativesBandWidth;
    height = kNativesBandHeight;
  } else if (picture == NativesPicture::kCamp) {
    width = kNativesCampWidth;
    height = kNativesCampHeight;
  }
  Strip strip{IndexCanvas(width * kFrames, height, kClear), kFrames};
  const NativeWay way = WayOf(culture);
  for (int f = 0; f < kFrames; ++f) {
    Pen p(strip.canvas, f, width);
    switch (picture) {
      case NativesPicture::kBand: DrawBand(p, f); break;
      case NativesPicture::kCamp: DrawCamp(p, way, f); break;
      case NativesPicture::kVillage: DrawVillage(p, way, f); break;
    }
  }
  Outline(strip.canvas, width);
  return strip;
}

}  // namespace worldgen
