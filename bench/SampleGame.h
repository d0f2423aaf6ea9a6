#pragma once
// What the benchmarks that run a game share: the sample world from
// $QZ_TEST_DATA (or $QZ_DATA) with its map and texts loaded, every area
// installed, and no front end, so that a started game shows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/install/AreaInstallers.h"
#include "app/shell/ShellHooks.h"
#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "world/map/WorldMap.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::bench {

// False (the state marked with the reason) when there is no world to load.
inline bool LoadSampleWorld(benchmark::State& state, const char* userFolder) {
  const char* world = std::getenv("QZ_TEST_DATA");
  if (!world) world = std::getenv("QZ_DATA");
  if (!world) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    return false;
  }
  SetDataRoot(world);
  const std::filesystem::path user = std::filesystem::temp_directory_path() / userFolder;
  std::filesystem::create_directories(user);
  SetUserRoot(user);
  SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
  InstallAreas();
  GetFrameHooks().isFrontEndShowing = [] { return false; };
  InstallProvinceTable();
  if (!LoadWorldMap() || !TextDB().Load(0)) {
    state.SkipWithError("the sample world's map did not load");
    return false;
  }
  return true;
}

}  // namespace qz::bench
