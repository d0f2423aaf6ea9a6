// The sample world's bitmap fonts: the seven fonts start-up loads, drawn
// from the DejaVu outline fonts that Debian ships (the serif for the
// "garamond" fonts, the sans for the "arial" ones), and the coin picture
// that three of them show in place of '$', drawn by code.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "FontRaster.h"
#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

const std::filesystem::path kFontDir = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kSerif = "DejaVuSerif.ttf";
constexpr const char* kSerifBold = "DejaVuSerif-Bold.ttf";
constexpr const char* kSans = "DejaVuSans.ttf";

struct FontFile {
  const char* gameName;
  const char* face;
  int cellHeight;
  Hinting hinting;
  Fit fit;
  Spacing spacing;
  int inkThreshold;
};

// The regular serif keeps strong hinting, which keeps it clearly lighter
// than the bold; the two small sans fonts give up accent room and even
// spacing to stay legible in 8 and 10 rows.
constexpr FontFile kFonts[] = {
    {"gfx\\fonts\\garamond14.bmp", kSerif, 14, Hinting::kNativeStrong, Fit::kAccents, Spacing::kOutline, 80},
    {"gfx\\fonts\\garamond14bold.bmp", kSerifBold, 14, Hinting::kNative, Fit::kAccents, Spacing::kOutline, 100},
    {"gfx\\fonts\\garamond24bold.bmp", kSerifBold, 24, Hinting::kNative, Fit::kAccents, Spacing::kOutline, 100},
    {"gfx\\fonts\\arial10.bmp", kSans, 10, Hinting::kNativeStrong, Fit::kLetters, Spacing::kTight, 80},
    {"gfx\\fonts\\garamond20bold.bmp", kSerifBold, 20, Hinting::kNative, Fit::kAccents, Spacing::kOutline, 100},
    {"gfx\\fonts\\garamond18bold.bmp", kSerifBold, 18, Hinting::kNative, Fit::kAccents, Spacing::kOutline, 100},
    {"gfx\\fonts\\arial8.bmp", kSans, 8, Hinting::kNativeStrong, Fit::kLetters, Spacing::kTight, 80},
};

constexpr Rgb kColourKey{0, 255, 0};

// A gold coin of 12 x 12 pixels on the transparent green, with a rim, an
// inner ring, light from the upper left and a dark edge below right so it
// stands out on any background. Hard edges: a blend toward the key colour
// would show as a green fringe.
RgbCanvas DrawCoin() {
  RgbCanvas coin(12, 12, kColourKey);
  const double cx = 5.5, cy = 6.0, radius = 5.2;
  const Rgb rim{120, 72, 8}, dark{190, 130, 20}, light{255, 236, 120}, ring{160, 104, 14};
  for (int y = 0; y < coin.Height(); ++y) {
    for (int x = 0; x < coin.Width(); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > radius) continue;
      if (d > radius - 1.0) {
        coin.Set(x, y, dx + dy > 0 ? rim : dark);
        continue;
      }
      // Light falls from the upper left across the face.
      const double t = std::clamp(0.5 - (dx + dy) / (4.0 * radius), 0.0, 1.0);
      coin.Set(x, y, Mix(dark, light, t));
      if (std::abs(d - (radius - 2.6)) < 0.5) coin.Set(x, y, ring);
    }
  }
  coin.Set(4, 4, {255, 255, 220});
  return coin;
}

bool Run(Context& ctx) {
  const Palette256 palette = FontPalette();
  for (const FontFile& font : kFonts) {
    IndexCanvas cells(1, 1, 0);
    std::string error;
    const FontRecipe recipe{kFontDir / font.face, font.cellHeight, font.hinting, font.fit, font.spacing, font.inkThreshold};
    if (!RasteriseFont(recipe, &cells, &error)) {
      std::fprintf(stderr, "worldgen: font %s: %s (package fonts-dejavu-core)\n", font.gameName, error.c_str());
      return false;
    }
    if (!WriteBmp8(ctx.Out(font.gameName), cells, palette)) return false;
  }
  return WriteBmp24(ctx.Out("gfx\\fonts\\additional\\coin.bmp"), DrawCoin());
}

const bool registered = RegisterStep({"fonts", kOrderGraphics + 10, &Run});

}  // namespace
}  // namespace worldgen
