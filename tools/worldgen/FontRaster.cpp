#include "FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <utility>
#include <memory>
#include <string_view>
#include <vector>

namespace worldgen {
namespace {

constexpr int kFirstCharacter = 33;
constexpr int kLastCharacter = 255;
constexpr int kCellCount = kLastCharacter - kFirstCharacter + 1;
constexpr std::uint8_t kBackground = 255;
constexpr std::uint8_t kAdvanceMark = 0;
constexpr int kMaxCellWidth = 255;  // the game refuses wider cells

// Bytes 0x80 to 0x9F of Windows-1252; 0xA0 to 0xFF are those of Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

FT_Int32 LoadFlags(Hinting hinting) {
  switch (hinting) {
    case Hinting::kNativeStrong:
      return FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
    case Hinting::kNative:
      break;
  }
  return FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
}

// One character as FreeType draws it: coverage rows and the pen advance.
struct Rendered {
  bool present = false;
  int left = 0;  // from the pen to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  int advance = 0;
  int threshold = 255;  // coverage from which a pixel is ink
  std::vector<std::uint8_t> coverage;

  bool IsInk(int x, int y) const {
    return coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] >= threshold;
  }
  bool RowHasInk(int y) const {
    for (int x = 0; x < width; ++x) {
      if (IsInk(x, y)) return true;
    }
    return false;
  }
  // The first and last columns that hold ink (HasInk must be true).
  std::pair<int, int> InkColumns() const {
    int first = width, last = -1;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!IsInk(x, y)) continue;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
    return {first, last};
  }
  bool HasInk() const {
    for (int y = 0; y < rows; ++y) {
      if (RowHasInk(y)) return true;
    }
    return false;
  }
  // Ink 1 to 15 from the coverage, 0 for none.
  std::uint8_t Ink(int x, int y) const {
    if (!IsInk(x, y)) return 0;
    const int c = coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    return std::uint8_t(std::clamp((c * 15 + 127) / 255, 1, 15));
  }
};

Rendered Render(FT_Face face, char32_t character, const FontRecipe& recipe) {
  Rendered out;
  out.threshold = recipe.inkThreshold;
  if (character == 0) return out;
  const FT_UInt index = FT_Get_Char_Index(face, character);
  if (index == 0) return out;
  if (FT_Load_Glyph(face, index, LoadFlags(recipe.hinting)) != 0) return out;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return out;
  out.present = true;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.width = int(bitmap.width);
  out.rows = int(bitmap.rows);
  // The outline's own advance: hinting rounds each character on its own,
  // which spaces small text unevenly.
  out.advance = int((slot->linearHoriAdvance + 0x8000) >> 16);
  out.coverage.resize(std::size_t(out.width) * std::size_t(out.rows));
  for (int y = 0; y < out.rows; ++y) {
    const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
    std::copy(row, row + out.width, out.coverage.begin() + std::ptrdiff_t(y) * out.width);
  }
  return out;
}

struct Extent {
  int ascent = 0;
  int descent = 0;
};

// How far the ink of the characters reaches above and below the baseline.
Extent Measure(FT_Face face, std::u32string_view characters, const FontRecipe& recipe) {
  Extent e;
  for (char32_t c : characters) {
    const Rendered r = Render(face, c, recipe);
    if (!r.present || !r.HasInk()) continue;
    e.ascent = std::max(e.ascent, r.top);
    e.descent = std::max(e.descent, r.rows - r.top);
  }
  return e;
}

constexpr std::u32string_view kLetters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::u32string_view kAccented = U"\u00C0\u00C1\u00C2\u00C4\u00C5\u00C9\u00D6\u00DC";

// The largest pixel size at which the characters the recipe names fit the
// cell; sets the face to it and gives the baseline row.
int ChooseSize(FT_Face face, const FontRecipe& recipe, int* baseline) {
  const int cell = recipe.cellHeight;
  for (int px = cell + 4; px > 4; --px) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    const Extent letters = Measure(face, kLetters, recipe);
    if (recipe.fit == Fit::kLetters) {
      if (letters.ascent + letters.descent > cell) continue;
      // Whatever room is left goes above the letters, for the accents.
      *baseline = cell - letters.descent;
      return px;
    }
    const Extent accents = Measure(face, kAccented, recipe);
    const int ascent = std::max(letters.ascent, accents.ascent);
    if (ascent + letters.descent > cell) continue;
    *baseline = ascent;
    return px;
  }
  FT_Set_Pixel_Sizes(face, 0, 4);
  *baseline = cell * 3 / 4;
  return 4;
}

