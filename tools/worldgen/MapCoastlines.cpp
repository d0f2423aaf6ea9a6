#include "MapCoastlines.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#if defined(QZ_HAVE_NLOHMANN_JSON)
#include <nlohmann/json.hpp>
#endif

namespace worldgen {
namespace {

std::filesystem::path AtlasFile() {
  const char* env = std::getenv("QZ_WORLD_ATLAS");
  std::filesystem::path dir = env && *env ? std::filesystem::path(env) : std::filesystem::path(QZ_WORLD_ATLAS_DIR);
  return dir / "land-10m.json";
}

#if defined(QZ_HAVE_NLOHMANN_JSON)
using nlohmann::json;

// Decodes the delta-encoded, quantised arcs of a TopoJSON topology.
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

Outline BuildRing(const json& ring, const std::vector<Outline>& arcs) {
  Outline out;
  for (const json& ref : ring) {
    const long long index = ref.get<long long>();
    const bool reversed = index < 0;
    const std::size_t arc = static_cast<std::size_t>(reversed ? ~index : index);
    if (arc >= arcs.size()) throw std::out_of_range("arc index");
    const Outline& points = arcs[arc];
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k) {
      if (!out.empty() && k == 0) continue;  // shared with the previous arc's end
      out.push_back(points[reversed ? n - 1 - k : k]);
    }
  }
  return out;
}

void AddPolygon(const json& rings, const std::vector<Outline>& arcs, std::vector<Polygon>& out) {
  Polygon polygon;
  for (const json& ring : rings) {
    Outline r = BuildRing(ring, arcs);
    if (r.size() >= 3) polygon.push_back(std::move(r));
  }
  if (!polygon.empty()) out.push_back(std::move(polygon));
}

bool ReadAtlas(const std::filesystem::path& file, std::vector<Polygon>& land) {
  std::ifstream in(file);
  if (!in) return false;
  try {
    const json topology = json::parse(in);
    const std::vector<Outline> arcs = DecodeArcs(topology);
    for (const json& geometry : topology.at("objects").at("land").at("geometries")) {
      const std::string type = geometry.at("type").get<std::string>();
      if (type == "Polygon") {
        AddPolygon(geometry.at("arcs"), arcs, land);
      } else if (type == "MultiPolygon") {
        for (const json& polygon : geometry.at("arcs")) AddPolygon(polygon, arcs, land);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "worldgen: %s is unreadable (%s)\n", file.string().c_str(), e.what());
    land.clear();
    return false;
  }
  return !land.empty();
}
#endif

}  // namespace

Coastlines LoadCoastlines() {
  Coastlines result;
  const std::filesystem::path file = AtlasFile();
#if defined(QZ_HAVE_NLOHMANN_JSON)
  if (ReadAtlas(file, result.land)) {
    result.fromDataSet = true;
    return result;
  }
#endif
  std::fprintf(stderr,
               "worldgen: Natural Earth coastlines not found at %s; drawing the world from the built-in coarse "
               "outlines\n",
               file.string().c_str());
  for (const Outline& outline : BuiltinLand()) result.land.push_back({outline});
  return result;
}

}  // namespace worldgen
