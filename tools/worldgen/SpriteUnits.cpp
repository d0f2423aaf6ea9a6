// Armies and fleets: a soldier with his nation's flag, a ship under its
// nation's colours, seen from the side (or from the front and the back for
// south and north), per picture level: pikemen, musketeers, line infantry;
// a cog, a galleon, a ship of the line.
#include <cmath>

#include "SpriteArt.h"
#include "SpritePictures.h"

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kArmyFrame = 32;
constexpr int kNavyFrame = 48;
constexpr int kNavyHeight = 32;

enum View { kSide, kFront, kBack };

View ViewOf(int direction) {
  if (direction == 0) return kBack;
  if (direction == 4) return kFront;
  return kSide;
}
bool FacesLeft(int direction) { return direction == 5 || direction == 6 || direction == 7 || direction == 8; }

int FrameCount(int action) { return action == 0 ? 2 : 4; }

// --- the soldier -------------------------------------------------------------------

void Hat(Pen& p, int level, double y) {
  if (level <= 1) {  // a morion
    p.Ellipse(16, y + 0.5, 4.4, 2.4, Shade(kMetal, 0.75));
    p.Line(10.5, y + 1.5, 21.5, y + 1.5, 1, Shade(kMetal, 0.45));
    p.Line(16, y - 2.5, 16, y - 0.5, 1, Shade(kMetal, 0.9));
  } else if (level == 2) {  // a broad hat with a plume in the facing colour
    p.Ellipse(16, y + 1, 6, 1.5, Shade(kDark, 0.6));
    p.Rect(13, y - 2.5, 19, y + 1, Shade(kDark, 0.45));
    p.Line(18, y - 2, 21, y - 4, 1.4, Shade(kFacing, 0.7));
  } else {  // a tricorne with gold lace
    p.Poly({{10, y + 1.5}, {22, y + 1.5}, {16, y - 3}}, Shade(kDark, 0.35));
    p.Line(10, y + 1.5, 22, y + 1.5, 1, Shade(kGold, 0.8));
  }
}

void Musket(Pen& p, int level, double x0, double y0, double x1, double y1) {
  p.Line(x0, y0, x1, y1, 1.6, Shade(kWood, 0.45));
  const double mx = x0 + (x1 - x0) * 0.55, my = y0 + (y1 - y0) * 0.55;
  p.Line(mx, my, x1, y1, 1, Shade(kMetal, 0.6));
  if (level >= 3) p.Line(x1, y1, x1 + (x1 - x0) * 0.18, y1 + (y1 - y0) * 0.18, 1, Shade(kMetal, 0.95));
}

void Pike(Pen& p, double x0, double y0, double x1, double y1) {
  p.Line(x0, y0, x1, y1, 1.2, Shade(kWood, 0.55));
  p.Disc(x1, y1, 1.3, Shade(kMetal, 0.9));
}

