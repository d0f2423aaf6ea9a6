#include "MapShapeChecks.h"

#include "MapLabels.h"

namespace worldgen {
namespace {

constexpr double kLakeShare = 0.75;  // of a lake province's cells that must be lake water (the smallest lake
                                     // holds little more than its own square, which is aligned to the grid)

}  // namespace

std::vector<std::string> CheckLakes(const WorldModel& model, const std::vector<std::uint8_t>& lakeWater) {
  std::vector<long long> cells(model.provinces.size(), 0);
  std::vector<long long> wet(model.provinces.size(), 0);
  for (std::size_t i = 0; i < model.raster.size(); ++i) {
    const std::size_t id = model.raster[i];
    if (model.provinces[id].kind != ProvinceKind::Lake) continue;
    ++cells[id];
    wet[id] += lakeWater[i];
  }
  std::vector<std::string> failures;
  for (const WorldProvince& p : model.provinces) {
    if (p.id == 0 || p.kind != ProvinceKind::Lake) continue;
    const std::size_t id = static_cast<std::size_t>(p.id);
    const std::size_t square = CellIndex(p.anchor.x / WorldModel::kCellSize, p.anchor.y / WorldModel::kCellSize, model.cellsWide);
    if (cells[id] == 0 || static_cast<double>(wet[id]) < kLakeShare * static_cast<double>(cells[id]) || !lakeWater[square]) {
      failures.push_back("lake " + std::to_string(p.id) + " (" + p.group + ") does not lie on a lake: " + std::to_string(wet[id]) +
                         " of " + std::to_string(cells[id]) + " cells are lake water");
    }
  }
  return failures;
}

}  // namespace worldgen
