#include "MapShapeChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "MapLabels.h"

namespace worldgen {
namespace {

constexpr double kLakeShare = 0.75;  // of a lake province's cells that must be lake water (the smallest lake
                                     // holds little more than its own square, which is aligned to the grid)

std::string Name(const Division& division, const WorldPlan& plan, int p) {
  return "a province of " + plan.groups[static_cast<std::size_t>(division.provinces[static_cast<std::size_t>(p)].group)].key;
}

std::string Place(int x, int y) {
  const double lon = projection::Longitude((x + 0.5) * 2);
  const double lat = projection::Latitude((y + 0.5) * 2);
  char text[48];
  std::snprintf(text, sizeof text, "%.2f, %.2f", lon, lat);
  return text;
}

}  // namespace

std::vector<std::string> CheckBorders(Division& division, const WorldPlan& plan) {
  BorderRaster r{division.fine, kFineWidth, kFineHeight, division.kinds, division.locked, division.main};
  std::vector<std::string> failures;
  // Pieces cut off inside other provinces of their kind.
  std::vector<std::int32_t> piece;
  const int count = Pieces(r, piece);
  std::vector<std::uint8_t> isMain(static_cast<std::size_t>(count), 0);
  for (std::size_t p = 0; p < r.main.size(); ++p) isMain[static_cast<std::size_t>(piece[r.main[p]])] = 1;
  std::vector<std::uint8_t> reported(static_cast<std::size_t>(count), 0);
  std::map<std::uint64_t, int> contacts;
  std::map<std::uint64_t, std::size_t> where;
  ForEachEdge(r.width, r.height, [&](std::size_t a, std::size_t b) {
    const int pa = r.fine[a] - 1;
    const int pb = r.fine[b] - 1;
    if (pa == pb) return;
    const bool sameKind = r.kind[static_cast<std::size_t>(pa)] == r.kind[static_cast<std::size_t>(pb)];
    if (sameKind && !division.sensible.Has(pa, pb) && !InChannel(r, a, b)) {
      const std::uint64_t key = (static_cast<std::uint64_t>(std::min(pa, pb)) << 32) | static_cast<std::uint64_t>(std::max(pa, pb));
      if (contacts[key]++ == 0) where[key] = a;
    }
    if (!sameKind) return;
    for (const std::size_t c : {a, b}) {
      const std::size_t k = static_cast<std::size_t>(piece[c]);
      if (isMain[k] || reported[k]) continue;
      reported[k] = 1;
      const int x = static_cast<int>(c % static_cast<std::size_t>(r.width));
      const int y = static_cast<int>(c / static_cast<std::size_t>(r.width));
      failures.push_back(Name(division, plan, r.fine[c] - 1) + " is in pieces (one at " + Place(x, y) + ")");
    }
  });
  for (const auto& [pair, edges] : contacts) {
    if (edges >= kMinNewContact) continue;
    failures.push_back(Name(division, plan, static_cast<int>(pair >> 32)) + " and " +
                       Name(division, plan, static_cast<int>(pair & 0xFFFFFFFFu)) + " touch at " + std::to_string(edges) +
                       " cell edge(s) only, at " +
                       Place(static_cast<int>(where[pair] % static_cast<std::size_t>(r.width)),
                             static_cast<int>(where[pair] / static_cast<std::size_t>(r.width))));
  }
  for (const StraightRun& run : FindStraightRuns(r)) {
    failures.push_back("the border of " + Name(division, plan, run.a) + " and " + Name(division, plan, run.b) + " runs straight at " +
                       Place(run.x, run.y));
  }
  return failures;
}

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
