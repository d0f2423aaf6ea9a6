// Shields and flags drawn by code: for every tag of the catalogue and for
// "BAF" (the god-mode shield), a shield, a silver shield (minor countries),
// a small shield, all four frames wide, and a 25-frame waving flag; the
// seven shared designs (alliances, vassal, war, casus belli); and the four
// palettes they are drawn through. Each country's arms divide its two
// catalogue colours by one of eight plain heraldic partitions.
#include <cmath>
#include <string>

#include "CountryCatalogue.h"
#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Shield palette (also the flags'): fixed tinctures, then two entries per
// country id.
constexpr std::uint8_t kBlack = 2, kWhite = 3, kGold = 4, kSilver = 5, kSilverDark = 6, kOutline = 7;
constexpr int kFirstCountryEntry = 8;

Rgb FromHex(unsigned rgb) { return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)}; }

std::uint8_t Tincture(int id, bool second) { return std::uint8_t(kFirstCountryEntry + 2 * (id - 1) + (second ? 1 : 0)); }

Palette256 ShieldPalette() {
  Palette256 p{};
  p[kBlack] = {16, 16, 16};
  p[kWhite] = {240, 240, 232};
  p[kGold] = {222, 180, 40};
  p[kSilver] = {200, 204, 212};
  p[kSilverDark] = {120, 124, 136};
  p[kOutline] = {40, 30, 24};
  for (const CatalogueCountry& c : CountryCatalogue()) {
    if (c.id < 1 || c.id > 98) continue;
    p[Tincture(c.id, false)] = FromHex(c.colour);
    p[Tincture(c.id, true)] = FromHex(c.secondColour);
  }
  return p;
}

// The heater shield: straight sides to just past the middle, then a curve
// to the point.
bool InShield(double u, double v) {
  if (u < 0 || u > 1 || v < 0 || v > 1) return false;
  if (v < 0.55) return true;
  const double t = (v - 0.55) / 0.45;
  return std::abs(u - 0.5) <= 0.5 * std::sqrt(std::max(0.0, 1 - t * t));
}

// Which of the two tinctures the point (u, v in 0..1) of the field takes.
bool SecondTincture(int partition, double u, double v) {
  switch (partition) {
    case 0: return u >= 0.5;                                        // per pale
    case 1: return v >= 0.5;                                        // per fess
    case 2: return u > v;                                           // per bend
    case 3: return (u >= 0.5) != (v >= 0.5);                        // quarterly
    case 4: return std::abs(u - v) < 0.12 || std::abs(u + v - 1) < 0.12;  // a saltire
    case 5: return std::abs(u - 0.5) < 0.1 || std::abs(v - 0.42) < 0.1;   // a cross
    case 6: return v < 0.3;                                         // a chief
    default: return (u - 0.5) * (u - 0.5) + (v - 0.45) * (v - 0.45) < 0.05;  // a roundel
  }
}

struct Arms {
  std::uint8_t field;
  std::uint8_t charge;
  int partition;
};

Arms ArmsOf(int id) {
  if (id == 0) return {kGold, kBlack, 3};  // BAF: gold and sable quarterly
  return {Tincture(id, false), Tincture(id, true), id % 8};
}

// One frame of a shield at (x0, 0), w by h; the frame's rim shows its state.
void DrawShieldFrame(IndexCanvas& c, int x0, int w, int h, const Arms& arms, std::uint8_t rim) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5) / w, v = (y + 0.5) / h;
      if (!InShield(u, v)) continue;
      const double du = 1.2 / w, dv = 1.2 / h;
      const bool edge = !InShield(u - du, v) || !InShield(u + du, v) || !InShield(u, v - dv) || !InShield(u, v + dv);
      c.Set(x0 + x, y, edge ? rim : SecondTincture(arms.partition, u, v) ? arms.charge : arms.field);
    }
}

IndexCanvas ShieldStrip(int w, int h, const Arms& arms, std::uint8_t rim) {
  IndexCanvas c(4 * w, h, 0);
  const std::uint8_t rims[4] = {rim, kGold, kWhite, kOutline};  // normal, selected, lit, pressed
  for (int f = 0; f < 4; ++f) DrawShieldFrame(c, f * w, w, h, arms, rims[f]);
  return c;
}

