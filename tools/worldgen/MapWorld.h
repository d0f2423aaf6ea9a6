#pragma once
// Turns the division into the world model: province ids by the plan's id
// blocks, each province's box, centre, neighbours and kind, and the nine
// fixed straits.
#include <string>

#include "MapDivision.h"
#include "MapRelief.h"
#include "WorldModel.h"

namespace worldgen {

// Takes over the division's raster.
bool BuildWorldModel(Division& division, const WorldPlan& plan, WorldModel& model, std::string& error);
void AddHeights(const Relief& relief, WorldModel& model);

// The strait pairs every game adds to the neighbour lists.
inline constexpr int kFixedStraits[9][2] = {{307, 309}, {93, 95},   {357, 477}, {357, 478}, {394, 395},
                                            {359, 479}, {464, 465}, {686, 687}, {337, 339}};

}  // namespace worldgen