// The rows of a character, top first, after giving up as many empty rows
// inside it as it rises above the cell: an accent then sits right on its
// capital instead of losing its top.
std::vector<int> KeptRows(const Rendered& r, int baseline) {
  int surplus = r.top - baseline;
  std::vector<int> rows;
  bool inkAbove = false;
  for (int y = 0; y < r.rows; ++y) {
    const bool ink = r.RowHasInk(y);
    if (!ink && inkAbove && surplus > 0 && y < r.top) {
      --surplus;
      continue;
    }
    inkAbove = inkAbove || ink;
    rows.push_back(y);
  }
  return rows;
}

// Copies one character into its cell, and marks the last column of its
// advance so that the game gives it its full width.
void DrawCell(const Rendered& r, Spacing spacing, int cellTop, int cellHeight, int baseline, IndexCanvas* out) {
  if (!r.present) return;
  // A glyph that reaches left of its pen is moved right so nothing is lost.
  int originX = std::max(r.left, 0);
  int advance = r.advance + std::max(0, -r.left);
  // Tight spacing: the ink from the first column, one free column after it.
  if (spacing == Spacing::kTight && r.HasInk()) {
    const auto [first, last] = r.InkColumns();
    originX = -first;
    advance = last - first + 2;
  }
  const std::vector<int> rows = KeptRows(r, baseline);
  const int firstRow = baseline - r.top + (r.rows - int(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = firstRow + int(i);
    if (row < 0 || row >= cellHeight) continue;
    for (int x = 0; x < r.width; ++x) {
      if (const std::uint8_t ink = r.Ink(x, rows[i])) out->Set(originX + x, cellTop + row, ink);
    }
  }
  const int mark = std::clamp(advance, 1, out->Width()) - 1;
  for (int row = 0; row < cellHeight; ++row) {
    if (out->At(mark, cellTop + row) != kBackground) return;
  }
  out->Set(mark, cellTop, kAdvanceMark);
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

Palette256 FontPalette() {
  Palette256 p{};
  p[kAdvanceMark] = {255, 160, 200};
  for (int i = 1; i <= 15; ++i) {
    const auto v = std::uint8_t(255 - i * 17);
    p[std::size_t(i)] = {v, v, v};
  }
  for (int i = 16; i < 256; ++i) p[std::size_t(i)] = {255, 255, 255};
  return p;
}

bool RasteriseFont(const FontRecipe& recipe, IndexCanvas* out, std::string* error) {
  if (recipe.cellHeight < 1 || recipe.cellHeight > 255) {
    *error = "cell height outside 1 to 255";
    return false;
  }
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    *error = "FreeType could not start";
    return false;
  }
  const Library library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), recipe.face.string().c_str(), 0, &rawFace) != 0) {
    *error = "cannot read " + recipe.face.string();
    return false;
  }
  const Face face(rawFace);
  int baseline = 0;
  ChooseSize(face.get(), recipe, &baseline);

  std::vector<Rendered> glyphs;
  glyphs.reserve(kCellCount);
  int widest = 1;
  for (int code = kFirstCharacter; code <= kLastCharacter; ++code) {
    glyphs.push_back(Render(face.get(), Cp1252ToUnicode(static_cast<unsigned char>(code)), recipe));
    const Rendered& r = glyphs.back();
    if (r.present) widest = std::max({widest, r.advance + std::max(0, -r.left), std::max(r.left, 0) + r.width});
  }
  // The game makes its space a sixth of the cell width: the cell is at least
  // six spaces wide.
  const Rendered space = Render(face.get(), U' ', recipe);
  const int width = std::clamp(std::max(widest, space.advance * 6), 1, kMaxCellWidth);

  *out = IndexCanvas(width, recipe.cellHeight * kCellCount, kBackground);
  for (int i = 0; i < kCellCount; ++i) {
    DrawCell(glyphs[std::size_t(i)], recipe.spacing, i * recipe.cellHeight, recipe.cellHeight, baseline, out);
  }
  return true;
}

}  // namespace worldgen
