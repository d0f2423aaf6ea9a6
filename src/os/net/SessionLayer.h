#pragma once
// CSessionLayer: the network session of a game over TCP, in place of the
// system service the game was designed around. One machine hosts: it
// listens, answers discovery probes (so many a second, and never with more
// bytes than the probe), admits up to 16 players of the same application,
// version and data, and passes on a client's packet to the others once its
// owner has judged it (`PassOn`), in the order the packets arrived, so that
// each receiver gets each sender's packets in order and never its own; what
// the host would drop reaches nobody. A connection that has not said hello
// within a few seconds is closed, and the connections still to say it are
// few: the oldest goes first, so an honest player always finds room. A
// client holds one connection, to the host. Nothing blocks but making a
// connection and looking up a typed address; `Poll` does the rest once a
// main-loop pass, with one write per connection.
//
// Players get ids from 1 up, never 0 and never reused in a session. What
// the layer itself has to say (a player joined or left, the session is
// lost) comes out of `Receive` with sender 0, a player's leaving after its
// last packet.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "os/net/PeerLink.h"
#include "os/net/ProbeLimiter.h"
#include "os/net/SessionWire.h"
#include "os/net/Socket.h"

namespace qz::os {

inline constexpr u16 kDefaultSessionPort = 28492;
inline constexpr int kMaxSessionGroups = 10;

struct SessionSettings {
  ApplicationId application{};
  u32 version = 0;
  u32 checksum = 0;
  u16 port = kDefaultSessionPort;  // where a host listens and a search looks; 0: any (hosts)
  u32 keepAliveMs = 1000;          // a connection silent this long gets a keep-alive
  u32 silenceLimitMs = 30000;      // one silent this long is lost
  std::size_t queueLimit = 4u << 20;  // bytes waiting for a peer before it is dropped
  u32 searchIntervalMs = 1000;     // probes at most this often
  u32 helloLimitMs = 5000;         // a connection says hello within this, or is closed
  std::size_t pendingLimit = 32;   // connections still to be welcomed; the oldest goes first
  u32 probeAnswersPerSecond = 16;  // discovery answers a second, in all
  u32 probeAnswersPerSource = 2;   // and to any one address
};

enum class SessionNotice { kNone, kPlayerCreated, kPlayerDestroyed, kSessionLost };

struct SessionMessage {
  u32 from = 0;  // the sending player; 0 for the layer's own notices
  SessionNotice notice = SessionNotice::kNone;
  u32 player = 0;    // the player a notice is about
  std::string name;  // its name (created)
  std::vector<u8> data;
  // On the host, a client's packet for some players only: their ids (empty:
  // for everybody). `forLocal` tells whether this machine is one of them;
  // the host hears every client's packet, to judge it before passing it on.
  std::vector<u32> to;
  bool forLocal = true;
  u64 arrival = 0;  // the host's count of arrivals when it came
};

struct SessionPlayer {
  u32 id = 0;
  std::string name;
};

struct FoundSession {
  SessionDescription description;
  NetEndpoint endpoint;  // the host's TCP listening address
};

class CSessionLayer {
 public:
  using Clock = std::function<u64()>;  // milliseconds, steady
  explicit CSessionLayer(SessionSettings settings, Clock clock = {});
  ~CSessionLayer();
  CSessionLayer(const CSessionLayer&) = delete;
  CSessionLayer& operator=(const CSessionLayer&) = delete;

  // Where a search looks: "host[:port]", or empty for the local network.
  bool InitializeConnection(std::string_view address);
  // Sends the probes when the last went out at least the interval ago;
  // answers arrive in `Sessions` through `Poll`. False without a place to look.
  bool EnumSessions();
  const std::vector<FoundSession>& Sessions() const { return found_; }
  void ClearSessions() { found_.clear(); }

  // Opens a session; the local player comes with `CreatePlayer`.
  bool Host(std::string_view sessionName);
  // The host's own player (once); its id, or 0.
  u32 CreatePlayer(std::string_view name);
  // Connects to a host (waiting at most `connectTimeoutMs` for the
  // connection) and greets it; its welcome or refusal arrives through
  // `Poll`. False when no connection was made.
  bool Join(const NetEndpoint& host, std::string_view playerName, int connectTimeoutMs);
  enum class JoinStatus { kNone, kJoining, kJoined, kRefused, kFailed };
  JoinStatus GetJoinStatus() const { return joinStatus_; }
  RefuseReason Refusal() const { return refusal_; }
  u16 Port() const { return port_; }

  bool IsOpen() const { return open_; }
  bool IsHost() const { return hosting_; }
  u32 LocalPlayer() const { return localPlayer_; }
  u32 HostPlayer() const { return hostPlayer_; }
  u32 Instance() const { return instance_; }
  const std::vector<SessionPlayer>& EnumPlayers() const { return players_; }

