#include "app/shell/ShellHooks.h"

namespace qz {

StartupHooks& GetStartupHooks() {
  static StartupHooks hooks;
  return hooks;
}

ShutDownHooks& GetShutDownHooks() {
  static ShutDownHooks hooks;
  return hooks;
}

FrameHooks& GetFrameHooks() {
  static FrameHooks hooks;
  return hooks;
}

}  // namespace qz
