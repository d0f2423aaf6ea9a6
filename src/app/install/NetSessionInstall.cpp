/*
 * Fills the hook records of the shell, the engine, the game and the interface with small functions
 * that reach the network session. They look the session up when called and keep no pointer to it,
 * so they can be installed before start-up has made it. Those that handle the session pointer here
 * test it for null first and then give the answer of a game without a session. The five groups
 * write different entries, so their order does not matter.
 */
#include "app/install/NetSessionInstall.h"

#include "app/install/FillIfUnset.h"
#include "app/shell/ShellHooks.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/packets/PacketBridge.h"
#include "core/saves/SaveGameHooks.h"
#include "country/object/CountryHooks.h"
#include "events/EventFlagStore.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "game/GameStartHooks.h"
#include "platform/drawables/ChatDisplay.h"
#include "reports/network/NetworkSessionSlots.h"
#include "reports/network/PlayerLagDialog.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

// Outside a networked session the event is reported as not consumed, as if nobody had been asked.
int OfferToSession(CQZEvent& event) {
  CNetSession* session = NetSession();
  return session && session->IsNetworked() ? session->HandleEvent(event) : kNotConsumed;
}

// With no networked session this machine counts as the host. The dialog's isHost slot below
// answers false in that same case.
bool SessionIsHost() { return !IsSessionNetworked() || IsSessionHost(); }

// Without a session no sender can be matched to a player, so the answer is false. Unlike
// OfferToSession, this does not ask whether the session is networked.
bool CheckOwnPlayer(const CQZEvent& event, const CPacketSender& from) {
  const CNetSession* session = NetSession();
  return session && session->IsSendersOwn(event, from);
}

void InstallShellEntries() {
  FillIfUnset(GetStartupHooks().createNetSession, [] { CreateNetSession(); });
  FillIfUnset(GetShutDownHooks().closeNetSession, [] { DeleteNetSession(); });
  FrameHooks& frame = GetFrameHooks();
  // True as soon as a session exists, networked or not; the main loop receives, flushes and runs
  // the handshake on this answer. The isMultiplayer entry below asks the narrower question.
  FillIfUnset(frame.hasNetSession, [] { return NetSession() != nullptr; });
  FillIfUnset(frame.receiveAll, [] { PollReceive(); });
  FillIfUnset(frame.flushSends, [] { FlushSends(); });
  FillIfUnset(frame.runStartHandshake, [] { ServiceGameStart(); });
  FillIfUnset(frame.isMultiplayer, [] { return IsSessionNetworked(); });
  FillIfUnset(frame.localPlayerIndex, [] { return LocalPlayerIndex(); });
  // The main loop passes the tick of the clock's last step and the current tick. In the game
  // frame, true brings up the lag dialog and the next false ends it.
  FillIfUnset(frame.checkLag, [](u32 atLastStep, u32 now) { return UpdateSilence(atLastStep, now); });
}

void InstallEngineEntries() {
  RouterHooks& router = GetRouterHooks();
  FillIfUnset(router.networkSession, &OfferToSession);
  FillIfUnset(router.isHost, &SessionIsHost);
  SchedulerHooks& scheduler = GetSchedulerHooks();
  FillIfUnset(scheduler.isNetworked, [] { return IsSessionNetworked(); });
  FillIfUnset(scheduler.sendMessage, [](std::span<const u8> message) { SendPacket(message); });
  FillIfUnset(GetPeerRequestHooks().checkOwnPlayer, &CheckOwnPlayer);
  FillIfUnset(GetIdSpaceHooks().localPlayerIndex, [] { return static_cast<int>(LocalPlayerIndex()); });
  FillIfUnset(GetSaveGameHooks().isMultiplayer, [] { return IsSessionNetworked(); });
}

