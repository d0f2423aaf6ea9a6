#pragma once
// Divides the rasterised world into the provinces of the plan: every coarse
// cell goes to the group whose anchors lie nearest (through its own kind of
// cells), each group's connected parts receive seeds in proportion to their
// ground area (sea weighted towards the coasts), the seeds' Voronoi cells
// become provinces, and the result is carried to the fine raster with
// natural borders, where each province also gets one 16 x 16-pixel square
// of its own that every zoom level shows as that province.
#include <cstdint>
#include <string>
#include <vector>

#include "MapBorders.h"
#include "MapPlan.h"
#include "MapRaster.h"

namespace worldgen {

struct DividedProvince {
  int group = -1;
  int pinId = -1;   // the pinned id, 0 for an island pin, -1 when not pinned
  int seedX = 0;    // coarse cell of the seed
  int seedY = 0;
  int squareX = 0;  // the province's own square: fine cells squareX..+7, squareY..+7
  int squareY = 0;
};

struct Division {
  std::vector<DividedProvince> provinces;
  std::vector<std::uint16_t> fine;  // per fine cell: province index + 1
  KindRaster coarse;                // coarse kinds after small islands were given up
  std::vector<std::uint16_t> coastDistance;  // per coarse cell: steps to the other kind, capped
  // For the checks of the shapes: each province's kind, the cells of the
  // provinces' own squares, a cell of each one's main piece, and the pairs
  // of provinces the coarse division made neighbours.
  std::vector<std::uint8_t> kinds;
  std::vector<std::uint8_t> locked;
  std::vector<std::size_t> main;
  PairSet sensible;
};

// False with a message in `error` when the plan cannot be laid out.
// `majorRivers` marks the fine cells of the rivers that borders follow.
bool DivideWorld(const KindRaster& fine, const WorldPlan& plan, std::vector<std::uint8_t> majorRivers, Division& out,
                 std::string& error);

CellKind KindOfGroup(const GroupDef& group);

}  // namespace worldgen
