// The user folder a copy of the game takes: the one asked for while it is
// free, the next free one beside it while other copies hold it, and the one
// asked for, unlocked, when it cannot be locked at all.
#include "core/files/UserFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "support/TestSupport.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using os::CFileLock;

TEST(UserFolderTest, NumberedFoldersStandBesideTheOneAskedFor) {
  struct Case {
    const char* asked;
    u32 number;
    const char* expected;
  };
  const Case cases[] = {
      {"out/user", 1, "out/user"},
      {"out/user", 2, "out/user2"},
      {"out/user/", 3, "out/user3"},
      {"/home/ann/quinta", 9, "/home/ann/quinta9"},
      {".", 1, "."},
      {".", 2, "user2"},
      {"", 2, "user2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberedUserFolder(c.asked, c.number).lexically_normal(), fs::path(c.expected).lexically_normal())
        << c.asked << " " << c.number;
  }
}

TEST(UserFolderTest, AFreeFolderIsTakenAndHeld) {
  test::TempDir dir;
  const fs::path asked = dir.Path() / "user";
  CFileLock lock;
  const UserFolderChoice choice = ChooseUserFolder(asked, lock);
  EXPECT_EQ(choice.folder, asked);
  EXPECT_FALSE(choice.moved);
  EXPECT_FALSE(choice.unlocked);
  EXPECT_TRUE(fs::is_directory(asked)) << "made when missing";
  EXPECT_TRUE(lock.Holds());
  CFileLock other;
  EXPECT_EQ(other.Take(asked / os::kUserFolderLockName), CFileLock::Result::kInUse);
}

TEST(UserFolderTest, LaterCopiesTakeTheNextFreeFolders) {
  test::TempDir dir;
  const fs::path asked = dir.Path() / "user";
  CFileLock first, second, third;
  EXPECT_EQ(ChooseUserFolder(asked, first).folder, asked);
  const UserFolderChoice two = ChooseUserFolder(asked, second);
  EXPECT_EQ(two.folder, dir.Path() / "user2");
  EXPECT_TRUE(two.moved);
  EXPECT_EQ(ChooseUserFolder(asked, third).folder, dir.Path() / "user3");
  // The first copy ends: its folder is free for the next one.
  first.Release();
  CFileLock fourth;
  const UserFolderChoice again = ChooseUserFolder(asked, fourth);
  EXPECT_EQ(again.folder, asked);
  EXPECT_FALSE(again.moved);
}

TEST(UserFolderTest, AFolderThatCannotBeLockedIsUsedAsBefore) {
  test::TempDir dir;
  const fs::path asked = dir.Path() / "file";
  std::ofstream(asked) << "not a folder";
  CFileLock lock;
  const UserFolderChoice choice = ChooseUserFolder(asked, lock);
  EXPECT_EQ(choice.folder, asked);
  EXPECT_TRUE(choice.unlocked);
  EXPECT_FALSE(lock.Holds());
}

TEST(UserFolderTest, WithEveryFolderHeldTheOneAskedForIsShared) {
  test::TempDir dir;
  const fs::path asked = dir.Path() / "user";
  std::vector<std::unique_ptr<CFileLock>> held;
  for (u32 n = 1; n <= os::kMaxCopies; ++n) {
    held.push_back(std::make_unique<CFileLock>());
    ASSERT_EQ(ChooseUserFolder(asked, *held.back()).folder, NumberedUserFolder(asked, n));
  }
  CFileLock last;
  const UserFolderChoice choice = ChooseUserFolder(asked, last);
  EXPECT_EQ(choice.folder, asked);
  EXPECT_TRUE(choice.unlocked);
  EXPECT_FALSE(last.Holds());
}

}  // namespace
}  // namespace qz
