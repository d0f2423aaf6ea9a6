#pragma once
// CNetSession: the one network session of a multiplayer game, over the TCP
// session layer of os/net. It lists the sessions a search found, hosts or
// joins one, keeps the table of up to 16 players (the host's table is the
// truth; clients hold the copy the host sends), turns every packet that
// arrives into an event with its sender, and every notice of the layer into
// chat lines and events; it sends the router's packets, runs the host's
// game-start handshake and keeps the silence counters with which every
// machine notices a player who stopped answering.
//
// Everything runs on the main thread: PollReceive is called once a
// main-loop pass and reads what the layer gathered since.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Types.h"
#include "core/events/EventTrust.h"
#include "frontend/net/SessionEvents.h"
#include "os/net/SessionLayer.h"

namespace qz {

class CQZEvent;

inline constexpr u32 kSessionDataVersion = 125;
inline constexpr i32 kMaxNetPlayers = 16;
inline constexpr u32 kMaxListedSessions = 8;
inline constexpr i32 kSilenceLimitTicks = 1000;
// A connection silent this long is lost (ten minutes).
inline constexpr u32 kSessionSilenceLimitMs = 10 * 60 * 1000;
// Every machine pings the others after this many clock ticks.
inline constexpr i32 kPingIntervalTicks = 100;
inline constexpr const char* kDefaultSessionName = "Quinta";
// The longest chat line a peer may send, its NUL included.
inline constexpr u32 kChatLineLimit = 256;

// The session settings of this game: its application id, version and data
// checksum, and the port (0: the layer's default).
os::SessionSettings GameSessionSettings(u16 port = 0);

struct NetPlayerRecord {
  u32 id = 0;  // the session's player id; 0 when the record is free
  u32 spare = 0;
  std::string name;
  u32 flags = 0;
  i32 country = -1;  // -1: no country chosen
  bool present = false;  // its boot-up arrived (host)
  bool started = false;  // its player start arrived (host)
  bool known = false;
  i32 silence = 0;  // clock ticks since it was last heard
};

// What the session asks of the later areas (unset: skipped).
struct NetSessionHooks {
  // The box that asks a client whether to leave once the host has gone.
  void (*openHostDropBox)() = nullptr;
};
NetSessionHooks& GetNetSessionHooks();

class CNetSession {
 public:
  using Clock = os::CSessionLayer::Clock;
  explicit CNetSession(os::SessionSettings settings = GameSessionSettings(), Clock clock = {});
  virtual ~CNetSession();
  CNetSession(const CNetSession&) = delete;
  CNetSession& operator=(const CNetSession&) = delete;

  // Where a search looks: "host[:port]", or empty for the local network.
  bool InitializeConnection(std::string_view address);
  // 0 when a search went out (answers arrive with PollReceive), 2 when the
  // layer refused it.
  int EnumSessions();
  // The sessions listed so far: at most 8, none closed to joining.
  u32 GetSessionCount() const;
  void SetSessionCount(u32 count);
  const os::FoundSession* ListedSession(u32 index) const;
  // Whether this machine may join a listed session: same data, same version.
  bool IsJoinable(u32 index) const;

  // Opens a session named `name` (null: "Quinta") with the local player.
  bool HostSession(const char* name);
  // Joins a listed session, or a host by its address, as `playerName`;
  // waits at most `timeoutMs` for the host's answer.
  bool JoinSession(std::string_view playerName, u32 sessionIndex, int timeoutMs = 5000);
  bool JoinAddress(const os::NetEndpoint& host, std::string_view playerName, int timeoutMs = 5000);
  // The same without waiting: the host's answer completes the join in
  // PollReceive (IsNetworked turns true), or ends it.
  bool StartJoin(const os::NetEndpoint& host, std::string_view playerName, int connectTimeoutMs = 5000);
  bool IsJoining() const { return joining_; }
  // Why the host refused the last join, once it has; empty otherwise.
  std::optional<os::RefuseReason> JoinRefusal() const { return refusal_; }
  // Packets and notices taken from the layer since the session was made.
  u64 MessagesTaken() const { return messagesTaken_; }
  void CloseSession();
  // At the end of a game: what the game still has to send goes out and is
  // let arrive, as when a host leaves, before the session closes.
  void CloseAfterLastPackets();

  void ResetPlayers();
  bool RefreshPlayers();
  // The router's delivery to all receivers while a game runs.
  int HandleEvent(CQZEvent& event);
  void ServiceGameStart();
  void BeginGameStart();
  void SetGameStartPending(bool pending) { gameStartPending_ = pending; }
  bool IsGameStartPending() const { return gameStartPending_; }

