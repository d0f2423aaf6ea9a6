// The window procedure on the headless window: input reaches the input
// code, a playing video stops on Escape or a click, the end of a CD track
// starts the next, and a quit is only recorded.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "app/shell/WindowProc.h"
#include "core/files/SettingsFile.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "core/time/GameClock.h"
#include "os/display/HeadlessDisplay.h"
#include "os/display/HeadlessWindow.h"
#include "platform/pictures/Screen.h"

namespace qz {
namespace {

using os::InputKind;
using os::KeyMessage;
using os::MouseMessage;

class WindowProcTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Run().StartUp());
    window_ = run_->Window();
    ASSERT_NE(window_, nullptr);
    seen_ = &seen;
    GetRouterHooks().inputHandler = [](CQZEvent& event) {
      const CInputEventBody& body = static_cast<CInputEventBase&>(event).Input();
      seen_->push_back({event.GetType(), body.code});
      return kNotConsumed;
    };
    FrameHooks& hooks = GetFrameHooks();
    hooks.isVideoPlaying = [this] { return videoPlaying; };
    hooks.stopVideo = [this] {
      videoPlaying = false;
      ++videoStops;
    };
  }

  // Hands every waiting message to the window procedure and routes the input
  // events they made.
  void Deliver() {
    PumpAllMessages();
    GetScheduler().RouteInputEvents();
  }

  struct Seen {
    u32 type;
    u32 code;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  static inline std::vector<Seen>* seen_ = nullptr;
  std::vector<Seen> seen;
  os::HeadlessWindow* window_ = nullptr;
  bool videoPlaying = false;
  int videoStops = 0;
};

TEST_F(WindowProcTest, KeysAndCharactersBecomeKeyEvents) {
  window_->PushInput(KeyMessage(InputKind::kKeyDown, 'A'));
  window_->PushInput(KeyMessage(InputKind::kChar, 'a'));
  window_->PushInput(KeyMessage(InputKind::kKeyUp, 'A'));
  window_->PushInput(KeyMessage(InputKind::kKeyDown, os::vk::kLeft));
  window_->PushInput(KeyMessage(InputKind::kChar, 13));
  Deliver();
  const std::vector<Seen> expected = {{CQZEVT_KEYUP, 'a'}, {CQZEVT_KEYUP, 3}, {CQZEVT_KEYUP, 13}};
  EXPECT_EQ(seen, expected);
}

TEST_F(WindowProcTest, EscapeReleasedStopsAPlayingVideo) {
  videoPlaying = true;
  window_->PushInput(KeyMessage(InputKind::kKeyUp, os::vk::kEscape));
  Deliver();
  EXPECT_FALSE(videoPlaying);
  EXPECT_EQ(videoStops, 1);
}

TEST_F(WindowProcTest, AClickStopsAVideoAndItsReleaseIsNoInput) {
  videoPlaying = true;
  window_->PushInput(MouseMessage(InputKind::kLeftButtonDown, 10, 20, os::mk::kLeftButton));
  Deliver();
  EXPECT_EQ(videoStops, 1);
  ASSERT_EQ(seen.size(), 1u) << "the press still becomes input";
  EXPECT_EQ(seen[0].type, CQZEVT_MOUSELBDOWN);

  videoPlaying = true;
  window_->PushInput(MouseMessage(InputKind::kLeftButtonUp, 10, 20));
  Deliver();
  EXPECT_EQ(videoStops, 2);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_TRUE(IsLeftButtonDown()) << "the release that ended the video was not taken as input";

  window_->PushInput(MouseMessage(InputKind::kLeftButtonUp, 10, 20));
  Deliver();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].type, CQZEVT_MOUSELBUP);
}

TEST_F(WindowProcTest, TheCursorPollReadsTheWindow) {
  window_->SetCursorPos(300, 200);
  run_->RunFrames(1, 1);
  EXPECT_EQ(GetMousePosition(), (CInputPoint{300, 200}));
  window_->SetCursorPos(900, 700);
  run_->RunFrames(1, 1);
  EXPECT_EQ(GetMousePosition(), (CInputPoint{799, 599}));
}

