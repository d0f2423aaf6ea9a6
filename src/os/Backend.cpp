#include "os/Backend.h"

#include <cstdlib>
#include <string_view>

namespace qz::os {

bool HeadlessBackendChosen() {
  for (const char* name : {"QUINTA_BACKEND", "QZ_BACKEND"}) {
    const char* value = std::getenv(name);
    if (value && std::string_view(value) == "headless") return true;
  }
  return false;
}

}  // namespace qz::os
