// The figures that travel the map and the siege camp: a settler walking
// with his bundle and spade, a trader's covered cart behind its horse, the
// small ship either takes at sea (settlers on deck, or the trader's bales
// under a striped sail), and the besiegers' camp before a city's walls
// (tents, gabions and a cannon that fires, smokes and falls quiet).
#include <cmath>

#include "SpriteArt.h"
#include "SpritePictures.h"

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Eastward looks are drawn; westward (and southward) ones are mirrored.
bool TravellerFacesLeft(int direction) { return direction >= 4 && direction <= 7; }

void Settler(Pen& p, int frame) {
  const double phase = frame * kPi / 2;
  const double bob = std::abs(std::sin(phase)) * 0.7;
  const double swing = 3.5 * std::sin(phase);
  p.Ellipse(16, 22.5, 6, 1.6, kShadow);
  // Legs in breeches, then the coat.
  const double hip = 16 - bob;
  p.Line(16, hip, 16 + swing, 21.5, 2, Shade(kWood, 0.25));
  p.Line(16, hip, 16 - swing, 21.5, 2, Shade(kWood, 0.4));
  p.Disc(16 + swing + 0.6, 22, 1, Shade(kDark, 0.25));
  p.Disc(16 - swing + 0.6, 22, 1, Shade(kDark, 0.25));
  const double top = 8.5 - bob;
  p.Poly({{13, top}, {19, top}, {20, hip + 1.5}, {12, hip + 1.5}}, Shade(kWood, 0.55));
  p.Line(12.5, hip, 19.5, hip, 1, Shade(kDark, 0.45));
  // The bundle on a stick over the shoulder, the spade in the other hand.
  p.Line(17, top + 1, 10, top - 3, 1, Shade(kWood, 0.3));
  p.Disc(9.5, top - 3.5, 2.6, Shade(kCloth, 0.8));
  p.Line(8, top - 4.5, 11, top - 2.5, 1, Shade(kRoof, 0.5));
  p.Line(18.5, top + 2, 22, top + 6 - swing * 0.3, 1.4, Shade(kWood, 0.4));
  p.Line(22, top + 6 - swing * 0.3, 23, 20, 1, Shade(kWood, 0.35));
  p.Rect(22, 19, 24.5, 21.5, Shade(kMetal, 0.6));
  // Head under a broad hat.
  const double head = 5.5 - bob;
  p.Disc(16.5, head, 2.5, Shade(kSkin, 0.7));
  p.Set(18, head - 0.5, Shade(kDark, 0.1));
  p.Ellipse(16.5, head - 2, 4.5, 1.1, Shade(kDark, 0.5));
  p.Rect(14.5, head - 4.5, 18.5, head - 2, Shade(kDark, 0.4));
}

void Wheel(Pen& p, double cx, double cy, double r, int frame) {
  p.Ring(cx, cy, r, r - 1.2, Shade(kWood, 0.3));
  for (int s = 0; s < 2; ++s) {
    const double a = frame * kPi / 8 + s * kPi / 2;
    p.Line(cx - r * std::cos(a), cy - r * std::sin(a), cx + r * std::cos(a), cy + r * std::sin(a), 1, Shade(kWood, 0.45));
  }
  p.Set(cx, cy, Shade(kMetal, 0.5));
}

void Cart(Pen& p, int frame) {
  const double step = frame % 2;
  p.Ellipse(15, 22.5, 14, 1.6, kShadow);
  // The horse in front, head up, legs stepping.
  p.Ellipse(25, 13, 4.5, 2.6, Shade(kWood, 0.7));
  p.Line(28, 12, 30, 7, 2, Shade(kWood, 0.7));
  p.Ellipse(30.5, 6.5, 1.8, 1.2, Shade(kWood, 0.7));
  p.Line(28.5, 7, 27.5, 10, 1, Shade(kDark, 0.3));
  for (int leg = 0; leg < 2; ++leg) {
    const double x = 22 + leg * 6;
    const double dx = (leg == int(step) ? 1.2 : -1.2);
    p.Line(x, 15, x + dx, 21.5, 1.2, Shade(kWood, 0.45));
  }
  p.Line(21, 12, 26, 13, 1, Shade(kDark, 0.35));  // the harness
  // The wagon: its bed, the canvas cover over hoops, a barrel at the back.
  p.Rect(2, 13, 20, 16, Shade(kWood, 0.55));
  p.Line(19, 15, 22, 14, 1, Shade(kWood, 0.35));
  p.Poly({{3, 13}, {19, 13}, {17, 5}, {5, 5}}, Shade(kCloth, 0.88));
  for (double x = 7; x < 17; x += 4) p.Line(x, 5.5, x, 12.5, 1, Shade(kCloth, 0.65));
  p.Rect(0.5, 10, 3.5, 15, Shade(kWood, 0.4));
  p.Line(0.5, 12, 3.5, 12, 1, Shade(kMetal, 0.55));
  Wheel(p, 6, 18.5, 3.6, frame);
  Wheel(p, 16, 18.5, 3.6, frame);
}

