// The locks by which copies of the game on one machine tell each other apart:
// a lock file held by one holder at a time, and the first free copy number.
#include "os/system/FileLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace qz::os {
namespace {

namespace fs = std::filesystem;

TEST(FileLockTest, OneHolderAtATime) {
  test::TempDir dir;
  const fs::path file = dir.Path() / "a.lock";
  CFileLock first, second;
  EXPECT_EQ(first.Take(file), CFileLock::Result::kHeld);
  EXPECT_EQ(second.Take(file), CFileLock::Result::kInUse);
  EXPECT_FALSE(second.Holds());
  first.Release();
  EXPECT_EQ(second.Take(file), CFileLock::Result::kHeld);
}

TEST(FileLockTest, AMissingFolderOrALinkIsNoLock) {
  test::TempDir dir;
  CFileLock lock;
  EXPECT_EQ(lock.Take(dir.Path() / "missing" / "a.lock"), CFileLock::Result::kUnavailable);
  fs::create_symlink(dir.Path() / "target", dir.Path() / "link.lock");
  EXPECT_EQ(lock.Take(dir.Path() / "link.lock"), CFileLock::Result::kUnavailable);
  EXPECT_FALSE(fs::exists(dir.Path() / "target")) << "nothing is made through a link";
}

TEST(FileLockTest, CopyNumbersAreTheFirstFreeOnTheirScreen) {
  test::TempDir dir;
  CFileLock one, two, three, elsewhere;
  EXPECT_EQ(TakeCopyNumber(dir.Path(), ":7", one), 1u);
  EXPECT_EQ(TakeCopyNumber(dir.Path(), ":7", two), 2u);
  EXPECT_EQ(TakeCopyNumber(dir.Path(), ":8", elsewhere), 1u) << "another display counts apart";
  one.Release();
  EXPECT_EQ(TakeCopyNumber(dir.Path(), ":7", three), 1u);
  EXPECT_TRUE(two.Holds());
  int second = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    second += name.rfind("quinta-", 0) == 0 && name.ends_with("-_7-copy2.lock") ? 1 : 0;
  }
  EXPECT_EQ(second, 1) << "the display's name written safely";
}

TEST(FileLockTest, WithoutAFolderTheCopyIsTheFirst) {
  test::TempDir dir;
  CFileLock lock;
  EXPECT_EQ(TakeCopyNumber(dir.Path() / "missing", ":0", lock), 1u);
  EXPECT_FALSE(lock.Holds());
}

}  // namespace
}  // namespace qz::os
