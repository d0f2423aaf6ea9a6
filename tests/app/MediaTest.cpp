// Sound, music and video in the whole headless game: the effects load and
// mix on the virtual clock, track 2 starts and its end brings the next
// track, "nomusic" leaves the device alone, and the opening videos play
// centred on the 640 × 480 screen until Escape ends one.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "app/install/MediaHooks.h"
#include "country/object/CountryHooks.h"
#include "os/media/AudioDevice.h"
#include "os/media/MusicDevice.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/DirectDraw.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/sound/CdAudioPlayer.h"
#include "platform/sound/DirectSound.h"
#include "platform/sound/SoundPattern.h"
#include "platform/sound/WaveReader.h"
#include "platform/video/VideoPlayer.h"
#include "support/FramePng.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

class MediaTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallMediaHooks();
    boxes_ = 0;
    GetSoundHooks().showBox = [this](const std::string&, const std::string&) { ++boxes_; };
  }
  void TearDown() override {
    ShellTest::TearDown();
    GetSoundHooks() = {};
    GetMusicSelectorHooks() = {};
    GetUiHooks().playEffect = nullptr;
    GetCountryHooks().playEffect = nullptr;
  }

  int boxes_ = 0;
};

// The countries' effects (the settlers leaving) go through the same player.
TEST_F(MediaTest, TheCountriesPlayTheirEffectsThroughTheMixer) {
  EXPECT_EQ(GetCountryHooks().playEffect, &PlayEffect);
}

TEST_F(MediaTest, EffectsLoadAndAClickMixesFourTimesItsLength) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  CDirectSound* sound = MediaSoundManager();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(boxes_, 0);
  EXPECT_EQ(sound->LoadedCount(), 63);
  ASSERT_NE(run.Audio(), nullptr);
  os::PcmSound click;
  ASSERT_TRUE(ReadWaveFile(test::TestDataDir() / "sfx" / "wave" / "if_click.wav", click));
  EXPECT_EQ(click.rate, 11025u);
  PlayEffect(0);
  run.RunFrames(10, 10);  // 1.5 s
  os::AudioMixer::VoiceState state;
  sound->Device()->Locked([&](os::AudioMixer& mixer) { return mixer.GetState(sound->VoiceOf(0, 0), state); });
  EXPECT_EQ(state.framesMixed, 4u * click.Frames());
  EXPECT_EQ(state.volume, 0);  // a play is at full volume
  // The settings' effect volume (128 by default) reached sound 0's other copies.
  sound->Device()->Locked([&](os::AudioMixer& mixer) { return mixer.GetState(sound->VoiceOf(0, 63), state); });
  EXPECT_EQ(state.volume, 5019 - 10000);
  EXPECT_EQ(run.Audio()->FramesRendered(), 66150u);
}

// A widget's click goes the same way as the game's own effects.
TEST_F(MediaTest, AWidgetsClickReachesTheMixer) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  CDirectSound* sound = MediaSoundManager();
  ASSERT_NE(sound, nullptr);
  os::PcmSound click;
  ASSERT_TRUE(ReadWaveFile(test::TestDataDir() / "sfx" / "wave" / "if_click.wav", click));
  PlayUiEffect(0);
  run.RunFrames(10, 10);
  os::AudioMixer::VoiceState state;
  sound->Device()->Locked([&](os::AudioMixer& mixer) { return mixer.GetState(sound->VoiceOf(0, 0), state); });
  EXPECT_EQ(state.framesMixed, 4u * click.Frames());
}

TEST_F(MediaTest, TrackTwoStartsAndItsEndPlaysTheNext) {
  bool inGame = false;
  GetRouterHooks().hasGameStarted = [] { return true; };
  GetFrameHooks().hasGameObject = [&] { return inGame; };
  GetFrameHooks().localPlayerCountryId = [] { return 10u; };
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  CCdAudioPlayer* cd = MediaCdPlayer();
  ASSERT_NE(cd, nullptr);
  ASSERT_TRUE(cd->IsOpen());
  EXPECT_EQ(cd->TrackCount(), 6);
  EXPECT_EQ(cd->CurrentTrack(), 2);
  cd->PlayTrack(0);
  cd->PlayTrack(7);  // the count + 1
  EXPECT_EQ(cd->CurrentTrack(), 2);
  const u32 length = cd->LengthSeconds(2);
  EXPECT_GE(length, 60u);
  EXPECT_LE(length, 120u);
  inGame = true;
  // Frames of 10 s until just past the end of track 2.
  run.RunFrames(static_cast<int>(length / 10) + 1, 10000 / 15);
  run.RunFrames(1, 1);  // the notification reaches the window procedure
  EXPECT_EQ(cd->CurrentTrack(), 4);  // the period track of 1492
}

TEST_F(MediaTest, PausingTheMusicStopsItsStream) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  CCdAudioPlayer* cd = MediaCdPlayer();
  cd->PauseResume();
  EXPECT_TRUE(cd->IsPaused());
  const auto frames = [&] {
    return run.Audio()->Locked([](os::AudioMixer& mixer) { return mixer.StreamFrames(os::StreamSlot::kMusic); });
  };
  const u64 before = frames();
  run.RunFrames(3, 10);
  EXPECT_EQ(frames(), before);
  cd->PauseResume();
  run.RunFrames(3, 10);
  EXPECT_GT(frames(), before);
}

