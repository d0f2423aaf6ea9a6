#pragma once
// The display's 16-bit pixel format and the conversion of RGB colours into
// it. Format 0 is 5-6-5, 1 is 5-5-5, 2 is a display the game cannot use. The
// screen sets the format after every mode change; until then it is 5-6-5.
#include "core/Types.h"

namespace qz {

enum PixelFormatId : int { kFormat565 = 0, kFormat555 = 1, kFormatUnsupported = 2 };

int GetPixelFormat();
void SetPixelFormat(int format);

// Pure green, the transparent colour of every 16-bit picture: 0x07E0 in
// 5-6-5, 0x03E0 in 5-5-5.
u16 GetColourKey();

// Each component above 255 counts as 255; 0 on an unsupported display.
u16 RgbTo16(int red, int green, int blue);
// A row of `count` pixels of three bytes (blue, green, red, as pictures
// store them) written as `count` 16-bit pixels, each what RgbTo16 gives.
void BgrRowTo16(const u8* bgr, i32 count, u8* out);

// Masks that halve one or two pixels (each component shifted right by one
// without bleeding into its neighbour).
u16 HalfMask16();            // 0x7BEF / 0x3DEF, applied after the shift
u32 HalfMask32();            // the same doubled
u32 PreHalfMask32();         // 0xF7DEF7DE / 0x7BDE7BDE, applied before the shift

inline u16 HalvePixel(u16 pixel) { return static_cast<u16>((pixel >> 1) & HalfMask16()); }
inline u32 HalvePair(u32 pair) { return (pair & PreHalfMask32()) >> 1; }

// The three 5-bit components of a pixel (green's upper five bits in 5-6-5)
// and back again (5-6-5 green's lowest bit 0).
struct Rgb5 {
  int r, g, b;
};
Rgb5 SplitPixel(u16 pixel);
u16 JoinPixel(Rgb5 c);

}  // namespace qz
