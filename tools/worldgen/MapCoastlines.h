#pragma once
// The land of the sample world: Natural Earth's land polygons from the npm
// package world-atlas when it is installed (found through the environment
// variable QZ_WORLD_ATLAS or the set-up folder third_party_data), else the
// coarse outlines drawn by code.
#include <vector>

#include "MapOutlines.h"

namespace worldgen {

// One land polygon: its first ring is the outline, later rings are holes.
using Polygon = std::vector<Outline>;

struct Coastlines {
  std::vector<Polygon> land;
  bool fromDataSet = false;
};

Coastlines LoadCoastlines();

}  // namespace worldgen
