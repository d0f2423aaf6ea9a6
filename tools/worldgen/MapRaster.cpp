#include "MapRaster.h"

#include <algorithm>
#include <cmath>

namespace worldgen {
namespace {

constexpr int kChannelHalfWidth = 5;  // fine cells each side of a channel's line
constexpr int kIslandRadius = 7;       // fine cells: every essential island is at least this big
constexpr int kLakeSnap = 24;          // fine cells a lake group's anchor may lie off its lake

std::size_t Index(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

struct Edge {
  double x0, y0, x1, y1;
};

// The ring in fine-cell coordinates with x made continuous across the seam;
// empty when the ring runs once round the whole world.
std::vector<MapXY> UnwrapRing(const Outline& ring) {
  std::vector<MapXY> points;
  points.reserve(ring.size());
  for (const LonLat& p : ring) {
    MapXY q{projection::X(p.lon) / kFineScale, projection::Y(p.lat) / kFineScale};
    if (!points.empty()) {
      const double dx = q.x - points.back().x;
      if (dx > kFineWidth / 2.0) q.x -= kFineWidth * std::round(dx / kFineWidth);
      if (dx < -kFineWidth / 2.0) q.x += kFineWidth * std::round(-dx / kFineWidth);
    }
    points.push_back(q);
  }
  if (points.size() >= 2 && std::abs(points.back().x - points.front().x) > kFineWidth / 2.0) return {};
  return points;
}

// Fills the polygon (rings even-odd) into the raster with `value`, at every
// copy of it one map width apart that touches the map.
void FillPolygon(const Polygon& polygon, std::uint8_t value, KindRaster& raster) {
  std::vector<Edge> edges;
  double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
  for (const Outline& ring : polygon) {
    const std::vector<MapXY> pts = UnwrapRing(ring);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const MapXY& a = pts[i];
      const MapXY& b = pts[(i + 1) % pts.size()];
      edges.push_back({a.x, a.y, b.x, b.y});
      minX = std::min(minX, a.x);
      maxX = std::max(maxX, a.x);
      minY = std::min(minY, a.y);
      maxY = std::max(maxY, a.y);
    }
  }
  if (edges.empty() || maxY < 0 || minY >= raster.height) return;
  const int row0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int row1 = std::min(raster.height - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<std::vector<double>> crossings(static_cast<std::size_t>(row1 - row0 + 1));
  for (const Edge& e : edges) {
    if (e.y0 == e.y1) continue;
    const double lo = std::min(e.y0, e.y1);
    const double hi = std::max(e.y0, e.y1);
    int r = std::max(row0, static_cast<int>(std::ceil(lo - 0.5)));
    for (; r <= row1 && r + 0.5 < hi; ++r) {
      const double yc = r + 0.5;
      if (yc < lo) continue;
      crossings[static_cast<std::size_t>(r - row0)].push_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
    }
  }
  const int firstShift = static_cast<int>(std::floor(-maxX / raster.width)) - 1;
  const int lastShift = static_cast<int>(std::ceil((raster.width - minX) / raster.width)) + 1;
  for (int r = row0; r <= row1; ++r) {
    std::vector<double>& xs = crossings[static_cast<std::size_t>(r - row0)];
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      for (int shift = firstShift; shift <= lastShift; ++shift) {
        const double a = xs[i] + shift * static_cast<double>(raster.width);
        const double b = xs[i + 1] + shift * static_cast<double>(raster.width);
        const int c0 = std::max(0, static_cast<int>(std::ceil(a - 0.5)));
        const int c1 = std::min(raster.width, static_cast<int>(std::ceil(b - 0.5)));
        for (int c = c0; c < c1; ++c) raster.kind[Index(c, r, raster.width)] = value;
      }
    }
  }
}

void StampDisk(MapXY centre, int scale, int radius, std::uint8_t value, KindRaster& raster) {
  const int cx = static_cast<int>(centre.x / scale);
  const int cy = static_cast<int>(centre.y / scale);
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy > radius * radius) continue;
      const int y = cy + dy;
      if (y < 0 || y >= raster.height) continue;
      const int x = ((cx + dx) % raster.width + raster.width) % raster.width;
      raster.kind[Index(x, y, raster.width)] = value;
    }
  }
}

