/*
 * Fills the slots through which game start, the event-flag store and the main interface open
 * briefing windows, and those through which the windows ask about the session. The local country
 * and the current interface are looked up when a slot is called, so installing needs no running
 * game.
 */
#include "app/install/BriefingInstall.h"

#include "app/install/FillIfUnset.h"
#include "country/object/CountryTable.h"
#include "events/EventFlagStore.h"
#include "frontend/net/NetService.h"
#include "game/GameStartHooks.h"
#include "reports/briefing/BriefingHooks.h"
#include "reports/briefing/EndGameWindow.h"
#include "reports/briefing/ObjectivesWindow.h"
#include "reports/briefing/ScenarioInfoWindow.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "windows/WindowsInstaller.h"

namespace qz {
namespace {

// The scenario window's button reads the network session itself: a client
// tells every machine it is ready, the host counts its own player.
void InstallBriefingSession() {
  BriefingSessionSlots& session = GetBriefingSessionSlots();
  FillIfUnset(session.isMultiplayer, [] { return IsSessionNetworked(); });
  // A game without a network counts as its own host: only a networked machine that isn't the host
  // gets false.
  FillIfUnset(session.isHost, [] { return !IsSessionNetworked() || IsSessionHost(); });
  FillIfUnset(session.localPlayerIndex, [] { return LocalPlayerIndex(); });
}

}  // namespace

void InstallBriefings() {
  GameStartHooks& start = GetGameStartHooks();
  // A null type name is passed on as an empty string.
  FillIfUnset(start.openScenarioInfoScreen,
              [](u32 country, const char* typeName) { OpenScenarioInfoWindow(country, typeName ? typeName : ""); });
  FillIfUnset(GetEventFlagStoreHooks().endOfGame,
              [](u32 winner) { OpenEndGameWindow(LocalPlayerCountryId(), winner); });
  FillIfUnset(GetObjectivesSlots().open, [] { OpenObjectivesWindow(LocalPlayerCountryId()); });
  // Does nothing while no main interface exists.
  FillIfUnset(GetBriefingHooks().showCountryWindow, [](u32 country) {
    if (CMainInterface* main = CurrentPlayerInterface()) ShowCountryWindow(*main, country);
  });
  InstallBriefingSession();
}

}  // namespace qz
