#include "app/install/FrontEndInstall.h"

#include <string>

#include "app/install/FillIfUnset.h"
#include "app/install/GameInstall.h"
#include "app/install/NetSessionInstall.h"
#include "app/shell/ScreenSteps.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/Startup.h"
#include "app/shell/WindowProc.h"
#include "core/base/Diagnostics.h"
#include "core/events/Router.h"
#include "core/time/GameClock.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndManager.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/net/PlayerNames.h"
#include "frontend/screens/EndOfGameScreens.h"
#include "frontend/screens/FrontEndScreen.h"
#include "game/ScenarioInfo.h"
#include "platform/pictures/Screen.h"

namespace qz {
namespace {

int OfferToFrontEnd(CQZEvent& event) { return FrontEndManager().HandleEvent(event); }

// Until the side bar takes the input slot, input reaches the front end
// while it shows and nothing otherwise.
int FrontEndInput(CQZEvent& event) { return FrontEndManager().IsShowing() ? OfferToFrontEnd(event) : kNotConsumed; }

void PrepareIntroReplay() {
  if (CScreen* screen = GetScreen()) screen->SetDisplayMode(640, 480, 16);
  // The clock stands still while the video plays; it is halted rather than
  // deleted, so that no tick count anybody holds goes back.
  if (CGameClock* clock = GameClock()) clock->HaltTimer();
  CallHook(GetShutDownHooks().deleteSoundManager);
  ClearBothBuffers();
}

void PlayIntroVideo() {
  if (const auto& play = GetFrameHooks().playVideo) play("avi\\qzintro.avi");
}

void FinishIntroReplay() {
  CGameClock* clock = GameClock();
  if (clock && !clock->RestartTimer(kClockIntervalMs)) ReportCritical("Fatal error: Could not initialize timer! ");
  RecreateSoundManager();
  if (CScreen* screen = GetScreen()) screen->ResetDisplay();
  CallHook(GetFrameHooks().reloadSidebarHeaderImages);
}

void ShowEndOfGameScreen() {
  const FrameHooks& frame = GetFrameHooks();
  const u32 local = AskHook<u32>(frame.localPlayerCountryId, 0u);
  const u32 winner = AskHook<u32>(frame.gameWinner, 0u);
  CFrontEndManager& manager = FrontEndManager();
  manager.CreateScreen(winner != 0 && winner == local ? screen_id::kWinner : screen_id::kLoser);
  if (auto* screen = dynamic_cast<CEndOfGameScreen*>(manager.CurrentScreen())) screen->CreateVictoryPointPanel(local);
}

void InstallFrameEntries() {
  FrameHooks& frame = GetFrameHooks();
  FillIfUnset(frame.isFrontEndShowing, [] { return FrontEndManager().IsShowing(); });
  FillIfUnset(frame.drawFrontEnd, [] { FrontEndManager().Draw(0); });
  FillIfUnset(frame.frontEndScreenId, [] {
    const CFrontEndScreen* screen = FrontEndManager().CurrentScreen();
    return screen ? static_cast<int>(screen->GetOwnId()) : -1;
  });
  FillIfUnset(frame.scenarioName, [] { return std::string(FrontEndManager().ScenarioName()); });
  FillIfUnset(frame.gameSeed, [] { return FrontEndManager().Seed(); });
  // Until the main interface takes over the end of a game, the winner or
  // loser screen shows the local country's panel, without a result line.
  FillIfUnset(frame.showEndOfGame, &ShowEndOfGameScreen);
}

void InstallFrontEndHooks() {
  FrontEndHooks& hooks = GetFrontEndHooks();
  hooks.quitProgram = [] { RequestQuit(0); };
  hooks.prepareIntroReplay = &PrepareIntroReplay;
  hooks.playIntroVideo = &PlayIntroVideo;
  hooks.finishIntroReplay = &FinishIntroReplay;
  hooks.setCreditsDisplay = [] {
    if (CScreen* screen = GetScreen()) screen->SetDisplayMode(640, 480, 16);
  };
  hooks.resetDisplay = [] {
    if (CScreen* screen = GetScreen()) screen->ResetDisplay();
  };
}

}  // namespace

void InstallFrontEnd() {
  InstallFrontEndScreens();
  InstallFrontEndHooks();
  InstallFrameEntries();
  InstallNetSession();
  FillIfUnset(GetStartupHooks().openFrontEnd, [] {
    // A development start plays its game at once: no main menu waits
    // behind it for the game's keys.
    if (!DevelopmentStartAsked()) FrontEndManager().CreateScreen(screen_id::kMainMenu);
  });
  FillIfUnset(GetShutDownHooks().deleteFrontEndScreen, [] { FrontEndManager().DeleteScreen(); });
  RouterHooks& router = GetRouterHooks();
  if (!router.frontEnd) router.frontEnd = &OfferToFrontEnd;
  if (!router.inputHandler) router.inputHandler = &FrontEndInput;
  ScreenHooks& screen = GetScreenHooks();
  if (!screen.freeFrontEndShadows) screen.freeFrontEndShadows = &FreeFrontEndShadows;
  ScenarioInfoHooks& header = GetScenarioInfoHooks();
  if (!header.networkPlayerName) header.networkPlayerName = [](u32 id) { return GetPlayerNameForCountry(id); };
}

}  // namespace qz
