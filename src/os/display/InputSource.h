#pragma once
// InputSource: keyboard and mouse input as the window layer reports it, in
// the game's own terms: virtual-key numbers (vk::), the button-state flags of
// a mouse message (mk::), the key data word of a key message, positions in
// pixels and a wheel delta of 120 per notch. A backend maps its own key codes
// and buttons onto these numbers; the game turns the messages into input
// events (core/input/Input.h).
//
// ScriptedInputSource is the source that tests fill by hand.
#include <deque>

#include "os/Types.h"

namespace qz::os {

// Virtual-key numbers of the keys the game reads. Letters are their capital
// character code ('A' is 65), digits their character code ('0' is 48).
namespace vk {
inline constexpr u32 kTab = 9;
inline constexpr u32 kShift = 16;
inline constexpr u32 kControl = 17;
inline constexpr u32 kPause = 19;
inline constexpr u32 kEscape = 27;
inline constexpr u32 kPageUp = 33;
inline constexpr u32 kPageDown = 34;
inline constexpr u32 kEnd = 35;
inline constexpr u32 kHome = 36;
inline constexpr u32 kLeft = 37;
inline constexpr u32 kUp = 38;
inline constexpr u32 kRight = 39;
inline constexpr u32 kDown = 40;
inline constexpr u32 kDelete = 46;
inline constexpr u32 kNumpadAdd = 107;
inline constexpr u32 kNumpadSubtract = 109;
inline constexpr u32 kPlusKey = 187;   // the main keyboard's "=" and "+"
inline constexpr u32 kMinusKey = 189;  // the main keyboard's "-"
inline constexpr u32 kF1 = 112;  // F1 .. F12 are 112 .. 123
inline constexpr u32 kF10 = 121;
inline constexpr u32 kF11 = 122;
inline constexpr u32 kF12 = 123;
}  // namespace vk

// Button-state flags of a mouse message.
namespace mk {
inline constexpr u32 kLeftButton = 0x01;
inline constexpr u32 kRightButton = 0x02;
inline constexpr u32 kShift = 0x04;
inline constexpr u32 kControl = 0x08;
inline constexpr u32 kMiddleButton = 0x10;
}  // namespace mk

enum class InputKind : u8 {
  kKeyDown,  // also a system key (with Alt)
  kKeyUp,
  kChar,  // a typed character
  kLeftButtonDown,
  kLeftButtonUp,
  kLeftDoubleClick,
  kRightButtonDown,
  kRightButtonUp,
  kWheel,
};

struct InputMessage {
  InputKind kind = InputKind::kKeyDown;
  u32 code = 0;        // key messages: the virtual key; kChar: the character code
  u32 keyData = 0;     // key messages: repeat count, scan code and flags
  u32 buttons = 0;     // mouse messages: mk:: flags
  i32 x = 0;           // buttons: window pixels; wheel: screen pixels
  i32 y = 0;
  i32 wheelDelta = 0;  // wheel: 120 per notch, positive away from the user
};

InputMessage KeyMessage(InputKind kind, u32 code, u32 keyData = 0);
InputMessage MouseMessage(InputKind kind, i32 x, i32 y, u32 buttons = 0);
InputMessage WheelMessage(i32 delta, i32 x, i32 y, u32 buttons = 0);

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Takes the oldest waiting message; false when none waits.
  virtual bool NextMessage(InputMessage& out) = 0;
  // The cursor on the screen in pixels; false when it cannot be read.
  virtual bool GetCursorPos(i32& x, i32& y) const = 0;
};

class ScriptedInputSource final : public InputSource {
 public:
  void Push(const InputMessage& message) { messages_.push_back(message); }
  void SetCursorPos(i32 x, i32 y) {
    cursorX_ = x;
    cursorY_ = y;
  }
  // While set, the cursor cannot be read.
  bool cursorFails = false;

  bool NextMessage(InputMessage& out) override;
  bool GetCursorPos(i32& x, i32& y) const override;
  std::size_t Waiting() const { return messages_.size(); }

 private:
  std::deque<InputMessage> messages_;
  i32 cursorX_ = 0;
  i32 cursorY_ = 0;
};

}  // namespace qz::os
