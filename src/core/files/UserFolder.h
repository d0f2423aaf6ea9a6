#pragma once
// The choice of the user folder (settings, saves, logs) when the game starts:
// the folder asked for, unless another copy of the game on this machine holds
// it; then the first free one of "<folder>2" … "<folder>9" beside it (the
// working folder's are "user2" … inside it). The folder chosen stays held
// while the program runs, so two copies never write into one folder.
#include <filesystem>

#include "core/Types.h"
#include "os/system/FileLock.h"

namespace qz {

struct UserFolderChoice {
  std::filesystem::path folder;
  // The folder asked for was held by another copy: folder is another one.
  bool moved = false;
  // No folder could be held (read-only, or all in use): folder is the one
  // asked for, shared or unlocked as before.
  bool unlocked = false;
};

// The folder a copy takes in place of the one asked for: number 1 is that
// folder, numbers from 2 on the ones beside it.
std::filesystem::path NumberedUserFolder(const std::filesystem::path& asked, u32 number);

// Takes the first folder that is free, holding it with lock.
UserFolderChoice ChooseUserFolder(const std::filesystem::path& asked, os::CFileLock& lock);

}  // namespace qz