void Soldier(Pen& p, int action, int frame, int level, View view) {
  const bool walking = action == 1, firing = action == 2;
  const double phase = walking ? frame * kPi / 2 : 0;
  const double bob = walking ? std::abs(std::sin(phase)) * 0.8 : 0;
  p.Ellipse(16, 29, 9, 2.2, kShadow);
  // The colour bearer's flag behind the soldier.
  p.Flag(view == kBack ? 22 : 3, 1, 8, 6, frame * 0.7 + (walking ? 1.0 : 0.3));
  // Legs.
  const std::uint8_t trousers = level == 2 ? Shade(kCloth, 0.8) : level == 3 ? Shade(kFacing, 0.45) : Shade(kFacing, 0.35);
  const double hipY = 20 - bob;
  if (view == kSide) {
    const double swing = 4.5 * std::sin(phase);
    p.Line(16, hipY, 16 + swing, 27.5, 2.4, trousers);
    p.Line(16, hipY, 16 - swing, 27.5, 2.4, Shade(level == 2 ? kCloth : kFacing, 0.25));
    p.Disc(16 + swing + 0.8, 28, 1.3, Shade(kDark, 0.3));
    p.Disc(16 - swing + 0.8, 28, 1.3, Shade(kDark, 0.3));
  } else {
    const double lift = 1.8 * std::sin(phase);
    p.Line(14, hipY, 14, 27.5 - std::max(lift, 0.0), 2.4, trousers);
    p.Line(18, hipY, 18, 27.5 - std::max(-lift, 0.0), 2.4, trousers);
    p.Disc(14, 28 - std::max(lift, 0.0), 1.3, Shade(kDark, 0.3));
    p.Disc(18, 28 - std::max(-lift, 0.0), 1.3, Shade(kDark, 0.3));
  }
  // The coat in the nation's colour.
  const double top = 11 - bob;
  p.Poly({{11.5, top}, {20.5, top}, {21.5, hipY + 2}, {10.5, hipY + 2}}, Shade(kUniform, 0.5));
  p.Line(11.5, top + 1, 11, hipY + 1, 1, Shade(kUniform, 0.8));
  if (view != kBack) {
    if (level >= 2) {
      p.Line(12, top + 1, 20, hipY, 1, Shade(kCloth, 0.95));
      p.Line(20, top + 1, 12, hipY, 1, Shade(kCloth, 0.95));
    }
    if (level >= 3) p.Rect(15, top, 17, hipY + 1, Shade(kFacing, 0.65));
  }
  p.Line(11, hipY, 21, hipY, 1, Shade(kDark, 0.5));  // the belt
  // Head.
  const double headY = 7.5 - bob;
  p.Disc(16, headY, 3.3, view == kBack ? Shade(kWood, 0.3) : Shade(kSkin, 0.7));
  if (view == kSide) p.Set(18, headY - 0.5, Shade(kDark, 0.1));
  Hat(p, level, headY - 2.8);
  // Arms and the weapon.
  const std::uint8_t sleeve = Shade(kUniform, 0.35);
  if (view == kSide) {
    if (firing) {
      p.Line(17, top + 1.5, 24, top + 2.5, 2, sleeve);
      p.Disc(24, top + 2.5, 1.2, Shade(kSkin, 0.6));
      if (level <= 1) Pike(p, 9, top + 4, 31, top + 1);
      else Musket(p, level, 13, top + 3, 30, top + 2);
    } else {
      p.Line(17, top + 1.5, 20.5, top + 7, 2, sleeve);
      p.Disc(20.5, top + 7.5, 1.2, Shade(kSkin, 0.6));
      if (level <= 1) Pike(p, 22, 28, 22, 0.5);
      else Musket(p, level, 14.5, hipY - 1, 21.5, top - 7);
    }
  } else {
    const double hand = view == kFront ? 21.5 : 10.5;
    p.Line(view == kFront ? 20 : 12, top + 1.5, hand, top + 7, 2, sleeve);
    p.Disc(hand, top + 7.5, 1.2, Shade(kSkin, 0.6));
    if (level <= 1) Pike(p, hand, 28, hand, 0.5);
    else Musket(p, level, hand, top + 12, hand, top - 6);
  }
  // Powder flash and smoke when firing.
  if (firing && view == kSide) {
    const double mx = level <= 1 ? 31 : 30, my = top + 2;
    if (frame == 1) p.Disc(mx, my, 2.6, Shade(kFire, 0.95));
    if (frame == 1) p.Disc(mx, my, 1.3, Shade(kFire, 1.0));
    if (frame >= 2) p.Disc(mx - 1 - frame, my - frame, 1.5 + frame * 0.9, Shade(kSmoke, 0.95 - frame * 0.1));
  }
  if (firing && view != kSide && frame >= 1) {
    const double hand = view == kFront ? 21.5 : 10.5;
    p.Disc(hand, top - 7 - frame, 1 + frame * 0.9, frame == 1 ? Shade(kFire, 0.95) : Shade(kSmoke, 0.9));
  }
}

// --- the ship ----------------------------------------------------------------------

void Sail(Pen& p, double mastX, double top, double bottom, double width, double bulge, bool mark) {
  const double half = width / 2;
  p.Poly({{mastX - half, top}, {mastX + half, top}, {mastX + half + bulge, bottom}, {mastX - half + bulge, bottom}},
         Shade(kCloth, 0.85));
  p.Line(mastX - half, top, mastX + half, top, 1, Shade(kWood, 0.35));
  if (mark) {  // the nation's colour across the sail
    const double mid = (top + bottom) / 2;
    p.Rect(mastX - half + 1 + bulge / 2, mid - 1, mastX + half + bulge / 2, mid + 1, Shade(kUniform, 0.55));
    p.Rect(mastX - 1 + bulge / 2, top + 1, mastX + 1 + bulge / 2, bottom, Shade(kUniform, 0.55));
  }
}

struct Rig {
  int masts;
  double hullLeft, hullRight;
};

Rig RigOf(int level) {
  if (level <= 1) return {1, 10, 38};
  if (level == 2) return {2, 6, 42};
  return {3, 3, 45};
}

