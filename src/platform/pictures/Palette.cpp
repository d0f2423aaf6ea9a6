#include "platform/pictures/Palette.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/FileLimits.h"
#include "core/files/NameTree.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/ByteReader.h"
#include "platform/pictures/Colour.h"

namespace qz {
namespace {

// The palettes live in the cache until the end of the run.
using PaletteCache = CNameTreeOf<CPalette, true>;

CPalette* g_defaultPalette = nullptr;

PaletteCache& Palettes() {
  static PaletteCache cache;
  return cache;
}

bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

CPalette::~CPalette() = default;

void CPalette::SetName(std::string_view text) {
  const std::size_t n = std::min(text.size(), name.size() - 1);
  std::copy_n(text.data(), n, name.data());
  name[n] = '\0';
}

const CPalette::ColourTable& CPalette::Table(int brightness) const {
  if (brightness == kBrightnessHalf) return half;
  if (brightness == kBrightnessBright) return bright;
  return normal;
}

bool CPalette::Load(std::string_view paletteName) {
  DebugTrace("PALETTE: Using Palette : %.*s\n", static_cast<int>(paletteName.size()), paletteName.data());
  const std::string path = "gfx\\palette\\" + std::string(paletteName);
  // The ending is compared exactly, as the files name themselves.
  bool result = false;
  if (EndsWith(paletteName, ".bmp")) {
    std::array<u8, 1024> table;
    if (ReadBmpColourTable(path, &table) == 0) {
      ReportCritical("Palette '%s' not found!", path.c_str());
    } else {
      for (int i = 0; i < 256; ++i) entries[i] = {table[i * 4 + 2], table[i * 4 + 1], table[i * 4], table[i * 4 + 3]};
    }
    result = true;
  } else if (EndsWith(paletteName, ".act")) {
    CFileBytes bytes;
    ReadFileBytes(DataPath(path), &bytes, kMaxPaletteBytes);
    const std::size_t count = std::min<std::size_t>(bytes.size() / 3, 256);
    for (std::size_t i = 0; i < count; ++i) entries[i] = {bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2], 0};
    result = true;
  }
  BuildColourTables();
  named[0] = 0;
  named[kNearestBlack] = static_cast<u8>(FindNearestColour(0, 0, 0));
  named[kNearestWhite] = static_cast<u8>(FindNearestColour(255, 255, 255));
  named[kNearestRed] = static_cast<u8>(FindNearestColour(255, 0, 0));
  named[kNearestGreen] = static_cast<u8>(FindNearestColour(0, 255, 0));
  named[kNearestBlue] = static_cast<u8>(FindNearestColour(0, 0, 255));
  return result;
}

void CPalette::BuildColourTables() {
  for (int i = 0; i < 256; ++i) {
    const int r = entries[i].red, g = entries[i].green, b = entries[i].blue;
    normal[i] = RgbTo16(r, g, b) * 0x10001u;
    half[i] = RgbTo16(r >> 1, g >> 1, b >> 1) * 0x10001u;
    bright[i] = RgbTo16(r * 3 / 2, g * 3 / 2, b * 3 / 2) * 0x10001u;
  }
}

int CPalette::FindNearestColour(int red, int green, int blue) const {
  double best = 10000000.0;
  int index = 0;
  for (int i = 1; i < 256; ++i) {
    const double dr = entries[i].red - red, dg = entries[i].green - green, db = entries[i].blue - blue;
    const double distance = dr * dr + dg * dg + db * db;
    if (distance < best) {
      best = distance;
      index = i;
    }
  }
  return index;
}

CPalette* GetPalette(std::string_view name) {
  if (name.empty()) {
    // The tree stores no empty name; an unnamed palette is all black in
    // every pixel format.
    static CPalette unnamed;
    return &unnamed;
  }
  PaletteCache& cache = Palettes();
  if (CPalette* found = cache.FindObject(name)) return found;
  auto* palette = new CPalette();
  palette->SetName(name);
  palette->Load(palette->GetName());
  cache.InsertObject(name, palette);
  return palette;
}

void RebuildPaletteTables() {
  Palettes().ForEach([](void* palette) { static_cast<CPalette*>(palette)->BuildColourTables(); });
}

CPalette* GetDefaultPalette() { return g_defaultPalette; }
void SetDefaultPalette(std::string_view name) { g_defaultPalette = GetPalette(name); }

void FreePaletteCache() {
  g_defaultPalette = nullptr;
  Palettes().DeleteAll();
}

}  // namespace qz
