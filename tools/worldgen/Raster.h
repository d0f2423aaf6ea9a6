#pragma once
// Drawing by code for the generator's pictures: an RGB canvas and an 8-bit
// indexed canvas with a few shape primitives, and the writers of the files
// the game reads: BMP (8-bit with a colour table, 24-bit) and ".act"
// palettes (256 records of red, green, blue).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace worldgen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette256 = std::array<Rgb, 256>;

// A linear blend, t from 0 (a) to 1 (b).
Rgb Mix(Rgb a, Rgb b, double t);

// A repeatable value in [0, 1) for a point: texture without random numbers.
double Hash01(int x, int y, int seed);

template <class Pixel>
class Canvas {
 public:
  Canvas(int width, int height, Pixel fill) : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Pixel At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  void Set(int x, int y, Pixel p) {
    if (Inside(x, y)) pixels_[std::size_t(y) * width_ + x] = p;
  }
  void FillRect(int x0, int y0, int x1, int y1, Pixel p) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, p);
  }
  void FrameRect(int x0, int y0, int x1, int y1, Pixel p) {
    for (int x = x0; x < x1; ++x) {
      Set(x, y0, p);
      Set(x, y1 - 1, p);
    }
    for (int y = y0; y < y1; ++y) {
      Set(x0, y, p);
      Set(x1 - 1, y, p);
    }
  }
  void Disc(double cx, double cy, double radius, Pixel p) {
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
      for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x)
        if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= radius * radius) Set(x, y, p);
  }
  void Ring(double cx, double cy, double outer, double inner, Pixel p) {
    for (int y = int(cy - outer) - 1; y <= int(cy + outer) + 1; ++y)
      for (int x = int(cx - outer) - 1; x <= int(cx + outer) + 1; ++x) {
        const double d = (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy);
        if (d <= outer * outer && d >= inner * inner) Set(x, y, p);
      }
  }
  // A line of the given thickness (a disc stamped along it).
  void Line(double x0, double y0, double x1, double y1, double thickness, Pixel p) {
    const double dx = x1 - x0, dy = y1 - y0;
    const int steps = int(std::max(std::abs(dx), std::abs(dy)) * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
      const double t = double(i) / steps;
      if (thickness <= 1.0) Set(int(x0 + dx * t), int(y0 + dy * t), p);
      else Disc(x0 + dx * t, y0 + dy * t, thickness / 2, p);
    }
  }
  // Fills a simple polygon (even-odd rule, pixel centres).
  void Polygon(const std::vector<std::array<double, 2>>& points, Pixel p) {
    if (points.size() < 3) return;
    double minY = points[0][1], maxY = points[0][1];
    for (const auto& q : points) {
      minY = std::min(minY, q[1]);
      maxY = std::max(maxY, q[1]);
    }
    for (int y = int(minY); y <= int(maxY); ++y) {
      const double cy = y + 0.5;
      std::vector<double> xs;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        if ((a[1] <= cy && b[1] > cy) || (b[1] <= cy && a[1] > cy)) xs.push_back(a[0] + (cy - a[1]) / (b[1] - a[1]) * (b[0] - a[0]));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = int(std::ceil(xs[i] - 0.5)); x < int(std::ceil(xs[i + 1] - 0.5)); ++x) Set(x, y, p);
    }
  }
  const std::vector<Pixel>& Pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<Pixel> pixels_;
};

using RgbCanvas = Canvas<Rgb>;
using IndexCanvas = Canvas<std::uint8_t>;

// Writers; each answers false when the file cannot be written.
bool WriteBmp24(const std::filesystem::path& path, const RgbCanvas& canvas);
bool WriteBmp8(const std::filesystem::path& path, const IndexCanvas& canvas, const Palette256& palette);
bool WriteAct(const std::filesystem::path& path, const Palette256& palette);
// A 16 x 16 swatch whose colour table is the palette (palettes read from
// ".bmp" files).
bool WritePaletteBitmap(const std::filesystem::path& path, const Palette256& palette);

// The palette entry nearest to a colour (entries 2 to 255: 0 is transparent
// and 1 the shadow in 8-bit pictures).
std::uint8_t NearestIndex(const Palette256& palette, Rgb colour);

}  // namespace worldgen