  // To every other player; false when too long or no session is open.
  bool Send(std::span<const u8> packet);
  // To the listed players only (a chat group's members), through the host,
  // which hands it to them and to nobody else; false when too long, no
  // session is open or the list is empty or longer than the session.
  bool SendTo(std::span<const u8> packet, std::span<const u32> players);
  // The next packet or notice. On the host a player's leaving goes out to
  // the others when it is taken here, behind the packets it sent before.
  bool Receive(SessionMessage& out);
  // The host passes a client's packet, taken with `Receive` and judged
  // sound, on to the others it was for (never back to its sender, nor to a
  // player who joined after it came). A packet not passed on reaches
  // nobody. Each is to be passed on before the next is taken, so that the
  // others hear them in the order they arrived. False on a client or for
  // a message that is not a client's packet.
  bool PassOn(const SessionMessage& message);
  void Poll();

  // The host drops a player's connection; a player's own id leaves the session.
  bool DestroyPlayer(u32 id);
  void SetJoinDisabled(bool disabled) { joinDisabled_ = disabled; }
  bool JoinDisabled() const { return joinDisabled_; }
  void Close();
  // Writes what waits for each connection, for at most `timeoutMs`: a host
  // that leaves lets its last packets arrive before its connections close.
  // True when nothing is left waiting.
  bool Drain(int timeoutMs);

  // Groups of players (the console's chat groups): bookkeeping only.
  int CreateGroup();
  bool DestroyGroup(int group);
  bool AddPlayerToGroup(int group, u32 player);
  bool RemovePlayerFromGroup(int group, u32 player);
  const std::vector<u32>* GroupMembers(int group) const;

  // The most bytes waiting for any one connection.
  std::size_t LargestQueue() const;

  // Peers dropped because a frame was malformed or a queue overflowed.
  u32 DroppedPeers() const { return dropped_; }
  // Connections closed before their welcome: too slow to say hello, or the
  // oldest of too many waiting.
  u32 ClosedUnwelcomed() const { return closedUnwelcomed_; }
  u32 ProbesAnswered() const { return probesAnswered_; }

 private:
  u64 Now() const;
  SessionDescription Describe() const;
  void PollHost(u64 now);
  void PollClient(u64 now);
  void PollJoin(u64 now);
  void PollSearch();
  void AnswerProbes();
  void AcceptConnections(u64 now);
  bool ServePeer(CPeerLink& peer, u64 now);
  void Arrive(u32 from, std::vector<u8> data, std::vector<u32> to);
  void DropOldestPending();
  bool Queue(CPeerLink& peer, const std::vector<u8>& frame, u64 now);
  bool Admit(CPeerLink& peer, const std::vector<u8>& payload, u64 now);
  void Refuse(CPeerLink& peer, RefuseReason reason, u64 now);
  void DropPeer(std::size_t index);
  bool ServeHostLink();
  void Broadcast(const std::vector<u8>& frame, const CPeerLink* except, u64 now);
  void DeliverTo(u32 from, std::span<const u8> packet, std::vector<u32> players, u64 now);
  void KeepAlive(CPeerLink& peer, u64 now);
  void AddPlayer(u32 id, std::string name);
  void RemovePlayer(u32 id);
  void Notify(SessionNotice notice, u32 player, std::string name = {});
  void LoseSession();

  SessionSettings settings_;
  Clock clock_;
  std::optional<NetEndpoint> searchTarget_;
  bool searchLocal_ = false;
  CSocket searchSocket_;
  u64 lastSearch_ = 0;
  bool searched_ = false;
  std::vector<FoundSession> found_;

  bool open_ = false;
  JoinStatus joinStatus_ = JoinStatus::kNone;
  RefuseReason refusal_ = RefuseReason::kWrongApplication;
  std::string joinName_;
  bool hosting_ = false;
  bool joinDisabled_ = false;
  u16 port_ = 0;
  u32 instance_ = 0;
  std::string sessionName_;
  u32 localPlayer_ = 0;
  u32 hostPlayer_ = 0;
  u32 nextPlayer_ = 1;
  CSocket listener_;
  CSocket probeSocket_;
  std::vector<std::unique_ptr<CPeerLink>> peers_;  // the host's clients
  std::unique_ptr<CPeerLink> hostLink_;            // a client's host
  std::vector<SessionPlayer> players_;
  std::deque<SessionMessage> inbox_;
  std::array<std::optional<std::vector<u32>>, kMaxSessionGroups> groups_;
  CProbeLimiter probeLimiter_;
  u64 arrivals_ = 0;
  u32 dropped_ = 0;
  u32 closedUnwelcomed_ = 0;
  u32 probesAnswered_ = 0;
};

}  // namespace qz::os
