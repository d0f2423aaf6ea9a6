#include "WorldModel.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace worldgen {

int WorldModel::ProvinceAt(int x, int y) const {
  if (cellsWide == 0) return 0;
  const int width = cellsWide * kCellSize;
  x %= width;
  if (x < 0) x += width;
  if (y < 0 || y >= cellsHigh * kCellSize) return 0;
  return raster[static_cast<std::size_t>(y / kCellSize) * static_cast<std::size_t>(cellsWide) +
                static_cast<std::size_t>(x / kCellSize)];
}

MapPoint WorldModel::InteriorPoint(int id, int margin, std::optional<MapPoint> near) const {
  if (id <= 0 || static_cast<std::size_t>(id) >= provinces.size()) return {};
  return InteriorField(*this, id).Point(margin, near);
}

InteriorField::InteriorField(const WorldModel& world, int id) {
  const WorldProvince& p = world.provinces[static_cast<std::size_t>(id)];
  anchor_ = p.anchor;
  x0_ = p.bounds.left / WorldModel::kCellSize;
  y0_ = p.bounds.top / WorldModel::kCellSize;
  w_ = p.bounds.right / WorldModel::kCellSize - x0_ + 1;
  h_ = p.bounds.bottom / WorldModel::kCellSize - y0_ + 1;
  const int w = w_;
  const int h = h_;
  // Steps (in cells) from every cell of the province to the nearest cell
  // that is not the province, by a two-pass chamfer over its box.
  dist_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  auto at = [&](int x, int y) -> int& { return dist_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; };
  auto inside = [&](int x, int y) {
    return world.raster[static_cast<std::size_t>(y0_ + y) * static_cast<std::size_t>(world.cellsWide) + static_cast<std::size_t>(x0_ + x)] == id;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int d = 0;
      if (inside(x, y)) {
        d = INT_MAX / 2;
        if (x > 0) d = std::min(d, at(x - 1, y) + 1);
        else d = 1;
        if (y > 0) d = std::min(d, at(x, y - 1) + 1);
        else d = 1;
      }
      at(x, y) = d;
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      int& d = at(x, y);
      if (d == 0) continue;
      d = std::min(d, x + 1 < w ? at(x + 1, y) + 1 : 1);
      d = std::min(d, y + 1 < h ? at(x, y + 1) + 1 : 1);
    }
  }
}

MapPoint InteriorField::Point(int margin, std::optional<MapPoint> near) const {
  constexpr int kCellSize = WorldModel::kCellSize;
  const int need = (margin + kCellSize - 1) / kCellSize + 1;
  long bestScore = LONG_MAX;
  int deepest = -1;
  MapPoint best = anchor_;
  MapPoint deepestPoint = anchor_;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const int d = dist_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
      const MapPoint point{(x0_ + x) * kCellSize + 1, (y0_ + y) * kCellSize + 1};
      if (d > deepest) {
        deepest = d;
        deepestPoint = point;
      }
      if (d < need) continue;
      long score = 0;
      if (near) {
        const long dx = point.x - near->x;
        const long dy = point.y - near->y;
        score = dx * dx + dy * dy;
      } else {
        score = -static_cast<long>(d);
      }
      if (score < bestScore) {
        bestScore = score;
        best = point;
      }
    }
  }
  return bestScore == LONG_MAX ? deepestPoint : best;
}

std::optional<MapPoint> WorldModel::PortPoint(int landId, int seaId) const {
  if (landId <= 0 || seaId <= 0 || static_cast<std::size_t>(landId) >= provinces.size()) return std::nullopt;
  const WorldProvince& land = provinces[static_cast<std::size_t>(landId)];
  for (int y = land.bounds.top / kCellSize; y <= land.bounds.bottom / kCellSize; ++y) {
    for (int x = land.bounds.left / kCellSize; x <= land.bounds.right / kCellSize; ++x) {
      if (raster[static_cast<std::size_t>(y) * static_cast<std::size_t>(cellsWide) + static_cast<std::size_t>(x)] != landId) continue;
      const int nx[4] = {(x + 1) % cellsWide, (x + cellsWide - 1) % cellsWide, x, x};
      const int ny[4] = {y, y, y + 1, y - 1};
      for (int k = 0; k < 4; ++k) {
        if (ny[k] < 0 || ny[k] >= cellsHigh) continue;
        if (raster[static_cast<std::size_t>(ny[k]) * static_cast<std::size_t>(cellsWide) + static_cast<std::size_t>(nx[k])] == seaId) {
          return MapPoint{nx[k] * kCellSize + 1, ny[k] * kCellSize + 1};
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace worldgen
