#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/time/GameClock.h"
#include "os/system/VirtualTickSource.h"
#include "reports/messages/PauseControl.h"
#include "ui/toolkit/UiHooks.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {
namespace {

struct PauseTestBody {
  CEventBody head;
  u32 playerIndex;
};

class CPauseTestEvent final : public CFixedBodyEvent {
 public:
  CPauseTestEvent(u32 type, u32 player) : CFixedBodyEvent(type, IdAll, sizeof(PauseTestBody)) {
    Payload<PauseTestBody>().playerIndex = player;
  }
};

bool gPauseTestNetworked = false;

class PauseControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto source = std::make_unique<os::VirtualTickSource>();
    ticks_ = source.get();
    ASSERT_TRUE(CGameClock::Start(kClockIntervalMs, std::move(source)));
    savedUi_ = GetUiHooks();
    gPauseTestNetworked = false;
    GetUiHooks().isNetworked = [] { return gPauseTestNetworked; };
    GetUiHooks().localPlayerIndex = [] { return 0u; };
    GetScheduler().Clear();
  }
  void TearDown() override {
    GetScheduler().Clear();
    GetUiHooks() = savedUi_;
    CGameClock::Stop();
  }

  int Send(u32 type, u32 player) {
    CPauseTestEvent event(type, player);
    return pause_.HandleEvent(event);
  }
  // Seconds of 70 clock ticks.
  void PassSeconds(u32 seconds) { ticks_->Advance(seconds * 70 * kClockIntervalMs); }

  std::vector<u32> QueuedTypes() const {
    std::vector<u32> types;
    GetScheduler().ForEachEvent([&](CQZEvent& e) { types.push_back(e.GetType()); });
    return types;
  }

  CPauseControl pause_;
  os::VirtualTickSource* ticks_ = nullptr;
  UiHooks savedUi_;
};

TEST_F(PauseControlTest, AlonePauseHoldsAtOnceAndOnlyThePauserLiftsIt) {
  EXPECT_EQ(Send(CQZEVT_PAUSE, 0), kConsumed);
  EXPECT_TRUE(pause_.IsPaused());
  EXPECT_EQ(pause_.countingIn, 0);
  EXPECT_FALSE(GameClock()->IsRunning());
  // Another player's pause changes nothing.
  EXPECT_EQ(Send(CQZEVT_PAUSE, 1), kConsumed);
  EXPECT_TRUE(QueuedTypes().empty());
  // The pauser asking again lifts it for everybody.
  EXPECT_EQ(Send(CQZEVT_PAUSE, 0), kConsumed);
  EXPECT_EQ(QueuedTypes(), std::vector<u32>{CQZEVT_UNPAUSE});
  EXPECT_EQ(Send(CQZEVT_UNPAUSE, 0), kConsumed);
  EXPECT_FALSE(pause_.IsPaused());
  EXPECT_EQ(pause_.countingIn, 1);
}

TEST_F(PauseControlTest, UnpauseWhileRunningOnlyAnswers) {
  EXPECT_EQ(Send(CQZEVT_UNPAUSE, 0), kConsumed);
  EXPECT_FALSE(pause_.IsPaused());
  EXPECT_EQ(Send(CQZEVT_MOUSEMOVE, 0), kNotConsumed);
}

TEST_F(PauseControlTest, NetworkPauseCountsFiveSecondsThenOthersCountThirty) {
  gPauseTestNetworked = true;
  // Player 1 asks; this machine is player 0's.
  EXPECT_EQ(Send(CQZEVT_PAUSE, 1), kConsumed);
  EXPECT_TRUE(pause_.IsPaused());
  EXPECT_EQ(pause_.countingIn, 1);
  EXPECT_EQ(pause_.SecondsLeft(), 5u);
  PassSeconds(2);
  EXPECT_EQ(pause_.SecondsLeft(), 3u);
  PassSeconds(3);
  Send(CQZEVT_TIMER_TICK_LOOP, 0);
  EXPECT_EQ(pause_.countingIn, 0);
  EXPECT_FALSE(GameClock()->IsRunning());
  EXPECT_EQ(pause_.SecondsLeft(), 30u);
  EXPECT_EQ(pause_.removable, 0);
  PassSeconds(30);
  Send(CQZEVT_TIMER_TICK_LOOP, 0);
  EXPECT_EQ(pause_.removable, 1);
  EXPECT_FALSE(pause_.HasCountdown());
}

