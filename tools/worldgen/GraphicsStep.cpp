// The sample world's palettes and shared pictures: the default palette
// "palette.act" and the palettes start-up loads, the placeholder picture, the
// town picture shown while loading, the loading bar and the mouse cursors.
// Everything is drawn by code from shapes, gradients and hashed textures, so
// the output is the same bytes on every run.
#include <cmath>
#include <initializer_list>
#include <string>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Ramp {
  Rgb from, to;
  int count;
};

// Index 0 (transparent) and 1 (shadow) are black; the ramps follow, and the
// rest is a wheel of saturated hues.
Palette256 BuildPalette(std::initializer_list<Ramp> ramps) {
  Palette256 p{};
  int at = 2;
  for (const Ramp& ramp : ramps) {
    for (int i = 0; i < ramp.count && at < 256; ++i) p[at++] = Mix(ramp.from, ramp.to, ramp.count > 1 ? double(i) / (ramp.count - 1) : 0);
  }
  const Rgb pure[] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
  for (const Rgb& c : pure) {
    if (at < 256) p[at++] = c;
  }
  for (int i = 0; at < 256; ++i, ++at) {
    const double h = i * 0.13;
    p[at] = {std::uint8_t(128 + 127 * std::cos(2 * kPi * h)), std::uint8_t(128 + 127 * std::cos(2 * kPi * (h - 1.0 / 3))),
             std::uint8_t(128 + 127 * std::cos(2 * kPi * (h - 2.0 / 3)))};
  }
  return p;
}

Palette256 DefaultPalette() {
  return BuildPalette({
      {{8, 8, 8}, {255, 255, 255}, 32},      // greys
      {{90, 70, 40}, {250, 235, 200}, 16},   // parchment
      {{80, 55, 10}, {255, 225, 120}, 16},   // gold
      {{40, 22, 10}, {190, 130, 80}, 16},    // wood
      {{50, 5, 5}, {255, 120, 110}, 16},     // red
      {{70, 30, 0}, {255, 190, 90}, 16},     // orange
      {{10, 40, 10}, {170, 230, 140}, 16},   // green
      {{40, 45, 10}, {200, 210, 120}, 16},   // olive
      {{5, 45, 50}, {130, 220, 210}, 16},    // teal
      {{5, 15, 60}, {140, 190, 255}, 16},    // blue
      {{30, 10, 50}, {200, 160, 240}, 16},   // purple
      {{90, 50, 30}, {255, 210, 180}, 16},   // skin
      {{40, 42, 45}, {200, 200, 190}, 16},   // stone
  });
}

// The info arrow is drawn in two indices: its shadow in 1 and its body in 3.
// On the ramp both were all but black, so the arrow read as a dark blot over
// the map and the side bar: the body is a bright orange, the shadow dark.
constexpr std::uint8_t kArrowShadow = 1;
constexpr std::uint8_t kArrowBody = 3;

Palette256 ArrowPalette() {
  Palette256 p = BuildPalette(
      {{{20, 0, 0}, {255, 60, 40}, 64}, {{60, 40, 0}, {255, 240, 100}, 64}, {{0, 0, 0}, {255, 255, 255}, 64}});
  p[kArrowShadow] = {24, 16, 8};
  p[2] = {200, 90, 20};
  p[kArrowBody] = {255, 160, 30};
  return p;
}
// Index 255 is the empty part of every status bar: a dark slate.
constexpr std::uint8_t kStatusEmpty = 255;
constexpr std::uint8_t kStatusFrame = 2;  // the darkest grey

Palette256 StatusPalette() {
  Palette256 p = BuildPalette({{{8, 8, 8}, {255, 255, 255}, 48}, {{40, 22, 10}, {220, 170, 110}, 48},
                               {{0, 60, 0}, {120, 255, 120}, 32}, {{80, 0, 0}, {255, 90, 60}, 32},
                               {{10, 20, 80}, {120, 170, 255}, 32}});
  p[kStatusEmpty] = {44, 48, 56};
  return p;
}

