#include "app/shell/ShutDown.h"

#include <functional>

#include "app/shell/AppState.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/StartupFonts.h"
#include "app/shell/WindowProc.h"
#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "core/time/GameClock.h"
#include "os/display/DisplayDevice.h"
#include "platform/drawables/DrawList.h"
#include "platform/drawables/LoadingBar.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SharedPalettes.h"
#include "platform/pictures/SurfaceImage.h"
#include "platform/sprites/SpriteLibrary.h"

namespace qz {
namespace {

template <std::function<void()> ShutDownHooks::*Hook>
void ShutDownHookStep() {
  CallHook(GetShutDownHooks().*Hook);
}

void SaveSettings() {
  std::unique_ptr<CSettingsFile>& settings = App().settings;
  if (!settings) return;
  settings->Save();
  SetSettingsFile(nullptr);
  settings.reset();
}

void DeleteGameObjectThroughHook() { CallHook(GetFrameHooks().deleteGameObject); }

void FreeFrontEndScreenAndShadows() {
  CallHook(GetShutDownHooks().deleteFrontEndScreen);
  if (const auto free = GetScreenHooks().freeFrontEndShadows) free();
}

// The loading bar and the waiting image draw into the display: they go
// before it, whatever interrupted the run.
void DeleteDrawList() {
  GetRouterHooks().drawListOffer = nullptr;
  SetDrawList(nullptr);
  App().drawList.reset();
}

// The netlog mutex is a static that lives as long as the process, so there
// is nothing to close; the step keeps its place after the font cache.
void CloseNetlogMutex() {}

void DeleteDisplay() {
  App().loadingBar.reset();
  App().waitingImage.reset();
  GetSharedPalettes() = {};
  App().screen.reset();
  App().pendingDisplay.reset();
  // The window goes with the display that made it.
  DisconnectWindow();
}

// The global state's tables, then the sprite library.
void FreeGlobalState() {
  ShutDownHookStep<&ShutDownHooks::freeGlobalStateTables>();
  FreeSpriteLibrary();
}

}  // namespace

const std::vector<ShutDownStep>& ShutDownSteps() {
  static const std::vector<ShutDownStep> steps = {
      {"game clock", [] { CGameClock::Stop(); }},
      {"settings", &SaveSettings},
      {"game object", &DeleteGameObjectThroughHook},
      {"cd music", &ShutDownHookStep<&ShutDownHooks::deleteCdAudioPlayer>},
      {"music selector", &ShutDownHookStep<&ShutDownHooks::freeMusicSelector>},
      {"interface overlay", &ShutDownHookStep<&ShutDownHooks::deleteInterfaceOverlay>},
      {"version probe", &ShutDownHookStep<&ShutDownHooks::deleteVersionProbe>},
      {"video player", &ShutDownHookStep<&ShutDownHooks::deleteVideoPlayer>},
      {"message log", &ShutDownHookStep<&ShutDownHooks::deleteMessageLog>},
      {"button bar pictures", &ShutDownHookStep<&ShutDownHooks::freeButtonBarImages>},
      {"sound manager", &ShutDownHookStep<&ShutDownHooks::deleteSoundManager>},
      {"console", &ShutDownHookStep<&ShutDownHooks::deleteConsole>},
      {"map view", &ShutDownHookStep<&ShutDownHooks::releaseMapView>},
      {"side bar", &ShutDownHookStep<&ShutDownHooks::deleteSidebar>},
      {"window frames", &ShutDownHookStep<&ShutDownHooks::releaseWindowFrames>},
      {"historical monarchs", &ShutDownHookStep<&ShutDownHooks::freeHistoricalMonarchs>},
      {"missions", &ShutDownHookStep<&ShutDownHooks::freeMissions>},
      {"front-end shadows", &FreeFrontEndScreenAndShadows},
      {"frame line table", &ShutDownHookStep<&ShutDownHooks::freeFrameLineTable>},
      {"draw list", &DeleteDrawList},
      {"global state", &FreeGlobalState},
      {"display", &DeleteDisplay},
      {"keyboard", &ShutDownHookStep<&ShutDownHooks::deleteKeyboard>},
      {"network session", &ShutDownHookStep<&ShutDownHooks::closeNetSession>},
      {"combat tables", &ShutDownHookStep<&ShutDownHooks::freeCombatTables>},
      {"placeholder image", [] { App().placeholder.reset(); }},
      {"shared images", [] { FreeSharedImageCache(); }},
      {"font cache", [] { DeleteFontCache(); }},
      {"netlog mutex", &CloseNetlogMutex},
  };
  return steps;
}

void ShutDown() {
  if (App().shutDown) return;
  App().shutDown = 1;
  for (const ShutDownStep& step : ShutDownSteps()) {
    if (const auto& observe = GetShutDownHooks().onStep) observe(step.name);
    step.run();
  }
}

}  // namespace qz
