#include "app/shell/WindowProc.h"

#include "app/shell/AppState.h"
#include "app/shell/ShellHooks.h"
#include "core/files/BinaryFile.h"
#include "core/files/SettingsFile.h"
#include "core/input/Input.h"
#include "core/time/GameClock.h"
#include "platform/pictures/Screen.h"

namespace qz {
namespace {

using os::InputKind;
using os::WindowMessageKind;

// The window's cursor, as the input code's per-frame poll reads it.
class CWindowCursor final : public os::InputSource {
 public:
  bool NextMessage(os::InputMessage&) override { return false; }
  bool GetCursorPos(i32& x, i32& y) const override {
    const os::Window* window = App().window.get();
    return window && window->GetCursorPos(x, y);
  }
};

bool VideoPlaying() { return AskHook(GetFrameHooks().isVideoPlaying, false); }
void StopVideo() { CallHook(GetFrameHooks().stopVideo); }

// Full screen: activation comes back with the game's display mode, cursors
// and game time; deactivation stops game time, frames and drawing, since the
// player has left the game's screen. A window stays on the desktop beside the
// one that took the focus: it keeps running, drawing and answering its peers
// (a network game must not stop because its window lost the focus).
void Activate(bool active) {
  CScreen* screen = GetScreen();
  if (screen && screen->ShowsInWindow()) return;
  App().active = active ? 1 : 0;
  if (screen) screen->SetApplicationActive(active);
  CGameClock* clock = GameClock();
  if (!clock) return;
  if (!active) {
    clock->StopGameTime();
    return;
  }
  clock->Resume();
  if (screen) screen->RestoreAfterActivation();
}

void Input(const os::InputMessage& input) {
  switch (input.kind) {
    case InputKind::kKeyUp:
      if (input.code == os::vk::kEscape) StopVideo();
      break;
    case InputKind::kLeftButtonDown:
      StopVideo();
      break;
    case InputKind::kLeftButtonUp:
      // A click that ends a video is not input.
      if (VideoPlaying()) {
        StopVideo();
        return;
      }
      break;
    default:
      break;
  }
  DispatchInputMessage(input);
}

// The selector plays the next track when the last one ended by itself and
// the player wants music.
void MusicNotify(const os::WindowMessage& message) {
  const FrameHooks& hooks = GetFrameHooks();
  if (message.notifyCode != os::kMusicNotifySuccessful) return;
  if (!hooks.cdDeviceId || message.deviceId != hooks.cdDeviceId()) return;
  const CSettingsFile* settings = SettingsFile();
  if (!settings || settings->Word(kWordMusic) == 0) return;
  CallHook(hooks.playNextTrack);
}

void PumpFromFileReader() { PumpOneMessage(); }

}  // namespace

void RequestQuit(int code) {
  if (App().quitRequested) return;
  App().quitRequested = true;
  App().quitCode = code;
}

int WindowProc(const os::WindowMessage& message) {
  switch (message.kind) {
    case WindowMessageKind::kDestroy:
    case WindowMessageKind::kQuit:
      StopVideo();
      RequestQuit(0);
      break;
    case WindowMessageKind::kActivate: Activate(true); break;
    case WindowMessageKind::kDeactivate: Activate(false); break;
    case WindowMessageKind::kInput: Input(message.input); break;
    case WindowMessageKind::kMoving:
      if (CScreen* screen = GetScreen()) {
        screen->SetScreenRect({message.rect.left, message.rect.top, message.rect.right, message.rect.bottom});
      }
      break;
    case WindowMessageKind::kMusicNotify: MusicNotify(message); break;
  }
  return 0;
}

bool PumpOneMessage() {
  os::Window* window = App().window.get();
  os::WindowMessage message;
  if (!window || !window->NextMessage(message)) return false;
  WindowProc(message);
  return !App().quitRequested;
}

void PumpAllMessages() {
  os::Window* window = App().window.get();
  os::WindowMessage message;
  while (window && window->NextMessage(message)) WindowProc(message);
}

void PumpWhileVideo(const std::function<bool()>& update) {
  bool playing = update && VideoPlaying();
  while (playing) {
    PumpOneMessage();
    playing = VideoPlaying() && update();
  }
}

void ConnectWindow() {
  App().cursor = std::make_unique<CWindowCursor>();
  SetInputSource(App().cursor.get());
  GetInputHooks().screenSize = [](i32& width, i32& height) {
    if (GetScreenWidth() <= 0) return;
    width = GetScreenWidth();
    height = GetScreenHeight();
  };
  GetFileHooks().pumpOneMessage = &PumpFromFileReader;
}

void DisconnectWindow() {
  GetFileHooks().pumpOneMessage = nullptr;
  GetInputHooks().screenSize = nullptr;
  SetInputSource(nullptr);
  App().cursor.reset();
  App().window.reset();
}

}  // namespace qz
