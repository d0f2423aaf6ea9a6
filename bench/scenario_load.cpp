// The grand campaign from its file to a running game: the game object's
// start (province table, the scenario file, the checks, the special
// countries); the world map is loaded once outside the timing, as start-up
// does, and the teardown is outside it too. The sample world comes from
// $QZ_TEST_DATA (or $QZ_DATA).
#include <benchmark/benchmark.h>

#include "SampleGame.h"
#include "game/GameStart.h"

namespace {

using namespace qz;

void BM_GrandCampaignToRunningGame(benchmark::State& state) {
  if (!bench::LoadSampleWorld(state, "qz-bench-scenario")) return;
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
