// The intro replay from the main menu: the video plays, the display comes
// back to 800 x 600, and the sound effects, whose manager the video's sound
// replaced, are there again with all their sounds.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "app/install/FrontEndInstall.h"
#include "app/install/MediaHooks.h"
#include "country/object/CountryHooks.h"
#include "frontend/FrontEndManager.h"
#include "frontend/screens/FrontEndScreen.h"
#include "game/ScenarioInfo.h"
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

}  // namespace
}  // namespace qz
