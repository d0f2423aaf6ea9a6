#pragma once
// The application shell's own state: one instance for the run, reset by
// each start-up. Everything the shell creates it owns here; ShutDown deletes
// it in its fixed order, and each pointer is null after its delete, so a
// second ShutDown finds nothing left to do.
#include <functional>
#include <memory>
#include <string>

#include "core/Types.h"

namespace qz {

namespace os {
class DisplayDevice;
class InputSource;
class TickSource;
class Window;
}  // namespace os

class CDrawList;
class CImage;
class CLoadingBar;
class CScreen;
class CSettingsFile;
class CSurfaceImage;

// How a run is set up. Unset factories choose as the program does: the
// display and window of the backend chosen by the environment, and the real
// 15 ms timer.
struct AppOptions {
  std::string commandLine;
  std::function<std::unique_ptr<os::DisplayDevice>()> makeDisplay;
  std::function<std::unique_ptr<os::TickSource>()> makeTickSource;
  // The message boxes of the `sdl` backend for critical errors; off, the
  // text goes to stderr and the answer is Ignore.
  bool systemBoxes = true;
};

struct CAppState {
  AppOptions options;

  std::unique_ptr<os::Window> window;
  std::unique_ptr<os::InputSource> cursor;  // the window's cursor for the input code
  std::unique_ptr<os::DisplayDevice> pendingDisplay;  // made with the window, taken by the screen

  u8 active = 1;    // frames run only while set (window activation)
  u8 shutDown = 0;  // ShutDown has run: no frame runs any more
  bool quitRequested = false;
  int quitCode = 0;
  bool musicDisabled = false;

  // Main loop.
  bool running = true;
  bool started = false;  // the in-game frames of the current game have begun
  u8 inFrame = 0;        // GameFrame is running
  u32 lastPingTick = 0;
  bool lagDialogShown = false;
  std::unique_ptr<CImage> waitingImage;

  std::unique_ptr<CSettingsFile> settings;
  std::unique_ptr<CScreen> screen;
  std::unique_ptr<CSurfaceImage> placeholder;
  std::unique_ptr<CLoadingBar> loadingBar;
  std::unique_ptr<CDrawList> drawList;

  CAppState();
  ~CAppState();
  CAppState(const CAppState&) = delete;
  CAppState& operator=(const CAppState&) = delete;
};

CAppState& App();
// A fresh state for a new run (start-up calls it first).
void ResetAppState(AppOptions options);

// The command line equals "nomusic" in any case.
bool IsMusicDisabled();

}  // namespace qz
