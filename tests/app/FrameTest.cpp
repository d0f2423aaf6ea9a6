// The main loop and the two frames on the headless backend: the event pump's
// day and budget, the start of a game from the front end's hand-over, the
// in-frame guard, the network keep-alive, and a frame dump of the start-up
// picture.
#include <gtest/gtest.h>

#include <cstring>

#include "ShellFixture.h"
#include "app/shell/MainLoop.h"
#include "app/shell/ScreenSteps.h"
#include "app/shell/ShutDown.h"
#include "core/events/Event.h"
#include "core/packets/PingEvent.h"
#include "core/time/ClockEvents.h"
#include "core/time/GameClock.h"
#include "game/GameStartHooks.h"
#include "os/display/HeadlessDisplay.h"
#include "os/system/VirtualTickSource.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "support/FramePng.h"

namespace qz {
namespace {

using test::ShellTest;

constexpr u32 kTestEvent = CQZEVT_UNNAMED_177;

class FrameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Run().StartUp());
  }

  // Every event for all receivers reaches the front end while no game runs.
  void CountRoutedEvents(u32 ticksPerEvent) {
    ticksPerEvent_ = ticksPerEvent;
    routed_.clear();
    GetRouterHooks().frontEnd = [](CQZEvent& event) {
      FrameTest* self = current_;
      self->routed_.push_back(event.GetType());
      if (event.GetType() == kTestEvent && self->ticksPerEvent_) {
        self->run_->Ticks()->Advance(self->ticksPerEvent_ * kClockIntervalMs);
      }
      return kNotConsumed;
    };
    current_ = this;
  }

  int Routed(u32 type) const {
    int n = 0;
    for (u32 t : routed_) n += t == type ? 1 : 0;
    return n;
  }

  static inline FrameTest* current_ = nullptr;
  std::vector<u32> routed_;
  u32 ticksPerEvent_ = 0;
  static inline int echoes = 0;
};

TEST_F(FrameTest, TheHostsPumpFinishesTheDayAClientsStopsAfterThreeTicks) {
  CountRoutedEvents(1);
  for (int i = 0; i < 10; ++i) PostEventNow(std::make_unique<CPlainEvent>(kTestEvent, IdAll));
  GameFrame();
  EXPECT_EQ(Routed(kTestEvent), 10) << "a day is taken whole, whatever it costs";
  EXPECT_EQ(GetScheduler().Count(), 0u);

  const auto isHost = GetRouterHooks().isHost;
  GetRouterHooks().isHost = [] { return false; };
  for (int i = 0; i < 10; ++i) PostEventNow(std::make_unique<CPlainEvent>(kTestEvent, IdAll));
  GameFrame();
  EXPECT_EQ(Routed(kTestEvent), 13);
  EXPECT_EQ(GetScheduler().Count(), 7u);
  // The rest stay due for the next frames.
  GameFrame();
  EXPECT_EQ(Routed(kTestEvent), 16);
  GetRouterHooks().isHost = isHost;
}

TEST_F(FrameTest, TheFrontEndFrameRoutesEveryDueEvent) {
  CountRoutedEvents(1);
  for (int i = 0; i < 10; ++i) PostEventNow(std::make_unique<CPlainEvent>(kTestEvent, IdAll));
  FrontEndFrame();
  EXPECT_EQ(Routed(kTestEvent), 10);
  ASSERT_FALSE(routed_.empty());
  EXPECT_EQ(routed_.front(), CQZEVT_TIMER_TICK_LOOP);
}

// An event whose handling posts it again at once ends the frame after the
// pump's limit; the rest waits for the next frame.
TEST_F(FrameTest, TheFrontEndFrameEndsThoughAHandlerPostsAgainAtOnce) {
  echoes = 0;
  GetRouterHooks().frontEnd = [](CQZEvent& event) {
    if (event.GetType() == kTestEvent) {
      ++echoes;
      PostEventNow(std::make_unique<CPlainEvent>(kTestEvent, IdAll));
    }
    return kNotConsumed;
  };
  PostEventNow(std::make_unique<CPlainEvent>(kTestEvent, IdAll));
  FrontEndFrame();
  EXPECT_EQ(echoes, static_cast<int>(kPumpEventLimit));
  EXPECT_EQ(GetScheduler().Count(), 1u);
}

TEST_F(FrameTest, GameFrameReturnsAtOnceInsideItself) {
  int inner = 0;
  GetFrameHooks().runPendingSaveLoad = [&] {
    ++inner;
    GameFrame();  // the guard is still set
  };
  GetFrameHooks().hasGameObject = [] { return true; };
  GameFrame();
  EXPECT_EQ(inner, 1);
}

