#include "app/install/InterfaceInstall.h"

#include <array>

#include "app/shell/ShellHooks.h"
#include "country/object/CountryPredicates.h"
#include "platform/drawables/StatusBar.h"
#include "platform/pictures/SharedPalettes.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {
namespace {

// The status bars' level colours and the countries' map colours, as
// indexes of the status palette that start-up has just loaded.
void PickStatusColours() {
  const CPalette* palette = GetSharedPalettes().statusBar;
  if (!palette) return;
  std::array<Rgb8, kStatusCountryColours> colours{};
  for (u32 id = 0; id < colours.size(); ++id) {
    const u32 rgb = GetCountryColor(id);
    colours[id] = {static_cast<u8>(rgb), static_cast<u8>(rgb >> 8), static_cast<u8>(rgb >> 16)};
  }
  PrepareStatusColours(*palette, colours.data(), static_cast<int>(colours.size()));
}

void LoadButtonBarsAndStatusColours() {
  LoadButtonStyles();
  PickStatusColours();
}

}  // namespace

void InstallInterfaceToolkit() {
  StartupHooks& start = GetStartupHooks();
  if (!start.loadButtonBarImages) start.loadButtonBarImages = &LoadButtonBarsAndStatusColours;
  if (!start.buildFrameLineTable) start.buildFrameLineTable = &BuildFrameLineTable;
  if (!start.createWindowFrames) start.createWindowFrames = &CreateWindowFrames;
  ShutDownHooks& end = GetShutDownHooks();
  if (!end.freeButtonBarImages) end.freeButtonBarImages = &FreeButtonStyles;
  if (!end.releaseWindowFrames) end.releaseWindowFrames = &ReleaseWindowFrames;
  if (!end.freeFrameLineTable) end.freeFrameLineTable = &FreeFrameLineTable;
}

}  // namespace qz
