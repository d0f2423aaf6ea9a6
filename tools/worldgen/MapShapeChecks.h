#pragma once
// Checks of the province shapes the map step drew, each failure one line of
// text: lakes on real water, and (with the borders) connected provinces,
// no long straight border runs and no new contacts of a single pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "MapBorders.h"
#include "MapDivision.h"
#include "WorldModel.h"

namespace worldgen {

// Every lake province lies on the lake water of the data set (`lakeWater`:
// 1 per fine cell that was lake before the world was divided), its own
// square included.
std::vector<std::string> CheckLakes(const WorldModel& model, const std::vector<std::uint8_t>& lakeWater);

// On the divided raster: every province one connected piece apart from
// islands (pieces that touch no other province of their kind); no border
// between provinces of one kind running straight for more than about
// kStraightLimit map pixels (MapBorders.h); no contact shorter than kMinNewContact cell
// edges between provinces of one kind that the coarse division did not make
// neighbours (coasts and channels a cell wide are the data set's).
std::vector<std::string> CheckBorders(Division& division, const WorldPlan& plan);

}  // namespace worldgen
