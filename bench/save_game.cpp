// Saving and loading the grand campaign: the save game written from a
// running game, and the game started again from that save (the game
// object's whole start, as a player's load does). The world map is loaded
// once outside the timing, as start-up does. Each run reports the process's
// peak resident memory in KiB ("peak_kib", from /proc/self/status). The
// sample world comes from $QZ_TEST_DATA (or $QZ_DATA).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessFolder.h"
#include "app/install/AreaInstallers.h"
#include "app/shell/ShellHooks.h"
#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "core/saves/SaveGameWriter.h"
#include "game/GameStart.h"
#include "world/map/WorldMap.h"
#include "world/provinces/ProvinceTable.h"

namespace {

using namespace qz;

constexpr const char* kSaveName = "scenarios\\save games\\bench.qzg";

const char* SampleWorld() {
  if (const char* env = std::getenv("QZ_TEST_DATA")) return env;
  return std::getenv("QZ_DATA");
}

double PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr);
  }
  return 0;
}

// The world map and a running grand campaign; false with the error set.
bool Prepare(benchmark::State& state) {
  static bool ready = false;
  static bool ok = false;
  if (!ready) {
    ready = true;
    const char* world = SampleWorld();
    if (!world) return state.SkipWithError("set QZ_TEST_DATA to a generated sample world"), false;
    SetDataRoot(world);
    const std::filesystem::path user = bench::ProcessFolder("qz-bench-save");
    std::filesystem::create_directories(user);
    SetUserRoot(user);
    SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
    InstallAreas();
    GetFrameHooks().isFrontEndShowing = [] { return false; };
    InstallProvinceTable();
    ok = LoadWorldMap() && TextDB().Load(0);
  }
  if (!ok) return state.SkipWithError("the sample world's map did not load"), false;
  CreateGameObject("scenarios\\1492.qzg", 1);
  if (!IsGameRunning()) return state.SkipWithError("the grand campaign did not start"), false;
  return true;
}

std::filesystem::path SavePath() {
  const std::filesystem::path path = UserPath(kSaveName);
  std::filesystem::create_directories(path.parent_path());
  return path;
}

void BM_SaveGrandCampaign(benchmark::State& state) {
  if (!Prepare(state)) return;
  const std::filesystem::path path = SavePath();
  for (auto _ : state) {
    if (WriteSaveGame(path) != 0) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["peak_kib"] = PeakKiB();
  DeleteGameObject();
}
BENCHMARK(BM_SaveGrandCampaign)->Unit(benchmark::kMillisecond);

void BM_LoadGrandCampaignSave(benchmark::State& state) {
  if (!Prepare(state)) return;
  if (WriteSaveGame(SavePath()) != 0) return state.SkipWithError("the save failed");
  DeleteGameObject();
  for (auto _ : state) {
    CreateGameObject(kSaveName, 1);
    if (!IsGameRunning()) {
      state.SkipWithError("the saved game did not start");
      break;
    }
    state.PauseTiming();
    DeleteGameObject();
    state.ResumeTiming();
  }
  state.counters["peak_kib"] = PeakKiB();
}
BENCHMARK(BM_LoadGrandCampaignSave)->Unit(benchmark::kMillisecond);

}  // namespace
