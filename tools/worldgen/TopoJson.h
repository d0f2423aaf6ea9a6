#pragma once
// Reading the TopoJSON files of the Natural Earth packages: the shared,
// delta-encoded and quantised arcs, and the polygons and lines built of them.
#include <vector>

#include "MapCoastlines.h"

#if defined(QZ_HAVE_NLOHMANN_JSON)
#include <nlohmann/json.hpp>

namespace worldgen::topojson {

// Every arc of the topology in longitude and latitude. Throws on a malformed file.
std::vector<Outline> DecodeArcs(const nlohmann::json& topology);
// The polygons of a Polygon or MultiPolygon geometry (other types add none).
void AddPolygons(const nlohmann::json& geometry, const std::vector<Outline>& arcs, std::vector<Polygon>& out);
// The lines of a LineString or MultiLineString geometry (other types add none).
void AddLines(const nlohmann::json& geometry, const std::vector<Outline>& arcs, std::vector<Outline>& out);

}  // namespace worldgen::topojson
#endif
