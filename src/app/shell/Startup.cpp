#include "app/shell/Startup.h"

#include <cstdio>
#include <string_view>

#include "app/install/GameInstall.h"
#include "app/install/InterfaceInstall.h"
#include "app/shell/MainLoop.h"
#include "app/shell/ScreenSteps.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/ShutDown.h"
#include "app/shell/StartupFonts.h"
#include "app/shell/WindowProc.h"
#include "core/base/Diagnostics.h"
#include "core/base/SineTables.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/files/NameTree.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/input/Input.h"
#include "core/keywords/KeywordTable.h"
#include "core/packets/Packet.h"
#include "core/time/GameClock.h"
#include "os/display/DisplayDevice.h"
#include "os/display/MessageBox.h"
#include "os/display/Window.h"
#include "os/system/Backend.h"
#include "os/system/OpenFile.h"
#include "os/system/TickSource.h"
#include "platform/drawables/DrawList.h"
#include "platform/drawables/LoadingBar.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SharedPalettes.h"
#include "platform/pictures/SurfaceImage.h"
#include "world/map/WorldMap.h"
#include "world/provinces/ProvinceTable.h"
#include "world/view/MapSprites.h"
#include "world/view/ProvinceSprite.h"

namespace qz {
namespace {

constexpr const char* kWindowTitle = "Quinta Zenithorium";
constexpr const char* kSelectCursor = "gfx\\interface\\cursor_select.bmp";
constexpr i32 kLoadingBarPriority = 300;
constexpr u32 kFirstCdTrack = 2;

StepResult GoOn() { return StepResult::kGoOn; }

// A step that cannot end the program.
template <void (*Step)()>
StepResult Always() {
  Step();
  return GoOn();
}

// The step of a later subsystem: its hook, when it is set.
template <std::function<void()> StartupHooks::*Hook>
void StartupHookStep() {
  CallHook(GetStartupHooks().*Hook);
}

// --- files and tables ------------------------------------------------------------

// Packet sends and packet conversions take it; it lives for the whole run.
void CreateNetlogMutex() { NetlogMutex(); }

// Created empty, and left empty: the game writes no logs.
void CreateLogFiles() {
  for (const char* name : {"log.txt", "debug.txt", "netlog.txt"}) {
    const std::filesystem::path path = UserPath(name);
    if (path.empty()) continue;
    if (std::FILE* file = os::OpenRegularFile(path, "wb").stream) std::fclose(file);
  }
}

void CreateSettings() {
  App().settings = std::make_unique<CSettingsFile>();
  SetSettingsFile(App().settings.get());
  App().settings->Load();
}

// A missing file is reported by the reader; start-up goes on.
void LoadTexts() { TextDB().Load(0); }

// --- window and display ----------------------------------------------------------

StepResult OpenWindow() { return CreateMainWindow() ? GoOn() : StepResult::kFailed; }

StepResult CreateDisplay() {
  App().screen = std::make_unique<CScreen>(std::move(App().pendingDisplay));
  return GoOn();
}

StepResult SetVideoMode() {
  if (App().screen->SetDisplayMode(640, 480, 16)) return GoOn();
  ReportCritical("Fatal error: Could not initialize Video for Fmv!\n");
  return StepResult::kEndAfterShutDown;
}

void PlayVideoThroughHook(const char* fileName) {
  if (const auto& play = GetFrameHooks().playVideo) play(fileName);
}

void PlayOpeningVideos() {
  // A development start begins the game at once.
  if (DevelopmentStartAsked()) return;
  ClearBothBuffers();
  PlayVideoThroughHook("avi\\tarnwig.avi");
  ClearBothBuffers();
  PlayVideoThroughHook("avi\\qzintro.avi");
  DebugTrace("avi played\n");
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return CNameTree::CompareNoCase(a, b) == 0; }

void StartCdMusic() {
  const std::string& line = App().options.commandLine;
  App().musicDisabled = !line.empty() && EqualsNoCase(line, "nomusic");
  const StartupHooks& hooks = GetStartupHooks();
  CallHook(hooks.createCdAudioPlayer);
  if (hooks.playCdTrack) hooks.playCdTrack(kFirstCdTrack);
}

StepResult SetGameMode() {
  if (App().screen->SetDisplayMode(800, 600, 16)) return GoOn();
  ReportCritical("Fatal error: Could not initialize Video!\n");
  return StepResult::kEndAfterShutDown;
}

void CreatePlaceholder() {
  if (CImage* back = GetScreenImage()) back->Fill(0);
  App().placeholder.reset(CSurfaceImage::CreatePlaceholder());
}

void ShowTownPicture() { ShowFullScreenPicture(kTownPicture); }

void CreateLoadingBar() {
  App().loadingBar = std::make_unique<CLoadingBar>(kLoadingBarPriority);
  App().loadingBar->Load();
}

// --- "INIT_SOUND" ----------------------------------------------------------------

// The sound effects by slot; one file may fill several slots.
constexpr const char* kSoundEffects[] = {
    "if_click",          "if_close",        "if_dragover",     "if_blip",           "if_blip",
    "if_click",          "if_click",        "if_move_art",     "if_move_navy",      "if_assault",
    "if_build_structure", "if_build_navy",  "if_done_army",    "if_done_navy",      "if_disband_army",
    "if_disband_navy",   "land_cheer",      "land_death",      "sea_cheer",         "sea_death",
    "land_cannon1",      "land_cannon2",    "land_cannon3",    "if_done_army",      "if_done_army",
    "land_cannon2",      "sea_cannon2",     "land_sword1",     "land_sword2",       "land_sword3",
    "land_musket1",      "land_musket2",    "land_musket3",    "land_cannon1",      "land_cannon2",
    "land_cannon3",      "sea_cannon1",     "sea_cannon2",     "sea_cannon3",       "if_tb_merchant",
    "if_revolt2",        "if_event",        "if_random1",      "if_random2",        "if_war",
    "if_booh",           "if_random1",      "if_random2",      "if_event",          "if_booh",
    "sea_init",          "if_explore",      "if_eyr_init",     "if_tb_colonist",    "if_tb_diplomat",
    "if_tb_trade",       "if_nope",         "if_done_structure", "if_GIM_failure",  "if_done_structure",
    "if_done_structure", "if_GIM_success",  "if_GIM_failure",
};
static_assert(std::size(kSoundEffects) == 63);

void LoadSoundEffects() {
  const auto& load = GetStartupHooks().loadSoundEffect;
  if (!load) return;
  for (u32 slot = 0; slot < std::size(kSoundEffects); ++slot) {
    const std::string file = std::string("sfx\\wave\\") + kSoundEffects[slot] + ".wav";
    load(slot, file.c_str());
  }
}

void SetEffectVolume() {
  const auto& set = GetStartupHooks().setEffectVolume;
  if (set && SettingsFile()) set(SettingsFile()->Word(kWordEffectVolume));
}

// --- "INIT_INTERFACE" ------------------------------------------------------------

void LoadSharedPalettes() {
  SharedPalettes& shared = GetSharedPalettes();
  shared.arrows = GetPalette("arrows.act");
  shared.statusBar = GetPalette("statusbar.act");
  shared.blob = GetPalette("blob.bmp");
  GetPalette("cred_backgroundpic_palette.bmp");
}

int OfferToTheDrawList(CQZEvent& event) {
  CDrawList* list = GetDrawList();
  return list ? list->OfferEvent(event) : kNotConsumed;
}

void CreateDrawList() {
  App().drawList = std::make_unique<CDrawList>();
  SetDrawList(App().drawList.get());
  GetRouterHooks().drawListOffer = &OfferToTheDrawList;
}

void SelectCursor() {
  CScreen& screen = *App().screen;
  screen.SetCursorIndex(screen.AddCursorImage(kSelectCursor));
}

// --- clock, map, front end -------------------------------------------------------

void StartClock() {
  const auto& make = App().options.makeTickSource;
  const bool started = make ? CGameClock::Start(kClockIntervalMs, make()) : CGameClock::Start(kClockIntervalMs);
  if (!started) {
    ReportCritical("Fatal error: Could not initialize timer! ");
    ReportCritical("Fatal error: Could not initialize timer! ");
  }
}

// The map creates the province records through the province table; the
// first of their sprite sets builds the sprite library. Reports "Map init
// failed" itself; start-up goes on.
void LoadMap() {
  InstallMapSprites();
  GetProvinceSpriteHooks().isFrontEndShowing = [] { return AskHook(GetFrameHooks().isFrontEndShowing, true); };
  InstallProvinceTable();
  InitWorldMap();
}

void RemoveLoadingBar() {
  App().loadingBar.reset();
}

void ShowPhase(const StartupStep& step) {
  CLoadingBar* bar = App().loadingBar.get();
  if (!bar) return;
  bar->percent = step.phasePercent;
  bar->SetText(TextDB().GetText(step.name));
  bar->Draw(0);
}

// Table entries: a step that always goes on, a step of a later subsystem,
// a loading-bar phase.
template <void (*Step)()>
StartupStep Plain(const char* name) {
  return {name, -1, &Always<Step>};
}
template <std::function<void()> StartupHooks::*Hook>
StartupStep Hooked(const char* name) {
  return {name, -1, &Always<&StartupHookStep<Hook>>};
}
StartupStep Phase(const char* key, i32 percent) { return {key, percent, nullptr}; }

}  // namespace

const std::vector<StartupStep>& StartupSteps() {
  static const std::vector<StartupStep> steps = {
      Hooked<&StartupHooks::loadMissions>("missions"),
      Hooked<&StartupHooks::computeDataChecksum>("data checksum"),
      Plain<&CreateNetlogMutex>("netlog mutex"),
      Plain<&CreateLogFiles>("log files"),
      Plain<&CreateSettings>("settings"),
      Hooked<&StartupHooks::loadTerrainTypes>("terrain types"),
      Plain<&BuildSineTables>("sine tables"),
      Plain<&BuildBlendTables>("blend tables"),
      Plain<&LoadTexts>("text database"),
      Plain<&FillKeywordMap>("keyword map"),
      Hooked<&StartupHooks::loadRandomLeaders>("random leaders"),
      Hooked<&StartupHooks::loadUnitNames>("unit names"),
      Hooked<&StartupHooks::loadColonyNames>("colony names"),
      Hooked<&StartupHooks::createCombatTables>("combat tables"),
      Hooked<&StartupHooks::loadHistoricalMonarchs>("historical monarchs"),
      {"window", -1, &OpenWindow},
      {"display", -1, &CreateDisplay},
      Hooked<&StartupHooks::createVideoPlayer>("video player"),
      Hooked<&StartupHooks::createKeyboard>("keyboard"),
      Hooked<&StartupHooks::findCdDrive>("cd drive"),
      {"video mode", -1, &SetVideoMode},
      Plain<&PlayOpeningVideos>("opening videos"),
      Plain<&StartCdMusic>("cd music"),
      {"game mode", -1, &SetGameMode},
      Plain<&CreatePlaceholder>("placeholder image"),
      Plain<&CreateFontCache>("font cache"),
      Plain<&LoadStartupFonts>("fonts"),
      Plain<&ShowTownPicture>("town picture"),
      Hooked<&StartupHooks::createEventFlagStore>("event-flag store"),
      Plain<&CreateLoadingBar>("loading bar"),
      Phase("INIT_SOUND", 22),
      Hooked<&StartupHooks::createVersionProbe>("version probe"),
      Hooked<&StartupHooks::createSoundManager>("sound manager"),
      Plain<&LoadSoundEffects>("sound effects"),
      Plain<&SetEffectVolume>("effect volume"),
      Hooked<&StartupHooks::createMusicSelector>("music selector"),
      Hooked<&StartupHooks::createNetSession>("network session"),
      Hooked<&StartupHooks::loadDiplomaticMatrix>("diplomatic matrix"),
      Phase("INIT_INTERFACE", 44),
      Plain<&LoadSharedPalettes>("palettes"),
      Hooked<&StartupHooks::loadButtonBarImages>("button bar pictures"),
      Hooked<&StartupHooks::loadTaxStabilityTable>("tax and stability"),
      Hooked<&StartupHooks::resetControllerTypes>("controller types"),
      Hooked<&StartupHooks::buildFrameLineTable>("frame line table"),
      Hooked<&StartupHooks::createMapView>("map view"),
      Hooked<&StartupHooks::loadBuildingCosts>("building costs"),
      Hooked<&StartupHooks::createWindowFrames>("window frames"),
      Plain<&CreateDrawList>("draw list"),
      Hooked<&StartupHooks::createSidebar>("side bar"),
      Plain<&SelectCursor>("cursor"),
      Hooked<&StartupHooks::createInterfaceOverlay>("interface overlay"),
      Plain<&StartClock>("game clock"),
      Phase("INIT_GAMEMAP_SPRITES", 66),
      Plain<&LoadMap>("world map"),
      Phase("INIT_GLOBALS", 95),
      Hooked<&StartupHooks::initGlobalState>("global state"),
      Hooked<&StartupHooks::openFrontEnd>("front end"),
      Plain<&RemoveLoadingBar>("remove loading bar"),
  };
  return steps;
}

bool CreateMainWindow() {
  const auto& make = App().options.makeDisplay;
  std::unique_ptr<os::DisplayDevice> display = make ? make() : os::CreateDisplayDevice();
  std::unique_ptr<os::Window> window = display ? os::OpenMainWindow(*display) : nullptr;
  if (!window) {
    if (App().options.systemBoxes && !os::HeadlessBackendChosen()) {
      os::ShowStopBox(kWindowTitle, "Error Creating Window!");
    } else {
      std::fprintf(stderr, "%s: Error Creating Window!\n", kWindowTitle);
    }
    // The box alone may never be seen: without a display it has nowhere to go.
    if (!make && !display && !os::SdlDisplayFailure().empty()) {
      std::fprintf(stderr, "%s\n", os::SdlDisplayFailure().c_str());
    }
    return false;
  }
  App().pendingDisplay = std::move(display);
  App().window = std::move(window);
  ConnectWindow();
  return true;
}

namespace {

// The critical box of the `sdl` backend: Abort ends the program, Retry stops
// in a debugger when one is attached (and otherwise counts as Ignore).
CriticalAnswer SdlCriticalBox(const std::string& boxText) {
  switch (os::ShowAbortRetryIgnoreBox("Critical error!", boxText)) {
    case os::BoxAnswer::kAbort: return CriticalAnswer::Abort;
    case os::BoxAnswer::kRetry:
      if (os::DebuggerAttached()) os::BreakIntoDebugger();
      return CriticalAnswer::Retry;
    case os::BoxAnswer::kIgnore: break;
  }
  return CriticalAnswer::Ignore;
}

// A run begins from clean shared state: no queued events or input, the input
// state cleared.
void BeginRun(AppOptions options) {
  const bool systemBoxes = options.systemBoxes && !os::HeadlessBackendChosen();
  ResetAppState(std::move(options));
  GetScheduler().Clear();
  GetScheduler().DropInputEvents();
  InputState() = {};
  InstallInterfaceToolkit();
  if (systemBoxes) SetCriticalBox(&SdlCriticalBox);
}

}  // namespace

bool StartUp(AppOptions options, int& exitCode) {
  BeginRun(std::move(options));
  for (const StartupStep& step : StartupSteps()) {
    if (const auto& observe = GetStartupHooks().onStep) observe(step.name);
    if (!step.run) {
      ShowPhase(step);
      continue;
    }
    switch (step.run()) {
      case StepResult::kGoOn: continue;
      case StepResult::kEndProgram:
        DisconnectWindow();
        exitCode = 0;
        return false;
      case StepResult::kEndAfterShutDown: ShutDown(); [[fallthrough]];
      case StepResult::kFailed:
        DisconnectWindow();
        exitCode = 1;
        return false;
    }
  }
  return true;
}

void RecreateSoundManager() {
  CallHook(GetStartupHooks().createSoundManager);
  LoadSoundEffects();
  SetEffectVolume();
}

void FinishRun() {
  DestroyStartupFonts();
  DisconnectWindow();
}

int WinMain(AppOptions options) {
  int exitCode = 0;
  if (!StartUp(std::move(options), exitCode)) return exitCode;
  exitCode = RunMainLoop();
  FinishRun();
  return exitCode;
}

}  // namespace qz