// The status bar: a dark frame two pixels deep around three rows the game
// fills from the left.
IndexCanvas StatusBarPicture() {
  IndexCanvas bar(28, 7, kStatusFrame);
  for (int y = 2; y < 5; ++y) {
    for (int x = 2; x < 26; ++x) bar.Set(x, y, kStatusEmpty);
  }
  return bar;
}
Palette256 DialoguePalette() {
  return BuildPalette({{{30, 20, 10}, {250, 240, 210}, 96}, {{40, 20, 5}, {200, 140, 70}, 64}, {{80, 55, 10}, {255, 225, 120}, 64}});
}
Palette256 BlobPalette() {
  return BuildPalette({{{0, 10, 40}, {150, 200, 255}, 96}, {{80, 55, 10}, {255, 225, 120}, 96}, {{8, 8, 8}, {255, 255, 255}, 32}});
}
Palette256 CreditsPalette() {
  return BuildPalette({{{10, 5, 30}, {255, 190, 120}, 128}, {{8, 8, 8}, {255, 255, 255}, 96}});
}

// --- the town at dusk, shown while the game loads ------------------------------

void DrawTown(RgbCanvas& c) {
  const int w = c.Width(), h = c.Height();
  const int horizon = 430;
  const Rgb skyTop{22, 18, 58}, skyMid{120, 60, 90}, skyLow{250, 170, 90};
  for (int y = 0; y < horizon; ++y) {
    const double t = double(y) / horizon;
    const Rgb sky = t < 0.6 ? Mix(skyTop, skyMid, t / 0.6) : Mix(skyMid, skyLow, (t - 0.6) / 0.4);
    for (int x = 0; x < w; ++x) c.Set(x, y, sky);
  }
  // Stars in the upper sky.
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < w; ++x)
      if (Hash01(x, y, 7) > 0.9985) c.Set(x, y, Mix({255, 255, 230}, skyTop, double(y) / 260));
  // The sun with a soft glow.
  const double sx = 590, sy = 400;
  for (int y = 250; y < horizon; ++y)
    for (int x = 420; x < 760; ++x) {
      const double d = std::hypot(x - sx, y - sy);
      if (d < 56) c.Set(x, y, Mix({255, 240, 170}, {255, 190, 80}, d / 56));
      else if (d < 150) c.Set(x, y, Mix(c.At(x, y), {255, 200, 110}, 0.5 * (1 - (d - 56) / 94)));
    }
  // Two rows of hills.
  for (int x = 0; x < w; ++x) {
    const int far = horizon - 40 - int(18 * std::sin(x * 0.011) + 12 * std::sin(x * 0.029 + 1.3));
    for (int y = far; y < horizon; ++y) c.Set(x, y, Mix({96, 60, 96}, {70, 45, 80}, double(y - far) / 60));
    const int nearTop = horizon - 12 - int(10 * std::sin(x * 0.017 + 2.1));
    for (int y = nearTop; y < horizon; ++y) c.Set(x, y, {52, 36, 60});
  }
  // The town: houses with gables and lit windows, a church, a tower.
  const Rgb wall{38, 26, 40}, roof{30, 20, 32}, lit{255, 205, 110};
  int x = 30;
  for (int i = 0; x < 770; ++i) {
    const int bw = 26 + int(Hash01(i, 1, 3) * 34);
    const int bh = 30 + int(Hash01(i, 2, 3) * 55);
    const int top = horizon - bh;
    c.FillRect(x, top, x + bw, horizon, wall);
    c.Polygon({{double(x - 3), double(top)}, {double(x + bw + 3), double(top)}, {x + bw / 2.0, double(top - 14 - bw / 4)}}, roof);
    for (int wy = top + 8; wy < horizon - 8; wy += 14)
      for (int wx = x + 5; wx < x + bw - 7; wx += 11)
        if (Hash01(wx, wy, 11) > 0.45) c.FillRect(wx, wy, wx + 5, wy + 7, lit);
    x += bw + 2 + int(Hash01(i, 3, 3) * 6);
  }
  // Church with spire.
  c.FillRect(250, 330, 300, horizon, wall);
  c.Polygon({{246, 330}, {304, 330}, {275, 250}}, roof);
  c.Line(275, 250, 275, 232, 2, roof);
  c.Line(268, 240, 282, 240, 2, roof);
  c.Disc(275, 365, 9, lit);
  // Round tower with battlements.
  c.FillRect(120, 340, 160, horizon, wall);
  for (int bx = 118; bx < 162; bx += 10) c.FillRect(bx, 330, bx + 6, 340, wall);
  // The harbour: water with the sun's reflection.
  for (int y = horizon; y < h; ++y) {
    const double t = double(y - horizon) / (h - horizon);
    const Rgb water = Mix({70, 50, 80}, {12, 14, 40}, t);
    for (int xx = 0; xx < w; ++xx) {
      Rgb px = water;
      const double ripple = Hash01(xx / 7, y, 5);
      if (std::abs(xx - sx) < 90 * (1 - t * 0.5) && ripple > 0.55) px = Mix(water, {255, 190, 90}, 0.8 - t * 0.6);
      else if (ripple > 0.97) px = Mix(water, {200, 200, 230}, 0.3);
      c.Set(xx, y, px);
    }
  }
  // A ship at anchor.
  const Rgb hull{25, 16, 20}, sail{230, 210, 170};
  c.Polygon({{380, 500}, {520, 500}, {500, 528}, {398, 528}}, hull);
  c.Line(430, 500, 430, 410, 3, hull);
  c.Line(475, 500, 475, 425, 3, hull);
  c.Polygon({{433, 416}, {433, 470}, {468, 462}}, sail);
  c.Polygon({{478, 430}, {478, 478}, {510, 472}}, sail);
  c.Polygon({{427, 420}, {427, 476}, {392, 470}}, Mix(sail, {200, 150, 100}, 0.3));
  // A gilded double frame.
  const Rgb gold{214, 170, 70}, dark{60, 40, 20};
  c.FrameRect(0, 0, w, h, dark);
  for (int i = 2; i < 5; ++i) c.FrameRect(i, i, w - i, h - i, gold);
  c.FrameRect(6, 6, w - 6, h - 6, dark);
  c.FrameRect(8, 8, w - 8, h - 8, gold);
}

