#pragma once
// The land of the sample world: Natural Earth's land polygons from the npm
// package world-atlas (the file data-sets.txt names, installed into
// third_party_data by scripts/lib.sh, or found in the folder the environment
// variable QZ_WORLD_ATLAS names). The coarse outlines drawn by code serve
// only when asked for (--builtin-coastlines): a world made from them is no
// stand-in for the real one.
#include <filesystem>
#include <string>
#include <vector>

#include "MapOutlines.h"

namespace worldgen {

// One land polygon: its first ring is the outline, later rings are holes.
using Polygon = std::vector<Outline>;

struct Coastlines {
  std::vector<Polygon> land;
  bool fromDataSet = false;
  std::string source;  // what the land came from, for the generator's record
};

// The file the land is read from.
std::filesystem::path CoastlineFile();

// The data set's land, or the built-in outlines when `builtin`; false, with
// the reason in `error`, when the data set is missing or unreadable.
bool LoadCoastlines(bool builtin, Coastlines& out, std::string& error);

}  // namespace worldgen
