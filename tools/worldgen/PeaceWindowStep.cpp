// The peace window's pictures and texts, and those of the answer pop-ups:
// the window's background (header, heavens, list and chosen-province
// boxes), the plus and minus buttons, the tombs, stars, chest and heavens
// of the war score, the three choice buttons and the goto button; the
// pop-ups' strip and its nine icons (one per kind of offer, drawn through
// the palette "dipstrip.bmp"). Texts used as formats carry exactly the
// conversions of the code's calls ("windows/WindowTextFormats.h").
#include <algorithm>
#include <cmath>
#include <string>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

const Rgb kKey{0, 255, 0};
const Rgb kGold{214, 170, 60};
const Rgb kWood{58, 38, 20};
const Rgb kInset{30, 20, 10};
const Rgb kWhite{245, 240, 225};
const Rgb kGrey{120, 120, 120};
constexpr double kPi = 3.14159265358979323846;

Rgb Shade(Rgb c, double f) {
  auto s = [&](int v) { return std::uint8_t(std::clamp(int(v * f), 0, 255)); };
  return {s(c.r), s(c.g), s(c.b)};
}

void Inset(RgbCanvas& c, int x0, int y0, int x1, int y1) {
  c.FillRect(x0, y0, x1, y1, kInset);
  c.FrameRect(x0, y0, x1, y1, Shade(kGold, 0.7));
}

// The window: dark wood with a double gold frame and the header's box.
bool WriteBackground(Context& ctx) {
  RgbCanvas c(224, 344, kWood);
  for (int y = 0; y < 344; ++y)
    for (int x = 0; x < 224; ++x) c.Set(x, y, Shade(kWood, 0.9 + 0.2 * Hash01(x / 2, y / 5, 41)));
  c.FrameRect(3, 3, 221, 341, kGold);
  c.FrameRect(6, 6, 218, 338, Shade(kGold, 0.6));
  // The two parties; the composition page darkens its own boxes.
  Inset(c, 12, 16, 212, 78);
  return WriteBmp24(ctx.Out("gfx\\interface\\iw_peace.bmp"), c);
}

// Four frames side by side: plain, over, down, disabled, each a rounded
// gold plate with the symbol drawn by the callback.
template <class Symbol>
RgbCanvas ButtonFrames(int w, int h, Symbol symbol) {
  RgbCanvas c(w * 4, h, kKey);
  const Rgb plates[4] = {Shade(kGold, 0.75), kGold, Shade(kGold, 0.5), Shade(kGrey, 0.8)};
  for (int f = 0; f < 4; ++f) {
    const int x0 = f * w;
    c.FillRect(x0 + 1, 1, x0 + w - 1, h - 1, plates[f]);
    c.FrameRect(x0, 0, x0 + w, h, Shade(plates[f], 0.5));
    const int dy = f == 2 ? 1 : 0;
    symbol(c, x0, dy, f == 3 ? Shade(kGrey, 0.5) : Rgb{40, 25, 10});
  }
  return c;
}

bool WriteCashButtons(Context& ctx) {
  constexpr int s = 20;
  const RgbCanvas plus = ButtonFrames(s, s, [](RgbCanvas& c, int x0, int dy, Rgb ink) {
    c.FillRect(x0 + 5, 9 + dy, x0 + 15, 11 + dy, ink);
    c.FillRect(x0 + 9, 5 + dy, x0 + 11, 15 + dy, ink);
  });
  const RgbCanvas minus = ButtonFrames(s, s, [](RgbCanvas& c, int x0, int dy, Rgb ink) {
    c.FillRect(x0 + 5, 9 + dy, x0 + 15, 11 + dy, ink);
  });
  return WriteBmp24(ctx.Out("gfx\\interface\\button area\\btn_plus.bmp"), plus) &&
         WriteBmp24(ctx.Out("gfx\\interface\\button area\\btn_minus.bmp"), minus);
}

