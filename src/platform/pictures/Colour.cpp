#include "platform/pictures/Colour.h"

#include <algorithm>
#include <cstring>

namespace qz {
namespace {

int g_format = kFormat565;

}  // namespace

int GetPixelFormat() { return g_format; }
void SetPixelFormat(int format) { g_format = format; }

u16 GetColourKey() { return g_format == kFormat555 ? 0x03E0 : 0x07E0; }

u16 RgbTo16(int red, int green, int blue) {
  const int r = std::clamp(red, 0, 255), g = std::clamp(green, 0, 255), b = std::clamp(blue, 0, 255);
  switch (g_format) {
    case kFormat565:
      return static_cast<u16>(((r & ~7) << 8) | ((g & ~3) << 3) | (b >> 3));
    case kFormat555:
      return static_cast<u16>(((r & ~7) << 7) | ((g & ~7) << 2) | (b >> 3));
    default:
      return 0;
  }
}

void BgrRowTo16(const u8* bgr, i32 count, u8* out) {
  if (count <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(count) * 2;
  if (g_format != kFormat565 && g_format != kFormat555) {
    std::memset(out, 0, bytes);
    return;
  }
  // Bytes need no clamping, and the format is asked once a row: the loop
  // runs for every pixel of every picture the game reads.
  const bool wideGreen = g_format == kFormat565;
  const unsigned redShift = wideGreen ? 8 : 7;
  const unsigned greenMask = wideGreen ? 0xFCu : 0xF8u;
  const unsigned greenShift = wideGreen ? 3 : 2;
  for (u8* const end = out + bytes; out != end; out += 2, bgr += 3) {
    const u16 pixel =
        static_cast<u16>(((bgr[2] & 0xF8u) << redShift) | ((bgr[1] & greenMask) << greenShift) | (bgr[0] >> 3));
    std::memcpy(out, &pixel, 2);
  }
}

u16 HalfMask16() { return g_format == kFormat555 ? 0x3DEF : 0x7BEF; }
u32 HalfMask32() { return g_format == kFormat555 ? 0x3DEF3DEFu : 0x7BEF7BEFu; }
u32 PreHalfMask32() { return g_format == kFormat555 ? 0x7BDE7BDEu : 0xF7DEF7DEu; }

Rgb5 SplitPixel(u16 p) {
  if (g_format == kFormat555) return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
  return {(p >> 11) & 31, (p >> 6) & 31, p & 31};
}

u16 JoinPixel(Rgb5 c) {
  if (g_format == kFormat555) return static_cast<u16>((c.r << 10) | (c.g << 5) | c.b);
  return static_cast<u16>((c.r << 11) | (c.g << 6) | c.b);
}

}  // namespace qz
