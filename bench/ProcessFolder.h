#pragma once
// The benchmarks' own temporary folders.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace qz::bench {

// A folder of this process's own under the temporary folder, made on the
// first call for the name and removed as the process ends, so that two runs
// of one benchmark at once (ctest's smoke run beside a developer's) never
// write into each other's.
inline std::filesystem::path ProcessFolder(const std::string& name) {
  struct Made {
    std::vector<std::filesystem::path> folders;
    ~Made() {
      std::error_code ignored;
      for (const std::filesystem::path& folder : folders) std::filesystem::remove_all(folder, ignored);
    }
  };
  static Made made;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  if (std::filesystem::create_directories(folder)) made.folders.push_back(folder);
  return folder;
}

}  // namespace qz::bench