TEST_F(FrameTest, AHandedOverScenarioStartsAGame) {
  std::string created;
  u32 seed = 0;
  int frames = 0;
  bool showing = true;
  FrameHooks& hooks = GetFrameHooks();
  hooks.isFrontEndShowing = [&] { return showing; };
  hooks.scenarioName = [] { return std::string("scenarios\\1492"); };
  hooks.gameSeed = [] { return 4242u; };
  hooks.createGameObject = [&](const std::string& file, u32 s) {
    created = file;
    seed = s;
  };
  hooks.hasGameObject = [&] { return !created.empty(); };
  hooks.runPendingSaveLoad = [&] { ++frames; };

  EXPECT_EQ(run_->RunFrames(2, 1), 2);
  EXPECT_TRUE(created.empty());
  showing = false;
  EXPECT_EQ(run_->RunFrames(3, 1), 3);
  EXPECT_EQ(created, "scenarios\\1492.qzg");
  EXPECT_EQ(seed, 4242u);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(App().started);
  // The game has not started, so the waiting picture went at the first frame
  // (no multiplayer).
  EXPECT_EQ(App().waitingImage, nullptr);
}

TEST_F(FrameTest, NoSessionMeansNoHandshakeNoPingAndNoLagCheck) {
  int handshakes = 0, lagChecks = 0;
  FrameHooks& hooks = GetFrameHooks();
  hooks.runStartHandshake = [&] { ++handshakes; };
  hooks.checkLag = [&](u32, u32) { return ++lagChecks, false; };
  GetSchedulerHooks().isNetworked = [] { return true; };
  run_->Ticks()->Advance(200 * kClockIntervalMs);
  GameFrame();
  EXPECT_EQ(handshakes, 0);
  EXPECT_EQ(lagChecks, 0);
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
}

TEST_F(FrameTest, ANetworkedGamePingsAfterAHundredTicksAndShowsTheLagDialog) {
  std::vector<std::vector<u8>> sent;
  static std::vector<std::vector<u8>>* sink = nullptr;
  sink = &sent;
  int handshakes = 0, dialogs = 0, dialogEnds = 0;
  bool lagging = true;
  FrameHooks& hooks = GetFrameHooks();
  hooks.hasNetSession = [] { return true; };
  hooks.frontEndScreenId = [] { return -1; };
  hooks.localPlayerIndex = [] { return 3u; };
  hooks.runStartHandshake = [&] { ++handshakes; };
  hooks.checkLag = [&](u32, u32) { return lagging; };
  hooks.showLagDialog = [&] { ++dialogs; };
  hooks.endLagDialog = [&] { ++dialogEnds; };
  GetSchedulerHooks().isNetworked = [] { return true; };
  GetSchedulerHooks().sendMessage = [](std::span<const u8> m) { sink->emplace_back(m.begin(), m.end()); };

  run_->Ticks()->Advance(50 * kClockIntervalMs);
  GameFrame();
  EXPECT_EQ(handshakes, 2);
  EXPECT_TRUE(sent.empty()) << "not yet 100 ticks";
  EXPECT_EQ(dialogs, 1);
  run_->Ticks()->Advance(60 * kClockIntervalMs);
  GameFrame();
  ASSERT_EQ(sent.size(), 1u);
  // The packet: u16 length, two unwritten bytes, then the ping's body.
  CPingBody body;
  ASSERT_GE(sent[0].size(), 4 + sizeof body);
  std::memcpy(&body, sent[0].data() + 4, sizeof body);
  EXPECT_EQ(body.head.type, CQZEVT_PING);
  EXPECT_EQ(body.head.receiver, kEventFlagStoreId);
  EXPECT_EQ(body.playerIndex, 3u);
  EXPECT_EQ(dialogs, 1) << "one dialog while the lag lasts";
  lagging = false;
  GameFrame();
  EXPECT_EQ(dialogEnds, 1);
  EXPECT_EQ(sent.size(), 1u);
}

// A tick count below the last ping (the counter started again) sends no
// ping that frame and counts the next interval from 0: the ping goes once
// the count is above 100.
TEST_F(FrameTest, ATickCountBelowTheLastPingWaitsAHundredTicksFromZero) {
  static std::vector<std::vector<u8>>* sink = nullptr;
  std::vector<std::vector<u8>> sent;
  sink = &sent;
  FrameHooks& hooks = GetFrameHooks();
  hooks.hasNetSession = [] { return true; };
  hooks.frontEndScreenId = [] { return -1; };
  GetSchedulerHooks().isNetworked = [] { return true; };
  GetSchedulerHooks().sendMessage = [](std::span<const u8> m) { sink->emplace_back(m.begin(), m.end()); };

  App().lastPingTick = 1000000;
  GameFrame();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(App().lastPingTick, 0u);

  const u32 now = GameClock()->Ticks();
  ASSERT_LE(now, 100u);
  run_->Ticks()->Advance((100 - now) * kClockIntervalMs);
  ASSERT_EQ(GameClock()->Ticks(), 100u);
  GameFrame();
  EXPECT_TRUE(sent.empty()) << "100 ticks are not more than 100";
  run_->Ticks()->Advance(kClockIntervalMs);
  GameFrame();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(App().lastPingTick, 101u);
}

