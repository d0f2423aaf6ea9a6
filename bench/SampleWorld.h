#pragma once
// The sample world the benchmarks read: $QZ_TEST_DATA, else generated once
// into a temporary folder by the generator (QZ_WORLDGEN_EXE).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProcessFolder.h"

namespace qz::bench {

inline const std::filesystem::path& SampleWorld(const char* folder) {
  static const std::filesystem::path root = [folder] {
    if (const char* env = std::getenv("QZ_TEST_DATA")) return std::filesystem::path(env);
    const std::filesystem::path out = ProcessFolder(folder);
    const std::string command = std::string("\"") + QZ_WORLDGEN_EXE + "\" \"" + out.string() + "\" > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) std::abort();
    return out;
  }();
  return root;
}

}  // namespace qz::bench
