#include "app/shell/MainLoop.h"

#include <cstdio>
#include <memory>

#include "app/shell/AppState.h"
#include "app/install/MediaHooks.h"
#include "app/shell/ScreenSteps.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/ShutDown.h"
#include "app/shell/WindowProc.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/input/Input.h"
#include "core/packets/PingEvent.h"
#include "core/time/GameClock.h"
#include "platform/drawables/DrawList.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"

namespace qz {
namespace {

constexpr const char* kWaitingFont = "gfx\\fonts\\garamond24bold.bmp";
constexpr u32 kPingIntervalTicks = 100;  // about 1.5 s
constexpr int kFirstLobbyScreen = 5;
constexpr int kLastLobbyScreen = 6;

FrameHooks& Hooks() { return GetFrameHooks(); }

bool FrontEndShowing() { return AskHook(Hooks().isFrontEndShowing, true); }
bool HasSession() { return AskHook(Hooks().hasNetSession, false); }
bool HasGameObject() { return AskHook(Hooks().hasGameObject, false); }
int FrontEndScreenId() { return AskHook(Hooks().frontEndScreenId, -1); }
bool GameStarted() {
  const auto started = GetRouterHooks().hasGameStarted;
  return started && started();
}

void StepClock() {
  if (CGameClock* clock = GameClock()) clock->Step();
}

void RouteTickLoop() { RouteNow(std::make_unique<CPlainEvent>(CQZEVT_TIMER_TICK_LOOP, IdAll)); }

// The picture shown while a new game is being made: the town, darkened in
// the middle, with "WAITING_FOR_PLAYERS" over it.
void ShowWaitingImage() {
  std::unique_ptr<CImage> image = ShowFullScreenPicture(kTownPicture);
  image->TintRect({100, 100, 700, 500}, 0.5, 0.5, 0.5);
  if (CBitmapFont* font = CFontCache::GetFont(kWaitingFont)) {
    font->DrawTextCentredShadow(TextDB().GetText("WAITING_FOR_PLAYERS"), 400, 300, image.get(), 0xFFFF);
  }
  App().waitingImage = std::move(image);
}

void BeginGame() {
  ShowWaitingImage();
  const std::string scenario = AskHook<std::string>(Hooks().scenarioName, std::string());
  char fileName[300];
  std::snprintf(fileName, sizeof fileName, "%s.qzg", scenario.c_str());
  CallHook(Hooks().deleteGameObject);
  if (Hooks().createGameObject) Hooks().createGameObject(fileName, AskHook<u32>(Hooks().gameSeed, 0u));
}

// The end of a game: its video, the end-of-game dialog (which opens the
// front end's winner or loser screen), and the game object goes.
void EndGame(u32 winner) {
  // The game's teardown empties the scheduler: what this machine said last,
  // the end it sends everybody among it, goes out first.
  GetScheduler().SendOutgoingPackets();
  CScreen* screen = GetScreen();
  const bool won = winner == AskHook<u32>(Hooks().localPlayerCountryId, 0u);
  if (screen) screen->SetDisplayMode(640, 480, 16);
  ClearBothBuffers();
  if (Hooks().playVideo) Hooks().playVideo(won ? "avi\\good.avi" : "avi\\bad.avi");
  if (screen) screen->ResetDisplay();
  CallHook(Hooks().reloadSidebarHeaderImages);
  CallHook(Hooks().showEndOfGame);
  CallHook(Hooks().deleteGameObject);
}

void KeepWaitingImage() {
  std::unique_ptr<CImage>& image = App().waitingImage;
  if (!image) return;
  const u32 winner = AskHook<u32>(Hooks().gameWinner, 0u);
  if (HasGameObject() && winner == 0 && GameStarted()) {
    image.reset();
  } else if (AskHook(Hooks().isMultiplayer, false) && !FrontEndShowing()) {
    if (CImage* back = GetScreenImage()) image->BlitAll(0, 0, back);
  } else {
    image.reset();
  }
}

// A counter reset below the last ping starts the interval again from 0.
bool SendPingWhenDue() {
  const u32 now = ClockTicks();
  u32& last = App().lastPingTick;
  if (now < last) {
    last = 0;
    return false;
  }
  if (now - last <= kPingIntervalTicks) return false;
  RouteEventRemoteNow(std::make_unique<CPingEvent>(AskHook<u32>(Hooks().localPlayerIndex, 0u)));
  last = now;
  return true;
}

bool CheckLag() {
  const CGameClock* clock = GameClock();
  const u32 atLastStep = clock ? clock->TicksAtLastStep() : 0;
  return Hooks().checkLag && Hooks().checkLag(atLastStep, ClockTicks());
}

void KeepAlive() {
  SendPingWhenDue();
  if (CheckLag()) {
    if (!App().lagDialogShown) CallHook(Hooks().showLagDialog);
    App().lagDialogShown = true;
  } else if (App().lagDialogShown) {
    CallHook(Hooks().endLagDialog);
    App().lagDialogShown = false;
  }
}

void DrawDrawList() {
  if (CDrawList* list = GetDrawList()) list->DrawAll();
}

void RunFrame() {
  const FrameHooks& hooks = Hooks();
  if (AskHook(hooks.isVideoPlaying, false) && hooks.updateVideo) hooks.updateVideo();
  if (FrontEndShowing()) {
    // While the waiting picture stands, no frame runs.
    if (App().waitingImage) return;
    FrontEndFrame();
    App().started = false;
    return;
  }
  if (!App().started) BeginGame();
  GameFrame();
  App().started = true;
}

}  // namespace

bool MainLoopPass() {
  PumpAllMessages();
  if (HasSession()) CallHook(Hooks().receiveAll);
  CAppState& app = App();
  if (app.active && !app.quitRequested && !app.shutDown) RunFrame();
  return !app.quitRequested;
}

int RunMainLoop() {
  CallHook(GetStartupHooks().onEnterMainLoop);
  while (MainLoopPass()) {
  }
  ShutDown();
  return App().quitCode;
}

void GameFrame() {
  CAppState& app = App();
  if (app.inFrame) return;
  app.inFrame = 1;
  const FrameHooks& hooks = Hooks();

  StepClock();
  StepSoundPatterns();
  if (HasSession()) CallHook(hooks.runStartHandshake);
  PollCursor();
  GetScheduler().RouteInputEvents();
  GetScheduler().PumpDueEvents();
  if (HasSession()) CallHook(hooks.runStartHandshake);
  if (AskHook(hooks.wantsProvinceShading, false)) CallHook(hooks.updateProvinceShading);

  // A frame whose drawing is held has nothing new to show either.
  const bool drawingHeld = AskHook(hooks.isDrawingHeld, false);
  if (!FrontEndShowing() && GameStarted() && !drawingHeld) {
    DrawDrawList();
    CallHook(hooks.drawConsole);
  }
  if (const u32 winner = AskHook<u32>(hooks.gameWinner, 0u); winner != 0 && HasGameObject()) EndGame(winner);
  KeepWaitingImage();
  if (!drawingHeld) PresentFrame();

  if (HasSession() && IsNetworked() && FrontEndScreenId() < 0) KeepAlive();
  GetScheduler().SendOutgoingPackets();
  RouteTickLoop();
  if (HasGameObject()) CallHook(hooks.runPendingSaveLoad);
  app.inFrame = 0;
}

void FrontEndFrame() {
  PollCursor();
  GetScheduler().RouteInputEvents();
  RouteTickLoop();
  StepClock();
  // Every due event, but not without end: a handler that posts again at
  // once (a peer's ping answered with a ping) must not hold the front end.
  GetScheduler().RouteDueUpTo(kPumpEventLimit);
  CallHook(Hooks().drawFrontEnd);
  DrawDrawList();
  PresentFrame();
  const int screen = FrontEndScreenId();
  if (HasSession() && IsNetworked() && screen >= kFirstLobbyScreen && screen <= kLastLobbyScreen) {
    // The lag check runs after a ping only, and its answer is not used.
    if (SendPingWhenDue()) CheckLag();
  }
  GetScheduler().SendOutgoingPackets();
  if (HasSession()) CallHook(Hooks().flushSends);
}

}  // namespace qz
