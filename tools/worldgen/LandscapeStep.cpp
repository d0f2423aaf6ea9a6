// Map decorations and province icons: the landscape pictures by terrain and
// variant ("gfx\map\landscape\Forest2.bmp": summer and winter side by side),
// the storm and ice strips of the seas, the religion icons and the trade
// goods' icons, with their palettes.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "SpriteArt.h"

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The figures below are drawn with literal coordinates for a cell of 32 by 24 with the ground near
// y = 21, so changing these sizes moves the cell borders but does not rescale the drawings.
constexpr int kDecorW = 32;
constexpr int kDecorH = 24;
// Decoration draws its last variant, 3, in the final else of most terrains; a larger count would
// repeat that picture there under a new file name.
constexpr int kVariants = 4;  // the kinds the province file gives its decorations
// Storm ties its lightning to frames 2 and 5 and Ice drifts by frame number, so both depend on
// this count.
constexpr int kStripFrames = 8;
constexpr int kIconSize = 24;

// --- landscape ---------------------------------------------------------------------

void Conifer(Pen& p, double x, double base, double h, bool winter) {
  p.Line(x, base, x, base - 2, 1.4, Shade(kWood, 0.3));
  // Three tiers from the bottom up, each narrower and painted over the tip of the one below. With
  // base 21 and h 16 they stand at y = 19, 15 and 11 with half widths of about 5.3, 4.1 and 2.9,
  // and the top tip reaches 4.6. The half width stays positive only while h is above 7.2.
  for (int i = 0; i < 3; ++i) {
    const double y = base - 2 - i * h / 4, w = h / 3 - i * 1.2;
    p.Poly({{x - w, y}, {x + w, y}, {x, y - h / 2.5}}, Shade(kGreen, 0.2 + i * 0.08));
    if (winter) p.Line(x - w * 0.6, y - 1, x + w * 0.4, y - h / 5, 1, Shade(kSnow, 0.9));
  }
}

void LeafTree(Pen& p, double x, double base, double r, bool winter) {
  p.Line(x, base, x, base - r - 2, 1.6, Shade(kWood, 0.3));
  // The winter tree is only trunk and three bare branches, so it returns before the crown is
  // painted; the branches reach 2.1 r above the base, close to the crown's top at 2 r + 2.
  if (winter) {
    p.Line(x, base - r, x - r * 0.7, base - r * 1.7, 1, Shade(kWood, 0.35));
    p.Line(x, base - r, x + r * 0.7, base - r * 1.8, 1, Shade(kWood, 0.35));
    p.Line(x, base - r - 1, x + 1, base - r * 2.1, 1, Shade(kWood, 0.35));
    return;
  }
  p.Disc(x, base - r - 2, r, Shade(kGreen, 0.45));
  p.Disc(x - r * 0.3, base - r * 1.3 - 2, r * 0.5, Shade(kGreen, 0.65));
}

void Peak(Pen& p, double x, double base, double w, double h, double snowLine) {
  p.Poly({{x - w, base}, {x + w, base}, {x, base - h}}, Shade(kStone, 0.45));
  p.Poly({{x, base - h}, {x + w, base}, {x + w * 0.2, base}}, Shade(kStone, 0.3));
  // The snow line is the share of the height under snow, measured down from the summit, and
  // belongs between 0 and 1. By similar triangles the cap's half width is w * f, so its corners
  // lie on the slopes: for w 12, h 18, base 21 and f 0.35 the cap starts at y = 9.3 and is 4.2
  // wide to each side. It is painted last to cover both the lit and the dark face.
  const double f = snowLine;
  p.Poly({{x - w * f, base - h * (1 - f)}, {x + w * f, base - h * (1 - f)}, {x, base - h}}, Shade(kSnow, 0.9));
}

void Grass(Pen& p, double x, double base, bool winter) {
  const std::uint8_t c = winter ? Shade(kSand, 0.35) : Shade(kGreen, 0.6);
  p.Line(x, base, x - 1.5, base - 3, 1, c);
  p.Line(x, base, x, base - 4, 1, c);
  p.Line(x, base, x + 1.5, base - 3, 1, c);
}

