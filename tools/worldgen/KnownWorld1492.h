#pragma once
// The world a state of 1492 knew beyond its own borders: what its merchants,
// pilots, pilgrims and envoys had seen and its charts and books drew. Each
// state shares one or more spheres of knowledge (Europe, the sea charts of
// the Mediterranean and the Black Sea, the Near East, the caravan roads of
// the Sahara, Muscovy's north and east, the Pontic steppe, Portugal's
// African coast, the trade of East Asia and of India), each a few
// longitude/latitude boxes; a province belongs to a sphere when its centroid
// lies in one of them.
#include <string_view>

namespace worldgen {

struct KnownPlace {
  double longitude = 0;  // of the province's centroid
  double latitude = 0;
  bool water = false;  // a sea or lake province
  bool shore = false;  // land next to a sea province; water next to land
};

// Whether the state with this tag knew the place on 1 January 1492 (a state
// without a sphere of its own knows nothing from here).
bool KnownIn1492(std::string_view tag, const KnownPlace& place);

}  // namespace worldgen
