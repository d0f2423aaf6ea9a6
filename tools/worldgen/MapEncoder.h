#pragma once
// The packed blocks of "map\lightmap1.tbl" to "map\lightmap5.tbl": for every
// 32 x 32 block of each zoom level, the province list (with border entries
// where a land province meets another land province, so that country
// borders can be drawn), the quadtree of leaves, their list indices and
// their 6-bit light values. Identical block records are stored once.
#include <cstdint>
#include <string>
#include <vector>

#include "WorldModel.h"

namespace worldgen {

// The bytes of the file of level 1..5; empty with a message in `error` when
// a block cannot be encoded.
std::vector<std::uint8_t> EncodeLevel(int level, const WorldModel& model, const std::vector<std::uint8_t>& light,
                                      std::string& error);

}  // namespace worldgen
