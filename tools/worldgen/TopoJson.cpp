#include "TopoJson.h"

#if defined(QZ_HAVE_NLOHMANN_JSON)
#include <stdexcept>
#include <string>

namespace worldgen::topojson {
namespace {

using nlohmann::json;

// The points of a chain of arcs (a negative index runs arc ~index backwards);
// each arc after the first shares its first point with the previous one's end.
Outline BuildChain(const json& chain, const std::vector<Outline>& arcs) {
  Outline out;
  for (const json& ref : chain) {
    const long long index = ref.get<long long>();
    const bool reversed = index < 0;
    const std::size_t arc = static_cast<std::size_t>(reversed ? ~index : index);
    if (arc >= arcs.size()) throw std::out_of_range("arc index");
    const Outline& points = arcs[arc];
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k) {
      if (!out.empty() && k == 0) continue;
      out.push_back(points[reversed ? n - 1 - k : k]);
    }
  }
  return out;
}

void AddPolygon(const json& rings, const std::vector<Outline>& arcs, std::vector<Polygon>& out) {
  Polygon polygon;
  for (const json& ring : rings) {
    Outline r = BuildChain(ring, arcs);
    if (r.size() >= 3) polygon.push_back(std::move(r));
  }
  if (!polygon.empty()) out.push_back(std::move(polygon));
}

}  // namespace

std::vector<Outline> DecodeArcs(const json& topology) {
  const json& transform = topology.at("transform");
  const double sx = transform.at("scale").at(0).get<double>();
  const double sy = transform.at("scale").at(1).get<double>();
  const double tx = transform.at("translate").at(0).get<double>();
  const double ty = transform.at("translate").at(1).get<double>();
  std::vector<Outline> arcs;
  for (const json& arc : topology.at("arcs")) {
    Outline points;
    long long x = 0;
    long long y = 0;
    for (const json& p : arc) {
      x += p.at(0).get<long long>();
      y += p.at(1).get<long long>();
      points.push_back({static_cast<double>(x) * sx + tx, static_cast<double>(y) * sy + ty});
    }
    arcs.push_back(std::move(points));
  }
  return arcs;
}

void AddPolygons(const json& geometry, const std::vector<Outline>& arcs, std::vector<Polygon>& out) {
  const std::string type = geometry.at("type").get<std::string>();
  if (type == "Polygon") {
    AddPolygon(geometry.at("arcs"), arcs, out);
  } else if (type == "MultiPolygon") {
    for (const json& polygon : geometry.at("arcs")) AddPolygon(polygon, arcs, out);
  }
}

void AddLines(const json& geometry, const std::vector<Outline>& arcs, std::vector<Outline>& out) {
  const std::string type = geometry.at("type").get<std::string>();
  if (type == "LineString") {
    Outline line = BuildChain(geometry.at("arcs"), arcs);
    if (line.size() >= 2) out.push_back(std::move(line));
  } else if (type == "MultiLineString") {
    for (const json& chain : geometry.at("arcs")) {
      Outline line = BuildChain(chain, arcs);
      if (line.size() >= 2) out.push_back(std::move(line));
    }
  }
}

}  // namespace worldgen::topojson
#endif
