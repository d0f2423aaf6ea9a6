// Loading of the bitmap fonts: the file, the glyph runs, picture glyphs.
#include "platform/fonts/BitmapFont.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/FileLimits.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/ByteReader.h"
#include "platform/pictures/SurfaceImage.h"

namespace qz {
namespace {

constexpr int kMaxRunLength = 16;
constexpr u8 kFirstCellCharacter = 33;
constexpr int kDefaultCellCount = kFontCharacterCount - kFirstCellCharacter;
constexpr u8 kSpace = ' ';

u8 Intensity(u8 pixel) { return pixel == kFontBackground ? 0 : pixel & 0x0F; }

}  // namespace

void CFontGlyph::Build(const CBitmap& bitmap, i32 cellTop, i32 cellHeight) {
  i32 width = 0;
  for (i32 y = 0; y < cellHeight; ++y) {
    const u8* row = bitmap.Row(cellTop + y);
    for (i32 x = bitmap.width - 1; x >= width; --x) {
      if (row[x] != kFontBackground) {
        width = x + 1;
        break;
      }
    }
  }
  runs.reset();
  runCount = 0;
  if (width == 0) {
    advance = 1;
    return;
  }
  advance = static_cast<i16>(width);

  std::vector<u8> encoded;
  u8 runIntensity = 0;
  int runLength = 0;
  auto store = [&] { encoded.push_back(static_cast<u8>(((runLength - 1) << 4) | runIntensity)); };
  for (i32 y = 0; y < cellHeight; ++y) {
    const u8* row = bitmap.Row(cellTop + y);
    for (i32 x = 0; x < width; ++x) {
      const u8 intensity = Intensity(row[x]);
      if (runLength > 0 && intensity == runIntensity && runLength < kMaxRunLength) {
        ++runLength;
        continue;
      }
      if (runLength > 0) store();
      runIntensity = intensity;
      runLength = 1;
    }
  }
  store();
  // At most 255 x 255 pixels, so the count fits.
  runCount = static_cast<u16>(encoded.size());
  runs = std::make_unique<u8[]>(encoded.size());
  std::memcpy(runs.get(), encoded.data(), encoded.size());
}

CBitmapFont::CBitmapFont() = default;

CBitmapFont::~CBitmapFont() {
  // The cache must not hand out a font that is gone.
  if (CFontCache* cache = GetFontCache(); cache && !fileName.empty() && cache->FindObject(fileName) == this) {
    cache->InsertObject(fileName, nullptr);
  }
}

bool CBitmapFont::Load(std::string_view name, i32 height, const char* characters) {
  CFileBytes bytes;
  const auto path = DataPath(name);
  if (path.empty() || !ReadFileBytes(path, &bytes, kMaxPictureBytes)) {
    const std::string shown(name);
    ReportCritical("didnt find FONT : %s\n", shown.c_str());
    return false;
  }
  if (CFontCache* cache = GetFontCache()) cache->InsertObject(name, this);
  fileName.assign(name);
  CBitmap bitmap;
  if (!bitmap.LoadFromMemory(bytes.data(), bytes.size())) {
    DebugTrace("Font %s: unreadable picture\n", fileName.c_str());
    return false;
  }
  return BuildGlyphs(bitmap, height, characters);
}

bool CBitmapFont::BuildGlyphs(const CBitmap& bitmap, i32 height, const char* characters) {
  if (bitmap.bitsPerPixel != 8 || !bitmap.pixels || bitmap.width < 1 || bitmap.width > kMaxFontCellSide ||
      bitmap.height < 1 || height < 1 || height > kMaxFontCellSide) {
    DebugTrace("Font %s: %d bits, %d x %d, cell height %d refused\n", fileName.c_str(), bitmap.bitsPerPixel,
               bitmap.width, bitmap.height, height);
    return false;
  }
  cellHeight = height;
  defaultAdvance = bitmap.width;
  glyphs = std::make_unique<GlyphTable>();
  auto space = std::make_unique<CFontGlyph>();
  space->advance = static_cast<i16>(bitmap.width / 6);
  (*glyphs)[kSpace] = std::move(space);

  const std::string_view list = characters ? std::string_view(characters) : std::string_view();
  const std::size_t cells = characters ? list.size() : kDefaultCellCount;
  const std::size_t cellsInBitmap = static_cast<std::size_t>(bitmap.height / height);
  for (std::size_t k = 0; k < std::min(cells, cellsInBitmap); ++k) {
    const u8 character = characters ? static_cast<u8>(list[k]) : static_cast<u8>(kFirstCellCharacter + k);
    // The space keeps the width it was given above, whatever a list names.
    if (character == kSpace) continue;
    auto glyph = std::make_unique<CFontGlyph>();
    glyph->Build(bitmap, static_cast<i32>(k) * height, height);
    (*glyphs)[character] = std::move(glyph);
  }
  return true;
}

bool CBitmapFont::SetPictureGlyph(std::string_view imageFile, u8 character) {
  CFontGlyph* glyph = glyphs ? (*glyphs)[character].get() : nullptr;
  if (!glyph) {
    DebugTrace("Font %s: no glyph %d for a picture\n", fileName.c_str(), character);
    return false;
  }
  pictures[character].reset();
  auto picture = std::make_unique<CSurfaceImage>(imageFile);
  picture->MakePrivateImage();
  glyph->advance = static_cast<i16>(std::clamp(picture->GetWidth(), 0, 0x7FFF));
  pictures[character] = std::move(picture);
  return true;
}

i32 CBitmapFont::GetAdvance(u8 character) const {
  const CFontGlyph* glyph = GetGlyph(character);
  return glyph ? glyph->advance : defaultAdvance;
}

}  // namespace qz
