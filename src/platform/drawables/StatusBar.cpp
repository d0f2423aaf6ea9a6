#include "platform/drawables/StatusBar.h"

#include <algorithm>

#include "platform/pictures/Image.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/SharedPalettes.h"

namespace qz {
namespace {

constexpr char kStatusBarFile[] = "gfx\\interface\\statusbar.bmp";
constexpr u8 kEmptyIndex = 255;
constexpr i32 kFirstRow = 2;
constexpr i32 kRows = 3;
constexpr i32 kMargin = 2;

// Green through yellow to red: how bad what the bar measures has become.
constexpr std::array<Rgb8, kStatusLevels> kLevelColours{
    {{0, 255, 0}, {128, 255, 0}, {255, 255, 0}, {255, 160, 0}, {255, 0, 0}}};

StatusColours& Colours() {
  static StatusColours colours;
  return colours;
}

u8 Nearest(const CPalette& palette, const Rgb8& colour) {
  return static_cast<u8>(palette.FindNearestColour(colour.red, colour.green, colour.blue));
}

// The cached picture every bar copies, held while any bar lives: every unit
// has a bar, and a file of many units would otherwise read the picture from
// disk once for each.
struct SourceHold {
  CSharedImage* image = nullptr;
  u32 bars = 0;
};

SourceHold& Source() {
  static SourceHold hold;
  return hold;
}

}  // namespace

const StatusColours& GetStatusColours() { return Colours(); }

void PrepareStatusColours(const CPalette& statusPalette, const Rgb8* countryColours, int countryCount) {
  StatusColours& colours = Colours();
  for (int i = 0; i < kStatusLevels; ++i) colours.level[i] = Nearest(statusPalette, kLevelColours[i]);
  const int count = countryColours ? std::clamp(countryCount, 0, kStatusCountryColours) : 0;
  colours.country.fill(0);
  for (int i = 0; i < count; ++i) colours.country[i] = Nearest(statusPalette, countryColours[i]);
}

CStatusBar::CStatusBar() : CSurfaceImage(kStatusBarFile) {
  SourceHold& source = Source();
  ++source.bars;
  if (source.image == nullptr && image != nullptr && image->cacheName[0] != '\0') {
    source.image = image;
    ++source.image->refCount;
  }
  // Each bar shows its own value, so it must not paint the cached picture.
  MakePrivateImage();
  if (CPalette* palette = GetSharedPalettes().statusBar) SetPalette(palette);
}

CStatusBar::~CStatusBar() {
  SourceHold& source = Source();
  if (source.bars > 0) --source.bars;
  if (source.bars == 0 && source.image != nullptr) {
    ReleaseSharedImage(source.image);
    source.image = nullptr;
  }
}

int CStatusBar::SetLevel(i32 percent, i32 level) {
  return Fill(percent, GetStatusColours().level[std::clamp(level, 0, kStatusLevels - 1)]);
}

int CStatusBar::SetCountryColour(i32 percent, i32 country) {
  const bool known = country >= 0 && country < kStatusCountryColours;
  return Fill(percent, known ? GetStatusColours().country[country] : 0);
}

int CStatusBar::Fill(i32 percent, u8 paletteIndex) {
  if (!image || image->bitsPerPixel != 8 || image->width <= 2 * kMargin || image->height < kFirstRow + kRows) return 0;
  const i32 width = image->width - 2 * kMargin;
  const i32 filled = std::max(width * std::clamp(percent, 0, 100) / 100, 2);
  u8* pixels = image->Lock();
  if (!pixels) return 0;
  for (i32 row = kFirstRow; row < kFirstRow + kRows; ++row) {
    u8* line = image->Row(row) + kMargin;
    std::fill(line, line + std::min(filled, width), paletteIndex);
    if (filled < width) std::fill(line + filled, line + width, kEmptyIndex);
  }
  image->Unlock();
  return filled < width ? -1 : filled;
}

}  // namespace qz