  // Reads everything the layer gathered: notices and packets.
  void PollReceive();
  // Writes what waits to be sent (and reads what has come, for the next
  // PollReceive).
  void FlushSends() { layer_.Poll(); }
  // One packet that arrived from the player of that id: the receive pump's
  // step, open to the fuzzing of what peers send. Answers whether it took
  // effect here (on the host: whether it passed the host's checks).
  bool TakeMessage(u32 from, std::span<const u8> message);
  // One packet to every other player.
  bool Send(std::span<const u8> message);
  bool DestroyPlayer(u32 id);

  void SendLocalPlayerInfo();
  void SendPlayerInfo(u32 id);
  void SendPlayerData(i32 index);
  // A record the host sent; false (changing nothing) when it is malformed
  // or did not come from the host.
  bool ApplyPlayerData(const CPlayerDataBody& body, bool fromHost);
  void RemovePlayer(i32 index);
  void AssignControllers();
  // "APPMSG_SCENARIO" for the game file "NAME.qzg"; false when no session is
  // open or the file does not read.
  bool SendScenarioFile(std::string_view name, u32 startValue);
  // The host's word on a player's country: the record of that id takes it,
  // and every record goes out again.
  bool SetPlayerCountry(u32 id, i32 country);
  // A client's own record takes the country it asks the host for, or the
  // one the host's word gives it; -1 or a country id, else nothing.
  void SetLocalCountry(i32 country);

  // Chat groups of the console, slots 0 to 9.
  void CreateChatGroup(int slot);
  void AddPlayerToChatGroup(u32 id, int slot);
  void RemovePlayerFromChatGroup(u32 id, int slot);
  void DestroyChatGroup(int slot);
  void SendChatToGroup(std::string_view text, int slot);

  // Silence: a ping lowers its sender's counter; the frame raises them all.
  void OnPing(u32 index);
  bool UpdateSilence(u32 previousTick, u32 currentTick);
  void ClearPresent(u32 index);
  // How late the player of that index is, in clock ticks: its silence past
  // one ping interval (0 for the local player and any other index). The
  // host's lobby counts every connected player's silence for it.
  i32 LagTicks(i32 index) const;

  // The name of the player who plays a country; null when nobody does.
  const char* PlayerNameForCountry(i32 country) const;
  // The sender of a packet from the player of that id, as the trust table
  // knows it.
  CPacketSender SenderOf(u32 id) const;
  // Whether an event of the session's own names its sender's index or id.
  bool IsSendersOwn(const CQZEvent& event, const CPacketSender& from) const;

  bool IsHost() const { return host_; }
  bool IsNetworked() const { return networked_; }
  // False once the session is lost (or was never open).
  bool IsOpen() const { return layer_.IsOpen(); }
  u32 LocalId() const { return layer_.LocalPlayer(); }
  i32 LocalIndex() const { return localIndex_; }
  i32 PlayerCount() const { return playerCount_; }
  const NetPlayerRecord& Player(i32 index) const { return players_[static_cast<std::size_t>(index)]; }
  i32 IndexOf(u32 id) const;
  bool PlayersChanged() const { return playersChanged_; }
  void ClearPlayersChanged() { playersChanged_ = false; }
  os::CSessionLayer& Layer() { return layer_; }
  const os::CSessionLayer& Layer() const { return layer_; }

 private:
  void ClearRecords();
  void FindLocalIndex();
  bool IsConnected(u32 id) const;
  i32 ConnectedCount() const;
  void AddRecord(u32 id, std::string_view name);
  void SendAllPlayerData();
  void OnNotice(const os::SessionMessage& message);
  void TakeFromLayer(const os::SessionMessage& message);
  bool TakeGroupLine(const os::SessionMessage& message);
  void OnPlayerCreated(const os::SessionMessage& message);
  void OnPlayerDestroyed(u32 id);
  void OnSessionLost();
  bool WaitForJoin(int timeoutMs);
  void FinishJoin();
  void PostGameTimerWhenAllStarted();
  bool IsCounted(const NetPlayerRecord& record) const;

  os::CSessionLayer layer_;
  std::array<NetPlayerRecord, kMaxNetPlayers> players_{};
  i32 playerCount_ = 1;
  i32 localIndex_ = 0;
  bool host_ = false;
  bool networked_ = false;
  bool joining_ = false;
  std::optional<os::RefuseReason> refusal_;
  u32 hostId_ = 0;
  u64 messagesTaken_ = 0;  // the host's player id, kept after a loss
  bool gameStartPending_ = false;
  bool timerPosted_ = false;
  bool playersChanged_ = false;
  std::array<int, os::kMaxSessionGroups> groups_{};
  std::optional<u32> lastSilenceTick_;
};

}  // namespace qz
