#pragma once
// CNetService and the flat functions through which the rest of the program
// reaches the one network session (frontend/net/NetSession.h): making and
// deleting it, and each of its operations with a neutral answer while there
// is none. The front-end screens that leave a session close it, delete it
// and make it again.
#include <span>
#include <string>
#include <string_view>

#include "core/Types.h"

namespace qz {

class CNetSession;

class CNetService {
 public:
  // With flag 0 the session is made at once. Deleting the service leaves
  // the session alone.
  explicit CNetService(int flag);
  virtual ~CNetService() = default;
};

// The session, or null.
CNetSession* NetSession();
// Where a hosted session listens and a search looks (0: any port, for a
// host); the sessions made from now on take it.
void SetSessionPort(u16 port);
u16 SessionPort();

bool CreateNetSession();  // always true
void DeleteNetSession();

bool IsSessionHost();
bool IsSessionNetworked();
bool HostSession(const char* name);
bool JoinSession(std::string_view playerName, u32 sessionIndex);
bool RefreshPlayers();
int EnumSessions();  // 0 or 2
bool InitializeConnection(std::string_view address);
bool DestroyPlayer(u32 id);
void PollReceive();
// Writes what was sent this pass to the network now.
void FlushSends();
void ServiceGameStart();
void BeginGameStart();
void SetGameStartPending();
void ClearGameStartPending();
void SendPacket(std::span<const u8> message);
void ResetPlayers();
void AssignControllers();
void SetSessionCount(u32 count);
u32 GetSessionCount();
void SendPlayerInfo(u32 id);
void SendScenarioFile(std::string_view name, u32 startValue);
void OnPing(u32 playerIndex);
void ClearPlayerPresent(u32 playerIndex);
bool UpdateSilence(u32 previousTick, u32 currentTick);
u32 LocalPlayerIndex();
i32 SessionPlayerCount();
// The name of a session player 0 to 15, or null.
const char* SessionPlayerName(i32 index);
i32 SessionPlayerCountry(i32 index);

}  // namespace qz