// The choice page's three buttons: a purse (offer), a dove's white flag
// (no tribute) and a sword (demand).
bool WriteChoiceButtons(Context& ctx) {
  constexpr int s = 32;
  const RgbCanvas offer = ButtonFrames(s, s, [](RgbCanvas& c, int x0, int dy, Rgb ink) {
    c.Disc(x0 + 16, 19 + dy, 8, ink);
    c.Disc(x0 + 16, 19 + dy, 6, Rgb{200, 160, 40});
    c.FillRect(x0 + 13, 8 + dy, x0 + 19, 12 + dy, ink);
  });
  const RgbCanvas none = ButtonFrames(s, s, [](RgbCanvas& c, int x0, int dy, Rgb ink) {
    c.FillRect(x0 + 9, 6 + dy, x0 + 11, 27 + dy, ink);
    c.FillRect(x0 + 11, 7 + dy, x0 + 25, 17 + dy, kWhite);
    c.FrameRect(x0 + 11, 7 + dy, x0 + 25, 17 + dy, ink);
  });
  const RgbCanvas demand = ButtonFrames(s, s, [](RgbCanvas& c, int x0, int dy, Rgb ink) {
    c.Line(x0 + 8, 25 + dy, x0 + 24, 7 + dy, 3.0, Rgb{210, 210, 220});
    c.Line(x0 + 9, 18 + dy, x0 + 15, 24 + dy, 2.0, ink);
    c.Line(x0 + 8, 25 + dy, x0 + 11, 22 + dy, 3.0, ink);
  });
  const std::string dir = "gfx\\interface\\peace resolution\\";
  return WriteBmp24(ctx.Out(dir + "btn_offer.bmp"), offer) && WriteBmp24(ctx.Out(dir + "btn_notribute.bmp"), none) &&
         WriteBmp24(ctx.Out(dir + "btn_demand.bmp"), demand);
}

bool WriteGotoButton(Context& ctx) {
  const RgbCanvas c = ButtonFrames(14, 12, [](RgbCanvas& c, int x0, int dy, Rgb ink) {
    c.Ring(x0 + 6, 6 + dy, 4, 2.4, ink);
    c.Line(x0 + 8, 8 + dy, x0 + 12, 11 + dy, 1.5, ink);
  });
  return WriteBmp24(ctx.Out("gfx\\interface\\peace resolution\\btn_goto.bmp"), c);
}

// Tombs, 11 x 12, four frames: unused, a grey stone (a loss not offered
// for), a dark red one (a loss the terms pay for), a gold one (terms beyond
// the loss). Stars, 11 x 11, three frames: unused, gold (a point the terms
// take), dim (a point left).
bool WriteScorePictures(Context& ctx) {
  constexpr int tw = 11, th = 12;
  RgbCanvas tombs(tw * 4, th, kKey);
  const Rgb stones[4] = {kGrey, Rgb{150, 150, 150}, Rgb{150, 40, 30}, Rgb{230, 190, 60}};
  for (int f = 0; f < 4; ++f) {
    const int x0 = f * tw;
    tombs.Disc(x0 + 5.5, 5, 4.5, stones[f]);
    tombs.FillRect(x0 + 1, 5, x0 + 10, 12, stones[f]);
    tombs.FillRect(x0 + 5, 3, x0 + 6, 9, Shade(stones[f], 0.4));
    tombs.FillRect(x0 + 3, 4, x0 + 8, 5, Shade(stones[f], 0.4));
  }
  constexpr int ss = 11;
  RgbCanvas stars(ss * 3, ss, kKey);
  const Rgb inks[3] = {kGrey, Rgb{255, 215, 60}, Rgb{110, 100, 70}};
  for (int f = 0; f < 3; ++f) {
    std::vector<std::array<double, 2>> points;
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 ? 2.2 : 5.3;
      const double a = -kPi / 2 + i * kPi / 5;
      points.push_back({f * ss + 5.5 + r * std::cos(a), 5.8 + r * std::sin(a)});
    }
    stars.Polygon(points, inks[f]);
  }
  RgbCanvas chest(40, 30, kKey);
  chest.FillRect(3, 10, 37, 28, Rgb{110, 60, 25});
  chest.Disc(20, 11, 17, Rgb{125, 70, 30});
  chest.FillRect(0, 11, 40, 30, kKey);
  chest.FillRect(3, 11, 37, 28, Rgb{110, 60, 25});
  chest.FrameRect(3, 11, 37, 28, kGold);
  chest.FillRect(3, 14, 37, 16, kGold);
  chest.FillRect(18, 15, 22, 21, Rgb{240, 210, 90});
  for (int i = 0; i < 5; ++i) chest.Disc(10 + 5 * i, 9 - (i % 2), 2.5, Rgb{250, 215, 70});
  RgbCanvas heavens(184, 32, kKey);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 184; ++x) {
      const double t = y / 31.0;
      heavens.Set(x, y, Mix(Rgb{25, 35, 80}, Rgb{110, 140, 190}, t * 0.8 + 0.1 * Hash01(x / 7, y / 3, 5)));
    }
  heavens.FrameRect(0, 0, 184, 32, kGold);
  const std::string dir = "gfx\\interface\\peace resolution\\";
  return WriteBmp24(ctx.Out(dir + "tomb.bmp"), tombs) && WriteBmp24(ctx.Out(dir + "star.bmp"), stars) &&
         WriteBmp24(ctx.Out(dir + "chest.bmp"), chest) && WriteBmp24(ctx.Out(dir + "heavens.bmp"), heavens);
}

