#include "Raster.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace worldgen {
namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

// The 14-byte file header and the 40-byte info header of an uncompressed BMP.
std::vector<std::uint8_t> Headers(int width, int height, int bits, std::uint32_t tableBytes, std::uint32_t imageBytes) {
  std::vector<std::uint8_t> out;
  const std::uint32_t offset = 54 + tableBytes;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, std::uint32_t(width));
  Put32(out, std::uint32_t(height));
  Put16(out, 1);
  Put16(out, unsigned(bits));
  Put32(out, 0);
  Put32(out, imageBytes);
  Put32(out, 2834);
  Put32(out, 2834);
  Put32(out, bits == 8 ? 256 : 0);
  Put32(out, 0);
  return out;
}

bool Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(file);
}

}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto m = [t](int x, int y) { return std::uint8_t(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

double Hash01(int x, int y, int seed) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0x1000000);
}

bool WriteBmp24(const std::filesystem::path& path, const RgbCanvas& canvas) {
  const int w = canvas.Width(), h = canvas.Height();
  const std::uint32_t row = (std::uint32_t(w) * 3 + 3) & ~3u;
  std::vector<std::uint8_t> out = Headers(w, h, 24, 0, row * std::uint32_t(h));
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = canvas.At(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    for (std::uint32_t i = std::uint32_t(w) * 3; i < row; ++i) out.push_back(0);
  }
  return Save(path, out);
}

bool WriteBmp8(const std::filesystem::path& path, const IndexCanvas& canvas, const Palette256& palette) {
  const int w = canvas.Width(), h = canvas.Height();
  const std::uint32_t row = (std::uint32_t(w) + 3) & ~3u;
  std::vector<std::uint8_t> out = Headers(w, h, 8, 1024, row * std::uint32_t(h));
  for (const Rgb& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) out.push_back(canvas.At(x, y));
    for (std::uint32_t i = std::uint32_t(w); i < row; ++i) out.push_back(0);
  }
  return Save(path, out);
}

bool WriteAct(const std::filesystem::path& path, const Palette256& palette) {
  std::vector<std::uint8_t> out;
  for (const Rgb& c : palette) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return Save(path, out);
}

bool WritePaletteBitmap(const std::filesystem::path& path, const Palette256& palette) {
  IndexCanvas swatch(16, 16, 0);
  for (int i = 0; i < 256; ++i) swatch.Set(i % 16, i / 16, std::uint8_t(i));
  return WriteBmp8(path, swatch, palette);
}

std::uint8_t NearestIndex(const Palette256& palette, Rgb colour) {
  int best = 2;
  long bestDistance = -1;
  for (int i = 2; i < 256; ++i) {
    const long dr = palette[i].r - colour.r, dg = palette[i].g - colour.g, db = palette[i].b - colour.b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return std::uint8_t(best);
}

}  // namespace worldgen
