// The late game: the all-computer grand campaign played from 1492 to 1720
// (or to the year QZ_BENCH_LATE_YEAR names) and saved through the game, then
// the save loaded for each measurement, as a player's load starts it:
//   - one computer-player month: every King's own events (ticks, resource
//     ticks, kills) of thirty days, day by day, as the 1492 one in
//     bench_ai_month measures them (aim: at most 5 ms);
//   - one game year of the whole game, frame by frame, in game days a
//     second (aim: at least 2,000).
// Playing up to the save takes a minute or two before the first figure.
// The sample world comes from $QZ_TEST_DATA (or $QZ_DATA).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "SampleGame.h"
#include "app/headless/HeadlessDays.h"
#include "app/headless/HeadlessRun.h"
#include "app/install/GameInstall.h"
#include "core/files/DataPath.h"
#include "core/saves/SaveGameWriter.h"
#include "core/time/GameClock.h"
#include "game/GameStart.h"
#include "reports/messages/MessageCenter.h"
#include "world/rules/PathSearch.h"

namespace {

using namespace qz;

constexpr int kDefaultYear = 1720;
constexpr int kPatienceFrames = 200;

int LateYear() {
  const char* text = std::getenv("QZ_BENCH_LATE_YEAR");
  const int year = text ? std::atoi(text) : 0;
  return year > 1492 && year <= 1792 ? year : kDefaultYear;
}

// A game started by the run (the scenario or save the environment names).
// Nobody reads a message box: each is answered as it opens, so that none
// pauses the game.
bool StartGame(CHeadlessRun& run) {
  GetMessageCenterHooks().openBox = [](const MessageBoxRequest&) {};
  GetMessageCenterHooks().openEventWindow = [](std::string_view, std::string_view, std::string_view, i32) {};
  if (!run.StartUp()) return false;
  for (int i = 0; i < kPatienceFrames && !HeadlessGameRuns(); ++i) run.RunFrames(1, 1);
  return HeadlessGameRuns();
}

// The campaign played to the first of January of the late year and saved;
// the save's path, or empty when the game did not get there.
std::string WriteLateSave() {
  bench::AskForAllComputerCampaign();
  CHeadlessRun run;
  if (!StartGame(run)) return {};
  const int year = LateYear();
  while (HeadlessGameRuns() && GameClock()->GetDate().year < year) {
    run.RunFrames(1, GameClock()->TicksPerDay() * kMaxDaysPerStep);
  }
  if (!HeadlessGameRuns()) return {};
  // Beside the game's own save: a load copies the save there first.
  const std::filesystem::path path = UserPath("late game.qzg");
  if (CGameStart* game = GameObject()) game->SetFileName(kDevelopmentSaveGame);
  if (WriteSaveGame(path) != 0) return {};
  std::fprintf(stderr, "late game: saved on %d-%02d-%02d\n", GameClock()->GetDate().year,
               GameClock()->GetDate().month + 1, GameClock()->GetDate().day + 1);
  run.Finish();
  return path.string();
}

// The late save, written once a process.
const std::string& LateSave(benchmark::State& state) {
  static const std::string none;
  if (!bench::UseSampleWorld(state, "qz-bench-late-game")) return none;
  static const std::string path = WriteLateSave();
  if (path.empty()) state.SkipWithError("the campaign did not reach the late year");
  return path;
}

// The late save loaded by a run of the whole game; false with the error set.
bool LoadLateGame(benchmark::State& state, CHeadlessRun& run) {
  const std::string& save = LateSave(state);
  if (save.empty()) return false;
  setenv("QZ_LOAD", save.c_str(), 1);
  const bool started = StartGame(run);
  unsetenv("QZ_LOAD");
  if (!started) state.SkipWithError("the late save did not load");
  return started;
}

void BM_LateComputerMonth(benchmark::State& state) {
  CHeadlessRun run;
  if (!LoadLateGame(state, run)) return;
  const u64 searches = CPathSearch::SearchCount();
  u64 routed = 0;
  for (auto _ : state) routed += bench::RouteAgentDays(30);
  const auto perMonth = [](u64 n) { return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations); };
  state.counters["events_a_month"] = perMonth(routed);
  state.counters["path_searches"] = perMonth(CPathSearch::SearchCount() - searches);
  state.counters["year"] = GameClock()->GetDate().year;
  run.Finish();
}
// Twelve iterations: the year of months that follows the save, so that two
// builds are timed on the same months (each iteration moves the game on).
BENCHMARK(BM_LateComputerMonth)->Unit(benchmark::kMillisecond)->Iterations(12);

void BM_LateGameYear(benchmark::State& state) {
  int days = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<CHeadlessRun>();
    if (!LoadLateGame(state, *run)) break;
    const i32 first = GameClock()->GetDate().DayNumber();
    state.ResumeTiming();
    while (HeadlessGameRuns() && GameClock()->GetDate().DayNumber() - first < 360) {
      run->RunFrames(1, GameClock()->TicksPerDay());
    }
    state.PauseTiming();
    days += HeadlessGameRuns() ? GameClock()->GetDate().DayNumber() - first : 0;
    run->Finish();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["days/s"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LateGameYear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