// --- the loading bar: a carved plate with a slot for the progress ----------------

void DrawLoadingBar(IndexCanvas& c, const Palette256& p) {
  const int w = c.Width(), h = c.Height();
  auto idx = [&](Rgb rgb) { return NearestIndex(p, rgb); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double grain = 0.5 + 0.5 * std::sin(x * 0.09 + 6 * Hash01(x / 13, y / 3, 17));
      c.Set(x, y, idx(Mix({70, 42, 20}, {128, 84, 44}, grain * (0.7 + 0.3 * double(y) / h))));
    }
  const std::uint8_t gold = idx({220, 180, 80}), goldDark = idx({120, 85, 20}), black = idx({10, 10, 10});
  c.FrameRect(0, 0, w, h, black);
  c.FrameRect(2, 2, w - 2, h - 2, gold);
  c.FrameRect(4, 4, w - 4, h - 4, goldDark);
  // Rivets in the corners.
  for (const auto [rx, ry] : {std::array<int, 2>{12, 12}, {w - 13, 12}, {12, h - 13}, {w - 13, h - 13}}) {
    c.Disc(rx, ry, 4, goldDark);
    c.Disc(rx - 0.6, ry - 0.6, 2.5, gold);
  }
  // The slot: transparent, so the progress drawn beneath shows through, with
  // a shadow along its upper edge. The game places the bar at (160, 509) and
  // fills 401 columns of 26 rows from (200, 528).
  const int sx0 = 40, sx1 = 441, sy0 = 19, sy1 = 45;
  c.FrameRect(sx0 - 2, sy0 - 2, sx1 + 2, sy1 + 2, gold);
  c.FrameRect(sx0 - 1, sy0 - 1, sx1 + 1, sy1 + 1, black);
  c.FillRect(sx0, sy0, sx1, sy1, 0);
  c.FillRect(sx0, sy0, sx1, sy0 + 3, 1);
  // The dark panel below the slot, where the phase text is written (centred
  // on x 400 from y 570).
  c.FillRect(60, 55, w - 60, 85, idx({40, 26, 14}));
  c.FrameRect(60, 55, w - 60, 85, goldDark);
}

// --- the placeholder picture ------------------------------------------------------

