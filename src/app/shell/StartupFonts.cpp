#include "app/shell/StartupFonts.h"

#include <array>
#include <memory>

#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"

namespace qz {
namespace {

struct FontFile {
  const char* name;
  i32 cellHeight;
  bool coin;  // the coin picture as '$'
};

constexpr FontFile kFonts[] = {
    {"gfx\\fonts\\garamond14.bmp", 14, true},     {"gfx\\fonts\\garamond14bold.bmp", 14, true},
    {"gfx\\fonts\\garamond24bold.bmp", 24, false}, {"gfx\\fonts\\arial10.bmp", 10, false},
    {"gfx\\fonts\\garamond20bold.bmp", 20, true},  {"gfx\\fonts\\garamond18bold.bmp", 18, false},
    {"gfx\\fonts\\arial8.bmp", 8, false},
};
constexpr const char* kCoinPicture = "gfx\\fonts\\additional\\coin.bmp";

std::unique_ptr<CFontCache> g_cache;
std::array<std::unique_ptr<CBitmapFont>, std::size(kFonts)> g_fonts;

}  // namespace

void CreateFontCache() {
  g_cache = std::make_unique<CFontCache>();
  SetFontCache(g_cache.get());
}

void LoadStartupFonts() {
  for (std::size_t i = 0; i < std::size(kFonts); ++i) {
    auto font = std::make_unique<CBitmapFont>();
    font->Load(kFonts[i].name, kFonts[i].cellHeight);
    if (kFonts[i].coin) font->SetPictureGlyph(kCoinPicture, '$');
    g_fonts[i] = std::move(font);
  }
}

void DestroyStartupFonts() {
  for (auto& font : g_fonts) font.reset();
}

void DeleteFontCache() {
  SetFontCache(nullptr);
  g_cache.reset();
}

}  // namespace qz
