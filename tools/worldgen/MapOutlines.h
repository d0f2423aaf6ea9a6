#pragma once
// Geography drawn by code: a coarse outline of every land mass (used when
// the Natural Earth data set is missing), the lakes, the channels kept open
// so that straits stay water, and the mountain ranges that raise the relief.
#include <vector>

#include "MapProjection.h"

namespace worldgen {

using Outline = std::vector<LonLat>;

struct Channel {
  Outline path;  // a polyline of water, a few kilometres wide on the map
  bool coarseOnly = false;  // kept open only where the world is divided, not drawn
};

struct MountainRange {
  Outline ridge;
  double height;  // 0..1
  double width;   // half-width in kilometres
};

// Land masses as closed outlines (each filled on its own).
const std::vector<Outline>& BuiltinLand();
// Lakes as closed outlines (filled as water).
const std::vector<Outline>& BuiltinLakes();
// Water areas the data set lacks at the game's date (the Zuiderzee).
const std::vector<Outline>& BuiltinWaters();
const std::vector<Channel>& Channels();
const std::vector<MountainRange>& MountainRanges();

}  // namespace worldgen
