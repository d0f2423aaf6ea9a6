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

namespace {

// One edge of a filled triangle, stepped down from its upper corner: its
// 16.16 x and ramp index at the next row.
struct TriangleEdge {
  i32 x = 0, u = 0, dx = 0, du = 0;
  TriangleEdge(CImage::Point upper, i32 upperU, CImage::Point lower, i32 lowerU) : x(upper.x * 65536), u(upperU) {
    if (lower.y == upper.y) return;
    dx = (lower.x - upper.x) * 65536 / (lower.y - upper.y);
    du = (lowerU - upperU) / (lower.y - upper.y);
  }
  void Step(i32& atX, i32& atU) {
    atX = x;
    atU = u;
    x += dx;
    u += du;
  }
};

// One row of the fill between two 16.16 ends, the left end's index first:
// the shadow halves what lies under it, the ribbon takes the ramp's colours.
template <bool kShadow, bool kInRamp>
inline void FillTriangleRow(u8* row, i32 leftX, i32 leftU, i32 rightX, i32 rightU, const u16* ramp, i32 rampSize,
                            u16 halfMask) {
  const i32 xl = leftX >> 16, xr = rightX >> 16;
  if (xr <= xl) return;
  if constexpr (kShadow) {
    for (i32 x = xl; x < xr; ++x) {
      u16 v;
      std::memcpy(&v, row + x * 2, 2);
      v = static_cast<u16>((v >> 1) & halfMask);
      std::memcpy(row + x * 2, &v, 2);
    }
    return;
  }
  const i32 du = (rightU - leftU) / (xr - xl);
  i32 uu = leftU;
  for (i32 x = xl; x < xr; ++x, uu += du) {
    if constexpr (kInRamp) {
      std::memcpy(row + x * 2, &ramp[uu >> 16], 2);
    } else {
      const u16 v = ramp[std::clamp<i32>(uu >> 16, 0, rampSize - 1)];
      std::memcpy(row + x * 2, &v, 2);
    }
  }
}

// The rows from the top corner to the bottom one.
template <bool kShadow, bool kInRamp>
void FillTriangleRows(CImage& image, const CImage::Point (&corner)[3], const i32 (&cornerU)[3], const u16* ramp,
                      i32 rampSize, u16 halfMask) {
  const CImage::Point top = corner[0], middle = corner[1], bottom = corner[2];
  TriangleEdge along(top, cornerU[0], bottom, cornerU[2]);
  TriangleEdge upper(top, cornerU[0], middle, cornerU[1]);
  TriangleEdge lower(middle, cornerU[1], bottom, cornerU[2]);
  for (i32 y = top.y; y <= bottom.y; ++y) {
    i32 longX = bottom.x * 65536, longU = cornerU[2];
    if (y < bottom.y) along.Step(longX, longU);
    i32 shortX = bottom.x * 65536, shortU = cornerU[2];
    if (y < middle.y) {
      upper.Step(shortX, shortU);
    } else if (y < bottom.y) {
      lower.Step(shortX, shortU);
    } else if (middle.y == bottom.y) {
      shortX = middle.x * 65536;
      shortU = cornerU[1];
    }
    if (longX < shortX) {
      FillTriangleRow<kShadow, kInRamp>(image.Row(y), longX, longU, shortX, shortU, ramp, rampSize, halfMask);
    } else if (shortX < longX) {
      FillTriangleRow<kShadow, kInRamp>(image.Row(y), shortX, shortU, longX, longU, ramp, rampSize, halfMask);
    }
  }
}

}  // namespace

// The ribbons draw thousands of small triangles a frame, so a triangle costs
// its own rows only, each row filled as soon as its ends are known.
// Coordinates are held to the picture and the corners' ramp indices to
// +-16,383, so every 16.16 value and difference fits 32 bits: the edges are
// stepped by addition in 32 bits, and the ramp's index needs no clamp when
// the corners' lie inside the ramp.
//
// A row runs between the points its edges give it: an edge gives the point
// it has stepped to, and its lower corner's own point on its last row. Below
// the top corner and above the bottom one, the long edge (top to bottom) and
// one of the two short ones meet each row; on a row where both give the same
// x the row is empty. A triangle of one row runs from its leftmost corner to
// its rightmost, the first of equals winning.
void CImage::FillTriangle(Point a, Point b, Point c, i32 ua, i32 ub, i32 uc, const u16* ramp, i32 rampSize,
                          i32 offsetX, i32 offsetY) {
  constexpr i32 kRows = 768;
  constexpr i32 kMostWidth = 32767;
  constexpr i32 kMostIndex = 16383;
  if (!Drawable16(*this) || height > kRows || width > kMostWidth || !ramp || rampSize <= 0) return;
  Point p[3] = {{a.x + offsetX, a.y + offsetY}, {b.x + offsetX, b.y + offsetY}, {c.x + offsetX, c.y + offsetY}};
  const i32 minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  const i32 minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  if (maxX < 0 || maxY < 0 || minX >= width || minY >= height) return;
  for (Point& q : p) {
    q.x = std::clamp(q.x, 0, width - 1);
    q.y = std::clamp(q.y, 0, height - 1);
  }
  const i32 u[3] = {std::clamp(ua, -kMostIndex, kMostIndex) * 65536, std::clamp(ub, -kMostIndex, kMostIndex) * 65536,
                    std::clamp(uc, -kMostIndex, kMostIndex) * 65536};
  const bool inRamp = std::min({ua, ub, uc}) >= 0 && std::max({ua, ub, uc}) < rampSize;
  const bool shadow = offsetX != 0 || offsetY != 0;
  const u16 halfMask = HalfMask16();
  // The corners from the top down; a triangle of one row from its leftmost
  // corner to its rightmost, the first of equals winning.
  int o[3] = {0, 1, 2};
  if (p[0].y == p[1].y && p[1].y == p[2].y) {
    o[2] = 0;
    for (int i = 1; i < 3; ++i) {
      if (p[i].x < p[o[0]].x) o[0] = i;
      if (p[i].x > p[o[2]].x) o[2] = i;
    }
    o[1] = o[0];
  } else {
    if (p[o[1]].y < p[o[0]].y) std::swap(o[0], o[1]);
    if (p[o[2]].y < p[o[1]].y) std::swap(o[1], o[2]);
    if (p[o[1]].y < p[o[0]].y) std::swap(o[0], o[1]);
  }
  const Point corner[3] = {p[o[0]], p[o[1]], p[o[2]]};
  const i32 cornerU[3] = {u[o[0]], u[o[1]], u[o[2]]};
  if (shadow) return FillTriangleRows<true, true>(*this, corner, cornerU, ramp, rampSize, halfMask);
  if (inRamp) return FillTriangleRows<false, true>(*this, corner, cornerU, ramp, rampSize, halfMask);
  FillTriangleRows<false, false>(*this, corner, cornerU, ramp, rampSize, halfMask);
}

}  // namespace qz
