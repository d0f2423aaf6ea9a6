#pragma once
// The program's entry and its start-up: WinMain builds every long-lived
// object in a fixed order (the table of StartupSteps), opens the window,
// shows the loading bar while the sound, interface, world map and global
// tables load, opens the front end and runs the main loop until the quit.
//
// Each step has a name; steps of subsystems built after the shell call the
// start-up hook of the same name (ShellHooks.h). StartupHooks::onStep sees
// every step as it begins, so the order can be traced.
#include <vector>

#include "core/Types.h"
#include "app/shell/AppState.h"

namespace qz {

enum class StepResult {
  kGoOn,
  kEndProgram,          // WinMain returns 0 at once
  kEndAfterShutDown,    // ShutDown, then WinMain returns 1: the game cannot run
  kFailed,              // WinMain returns 1 at once: the game could not run at all
};

struct StartupStep {
  const char* name;
  // A loading-bar phase: the percentage to show with the text of the key
  // `name`; -1 for the other steps.
  i32 phasePercent;
  StepResult (*run)();  // null for a phase
};

const std::vector<StartupStep>& StartupSteps();

// The whole run: 1 when the window cannot be created or a display mode
// cannot be set (so a script or a launcher sees the failure); otherwise the
// quit code once the main loop has ended.
int WinMain(AppOptions options);

// Start-up alone: true when the main loop is to run; false when start-up
// ended the program, with WinMain's result in exitCode.
bool StartUp(AppOptions options, int& exitCode);
// Creates the display device and the main window on it; false, after the
// "Error Creating Window!" box, when either cannot be made.
bool CreateMainWindow();
// After the main loop: the seven fonts go.
void FinishRun();
// The sound manager made again with its effects and volume, as start-up
// made it (after a video that took its place).
void RecreateSoundManager();

}  // namespace qz
