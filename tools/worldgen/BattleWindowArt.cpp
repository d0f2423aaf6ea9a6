// The pictures and texts of the battle and siege windows: the strength
// gauge of nine frames, the battle grounds by terrain and season (and the
// walls of an assault), the two smoke strips of the sea battle with their
// palette, the siege's twelve levels, the breach, the ratings plate and the
// blockade lock; the ratio, arm, roll, siege-level and heading texts. Every
// picture is drawn by code on the green colour key (the smoke strips 8-bit,
// index 0 transparent).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

// Stands for see-through in the 24-bit pictures, so a shape meant to be seen must not use this
// exact colour. SmokePalette writes the same value out again for its entry 0; change the two
// together.
const Rgb kKeyGreen{0, 255, 0};
const Rgb kGold{214, 170, 60};
const Rgb kInk{40, 28, 16};
const Rgb kParchment{226, 206, 160};
const std::string kCrb = "gfx\\interface\\crb\\";

// The battle ground and the siege levels fill the window's picture place:
// 184 x 80 from (20, 74).
constexpr int kGroundW = 184;
constexpr int kGroundH = 80;
constexpr int kGaugeW = 72;
constexpr int kGaugeH = 34;
// The tilt formula in WriteGauge has its middle at frame 4 and its full swing four frames to
// either side, so a different count needs that formula changed as well.
constexpr int kGaugeFrames = 9;
constexpr int kLevelH = 50;
constexpr int kLevelFrames = 12;
constexpr int kPuff = 24;

// The canvas starts out wholly in the key colour, so whatever draw leaves untouched stays
// transparent. draw has finished before the function returns, which lets callers pass lambdas that
// hold references to their own locals.
bool Single(Context& ctx, const std::string& file, int w, int h, const std::function<void(RgbCanvas&)>& draw) {
  RgbCanvas c(w, h, kKeyGreen);
  draw(c);
  return WriteBmp24(ctx.Out(file), c);
}

// --- the gauge ---------------------------------------------------------------------------

// A balance beam tipping from the attacker (left, red) far stronger at
// frame 0 to the defender (right, blue) far stronger at frame 8.
bool WriteGauge(Context& ctx) {
  RgbCanvas c(kGaugeW * kGaugeFrames, kGaugeH, kKeyGreen);
  for (int f = 0; f < kGaugeFrames; ++f) {
    const int x0 = f * kGaugeW;
    // The quotient runs from -1 to 1, so the angle goes from -0.45 to 0.45 radians, about 26
    // degrees each way, and frame 4 is level. The 4.0 matters: in whole numbers only frames 0 and
    // 8 would tilt.
    const double tilt = (f - 4) / 4.0 * 0.45;
    const double cx = x0 + kGaugeW / 2.0, cy = 14;
    c.Polygon({{cx - 5, 31.0}, {cx + 5, 31.0}, {cx, cy}}, kInk);
    // The arm of 28 plus a disc of 5 reaches 33 pixels from the centre, inside the half frame of
    // 36, so a disc cannot show up in the neighbouring frame of the strip.
    const double dx = std::cos(tilt) * 28, dy = std::sin(tilt) * 28;
    c.Line(cx - dx, cy + dy, cx + dx, cy - dy, 2.5, kGold);
    c.Disc(cx - dx, cy + dy, 5, {200, 50, 40});
    c.Disc(cx + dx, cy - dy, 5, {50, 80, 190});
    c.Disc(cx, cy, 2.5, kInk);
  }
  return WriteBmp24(ctx.Out(kCrb + "winner_gauge.bmp"), c);
}

// --- the battle grounds -------------------------------------------------------------------

struct GroundLook {
  // Becomes part of the file name: plains1 is written as combatbg_plains1.bmp.
  const char* name;
  Rgb sky;
  Rgb near;
  Rgb far;
  int kind;  // 0 open, 1 trees, 2 peaks, 3 dunes, 4 reeds, 5 sea, 6 walls
  // Read only by the tree case of DrawGround, for the colour of the crowns. The rest of a winter
  // look comes from its own sky, near and far colours.
  bool snow;
};

