/*
 * Owns the program's one session and the port for the next one, and forwards flat calls to that
 * session. Ask and Do look the session up anew on each call, so deleting and remaking it leaves no
 * stale pointer here. The port is read only while a session is being made, so it must be set
 * before that.
 */
#include "frontend/net/NetService.h"

#include <memory>

#include "frontend/net/NetSession.h"

namespace qz {
namespace {

// Returns the owning pointer by reference, so that creating and deleting can replace what it
// holds.
std::unique_ptr<CNetSession>& Session() {
  static std::unique_ptr<CNetSession> session;
  return session;
}

u16& Port() {
  static u16 port = os::kDefaultSessionPort;
  return port;
}

// R is deduced from the fallback alone, and the session's answer is converted to it: write 0u, not
// 0, where the result is a u32.
template <class R, class F>
R Ask(F ask, R otherwise) {
  CNetSession* session = NetSession();
  return session ? ask(*session) : otherwise;
}

template <class F>
void Do(F action) {
  if (CNetSession* session = NetSession()) action(*session);
}

}  // namespace

CNetService::CNetService(int flag) {
  if (flag == 0) CreateNetSession();
}

CNetSession* NetSession() { return Session().get(); }
void SetSessionPort(u16 port) { Port() = port; }
u16 SessionPort() { return Port(); }

bool CreateNetSession() {
  // An existing session is kept along with its old port; a new port takes effect only after
  // DeleteNetSession and another create.
  if (!Session()) Session() = std::make_unique<CNetSession>(GameSessionSettings(Port()));
  return true;
}

// Runs the session's destructor, which first drains outgoing packets if networked, so this can
// take time. Pointers got from NetSession or SessionPlayerName dangle afterwards.
void DeleteNetSession() { Session().reset(); }

bool IsSessionHost() { return Ask([](CNetSession& s) { return s.IsHost(); }, false); }
bool IsSessionNetworked() { return Ask([](CNetSession& s) { return s.IsNetworked(); }, false); }
bool HostSession(const char* name) { return Ask([name](CNetSession& s) { return s.HostSession(name); }, false); }
bool JoinSession(std::string_view playerName, u32 sessionIndex) {
  return Ask([&](CNetSession& s) { return s.JoinSession(playerName, sessionIndex); }, false);
}
bool RefreshPlayers() { return Ask([](CNetSession& s) { return s.RefreshPlayers(); }, false); }
// Without a session the answer is 2, the same as for a search that fails.
int EnumSessions() { return Ask([](CNetSession& s) { return s.EnumSessions(); }, 2); }
bool InitializeConnection(std::string_view address) {
  return Ask([address](CNetSession& s) { return s.InitializeConnection(address); }, false);
}
// True without a session, as CNetSession itself answers when it is not networked: there is nobody
// to remove.
bool DestroyPlayer(u32 id) { return Ask([id](CNetSession& s) { return s.DestroyPlayer(id); }, true); }
void PollReceive() { Do([](CNetSession& s) { s.PollReceive(); }); }
void FlushSends() { Do([](CNetSession& s) { s.FlushSends(); }); }
void ServiceGameStart() { Do([](CNetSession& s) { s.ServiceGameStart(); }); }
void BeginGameStart() { Do([](CNetSession& s) { s.BeginGameStart(); }); }
void SetGameStartPending() { Do([](CNetSession& s) { s.SetGameStartPending(true); }); }
void ClearGameStartPending() { Do([](CNetSession& s) { s.SetGameStartPending(false); }); }
void SendPacket(std::span<const u8> message) { Do([message](CNetSession& s) { s.Send(message); }); }
void ResetPlayers() { Do([](CNetSession& s) { s.ResetPlayers(); }); }
void AssignControllers() { Do([](CNetSession& s) { s.AssignControllers(); }); }
// Only a count of 0 has an effect: it clears the list of found sessions.
void SetSessionCount(u32 count) { Do([count](CNetSession& s) { s.SetSessionCount(count); }); }
u32 GetSessionCount() { return Ask([](CNetSession& s) { return s.GetSessionCount(); }, 0u); }
void SendPlayerInfo(u32 id) { Do([id](CNetSession& s) { s.SendPlayerInfo(id); }); }
void SendScenarioFile(std::string_view name, u32 startValue) {
  Do([&](CNetSession& s) { s.SendScenarioFile(name, startValue); });
}
void OnPing(u32 playerIndex) { Do([playerIndex](CNetSession& s) { s.OnPing(playerIndex); }); }
void ClearPlayerPresent(u32 playerIndex) { Do([playerIndex](CNetSession& s) { s.ClearPresent(playerIndex); }); }
bool UpdateSilence(u32 previousTick, u32 currentTick) {
  return Ask([=](CNetSession& s) { return s.UpdateSilence(previousTick, currentTick); }, false);
}
u32 LocalPlayerIndex() {
  // 0 is also a real index, so it does not tell a caller whether a session is networked.
  return Ask([](CNetSession& s) { return s.IsNetworked() ? static_cast<u32>(s.LocalIndex()) : 0u; }, 0u);
}
i32 SessionPlayerCount() { return Ask([](CNetSession& s) { return s.IsNetworked() ? s.PlayerCount() : 0; }, 0); }

const char* SessionPlayerName(i32 index) {
  CNetSession* session = NetSession();
  if (!session || index < 0 || index >= session->PlayerCount()) return nullptr;
  // The reference avoids a copy, so the returned text lives in the player's record and holds only
  // until that record changes.
  const std::string& name = session->Player(index).name;
  return name.empty() ? nullptr : name.c_str();
}

i32 SessionPlayerCountry(i32 index) {
  CNetSession* session = NetSession();
  // -1 also marks a player without a country, so the two cases look alike to the caller.
  if (!session || index < 0 || index >= session->PlayerCount()) return -1;
  return session->Player(index).country;
}

}  // namespace qz
