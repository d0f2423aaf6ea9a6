#pragma once
// Checks that the generated world gives every hard-coded province id the
// role the game's rules expect of it. Each failure is one line of text.
#include <string>
#include <vector>

#include "WorldModel.h"

namespace worldgen {

std::vector<std::string> CheckWorld(const WorldModel& model);

}  // namespace worldgen