// The front end pings only on the lobby screens 5 and 6, and asks the lag
// check right after each ping it sends.
TEST_F(FrameTest, TheFrontEndPingsOnTheLobbyScreensOnly) {
  static int screen = 0;
  static int pings = 0;
  int lagChecks = 0;
  FrameHooks& hooks = GetFrameHooks();
  hooks.hasNetSession = [] { return true; };
  hooks.frontEndScreenId = [] { return screen; };
  hooks.checkLag = [&](u32, u32) {
    ++lagChecks;
    return true;
  };
  GetSchedulerHooks().isNetworked = [] { return true; };
  GetSchedulerHooks().sendMessage = [](std::span<const u8>) { ++pings; };
  run_->Ticks()->Advance(101 * kClockIntervalMs);

  const struct {
    int screen;
    int pings;
  } cases[] = {{0, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    screen = c.screen;
    pings = 0;
    lagChecks = 0;
    App().lastPingTick = 0;
    FrontEndFrame();
    EXPECT_EQ(pings, c.pings);
    EXPECT_EQ(lagChecks, c.pings);
  }
}

TEST_F(FrameTest, NoFrameRunsWhileTheApplicationIsInactive) {
  CountRoutedEvents(0);
  run_->Window()->Push(os::WindowMessageKind::kDeactivate);
  run_->RunFrames(1, 1);
  EXPECT_EQ(App().active, 0);
  EXPECT_EQ(Routed(CQZEVT_TIMER_TICK_LOOP), 0);
  run_->Window()->Push(os::WindowMessageKind::kActivate);
  run_->RunFrames(1, 1);
  EXPECT_EQ(App().active, 1);
  EXPECT_EQ(Routed(CQZEVT_TIMER_TICK_LOOP), 1);
}

// In a window the game stays on the desktop when another window takes the
// focus: frames, game time and drawing go on, and the focus coming back
// changes nothing.
TEST_F(FrameTest, AWindowWithoutTheFocusGoesOnRunningAndDrawing) {
  CountRoutedEvents(0);
  os::HeadlessDisplay* display = run_->Display();
  ASSERT_NE(display, nullptr);
  display->inWindow = true;
  const int presents = display->PresentCount();
  run_->Window()->Push(os::WindowMessageKind::kDeactivate);
  EXPECT_EQ(run_->RunFrames(3, 1), 3);
  EXPECT_EQ(App().active, 1);
  EXPECT_EQ(Routed(CQZEVT_TIMER_TICK_LOOP), 3) << "a frame each pass";
  EXPECT_EQ(display->PresentCount(), presents + 3) << "each frame is shown";
  run_->Window()->Push(os::WindowMessageKind::kActivate);
  run_->RunFrames(1, 1);
  EXPECT_EQ(App().active, 1);
  EXPECT_EQ(Routed(CQZEVT_TIMER_TICK_LOOP), 4);
}

// The picture that start-up leaves on the screen: the town with the loading
// bar at its last phase (frames/startup.png).
TEST_F(FrameTest, StartUpLeavesTheTownWithTheLoadingBar) {
  run_->RunFrames(2, 1);
  const os::HeadlessDisplay* display = run_->Display();
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->FrameWidth(), 800);
  ASSERT_EQ(display->FrameHeight(), 600);
  const std::vector<u16>& frame = display->Frame();
  test::WriteFramePng(test::FrameDumpDir() / "startup.png", frame.data(), 800, 600, 1600);
  // The progress of 95 percent: green towards its right end, nothing at the
  // far right of the slot.
  const Rgb5 filled = SplitPixel(frame[540 * 800 + 560]);
  EXPECT_GT(filled.g, filled.r);
  EXPECT_GT(filled.g, 10);
}

// While a load tears the game down and starts it again, the town fills the
// screen, without the loading bar of start-up (frames/load.png).
TEST_F(FrameTest, ALoadShowsTheTownWhileTheGameIsRebuilt) {
  run_->RunFrames(2, 1);
  os::HeadlessDisplay* display = run_->Display();
  ASSERT_NE(display, nullptr);
  const std::vector<u16> startup = display->Frame();
  ClearBothBuffers();
  constexpr std::size_t kSky = 40 * 800 + 400;
  constexpr std::size_t kBar = 540 * 800 + 560;
  ASSERT_NE(display->Frame()[kSky], startup[kSky]) << "the screen went black";
  const int presents = display->PresentCount();
  const GameStartHooks& hooks = GetGameStartHooks();
  ASSERT_TRUE(hooks.showLoadPicture && hooks.hideLoadPicture);
  hooks.showLoadPicture();
  EXPECT_EQ(display->PresentCount(), presents + 2) << "shown in both buffers";
  const std::vector<u16>& frame = display->Frame();
  test::WriteFramePng(test::FrameDumpDir() / "load.png", frame.data(), 800, 600, 1600);
  EXPECT_EQ(frame[kSky], startup[kSky]) << "the town of start-up";
  EXPECT_EQ(frame[10 * 800 + 10], startup[10 * 800 + 10]);
  EXPECT_NE(frame[kBar], startup[kBar]) << "no loading bar";
  hooks.hideLoadPicture();
}

}  // namespace
}  // namespace qz