void SmallShip(Pen& p, bool trader, int frame) {
  const double dy = frame % 2;
  const double water = 18 + dy;
  p.Poly({{3, water - 4}, {29, water - 5}, {25, water + 2}, {6, water + 2}}, Shade(kWood, 0.45));
  p.Rect(3, water - 7, 8, water - 3, Shade(kWood, 0.35));
  p.Line(4, water - 3, 28, water - 4, 1, Shade(kWood, 0.75));
  p.Line(16, 1 + dy, 16, water - 4, 1.2, Shade(kWood, 0.3));
  const double bulge = 1 + frame % 2;
  p.Poly({{11, 3 + dy}, {21, 3 + dy}, {21 + bulge, water - 8}, {11 + bulge, water - 8}}, Shade(kCloth, 0.88));
  if (trader) {
    for (double x = 12; x < 21; x += 3) p.Rect(x + bulge / 2, 4 + dy, x + 1.5 + bulge / 2, water - 8, Shade(kGold, 0.7));
    p.Rect(18, water - 7, 22, water - 4, Shade(kSand, 0.6));
    p.Rect(23, water - 6.5, 26, water - 4, Shade(kWood, 0.6));
  } else {
    for (double x = 19; x < 27; x += 3) {
      p.Disc(x, water - 6.5, 1.1, Shade(kSkin, 0.7));
      p.Rect(x - 1, water - 7.8, x + 1, water - 7, Shade(kDark, 0.4));
    }
  }
  for (double x = 5; x < 27; x += 5) p.Line(x, water + 3, x + 2, water + 3, 1, Shade(kWater, 0.75));
}

void Tent(Pen& p, double x, double base, double w, double h) {
  p.Poly({{x, base}, {x + w, base}, {x + w / 2, base - h}}, Shade(kCloth, 0.85));
  p.Poly({{x + w / 2 - 1.5, base}, {x + w / 2 + 1.5, base}, {x + w / 2, base - h * 0.55}}, Shade(kDark, 0.3));
  p.Line(x + w / 2, base - h, x + w / 2, base - h - 2.5, 1, Shade(kWood, 0.3));
  p.Line(x + 1, base - 1.5, x + w - 1, base - 1.5, 1, Shade(kUniform, 0.5));
}

// A wicker basket filled with earth, the battery's cover.
void Gabion(Pen& p, double x, double base) {
  p.Rect(x, base - 6, x + 4, base, Shade(kWood, 0.6));
  p.Line(x + 1, base - 6, x + 1, base, 1, Shade(kWood, 0.35));
  p.Line(x + 3, base - 6, x + 3, base, 1, Shade(kWood, 0.35));
  p.Ellipse(x + 2, base - 6, 2.4, 1.2, Shade(kSand, 0.45));
}

void Camp(Pen& p, int frame) {
  p.Ellipse(23, 28.5, 22, 2.8, kShadow);
  Tent(p, 12, 19, 11, 9);
  Tent(p, 1, 27, 15, 14);
  p.Flag(27, 4, 7, 4, 0.4 + (frame % 2) * 0.4);
  // The battery: the cannon on its carriage behind gabions, a pile of shot.
  p.Line(23, 25, 37, 19.5, 2.6, Shade(kMetal, 0.35));
  p.Rect(21, 24.5, 29, 27, Shade(kWood, 0.5));
  p.Disc(24, 27, 2.8, Shade(kWood, 0.35));
  p.Set(24, 27, Shade(kMetal, 0.6));
  for (double x = 33; x < 47; x += 4.5) Gabion(p, x, 29);
  for (int i = 0; i < 3; ++i) p.Disc(17 + i * 2, 28.5, 1, Shade(kDark, 0.3));
  p.Disc(18, 27, 1, Shade(kDark, 0.3));
  // The shot: a flash at the muzzle, then smoke that drifts and thins.
  if (frame == 1) {
    p.Disc(39, 18.5, 3, Shade(kFire, 0.95));
    p.Disc(39, 18.5, 1.5, Shade(kFire, 1.0));
  }
  if (frame == 2) {
    p.Disc(40, 17, 3.5, Shade(kSmoke, 0.85));
    p.Disc(43, 15, 2.5, Shade(kSmoke, 0.95));
  }
  if (frame == 3) {
    p.Disc(42, 14, 4, Shade(kSmoke, 0.9));
    p.Disc(38, 12, 2.5, Shade(kSmoke, 0.95));
  }
}

}  // namespace

Strip TravellerStrip(TravellerLook look, int direction) {
  const int frames = look == TravellerLook::kCart || look == TravellerLook::kSettler ? 4 : 2;
  Strip strip{IndexCanvas(kTravellerWidth * frames, kTravellerHeight, kClear), frames};
  for (int f = 0; f < frames; ++f) {
    Pen p(strip.canvas, f, kTravellerWidth);
    switch (look) {
      case TravellerLook::kSettler: Settler(p, f); break;
      case TravellerLook::kCart: Cart(p, f); break;
      case TravellerLook::kSettlerShip: SmallShip(p, false, f); break;
      case TravellerLook::kTraderShip: SmallShip(p, true, f); break;
    }
  }
  Outline(strip.canvas, kTravellerWidth);
  if (TravellerFacesLeft(direction)) MirrorFrames(strip.canvas, kTravellerWidth);
  return strip;
}

Strip SiegeCampStrip() {
  constexpr int kFrames = 4;
  Strip strip{IndexCanvas(kSiegeCampWidth * kFrames, kSiegeCampHeight, kClear), kFrames};
  for (int f = 0; f < kFrames; ++f) {
    Pen p(strip.canvas, f, kSiegeCampWidth);
    Camp(p, f);
  }
  Outline(strip.canvas, kSiegeCampWidth);
  return strip;
}

}  // namespace worldgen