// The game frame steps the battle sounds once per clock tick: a pattern with
// ten ticks a step plays on its first tick and again ten ticks later.
TEST_F(MediaTest, TheGameFrameStepsBattleSoundsByClockTicks) {
  GetFrameHooks().isFrontEndShowing = [] { return false; };
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  CDirectSound* sound = MediaSoundManager();
  PatternStep steps[2];
  steps[0].operation = PatternStep::kPlay;
  steps[0].argument = 1;
  steps[0].effects[0] = 20;  // land_cannon1
  steps[0].volume = 200;
  steps[1].operation = PatternStep::kJump;
  steps[1].volume = 200;
  CSoundPattern pattern(steps, 10);
  run.RunFrames(1, 1);  // the player notes the clock
  GetPatternPlayer().Add(&pattern);
  const auto copiesPlaying = [&] {
    int n = 0;
    for (u32 copy = 0; copy < 64; ++copy) {
      os::AudioMixer::VoiceState state;
      sound->Device()->Locked([&](os::AudioMixer& m) { return m.GetState(sound->VoiceOf(20, copy), state); });
      n += state.playing ? 1 : 0;
    }
    return n;
  };
  run.RunFrames(1, 1);
  EXPECT_EQ(copiesPlaying(), 1);
  run.RunFrames(1, 9);
  EXPECT_EQ(copiesPlaying(), 1);
  run.RunFrames(1, 1);  // tick 11: the next step
  EXPECT_EQ(copiesPlaying(), 2);
  GetPatternPlayer().Remove(&pattern);
}

TEST_F(MediaTest, NomusicMakesNoDeviceCall) {
  const u64 before = os::MusicDeviceCalls();
  CHeadlessRun& run = Run("nomusic");
  ASSERT_TRUE(run.StartUp());
  run.RunFrames(2, 1);
  run.Finish();
  EXPECT_EQ(os::MusicDeviceCalls(), before);
  EXPECT_EQ(GetFrameHooks().cdDeviceId(), 0u);
}

TEST_F(MediaTest, TheOpeningVideoFillsItsScreenFromItsFirstFrameAndEscapeEndsIt) {
  const test::MediaDecoding decoding;
  std::vector<std::string> played;
  std::vector<u32> framesShown;
  bool looked = false;
  u16 inside = 0, corner = 0;
  const auto play = GetFrameHooks().playVideo;
  GetFrameHooks().playVideo = [&](const char* name) {
    played.emplace_back(name);
    CVideoPlayer* video = MediaVideoPlayer();
    if (!looked) {
      looked = true;
      video->Play(name, 1, true);
      // The opening screen is 640 x 480, and so are the videos: they fill it.
      EXPECT_EQ(video->DestinationRect().left, 0);
      EXPECT_EQ(video->DestinationRect().top, 0);
      EXPECT_EQ(video->DestinationRect().right, 640);
      EXPECT_EQ(video->DestinationRect().bottom, 480);
      EXPECT_TRUE(video->Update());
      CImage* front = GetScreen()->GetFrontImage();
      i32 pitch = 0;
      const u8* pixels = GetDirectDraw()->Lock(front->surface, &pitch);
      ASSERT_NE(pixels, nullptr);
      const auto at = [&](int x, int y) { return reinterpret_cast<const u16*>(pixels + y * pitch)[x]; };
      test::WriteFramePng(test::FrameDumpDir() / "video-first-frame.png", reinterpret_cast<const u16*>(pixels),
                          front->width, front->height, pitch);
      corner = at(2, 2);
      inside = at(639, 479);
      GetDirectDraw()->Unlock(front->surface);
      video->Close();
      // Escape waits in the window as the video starts again.
      run_->Window()->PushInput(os::KeyMessage(os::InputKind::kKeyUp, os::vk::kEscape));
    }
    play(name);
    framesShown.push_back(video->FramesShown());
  };
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  ASSERT_EQ(played, (std::vector<std::string>{"avi\\tarnwig.avi", "avi\\qzintro.avi"}));
  const u16 field = RgbTo16(24, 36, 88);  // the emblem's field
  const auto near = [](u16 a, u16 b) {
    const auto diff = [](int x, int y) { return std::abs(x - y); };
    return diff(a >> 11, b >> 11) <= 2 && diff((a >> 5) & 63, (b >> 5) & 63) <= 4 && diff(a & 31, b & 31) <= 2;
  };
  EXPECT_TRUE(near(corner, field)) << corner << " vs " << field;
  EXPECT_TRUE(near(inside, field)) << inside << " vs " << field;
  ASSERT_EQ(framesShown.size(), 2u);
  EXPECT_EQ(framesShown[0], 0u);    // the waiting Escape ends it before a frame
  EXPECT_EQ(framesShown[1], 180u);  // 12 s at 15 frames a second
}

}  // namespace
}  // namespace qz
