#pragma once
// CStatusBar: the small coloured percentage bar that cities under siege and
// units show on the map. It draws its own copy of
// "gfx\interface\statusbar.bmp" (8-bit, in the status palette), whose rows
// 2 to 4 it fills from the left: the filled part in one colour of the status
// palette, the rest in index 255.
#include <array>

#include "core/Types.h"
#include "platform/pictures/SurfaceImage.h"

namespace qz {

class CPalette;

inline constexpr int kStatusLevels = 5;
inline constexpr int kStatusCountryColours = 99;

// The palette indexes the bars fill with: five levels, green (0) to red (4),
// and each country's map colour. Start-up fills them; all 0 before.
struct StatusColours {
  std::array<u8, kStatusLevels> level{};
  std::array<u8, kStatusCountryColours> country{};
};

const StatusColours& GetStatusColours();

struct Rgb8 {
  u8 red = 0;
  u8 green = 0;
  u8 blue = 0;
};

// Picks the nearest entries of the status palette for the level colours and
// for the countries' map colours (index = country; missing ones stay 0).
void PrepareStatusColours(const CPalette& statusPalette, const Rgb8* countryColours, int countryCount);

class CStatusBar : public CSurfaceImage {
 public:
  CStatusBar();
  ~CStatusBar() override;

  // Fill with level colour 0 to 4 (held at the nearest end).
  int SetLevel(i32 percent, i32 level);
  // Fill with the map colour of country 0 to 98 (others: index 0).
  int SetCountryColour(i32 percent, i32 country);
  // Fills `filled` = (width - 4) x percent / 100 pixels, at least 2, of rows
  // 2 to 4 from x = 2 with the index and the rest with 255; percent is held
  // to 0..100. -1 when part of the bar is left empty, else `filled`; 0 when
  // the picture is missing or too small.
  int Fill(i32 percent, u8 paletteIndex);
  // A unit's bar may carry a cargo icon beside it; a plain bar has none.
  virtual bool HitTestCargoIcon(i32 /*px*/, i32 /*py*/) const { return false; }
};

}  // namespace qz
