// The supply recompute of the largest country of the grand campaign (every
// province it owns and controls, as after a change of control), and the path
// search's queue: 1,000 provinces pushed with scattered estimates and popped
// again. The sample world comes from $QZ_TEST_DATA (or $QZ_DATA).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/DataPath.h"
#include "core/Diagnostics.h"
#include "core/TextDB.h"
#include "core/app/AreaInstallers.h"
#include "core/app/ShellHooks.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/TagTable.h"
#include "game/GameStart.h"
#include "world/MapConstants.h"
#include "world/PathQueue.h"
#include "world/Province.h"
#include "world/ProvinceTable.h"
#include "world/WorldMap.h"

namespace {

using namespace qz;

const char* SampleWorld() {
  if (const char* env = std::getenv("QZ_TEST_DATA")) return env;
  return std::getenv("QZ_DATA");
}

CCountry* Largest() {
  CCountry* largest = nullptr;
  for (u32 id = 1; id < kCountrySlots; ++id) {
    CCountry* c = GetCountry(id);
    if (c && (!largest || c->ownedProvinces.GetCount() > largest->ownedProvinces.GetCount())) largest = c;
  }
  return largest;
}

void BM_RecomputeControlledProvinces(benchmark::State& state) {
  const char* world = SampleWorld();
  if (!world) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    return;
  }
  SetDataRoot(world);
  const std::filesystem::path user = std::filesystem::temp_directory_path() / "qz-bench-supply";
  std::filesystem::create_directories(user);
  SetUserRoot(user);
  SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
  InstallAreas();
  GetFrameHooks().isFrontEndShowing = [] { return false; };
  InstallProvinceTable();
  if (!LoadWorldMap() || !TextDB().Load(0)) {
    state.SkipWithError("the sample world's map did not load");
    return;
  }
  CreateGameObject("scenarios\\1492.qzg", 1);
  CCountry* country = IsGameRunning() ? Largest() : nullptr;
  if (!country) {
    state.SkipWithError("the grand campaign did not start");
    return;
  }
  for (auto _ : state) CCountry::RecomputeControlledProvinces(country);
  state.counters["provinces"] = static_cast<double>(country->ownedProvinces.GetCount());
  DeleteGameObject();
}
BENCHMARK(BM_RecomputeControlledProvinces)->Unit(benchmark::kMicrosecond);

void BM_PathQueuePushPop1000(benchmark::State& state) {
  constexpr u32 kRounds = 1000;
  CPathQueue& queue = PathQueue();
  u32 seed = 12345;
  for (u32 id = 1; id <= kRounds; ++id) {
    seed = seed * 1103515245u + 12345u;
    GetProvince(id).searchEstimate = static_cast<f32>((seed >> 8) % 100000) * 0.01f;
  }
  for (auto _ : state) {
    for (u32 id = 1; id <= kRounds; ++id) queue.Push(GetProvince(id));
    while (CProvince* p = queue.Pop()) benchmark::DoNotOptimize(p);
  }
  for (u32 id = 1; id <= kRounds; ++id) GetProvince(id).searchEstimate = 0;
}
BENCHMARK(BM_PathQueuePushPop1000)->Unit(benchmark::kMicrosecond);

}  // namespace
