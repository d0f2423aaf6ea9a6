// The game's entry point. The start-up sequence grows with each subsystem.
#include <cstdlib>
#include <filesystem>

#include "core/DataPath.h"

int main(int, char**) {
  const char* data = std::getenv("QZ_DATA");
  qz::SetDataRoot(data ? std::filesystem::path(data) : std::filesystem::path("data"));
  return 0;
}
