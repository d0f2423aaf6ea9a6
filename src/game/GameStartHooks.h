#pragma once
// What the game start and teardown ask of the subsystems built after the
// game area or not built yet: the managers of the host, the centres of
// trade, the map view, the console and message log, the computer players,
// the network session and the scenario information screen. Each subsystem
// fills its entries when it is built; an unset entry is skipped, with the
// neutral answer written beside the queries.
#include <functional>
#include <string_view>

#include "core/Types.h"
#include "core/time/GameDate.h"

namespace qz {

struct GameStartHooks {
  // Observes every step of the start by its number (1 to 30) and whether it
  // ran (tests, traces).
  std::function<void(int step)> onStep;

  // Managers made by the start and deleted by the teardown, in these orders.
  std::function<void()> createEventFlagStore;
  std::function<void()> deleteEventFlagStore;
  std::function<void()> createCombatServer;
  std::function<void()> createUnitServer;
  std::function<void()> createCountryRequestExecutor;
  std::function<void()> createLeaderManager;
  std::function<void()> createRandomEventManager;  // reads its table
  std::function<void()> createNativesServer;
  std::function<void()> createDiplomacyExecutor;
  std::function<void()> createConsole;
  std::function<void()> deleteRandomEventManager;
  // The game's message boxes close with it.
  std::function<void()> closeMessageBoxes;
  std::function<void()> deleteDiplomacyExecutor;
  std::function<void()> deleteNativesServer;
  std::function<void()> deleteUnitServer;
  std::function<void()> deleteCountryRequestExecutor;
  std::function<void()> deleteCombatServer;
  std::function<void()> deleteLeaderManager;

  // Centres of trade: a new empty table, the province's choice of centre,
  // the monthly and yearly updates, the centres whose province has no owner,
  // and the table's deletion.
  std::function<void()> resetCentresOfTrade;
  std::function<void(u32 provinceId)> assignProvinceToCentre;
  std::function<void()> centresYearly;
  std::function<void()> centresMonthlyFirst;
  std::function<void()> centresMonthlySecond;
  // When the game starts: the values a loaded game kept, or worked out.
  std::function<void()> centresAtStart;
  std::function<u32()> ownerlessCentreCount;  // unset: 0
  std::function<void()> deleteCentresOfTrade;
  // Territories: built from the owners once the countries exist, freed at
  // the teardown.
  std::function<void()> buildTerritories;
  std::function<void()> clearTerritories;

  // The map view. Unset mapViewExists: no map view.
  std::function<bool()> mapViewExists;
  std::function<void()> addMapViewToDrawList;  // its four passes
  std::function<void()> removeMapViewFromDrawList;
  std::function<void()> loadPathArrows;
  std::function<void()> deletePathArrows;
  std::function<void()> setUpCountryMaps;
  std::function<void()> releaseCountryMaps;
  std::function<void(u32 countryId)> showKnownProvinces;

  std::function<void()> createMessageLog;
  // The log's lines as a save left them: kept when a file is written, shown
  // again when that file is loaded.
  std::function<void(std::string_view file)> keepMessageLog;
  std::function<void(std::string_view file)> restoreMessageLog;
  std::function<void()> clearAgentNotifications;

  // The global game state. Unset: the dates 1 January 1492 to 1 January
  // 1792, not a fantasy game, no diplomatic lists.
  std::function<CGameDate()> endDate;
  std::function<bool()> isFantasy;
  std::function<void()> recomputeRelationFlags;
  std::function<void()> deleteDiplomacyLists;

  // The network session: whether it is networked and hosted elsewhere is
  // the router's IsHost; these start the handshake or clear its flag.
  std::function<bool()> hasDirectPlay;
  std::function<void()> setStartHandshake;
  std::function<void()> clearGameStartPending;

  std::function<void()> resetHistoricalEvents;
  // Opens the scenario information screen for the local player's country
  // with the game-type key; its button lets time run. Unset: time waits for
  // _CQZEVT_START_GAME_TIMER_ from elsewhere.
  std::function<void(u32 countryId, const char* gameTypeKey)> openScenarioInfoScreen;

  // The front end's menus are showing. Unset: they are not.
  std::function<bool()> isFrontEndShowing;
  // The picture a load shows while the game is rebuilt.
  std::function<void()> showLoadPicture;
  std::function<void()> hideLoadPicture;
};

GameStartHooks& GetGameStartHooks();

}  // namespace qz
