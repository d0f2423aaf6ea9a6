#include "app/headless/HeadlessDays.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ai/agents/AIChannels.h"
#include "ai/king/KingCensus.h"
#include "app/shell/AppState.h"
#include "app/shell/ShellHooks.h"
#include "app/install/GameInstall.h"
#include "app/headless/HeadlessRun.h"
#include "app/headless/NetworkDays.h"
#include "app/headless/NetworkStart.h"
#include "app/hash/StateHash.h"
#include "core/events/Router.h"
#include "core/saves/SaveGameWriter.h"
#include "core/time/GameClock.h"
#include "game/GameStart.h"
#include "os/system/ProcessMemory.h"
#include "reports/messages/MessageCenter.h"
#include "world/rules/PathSearch.h"
#include "world/view/MapView.h"

namespace qz {
namespace {

// Frames that may pass without a new day before the run gives up: the
// start's own frames, or a game whose time never runs.
constexpr int kPatienceFrames = 200;

}  // namespace

bool HeadlessGameRuns() {
  const auto running = GetRouterHooks().isGameRunning;
  const CGameClock* clock = GameClock();
  return running && running() && clock && clock->IsRunning();
}

u32 DaysPerFrame() {
  const char* text = std::getenv("QZ_DAYS_PER_FRAME");
  if (!text || !*text) return kMaxDaysPerStep;
  const unsigned long n = std::strtoul(text, nullptr, 10);
  return n >= 1 && n <= kMaxDaysPerStep ? static_cast<u32>(n) : kMaxDaysPerStep;
}

namespace {

// QZ_REPORT_DAYS=N: every N game days a line of the computer players'
// census; 0 (or unset) reports nothing.
u32 ReportInterval() {
  const char* text = std::getenv("QZ_REPORT_DAYS");
  if (!text || !*text) return 0;
  const unsigned long n = std::strtoul(text, nullptr, 10);
  return n > 100000 ? 100000u : static_cast<u32>(n);
}

// More than the whole campaign, which ends after some 108,000 days.
constexpr unsigned long kLongestRunDays = 200000;

// QZ_SAVES_AT="D1 D2 ...": the days (counted from the run's first, in
// rising order) after which the run also writes a save game into the
// folder QZ_SAVES_DIR, as split-D.qzg, printing "saved D <hash>".
std::vector<u32> SaveDays() {
  std::vector<u32> days;
  const char* text = std::getenv("QZ_SAVES_AT");
  const char* dir = std::getenv("QZ_SAVES_DIR");
  if (!text || !dir || !*dir) return days;
  char* end = nullptr;
  for (const char* at = text; *at != '\0'; at = end) {
    const unsigned long day = std::strtoul(at, &end, 10);
    if (end == at) {
      ++end;
      continue;
    }
    if (day <= kLongestRunDays && (days.empty() || day > days.back())) days.push_back(static_cast<u32>(day));
  }
  return days;
}

bool WriteSplitSave(u32 day) {
  const std::string path = std::string(std::getenv("QZ_SAVES_DIR")) + "/split-" + std::to_string(day) + ".qzg";
  if (CGameStart* game = GameObject()) game->SetFileName(kDevelopmentSaveGame);
  if (WriteSaveGame(path.c_str()) != 0) {
    std::fprintf(stderr, "the game could not be saved to %s\n", path.c_str());
    return false;
  }
  std::printf("saved %u %016" PRIx64 "\n", day, ComputeStateHash());
  std::fflush(stdout);
  return true;
}

void Report(const CGameDate& date, double daysPerSecond) {
  const CAICensus census = TakeAICensus();
  std::printf(
      "report %d-%02d-%02d days/s %.0f kings %u agents %u reached %u dying %u unreached %u claims %u pending %u "
      "memory %.1f MB\n",
      date.year, date.month + 1, date.day + 1, daysPerSecond, census.kings, census.live, census.reached, census.dying,
      census.Unreached(), census.claims, census.pending,
      static_cast<double>(os::ResidentMemoryBytes()) / (1024.0 * 1024.0));
  // The diplomacy's requests so far, by plan type ("type:count").
  std::printf("diplomacy %d-%02d-%02d proposals %u adopted %u deleted %u requests", date.year, date.month + 1,
              date.day + 1, census.proposals, census.plansAdopted, census.plansDeleted);
  for (std::size_t type = 0; type < census.diplomaticRequests.size(); ++type) {
    if (census.diplomaticRequests[type] != 0) std::printf(" %zu:%u", type, census.diplomaticRequests[type]);
  }
  std::printf("\n");
  // The Generals and Admirals: their plans, path searches and how many
  // listeners hear a unit's step, all so far.
  const CChannelCounts& channels = ChannelCounts();
  const u64 steps = channels.raised[ai_channel::kUnitMoved] + channels.raised[ai_channel::kUnitMoved + 1];
  const u64 heard = channels.heard[ai_channel::kUnitMoved] + channels.heard[ai_channel::kUnitMoved + 1];
  std::printf("military %d-%02d-%02d ministers %u plans %u path searches %llu unit steps %llu notices a step %.2f\n",
              date.year, date.month + 1, date.day + 1, census.ministers, census.militaryPlans,
              static_cast<unsigned long long>(CPathSearch::SearchCount()), static_cast<unsigned long long>(steps),
              steps > 0 ? static_cast<double>(heard) / static_cast<double>(steps) : 0.0);
  std::fflush(stdout);
}

}  // namespace

int RunHeadlessDays(u32 days, std::string commandLine) {
  // Nobody is there to read a message box: each is answered as it opens,
  // so no box or event window waits and none pauses the game. The log still
  // gets its lines.
  GetMessageCenterHooks().openBox = [](const MessageBoxRequest&) {};
  GetMessageCenterHooks().openEventWindow = [](std::string_view, std::string_view, std::string_view, i32) {};
  CHeadlessRun run(std::move(commandLine));
  if (!run.StartUp()) return run.ExitCode();
  if (NetworkStartAsked()) return RunNetworkDays(run, days);
  int idle = 0;
  while (!HeadlessGameRuns() && idle++ < kPatienceFrames && !App().quitRequested) run.RunFrames(1, 1);
  // A start refused with its reason ends with its own code.
  if (App().quitRequested) return run.Finish();
  if (!HeadlessGameRuns()) {
    std::fprintf(stderr, "the game did not start\n");
    run.Finish();
    return 1;
  }
  // A game without a start date begins on the first day of the calendar
  // with its first step, so the count begins after that step. A game that
  // has its date counts from it: a run of DAYS days, saved and loaded, goes
  // on from the day it was saved. A run of no days takes no step: a loaded
  // game is saved again as it was read.
  if (days > 0 && !GameClock()->GetDate().IsAtOrAfter(kFirstGameDate)) run.RunFrames(1, GameClock()->TicksPerDay());
  if (!GameClock()) return run.Finish(), 1;
  // A loaded game's state as its start leaves it, before its first day.
  if (const char* load = std::getenv("QZ_LOAD"); load != nullptr && *load != '\0') {
    std::printf("loaded %016" PRIx64 "\n", ComputeStateHash());
  }
  const std::vector<u32> saveDays = SaveDays();
  std::size_t nextSave = 0;
  bool saved = true;
  const i32 first = GameClock()->GetDate().DayNumber();
  if (!saveDays.empty() && saveDays.front() == 0) {
    saved = WriteSplitSave(0);
    nextSave = 1;
  }
  i32 passed = 0;
  idle = 0;
  const auto began = std::chrono::steady_clock::now();
  const u32 interval = ReportInterval();
  i32 reported = 0;
  auto lastReport = began;
  const u32 perFrame = DaysPerFrame();
  // Nobody sees these frames: neither the map's picture nor the frame is
  // drawn while the days run, only what the game decides counts.
  HoldMapPainting(true);
  FrameHooks& frame = GetFrameHooks();
  const std::function<bool()> drawingHeldBefore = frame.isDrawingHeld;
  frame.isDrawingHeld = [] { return true; };
  while (passed < static_cast<i32>(days) && idle < kPatienceFrames) {
    u32 step = std::min(perFrame, days - static_cast<u32>(passed));
    if (nextSave < saveDays.size() && saveDays[nextSave] > static_cast<u32>(passed)) {
      step = std::min(step, saveDays[nextSave] - static_cast<u32>(passed));
    }
    const u32 ticks = GameClock()->TicksPerDay() * step;
    run.RunFrames(1, ticks);
    if (!GameClock()) break;
    const i32 now = GameClock()->GetDate().DayNumber() - first;
    idle = now > passed ? 0 : idle + 1;
    passed = now;
    while (nextSave < saveDays.size() && saveDays[nextSave] <= static_cast<u32>(passed)) {
      if (saveDays[nextSave] == static_cast<u32>(passed)) saved = WriteSplitSave(saveDays[nextSave]) && saved;
      ++nextSave;
    }
    if (interval > 0 && passed - reported >= static_cast<i32>(interval)) {
      const auto at = std::chrono::steady_clock::now();
      const double spent = std::chrono::duration<double>(at - lastReport).count();
      Report(GameClock()->GetDate(), spent > 0 ? (passed - reported) / spent : 0.0);
      reported = passed;
      lastReport = at;
    }
  }
  frame.isDrawingHeld = drawingHeldBefore;
  HoldMapPainting(false);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("days %d, game days per second %.1f\n", passed, seconds > 0 ? passed / seconds : 0.0);
  if (const char* save = std::getenv("QZ_SAVE"); save != nullptr && *save != '\0') {
    if (CGameStart* game = GameObject()) game->SetFileName(kDevelopmentSaveGame);
    saved = WriteSaveGame(save) == 0 && saved;
    if (!saved) std::fprintf(stderr, "the game could not be saved to %s\n", save);
  }
  std::printf("state %016" PRIx64 "\n", ComputeStateHash());
  std::fflush(stdout);
  run.Finish();
  return passed >= static_cast<i32>(days) && saved ? 0 : 1;
}

}  // namespace qz