// The strip a waiting offer shows in the column: 40 x 20, a gold plate with
// a slot for the shield (8, 3) and one for the icon (22, 3).
bool WriteStrip(Context& ctx) {
  RgbCanvas c(40, 20, kKey);
  c.FillRect(0, 0, 40, 20, Shade(kWood, 1.2));
  c.FrameRect(0, 0, 40, 20, kGold);
  c.FrameRect(1, 1, 39, 19, Shade(kGold, 0.6));
  c.FillRect(4, 3, 6, 17, kGold);
  return WriteBmp24(ctx.Out("gfx\\interface\\diplopup.bmp"), c);
}

// The icons' palette: 0 transparent, then the few inks the icons use.
enum Ink : std::uint8_t { kClear = 0, kDark = 2, kRed, kGreen, kBlue, kGoldInk, kWhiteInk, kSteel, kBrown };

Palette256 StripPalette() {
  Palette256 p{};
  p[0] = {0, 255, 0};
  p[1] = {0, 0, 0};
  p[kDark] = {30, 20, 10};
  p[kRed] = {200, 40, 30};
  p[kGreen] = {60, 160, 60};
  p[kBlue] = {60, 90, 200};
  p[kGoldInk] = {240, 200, 60};
  p[kWhiteInk] = {245, 245, 235};
  p[kSteel] = {190, 195, 210};
  p[kBrown] = {130, 80, 35};
  return p;
}

void IconDisc(IndexCanvas& c, double cx, double cy, double r, std::uint8_t ink) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) c.Set(x, y, ink);
}

void IconLine(IndexCanvas& c, double x0, double y0, double x1, double y1, std::uint8_t ink) {
  const int steps = 32;
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    const int x = int(x0 + (x1 - x0) * t), y = int(y0 + (y1 - y0) * t);
    c.Set(x, y, ink);
    c.Set(x + 1, y, ink);
  }
}