void DrawDummy(IndexCanvas& c, const Palette256& p) {
  const int n = c.Width();
  c.FillRect(0, 0, n, n, NearestIndex(p, {150, 150, 150}));
  c.FrameRect(0, 0, n, n, NearestIndex(p, {20, 20, 20}));
  c.Line(2, 2, n - 3, n - 3, 2, NearestIndex(p, {220, 40, 40}));
  c.Line(n - 3, 2, 2, n - 3, 2, NearestIndex(p, {220, 40, 40}));
}

void DrawNoImage(RgbCanvas& c) {
  const int n = c.Width();
  c.FillRect(0, 0, n, n, {90, 90, 90});
  c.FrameRect(0, 0, n, n, {255, 255, 255});
  c.Line(4, 4, n - 5, n - 5, 4, {230, 30, 30});
  c.Line(n - 5, 4, 4, n - 5, 4, {230, 30, 30});
}

// --- cursors: a pointer with a badge that names the action ----------------------------

const Rgb kKey{0, 255, 0};

void DrawPointer(RgbCanvas& c, double scale, Rgb fill) {
  const std::vector<std::array<double, 2>> arrow = {{0, 0},        {0, 17 * scale}, {4.5 * scale, 13 * scale},
                                                    {8 * scale, 20 * scale}, {11 * scale, 18.5 * scale},
                                                    {7.5 * scale, 12 * scale}, {13 * scale, 12 * scale}};
  // Outline first (the shape grown by a pixel), then the fill.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      std::vector<std::array<double, 2>> moved = arrow;
      for (auto& q : moved) {
        q[0] += 1 + dx;
        q[1] += 1 + dy;
      }
      c.Polygon(moved, {0, 0, 0});
    }
  std::vector<std::array<double, 2>> inner = arrow;
  for (auto& q : inner) {
    q[0] += 1;
    q[1] += 1;
  }
  c.Polygon(inner, fill);
}

enum class Badge { kNone, kRing, kForbidden, kChevrons, kSwords, kGlass, kUp, kDown, kAnchor, kHouse, kCoin };

void DrawBadge(RgbCanvas& c, Badge badge, Rgb tint) {
  const Rgb black{0, 0, 0}, white{250, 250, 250};
  const double cx = 23, cy = 23;
  switch (badge) {
    case Badge::kNone:
      return;
    case Badge::kRing:
      c.Ring(cx, cy, 7, 4, black);
      c.Ring(cx, cy, 6, 5, white);
      return;
    case Badge::kForbidden:
      c.Ring(cx, cy, 8, 5, {200, 20, 20});
      c.Line(cx - 5, cy + 5, cx + 5, cy - 5, 3, {200, 20, 20});
      return;
    case Badge::kChevrons:
      for (int i = 0; i < 2; ++i) {
        c.Line(16 + i * 6, 17, 22 + i * 6, 23, 3, tint);
        c.Line(22 + i * 6, 23, 16 + i * 6, 29, 3, tint);
      }
      return;
    case Badge::kSwords:
      c.Line(16, 16, 30, 30, 3, {200, 200, 210});
      c.Line(30, 16, 16, 30, 3, {200, 200, 210});
      c.Line(17, 26, 21, 30, 2, tint);
      c.Line(29, 26, 25, 30, 2, tint);
      return;
    case Badge::kGlass:
      c.Ring(21, 21, 6, 3.5, tint);
      c.Line(25, 25, 30, 30, 3, tint);
      return;
    case Badge::kUp:
    case Badge::kDown: {
      const double dir = badge == Badge::kUp ? -1 : 1;
      c.Line(cx, cy - 6 * dir, cx, cy + 7 * dir, 3, tint);
      c.Polygon({{cx - 6, cy + 2 * dir}, {cx + 6, cy + 2 * dir}, {cx, cy + 9 * dir}}, tint);
      return;
    }
    case Badge::kAnchor:
      c.Line(cx, 15, cx, 30, 2, tint);
      c.Line(cx - 4, 18, cx + 4, 18, 2, tint);
      c.Ring(cx, 24, 7, 5, tint);
      c.FillRect(int(cx) - 8, 15, int(cx) + 9, 24, kKey);
      c.Line(cx, 15, cx, 30, 2, tint);
      c.Line(cx - 4, 18, cx + 4, 18, 2, tint);
      return;
    case Badge::kHouse:
      c.FillRect(17, 22, 29, 30, tint);
      c.Polygon({{15, 23}, {31, 23}, {23, 15}}, {150, 40, 30});
      c.FillRect(21, 25, 25, 30, black);
      return;
    case Badge::kCoin:
      c.Disc(cx, cy, 7, {120, 85, 20});
      c.Disc(cx - 0.5, cy - 0.5, 5.5, {240, 200, 80});
      c.Line(cx, cy - 3, cx, cy + 3, 1, {120, 85, 20});
      return;
  }
}

