#include "app/headless/HeadlessRun.h"

#include "app/shell/AppState.h"
#include "app/install/AreaInstallers.h"
#include "app/shell/MainLoop.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/ShutDown.h"
#include "app/shell/Startup.h"
#include "app/shell/WindowProc.h"
#include "core/input/Input.h"
#include "core/time/GameClock.h"
#include "os/display/HeadlessDisplay.h"
#include "os/display/HeadlessWindow.h"
#include "os/media/AudioDevice.h"
#include "os/system/VirtualTickSource.h"
#include "platform/pictures/Screen.h"

namespace qz {
namespace {

constexpr i32 kRestingMouseX = 512;
constexpr i32 kRestingMouseY = 300;

}  // namespace

CHeadlessRun::CHeadlessRun(std::string commandLine) : commandLine_(std::move(commandLine)) {}

CHeadlessRun::~CHeadlessRun() { Finish(); }

bool CHeadlessRun::StartUp() {
  InstallAreas();
  AppOptions options;
  options.commandLine = commandLine_;
  options.systemBoxes = false;
  options.makeDisplay = [this] {
    auto display = std::make_unique<os::HeadlessDisplay>();
    if (configureDisplay) configureDisplay(*display);
    display_ = display.get();
    return display;
  };
  options.makeTickSource = [this] {
    auto ticks = std::make_unique<os::VirtualTickSource>();
    if (configureTicks) configureTicks(*ticks);
    ticks_ = ticks.get();
    return ticks;
  };
  running_ = qz::StartUp(std::move(options), exitCode_);
  loopEnded_ = false;
  if (!running_) {
    display_ = nullptr, ticks_ = nullptr;
    return false;
  }
  // Nobody moves the mouse here: it rests in the middle of the map, where
  // the map does not scroll under it, so that the map position a save game
  // keeps does not depend on how many frames ran. Tests move it themselves.
  // It was never anywhere else, so no movement is seen.
  if (os::HeadlessWindow* window = Window()) {
    window->SetCursorPos(kRestingMouseX, kRestingMouseY);
    InputState().lastRaw = InputState().mouse = {kRestingMouseX, kRestingMouseY};
  }
  CallHook(GetStartupHooks().onEnterMainLoop);
  return running_;
}

int CHeadlessRun::RunFrames(int n, u32 ticksPerFrame) {
  int ran = 0;
  for (; ran < n && running_ && !loopEnded_; ++ran) {
    if (ticks_ && GameClock()) ticks_->Advance(ticksPerFrame * kClockIntervalMs);
    if (os::HeadlessAudioDevice* audio = Audio()) audio->Advance(ticksPerFrame * kClockIntervalMs);
    loopEnded_ = !MainLoopPass();
  }
  return ran;
}

int CHeadlessRun::Finish() {
  if (!running_) return exitCode_;
  if (!loopEnded_) {
    RequestQuit(0);
    MainLoopPass();
  }
  // The clock goes first with ShutDown, and the virtual source with it.
  ShutDown();
  FinishRun();
  exitCode_ = App().quitCode;
  running_ = false;
  display_ = nullptr;
  ticks_ = nullptr;
  return exitCode_;
}

os::HeadlessWindow* CHeadlessRun::Window() const {
  return dynamic_cast<os::HeadlessWindow*>(App().window.get());
}

os::HeadlessAudioDevice* CHeadlessRun::Audio() const { return os::CurrentHeadlessAudioDevice(); }

const CImage* CHeadlessRun::BackBuffer() const { return running_ ? GetScreenImage() : nullptr; }

}  // namespace qz
