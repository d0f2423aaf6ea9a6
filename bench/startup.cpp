// The start-up of the whole game on the headless backend, from the first
// step to the main loop, with a virtual clock; shut-down is outside the
// timing. Counters give the mean milliseconds of the slowest steps. The
// sample world comes from $QZ_TEST_DATA (or $QZ_DATA). The program fails
// when start-up does not reach the main loop with the world map loaded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProcessFolder.h"
#include "app/headless/HeadlessRun.h"
#include "app/shell/ShellHooks.h"
#include "core/files/DataPath.h"
#include "world/map/WorldMap.h"

namespace {

using namespace qz;
using Clock = std::chrono::steady_clock;

bool g_failed = false;

const char* SampleWorld() {
  if (const char* env = std::getenv("QZ_TEST_DATA")) return env;
  return std::getenv("QZ_DATA");
}

void BM_StartUpToMainLoop(benchmark::State& state) {
  const char* world = SampleWorld();
  if (!world) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    g_failed = true;
    return;
  }
  SetDataRoot(world);
  const std::filesystem::path user = bench::ProcessFolder("qz-bench-startup");
  std::filesystem::create_directories(user);
  SetUserRoot(user);

  std::map<std::string, double> stepSeconds;
  std::string current;
  Clock::time_point stepStart;
  const auto endStep = [&] {
    if (!current.empty()) stepSeconds[current] += std::chrono::duration<double>(Clock::now() - stepStart).count();
    current.clear();
  };
  GetStartupHooks().onStep = [&](const char* step) {
    endStep();
    current = step;
    stepStart = Clock::now();
  };
  GetStartupHooks().onEnterMainLoop = endStep;

  for (auto _ : state) {
    CHeadlessRun run;
    if (!run.StartUp() || !IsWorldMapLoaded()) {
      state.SkipWithError(IsWorldMapLoaded() ? "start-up ended the program" : "start-up ended without the world map");
      g_failed = true;
      break;
    }
    state.PauseTiming();
    run.Finish();
    state.ResumeTiming();
  }
  GetStartupHooks() = {};

  std::vector<std::pair<double, std::string>> slowest;
  for (const auto& [name, seconds] : stepSeconds) slowest.emplace_back(seconds, name);
  std::sort(slowest.rbegin(), slowest.rend());
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  for (std::size_t i = 0; i < slowest.size() && i < 5; ++i) {
    state.counters[slowest[i].second + " ms"] = slowest[i].first * 1000.0 / runs;
  }
}
// Wall time: start-up reads the data folder and creates files.
BENCHMARK(BM_StartUpToMainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// A start-up that does not reach the main loop with the world loaded fails
// the program, not only its line of the report.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return g_failed ? 1 : 0;
}
