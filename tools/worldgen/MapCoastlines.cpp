#include "MapCoastlines.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TopoJson.h"

namespace worldgen {
namespace {

std::filesystem::path AtlasFile() {
  const char* env = std::getenv("QZ_WORLD_ATLAS");
  std::filesystem::path dir = env && *env ? std::filesystem::path(env) : std::filesystem::path(QZ_WORLD_ATLAS_DIR);
  return dir / "land-10m.json";
}

#if defined(QZ_HAVE_NLOHMANN_JSON)
bool ReadAtlas(const std::filesystem::path& file, std::vector<Polygon>& land) {
  std::ifstream in(file);
  if (!in) return false;
  try {
    const nlohmann::json topology = nlohmann::json::parse(in);
    const std::vector<Outline> arcs = topojson::DecodeArcs(topology);
    for (const nlohmann::json& geometry : topology.at("objects").at("land").at("geometries")) {
      topojson::AddPolygons(geometry, arcs, land);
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
