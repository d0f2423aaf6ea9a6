// The pictures of the game messages: the ornament behind a message box's
// shield for each theme (monarchs, missions, finance, trade, military,
// colonies; diplomacy's is drawn with the interface), the message settings'
// list background, radio button and mode icons, the log's show/hide button
// and the event window's scroll, page buttons and page box.
#include <cmath>
#include <string>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

const Rgb kMsgKey{0, 255, 0};  // the colour key: not drawn
const Rgb kMsgGold{214, 170, 60};
const Rgb kMsgGoldLight{250, 222, 130};
const Rgb kMsgWood{58, 38, 22};
const Rgb kMsgParchment{226, 206, 160};
const Rgb kMsgInk{70, 48, 26};
constexpr double kMsgPi = 3.14159265358979;

Palette256 OrnamentPalette() {
  Palette256 p{};
  for (int i = 2; i < 256; ++i) p[i] = Mix({60, 30, 0}, {255, 250, 200}, (i - 2) / 253.0);
  return p;
}

// Rays from the centre: count, every other one shorter when stepped.
void Rays(IndexCanvas& c, int count, double inner, double outer, double thickness, std::uint8_t colour, bool stepped) {
  for (int ray = 0; ray < count; ++ray) {
    const double a = ray * 2 * kMsgPi / count;
    const double length = stepped && ray % 2 ? outer * 0.6 : outer;
    c.Line(31 + inner * std::cos(a), 31 + inner * std::sin(a), 31 + length * std::cos(a), 31 + length * std::sin(a),
           thickness, colour);
  }
}

bool WriteOrnaments(Context& ctx) {
  const Palette256 medal = OrnamentPalette();
  const std::uint8_t gold = NearestIndex(medal, {230, 190, 80});
  const std::uint8_t light = NearestIndex(medal, {255, 240, 160});
  const std::uint8_t dark = NearestIndex(medal, {150, 100, 40});
  bool ok = true;
  auto write = [&](const char* theme, IndexCanvas& c) {
    ok &= WriteBmp8(ctx.Out(std::string("gfx\\map\\shields\\shield_flarp_") + theme + ".bmp"), c, medal);
  };
  {  // monarchs: a crown of sixteen rays
    IndexCanvas c(62, 62, 0);
    Rays(c, 16, 12, 30, 2.5, gold, true);
    c.Ring(31, 31, 19, 15, light);
    write("mon", c);
  }
  {  // missions: a five-pointed star
    IndexCanvas c(62, 62, 0);
    std::vector<std::array<double, 2>> star;
    for (int i = 0; i < 10; ++i) {
      const double a = -kMsgPi / 2 + i * kMsgPi / 5, r = i % 2 ? 13 : 30;
      star.push_back({31 + r * std::cos(a), 31 + r * std::sin(a)});
    }
    c.Polygon(star, gold);
    c.Ring(31, 31, 16, 13, light);
    write("mis", c);
  }
  {  // finance: stacked coin rims
    IndexCanvas c(62, 62, 0);
    c.Ring(31, 31, 30, 26, dark);
    c.Ring(31, 31, 24, 20, gold);
    c.Ring(31, 31, 18, 15, light);
    Rays(c, 24, 26, 30, 1.5, light, false);
    write("fin", c);
  }
  {  // trade: a ship's wheel
    IndexCanvas c(62, 62, 0);
    Rays(c, 8, 6, 30, 3.0, gold, false);
    c.Ring(31, 31, 22, 18, light);
    c.Ring(31, 31, 7, 4, dark);
    write("tra", c);
  }
  {  // military: crossed blades behind a round targe
    IndexCanvas c(62, 62, 0);
    c.Line(4, 4, 58, 58, 4.0, light);
    c.Line(58, 4, 4, 58, 4.0, light);
    c.Line(10, 18, 18, 10, 3.0, dark);
    c.Line(44, 10, 52, 18, 3.0, dark);
    c.Ring(31, 31, 20, 16, gold);
    write("mil", c);
  }
  {  // colonies: a compass rose
    IndexCanvas c(62, 62, 0);
    for (int i = 0; i < 8; ++i) {
      const double a = i * kMsgPi / 4, r = i % 2 ? 18 : 30;
      const double side = a + kMsgPi / 2;
      c.Polygon({{31 + r * std::cos(a), 31 + r * std::sin(a)},
                 {31 + 4 * std::cos(side), 31 + 4 * std::sin(side)},
                 {31 - 4 * std::cos(side), 31 - 4 * std::sin(side)}},
                i % 2 ? light : gold);
    }
    write("col", c);
  }
  return ok;
}

