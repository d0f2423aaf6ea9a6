#pragma once
// The world the map step generated, kept in the generator's context for the
// steps that follow (the province table places cities, armies and ports in
// these shapes). Map pixels are those of the full-size map; the province
// shapes are stored at one cell per 2 x 2 pixels, exactly as the map files
// encode them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace worldgen {

enum class ProvinceKind : std::uint8_t { Land, Sea, Lake };

struct MapPoint {
  int x = 0;
  int y = 0;
};

struct MapBox {
  int left = 0;  // all inclusive, full-size map pixels
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct WorldNeighbour {
  int id = 0;
  int borderLength = 0;  // in map pixels
};

struct WorldProvince {
  int id = 0;
  ProvinceKind kind = ProvinceKind::Land;
  int area = 0;       // index of the area (139 sea, 140 lake)
  int region = 0;
  int continent = 0;
  std::string group;  // the generation group, for messages
  MapBox bounds;
  MapPoint centroid;  // mean of its pixels (may lie outside a ring-shaped province)
  MapPoint anchor;    // centre of a 16 x 16 square inside it at every zoom level
  double longitude = 0;  // of the centroid
  double latitude = 0;
  long long pixels = 0;
  double meanHeight = 0;  // relief, 0 at the coast to about 1 on the highest ranges
  double maxHeight = 0;
  bool coastal = false;   // a land province next to a sea province
  std::vector<WorldNeighbour> neighbours;  // in the order of "map\adjacent.tbl": lakes last
};

struct StraitInfo {
  int a = 0;
  int b = 0;
  MapPoint icon;  // a water pixel between the two ends
};

class WorldModel;

// The distance of every cell of one province to the nearest other cell,
// worked out once so that several points can be picked from it.
class InteriorField {
 public:
  InteriorField(const WorldModel& world, int id);
  // As WorldModel::InteriorPoint.
  MapPoint Point(int margin, std::optional<MapPoint> near = std::nullopt) const;

 private:
  int x0_ = 0;
  int y0_ = 0;
  int w_ = 0;
  int h_ = 0;
  MapPoint anchor_;
  std::vector<int> dist_;
};

class WorldModel {
 public:
  static constexpr int kCellSize = 2;  // map pixels per raster cell side

  int cellsWide = 0;
  int cellsHigh = 0;
  std::vector<std::uint16_t> raster;        // province id of every cell
  std::vector<WorldProvince> provinces;     // index = id, 0..1472 (0 unused)
  std::vector<StraitInfo> straits;          // the nine fixed straits
  bool fromDataSet = false;                 // coastlines from Natural Earth or the built-in outlines

  // The province under a map pixel (x wraps); 0 off the map.
  int ProvinceAt(int x, int y) const;
  bool Contains(int id, MapPoint p) const { return ProvinceAt(p.x, p.y) == id; }
  // A pixel of the province at least `margin` pixels from any other
  // province when one exists, else the pixel farthest from them; `near`
  // prefers, among pixels that qualify, the one closest to it.
  MapPoint InteriorPoint(int id, int margin, std::optional<MapPoint> near = std::nullopt) const;
  // A pixel of sea province `seaId` that touches land province `landId`.
  std::optional<MapPoint> PortPoint(int landId, int seaId) const;
};

}  // namespace worldgen
