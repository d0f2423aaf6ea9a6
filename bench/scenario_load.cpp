// The grand campaign from its file to a running game: the game object's
// start (province table, the scenario file, the checks, the special
// countries); the world map is loaded once outside the timing, as start-up
// does, and the teardown is outside it too. The sample world comes from
// $QZ_TEST_DATA (or $QZ_DATA).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/DataPath.h"
#include "core/Diagnostics.h"
#include "core/TextDB.h"
#include "core/app/AreaInstallers.h"
#include "core/app/ShellHooks.h"
#include "game/GameStart.h"
#include "world/ProvinceTable.h"
#include "world/WorldMap.h"

namespace {

using namespace qz;

const char* SampleWorld() {
  if (const char* env = std::getenv("QZ_TEST_DATA")) return env;
  return std::getenv("QZ_DATA");
}

void BM_GrandCampaignToRunningGame(benchmark::State& state) {
  const char* world = SampleWorld();
  if (!world) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    return;
  }
  SetDataRoot(world);
  const std::filesystem::path user = std::filesystem::temp_directory_path() / "qz-bench-scenario";
  std::filesystem::create_directories(user);
  SetUserRoot(user);
  SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
  InstallAreas();
  GetFrameHooks().isFrontEndShowing = [] { return false; };  // no front end: the game shows
  InstallProvinceTable();
  if (!LoadWorldMap() || !TextDB().Load(0)) {
    state.SkipWithError("the sample world's map did not load");
    return;
  }
  for (auto _ : state) {
    CreateGameObject("scenarios\\1492.qzg", 1);
    if (!IsGameRunning()) {
      state.SkipWithError("the game did not start");
      break;
    }
    state.PauseTiming();
    DeleteGameObject();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GrandCampaignToRunningGame)->Unit(benchmark::kMillisecond);

}  // namespace