void Wave(Pen& p, double x, double y, double w, std::uint8_t c) {
  // One half sine arch, two pixels high, with both ends at y; y grows downwards, so the sine is
  // subtracted. A width of 7 sets eight points, the highest about 1.95 above y.
  for (int i = 0; i <= int(w); ++i) p.Set(x + i, y - std::sin(i * kPi / w) * 2, c);
}

void Decoration(Pen& p, int terrain, int variant, bool winter) {
  // Painting order matters from here on: shadow, then snow, then the figure on top. The sea (5)
  // has no ground to cast a shadow on.
  if (terrain != 5) p.Ellipse(16, 21, 13, 2.5, kShadow);
  // The snow patch is slightly smaller than the shadow, which leaves a dark rim around it. Desert
  // gets none and shows winter only through its shades.
  if (winter && terrain != 5 && terrain != 3) p.Ellipse(16, 21, 12, 2, Shade(kSnow, 0.85));
  switch (terrain) {
    case 0:  // plains
      if (variant == 0) {
        for (int i = 0; i < 5; ++i) Grass(p, 5 + i * 5.5, 21 - (i % 2), winter);
        if (!winter) for (int i = 0; i < 3; ++i) p.Set(8 + i * 7, 16 + (i % 2), Shade(kGold, 0.9));
      } else if (variant == 1) {
        // Each row further up is four pixels shorter than the one below, from 24 wide at y = 20 to
        // 16 wide at y = 14, which makes the field recede.
        for (int r = 0; r < 3; ++r) p.Line(4 + r * 2, 20 - r * 3, 28 - r * 2, 20 - r * 3, 2, winter ? Shade(kSnow, 0.8) : Shade(kGold, 0.7 - r * 0.1));
      } else if (variant == 2) {
        for (int i = 0; i < 3; ++i) p.Disc(8 + i * 8, 18 - (i % 2) * 2, 3.5, winter ? Shade(kSand, 0.3) : Shade(kGreen, 0.4 + i * 0.1));
      } else {  // a windmill
        p.Poly({{13, 21}, {19, 21}, {18, 9}, {14, 9}}, Shade(kCloth, 0.8));
        p.Poly({{12.5, 9}, {19.5, 9}, {16, 5}}, Shade(kRoof, 0.5));
        // The four sails share the hub at (16, 8) and come after tower and cap so that they lie
        // over both.
        p.Line(16, 8, 24, 2, 1.2, Shade(kWood, 0.4));
        p.Line(16, 8, 8, 14, 1.2, Shade(kWood, 0.4));
        p.Line(16, 8, 10, 1, 1.2, Shade(kWood, 0.4));
        p.Line(16, 8, 22, 15, 1.2, Shade(kWood, 0.4));
      }
      return;
    case 1:  // forest
      // Variants 0 and 2 share the two conifers; variant 2 adds a small leaf tree, based one pixel
      // lower so that it stands in front.
      if (variant == 0 || variant == 2) {
        Conifer(p, 10, 21, 16, winter);
        Conifer(p, 21, 21, 13, winter);
        if (variant == 2) LeafTree(p, 16, 22, 4, winter);
      } else if (variant == 1) {
        LeafTree(p, 9, 21, 4.5, winter);
        LeafTree(p, 22, 21, 5, winter);
      } else {
        LeafTree(p, 16, 21, 7, winter);
      }
      return;
    case 2:  // mountains
      if (variant == 0) Peak(p, 16, 21, 12, 18, winter ? 0.7 : 0.35);
      else if (variant == 1) {
        Peak(p, 11, 21, 9, 15, winter ? 0.7 : 0.35);
        Peak(p, 21, 21, 9, 11, winter ? 0.7 : 0.3);
      } else if (variant == 2) {
        // The peaks stand at x = 7, 16 and 25 with heights 10, 15 and 10; each is painted over the
        // right foot of the one before.
        for (int i = 0; i < 3; ++i) Peak(p, 7 + i * 9, 21, 7, 10 + (i % 2) * 5, winter ? 0.7 : 0.3);
      } else {
        Peak(p, 16, 21, 13, 20, winter ? 0.8 : 0.55);
      }
      return;
    case 3:  // desert
      if (variant == 0) {
        p.Ellipse(11, 21, 9, 5, Shade(kSand, winter ? 0.6 : 0.7));
        p.Ellipse(22, 21, 8, 3.5, Shade(kSand, winter ? 0.45 : 0.55));
      } else if (variant == 1) {  // a cactus
        p.Rect(14, 8, 18, 21, Shade(kGreen, 0.4));
        p.Rect(9, 12, 12, 17, Shade(kGreen, 0.45));
        p.Rect(11, 15, 14, 17, Shade(kGreen, 0.45));
        p.Rect(20, 10, 23, 15, Shade(kGreen, 0.45));
        p.Rect(18, 13, 20, 15, Shade(kGreen, 0.45));
      } else if (variant == 2) {  // an oasis
        p.Ellipse(16, 20, 8, 2, Shade(kWater, winter ? 0.8 : 0.55));
        p.Line(12, 20, 11, 7, 1.3, Shade(kWood, 0.4));
        // Palm leaves spread from the trunk's top at angles of 0, 1.4, 2.8 and 4.2 radians; the
        // flatter vertical radius and the added 1 make them droop.
        for (int i = 0; i < 4; ++i) p.Line(11, 7, 11 + 5 * std::cos(i * 1.4), 7 + 3 * std::sin(i * 1.4) + 1, 1, Shade(kGreen, 0.5));
      } else {
        p.Disc(10, 18, 4, Shade(kSand, 0.35));
        p.Disc(19, 19, 3, Shade(kStone, 0.5));
      }
      return;
    case 4:  // marsh
      p.Ellipse(16, 19, 11, 2.5, winter ? Shade(kSnow, 0.8) : Shade(kWater, 0.5));
      for (int i = 0; i < 4 + variant; ++i) {
        // The spacing keeps the first reed at x = 5 and the last at 27 whatever their number: four
        // reeds 7.33 apart for variant 0, seven reeds 3.67 apart for variant 3. The 22.0 keeps the
        // division from being cut to whole numbers.
        const double x = 5 + i * (22.0 / (3 + variant));
        const std::uint8_t reed = winter ? Shade(kSand, 0.35) : Shade(kGreen, 0.45);
        p.Line(x, 21, x + (i % 2) - 0.5, 12 + (i % 3), 1, reed);
        if (!winter && i % 2 == 0) p.Rect(x, 11 + (i % 3), x + 1, 14 + (i % 3), Shade(kWood, 0.3));
      }
      return;
    default: {  // sea
      const std::uint8_t foam = Shade(kWater, 0.95);
      // Winter returns before the variant is looked at, so all sea pictures share the same two
      // floes in their winter half and have no waves there.
      if (winter) {
        p.Poly({{6, 18}, {15, 16}, {20, 19}, {12, 21}}, Shade(kSnow, 0.9));
        p.Poly({{19, 13}, {26, 12}, {28, 15}, {21, 16}}, Shade(kSnow, 0.8));
        return;
      }
      if (variant == 1) {  // a whale's tail
        p.Poly({{14, 18}, {18, 18}, {17, 12}, {15, 12}}, Shade(kDark, 0.6));
        p.Poly({{16, 12}, {9, 8}, {12, 13}}, Shade(kDark, 0.6));
        p.Poly({{16, 12}, {23, 8}, {20, 13}}, Shade(kDark, 0.6));
      } else if (variant == 2) {  // a rock in the surf
        p.Disc(16, 17, 4, Shade(kStone, 0.4));
      } else if (variant == 3) {  // gulls
        for (int i = 0; i < 3; ++i) {
          const double x = 7 + i * 8, y = 8 + (i % 2) * 4;
          p.Line(x - 3, y - 1, x, y + 1, 1, Shade(kCloth, 0.9));
          p.Line(x, y + 1, x + 3, y - 1, 1, Shade(kCloth, 0.9));
        }
      }
      // The waves come after the variant's figure so that the foam runs over its foot; variant 0
      // has nothing but these waves.
      for (int i = 0; i < 3; ++i) Wave(p, 3 + i * 9, 20 - (i % 2) * 3, 7, foam);
    }
  }
}