const GroundLook kGrounds[] = {
    {"plains1", {150, 190, 225}, {120, 160, 70}, {150, 180, 95}, 0, false},
    {"forest1", {140, 180, 215}, {70, 115, 50}, {50, 95, 45}, 1, false},
    {"forestwinter1", {185, 195, 210}, {225, 230, 235}, {90, 110, 95}, 1, true},
    {"mountain1", {150, 185, 220}, {135, 125, 95}, {120, 115, 110}, 2, false},
    {"mountainwinter1", {185, 195, 210}, {220, 225, 232}, {150, 150, 160}, 2, true},
    {"desert1", {175, 200, 225}, {220, 190, 120}, {205, 170, 105}, 3, false},
    {"marsh1", {150, 170, 180}, {85, 115, 85}, {70, 100, 95}, 4, false},
    {"sea1", {150, 180, 215}, {40, 80, 140}, {60, 100, 155}, 5, false},
    {"assault", {160, 170, 185}, {125, 115, 90}, {150, 145, 135}, 6, false},
};

// Paints from back to front: the graded sky and ground, then the one set of features that kind
// selects, then the frame. Kind 0 has no case of its own and keeps the bare ground.
void DrawGround(RgbCanvas& c, const GroundLook& g) {
  const int horizon = 30;
  for (int y = 0; y < kGroundH; ++y) {
    // The sky goes from its own colour at row 0 nearly half way to a pale haze at row 29. The
    // ground starts as far in row 30 and comes within 1/50 of near in row 79.
    const Rgb row = y < horizon ? Mix(g.sky, {240, 240, 235}, y / double(horizon) * 0.5)
                                : Mix(g.far, g.near, (y - horizon) / double(kGroundH - horizon));
    for (int x = 0; x < kGroundW; ++x) {
      // Speckles the ground only. For a hash between 0 and 1 the factor lies between 0.92 and
      // 1.04, so it can brighten too, and the cap at 255 keeps a very bright colour within the
      // byte's range.
      const double grain = y < horizon ? 1.0 : 0.92 + Hash01(x, y, 41) * 0.12;
      c.Set(x, y, {std::uint8_t(std::min(255.0, row.r * grain)), std::uint8_t(std::min(255.0, row.g * grain)),
                   std::uint8_t(std::min(255.0, row.b * grain))});
    }
  }
  switch (g.kind) {
    case 1:
      for (int t = 0; t < 14; ++t) {
        // The look does not enter the hash, so the summer and the winter forest have their trees
        // in the same places.
        const double tx = 6 + t * 13 + Hash01(t, 1, 5) * 6;
        c.Line(tx, horizon + 6, tx, horizon - 2, 2, {80, 55, 30});
        c.Polygon({{tx - 6, horizon + 1.0}, {tx + 6, horizon + 1.0}, {tx, horizon - 16.0}},
                  g.snow ? Rgb{200, 215, 215} : Rgb{40, 85, 40});
      }
      break;
    case 2:
      for (int p = 0; p < 5; ++p) {
        // Bases 60 wide stand 40 apart and so overlap by 20. The first starts at x = -20 and the
        // last ends at x = 200, so the drawing relies on the canvas to clip.
        const double px = 10 + p * 40;
        c.Polygon({{px - 30, horizon + 2.0}, {px + 30, horizon + 2.0}, {px, horizon - 24.0 + (p % 2) * 6}},
                  Mix(g.far, kInk, 0.2));
        // The cap shares the peak's tip and is 14 wide ten rows down, where the peak is at least
        // 23 wide, so rock shows on both sides. Change the tip height in both polygons together.
        c.Polygon({{px - 7, horizon - 14.0 + (p % 2) * 6}, {px + 7, horizon - 14.0 + (p % 2) * 6},
                   {px, horizon - 24.0 + (p % 2) * 6}},
                  {240, 240, 245});
      }
      break;
    case 3:
      // With its centre 14 rows below the horizon and a radius of 22, each dune rises 8 rows above
      // it.
      for (int d = 0; d < 4; ++d) c.Disc(20 + d * 50, horizon + 14, 22, Mix(g.far, {240, 215, 150}, 0.3));
      break;
    case 4:
      for (int r = 0; r < 40; ++r) {
        const double rx = Hash01(r, 2, 9) * kGroundW, ry = horizon + 8 + Hash01(r, 3, 9) * 40;
        c.Line(rx, ry, rx + 1, ry - 7, 1, {60, 80, 40});
      }
      break;
    case 5:
      for (int w = 0; w < 30; ++w) {
        const double wx = Hash01(w, 4, 3) * kGroundW, wy = horizon + 4 + Hash01(w, 5, 3) * 45;
        c.Line(wx, wy, wx + 6, wy, 1, {180, 200, 225});
      }
      break;
    case 6:
      // The walls across the back, a breach being fought for.
      c.FillRect(0, horizon - 22, kGroundW, horizon + 6, {160, 150, 135});
      for (int m = 0; m < kGroundW; m += 12) c.FillRect(m, horizon - 28, m + 7, horizon - 22, {160, 150, 135});
      for (int m = 0; m < kGroundW; m += 24) c.FrameRect(m, horizon - 22, m + 24, horizon + 6, {120, 110, 100});
      // Drawn after the stones and their joints so that it covers them. Its upper corners lie at
      // rows 18 and 14 while the wall begins at row 8, so masonry still stands above the gap.
      c.Polygon({{84.0, horizon + 6.0}, {110.0, horizon + 6.0}, {104.0, horizon - 12.0}, {92.0, horizon - 16.0}},
                Mix(g.near, kInk, 0.3));
      break;
    default: break;
  }
  // Comes last because the scenery runs to the edges and would paint over it.
  c.FrameRect(0, 0, kGroundW, kGroundH, kGold);
}

