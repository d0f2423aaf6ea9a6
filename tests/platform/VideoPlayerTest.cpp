#include "platform/VideoPlayer.h"

#include <gtest/gtest.h>

#include "core/DataPath.h"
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