TEST_F(WindowProcTest, TheEndOfATrackPlaysTheNextWhenMusicIsOn) {
  int nextTracks = 0;
  GetFrameHooks().cdDeviceId = [] { return 7u; };
  GetFrameHooks().playNextTrack = [&] { ++nextTracks; };
  const auto notify = [](u32 code, u32 device) {
    os::WindowMessage m = os::PlainWindowMessage(os::WindowMessageKind::kMusicNotify);
    m.notifyCode = code;
    m.deviceId = device;
    return m;
  };
  SettingsFile()->SetWord(kWordMusic, 1);
  window_->Push(notify(os::kMusicNotifySuccessful, 7));
  window_->Push(notify(os::kMusicNotifySuccessful, 8));  // another device
  window_->Push(notify(4, 7));                           // stopped, not ended
  Deliver();
  EXPECT_EQ(nextTracks, 1);
  SettingsFile()->SetWord(kWordMusic, 0);
  window_->Push(notify(os::kMusicNotifySuccessful, 7));
  Deliver();
  EXPECT_EQ(nextTracks, 1);
}

TEST_F(WindowProcTest, DeactivationStopsGameTime) {
  GetRouterHooks().isGameRunning = [] { return true; };
  GameClock()->Resume();
  ASSERT_TRUE(GameClock()->IsRunning());
  window_->Push(os::WindowMessageKind::kDeactivate);
  Deliver();
  EXPECT_FALSE(GameClock()->IsRunning());
  EXPECT_EQ(App().active, 0);
  window_->Push(os::WindowMessageKind::kActivate);
  Deliver();
  EXPECT_TRUE(GameClock()->IsRunning());
  EXPECT_EQ(App().active, 1);
  // The cursor comes back with the mode: the side bar's fifteen first, then
  // the select cursor that is drawn.
  const CScreen* screen = GetScreen();
  ASSERT_GE(screen->cursorIndex, 1);
  ASSERT_LT(screen->cursorIndex, screen->cursorCount);
  EXPECT_NE(screen->cursors[static_cast<std::size_t>(screen->cursorIndex)]->GetFileName().find("cursor_select"),
            std::string::npos)
      << "the cursor comes back with the mode";
}

TEST_F(WindowProcTest, AWindowThatLosesTheFocusKeepsGameTime) {
  GetRouterHooks().isGameRunning = [] { return true; };
  run_->Display()->inWindow = true;
  GameClock()->Resume();
  ASSERT_TRUE(GameClock()->IsRunning());
  const int cursor = GetScreen()->cursorIndex;
  window_->Push(os::WindowMessageKind::kDeactivate);
  Deliver();
  EXPECT_TRUE(GameClock()->IsRunning());
  EXPECT_EQ(App().active, 1);
  EXPECT_TRUE(GetScreen()->applicationActive) << "the window is still drawn";
  window_->Push(os::WindowMessageKind::kActivate);
  Deliver();
  EXPECT_TRUE(GameClock()->IsRunning());
  EXPECT_EQ(GetScreen()->cursorIndex, cursor) << "nothing to restore: the mode never went";
}

TEST_F(WindowProcTest, AQuitIsRecordedAndTheLoopEndsAfterThatPass) {
  EXPECT_FALSE(PumpOneMessage()) << "nothing waits";
  videoPlaying = true;
  window_->Push(os::WindowMessageKind::kQuit);
  window_->PushInput(KeyMessage(InputKind::kChar, 'x'));
  EXPECT_FALSE(PumpOneMessage());
  EXPECT_TRUE(App().quitRequested);
  EXPECT_EQ(videoStops, 1);
  EXPECT_TRUE(shutDownSteps_.empty());
  EXPECT_EQ(run_->RunFrames(3, 1), 1);
  EXPECT_EQ(run_->Finish(), 0);
  EXPECT_EQ(CountOf(shutDownSteps_, "display"), 1);
}

}  // namespace
}  // namespace qz
