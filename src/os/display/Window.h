#pragma once
// Window: the game's one main window as the window procedure sees it. The
// backend turns its own events into window messages: key presses and
// releases with the game's virtual-key numbers, typed characters, mouse
// buttons, double clicks and the wheel (os/display/InputSource.h), activation and
// deactivation, the window's destruction, the quit request, and the
// notifications other parts of the os layer post to the window (the end of a
// music track).
//
// NextMessage never waits: it answers the oldest waiting message, posted
// ones first, or false when none waits.
//
// The `sdl` window wraps the window that the `sdl` display created (one
// window only) and hides the system cursor, since the game draws its own.
// The `headless` window answers messages that tests script.
#include <deque>
#include <memory>

#include "os/Types.h"
#include "os/display/DisplayDevice.h"
#include "os/display/InputSource.h"

namespace qz::os {

enum class WindowMessageKind : u8 {
  kInput,        // a key, character or mouse message: see input
  kActivate,     // the application became active
  kDeactivate,   // the application lost the focus
  kDestroy,      // the window is closed
  kQuit,         // the system asks the program to end
  kMoving,       // the window moves: see rect
  kMusicNotify,  // a music device finished: see notifyCode and deviceId
};

// A music notification's code when the track played to its end.
inline constexpr u32 kMusicNotifySuccessful = 1;

struct WindowMessage {
  WindowMessageKind kind = WindowMessageKind::kInput;
  InputMessage input;
  DisplayRect rect;
  u32 notifyCode = 0;
  u32 deviceId = 0;
};

WindowMessage InputWindowMessage(const InputMessage& input);
WindowMessage PlainWindowMessage(WindowMessageKind kind);

class Window {
 public:
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  virtual const char* BackendName() const = 0;

  // Takes the oldest waiting message; false when none waits.
  bool NextMessage(WindowMessage& out);
  // Queues a message for the window procedure (the os layer's notifications).
  void Post(const WindowMessage& message);

  // The cursor in display-mode pixels; false when it cannot be read.
  virtual bool GetCursorPos(i32& x, i32& y) const = 0;
  // Puts the cursor at a point in display-mode pixels (a scripted player's
  // pointer); a backend without a pointer of its own ignores it.
  virtual void MoveCursor(i32 x, i32 y);

 protected:
  Window() = default;
  // The backend's next event as a message; false when none waits. Events the
  // game does not use are skipped.
  virtual bool FetchSystemMessage(WindowMessage& out) = 0;

 private:
  std::deque<WindowMessage> posted_;
};

// The window of the display's backend: the `sdl` window when the display is
// the `sdl` one (null when its window is missing), the `headless` one
// otherwise.
std::unique_ptr<Window> OpenMainWindow(const DisplayDevice& display);
// Null when the program was built without SDL or the display made no window.
std::unique_ptr<Window> OpenSdlWindow();

}  // namespace qz::os
