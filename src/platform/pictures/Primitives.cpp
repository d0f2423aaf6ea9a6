// The pixel primitives of CImage: lines, rectangle darkening, lightening and
// tinting, and the two triangle fills. Every primitive clamps what it touches
// to its own picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"

namespace qz {
namespace {

u16 Get16(const CImage& image, i64 x, i64 y) {
  u16 v;
  std::memcpy(&v, image.Row(static_cast<i32>(y)) + x * 2, 2);
  return v;
}

void Put16(CImage& image, i64 x, i64 y, u16 v) { std::memcpy(image.Row(static_cast<i32>(y)) + x * 2, &v, 2); }

bool Drawable16(const CImage& image) {
  return image.pixels && image.bitsPerPixel == 16 && image.width > 0 && image.height > 0;
}

// Full-width components: 5-6-5 green keeps its six bits here.
struct Components {
  int r, g, b;
};
// The format is asked once per primitive, not once per pixel.
Components Split(u16 p, bool is555) {
  if (is555) return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
  return {(p >> 11) & 31, (p >> 5) & 63, p & 31};
}
u16 Join(Components c, bool is555) {
  if (is555) return static_cast<u16>((c.r << 10) | (c.g << 5) | c.b);
  return static_cast<u16>((c.r << 11) | (c.g << 5) | c.b);
}

// The rectangle cut to the picture; empty when nothing remains.
CRect ClampToImage(const CRect& r, const CImage& image) {
  return {std::clamp(r.left, 0, image.width), std::clamp(r.top, 0, image.height), std::clamp(r.right, 0, image.width),
          std::clamp(r.bottom, 0, image.height)};
}

template <class F>
void ForEachLinePoint(i32 x1, i32 y1, i32 x2, i32 y2, F&& plot) {
  const i32 dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const i32 sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  i32 err = dx + dy;
  for (;;) {
    plot(x1, y1);
    if (x1 == x2 && y1 == y2) return;
    const i32 e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

}  // namespace

void CImage::DrawLine(i32 x1, i32 y1, i32 x2, i32 y2) {
  if (!Drawable16(*this)) return;
  x1 = std::clamp(x1, 0, width - 1);
  x2 = std::clamp(x2, 0, width - 1);
  y1 = std::clamp(y1, 0, height - 1);
  y2 = std::clamp(y2, 0, height - 1);
  ForEachLinePoint(x1, y1, x2, y2, [&](i32 x, i32 y) { Put16(*this, x, y, penColour); });
}

void CImage::DrawSmoothLine(i32 x1, i32 y1, i32 x2, i32 y2) {
  if (!Drawable16(*this) || width < 3 || height < 3) return;
  x1 = std::clamp(x1, 1, width - 2);
  x2 = std::clamp(x2, 1, width - 2);
  y1 = std::clamp(y1, 1, height - 2);
  y2 = std::clamp(y2, 1, height - 2);
  const bool is555 = GetPixelFormat() == kFormat555;
  const Components pen = Split(penColour, is555);
  auto blend = [&](i32 x, i32 y) {
    const u16 under = Get16(*this, x, y);
    // The line's own pixels are half the neighbours of a steep line.
    if (under == penColour) return;
    const Components c = Split(under, is555);
    Put16(*this, x, y, Join({c.r + (pen.r - c.r) / 2, c.g + (pen.g - c.g) / 2, c.b + (pen.b - c.b) / 2}, is555));
  };
  ForEachLinePoint(x1, y1, x2, y2, [&](i32 x, i32 y) {
    blend(x - 1, y);
    blend(x + 1, y);
    blend(x, y - 1);
    blend(x, y + 1);
    Put16(*this, x, y, penColour);
  });
}

void CImage::DarkenRect(const CRect& rect) {
  if (!Drawable16(*this)) return;
  CRect r = ClampToImage(rect, *this);
  r.left &= ~1;
  r.right &= ~1;
  if (r.right <= r.left) return;
  // The message log darkens its strip of the screen every frame: the mask is
  // asked once and each row is halved in one pass the compiler can widen.
  const u16 mask = HalfMask16();
  const auto count = static_cast<std::size_t>(r.right - r.left);
  for (i32 y = r.top; y < r.bottom; ++y) {
    u8* row = Row(y) + static_cast<std::ptrdiff_t>(r.left) * 2;
    for (std::size_t i = 0; i < count; ++i) {
      u16 v;
      std::memcpy(&v, row + i * 2, 2);
      v = static_cast<u16>((v >> 1) & mask);
      std::memcpy(row + i * 2, &v, 2);
    }
  }
}

void CImage::LightenRect(const CRect& rect, int level) {
  if (!Drawable16(*this)) return;
  const CRect r = ClampToImage(rect, *this);
  level = std::clamp(level, 0, 31);
  for (i32 y = r.top; y < r.bottom; ++y) {
    for (i32 x = r.left; x < r.right; ++x) {
      const Rgb5 c = SplitPixel(Get16(*this, x, y));
      Put16(*this, x, y, JoinPixel({BlendLighten(level, c.r), BlendLighten(level, c.g), BlendLighten(level, c.b)}));
    }
  }
}

void CImage::TintRect(const CRect& rect, double redFactor, double greenFactor, double blueFactor) {
  if (!Drawable16(*this)) return;
  const CRect r = ClampToImage(rect, *this);
  auto scale = [](int c, double f, int max) {
    const double v = c * f;
    if (!(v > 0)) return 0;
    return std::min(static_cast<int>(v), max);
  };
  const bool is555 = GetPixelFormat() == kFormat555;
  const int greenMax = is555 ? 31 : 63;
  for (i32 y = r.top; y < r.bottom; ++y) {
    for (i32 x = r.left; x < r.right; ++x) {
      const Components c = Split(Get16(*this, x, y), is555);
      Put16(*this, x, y, Join({scale(c.r, redFactor, 31), scale(c.g, greenFactor, greenMax), scale(c.b, blueFactor, 31)}, is555));
    }
  }
}

void CImage::FillTriangle8(i32 x1, i32 y1, i32 x2, i32 y2, i32 x3, i32 y3, u8 colourIndex) {
  if (!pixels || bitsPerPixel != 8 || width <= 0 || height <= 0) return;
  std::array<std::pair<i64, i64>, 3> v{{{x1, y1}, {x2, y2}, {x3, y3}}};
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  const auto [ax, ay] = v[0];
  const auto [bx, by] = v[1];
  const auto [cx, cy] = v[2];
  // 16.16 fixed-point x of an edge at row y.
  auto edgeX = [](i64 x0, i64 y0, i64 xe, i64 ye, i64 y) {
    if (ye == y0) return x0 << 16;
    return (x0 << 16) + ((xe - x0) << 16) / (ye - y0) * (y - y0);
  };
  for (i64 y = std::max<i64>(ay, 0); y <= std::min<i64>(cy, height - 1); ++y) {
    const i64 xa = edgeX(ax, ay, cx, cy, y);
    const i64 xb = y < by ? edgeX(ax, ay, bx, by, y) : edgeX(bx, by, cx, cy, y);
    const i64 left = std::max<i64>(std::min(xa, xb) >> 16, 0);
    const i64 right = std::min<i64>(std::max(xa, xb) >> 16, width - 1);
    if (left <= right) std::memset(Row(static_cast<i32>(y)) + left, colourIndex, static_cast<std::size_t>(right - left + 1));
  }
}

void CImage::FillTriangle(Point a, Point b, Point c, i32 ua, i32 ub, i32 uc, const u16* ramp, i32 rampSize,
                          i32 offsetX, i32 offsetY) {
  constexpr i32 kRows = 768;
  if (!Drawable16(*this) || height > kRows || !ramp || rampSize <= 0) return;
  Point p[3] = {{a.x + offsetX, a.y + offsetY}, {b.x + offsetX, b.y + offsetY}, {c.x + offsetX, c.y + offsetY}};
  const i32 minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  const i32 minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  if (maxX < 0 || maxY < 0 || minX >= width || minY >= height) return;
  for (Point& q : p) {
    q.x = std::clamp(q.x, 0, width - 1);
    q.y = std::clamp(q.y, 0, height - 1);
  }
  // The ribbons draw thousands of small triangles a frame: the rows' spans
  // are kept for the triangle's own rows only, so a triangle costs its size.
  const i32 top = std::max(minY, 0), bottom = std::min(maxY, height - 1);
  const i64 u[3] = {i64{ua} << 16, i64{ub} << 16, i64{uc} << 16};
  struct Span {
    i64 leftX, leftU, rightX, rightU;
    bool seen;
  };
  std::array<Span, kRows> spans;
  for (i32 row = 0; row <= bottom - top; ++row) spans[static_cast<std::size_t>(row)].seen = false;
  auto store = [&](i64 row, i64 x, i64 uu) {
    if (row < top || row > bottom) return;
    Span& span = spans[static_cast<std::size_t>(row - top)];
    if (!span.seen) {
      span = {x, uu, x, uu, true};
      return;
    }
    if (x < span.leftX) span.leftX = x, span.leftU = uu;
    if (x > span.rightX) span.rightX = x, span.rightU = uu;
  };
  for (int e = 0; e < 3; ++e) {
    int i = e, j = (e + 1) % 3;
    if (p[j].y < p[i].y) std::swap(i, j);
    const i64 y0 = p[i].y, y1 = p[j].y;
    if (y0 == y1) {
      store(y0, i64{p[i].x} << 16, u[i]);
      continue;
    }
    const i64 dx = ((i64{p[j].x} - p[i].x) << 16) / (y1 - y0);
    const i64 du = (u[j] - u[i]) / (y1 - y0);
    for (i64 y = y0; y < y1; ++y) store(y, (i64{p[i].x} << 16) + dx * (y - y0), u[i] + du * (y - y0));
    store(y1, i64{p[j].x} << 16, u[j]);
  }
  const bool shadow = offsetX != 0 || offsetY != 0;
  const u16 halfMask = HalfMask16();
  for (i32 y = top; y <= bottom; ++y) {
    const Span& span = spans[static_cast<std::size_t>(y - top)];
    if (!span.seen) continue;
    const i64 xl = span.leftX >> 16, xr = span.rightX >> 16;
    if (xr <= xl) continue;
    u8* row = Row(y);
    if (shadow) {
      for (i64 x = xl; x < xr; ++x) {
        u16 v;
        std::memcpy(&v, row + x * 2, 2);
        v = static_cast<u16>((v >> 1) & halfMask);
        std::memcpy(row + x * 2, &v, 2);
      }
      continue;
    }
    const i64 du = (span.rightU - span.leftU) / (xr - xl);
    i64 uu = span.leftU;
    for (i64 x = xl; x < xr; ++x, uu += du) {
      const u16 v = ramp[std::clamp<i64>(uu >> 16, 0, rampSize - 1)];
      std::memcpy(row + x * 2, &v, 2);
    }
  }
}

}  // namespace qz