// Nine 16 x 14 icons: military alliance (crossed swords), honour and call
// (a horn), dynastic alliance (two rings), join request (a blue banner),
// war pact (swords on red), peace (a white dove's olive branch), exchange
// (a compass), expired loan (an hourglass), loan offer (a coin).
bool WriteStripIcons(Context& ctx) {
  constexpr int w = 16, h = 14, frames = 9;
  IndexCanvas all(w * frames, h, kClear);
  for (int f = 0; f < frames; ++f) {
    IndexCanvas c(w, h, kClear);
    switch (f) {
      case 0:
      case 4:
        if (f == 4) IconDisc(c, 8, 7, 7, kRed);
        IconLine(c, 2, 12, 13, 1, kSteel);
        IconLine(c, 2, 1, 13, 12, kSteel);
        break;
      case 1:
        IconLine(c, 2, 10, 12, 4, kGoldInk);
        IconDisc(c, 12.5, 4.5, 2.5, kGoldInk);
        IconLine(c, 2, 11, 5, 11, kBrown);
        break;
      case 2:
        for (double cx : {5.5, 10.5})
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const double d = std::hypot(x + 0.5 - cx, y + 0.5 - 7);
              if (d <= 4.2 && d >= 2.6) c.Set(x, y, kGoldInk);
            }
        break;
      case 3:
        IconLine(c, 3, 1, 3, 13, kBrown);
        for (int y = 2; y < 8; ++y) IconLine(c, 4, y, 13, y, kBlue);
        break;
      case 5:
        IconDisc(c, 7, 7, 4.5, kWhiteInk);
        IconDisc(c, 11, 5, 2.5, kWhiteInk);
        IconLine(c, 2, 11, 9, 9, kGreen);
        break;
      case 6:
        IconDisc(c, 8, 7, 6, kBlue);
        IconLine(c, 8, 2, 8, 12, kWhiteInk);
        IconLine(c, 3, 7, 13, 7, kWhiteInk);
        break;
      case 7:
        IconLine(c, 3, 1, 12, 1, kBrown);
        IconLine(c, 3, 12, 12, 12, kBrown);
        IconLine(c, 4, 2, 11, 11, kGoldInk);
        IconLine(c, 11, 2, 4, 11, kGoldInk);
        break;
      default:
        IconDisc(c, 8, 7, 6, kGoldInk);
        IconDisc(c, 8, 7, 3, kBrown);
        break;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) all.Set(f * w + x, y, c.At(x, y));
  }
  return WriteBmp8(ctx.Out("gfx\\interface\\dipstrip.bmp"), all, StripPalette()) &&
         WriteBmp8(ctx.Out("gfx\\palette\\dipstrip.bmp"), IndexCanvas(16, 16, 0), StripPalette());
}