void ShipSide(Pen& p, int level, double dy, double bulge, double wave) {
  const Rig rig = RigOf(level);
  const double water = 24 + dy;
  // Hull with a raised stern.
  p.Poly({{rig.hullLeft, water - 5}, {rig.hullRight, water - 6}, {rig.hullRight - 5, water + 2}, {rig.hullLeft + 4, water + 2}},
         Shade(kWood, 0.45));
  p.Rect(rig.hullLeft, water - 9, rig.hullLeft + 7, water - 4, Shade(kWood, 0.35));
  p.Line(rig.hullLeft + 1, water - 4, rig.hullRight - 1, water - 5, 1, Shade(level >= 3 ? kGold : kWood, 0.75));
  if (level >= 2) {
    for (double x = rig.hullLeft + 9; x < rig.hullRight - 6; x += 4) p.Set(x, water - 2, Shade(kDark, 0.1));
  }
  if (level >= 3) {
    for (double x = rig.hullLeft + 11; x < rig.hullRight - 8; x += 4) p.Set(x, water, Shade(kDark, 0.1));
  }
  // Masts and sails; the flag flies from the main mast.
  const double span = rig.hullRight - rig.hullLeft;
  for (int m = 0; m < rig.masts; ++m) {
    const double x = rig.hullLeft + span * (m + 1) / (rig.masts + 1);
    const double top = (m == rig.masts / 2 ? 2 : 5) + dy;
    p.Line(x, top, x, water - 5, 1.2, Shade(kWood, 0.3));
    Sail(p, x, top + 3, water - 10, level <= 1 ? 13 : 9, bulge, m == rig.masts / 2);
    if (m == rig.masts / 2) p.Flag(x, top - 1, 7, 4, wave);
  }
  // Water along the hull.
  for (double x = rig.hullLeft + 2; x < rig.hullRight - 2; x += 5) p.Line(x, water + 3, x + 2, water + 3, 1, Shade(kWater, 0.75));
}

void ShipEnd(Pen& p, int level, double dy, double wave) {
  const double water = 24 + dy;
  p.Ellipse(24, water - 1, 7 + level, 3.5, Shade(kWood, 0.45));
  p.Rect(24 - 5 - level, water - 6, 24 + 5 + level, water - 1, Shade(kWood, 0.4));
  p.Line(24, 2 + dy, 24, water - 5, 1.4, Shade(kWood, 0.3));
  Sail(p, 24, 5 + dy, water - 9, 12 + 2 * level, 0, true);
  p.Flag(24, 1 + dy, 7, 4, wave);
  p.Line(14, water + 3, 34, water + 3, 1, Shade(kWater, 0.75));
}

}  // namespace

Strip ArmyStrip(int action, int direction, int level) {
  const int frames = FrameCount(action);
  Strip strip{IndexCanvas(kArmyFrame * frames, kArmyFrame, kClear), frames};
  for (int f = 0; f < frames; ++f) {
    Pen p(strip.canvas, f, kArmyFrame);
    Soldier(p, action, f, level, ViewOf(direction));
  }
  Outline(strip.canvas, kArmyFrame);
  if (FacesLeft(direction)) MirrorFrames(strip.canvas, kArmyFrame);
  return strip;
}

Strip NavyStrip(int action, int direction, int level) {
  const int frames = FrameCount(action);
  Strip strip{IndexCanvas(kNavyFrame * frames, kNavyHeight, kClear), frames};
  const View view = ViewOf(direction);
  for (int f = 0; f < frames; ++f) {
    Pen p(strip.canvas, f, kNavyFrame);
    const double sink = action == 24 ? f * 3.0 : 0;
    const double bob = action == 0 ? f : 0;
    const double bulge = action == 1 ? 1.5 + (f % 2) : 0.5;
    if (view == kSide) ShipSide(p, level, bob + sink, bulge, f * 0.8);
    else ShipEnd(p, level, bob + sink, f * 0.8);
    if (action == 1 && view == kSide) {  // the bow wave
      const double bx = RigOf(level).hullRight - 3;
      p.Disc(bx + 1, 26, 1.5 + (f % 2), Shade(kWater, 0.95));
      p.Line(bx - 6 - f, 27, bx - 1, 27, 1, Shade(kWater, 0.9));
    }
    if (action == 2) {  // a broadside
      const double side = view == kSide ? 30 : 33;
      if (f == 1 || f == 2) p.Disc(side + 4, 21, 2.2, Shade(kFire, 0.95));
      if (f >= 1) p.Disc(side + 4 + f * 2, 19 - f, 1.5 + f, Shade(kSmoke, 0.95 - f * 0.08));
      if (f >= 2) p.Disc(side - 8 + f, 20 - f, 1 + f * 0.7, Shade(kSmoke, 0.85));
    }
    if (action == 24) {  // under the waterline nothing shows; rings spread
      for (int y = 27; y < kNavyHeight; ++y)
        for (int x = 0; x < kNavyFrame; ++x) p.Set(x, y, kClear);
      p.Line(14 - f * 2, 27, 34 + f * 2, 27, 1, Shade(kWater, 0.95));
      for (int b = 0; b < f; ++b) p.Disc(20 + b * 5, 24 - b * 2 - f, 1, Shade(kWater, 1.0));
    }
  }
  Outline(strip.canvas, kNavyFrame);
  if (FacesLeft(direction)) MirrorFrames(strip.canvas, kNavyFrame);
  return strip;
}

}  // namespace worldgen
