#pragma once
// A headless run of the whole shell against the sample world, in a fresh
// user folder, with every hook of later subsystems cleared and the steps of
// start-up and shut-down recorded by name; the map's zoom levels are kept
// from one start to the next; the hook tables are as before once the test is
// over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/AppState.h"
#include "app/headless/HeadlessRun.h"
#include "app/shell/ShellHooks.h"
#include "core/base/Diagnostics.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/time/GameClock.h"
#include "game/GameGlobals.h"
#include "game/GameStart.h"
#include "os/display/HeadlessWindow.h"
#include "platform/pictures/Image.h"
#include "reports/messages/MessageLog.h"
#include "support/FramePng.h"
#include "support/HookTables.h"
#include "support/KeptWorldMap.h"
#include "support/TestSupport.h"
#include "world/view/MapView.h"

namespace qz::test {

// How many frames a test lets a started game take before its time runs.
inline constexpr int kPatienceFrames = 200;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearHooks();
    // Each start reads the map's tables, but checks its zoom levels once a
    // program: they are megabytes of records that no test here writes.
    KeepZoomLevelsAcrossShellRuns();
    // What a set-up screen chose for an earlier game of this program (the
    // tutorial's end, a victory game) is not this run's.
    SetGameType(game_type::kStandard);
    SetVictoryParameters({});
    SetDataRoot(TestDataDir());
    SetUserRoot(user_.Path());
    ResetCriticalBoxCount();
    GetStartupHooks().onStep = [this](const char* step) { startupSteps_.emplace_back(step); };
    GetShutDownHooks().onStep = [this](const char* step) { shutDownSteps_.emplace_back(step); };
  }

  void TearDown() override {
    run_.reset();
    ClearHooks();
    SetUserRoot(".");
  }

  static void ClearHooks() {
    GetStartupHooks() = {};
    GetShutDownHooks() = {};
    GetFrameHooks() = {};
    GetRouterHooks() = {};
    GetSchedulerHooks() = {};
  }

  CHeadlessRun& Run(std::string commandLine = {}) {
    run_ = std::make_unique<CHeadlessRun>(std::move(commandLine));
    return *run_;
  }

  // The frame as the player sees it, written under the frame dump folder
  // (name may hold a subfolder) for a look; the back buffer, or none.
  const CImage* DumpFrame(const std::filesystem::path& name) const {
    const CImage* back = run_ ? run_->BackBuffer() : nullptr;
    if (!back) return nullptr;
    const std::filesystem::path path = FrameDumpDir() / name;
    std::filesystem::create_directories(path.parent_path());
    WriteFramePng(path, reinterpret_cast<const u16*>(back->pixels), back->width, back->height, back->rowStride);
    return back;
  }

  // The text of the message log's last line of the type, or "".
  static std::string LastLogLine(i32 type) {
    const CMessageLog* log = GetMessageLog();
    for (int i = log ? log->Count() - 1 : -1; i >= 0; --i) {
      if (log->Item(i).type == type) return log->Item(i).text;
    }
    return {};
  }

  int CountOf(const std::vector<std::string>& steps, const std::string& name) const {
    int n = 0;
    for (const std::string& step : steps) n += step == name ? 1 : 0;
    return n;
  }

  // Start-up installs every area into the hook tables, which outlive the
  // run: they are put back as they were once the shell is gone (this member
  // is destroyed after the run).
  SavedHookTables hookTables_;
  TempDir user_;
  CriticalBoxRecorder boxes_;
  std::vector<std::string> startupSteps_;
  std::vector<std::string> shutDownSteps_;
  std::unique_ptr<CHeadlessRun> run_;
};

// The development start of a scenario for a country with seed 3, as
// QZ_SCENARIO, QZ_COUNTRY and QZ_SEED ask for it.
class ScenarioStartTest : public ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    unsetenv("QZ_SEED");
    ShellTest::TearDown();
  }
  static void ChooseScenario(const char* scenario, const char* country) {
    setenv("QZ_SCENARIO", scenario, 1);
    setenv("QZ_COUNTRY", country, 1);
    setenv("QZ_SEED", "3", 1);
  }
  // Starts up and runs frames until game time runs; false when it never does.
  bool Start() {
    if (!Run().StartUp()) return false;
    return WaitForTime();
  }
  bool WaitForTime() {
    for (int i = 0; i < kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
    return TimeRuns();
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
};

// Game days nobody looks at: while it lives, neither the map's picture nor
// the frame is drawn, as in a headless run of game days, and only what the
// game decides counts. Drawing a frame for each of years of days was a tenth
// to a fifth of such a test under the sanitizers.
class UnseenDays {
 public:
  UnseenDays() : paintingHeldBefore_(MapPaintingHeld()), drawingHeldBefore_(GetFrameHooks().isDrawingHeld) {
    HoldMapPainting(true);
    GetFrameHooks().isDrawingHeld = [] { return true; };
  }
  ~UnseenDays() {
    GetFrameHooks().isDrawingHeld = drawingHeldBefore_;
    HoldMapPainting(paintingHeldBefore_);
  }
  UnseenDays(const UnseenDays&) = delete;
  UnseenDays& operator=(const UnseenDays&) = delete;

 private:
  bool paintingHeldBefore_;
  std::function<bool()> drawingHeldBefore_;
};

// The grand campaign for England.
class CampaignStartTest : public ScenarioStartTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ChooseScenario("1492.qzg", "ENG");
  }
};

}  // namespace qz::test