const char* const kPeaceTexts[][2] = {
    // The peace window.
    {"HEAD_PEA", "Peace negotiations"},
    {"POLEADER", "%s and its allies"},
    {"PONATION", "%s alone"},
    {"PONEGBLABLA", "negotiate with"},
    {"PODEMAND", "Demand tribute"},
    {"PONO", "Peace, no tribute"},
    {"POOFFER", "Offer tribute"},
    {"POPROVINCE", "Province"},
    {"PORECIVER", "Held by"},
    {"POGOTO", "Go"},
    {"PCANNEX", "Annex"},
    {"PCCONVERT", "Convert"},
    {"PCSEND", "Send"},
    {"PCAMSG", "%s lies at our mercy. We may demand that its crown, and its %s realm, pass to us."},
    {"PCRMSG", "%s is beaten. We may demand that its people leave their faith for the %s church."},
    {"PO_PD_A", "The war is lost beyond hope."},
    {"PO_PD_B", "The war goes very badly for us."},
    {"PO_PD_C", "The war goes badly for us."},
    {"PO_PD_D", "Neither side has the upper hand."},
    {"PO_PD_E", "The war goes slightly our way."},
    {"PO_PD_F", "The war goes well for us."},
    {"PO_PD_G", "The war goes very well for us."},
    {"PO_PD_H", "The enemy is crushed."},
    {"PO_PD_I", "The enemy lies at our mercy: we may demand its whole realm."},
    {"PO_PD_J", "The enemy is beaten: we may demand that it turn to the %s faith."},
    {"POROLLDEMAND", "demand"},
    {"POROLLOFFER", "offer"},
    {"POROLLPROV", "%s is part of the terms we %s. Click to take it out."},
    {"POROLLPLUS", "More money in the terms we %s."},
    {"POROLLMINUS", "Less money in the terms we %s."},
    {"POROLLCENTER", "Show the province on the map."},
    {"POROLLDEMPROV", "Demand %s."},
    {"POROLLOFFPROV", "Offer %s."},
    // The answer pop-ups.
    {"INVACCEPT", "Accept"},
    {"INVDECLINE", "Decline"},
    {"POPDIPLO", "A diplomat of"},
    {"POPRESP", "What is our answer?"},
    {"INVDYN", "to a royal marriage"},
    {"INVMIL", "to a military alliance"},
    {"INVALONG", "beside"},
    {"ANSWERINVITATION", "%s invites us"},
    {"ANSWERJOIN1", "%s asks"},
    {"ANSWERJOIN2", "to join our alliance"},
    {"ANSWERJOIN3", "and to stand by us in war."},
    {"ANSWERWARPACT1", "%s and its allies"},
    {"ANSWERWARPACT2", "propose to fight our wars as one"},
    {"ANSWERWARPACT3", "beside"},
    {"ANSWERHONOR1", "War with %s!"},
    {"ANSWERHONOR2", "Our ally calls on us"},
    {"ANSWERHONOR3", "to honour our alliance against"},
    {"ANCALL1", "We are at war with"},
    {"ANCALL2", "Shall we call our allies to arms:"},
    {"ANSWERPEACE1", "%s"},
    {"ANSWERPEACE2", "proposes peace"},
    {"ANSWERPEACEOFF", "and offers"},
    {"ANSWERPEACEDEM", "and demands"},
    {"ANSWERPEACEWHI", "peace without tribute"},
    {"PEACECASH", "%d ducats"},
    {"PEACEPROV", "%s"},
    {"PEACEBETTER", ", a better offer than the last"},
    {"ANSWEREXCHANGE1", "%s offers to share maps"},
    {"ANSWEREXCHANGE2", "what their explorers found for what ours found."},
    {"LOANEXPIRED1", "Our loan"},
    {"LOANEXPIRED2", "has fallen due"},
    {"LOANEXPIRED3", "We may pay it back now,"},
    {"LOANEXPIRED4", "or leave it standing."},
    {"EXTBANKLOAN", "The bank will extend its %d ducats."},
    {"PAYLOANTO", "%s wants back its %d ducats."},
    {"BPAYLOAN", "Pay"},
    {"BEXTENDLOAN", "Extend"},
    {"BCANCELLOAN", "Default"},
    {"OFRLOAN1", "%s offers us"},
    {"OFRLOAN2", "a loan"},
    {"OFRLOAN3", "on these terms:"},
    {"OFRLOAN4", "%d ducats for %d months at %d\\%%"},
    // The strips' tooltips.
    {"INV_D_ROLL", "%s proposes a royal marriage."},
    {"INV_M_ROLL", "%s invites us into a military alliance."},
    {"JOIN_ROLL", "%s asks to join our alliance."},
    {"HONOR_ROLL", "%s calls on us to honour our alliance."},
    {"CALL_ROLL", "Call our allies to arms?"},
    {"PEACE_ROLL", "%s proposes peace."},
    {"EXCHANGE_ROLL", "%s offers to share maps."},
    {"EXTENDLOAN_ROLL", "A loan has fallen due."},
    {"OFRLOAN_ROLL", "%s offers us a loan."},
};

bool RunPeaceArt(Context& ctx) {
  return WriteBackground(ctx) && WriteCashButtons(ctx) && WriteChoiceButtons(ctx) && WriteGotoButton(ctx) &&
         WriteScorePictures(ctx) && WriteStrip(ctx) && WriteStripIcons(ctx);
}

bool RunPeaceTexts(Context& ctx) {
  for (const auto& entry : kPeaceTexts) ctx.AddText(entry[0], entry[1]);
  return true;
}

// The texts before the province window texts step checks every format;
// the pictures after the window backgrounds of the game screen.
const bool textsRegistered = RegisterStep({"peace window texts", kOrderTables + 59, &RunPeaceTexts});
const bool artRegistered = RegisterStep({"peace window art", kOrderGraphics + 85, &RunPeaceArt});

}  // namespace
}  // namespace worldgen
