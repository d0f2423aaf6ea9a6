#include "platform/VideoPlayer.h"

#include <gtest/gtest.h>

#include "core/DataPath.h"
#include "platform/Image.h"
#include "support/FramePng.h"
#include "support/TestSupport.h"

namespace qz::test {
namespace {

TEST(VideoPlayer, MissingOrForeignFilesReturnAtOnce) {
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

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// Image mode: every generated video plays to its length, and one frame of
// each is dumped for looking at.
TEST(VideoPlayer, TheGeneratedVideosPlayInImageModeToTheirLength) {
  SetDataRoot(TestDataDir());
  const struct {
    const char* name;
    u32 frames;
  } videos[] = {{"tarnwig", 60}, {"qzintro", 180}, {"good", 90}, {"bad", 90}};
  for (const auto& v : videos) {
    CVideoPlayer player;
    CImage* image = player.Play((std::string("avi\\") + v.name + ".avi").c_str(), 1, false);
    ASSERT_NE(image, nullptr) << v.name;
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 240);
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
