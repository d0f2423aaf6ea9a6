#include "MapCoastlines.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#if defined(QZ_HAVE_NLOHMANN_JSON)
#include <nlohmann/json.hpp>
#endif

namespace worldgen {
namespace {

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

bool ReadAtlas(const std::filesystem::path& file, std::vector<Polygon>& land, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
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
    error = file.string() + " is unreadable (" + e.what() + ")";
    land.clear();
    return false;
  }
  if (land.empty()) error = file.string() + " holds no land";
  return !land.empty();
}
#endif

}  // namespace

std::filesystem::path CoastlineFile() {
  const std::filesystem::path installed = QZ_DATA_SET_COASTLINES;
  const char* env = std::getenv("QZ_WORLD_ATLAS");
  return env && *env ? std::filesystem::path(env) / installed.filename() : installed;
}

bool LoadCoastlines(bool builtin, Coastlines& out, std::string& error) {
  out = {};
  if (builtin) {
    for (const Outline& outline : BuiltinLand()) out.land.push_back({outline});
    out.source = "built-in outlines (--builtin-coastlines)";
    return true;
  }
  const std::filesystem::path file = CoastlineFile();
#if defined(QZ_HAVE_NLOHMANN_JSON)
  if (!ReadAtlas(file, out.land, error)) {
    error = "Natural Earth coastlines: " + error +
            "; scripts/play and scripts/test install them (npm package world-atlas), QZ_WORLD_ATLAS names "
            "another folder, --builtin-coastlines draws coarse outlines instead";
    return false;
  }
  out.fromDataSet = true;
  out.source = "data set " + file.string();
  return true;
#else
  error = "this worldgen was built without nlohmann-json and cannot read " + file.string() +
          "; install nlohmann-json3-dev and rebuild, or give --builtin-coastlines";
  return false;
#endif
}

}  // namespace worldgen
