#include "core/files/UserFolder.h"

#include <string>

namespace qz {
namespace fs = std::filesystem;

fs::path NumberedUserFolder(const fs::path& asked, u32 number) {
  if (number <= 1) return asked;
  fs::path base = asked.lexically_normal();
  if (!base.empty() && !base.has_filename()) base = base.parent_path();  // "out/user/"
  const std::string name = base.filename().string();
  const std::string suffix = std::to_string(number);
  if (name.empty() || name == "." || name == "..") return base / ("user" + suffix);
  return base.parent_path() / (name + suffix);
}

UserFolderChoice ChooseUserFolder(const fs::path& asked, os::CFileLock& lock) {
  const fs::path first = asked.empty() ? fs::path(".") : asked;
  for (u32 number = 1; number <= os::kMaxCopies; ++number) {
    const fs::path folder = NumberedUserFolder(first, number);
    const os::CFileLock::Result result = os::TakeFolder(folder, lock);
    if (result == os::CFileLock::Result::kHeld) return {folder, number > 1, false};
    // A folder that cannot be locked is used as it always was.
    if (result == os::CFileLock::Result::kUnavailable && number == 1) return {first, false, true};
  }
  lock.Release();
  return {first, false, true};
}

}  // namespace qz
