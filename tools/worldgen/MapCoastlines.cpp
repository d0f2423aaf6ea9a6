#include "MapCoastlines.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TopoJson.h"

namespace worldgen {
namespace {

#if defined(QZ_HAVE_NLOHMANN_JSON)
bool ReadAtlas(const std::filesystem::path& file, std::vector<Polygon>& land, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  try {
    const nlohmann::json topology = nlohmann::json::parse(in);
    const std::vector<Outline> arcs = topojson::DecodeArcs(topology);
    for (const nlohmann::json& geometry : topology.at("objects").at("land").at("geometries")) {
      topojson::AddPolygons(geometry, arcs, land);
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
