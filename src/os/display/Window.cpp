#include "os/display/Window.h"

#include <string_view>

#include "os/display/HeadlessWindow.h"
#include "os/media/MusicDevice.h"

namespace qz::os {

WindowMessage InputWindowMessage(const InputMessage& input) {
  WindowMessage message;
  message.kind = WindowMessageKind::kInput;
  message.input = input;
  return message;
}

WindowMessage PlainWindowMessage(WindowMessageKind kind) {
  WindowMessage message;
  message.kind = kind;
  return message;
}

Window::~Window() = default;

void Window::MoveCursor(i32, i32) {}

bool Window::NextMessage(WindowMessage& out) {
  if (!posted_.empty()) {
    out = posted_.front();
    posted_.pop_front();
    return true;
  }
  if (const u32 device = TakeMusicEnded()) {
    out = PlainWindowMessage(WindowMessageKind::kMusicNotify);
    out.notifyCode = kMusicNotifySuccessful;
    out.deviceId = device;
    return true;
  }
  return FetchSystemMessage(out);
}

void Window::Post(const WindowMessage& message) { posted_.push_back(message); }

std::unique_ptr<Window> OpenMainWindow(const DisplayDevice& display) {
  if (std::string_view(display.BackendName()) == "sdl") return OpenSdlWindow();
  return std::make_unique<HeadlessWindow>();
}

}  // namespace qz::os
