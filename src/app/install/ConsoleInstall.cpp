#include "app/install/ConsoleInstall.h"

#include "app/install/FillIfUnset.h"
#include "app/shell/ShellHooks.h"
#include "core/input/Input.h"
#include "country/state/GlobalState.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "game/GameStart.h"
#include "game/GameStartHooks.h"
#include "reports/console/Console.h"
#include "reports/console/ConsoleSession.h"
#include "ui/screen/ScreenPartners.h"

namespace qz {
namespace {

// The console belongs to the game screen: the front end's screens never
// see it take their keys.
int OfferToConsole(CQZEvent& event) {
  CConsole* console = Console();
  if (!console || !IsGameRunning()) return kNotConsumed;
  return console->HandleEvent(event);
}

void InstallSessionSlots() {
  ConsoleSessionSlots& slots = GetConsoleSessionSlots();
  FillIfUnset(slots.isNetworked, [] { return IsSessionNetworked(); });
  FillIfUnset(slots.isMultiplayer, [] { return IsSessionNetworked(); });
  FillIfUnset(slots.localPlayerIndex, [] { return LocalPlayerIndex(); });
  FillIfUnset(slots.createGroup, [](int slot) {
    if (CNetSession* session = NetSession()) session->CreateChatGroup(slot);
  });
  FillIfUnset(slots.destroyGroup, [](int slot) {
    if (CNetSession* session = NetSession()) session->DestroyChatGroup(slot);
  });
  FillIfUnset(slots.addPlayerToGroup, [](u32 id, int slot) {
    if (CNetSession* session = NetSession()) session->AddPlayerToChatGroup(id, slot);
  });
  FillIfUnset(slots.removePlayerFromGroup, [](u32 id, int slot) {
    if (CNetSession* session = NetSession()) session->RemovePlayerFromChatGroup(id, slot);
  });
  FillIfUnset(slots.sendToGroup, [](std::string_view text, int slot) {
    if (CNetSession* session = NetSession()) session->SendChatToGroup(text, slot);
  });
  FillIfUnset(slots.playerCount, [] { return SessionPlayerCount(); });
  FillIfUnset(slots.player, [](i32 index, ConsolePlayer& out) {
    const CNetSession* session = NetSession();
    if (!session || index < 0 || index >= session->PlayerCount() || index >= kMaxNetPlayers) return false;
    const NetPlayerRecord& record = session->Player(index);
    out.name = record.name.c_str();
    out.country = record.country;
    out.id = record.id;
    return true;
  });
}

}  // namespace

void InstallConsole() {
  // The console's switches belong to the game it is made for: a game that
  // begins, new or loaded, begins with them clear, whatever the last game of
  // this run had switched on.
  FillIfUnset(GetGameStartHooks().createConsole, [] {
    CreateConsole();
    GlobalState().ClearConsoleSwitches();
  });
  FillIfUnset(GetShutDownHooks().deleteConsole, [] { DeleteConsole(); });
  FillIfUnset(GetFrameHooks().drawConsole, [] {
    if (CConsole* console = Console()) console->Draw();
  });
  FillIfUnset(GetInputHooks().console, &OfferToConsole);
  FillIfUnset(GetConsoleSlots().handleInput, &OfferToConsole);
  InstallSessionSlots();
}

}  // namespace qz