std::vector<CDrawable*> gPauseWindows;

TEST_F(PauseControlTest, OthersSeeThePauseWindowUntilThePauseMayBeLifted) {
  gPauseTestNetworked = true;
  gPauseWindows.clear();
  GetUiHooks().addWindow = [](CDrawable* window) { gPauseWindows.push_back(window); };
  GetUiHooks().removeWindow = [](CDrawable* window) { std::erase(gPauseWindows, window); };
  Send(CQZEVT_PAUSE, 1);
  EXPECT_EQ(pause_.PauseWindow(), nullptr);  // not while counting in
  PassSeconds(5);
  Send(CQZEVT_TIMER_TICK_LOOP, 0);
  ASSERT_NE(pause_.PauseWindow(), nullptr);
  EXPECT_EQ(gPauseWindows.size(), 1u);
  EXPECT_EQ(pause_.PauseWindow()->y, 32);
  PassSeconds(30);
  Send(CQZEVT_TIMER_TICK_LOOP, 0);
  EXPECT_EQ(pause_.PauseWindow(), nullptr);
  EXPECT_TRUE(gPauseWindows.empty());
  // Lifting the pause takes an open window away too.
  Send(CQZEVT_UNPAUSE, 0);
  Send(CQZEVT_PAUSE, 1);
  PassSeconds(5);
  Send(CQZEVT_TIMER_TICK_LOOP, 0);
  EXPECT_EQ(gPauseWindows.size(), 1u);
  Send(CQZEVT_UNPAUSE, 0);
  EXPECT_TRUE(gPauseWindows.empty());
  EXPECT_EQ(pause_.PauseWindow(), nullptr);
}

TEST_F(PauseControlTest, NetworkPauserLosesTheRightUntilItReturns) {
  gPauseTestNetworked = true;
  Send(CQZEVT_PAUSE, 0);
  PassSeconds(5);
  Send(CQZEVT_TIMER_TICK_LOOP, 0);
  EXPECT_EQ(pause_.removable, 1);
  EXPECT_EQ(pause_.pauseAvailable, 0);
  EXPECT_EQ(QueuedTypes(), std::vector<u32>{CQZEVT_PAUSEADD});
  Send(CQZEVT_UNPAUSE, 0);
  EXPECT_EQ(Send(CQZEVT_PAUSEADD, 0), kConsumed);
  EXPECT_EQ(pause_.pauseAvailable, 1);
}

// A text box opened and closed on one machine during another player's
// network pause: the pause holds there as on every other machine.
TEST_F(PauseControlTest, ATextBoxClosingLeavesANetworkPauseHeld) {
  gPauseTestNetworked = true;
  Send(CQZEVT_PAUSE, 1);
  PassSeconds(5);
  Send(CQZEVT_TIMER_TICK_LOOP, 0);
  ASSERT_FALSE(GameClock()->IsRunning());
  GetScheduler().Clear();
  AddModalPause();
  ReleaseModalPause();
  EXPECT_EQ(ModalPauseCount(), 0);
  std::vector<u32> delivered;
  GetScheduler().ForEachEvent([&](CQZEvent& e) {
    delivered.push_back(e.GetType());
    pause_.HandleEvent(e);
  });
  EXPECT_TRUE(delivered.empty());
  EXPECT_TRUE(pause_.IsPaused());
  EXPECT_FALSE(GameClock()->IsRunning());
  // Alone, the box's pause comes and goes as before.
  gPauseTestNetworked = false;
  AddModalPause();
  ReleaseModalPause();
  EXPECT_EQ(QueuedTypes(), (std::vector<u32>{CQZEVT_PAUSE, CQZEVT_UNPAUSE}));
}

TEST_F(PauseControlTest, MessagePauseHoldsTimeUntilTheBoxCloses) {
  pause_.PauseForMessage();
  EXPECT_TRUE(pause_.IsMessagePaused());
  EXPECT_FALSE(GameClock()->IsRunning());
  pause_.ResumeFromMessage();
  EXPECT_FALSE(pause_.IsMessagePaused());
}

}  // namespace
}  // namespace qz
