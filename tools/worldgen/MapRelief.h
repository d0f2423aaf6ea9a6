#pragma once
// Relief: a height field (rising inland, raised along the mountain ranges,
// roughened by noise) whose slopes, lit from the north-west, give the 6-bit
// light values of the map, carried smoothly to every fine cell; water is
// lighter near the coast.
#include <cstdint>
#include <vector>

#include "MapRaster.h"
#include "WorldModel.h"

namespace worldgen {

struct Relief {
  std::vector<float> height;      // per coarse cell; below 0 in water
  std::vector<std::uint8_t> light;  // per fine cell, 0..63
};

// The light of each fine cell follows the kind of the province it belongs
// to; inland water too small to be a province lies flat and dark in the
// land. `buffer` (any fine-sized byte buffer no longer needed) holds the light.
Relief BuildRelief(const KindRaster& coarse, const std::vector<std::uint16_t>& coastDistance, const WorldModel& model,
                   const std::vector<std::uint8_t>& inlandWater, std::vector<std::uint8_t> buffer);

}  // namespace worldgen
