#include "core/input/Input.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/events/Scheduler.h"
#include "core/input/InputEvents.h"
#include "core/time/GameClock.h"

namespace qz {
namespace {

namespace vk = os::vk;

constexpr i32 kDefaultScreenWidth = 800;
constexpr i32 kDefaultScreenHeight = 600;
constexpr i32 kWheelNotch = 120;
constexpr u32 kF1Plain = 255;    // F1 .. F10 count down from here
constexpr u32 kF1Shifted = 256;  // and up from here with Shift

os::InputSource* g_source = nullptr;

bool ClockExists() { return GameClock() != nullptr; }

void Queue(u32 type, u32 code, u32 data, i32 x, i32 y) {
  auto event = std::make_unique<CInputEvent>(type, IdAll);
  CInputEventBody& body = event->Input();
  body.code = code;
  body.data = data;
  body.x = x;
  body.y = y;
  GetScheduler().AddInputEvent(std::move(event));
}

void QueueKey(u32 code, u32 keyData) { Queue(CQZEVT_KEYUP, code, keyData, 0, 0); }

// The code of a special key, or false for a key without one.
bool SpecialKeyCode(u32 key, bool shift, u32& code) {
  switch (key) {
    case vk::kTab: code = 267; return true;
    case vk::kPause: code = 19; return true;
    case vk::kEscape: code = 14; return true;
    case vk::kPageUp: code = 260; return true;
    case vk::kPageDown: code = 261; return true;
    case vk::kEnd: code = 17; return true;
    case vk::kHome: code = 16; return true;
    case vk::kLeft: code = 3; return true;
    case vk::kUp: code = 1; return true;
    case vk::kRight: code = 4; return true;
    case vk::kDown: code = 2; return true;
    case vk::kDelete: code = 7; return true;
    case vk::kF11: code = 266; return true;
    case vk::kF12:
      code = 267;
      return shift;
    default:
      break;
  }
  if (key < vk::kF1 || key > vk::kF10) return false;
  const u32 index = key - vk::kF1;
  code = shift ? kF1Shifted + index : kF1Plain - index;
  return true;
}

// Handed straight to the console, never queued or routed.
void ToggleConsole() {
  CPlainEvent event(CQZEVT_TOGGLE_CONSOLE, IdAll);
  if (const EventHook console = GetInputHooks().console) console(event);
}

// Button messages carry the position as two unsigned 16-bit halves.
i32 Low16(i32 value) { return static_cast<u16>(value); }

// a - b without overflow, for positions that the window layer reports.
i32 Minus(i32 a, i32 b) {
  const i64 d = static_cast<i64>(a) - b;
  return static_cast<i32>(std::clamp<i64>(d, INT32_MIN, INT32_MAX));
}

void LeftButtonDown(const os::InputMessage& m) {
  InputState().leftButton = 1;
  Queue(CQZEVT_MOUSELBDOWN, 0, m.buttons, Low16(m.x), Low16(m.y));
}

void LeftButtonUp(const os::InputMessage& m) {
  InputState().leftButton = 0;
  Queue(CQZEVT_MOUSELBUP, 0, m.buttons, Low16(m.x), Low16(m.y));
}

// One notch forward scrolls by -1; the position is on the screen, so the
// window origin comes off.
void Wheel(const os::InputMessage& m) {
  const i32 steps = -(m.wheelDelta / kWheelNotch);
  const CInputPoint& origin = InputState().origin;
  Queue(CQZEVT_UNNAMED_12, 0, static_cast<u32>(steps), Minus(Low16(m.x), origin.x), Minus(Low16(m.y), origin.y));
}

void MouseMessage(const os::InputMessage& m) {
  switch (m.kind) {
    case os::InputKind::kLeftButtonDown: return LeftButtonDown(m);
    case os::InputKind::kLeftButtonUp: return LeftButtonUp(m);
    case os::InputKind::kLeftDoubleClick:
      return Queue(CQZEVT_MOUSELBDOUBLECLICK, 0, m.buttons, Low16(m.x), Low16(m.y));
    case os::InputKind::kRightButtonUp: return Queue(CQZEVT_MOUSERBUP, 0, m.buttons, Low16(m.x), Low16(m.y));
    case os::InputKind::kWheel: return Wheel(m);
    default: return;  // the right button's press makes nothing
  }
}

CInputPoint ScreenSize() {
  CInputPoint size{kDefaultScreenWidth, kDefaultScreenHeight};
  if (const auto hook = GetInputHooks().screenSize) hook(size.x, size.y);
  return size;
}

}  // namespace

CInputState& InputState() {
  static CInputState state;
  return state;
}

InputHooks& GetInputHooks() {
  static InputHooks hooks;
  return hooks;
}

void SetInputSource(os::InputSource* source) { g_source = source; }

void TranslateKeyDown(u32 virtualKey, u32 keyData) {
  if (!ClockExists()) return;
  CInputState& state = InputState();
  if (virtualKey == vk::kShift) state.shift = 1;
  if (virtualKey == vk::kControl) state.ctrl = 1;
  u32 code = 0;
  if (SpecialKeyCode(virtualKey, state.shift != 0, code)) {
    QueueKey(code, keyData);
  } else if (virtualKey == vk::kF12) {
    ToggleConsole();
  }
  if (!state.ctrl) return;
  // Ctrl with plus or minus changes the game speed: on the numeric pad or
  // on the main keyboard, whichever the player reaches for.
  if (virtualKey == vk::kNumpadAdd || virtualKey == vk::kPlusKey) {
    PostKeyEvent('+', keyData);
  } else if (virtualKey == vk::kNumpadSubtract || virtualKey == vk::kMinusKey) {
    PostKeyEvent('-', keyData);
  } else {
    PostKeyEvent(virtualKey, keyData);
  }
}

void TranslateChar(u32 code, u32 keyData) {
  if (!ClockExists() || InputState().ctrl) return;
  PostKeyEvent(code, keyData);
}

void PostKeyEvent(u32 code, u32 keyData) {
  if (code == vk::kControl) return;
  QueueKey(code, keyData);
}

void ReleaseModifierKey(u32 virtualKey, u32) {
  if (!ClockExists()) return;
  CInputState& state = InputState();
  if (virtualKey == vk::kShift) state.shift = 0;
  if (virtualKey == vk::kControl) state.ctrl = 0;
}

void DispatchInputMessage(const os::InputMessage& message) {
  switch (message.kind) {
    case os::InputKind::kKeyDown: return TranslateKeyDown(message.code, message.keyData);
    case os::InputKind::kKeyUp: return ReleaseModifierKey(message.code, message.keyData);
    case os::InputKind::kChar: return TranslateChar(message.code, message.keyData);
    default:
      if (ClockExists()) MouseMessage(message);
      return;
  }
}

void PollCursor() {
  CGameClock* clock = GameClock();
  if (!clock) return;
  CInputState& state = InputState();
  CInputPoint raw = state.lastRaw;
  i32 x = 0;
  i32 y = 0;
  if (g_source && g_source->GetCursorPos(x, y)) {
    raw.x = std::max(Minus(x, state.origin.x), 0);
    raw.y = std::max(Minus(y, state.origin.y), 0);
  }
  if (!(raw == state.lastRaw)) {
    Queue(CQZEVT_MOUSEMOVE, 0, 0, raw.x, raw.y);
    state.lastMoveTick = clock->Ticks();
  }
  state.lastRaw = raw;
  const CInputPoint screen = ScreenSize();
  state.mouse.x = std::clamp(raw.x, 0, std::max(screen.x - 1, 0));
  state.mouse.y = std::clamp(raw.y, 0, std::max(screen.y - 1, 0));
  if (state.leftButton) Queue(CQZEVT_MOUSELBHELD, 0, 0, state.mouse.x, state.mouse.y);
}

const CInputPoint& GetMousePosition() { return InputState().mouse; }

bool IsLeftButtonDown() { return InputState().leftButton != 0; }

}  // namespace qz
