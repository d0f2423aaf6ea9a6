#include "core/app/InterfaceInstall.h"

#include "core/app/ShellHooks.h"
#include "ui/Button.h"
#include "ui/WindowFrame.h"

namespace qz {

void InstallInterfaceToolkit() {
  StartupHooks& start = GetStartupHooks();
  if (!start.loadButtonBarImages) start.loadButtonBarImages = &LoadButtonStyles;
  if (!start.buildFrameLineTable) start.buildFrameLineTable = &BuildFrameLineTable;
  if (!start.createWindowFrames) start.createWindowFrames = &CreateWindowFrames;
  ShutDownHooks& end = GetShutDownHooks();
  if (!end.freeButtonBarImages) end.freeButtonBarImages = &FreeButtonStyles;
  if (!end.releaseWindowFrames) end.releaseWindowFrames = &ReleaseWindowFrames;
  if (!end.freeFrameLineTable) end.freeFrameLineTable = &FreeFrameLineTable;
}

}  // namespace qz
