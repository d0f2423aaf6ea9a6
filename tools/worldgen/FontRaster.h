#pragma once
// Rasterises an outline font (TrueType, through FreeType) into the game's
// bitmap font picture: one 8-bit image whose cells, all as wide as the
// picture and cellHeight rows high, hold the characters 33 to 255 of
// Windows-1252 from the top. In a cell, 255 is background, 0 a pixel that
// only widens the character (it marks the advance), and 1 to 15 ink whose
// value is its coverage. The game draws every ink pixel at full colour, so
// coverage below the recipe's ink threshold is left out; hinting keeps the
// strokes on whole pixels.
#include <filesystem>
#include <string>

#include "Raster.h"

namespace worldgen {

// How the font's own instructions fit the outlines to the pixel grid: light
// (vertical only, as for smoothed text; keeps bold strokes full) or strong
// (both directions, as for monochrome screens; crisper at small sizes).
enum class Hinting { kNative, kNativeStrong };

// Which characters must fit the cell: every letter with the accented
// capitals, or the plain letters only (small cells: the space between an
// accent and its capital is given up, then what still rises above the cell
// is cut).
enum class Fit { kAccents, kLetters };

// Where characters stand: at the outline's advances, or packed with one
// free column after the ink of each (the smallest sizes, where rounding
// leaves uneven gaps).
enum class Spacing { kOutline, kTight };

struct FontRecipe {
  std::filesystem::path face;  // the outline font file
  int cellHeight = 0;          // rows per cell, the game's line height
  Hinting hinting = Hinting::kNative;
  Fit fit = Fit::kAccents;
  Spacing spacing = Spacing::kOutline;
  // Coverage (0 to 255) from which a pixel is ink: strongly hinted strokes
  // sit on whole pixels, so a lower threshold keeps their thin joins.
  int inkThreshold = 100;
};

// Draws the 223 cells; false (with a message) when the face cannot be read.
bool RasteriseFont(const FontRecipe& recipe, IndexCanvas* out, std::string* error);

// The colour table of the font pictures: a grey ramp for the ink values,
// white background and a marker colour for the advance pixels.
Palette256 FontPalette();

// The Unicode character of a Windows-1252 byte; 0 for the five bytes the
// code page leaves undefined.
char32_t Cp1252ToUnicode(unsigned char byte);

}  // namespace worldgen