// Four frames side by side: plain, pointer over, pressed, disabled.
template <class Paint>
RgbCanvas FourFrames(int w, int h, Paint paint) {
  RgbCanvas c(4 * w, h, kMsgKey);
  for (int f = 0; f < 4; ++f) paint(c, f * w, f);
  return c;
}

Rgb FrameFace(Rgb face, int frame) {
  switch (frame) {
    case 1: return Mix(face, {255, 255, 255}, 0.25);
    case 2: return Mix(face, {0, 0, 0}, 0.3);
    case 3: return {110, 110, 110};
    default: return face;
  }
}

bool WriteSettingsPictures(Context& ctx) {
  bool ok = true;
  {  // the list's background: dark wood inside a gold line
    RgbCanvas c(292, 276, kMsgWood);
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) c.Set(x, y, Mix(kMsgWood, {30, 20, 12}, Hash01(x, y / 3, 41) * 0.5));
    c.FrameRect(0, 0, 292, 276, kMsgGold);
    c.FrameRect(3, 3, 289, 273, Mix(kMsgGold, kMsgWood, 0.5));
    ok &= WriteBmp24(ctx.Out("gfx\\settings\\bg_settings_listbox.bmp"), c);
  }
  {  // the log mode: three lines of text
    RgbCanvas c(16, 12, kMsgKey);
    for (int i = 0; i < 3; ++i) c.FillRect(2, 2 + i * 4, 14, 4 + i * 4, kMsgGoldLight);
    ok &= WriteBmp24(ctx.Out("gfx\\settings\\msg_setting_log.bmp"), c);
  }
  {  // the box mode: a small framed window
    RgbCanvas c(16, 12, kMsgKey);
    c.FillRect(1, 1, 15, 11, kMsgGold);
    c.FillRect(3, 4, 13, 9, kMsgWood);
    ok &= WriteBmp24(ctx.Out("gfx\\settings\\msg_setting_box.bmp"), c);
  }
  {  // box and pause: the window with two bars
    RgbCanvas c(16, 12, kMsgKey);
    c.FillRect(1, 1, 15, 11, kMsgGold);
    c.FillRect(4, 3, 7, 10, kMsgWood);
    c.FillRect(9, 3, 12, 10, kMsgWood);
    ok &= WriteBmp24(ctx.Out("gfx\\settings\\msg_setting_pause.bmp"), c);
  }
  return ok;
}

bool WriteLogButton(Context& ctx) {
  // Shows and hides the log: a small scroll tab with a triangle.
  const RgbCanvas c = FourFrames(20, 14, [](RgbCanvas& canvas, int x0, int frame) {
    const Rgb face = FrameFace(kMsgWood, frame);
    canvas.FillRect(x0, 0, x0 + 20, 14, kMsgGold);
    canvas.FillRect(x0 + 1, 1, x0 + 19, 13, face);
    const double shift = frame == 2 ? 1 : 0;
    canvas.Polygon({{x0 + 5 + shift, 9 + shift}, {x0 + 15 + shift, 9 + shift}, {x0 + 10 + shift, 4 + shift}},
                   frame == 3 ? Rgb{160, 160, 160} : kMsgGoldLight);
  });
  // The game asks for "GFX\interface\..." and finds it ignoring case: one
  // folder "gfx" keeps every other picture of the folder findable.
  return WriteBmp24(ctx.Out("gfx\\interface\\Message_Ena_Disa.bmp"), c);
}

constexpr int kEventWidth = 360;
constexpr int kEventHeight = 330;