// 25 frames of the flag waving from left to right.
IndexCanvas FlagStrip(const Arms& arms) {
  constexpr int w = 40, h = 28, frames = 25, cloth = 22;
  IndexCanvas c(frames * w, h, 0);
  for (int f = 0; f < frames; ++f)
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5) / w;
      const int lift = int(std::lround(2.5 * u * std::sin(2 * kPi * (u * 1.5 - double(f) / frames))));
      for (int y = 0; y < cloth; ++y) {
        const double v = (y + 0.5) / cloth;
        const bool edge = x == 0 || x == w - 1 || y == 0 || y == cloth - 1;
        c.Set(f * w + x, y + 3 + lift, edge ? kOutline : SecondTincture(arms.partition, u, v) ? arms.charge : arms.field);
      }
    }
  return c;
}

// The crest palette: heraldic tinctures for the shared designs.
constexpr std::uint8_t kCrestRed = 8, kCrestBlue = 9, kCrestGreen = 10, kCrestPurple = 11;

Palette256 CrestPalette() {
  Palette256 p = ShieldPalette();
  p[kCrestRed] = {200, 30, 30};
  p[kCrestBlue] = {30, 60, 170};
  p[kCrestGreen] = {30, 130, 50};
  p[kCrestPurple] = {120, 40, 140};
  return p;
}

// Yellow to red in 200 steps from entry 2, for the war shield's glow.
Palette256 YellowRedPalette() {
  Palette256 p{};
  for (int i = 2; i < 256; ++i) p[std::size_t(i)] = Mix({255, 230, 40}, {200, 20, 10}, double(i - 2) / 253);
  return p;
}

struct Design {
  const char* file;
  std::uint8_t field;
  // The emblem drawn over the field (u, v in 0..1).
  bool (*emblem)(double u, double v);
};

bool Rings(double u, double v) {
  const auto ring = [&](double cu) {
    const double d = std::hypot(u - cu, v - 0.45);
    return d > 0.13 && d < 0.2;
  };
  return ring(0.38) || ring(0.62);
}
bool CrossedSwords(double u, double v) { return (std::abs(u - v) < 0.07 || std::abs(u + v - 1) < 0.07) && v < 0.8; }
bool Tower(double u, double v) {
  return (v > 0.35 && v < 0.75 && u > 0.3 && u < 0.7) || (v > 0.25 && v <= 0.35 && u > 0.3 && u < 0.7 && int(u * 10) % 2 == 1);
}
bool Arrow(double u, double v) { return (std::abs(u - 0.5) < 0.06 && v > 0.2 && v < 0.8) || (v > 0.2 && v < 0.45 && std::abs(u - 0.5) < (v - 0.2)); }
bool Crown(double u, double v) {
  return v > 0.4 && v < 0.6 && u > 0.25 && u < 0.75 &&
         (v > 0.5 || std::abs(std::fmod(u - 0.25, 0.17) - 0.085) < 0.05);
}
bool Exclamation(double u, double v) { return std::abs(u - 0.5) < 0.07 && ((v > 0.18 && v < 0.58) || (v > 0.66 && v < 0.76)); }

constexpr Design kDesigns[] = {
    {"gfx\\map\\shields\\shield_dynastic_alliance.bmp", kCrestPurple, &Rings},
    {"gfx\\map\\shields\\shield_millitary_coop.bmp", kCrestBlue, &CrossedSwords},
    {"gfx\\map\\shields\\shield_defensive_alliance.bmp", kCrestGreen, &Tower},
    {"gfx\\map\\shields\\shield_warpact.bmp", kCrestRed, &Arrow},
    {"gfx\\map\\shields\\shield_vassal.bmp", kCrestBlue, &Crown},
    {"gfx\\map\\shields\\shield_casus_belli.bmp", kCrestRed, &Exclamation},
};

constexpr int kShieldW = 24, kShieldH = 28, kSmallW = 12, kSmallH = 14;

