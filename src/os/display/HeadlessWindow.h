#pragma once
// The headless window: its messages are the ones a test pushes, taken in
// order; the cursor is where the test puts it.
#include <deque>

#include "os/display/Window.h"

namespace qz::os {

class HeadlessWindow final : public Window {
 public:
  const char* BackendName() const override { return "headless"; }
  bool GetCursorPos(i32& x, i32& y) const override;
  void MoveCursor(i32 x, i32 y) override { SetCursorPos(x, y); }

  void Push(const WindowMessage& message) { script_.push_back(message); }
  void PushInput(const InputMessage& input) { Push(InputWindowMessage(input)); }
  void Push(WindowMessageKind kind) { Push(PlainWindowMessage(kind)); }
  void SetCursorPos(i32 x, i32 y) {
    cursorX_ = x;
    cursorY_ = y;
  }
  std::size_t Waiting() const { return script_.size(); }

  // While set, the cursor cannot be read.
  bool cursorFails = false;

 protected:
  bool FetchSystemMessage(WindowMessage& out) override;

 private:
  std::deque<WindowMessage> script_;
  i32 cursorX_ = 0;
  i32 cursorY_ = 0;
};

}  // namespace qz::os
