#pragma once
// A private folder below /dev/shm (else the system's temporary folder) for
// one fuzzing process, for targets whose code under test reads files by
// name. It is removed when the process ends normally. WriteFileBytes puts an
// input where the code under test looks for it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace qz::fuzz {

class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    // A memory file system where there is one: targets write files for
    // every input, and a disk would make the writes the slowest part.
    std::error_code shm;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", shm)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    for (int i = 0; i < 100000; ++i) {
      std::filesystem::path candidate = base / ("qz-fuzz-" + name + "-" + std::to_string(i));
      std::error_code ec;
      if (std::filesystem::create_directory(candidate, ec)) {
        path_ = candidate;
        return;
      }
    }
    std::abort();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Replaces the file at path with the bytes given, creating its folders.
inline void WriteFileBytes(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace qz::fuzz
