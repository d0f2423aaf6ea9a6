#pragma once
// The interface toolkit's tests: a headless 800 x 600 screen over the sample
// world, its fonts and texts, a running clock on virtual time, the draw list,
// the button styles and the frame pieces, and helpers that make the input
// events the window layer would.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/shell/StartupFonts.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "core/time/GameClock.h"
#include "os/display/HeadlessDisplay.h"
#include "os/system/VirtualTickSource.h"
#include "platform/drawables/DrawList.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "support/FramePng.h"
#include "support/TestSupport.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/UiHooks.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz::test {

inline std::unique_ptr<CInputEvent> MakeInput(u32 type, i32 x = 0, i32 y = 0, u32 code = 0, u32 data = 0) {
  auto e = std::make_unique<CInputEvent>(type, IdAll);
  e->Input().x = x;
  e->Input().y = y;
  e->Input().code = code;
  e->Input().data = data;
  return e;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = DataRoot();
    SetDataRoot(TestDataDir());
    SetPixelFormat(kFormat565);
    screen_ = std::make_unique<CScreen>(MakeDisplay());
    ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
    auto source = std::make_unique<os::VirtualTickSource>();
    timer_ = source.get();
    ASSERT_TRUE(CGameClock::Start(kClockIntervalMs, std::move(source)));
    CreateFontCache();
    LoadStartupFonts();
    TextDB().Load(0);
    SetDrawList(&drawList_);
    LoadButtonStyles();
    CreateWindowFrames();
    BuildFrameLineTable();
    InputState() = {};
    GetUiHooks() = {};
  }
  void TearDown() override {
    GetUiHooks() = {};
    FreeFrameLineTable();
    ReleaseWindowFrames();
    FreeButtonStyles();
    drawList_.RemoveAll();
    SetDrawList(nullptr);
    DestroyStartupFonts();
    DeleteFontCache();
    CGameClock::Stop();
    InputState() = {};
    screen_.reset();
    SetDataRoot(previousRoot_);
  }

  virtual std::unique_ptr<os::DisplayDevice> MakeDisplay() { return std::make_unique<os::HeadlessDisplay>(); }

  // Sends one event to a handler the way an owner would.
  template <class T>
  int Send(T& widget, u32 type, i32 x = 0, i32 y = 0, u32 code = 0, u32 data = 0) {
    auto e = MakeInput(type, x, y, code, data);
    if (IsMouseEventType(type)) InputState().mouse = {x, y};
    return widget.HandleEvent(*e);
  }
  template <class T>
  int Click(T& widget, i32 x, i32 y) {
    InputState().leftButton = 1;
    Send(widget, CQZEVT_MOUSELBDOWN, x, y);
    InputState().leftButton = 0;
    return Send(widget, CQZEVT_MOUSELBUP, x, y);
  }
  template <class T>
  int Key(T& widget, u32 code) {
    return Send(widget, CQZEVT_KEYUP, 0, 0, code);
  }
  static bool IsMouseEventType(u32 type) { return type >= CQZEVT_MOUSEMOVE && type <= CQZEVT_MOUSELBDOUBLECLICK; }

  void Ticks(u32 n) { timer_->Advance(n * kClockIntervalMs); }

  CImage* Back() const { return GetScreenImage(); }
  void Dump(const std::string& name) const {
    CImage* b = Back();
    WriteFramePng(FrameDumpDir() / (name + ".png"), reinterpret_cast<const u16*>(b->pixels), b->width, b->height,
                  b->rowStride);
  }
  u16 Pixel(i32 x, i32 y) const {
    u16 v;
    std::memcpy(&v, Back()->Row(y) + x * 2, 2);
    return v;
  }

  std::unique_ptr<CScreen> screen_;
  os::VirtualTickSource* timer_ = nullptr;
  CDrawList drawList_;
  std::filesystem::path previousRoot_;
};

}  // namespace qz::test