bool WriteGrounds(Context& ctx) {
  bool ok = true;
  for (const GroundLook& g : kGrounds) {
    // The &= lets the loop go on after a failed write, so one bad file does not hold back the
    // other grounds.
    ok &= Single(ctx, kCrb + "combatbg_" + g.name + ".bmp", kGroundW, kGroundH,
                 [&g](RgbCanvas& c) { DrawGround(c, g); });
  }
  return ok;
}

// --- the smoke of the sea battle ----------------------------------------------------------

// Entries 2 to 65: greys from dark to white; the rest unused.
Palette256 SmokePalette() {
  Palette256 p{};
  p[0] = {0, 255, 0};
  for (int i = 2; i < 66; ++i) {
    // Entry 2 gets 90 and entry 65 gets 90 + 63 * 165 / 63 = 255. Multiplying first matters: 165 /
    // 63 in whole numbers is 2, and the ramp would end at 216.
    const auto v = std::uint8_t(90 + (i - 2) * 165 / 63);
    // From v = 250 on, v + 6 no longer fits a byte; without the cap the whitest smoke would turn
    // yellow.
    p[i] = {v, v, std::uint8_t(std::min(255, v + 6))};
  }
  return p;
}

// A puff that swells and thins over its frames, blown one way.
bool WriteSmoke(Context& ctx, const std::string& file, int frames, int drift) {
  IndexCanvas c(kPuff * frames, kPuff, 0);
  for (int f = 0; f < frames; ++f) {
    // A puff lasts 15 frames, with t going from 0 to 1, and then a new one begins. 45 frames hold
    // three puffs; 51 hold three and the first six frames of a fourth.
    const double t = (f % 15) / 14.0;
    const double radius = 3 + t * 8;
    const double cx = f * kPuff + kPuff / 2.0 + drift * t * 4, cy = kPuff / 2.0 - t * 3;
    for (int y = 0; y < kPuff; ++y) {
      // Only the frame's own cell is visited. At t = 1 and a drift of 1 the centre is at 16 and
      // the radius is 11, so the puff would reach x = 27 in a cell 24 wide; these bounds keep it
      // out of the next frame.
      for (int x = f * kPuff; x < (f + 1) * kPuff; ++x) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        // The second test punches holes in the puff: none at t = 0, and about half the pixels at t
        // = 1 if the hash spreads evenly.
        if (d > radius || Hash01(x, y, f) < t * 0.5) continue;
        // The offset of 2 and the clamp keep the index within 2 to 65, the greys of SmokePalette.
        // A fresh puff goes from 65 at its centre to 27 at its rim; at t = 1 the centre has dimmed
        // to 46.
        c.Set(x, y, std::uint8_t(2 + std::clamp(int(63 * (1 - d / radius * 0.6) * (1 - t * 0.3)), 0, 63)));
      }
    }
  }
  return WriteBmp8(ctx.Out("gfx\\interface\\" + file), c, SmokePalette());
}

