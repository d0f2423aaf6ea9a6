#pragma once
// CPictureButton: the one clickable picture of the interface. Its image
// holds four frames side by side (plain, mouse over, down, disabled); it
// answers mouse presses and releases, its key and the loop tick, and
// auto-repeats while held (on the press, then once the clock has passed 8,
// 4 and then 2 ticks beyond the last step). The owner polls it: clicked and
// fire are set by the event that completed a click or a repeat step and
// cleared by the next one.
#include <string_view>

#include "core/Types.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/Widget.h"

namespace qz {

class CPictureButton : public CSurfaceImage {
 public:
  CPictureButton(std::string_view fileName, i32 id, i32 key);
  CPictureButton(i32 width, i32 height, i32 bitsPerPixel);
  // On the placeholder picture, for subclasses that build their own image.
  CPictureButton();
  ~CPictureButton() override = default;

  int HandleEvent(CQZEvent& event) override;
  virtual void OnReleased() {}
  virtual void OnPressed() {}
  virtual void ShowPlainFrame() { SetFrame(0); }
  virtual void ShowDownFrame() { SetFrame(2); }
  virtual void ShowOverFrame() { SetFrame(1); }
  virtual void ShowDisabledFrame() { SetFrame(3); }

  // The construction settings again (after a subclass replaced the image).
  void Reset();
  bool IsDown() const { return state == 1; }
  bool IsUp() const { return state == 0; }
  void SetUp();
  void SetDown();
  // Shows the disabled frame and refuses input; a held repeat ends first.
  void Disable();
  void Enable();

  CEventReceiver receiver;
  i32 state = 0;
  u8 disabled = 0;
  i32 key = -1;
  i32 id = 0;
  u8 clicked = 0;
  i32 sound = -1;
  u8 mouseHeld = 0;
  u8 fire = 0;
  u32 nextRepeatTick = 0;
  u8 autoRelease = 1;
  i32 repeatInterval = 16;
  u8 mouseOver = 0;

 private:
  int HitOnly(CQZEvent& event);
  int OnLeftDown(CQZEvent& event);
  int OnLeftUp(CQZEvent& event);
  int OnKey(CQZEvent& event);
  int OnTick();
  void GoUp();
};

}  // namespace qz
