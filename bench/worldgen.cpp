// The sample-world generator's run time: the whole generator, every step,
// writing a complete data folder (the tests regenerate it on every run). The
// label names the coastline source that was timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessFolder.h"

namespace {

// What the generator recorded of its coastline source ("data set PATH" or
// the built-in outlines), so that a figure is never taken for the other.
std::string CoastlineSource(const std::filesystem::path& world) {
  std::ifstream in(world / "worldgen-sources.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("coastlines: ", 0) == 0) return line;
  }
  return "coastlines: unknown";
}

void BM_GenerateSampleWorld(benchmark::State& state) {
  const std::filesystem::path out = qz::bench::ProcessFolder("qz-bench-worldgen");
  const std::string command = std::string("\"") + QZ_WORLDGEN_EXE + "\" \"" + out.string() + "\" > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("worldgen failed (is the coastline data set installed?)");
      break;
    }
  }
  state.SetLabel(CoastlineSource(out));
  std::filesystem::remove_all(out);
}
// Wall time: the generator is another process and writes a whole folder. A
// run takes seconds, so one iteration unless --benchmark_min_time asks more.
BENCHMARK(BM_GenerateSampleWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
