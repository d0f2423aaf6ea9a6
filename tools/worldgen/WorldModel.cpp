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
  const WorldProvince& p = provinces[static_cast<std::size_t>(id)];
  const int x0 = p.bounds.left / kCellSize;
  const int x1 = p.bounds.right / kCellSize;
  const int y0 = p.bounds.top / kCellSize;
  const int y1 = p.bounds.bottom / kCellSize;
  const int w = x1 - x0 + 1;
  const int h = y1 - y0 + 1;
  // Steps (in cells) from every cell of the province to the nearest cell
  // that is not the province, by a two-pass chamfer over its box.
  std::vector<int> dist(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  auto at = [&](int x, int y) -> int& { return dist[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; };
  auto inside = [&](int x, int y) {
    return raster[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(cellsWide) + static_cast<std::size_t>(x0 + x)] == id;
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
  const int need = (margin + kCellSize - 1) / kCellSize + 1;
  long bestScore = LONG_MAX;
  int deepest = -1;
  MapPoint best = p.anchor;
  MapPoint deepestPoint = p.anchor;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int d = at(x, y);
      const MapPoint point{(x0 + x) * kCellSize + 1, (y0 + y) * kCellSize + 1};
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