// --- the siege -----------------------------------------------------------------------------

// A city's walls, crumbling and ringed by more siege works level by level.
bool WriteSiegeLevels(Context& ctx) {
  RgbCanvas c(kGroundW * kLevelFrames, kLevelH, kKeyGreen);
  for (int f = 0; f < kLevelFrames; ++f) {
    const int x0 = f * kGroundW;
    c.FillRect(x0, 0, x0 + kGroundW, kLevelH, Mix(kParchment, {120, 150, 90}, 0.5));
    // The top of the wall sinks one row a level, from 10 to 21, while its foot stays at 42.
    const int top = 10 + f;
    c.FillRect(x0 + 62, top, x0 + 122, 42, {160, 150, 135});
    for (int m = 62; m < 122; m += 10) {
      // The bar rises from 0 at the first level to 11/13, about 0.85, at the last, so battlements
      // grow rarer but some may stand to the end.
      if (Hash01(m, f, 7) > f / 13.0) c.FillRect(x0 + m, top - 5, x0 + m + 6, top, {160, 150, 135});
    }
    for (int k = 0; k <= f; ++k) {
      // The works lie 15 degrees apart on a flat arc, the first at x = 12 on the left, the seventh
      // at x = 92 before the wall, the twelfth at x = 169. Frame f shows f + 1 of them.
      const double a = k / 12.0 * 3.14159;
      c.Disc(x0 + 92 - std::cos(a) * 80, 44 - std::sin(a) * 6, 3, {110, 80, 50});
    }
    c.FrameRect(x0, 0, x0 + kGroundW, kLevelH, kGold);
  }
  return WriteBmp24(ctx.Out(kCrb + "siege_levels.bmp"), c);
}

bool WriteSiegePieces(Context& ctx) {
  bool ok = Single(ctx, kCrb + "breach.bmp", 24, 20, [](RgbCanvas& c) {
    c.FillRect(0, 4, 24, 20, {160, 150, 135});
    // Cut in the key colour after the wall is filled, so the background shows through the hole.
    // Its highest corner lies at row 3, above the wall's top at row 4, which leaves the gap open
    // upwards.
    c.Polygon({{6.0, 20.0}, {18.0, 20.0}, {15.0, 6.0}, {10.0, 3.0}}, kKeyGreen);
    c.Line(8, 16, 12, 10, 1, kInk);
  });
  ok &= Single(ctx, kCrb + "siege_ratings.bmp", 196, 20, [](RgbCanvas& c) {
    c.FillRect(0, 0, 196, 20, Mix(kParchment, kInk, 0.55));
    c.FrameRect(0, 0, 196, 20, kGold);
    // A cannon on the left (the besiegers), a tower on the right (the walls).
    c.FillRect(22, 8, 38, 12, kInk);
    c.Disc(26, 14, 3, kInk);
    c.FillRect(162, 4, 172, 17, {150, 140, 130});
    for (int k = 0; k < 3; ++k) c.FillRect(161 + k * 4, 2, 163 + k * 4, 5, {150, 140, 130});
  });
  ok &= Single(ctx, "gfx\\interface\\siege_lock.bmp", 16, 16, [](RgbCanvas& c) {
    c.Ring(8, 6, 5, 3, {180, 180, 190});
    // Covers the ring from row 7 down, so that only its upper part is left as the shackle.
    c.FillRect(2, 7, 14, 16, kGold);
    c.Disc(8, 11, 1.5, kInk);
  });
  return ok;
}

// --- texts -----------------------------------------------------------------------------