void Parchment(RgbCanvas& c, int x0, int y0, int x1, int y1, int seed) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) c.Set(x, y, Mix(kMsgParchment, {196, 170, 120}, Hash01(x / 2, y / 2, seed) * 0.6));
}

bool WriteEventPictures(Context& ctx) {
  bool ok = true;
  {  // the window's ground: wood in a gold frame
    RgbCanvas c(kEventWidth, kEventHeight, kMsgWood);
    for (int y = 0; y < kEventHeight; ++y)
      for (int x = 0; x < kEventWidth; ++x) c.Set(x, y, Mix(kMsgWood, {34, 22, 12}, Hash01(x / 4, y, 17) * 0.6));
    c.FrameRect(0, 0, kEventWidth, kEventHeight, kMsgGold);
    c.FrameRect(4, 4, kEventWidth - 4, kEventHeight - 4, Mix(kMsgGold, kMsgWood, 0.5));
    ok &= WriteBmp24(ctx.Out("gfx\\interface\\bgbox_event.bmp"), c);
  }
  {  // the unrolled scroll over the ground: parchment between two rods
    RgbCanvas c(kEventWidth, kEventHeight, kMsgKey);
    Parchment(c, 86, 60, 274, 262, 23);
    c.FillRect(78, 52, 282, 62, Mix(kMsgWood, kMsgGold, 0.4));
    c.FillRect(78, 260, 282, 270, Mix(kMsgWood, kMsgGold, 0.4));
    c.FrameRect(86, 60, 274, 262, Mix(kMsgParchment, kMsgInk, 0.5));
    ok &= WriteBmp24(ctx.Out("gfx\\interface\\scroll_open.bmp"), c);
  }
  {  // the rolled scroll to click
    const RgbCanvas c = FourFrames(276, 56, [](RgbCanvas& canvas, int x0, int frame) {
      const Rgb rod = FrameFace(Mix(kMsgWood, kMsgGold, 0.4), frame);
      canvas.FillRect(x0 + 4, 8, x0 + 272, 48, frame == 3 ? Rgb{150, 150, 150} : kMsgParchment);
      for (int x = x0 + 4; x < x0 + 272; x += 3) canvas.Line(x, 8, x, 48, 0.5, FrameFace({200, 178, 130}, frame));
      canvas.FillRect(x0, 4, x0 + 12, 52, rod);
      canvas.FillRect(x0 + 264, 4, x0 + 276, 52, rod);
      canvas.FillRect(x0 + 12, 26, x0 + 264, 30, frame == 1 ? kMsgGoldLight : Rgb{160, 40, 30});
    });
    ok &= WriteBmp24(ctx.Out("gfx\\interface\\btn_scroll.bmp"), c);
  }
  {  // the page number's box
    RgbCanvas c(28, 22, kMsgWood);
    c.FrameRect(0, 0, 28, 22, kMsgGold);
    ok &= WriteBmp24(ctx.Out("gfx\\interface\\box_pagenumber.bmp"), c);
  }
  for (int side = 0; side < 2; ++side) {  // the page buttons, left then right
    const RgbCanvas c = FourFrames(26, 22, [side](RgbCanvas& canvas, int x0, int frame) {
      canvas.FillRect(x0, 0, x0 + 26, 22, kMsgGold);
      canvas.FillRect(x0 + 1, 1, x0 + 25, 21, FrameFace(kMsgWood, frame));
      const double tip = side ? x0 + 19 : x0 + 7, back = side ? x0 + 8 : x0 + 18;
      canvas.Polygon({{back, 5}, {back, 17}, {tip, 11}}, frame == 3 ? Rgb{160, 160, 160} : kMsgGoldLight);
    });
    ok &= WriteBmp24(ctx.Out(side ? "gfx\\interface\\btn_eventpage_right.bmp" : "gfx\\interface\\btn_eventpage_left.bmp"),
                     c);
  }
  return ok;
}

bool Run(Context& ctx) {
  return WriteOrnaments(ctx) && WriteSettingsPictures(ctx) && WriteLogButton(ctx) && WriteEventPictures(ctx);
}

const bool registered = RegisterStep({"message pictures", kOrderGraphics + 70, &Run});

}  // namespace
}  // namespace worldgen
