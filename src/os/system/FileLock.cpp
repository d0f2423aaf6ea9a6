#include "os/system/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace qz::os {
namespace fs = std::filesystem;

CFileLock::~CFileLock() { Release(); }

void CFileLock::Release() {
  if (descriptor_ < 0) return;
  ::close(descriptor_);
  descriptor_ = -1;
}

CFileLock::Result CFileLock::Take(const fs::path& file) {
  Release();
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return Result::kUnavailable;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const bool inUse = errno == EWOULDBLOCK;
    ::close(descriptor);
    return inUse ? Result::kInUse : Result::kUnavailable;
  }
  descriptor_ = descriptor;
  return Result::kHeld;
}

CFileLock::Result TakeFolder(const fs::path& folder, CFileLock& lock) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) return CFileLock::Result::kUnavailable;
  return lock.Take(folder / kUserFolderLockName);
}

u32 TakeCopyNumber(const fs::path& folder, std::string_view screen, CFileLock& lock) {
  std::string stem = "quinta-" + std::to_string(::getuid()) + "-";
  for (const char c : screen) stem += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  stem += "-copy";
  for (u32 number = 1; number <= kMaxCopies; ++number) {
    const CFileLock::Result result = lock.Take(folder / (stem + std::to_string(number) + ".lock"));
    if (result == CFileLock::Result::kHeld) return number;
    if (result == CFileLock::Result::kUnavailable) return 1;
  }
  return 1;
}

u32 ThisCopyNumber(std::string_view screen) {
  static CFileLock lock;
  static const u32 number = [screen] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    const fs::path folder = runtime != nullptr && *runtime != '\0' && fs::is_directory(runtime, error)
                                ? fs::path(runtime)
                                : fs::temp_directory_path(error);
    return folder.empty() ? 1u : TakeCopyNumber(folder, screen, lock);
  }();
  return number;
}

}  // namespace qz::os