void CarveChannel(const Channel& channel, int scale, int halfWidth, KindRaster& raster) {
  for (std::size_t i = 0; i + 1 < channel.path.size(); ++i) {
    const MapXY a = projection::Project(channel.path[i]);
    MapXY b = projection::Project(channel.path[i + 1]);
    const double length = std::hypot(b.x - a.x, b.y - a.y) / scale;
    const int steps = std::max(1, static_cast<int>(std::ceil(length)));
    for (int s = 0; s <= steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      StampDisk({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, scale, halfWidth, kOceanCell, raster);
    }
  }
}

// Floods `from` cells connected to the start with `to` (4 neighbours, x
// wrapping), one frontier at a time.
void Flood(KindRaster& raster, std::size_t start, std::uint8_t from, std::uint8_t to) {
  const int w = raster.width;
  const int h = raster.height;
  if (raster.kind[start] != from) return;
  raster.kind[start] = to;
  std::vector<std::uint32_t> frontier{static_cast<std::uint32_t>(start)};
  std::vector<std::uint32_t> next;
  while (!frontier.empty()) {
    next.clear();
    for (const std::uint32_t cell : frontier) {
      const int x = static_cast<int>(cell % static_cast<std::uint32_t>(w));
      const int y = static_cast<int>(cell / static_cast<std::uint32_t>(w));
      const std::size_t n[4] = {Index((x + 1) % w, y, w), Index((x + w - 1) % w, y, w), y + 1 < h ? Index(x, y + 1, w) : cell,
                                y > 0 ? Index(x, y - 1, w) : cell};
      for (const std::size_t c : n) {
        if (raster.kind[c] != from) continue;
        raster.kind[c] = to;
        next.push_back(static_cast<std::uint32_t>(c));
      }
    }
    frontier.swap(next);
  }
}

// The cell of `kind` nearest to `c` within `radius` (x wrapping).
bool NearestOfKind(const KindRaster& raster, Cell c, int radius, std::uint8_t kind, std::size_t& out) {
  long best = -1;
  for (int dy = -radius; dy <= radius; ++dy) {
    const int y = c.y + dy;
    if (y < 0 || y >= raster.height) continue;
    for (int dx = -radius; dx <= radius; ++dx) {
      const long d = static_cast<long>(dx) * dx + static_cast<long>(dy) * dy;
      if (best >= 0 && d >= best) continue;
      const int x = ((c.x + dx) % raster.width + raster.width) % raster.width;
      if (raster.At(x, y) != kind) continue;
      best = d;
      out = Index(x, y, raster.width);
    }
  }
  return best >= 0;
}

// Water that the open sea reaches is ocean; enclosed water holding a lake
// group's anchor (or lying next to it) is lake; other enclosed water is land
// that the relief draws as water.
void ClassifyWater(const WorldPlan& plan, KindRaster& raster) {
  constexpr std::uint8_t kReached = 3;
  const Cell seed = CellOf({-150.0, -30.0}, kFineScale);
  Flood(raster, Index(seed.x, seed.y, raster.width), kOceanCell, kReached);
  for (const GroupDef& g : plan.groups) {
    if (g.kind != GroupKind::Lake) continue;
    for (const LonLat& a : g.anchors) {
      std::size_t start = 0;
      if (NearestOfKind(raster, CellOf(a, kFineScale), kLakeSnap, kOceanCell, start)) Flood(raster, start, kOceanCell, kLakeCell);
    }
  }
  raster.inlandWater.assign(raster.kind.size(), 0);
  for (std::size_t i = 0; i < raster.kind.size(); ++i) {
    std::uint8_t& k = raster.kind[i];
    if (k == kOceanCell) {
      k = kLandCell;
      raster.inlandWater[i] = 1;
    } else if (k == kReached) {
      k = kOceanCell;
    }
  }
}

// A lake group whose anchor finds no water of the detailed layer takes the
// lake of the small-scale layer whose shore passes nearest the anchor.
void AddMissingLakes(const Waters& waters, const WorldPlan& plan, KindRaster& raster) {
  constexpr double kReachDegrees = 1.0;
  for (const GroupDef& g : plan.groups) {
    if (g.kind != GroupKind::Lake) continue;
    for (const LonLat& a : g.anchors) {
      std::size_t cell = 0;
      if (NearestOfKind(raster, CellOf(a, kFineScale), kLakeSnap, kOceanCell, cell)) continue;
      const Polygon* nearest = nullptr;
      double best = kReachDegrees * kReachDegrees;
      for (const Polygon& lake : waters.smallScaleLakes) {
        for (const LonLat& p : lake.front()) {
          const double d = (p.lon - a.lon) * (p.lon - a.lon) + (p.lat - a.lat) * (p.lat - a.lat);
          if (d < best) {
            best = d;
            nearest = &lake;
          }
        }
      }
      if (nearest) FillPolygon(*nearest, kOceanCell, raster);
    }
  }
}

}  // namespace

