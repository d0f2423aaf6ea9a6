/*
 * Connects the program's areas by storing small functions in shared hook tables, so that start-up,
 * shut-down and the running game can call code they don't depend on directly. Little is loaded
 * here: most table loads are only registered, and run when start-up calls their hook. Where a
 * table or object has a matching release, that goes into the shut-down hooks beside its loader.
 * Most slots assigned here are overwritten on a repeated call, with the same entry.
 */
#include "app/install/AreaInstallers.h"

#include "actions/checks/HostChecks.h"
#include "actions/executors/ExecutorInstaller.h"
#include "ai/AIInstaller.h"
#include "app/install/BriefingInstall.h"
#include "app/install/ConsoleInstall.h"
#include "app/install/GameInstall.h"
#include "app/install/GameScreenInstall.h"
#include "app/install/MapViewInstall.h"
#include "app/install/MessagesInstall.h"
#include "app/install/OptionsMenuInstall.h"
#include "app/shell/ShellHooks.h"
#include "app/gallery/WindowGallery.h"
#include "app/install/YearReportInstall.h"
#include "country/diplomacy/DiplomaticMatrix.h"
#include "country/economy/EconomyTables.h"
#include "country/object/CountryInstaller.h"
#include "country/object/CountryTable.h"
#include "country/state/GlobalState.h"
#include "game/ScenarioInfo.h"
#include "events/EventFlagStore.h"
#include "events/game/GameEventsInstaller.h"
#include "events/game/HistoricalEvents.h"
#include "events/game/RandomEventManager.h"
#include "events/missions/MissionTemplates.h"
#include "military/MilitaryInstaller.h"
#include "military/combat/CombatTables.h"
#include "military/leaders/RandomLeaderNames.h"
#include "military/servers/UnitNames.h"
#include "windows/WindowsInstaller.h"
#include "world/rules/TerrainTypes.h"
#include "world/settlements/SettlementServices.h"

namespace qz {

void InstallAreas() {
  InstallSettlementServices();
  InstallCountryArea();
  StartupHooks& startup = GetStartupHooks();
  startup.loadTerrainTypes = [] { LoadTerrainTypes(); };
  startup.resetControllerTypes = [] { ResetControllerTypes(); };
  // Takes effect during the install itself, unlike the loaders around it, which wait for start-up.
  ClearBuildingCostClasses();
  startup.loadTaxStabilityTable = [] { LoadTaxStabilityTable(); };
  startup.loadBuildingCosts = [] { LoadBuildingCosts(); };
  InstallHostChecks();
  InstallExecutors();
  InstallMilitaryArea();
  InstallGameEvents();
  // The slot speaks of monarchs, but what it loads, and what its shut-down partner frees, is the
  // historical events.
  startup.loadHistoricalMonarchs = [] { LoadHistoricalEvents(); };
  GetShutDownHooks().freeHistoricalMonarchs = [] { FreeHistoricalEvents(); };
  InstallAiArea();
  startup.loadRandomLeaders = [] { LoadRandomLeaderNames(); };
  startup.loadUnitNames = [] { LoadUnitNames(); };
  startup.loadColonyNames = [] { LoadColonyNames(); };
  startup.createCombatTables = [] { LoadCombatTables(); };
  GetShutDownHooks().freeCombatTables = [] { FreeCombatTables(); };
  startup.loadDiplomaticMatrix = [] { LoadDiplomaticMatrix(); };
  startup.createEventFlagStore = [] { CreateEventFlagStore(); };
  missions::InstallMissions();
  // Start-up installs the areas again; a table loader already given (a
  // test's observer) stays.
  if (!startup.loadMissions) startup.loadMissions = [] { missions::LoadMissions(); };
  GetShutDownHooks().freeMissions = [] { missions::FreeMissions(); };
  startup.initGlobalState = [] { GlobalState().Init(); };
  GetShutDownHooks().freeGlobalStateTables = [] { GlobalState().Free(); };
  GlobalStateHooks& globals = GetGlobalStateHooks();
  // The store is fetched anew on each call, since game start can destroy and recreate it; a kept
  // pointer would dangle. With no store, a flag reads as clear, progress as 0.0, and writes are
  // dropped.
  globals.rawFlag = [](u32 i) { return EventFlagStore() && EventFlagStore()->GetRawFlag(i); };
  globals.setRawFlag = [](u32 i, bool set) {
    if (EventFlagStore()) EventFlagStore()->SetRawFlag(i, set);
  };
  globals.progress = [](u32 i) { return EventFlagStore() ? EventFlagStore()->GetProgress(i) : 0.0f; };
  globals.setProgress = [](u32 i, f32 value) {
    if (EventFlagStore()) EventFlagStore()->SetProgress(i, value);
  };
  // With no scenario header loaded, the answer is false, as for a new game.
  globals.loadedFromSave = [] { return ScenarioInfo() != nullptr && ScenarioInfo()->saved != 0; };
  globals.worldDayChecks = [] { CheckSpecialEvents(); };
  globals.forceRandomEvent = [](u32 countryId, u32 n) {
    if (CRandomEventManager* events = RandomEventManager()) events->TriggerEvent(countryId, n);
  };
  // Also reads the development start's environment variables, which may replace the frame hooks
  // for scenario name, seed and front end.
  InstallGameObject();
  InstallMapView();
  InstallGameScreen();
  InstallWindowsArea();
  InstallOptionsMenu();
  InstallMessages();
  InstallYearReport();
  InstallWindowGallery();
  // Briefings and console fill only empty slots, so an entry set by an earlier installer wins over
  // theirs.
  InstallBriefings();
  InstallConsole();
}

}  // namespace qz