// --- storm and ice -----------------------------------------------------------------

void Storm(Pen& p, int f) {
  // The clouds shake one pixel sideways on every odd frame; the rightmost still ends at x = 45,
  // inside the 48 pixel cell.
  for (int i = 0; i < 4; ++i) p.Disc(10 + i * 9 + (f % 2), 9 + (i % 2) * 2, 6 + (i % 2), Shade(kSmoke, 0.25 + 0.08 * i));
  for (int i = 0; i < 7; ++i) {
    // Frame and drop number are added, so neighbouring drops are out of step. The height below
    // repeats every four frames: drop 0 starts at y = 15, 16, 17, 18 and then 15 again.
    const double x = 6 + i * 6 + ((f + i) % 3);
    p.Line(x, 15 + (f + i) % 4, x - 2, 22 + (f + i) % 4, 1, Shade(kWater, 0.8));
  }
  // Lightning strikes in two of the eight frames, as three strokes that share their end points.
  if (f == 2 || f == 5) {
    p.Line(26, 12, 22, 19, 1.4, Shade(kGold, 1.0));
    p.Line(22, 19, 26, 20, 1.4, Shade(kGold, 1.0));
    p.Line(26, 20, 21, 29, 1.4, Shade(kGold, 1.0));
  }
}

void Ice(Pen& p, int f) {
  // The drift runs from 0 in frame 0 to 5.25 in frame 7. The first floe moves right, the second
  // left and the third right at half speed, and none of them leaves the 48 pixel cell.
  const double drift = f * 0.75;
  p.Poly({{4 + drift, 14}, {16 + drift, 12}, {20 + drift, 17}, {9 + drift, 20}}, Shade(kSnow, 0.9));
  p.Poly({{24 - drift, 20}, {36 - drift, 19}, {38 - drift, 24}, {27 - drift, 26}}, Shade(kSnow, 0.8));
  p.Poly({{30 + drift * 0.5, 6}, {40 + drift * 0.5, 6}, {42 + drift * 0.5, 10}, {32 + drift * 0.5, 11}}, Shade(kSnow, 0.95));
  p.Line(6 + drift, 19, 15 + drift, 18, 1, Shade(kWater, 0.6));
}

