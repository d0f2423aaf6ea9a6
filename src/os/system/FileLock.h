#pragma once
// Locks that say another copy of the game is running on this machine: the
// system's advisory lock on a file, held while its holder lives and dropped
// by the system when the program ends, however it ends (nothing is left to
// clean up after a crash).
//
// A copy holds its user folder (the file "quinta.lock" in it), so a second
// copy can tell that the folder is in use; and it holds the first free copy
// number on its screen (files "quinta-UID-SCREEN-copyN.lock" in the user's
// runtime folder, else the system's temporary folder), which places its
// window where the first copy's is not. Copies on other screens (another X
// display) never meet and count apart.
#include <filesystem>
#include <string_view>

#include "os/Types.h"

namespace qz::os {

class CFileLock {
 public:
  enum class Result {
    kHeld,         // this holder has it now
    kInUse,        // another holder has it
    kUnavailable,  // the file cannot be made or locked (a read-only folder)
  };

  CFileLock() = default;
  ~CFileLock();
  CFileLock(const CFileLock&) = delete;
  CFileLock& operator=(const CFileLock&) = delete;

  // Creates the file when missing (never through a symbolic link) and tries
  // to lock it without waiting; drops what this holder held before.
  Result Take(const std::filesystem::path& file);
  void Release();
  bool Holds() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

// The lock file of a user folder.
inline constexpr const char* kUserFolderLockName = "quinta.lock";

// Creates the folder when missing and takes its lock file.
CFileLock::Result TakeFolder(const std::filesystem::path& folder, CFileLock& lock);

// The most copies the game tells apart on one machine.
inline constexpr u32 kMaxCopies = 9;

// The first copy number on the screen, 1 to kMaxCopies, whose lock file in
// folder no other copy holds, now held by lock; 1 when none can be taken.
// The screen is the display's name (":0"); its letters other than ASCII
// letters and digits are written as '_'.
u32 TakeCopyNumber(const std::filesystem::path& folder, std::string_view screen, CFileLock& lock);

// This program's copy number on the screen, taken at the first call and held
// until the program ends.
u32 ThisCopyNumber(std::string_view screen);

}  // namespace qz::os
