#pragma once
// The headless display: memory surfaces only. A flip copies the draw surface
// into the last presented frame, which tests read (and dump to a picture).
// Tests can also steer it: refuse the device, a mode or off-screen memory,
// report a 5-5-5 display, lose a surface, place the mouse.
#include <vector>

#include "os/display/DisplayDevice.h"

namespace qz::os {

class HeadlessDisplay : public DisplayDevice {
 public:
  HeadlessDisplay();

  const char* BackendName() const override { return "headless"; }
  DisplayResult Open() override;
  std::vector<DisplayMode> EnumerateModes() const override { return modes_; }
  bool GetCursorPos(i32* x, i32* y) const override;
  bool ShowsInWindow() const override { return inWindow; }

  // Test controls.
  bool inWindow = false;
  bool failOpen = false;
  bool failSetMode = false;
  bool failVideoMemory = false;
  bool failSystemMemory = false;
  void SetModes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }
  void UseFormat555(bool on);
  void SetFormat(const DisplayPixelFormat& format) { format_ = format; }
  void SetCursorPos(i32 x, i32 y) { cursorX_ = x; cursorY_ = y; }
  void MarkLost(DisplaySurface* surface);

  // What the last flip showed.
  int PresentCount() const { return presents_; }
  i32 FrameWidth() const { return frameWidth_; }
  i32 FrameHeight() const { return frameHeight_; }
  const std::vector<u16>& Frame() const { return frame_; }

 protected:
  DisplayResult ApplyMode(const DisplayMode& mode) override;
  DisplayResult Present(const DisplaySurface& surface) override;
  bool MemoryAvailable(SurfaceMemory memory, i32 width, i32 height) const override;

 private:
  std::vector<DisplayMode> modes_;
  i32 cursorX_ = 0;
  i32 cursorY_ = 0;
  int presents_ = 0;
  i32 frameWidth_ = 0;
  i32 frameHeight_ = 0;
  std::vector<u16> frame_;
};

}  // namespace qz::os