Cell CellOf(LonLat p, int scale) {
  const MapXY m = projection::Project(p);
  const int w = qz::kMapWidth / scale;
  const int h = qz::kMapHeight / scale;
  int x = static_cast<int>(m.x / scale);
  int y = static_cast<int>(std::floor(m.y / scale));
  x = std::clamp(x, 0, w - 1);
  y = std::clamp(y, 0, h - 1);
  return {x, y};
}

KindRaster RasterizeWorld(const Coastlines& coast, const Waters& waters, const WorldPlan& plan) {
  KindRaster raster{kFineWidth, kFineHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(kFineWidth) * kFineHeight, kOceanCell), {}};
  for (const Polygon& polygon : coast.land) FillPolygon(polygon, kLandCell, raster);
  for (const GroupDef& g : plan.groups) {
    if (g.kind != GroupKind::Land) continue;
    for (const Pin& pin : g.pins) {
      if (pin.id == 0) StampDisk(projection::Project(pin.at), kFineScale, kIslandRadius, kLandCell, raster);
    }
  }
  if (waters.fromDataSet) {
    for (const Polygon& lake : waters.lakes) FillPolygon(lake, kOceanCell, raster);
    AddMissingLakes(waters, plan, raster);
  } else {
    for (const Outline& lake : BuiltinLakes()) FillPolygon({lake}, kOceanCell, raster);
  }
  for (const Outline& water : BuiltinWaters()) FillPolygon({water}, kOceanCell, raster);
  for (const Channel& channel : Channels()) {
    if (!channel.coarseOnly) CarveChannel(channel, kFineScale, kChannelHalfWidth, raster);
  }
  ClassifyWater(plan, raster);
  return raster;
}

KindRaster Coarsen(const KindRaster& fine) {
  constexpr int f = kFinePerCoarse;
  KindRaster coarse{fine.width / f, fine.height / f, {}, {}};
  coarse.kind.resize(static_cast<std::size_t>(coarse.width) * coarse.height);
  for (int y = 0; y < coarse.height; ++y) {
    for (int x = 0; x < coarse.width; ++x) {
      int count[3] = {0, 0, 0};
      for (int k = 0; k < f * f; ++k) ++count[fine.At(f * x + k % f, f * y + k / f)];
      // Any land makes the cell land, so that small islands survive the
      // coarse division, unless lake fills most of it, so that small lakes
      // survive too; the fine raster restores the shores.
      const std::uint8_t kind = 2 * count[kLakeCell] >= f * f ? kLakeCell
                                : count[kLandCell]          ? kLandCell
                                : count[kLakeCell]          ? kLakeCell
                                                            : kOceanCell;
      coarse.kind[Index(x, y, coarse.width)] = kind;
    }
  }
  // The open channels stay open on the coarse raster too, so that the land
  // on either side of a narrow strait is divided as two shores.
  for (const Channel& channel : Channels()) CarveChannel(channel, kCoarseScale, 1, coarse);
  return coarse;
}

}  // namespace worldgen