IndexCanvas DesignPicture(const Design& d) {
  IndexCanvas c(kShieldW, kShieldH, 0);
  DrawShieldFrame(c, 0, kShieldW, kShieldH, {d.field, d.field, 0}, kOutline);
  for (int y = 0; y < kShieldH; ++y)
    for (int x = 0; x < kShieldW; ++x) {
      const double u = (x + 0.5) / kShieldW, v = (y + 0.5) / kShieldH;
      if (InShield(u, v) && c.At(x, y) != kOutline && d.emblem(u, v)) c.Set(x, y, kGold);
    }
  return c;
}

// Eleven frames of crossed swords on a field glowing from yellow to red.
IndexCanvas WarPicture() {
  constexpr int frames = 11;
  IndexCanvas c(frames * kShieldW, kShieldH, 0);
  for (int f = 0; f < frames; ++f) {
    const auto glow = std::uint8_t(2 + (200 * (f < 6 ? f : frames - 1 - f)) / 5);
    DrawShieldFrame(c, f * kShieldW, kShieldW, kShieldH, {glow, glow, 0}, 255);
    for (int y = 0; y < kShieldH; ++y)
      for (int x = 0; x < kShieldW; ++x) {
        const double u = (x + 0.5) / kShieldW, v = (y + 0.5) / kShieldH;
        if (InShield(u, v) && CrossedSwords(u, v)) c.Set(f * kShieldW + x, y, 255);
      }
  }
  return c;
}

bool WriteArms(const Context& ctx, const std::string& tag, int id, const Palette256& palette) {
  const Arms arms = ArmsOf(id);
  return WriteBmp8(ctx.Out("gfx\\map\\shields\\shield_" + tag + ".bmp"), ShieldStrip(kShieldW, kShieldH, arms, kGold),
                   palette) &&
         WriteBmp8(ctx.Out("gfx\\map\\shields\\silver\\shieldsilver_" + tag + ".bmp"),
                   ShieldStrip(kShieldW, kShieldH, arms, kSilver), palette) &&
         WriteBmp8(ctx.Out("gfx\\map\\shields\\small\\smallshield_" + tag + ".bmp"),
                   ShieldStrip(kSmallW, kSmallH, arms, kSilverDark), palette) &&
         WriteBmp8(ctx.Out("gfx\\map\\flags\\flag_" + tag + ".bmp"), FlagStrip(arms), palette);
}

bool WritePaletteSwatch(const Context& ctx, const char* name, const Palette256& palette) {
  return WriteBmp8(ctx.Out(std::string("gfx\\palette\\") + name), IndexCanvas(16, 16, 0), palette);
}

bool Run(Context& ctx) {
  const Palette256 shields = ShieldPalette();
  bool ok = WritePaletteSwatch(ctx, "shield palette.bmp", shields) &&
            WritePaletteSwatch(ctx, "flag palette.bmp", shields) &&
            WritePaletteSwatch(ctx, "crest_palette.bmp", CrestPalette()) &&
            WritePaletteSwatch(ctx, "yellow_red_p.bmp", YellowRedPalette());
  for (const CatalogueCountry& c : CountryCatalogue()) ok = ok && WriteArms(ctx, std::string(c.tag), c.id, shields);
  ok = ok && WriteArms(ctx, "BAF", 0, shields);
  // The flags of units in exile (sable, a saltire argent) and in retreat
  // (argent, a chief sable), shown with the flag palette.
  ok = ok && WriteBmp8(ctx.Out("gfx\\map\\flags\\flag_exiled.bmp"), FlagStrip({kBlack, kWhite, 4}), shields) &&
       WriteBmp8(ctx.Out("gfx\\map\\flags\\flag_retreat.bmp"), FlagStrip({kWhite, kBlack, 6}), shields);
  for (const Design& d : kDesigns) ok = ok && WriteBmp8(ctx.Out(d.file), DesignPicture(d), CrestPalette());
  return ok && WriteBmp8(ctx.Out("gfx\\map\\shields\\shield_war.bmp"), WarPicture(), YellowRedPalette());
}

const bool registered = RegisterStep({"shields and flags", kOrderGraphics + 40, &Run});

}  // namespace
}  // namespace worldgen