void InstallGameEntries() {
  GameStartHooks& start = GetGameStartHooks();
  FillIfUnset(start.hasDirectPlay, [] { return NetSession() != nullptr; });
  FillIfUnset(start.setStartHandshake, [] { SetGameStartPending(); });
  FillIfUnset(start.clearGameStartPending, [] { ClearGameStartPending(); });
  FillIfUnset(GetCountryHooks().clearGameStartPending, [] { ClearGameStartPending(); });
  EventFlagStoreHooks& flags = GetEventFlagStoreHooks();
  FillIfUnset(flags.ping, [](u32 index) { OnPing(index); });
  FillIfUnset(flags.clearPlayerByte, [](u32 index) { ClearPlayerPresent(index); });
}

void InstallInterfaceEntries() {
  UiHooks& ui = GetUiHooks();
  FillIfUnset(ui.isNetworked, [] { return IsSessionNetworked(); });
  FillIfUnset(ui.localPlayerIndex, [] { return LocalPlayerIndex(); });
  FillIfUnset(ui.playerCount, [] { return SessionPlayerCount(); });
  FillIfUnset(ui.playerCountry, [](i32 player) { return SessionPlayerCountry(player); });
  FillIfUnset(GetChatHooks().playerName, [](i32 player) { return SessionPlayerName(player); });
}

// The player lag dialog reads the session's records through these; a
// player is named by its session id, so one who left meanwhile is skipped.
void InstallDialogEntries() {
  FrameHooks& frame = GetFrameHooks();
  FillIfUnset(frame.showLagDialog, [] { ShowPlayerLagDialog(); });
  FillIfUnset(frame.endLagDialog, [] { EndPlayerLagDialog(); });
  NetworkSessionSlots& slots = GetNetworkSessionSlots();
  FillIfUnset(slots.isOpen, [] {
    const CNetSession* session = NetSession();
    return session && session->IsNetworked() && session->IsOpen();
  });
  FillIfUnset(slots.isHost, [] { return IsSessionNetworked() && IsSessionHost(); });
  FillIfUnset(slots.playerCount, [] { return SessionPlayerCount(); });
  FillIfUnset(slots.localPlayer, [] { return static_cast<i32>(LocalPlayerIndex()); });
  FillIfUnset(slots.player, [](i32 index, LagPlayerRecord& out) {
    const CNetSession* session = NetSession();
    // Valid indices run from 0 to one below the player count, with kMaxNetPlayers as a second
    // upper limit: with three players, 2 is answered and 3 refused. On a refusal the caller's
    // record is left unwritten.
    if (!session || index < 0 || index >= session->PlayerCount() || index >= kMaxNetPlayers) return false;
    const NetPlayerRecord& record = session->Player(index);
    out = {record.id, record.name, record.present, record.silence};
    return true;
  });
  // Calls the session's OnPing although no ping has arrived. No session and an unknown id both end
  // as a negative index, which must be caught before the cast: -1 would become 4294967295.
  FillIfUnset(slots.forgetSilence, [](u32 id) {
    CNetSession* session = NetSession();
    const i32 index = session ? session->IndexOf(id) : -1;
    if (index >= 0) session->OnPing(static_cast<u32>(index));
  });
  FillIfUnset(GetPeerRequestHooks().runSaveAndQuit,
              [](const CQZEvent& event, const CPacketSender&) { return TakeSaveAndQuitRequest(event); });
  // ClearPresent takes the index and DestroyPlayer the id. The index is looked up and used before
  // the player is destroyed, so it still fits the player list it came from.
  FillIfUnset(slots.dropPlayer, [](u32 id) {
    CNetSession* session = NetSession();
    const i32 index = session ? session->IndexOf(id) : -1;
    if (index < 0) return;
    session->ClearPresent(static_cast<u32>(index));
    session->DestroyPlayer(id);
  });
}

}  // namespace

void InstallNetSession() {
  InstallShellEntries();
  InstallEngineEntries();
  InstallGameEntries();
  InstallInterfaceEntries();
  InstallDialogEntries();
}

}  // namespace qz
