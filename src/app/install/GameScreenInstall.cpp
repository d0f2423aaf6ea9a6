#include "app/install/GameScreenInstall.h"

#include "app/install/FillIfUnset.h"
#include "app/shell/ShellHooks.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "core/saves/InterfaceSections.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/province/MapModes.h"
#include "country/state/GlobalState.h"
#include "frontend/FrontEndManager.h"
#include "frontend/screens/EndOfGameScreens.h"
#include "game/GameStart.h"
#include "game/GameStartHooks.h"
#include "game/ScenarioInfo.h"
#include "military/units/UnitHooks.h"
#include "reports/tutorial/TutorialScreen.h"
#include "ui/map/IconLayout.h"
#include "ui/map/PathArrows.h"
#include "ui/map/ProfileSmall.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/OverlayLayer.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/UiHooks.h"
#include "windows/diplomacy/AnswerPopupSave.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/ProvinceServices.h"
#include "world/view/MapView.h"
#include "world/view/Minimap.h"

namespace qz {
namespace {

int MinimapInput(CQZEvent& event) {
  CMinimap* minimap = GetMinimap();
  return minimap ? minimap->HandleEvent(event) : kNotConsumed;
}

// Keys reach the map view (the arrows scroll it); its other input is the
// map interaction's.
int MapInput(CQZEvent& event) {
  CMapView* view = GetMapView();
  return view ? view->OnKey(event) : kNotConsumed;
}

void CollectInterfaceState(CInterfaceState& state) {
  const CInputPoint& mouse = GetMousePosition();
  state.mouse = {mouse.x, mouse.y};
  const CMapViewState& view = MapViewState();
  state.map = {view.centre.x, view.centre.y};
  state.mapMode = CurrentMapMode().mode;
  state.zoom = view.zoom;
  if (CMainInterface* main = CurrentPlayerInterface()) {
    main->CollectGroups(state);
    state.answerPopups = SaveAnswerPopups(*main);
  }
  if (const CTutorialScreen* tutorial = CurrentTutorialScreen()) state.tutorialStep = tutorial->SavedStep();
}

void ApplyInterfaceState(const CInterfaceState& state) {
  InputState().mouse = {state.mouse.x, state.mouse.y};
  SetMapZoom(state.zoom);
  SetMapScroll(state.map.x, state.map.y);
  RecolorProvinces(LocalPlayerCountryId(), state.mapMode);
  SetMapDirty();
  if (CMainInterface* main = CurrentPlayerInterface()) {
    main->KeepRestoredView();
    main->ApplyGroups(state);
    RestoreAnswerPopups(*main, state.answerPopups);
  }
  if (CTutorialScreen* tutorial = CurrentTutorialScreen()) tutorial->SetTutorialStep(state.tutorialStep);
}

// The end of a game: the main interface writes the text of the winner or
// loser screen, which the front end shows.
void OpenEndOfGameScreen(bool won, const char* text, u32 country) {
  CFrontEndManager& manager = FrontEndManager();
  manager.CreateScreen(won ? screen_id::kWinner : screen_id::kLoser);
  if (auto* screen = dynamic_cast<CEndOfGameScreen*>(manager.CurrentScreen())) {
    screen->SetResultText(text ? text : "");
    screen->CreateVictoryPointPanel(country);
  }
}

void InstallEndOfGame() {
  GetEndOfGameSlots().openScreen = &OpenEndOfGameScreen;
  GetEndOfGameSlots().drawScreen = [] { FrontEndManager().Draw(0); };
  // This takes the place of the front end's plain screen whichever area was
  // installed first: only the main interface writes the result line and
  // closes the game's dialogs.
  GetFrameHooks().showEndOfGame = [] {
    if (CMainInterface* main = CurrentPlayerInterface()) {
      main->ShowEndOfGame();
      return;
    }
    const FrameHooks& frame = GetFrameHooks();
    const u32 local = AskHook<u32>(frame.localPlayerCountryId, 0u);
    OpenEndOfGameScreen(local != 0 && AskHook<u32>(frame.gameWinner, 0u) == local, "", local);
  };
}

void InstallScreenPartners() {
  GameScreenHooks& screen = GetGameScreenHooks();
  screen.isFrontEndShowing = [] { return AskHook(GetFrameHooks().isFrontEndShowing, true); };
  screen.isMultiplayer = [] { return AskHook(GetFrameHooks().isMultiplayer, false); };
  screen.savePending = [] { return GameObject() && GameObject()->savePending != 0; };
  screen.minimapInput = &MinimapInput;
  screen.mapInput = &MapInput;
}

void InstallInterfaceHooks() {
  UiHooks& ui = GetUiHooks();
  ui.onCommand = [](i32 id) {
    if (CMainInterface* main = CurrentPlayerInterface()) main->OnCommand(id);
  };
  FrameHooks& frame = GetFrameHooks();
  FillIfUnset(frame.wantsProvinceShading, [] {
    const CMainInterface* main = CurrentPlayerInterface();
    return main && main->IsShadingDue();
  });
  FillIfUnset(frame.updateProvinceShading, [] {
    if (CMainInterface* main = CurrentPlayerInterface()) main->UpdateShading();
  });
  FillIfUnset(frame.reloadSidebarHeaderImages, [] {
    if (CSidebar* sidebar = GetSidebar()) sidebar->LoadHeaderImages();
  });
  GetMapViewHooks().mapInputBlocked = [] { return InterfaceLock() != 0; };
  GetGlobalStateHooks().localPlayerDayDone = [] {
    if (CMainInterface* main = CurrentPlayerInterface()) main->OfferDayToPopups();
  };
  InterfaceStateHooks& state = GetInterfaceStateHooks();
  state.collect = &CollectInterfaceState;
  state.apply = &ApplyInterfaceState;
}

// A selected unit shows its way on the map; a province picture's icons
// stand where its layout file says.
void InstallMapInteractionHooks() {
  ProvinceServices& provinces = GetProvinceServices();
  if (!provinces.readPictureInfo) {
    provinces.readPictureInfo = [](const std::filesystem::path& file) -> CProvincePictureInfo* {
      return ReadIconLayoutFile(file);
    };
  }
  GameStartHooks& game = GetGameStartHooks();
  FillIfUnset(game.loadPathArrows, [] { LoadPathArrowResources(); });
  FillIfUnset(game.deletePathArrows, [] { FreePathArrowResources(); });
  UnitHooks& units = GetUnitHooks();
  if (!units.redrawPathArrows) units.redrawPathArrows = [](CUnit& unit) { RedrawUnitPathArrows(unit); };
  if (!units.hidePathArrows) units.hidePathArrows = [](CUnit& unit) { HideUnitPathArrows(unit); };
  if (!units.makeProfile) units.makeProfile = &MakeUnitProfile;
}

}  // namespace

void InstallGameScreen() {
  StartupHooks& start = GetStartupHooks();
  FillIfUnset(start.createSidebar, [] { CreateSidebar(); });
  FillIfUnset(start.createInterfaceOverlay, [] { CreateOverlayLayer(); });
  ShutDownHooks& end = GetShutDownHooks();
  FillIfUnset(end.deleteSidebar, [] { DeleteSidebar(); });
  FillIfUnset(end.deleteInterfaceOverlay, [] { DeleteOverlayLayer(); });
  CountryHooks& countries = GetCountryHooks();
  if (!countries.newLocalPlayer) countries.newLocalPlayer = []() -> CCountry* { return new CMainInterface; };
  // A tutorial scenario's local player plays on the tutorial screen.
  FillIfUnset(countries.newTutorialScreen, []() -> CCountry* { return new CTutorialScreen; });
  FillIfUnset(countries.isTutorial, [] { return IsTutorial(); });
  InstallScreenPartners();
  InstallInterfaceHooks();
  InstallMapInteractionHooks();
  InstallEndOfGame();
}

}  // namespace qz