void AddTexts(Context& ctx) {
  // These nine run in the order of the gauge's frames, with RATIO4 for the level beam.
  ctx.AddText("RATIO0", "The attackers are overwhelmingly stronger.");
  ctx.AddText("RATIO1", "The attackers are far stronger.");
  ctx.AddText("RATIO2", "The attackers are much stronger.");
  ctx.AddText("RATIO3", "The attackers are stronger.");
  ctx.AddText("RATIO4", "The two sides are evenly matched.");
  ctx.AddText("RATIO5", "The defenders are stronger.");
  ctx.AddText("RATIO6", "The defenders are much stronger.");
  ctx.AddText("RATIO7", "The defenders are far stronger.");
  ctx.AddText("RATIO8", "The defenders are overwhelmingly stronger.");
  ctx.AddText("RATIO_D",
              "The balance weighs each side's fire and shock by its morale. The heavier side is likelier to "
              "break the other.");
  ctx.AddText("CRBINF", "Infantry");
  ctx.AddText("CRBCAV", "Cavalry");
  ctx.AddText("CRBART", "Artillery");
  ctx.AddText("CRBWAR", "Warships");
  ctx.AddText("CRBGAL", "Galleys");
  ctx.AddText("CRBTRA", "Transports");
  ctx.AddText("CRB_ROLL_AFIRE", "Fire phase: the attackers' share of the fire, and their die against the defenders'.");
  ctx.AddText("CRB_ROLL_ASHOCK",
              "Shock phase: the attackers' share of the shock, and their die against the defenders'.");
  ctx.AddText("CRB_ROLL_DFIRE", "Fire phase: the defenders' share of the fire.");
  ctx.AddText("CRB_ROLL_DSHOCK", "Shock phase: the defenders' share of the shock.");
  ctx.AddText("CRB_ROLL_DADA",
              "A battle passes from fire to shock and back. Each phase both sides roll a die, and the share of the "
              "phase's power and the difference of the dice decide the losses.");
  // Six texts stand beside the twelve frames of siege_levels.bmp, so the number of a text is not
  // the number of a frame.
  ctx.AddText("CRBSIEGE1", "The besiegers are losing ground: the garrison has all it needs.");
  ctx.AddText("CRBSIEGE2", "The siege goes badly for the besiegers.");
  ctx.AddText("CRBSIEGE3", "The siege has only begun to tell.");
  ctx.AddText("CRBSIEGE4", "The walls are damaged and the garrison is tiring.");
  ctx.AddText("CRBSIEGE5", "The garrison is hungry and the walls are failing.");
  ctx.AddText("CRBSIEGE6", "The city is close to surrender.");
  ctx.AddText("CRBBREACH", "The walls are breached: an assault has a better chance.");
  ctx.AddText("GARRISON", "Garrison");
  ctx.AddText("BUTTON_0088", "Storm the fortress");
  ctx.AddText("ASSAULT_NOINF", "Only infantry can storm a fortress.");
  ctx.AddText("HEAD_LAN", "Battle");
  ctx.AddText("HEAD_NAV", "Sea battle");
  ctx.AddText("HEAD_SIE", "Siege");
}

// Each picture is attempted whatever became of those before it, and a single failed write makes
// the result false.
bool Run(Context& ctx) {
  AddTexts(ctx);
  bool ok = WriteGauge(ctx);
  ok &= WriteGrounds(ctx);
  // The sign of the last argument sends the puffs right for SE and left for NW; both rise as they
  // swell.
  ok &= WriteSmoke(ctx, "T-NAVY A-SMOKE D-SE.bmp", 45, 1);
  ok &= WriteSmoke(ctx, "T-NAVY A-SMOKE D-NW.bmp", 51, -1);
  // Every pixel is index 0: the file matters for its colour table, which comes from the same
  // function as that of the strips, so the two agree.
  ok &= WriteBmp8(ctx.Out("gfx\\palette\\navysmoke palette.bmp"), IndexCanvas(16, 16, 0), SmokePalette());
  ok &= WriteSiegeLevels(ctx);
  ok &= WriteSiegePieces(ctx);
  return ok;
}

// Initialising this constant registers the step before Run can be called; its value is not read
// here. Since everything in this file has internal linkage, nothing outside can refer to it, and a
// linker taking it from a static library could leave the step out unnoticed.
const bool registered = RegisterStep({"battle window art", kOrderGraphics + 86, &Run});

}  // namespace
}  // namespace worldgen
