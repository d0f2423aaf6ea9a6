#pragma once
// The input code: turns the window layer's key and mouse messages
// (os/display/InputSource.h) and the per-frame cursor poll into input events
// (core/input/InputEvents.h) on the scheduler's input list, and keeps the small
// input state that the interface reads directly.
//
// Keys reach the interface as _CQZEVT_KEYUP_ events: a typed character as its
// character code (not while Ctrl is held), the special keys of the key table
// as their codes (arrows 1 to 4, Escape 14, F1 255 ...), and while Ctrl is
// held every key press also as its virtual key (numeric-pad plus and minus as
// '+' and '-'). F12 without Shift toggles the console directly.
//
// Nothing happens while the game clock does not exist. Main thread only.
#include "core/events/Router.h"
#include "os/display/InputSource.h"

namespace qz {

struct CInputPoint {
  i32 x = 0;
  i32 y = 0;
  friend bool operator==(const CInputPoint&, const CInputPoint&) = default;
};

struct CInputState {
  CInputPoint mouse;    // last polled cursor, inside the screen
  CInputPoint lastRaw;  // last polled cursor before the screen clamp
  u8 leftButton = 0;
  u8 shift = 0;
  u8 ctrl = 0;
  u32 lastMoveTick = 0;  // the clock's tick count at the last movement
  CInputPoint origin;    // the window's top-left corner on the screen
  // The keyboard scroll mode (the window procedure toggles it) and its two
  // directions, -100, 0 or 100; while it is on the map scrolls by them.
  u8 keyScrollMode = 0;
  i32 keyScrollX = 0;
  i32 keyScrollY = 0;
};

// The one input state of the run.
CInputState& InputState();

struct InputHooks {
  // The console's handler of _CQZEVT_TOGGLE_CONSOLE_; unset while no console.
  EventHook console = nullptr;
  // The screen size in pixels; unset: 800 × 600.
  void (*screenSize)(i32& width, i32& height) = nullptr;
};
InputHooks& GetInputHooks();

// The window layer's source, which the cursor poll reads; null: the cursor
// stays where it was last seen.
void SetInputSource(os::InputSource* source);

// Key press (also a system key).
void TranslateKeyDown(u32 virtualKey, u32 keyData);
// A typed character.
void TranslateChar(u32 code, u32 keyData);
// Queues a _CQZEVT_KEYUP_ with this code; code 17 (the Ctrl key's own
// virtual key) is never sent.
void PostKeyEvent(u32 code, u32 keyData);
// Key release: clears the Shift or Ctrl flag.
void ReleaseModifierKey(u32 virtualKey, u32 keyData);
// A message of the window layer, handed to the matching handler above or to
// the mouse handlers.
void DispatchInputMessage(const os::InputMessage& message);
// The per-frame cursor poll: movement, then the held left button.
void PollCursor();

const CInputPoint& GetMousePosition();
bool IsLeftButtonDown();

}  // namespace qz
