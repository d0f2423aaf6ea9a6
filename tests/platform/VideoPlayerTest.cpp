#include "platform/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "GraphicsTestSupport.h"
#include "core/files/DataPath.h"
#include "os/display/HeadlessDisplay.h"
#include "os/media/AudioDevice.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/DirectDraw.h"
#include "platform/pictures/Image.h"
#include "support/FramePng.h"
#include "support/TestSupport.h"

namespace qz::test {
namespace {

TEST(VideoPlayer, MissingOrForeignFilesReturnAtOnce) {
  const MediaDecoding decoding;
  TempDir data;
  SetDataRoot(data.Path());
  WriteFile(data.Path() / "avi" / "riff.avi", "RIFF\x10\0\0\0AVI LIST");
  WriteFile(data.Path() / "avi" / "torn.avi", "OggS\0\2");
  CVideoPlayer player;
  EXPECT_TRUE(player.Close());  // nothing plays
  for (const char* name : {"avi\\missing.avi", "avi\\riff.avi", "avi\\torn.avi", "..\\escape.avi"}) {
    EXPECT_EQ(player.Play(name, 1, false), nullptr) << name;
    EXPECT_FALSE(player.IsPlaying()) << name;
    EXPECT_FALSE(player.Update()) << name;
  }
  SetDataRoot(TestDataDir());
}

// The headless backend shows no one a video: a good one does not open there
// until decoding is asked for.
TEST(VideoPlayer, OnTheHeadlessBackendAVideoPlaysOnlyWhenDecodingIsAskedFor) {
  SetDataRoot(TestDataDir());
  CVideoPlayer player;
  EXPECT_EQ(player.Play("avi\\tarnwig.avi", 1, false), nullptr);
  EXPECT_FALSE(player.IsPlaying());
  const MediaDecoding decoding;
  EXPECT_NE(player.Play("avi\\tarnwig.avi", 1, false), nullptr);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(player.Update());
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// Image mode: every generated video plays to its length, and one frame of
// each is dumped for looking at.
TEST(VideoPlayer, TheGeneratedVideosPlayInImageModeToTheirLength) {
  const MediaDecoding decoding;
  SetDataRoot(TestDataDir());
  const struct {
    const char* name;
    u32 frames;
  } videos[] = {{"tarnwig", 60}, {"qzintro", 180}, {"good", 90}, {"bad", 90}};
  for (const auto& v : videos) {
    CVideoPlayer player;
    CImage* image = player.Play((std::string("avi\\") + v.name + ".avi").c_str(), 1, false);
    ASSERT_NE(image, nullptr) << v.name;
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
    u32 frames = 0;
    while (player.Update()) {
      if (++frames == v.frames / 2) {
        WriteFramePng(FrameDumpDir() / (std::string("video-") + v.name + ".png"),
                      reinterpret_cast<const u16*>(image->Row(0)), image->width, image->height,
                      image->rowStride);
      }
    }
    EXPECT_EQ(frames, v.frames) << v.name;
    EXPECT_FALSE(player.IsPlaying());
  }
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// A video whose sound outlasts its picture by half a second (the
// generator's "pages25", in one-second pages): the last frame stays while
// the sound plays on, and the video ends when the sound has been heard, as
// the headless device's clock tells.
TEST(VideoPlayer, AVideoEndsWhenItsSoundHasBeenHeard) {
  const MediaDecoding decoding;
  SetDataRoot(TestDataDir());
  const std::shared_ptr<os::AudioDevice> audio = os::AcquireAudioDevice();
  os::HeadlessAudioDevice* headless = os::CurrentHeadlessAudioDevice();
  ASSERT_NE(headless, nullptr);
  CVideoPlayer player;
  ASSERT_NE(player.Play("avi\\pages25.avi", 1, false), nullptr);
  u32 updates = 0;
  while (player.Update() && updates < 1000) ++updates;
  EXPECT_EQ(player.FramesShown(), 50u);
  // 50 frames of 40 ms, then the sound's last half second in steps of a
  // frame: 2.0, 2.04, ..., 2.48 s.
  EXPECT_EQ(updates, 50u + 13u);
  EXPECT_EQ(headless->FramesRendered(), 2520u * 441u / 10u);  // 2.52 s from the first frame
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(headless->Locked([](os::AudioMixer& mixer) { return mixer.HasStream(os::StreamSlot::kVideo); }));
}

// A screen smaller than the video: the picture is cut to the screen, centred.
class SmallScreenVideoTest : public ScreenTest {
 protected:
  void Configure(os::HeadlessDisplay& display) override { display.SetModes({{256, 192, 16}, {800, 600, 16}}); }

  // Plays the emblem in screen mode and shows its first frame on the front
  // image, which stays locked for the test to read: the pixel at (x, y).
  void ShowFirstFrame() {
    EXPECT_EQ(player_.Play("avi\\tarnwig.avi", 1, true), nullptr);
    ASSERT_TRUE(player_.IsPlaying());
    ASSERT_TRUE(player_.Update());
    pixels_ = GetDirectDraw()->Lock(screen_->GetFrontImage()->surface, &pitch_);
    ASSERT_NE(pixels_, nullptr);
  }
  u16 At(int x, int y) const { return reinterpret_cast<const u16*>(pixels_ + y * pitch_)[x]; }
  void TearDown() override {
    if (pixels_) GetDirectDraw()->Unlock(screen_->GetFrontImage()->surface);
    EXPECT_TRUE(player_.Close());
    EXPECT_FALSE(player_.IsPlaying());
    ScreenTest::TearDown();
  }

  CVideoPlayer player_;
  const u8* pixels_ = nullptr;
  i32 pitch_ = 0;
};

TEST_F(SmallScreenVideoTest, AVideoLargerThanTheScreenIsClipped) {
  const MediaDecoding decoding;
  ASSERT_TRUE(screen_->SetDisplayMode(256, 192, 16));
  ShowFirstFrame();
  // 640 x 480 centred on 256 x 192.
  EXPECT_EQ(player_.DestinationRect().left, -192);
  EXPECT_EQ(player_.DestinationRect().top, -144);
  const auto channels = [](u16 c) { return std::array<int, 3>{c >> 11, (c >> 5) & 63, c & 31}; };
  const auto near = [&](u16 a, u16 b) {
    const auto x = channels(a), y = channels(b);
    return std::abs(x[0] - y[0]) <= 2 && std::abs(x[1] - y[1]) <= 4 && std::abs(x[2] - y[2]) <= 2;
  };
  EXPECT_TRUE(near(At(0, 0), RgbTo16(24, 36, 88)));      // the emblem's field
  EXPECT_TRUE(near(At(128, 96), RgbTo16(140, 28, 36)));  // its tower, at the video's centre
  EXPECT_TRUE(near(At(255, 191), RgbTo16(24, 36, 88)));
}

// A video smaller than the screen is centred on it, black around: the closing
// videos of a game play on the 800 x 600 screen.
TEST_F(SmallScreenVideoTest, AVideoSmallerThanTheScreenIsCentredOnIt) {
  const MediaDecoding decoding;
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  screen_->GetFrontImage()->Fill(0);
  ShowFirstFrame();
  EXPECT_EQ(player_.DestinationRect().left, 80);
  EXPECT_EQ(player_.DestinationRect().top, 60);
  EXPECT_EQ(player_.DestinationRect().right, 720);
  EXPECT_EQ(player_.DestinationRect().bottom, 540);
  EXPECT_EQ(At(79, 59), 0);
  EXPECT_NE(At(80, 60), 0);
  EXPECT_NE(At(719, 539), 0);
  EXPECT_EQ(At(720, 540), 0);
}

}  // namespace
}  // namespace qz::test
