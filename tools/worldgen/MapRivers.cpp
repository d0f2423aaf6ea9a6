#include "MapRivers.h"

#include <algorithm>
#include <cmath>

#include "MapLabels.h"

namespace worldgen {
namespace {

constexpr double kFaintestShade = 7;   // light steps a river of the smallest system takes off
constexpr double kShadeRange = 15;     // and what the largest adds to that

}  // namespace

std::vector<std::uint8_t> RiverShade(const std::vector<River>& rivers, const WorldModel& model) {
  const int w = model.cellsWide;
  const int h = model.cellsHigh;
  std::vector<std::uint8_t> shade(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (const River& river : rivers) {
    const auto value = static_cast<std::uint8_t>(std::lround(kFaintestShade + kShadeRange * river.strength));
    TraceLine(river.line, w, h, [&](int x, int y) {
      const std::size_t c = CellIndex(x, y, w);
      if (model.provinces[model.raster[c]].kind != ProvinceKind::Land) return;
      shade[c] = std::max(shade[c], value);
    });
  }
  return shade;
}

std::vector<std::uint8_t> MajorRiverCells(const std::vector<River>& rivers, int cellsWide, int cellsHigh) {
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(cellsWide) * static_cast<std::size_t>(cellsHigh), 0);
  for (const River& river : rivers) {
    if (!river.major) continue;
    TraceLine(river.line, cellsWide, cellsHigh, [&](int x, int y) { cells[CellIndex(x, y, cellsWide)] = 1; });
  }
  return cells;
}

std::vector<std::uint8_t> LevelLight(int level, const std::vector<std::uint8_t>& light, const std::vector<std::uint8_t>& shade,
                                     int cellsWide, int cellsHigh) {
  std::vector<std::uint8_t> out = light;
  const int scale = qz::LevelScale(level);
  // A level pixel covers scale x scale map pixels and shows the fine cell at its centre.
  auto sampled = [&](int cell) {
    const int pixel = (cell * WorldModel::kCellSize) / scale;
    return (pixel * scale + scale / 2) / WorldModel::kCellSize;
  };
  for (int y = 0; y < cellsHigh; ++y) {
    const int sy = std::min(sampled(y), cellsHigh - 1);
    for (int x = 0; x < cellsWide; ++x) {
      const std::uint8_t s = shade[CellIndex(x, y, cellsWide)];
      if (s == 0) continue;
      const std::size_t target = CellIndex(std::min(sampled(x), cellsWide - 1), sy, cellsWide);
      // The river darkens the light of the cell it is shown on, by its own shade.
      const int darker = std::max(0, static_cast<int>(light[target]) - s);
      out[target] = static_cast<std::uint8_t>(std::min<int>(out[target], darker));
    }
  }
  return out;
}

}  // namespace worldgen
