// Starts the whole game on the headless backend from a hostile scenario and
// runs a few of its days. The readers' own target finds what breaks them;
// this one finds what they let through and the game then cannot bear: a
// date that sets rules running for ever, an event that posts itself without
// end, a list that grows each frame. libFuzzer's memory and time limits
// catch such a runaway as they catch a reader's crash.
//
// One start-up serves every input: each input replaces the scenario file and
// the next frame begins a new game from it, as a new game from the menu does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzTempDir.h"
#include "app/shell/AppState.h"
#include "app/headless/HeadlessRun.h"
#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/time/GameClock.h"
#include "game/GameStart.h"

namespace {

// Frames that may pass before the game's time runs; a start that never gets
// there (a refused or empty scenario) ends the input.
constexpr int kStartFrames = 4;
// Frames of game time per input, each as long as five days.
constexpr int kDayFrames = 8;
constexpr qz::u32 kDaysPerFrame = 5;

bool TimeRuns() { return qz::GameClock() != nullptr && qz::GameClock()->IsRunning(); }

class Game {
 public:
  explicit Game(const std::filesystem::path& folder) : folder_(folder) {
    qz::SetCriticalBox([](const std::string&) { return qz::CriticalAnswer::Ignore; });
    if (const char* world = std::getenv("QZ_TEST_DATA")) qz::SetDataRoot(world);
    qz::SetUserRoot(folder_);
    // The development start begins the game "scenarios\fuzz.qzg", found in
    // the user folder before the data folder; no country is the player's.
    setenv("QZ_SCENARIO", "fuzz.qzg", 1);
    setenv("QZ_SEED", "1", 1);
    unsetenv("QZ_LOAD");
    unsetenv("QZ_COUNTRY");
  }

  void Play(const std::uint8_t* data, std::size_t size) {
    qz::fuzz::WriteFileBytes(folder_ / "scenarios" / "fuzz.qzg", data, size);
    if (run_ && !run_->IsRunning()) run_.reset();
    if (!run_) {
      run_ = std::make_unique<qz::CHeadlessRun>();
      if (!run_->StartUp()) {
        run_.reset();
        return;
      }
    }
    qz::App().started = false;  // the next frame begins the game anew
    for (int i = 0; i < kStartFrames && !TimeRuns(); ++i) {
      if (run_->RunFrames(1, 1) == 0) break;
    }
    for (int i = 0; i < kDayFrames && TimeRuns(); ++i) {
      if (run_->RunFrames(1, qz::GameClock()->TicksPerDay() * kDaysPerFrame) == 0) break;
    }
    // The game goes as a new game from the menu would see it go, so that
    // nothing of it is left at exit, where the program itself never shuts
    // down (its statics would be gone before it).
    qz::DeleteGameObject();
    // A program that quit: the next input starts it afresh.
    if (run_->RunFrames(1, 1) == 0) {
      run_->Finish();
      run_.reset();
    }
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<qz::CHeadlessRun> run_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qz::fuzz::TempFolder folder("game_start");
  // Never destroyed: the statics the game's start-up made go before it at
  // exit, and its shut-down would need them.
  static Game* game = new Game(folder.Path());
  game->Play(data, size);
  return 0;
}
