#include "ui/toolkit/PictureButton.h"

#include <algorithm>

#include "core/input/Input.h"
#include "platform/drawables/TimedDrawable.h"
#include "ui/toolkit/UiEvents.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {

namespace {
constexpr const char* kPlaceholderPicture = "gfx\\dummy.bmp";
}

CPictureButton::CPictureButton(std::string_view fileName, i32 id_, i32 key_) : CSurfaceImage(fileName) {
  Reset();
  id = id_;
  key = key_;
}

CPictureButton::CPictureButton(i32 width, i32 height, i32 bitsPerPixel) : CSurfaceImage(width, height, bitsPerPixel) {
  Reset();
}

CPictureButton::CPictureButton() : CSurfaceImage(kPlaceholderPicture) { Reset(); }

void CPictureButton::Reset() {
  receiver = MakeReceiver(this);
  SetFrameCount(4);
  ShowPlainFrame();
  state = 0;
  disabled = 0;
  clicked = 0;
  mouseHeld = 0;
  fire = 0;
  mouseOver = 0;
  sound = -1;
  nextRepeatTick = 0;
  repeatInterval = 16;
  autoRelease = 1;
}

void CPictureButton::SetUp() {
  state = 0;
  ShowPlainFrame();
  mouseHeld = 0;
}

void CPictureButton::SetDown() {
  state = 1;
  ShowDownFrame();
}

void CPictureButton::Disable() {
  if (autoRelease && IsDown()) SetUp();
  ShowDisabledFrame();
  disabled = 1;
}

void CPictureButton::Enable() {
  if (disabled) ShowPlainFrame();
  disabled = 0;
}

void CPictureButton::GoUp() {
  state = 0;
  ShowPlainFrame();
  mouseHeld = 0;
  OnReleased();
}

int CPictureButton::HitOnly(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type != CQZEVT_MOUSELBUP && type != CQZEVT_MOUSELBDOWN && type != CQZEVT_MOUSELBDOUBLECLICK) return kNotConsumed;
  return HitTest(EventMouseX(event), EventMouseY(event)) ? kConsumed : kNotConsumed;
}

int CPictureButton::OnLeftDown(CQZEvent& event) {
  if (!HitTest(EventMouseX(event), EventMouseY(event))) return kNotConsumed;
  if (state == 0) {
    if (sound >= 0 && mouseHeld == 0) PlayUiEffect(sound);
    mouseHeld = 1;
    state = 1;
    ShowDownFrame();
    fire = 1;
    repeatInterval = 4;
    nextRepeatTick = CurrentClockTicks() + 8;
  } else {
    if (sound >= 0 && mouseHeld == 1) PlayUiEffect(sound);
    mouseHeld = 0;
    state = 0;
    ShowPlainFrame();
  }
  return kConsumed;
}

int CPictureButton::OnLeftUp(CQZEvent& event) {
  if (!HitTest(EventMouseX(event), EventMouseY(event))) return kNotConsumed;
  clicked = 1;
  fire = 0;
  if (state == 1) OnPressed();
  else OnReleased();
  return kConsumed;
}

int CPictureButton::OnKey(CQZEvent& event) {
  if (key < 0 || EventKeyCode(event) != static_cast<u32>(key)) return kNotConsumed;
  if (state == 0) {
    state = 1;
    ShowDownFrame();
    OnPressed();
    clicked = 1;
    fire = 1;
  } else {
    state = 0;
    ShowPlainFrame();
    mouseHeld = 0;
    OnReleased();
    clicked = 1;
  }
  return kConsumed;
}

int CPictureButton::OnTick() {
  if (state == 1) {
    if (autoRelease && !IsLeftButtonDown()) {
      GoUp();
    } else if (CurrentClockTicks() > nextRepeatTick) {  // only once the tick has passed
      fire = 1;
      nextRepeatTick = CurrentClockTicks() + static_cast<u32>(repeatInterval);
      repeatInterval = std::max(repeatInterval - 2, 2);
    }
  }
  const CInputPoint& mouse = GetMousePosition();
  if (HitTest(mouse.x, mouse.y)) {
    if (state == 0) ShowOverFrame();
  } else if (state == 0) {
    ShowPlainFrame();
    mouseHeld = 0;
  } else {
    ShowDownFrame();
  }
  return kNotConsumed;
}

int CPictureButton::HandleEvent(CQZEvent& event) {
  clicked = 0;
  fire = 0;
  if (disabled || x < 0 || y < 0) return HitOnly(event);
  switch (event.GetType()) {
    case CQZEVT_MOUSELBDOWN:
      return OnLeftDown(event);
    case CQZEVT_MOUSELBUP:
      return OnLeftUp(event);
    case CQZEVT_KEYUP:
      return OnKey(event);
    case CQZEVT_MOUSEMOVE:
      if (HitTest(EventMouseX(event), EventMouseY(event))) {
        if (state == 0) ShowOverFrame();
        mouseOver = 1;
      } else {
        mouseOver = 0;
      }
      return kNotConsumed;
    case CQZEVT_MOUSELBDOUBLECLICK:
      return HitTest(EventMouseX(event), EventMouseY(event)) ? kConsumed : kNotConsumed;
    case CQZEVT_TIMER_TICK_LOOP:
      return OnTick();
    default:
      return kNotConsumed;
  }
}

}  // namespace qz
