// The sample-world generator's run time: the whole generator, every step,
// writing a complete data folder (the tests regenerate it on every run).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_GenerateSampleWorld(benchmark::State& state) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "qz-bench-worldgen";
  const std::string command = std::string("\"") + QZ_WORLDGEN_EXE + "\" \"" + out.string() + "\" > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("worldgen failed");
  }
  std::filesystem::remove_all(out);
}
BENCHMARK(BM_GenerateSampleWorld)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
