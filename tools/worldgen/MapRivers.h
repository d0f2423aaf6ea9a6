#pragma once
// Rivers on the map: drawn into the relief as thin dark lines, darker the
// larger the river system, one level pixel wide at every zoom level so that
// they show however far the map is zoomed out.
#include <cstdint>
#include <vector>

#include "MapWaters.h"
#include "WorldModel.h"

namespace worldgen {

// Per fine cell: how much a river darkens it (0 for none). Rivers are drawn
// on land provinces only; where several cross, the strongest counts.
std::vector<std::uint8_t> RiverShade(const std::vector<River>& rivers, const WorldModel& model);

// Per fine cell: 1 where a major river runs (the rivers province borders follow).
std::vector<std::uint8_t> MajorRiverCells(const std::vector<River>& rivers, int cellsWide, int cellsHigh);

// The light the encoder of zoom level `level` reads: the relief's light
// with each river cell's shade carried to the cell the level samples for it.
std::vector<std::uint8_t> LevelLight(int level, const std::vector<std::uint8_t>& light, const std::vector<std::uint8_t>& shade,
                                     int cellsWide, int cellsHigh);

// Calls visit(x, y) for every fine cell on the line (x wrapping, rows off
// the map skipped), each step moving to a 4-neighbour so that the cells
// form an unbroken path.
template <class Visit>
void TraceLine(const Outline& line, int cellsWide, int cellsHigh, Visit visit);

}  // namespace worldgen

#include "MapRiversTrace.h"
