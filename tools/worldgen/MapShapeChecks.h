#pragma once
// Checks of the province shapes the map step drew, each failure one line of
// text: lakes on real water, and (with the borders) connected provinces,
// no long straight border runs and no new contacts of a single pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "WorldModel.h"

namespace worldgen {

// Every lake province lies on the lake water of the data set (`lakeWater`:
// 1 per fine cell that was lake before the world was divided), its own
// square included.
std::vector<std::string> CheckLakes(const WorldModel& model, const std::vector<std::uint8_t>& lakeWater);

}  // namespace worldgen