struct CursorDesign {
  const char* name;
  Badge badge;
  Rgb tint;
  double scale;
};

const CursorDesign kCursors[] = {
    {"cursor_select", Badge::kNone, {}, 1.0},
    {"cursor_click", Badge::kRing, {}, 1.0},
    {"cursor_small", Badge::kNone, {}, 0.6},
    {"cursor_illegal", Badge::kForbidden, {}, 1.0},
    {"cursor_move_army", Badge::kChevrons, {60, 200, 60}, 1.0},
    {"cursor_move_navy", Badge::kChevrons, {70, 140, 255}, 1.0},
    {"cursor_attack_army", Badge::kSwords, {200, 40, 30}, 1.0},
    {"cursor_attack_navy", Badge::kSwords, {60, 110, 230}, 1.0},
    {"cursor_explore_army", Badge::kGlass, {150, 100, 50}, 1.0},
    {"cursor_explore_navy", Badge::kGlass, {70, 140, 255}, 1.0},
    {"cursor_load", Badge::kUp, {240, 200, 80}, 1.0},
    {"cursor_unload", Badge::kDown, {240, 200, 80}, 1.0},
    {"cursor_enterport", Badge::kAnchor, {70, 140, 255}, 1.0},
    {"cursor_send_colonist", Badge::kHouse, {230, 215, 170}, 1.0},
    {"cursor_send_merchant", Badge::kCoin, {}, 1.0},
};

bool Run(Context& ctx) {
  bool ok = true;
  const Palette256 standard = DefaultPalette();
  ok &= WriteAct(ctx.Out("gfx\\palette\\palette.act"), standard);
  ok &= WriteAct(ctx.Out("gfx\\palette\\arrows.act"), ArrowPalette());
  ok &= WriteAct(ctx.Out("gfx\\palette\\statusbar.act"), StatusPalette());
  ok &= WriteBmp8(ctx.Out("gfx\\interface\\statusbar.bmp"), StatusBarPicture(), StatusPalette());
  ok &= WriteAct(ctx.Out("gfx\\palette\\dialogue.act"), DialoguePalette());
  ok &= WriteAct(ctx.Out("gfx\\palette\\topblob.act"), BlobPalette());
  ok &= WritePaletteBitmap(ctx.Out("gfx\\palette\\blob.bmp"), BlobPalette());
  ok &= WritePaletteBitmap(ctx.Out("gfx\\palette\\cred_backgroundpic_palette.bmp"), CreditsPalette());

  RgbCanvas town(800, 600, {});
  DrawTown(town);
  ok &= WriteBmp24(ctx.Out("gfx\\town.bmp"), town);

  IndexCanvas bar(480, 91, 0);
  DrawLoadingBar(bar, standard);
  ok &= WriteBmp8(ctx.Out("gfx\\loadingbar.bmp"), bar, standard);

  IndexCanvas dummy(32, 32, 0);
  DrawDummy(dummy, standard);
  ok &= WriteBmp8(ctx.Out("gfx\\dummy.bmp"), dummy, standard);

  RgbCanvas noImage(64, 64, {});
  DrawNoImage(noImage);
  ok &= WriteBmp24(ctx.Out("no image.bmp"), noImage);

  for (const CursorDesign& design : kCursors) {
    RgbCanvas cursor(32, 32, kKey);
    DrawPointer(cursor, design.scale, design.badge == Badge::kNone ? Rgb{245, 215, 110} : Rgb{250, 250, 250});
    DrawBadge(cursor, design.badge, design.tint);
    ok &= WriteBmp24(ctx.Out(std::string("gfx\\interface\\") + design.name + ".bmp"), cursor);
  }
  return ok;
}

const bool registered = RegisterStep({"graphics", kOrderGraphics, &Run});

}  // namespace
}  // namespace worldgen
