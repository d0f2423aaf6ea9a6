#pragma once
// Writers of the map tables: "map\boundbox.tbl", "map\adjacent.tbl",
// "map\idgrid.tbl", "map\incgrid.tbl" and "map\colorscales.csv" (the packed
// blocks are MapEncoder's).
#include <cstdint>
#include <string>
#include <vector>

#include "WorldModel.h"

namespace worldgen {

std::vector<std::uint8_t> BoundBoxTable(const WorldModel& model);
std::vector<std::uint8_t> AdjacencyTable(const WorldModel& model);

// The id grid and the fog-grid records, built together: the fog records
// name provinces by their index in the id grid's cell.
struct FogTables {
  std::vector<std::uint8_t> idGrid;
  std::vector<std::uint8_t> incGrid;
};
bool BuildFogTables(const WorldModel& model, FogTables& out, std::string& error);

std::string ColorScalesText();

}  // namespace worldgen