// --- religions and goods -----------------------------------------------------------

// Palette.act as the graphics step wrote it, the palette of pictures loaded
// without one of their own.
Palette256 ReadAct(const std::filesystem::path& path) {
  // Entries the file does not reach keep this initial value; a missing or short file is not
  // reported here.
  Palette256 p{};
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Three bytes make one entry. The second test drops an incomplete last triple, and the first
  // ignores whatever follows the 768 bytes of colours. The casts turn a char that came out
  // negative back into its byte, -56 into 200.
  for (std::size_t i = 0; i < 256 && i * 3 + 2 < bytes.size(); ++i)
    p[i] = {std::uint8_t(bytes[i * 3]), std::uint8_t(bytes[i * 3 + 1]), std::uint8_t(bytes[i * 3 + 2])};
  return p;
}

// Protestant, reformed, counter-reformed, catholic, orthodox, sunni, shiite,
// pagan, each on a round badge.
void ReligionIcon(IndexCanvas& c, int f, const Palette256& pal) {
  // These icons use the standard palette, not the neutral one that the shades belong to, so every
  // colour is looked up as its nearest palette entry.
  const auto ink = [&](Rgb rgb) { return NearestIndex(pal, rgb); };
  // The canvas is drawn on directly, without a Pen to shift to the frame's cell, so each x must
  // include this offset: frame 5 starts at 120 and has its centre at 132.
  const double ox = f * kIconSize, cx = ox + 12, cy = 12;
  // Indexed by f in the order given above the function, so f must lie between 0 and 7.
  const Rgb badge[] = {{60, 90, 170}, {40, 40, 60}, {150, 40, 120}, {200, 170, 60},
                       {150, 30, 30}, {30, 120, 50}, {20, 80, 40},   {120, 80, 40}};
  // The dark disc is one pixel larger than the badge painted over it and remains as its rim.
  c.Disc(cx, cy, 11, ink({20, 20, 20}));
  c.Disc(cx, cy, 10, ink(badge[f]));
  const std::uint8_t white = ink({245, 245, 235}), gold = ink({245, 210, 90});
  switch (f) {
    case 0: case 1: case 2: case 3: {
      // The four western churches share one cross, gold for 2 and 3 and white for 0 and 1; a ring
      // marks 1 and a red disc marks 2.
      const std::uint8_t cross = f == 3 || f == 2 ? gold : white;
      c.FillRect(int(cx) - 1, 4, int(cx) + 2, 21, cross);
      c.FillRect(int(cx) - 6, 8, int(cx) + 7, 11, cross);
      if (f == 1) c.Ring(cx, cy, 8.5, 7.3, white);
      if (f == 2) c.Disc(cx, 9.5, 2.5, ink({220, 40, 40}));
      break;
    }
    case 4:
      c.FillRect(int(cx) - 1, 3, int(cx) + 2, 21, gold);
      c.FillRect(int(cx) - 5, 8, int(cx) + 6, 10, gold);
      c.FillRect(int(cx) - 3, 5, int(cx) + 4, 6, gold);
      c.Line(cx - 4, 16, cx + 4, 13, 1.5, gold);
      break;
    case 5: case 6:
      c.Disc(cx - 1, cy, 7, white);
      // A disc in the badge's own colour, set off to the right, cuts the white one into a
      // crescent; it must match the badge or the cut would show. Frame 6 adds a gold dot in the
      // opening.
      c.Disc(cx + 2, cy - 1, 6, ink(badge[f]));
      if (f == 6) c.Disc(cx + 5, cy - 1, 2, gold);
      break;
    default:  // a sun
      c.Disc(cx, cy, 4, gold);
      // Eight rays, 45 degrees apart, run from radius 5 to 8, clear of the sun's disc of radius 4
      // and inside the badge of radius 10.
      for (int i = 0; i < 8; ++i) c.Line(cx + 5 * std::cos(i * kPi / 4), cy + 5 * std::sin(i * kPi / 4),
                                         cx + 8 * std::cos(i * kPi / 4), cy + 8 * std::sin(i * kPi / 4), 1.2, gold);
  }
}

