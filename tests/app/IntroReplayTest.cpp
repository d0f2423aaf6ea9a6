// The intro replay from the main menu: the video plays, the display comes
// back to 800 x 600, and the sound effects, whose manager the video's sound
// replaced, are there again with all their sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/install/FrontEndInstall.h"
#include "app/install/MediaHooks.h"
#include "core/time/GameClock.h"
#include "country/object/CountryHooks.h"
#include "frontend/FrontEndManager.h"
#include "frontend/screens/FrontEndScreen.h"
#include "game/ScenarioInfo.h"
#include "os/system/VirtualTickSource.h"
#include "platform/pictures/Screen.h"
#include "platform/sound/DirectSound.h"
#include "platform/sound/CdAudioPlayer.h"
#include "ui/UiFixture.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

class IntroReplayTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallMediaHooks();
    InstallFrontEnd();
  }
  void TearDown() override {
    run_.reset();
    ShellTest::TearDown();
    GetSoundHooks() = {};
    GetMusicSelectorHooks() = {};
    GetUiHooks().playEffect = nullptr;
    GetCountryHooks().playEffect = nullptr;
    GetScenarioInfoHooks() = {};
  }
};

TEST_F(IntroReplayTest, TheSoundEffectsComeBackAfterTheVideo) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  ASSERT_NE(MediaSoundManager(), nullptr);
  CFrontEndManager& manager = FrontEndManager();
  manager.DeleteScreen();
  manager.CreateScreen(screen_id::kIntroReplay);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  EXPECT_EQ(MediaSoundManager(), nullptr);  // the video's sound has the device
  EXPECT_EQ(GetScreenWidth(), 640);
  auto event = test::MakeInput(CQZEVT_MOUSEMOVE, 1, 1);
  EXPECT_EQ(manager.HandleEvent(*event), kConsumed);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  EXPECT_EQ(GetScreenWidth(), 800);
  ASSERT_NE(MediaSoundManager(), nullptr);
  EXPECT_EQ(MediaSoundManager()->LoadedCount(), 63);
  EXPECT_NE(SharedShadows().bigButton, nullptr);
  EXPECT_EQ(run.Finish(), 0);
}

// The clock counts no tick while the video plays and runs on at 15 ms after
// it, from where it stood; a timer that cannot start again is reported and
// the front end goes on without ticks.
class IntroReplayClockTest : public IntroReplayTest {
 protected:
  struct Outcome {
    bool armedDuringVideo;
    u32 ticksDuringVideo;
    bool armedAfter;
    u32 ticksIn30MsAfter;
    std::vector<std::string> newBoxes;
  };
  Outcome Replay(bool timerFails) {
    Outcome out{};
    CHeadlessRun& run = Run();
    if (!run.StartUp()) return out;
    CGameClock* clock = GameClock();
    if (!clock) return out;
    const std::size_t boxesBefore = boxes_.Messages().size();
    CFrontEndManager& manager = FrontEndManager();
    manager.DeleteScreen();
    manager.CreateScreen(screen_id::kIntroReplay);
    out.armedDuringVideo = clock->IsTimerArmed();
    const u32 before = clock->Ticks();
    run.Ticks()->Advance(150);
    out.ticksDuringVideo = clock->Ticks() - before;
    run.Ticks()->setFails = timerFails;
    auto event = test::MakeInput(CQZEVT_MOUSEMOVE, 1, 1);
    manager.HandleEvent(*event);
    EXPECT_EQ(GameClock(), clock);
    EXPECT_EQ(clock->Interval(), 15u);
    EXPECT_NE(manager.CurrentScreen(), nullptr);
    if (manager.CurrentScreen()) {
      EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
    }
    out.armedAfter = clock->IsTimerArmed();
    const u32 after = clock->Ticks();
    run.Ticks()->Advance(30);
    out.ticksIn30MsAfter = clock->Ticks() - after;
    out.newBoxes.assign(boxes_.Messages().begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes_.Messages().end());
    run.Ticks()->setFails = false;
    return out;
  }
};

TEST_F(IntroReplayClockTest, TheClockStandsStillForTheVideoAndRunsOnAfterIt) {
  const Outcome out = Replay(false);
  EXPECT_FALSE(out.armedDuringVideo);
  EXPECT_EQ(out.ticksDuringVideo, 0u);
  EXPECT_TRUE(out.armedAfter);
  EXPECT_EQ(out.ticksIn30MsAfter, 2u);
  EXPECT_TRUE(out.newBoxes.empty());
}

TEST_F(IntroReplayClockTest, AClockThatCannotStartAgainIsReportedAndTheFrontEndGoesOn) {
  const Outcome out = Replay(true);
  EXPECT_FALSE(out.armedAfter);
  EXPECT_EQ(out.ticksIn30MsAfter, 0u);
  EXPECT_EQ(out.newBoxes, std::vector<std::string>{"Fatal error: Could not initialize timer! "});
}

}  // namespace
}  // namespace qz