// Paints each picture in memory, outlines it where wanted and writes it with its palette. Results
// are gathered with &=, which does not short-circuit, so after one failed write the remaining
// files are still attempted and the step reports false at the end.
bool Run(Context& ctx) {
  const Palette256 landscape = NeutralPalette();
  bool ok = WritePaletteBitmap(ctx.Out("gfx\\palette\\landscape_palette.bmp"), landscape);
  ok &= WritePaletteBitmap(ctx.Out("gfx\\palette\\storm_strip_palette.bmp"), landscape);
  ok &= WritePaletteBitmap(ctx.Out("gfx\\palette\\resource.bmp"), landscape);
  // The order must match the terrain numbers in Decoration: terrain 1 with variant 2 becomes
  // Forest2.bmp.
  const char* const stems[] = {"Plains", "Forest", "Mountain", "Desert", "Marsh", "Sea"};
  for (int terrain = 0; terrain < 6; ++terrain) {
    for (int variant = 0; variant < kVariants; ++variant) {
      // Two cells side by side: season 0 paints the summer picture on the left, season 1 the
      // winter picture on the right.
      IndexCanvas c(kDecorW * 2, kDecorH, kClear);
      for (int season = 0; season < 2; ++season) {
        Pen p(c, season, kDecorW);
        Decoration(p, terrain, variant, season == 1);
      }
      // The outline comes after both seasons are painted, since it works on the finished figures,
      // and is given the cell width.
      Outline(c, kDecorW);
      ok &= WriteBmp8(ctx.Out(std::string("gfx\\map\\landscape\\") + stems[terrain] + std::to_string(variant) + ".bmp"), c, landscape);
    }
  }
  IndexCanvas storm(48 * kStripFrames, 32, kClear), ice(48 * kStripFrames, 32, kClear);
  for (int f = 0; f < kStripFrames; ++f) {
    Pen s(storm, f, 48), i(ice, f, 48);
    Storm(s, f);
    Ice(i, f);
  }
  // Only the ice is outlined; the storm strip is written as painted.
  Outline(ice, 48);
  ok &= WriteBmp8(ctx.Out("gfx\\map\\landscape\\storm_strip.bmp"), storm, landscape);
  ok &= WriteBmp8(ctx.Out("gfx\\map\\landscape\\ice_strip.bmp"), ice, landscape);

  // Read from disk, so the graphics step must have written the palette before this step runs.
  const Palette256 standard = ReadAct(ctx.root / "gfx" / "palette" / "palette.act");
  // The background here is index 0 of the standard palette, unlike the other canvases, which start
  // as kClear.
  IndexCanvas religions(kIconSize * 8, kIconSize, 0);
  for (int f = 0; f < 8; ++f) ReligionIcon(religions, f, standard);
  ok &= WriteBmp8(ctx.Out("gfx\\interface\\religions.bmp"), religions, standard);

  IndexCanvas goods(kIconSize * 19, kIconSize, kClear);
  for (int f = 0; f < 19; ++f) {
    Pen p(goods, f, kIconSize);
    GoodsIcon(p, f);
  }
  Outline(goods, kIconSize);
  ok &= WriteBmp8(ctx.Out("gfx\\interface\\piw\\buildings\\resource.bmp"), goods, landscape);
  return ok;
}

// Registration happens while the program's static objects are initialised. The order number lies
// 30 above the graphics step's, whose palette.act Run reads.
const bool registered = RegisterStep({"landscape and icons", kOrderGraphics + 30, &Run});

}  // namespace

// The nineteen goods in their table order: nothing, cloth, gold, cotton,
// fish, furs, grain, ivory, metal, copper, oriental goods, naval supplies,
// salt, slaves, spices, sugar, tobacco, wine, wool.
void GoodsIcon(Pen& p, int f) {
  // The shadow is painted first so that the goods stand on it. Coordinates are for a 24 pixel
  // cell, and the Pen shifts them to the frame.
  p.Ellipse(12, 21, 9, 2, kShadow);
  switch (f) {
    case 0: p.Line(6, 6, 18, 18, 2, Shade(kRoof, 0.5)); p.Line(18, 6, 6, 18, 2, Shade(kRoof, 0.5)); break;
    case 1: p.Rect(4, 8, 20, 19, Shade(kUniform, 0.55)); p.Rect(4, 11, 20, 13, Shade(kFacing, 0.6)); break;
    // Three bars, each 5 pixels further right and overlapping the last, the middle one taller with
    // its top at y = 11 instead of 15. The decimal constants make the coordinates doubles, as a
    // braced list does not accept an int variable for a double.
    case 2: for (int i = 0; i < 3; ++i) p.Poly({{4.0 + i * 5, 19}, {12.0 + i * 5, 19}, {10.0 + i * 5, 15.0 - i % 2 * 4}, {6.0 + i * 5, 15.0 - i % 2 * 4}}, Shade(kGold, 0.85)); break;
    case 3: for (int i = 0; i < 4; ++i) p.Disc(7 + i * 3.5, 10 + (i % 2) * 3, 3, Shade(kCloth, 0.95)); p.Line(12, 14, 12, 20, 1, Shade(kGreen, 0.4)); break;
    case 4: p.Ellipse(11, 12, 8, 3.5, Shade(kMetal, 0.7)); p.Poly({{18, 12}, {22, 8}, {22, 16}}, Shade(kMetal, 0.6)); p.Set(6, 11, Shade(kDark, 0.1)); break;
    case 5: p.Ellipse(12, 13, 8, 6, Shade(kWood, 0.55)); p.Ellipse(12, 13, 5, 3.5, Shade(kWood, 0.75)); break;
    case 6: for (int i = 0; i < 3; ++i) { p.Line(8 + i * 4, 20, 8 + i * 4, 6, 1, Shade(kGold, 0.6)); p.Ellipse(8 + i * 4, 7, 1.5, 3, Shade(kGold, 0.75)); } break;
    case 7: p.Line(5, 19, 12, 6, 3, Shade(kCloth, 0.95)); p.Line(12, 6, 19, 4, 2, Shade(kCloth, 0.9)); break;
    case 8: p.Poly({{4, 19}, {20, 19}, {17, 12}, {7, 12}}, Shade(kMetal, 0.5)); p.Line(7, 12, 17, 12, 1, Shade(kMetal, 0.8)); break;
    // The same ingot as for metal, told apart only by its colours.
    case 9: p.Poly({{4, 19}, {20, 19}, {17, 12}, {7, 12}}, Shade(kRoof, 0.65)); p.Line(7, 12, 17, 12, 1, Shade(kGold, 0.8)); break;
    case 10: p.Poly({{8, 19}, {16, 19}, {18, 11}, {14, 6}, {10, 6}, {6, 11}}, Shade(kCloth, 0.95)); p.Line(8, 12, 16, 12, 1, Shade(kWater, 0.35)); p.Line(9, 15, 15, 15, 1, Shade(kWater, 0.35)); break;
    case 11: p.Rect(4, 14, 20, 19, Shade(kWood, 0.5)); p.Line(12, 14, 12, 3, 1.4, Shade(kWood, 0.35)); p.Poly({{12, 4}, {19, 9}, {12, 12}}, Shade(kCloth, 0.85)); break;
    case 12: p.Poly({{5, 19}, {19, 19}, {12, 7}}, Shade(kCloth, 1.0)); p.Line(8, 16, 16, 16, 1, Shade(kCloth, 0.7)); break;
    case 13: p.Ring(9, 13, 4, 2.8, Shade(kMetal, 0.4)); p.Ring(15, 13, 4, 2.8, Shade(kMetal, 0.4)); break;
    case 14: p.Ellipse(12, 15, 8, 5, Shade(kWood, 0.5)); p.Ellipse(12, 12, 6, 2, Shade(kRoof, 0.7)); break;
    case 15: p.Rect(6, 8, 18, 19, Shade(kCloth, 0.98)); p.Rect(6, 8, 18, 10, Shade(kWater, 0.7)); break;
    case 16: p.Ellipse(12, 12, 4, 8, Shade(kWood, 0.65)); p.Line(12, 5, 12, 19, 1, Shade(kWood, 0.4)); break;
    case 17: p.Rect(10, 9, 14, 19, Shade(kGreen, 0.25)); p.Rect(11, 5, 13, 9, Shade(kGreen, 0.25)); p.Disc(17, 14, 2, Shade(kUniform, 0.2)); p.Disc(18, 17, 2, Shade(kUniform, 0.2)); break;
    // Wool, number 18, is drawn by the default, which also takes any number outside the table.
    default: p.Disc(12, 13, 7, Shade(kCloth, 0.85)); p.Disc(9, 11, 3, Shade(kCloth, 0.95)); p.Disc(15, 15, 3, Shade(kCloth, 0.7)); break;
  }
}

}  // namespace worldgen
