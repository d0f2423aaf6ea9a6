#include "os/net/SessionLayer.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace qz::os {
namespace {

constexpr u32 kBroadcastAddress = 0xFFFFFFFFu;
constexpr u32 kLoopbackAddress = 0x7F000001u;
constexpr int kAcceptsPerPass = 64;
constexpr int kDatagramsPerPass = 32;

u64 SteadyMilliseconds() {
  return static_cast<u64>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

std::vector<u8> Frame(FrameKind kind, u32 player, const std::vector<u8>& payload = {}) {
  return EncodeFrame(kind, player, payload);
}

}  // namespace

CSessionLayer::CSessionLayer(SessionSettings settings, Clock clock)
    : settings_(settings),
      clock_(clock ? std::move(clock) : Clock(SteadyMilliseconds)),
      probeLimiter_(settings.probeAnswersPerSecond, settings.probeAnswersPerSource) {}

CSessionLayer::~CSessionLayer() { Close(); }

u64 CSessionLayer::Now() const { return clock_(); }

// --- searching ----------------------------------------------------------------

bool CSessionLayer::InitializeConnection(std::string_view address) {
  found_.clear();
  searched_ = false;
  searchTarget_.reset();
  searchLocal_ = address.empty();
  if (!searchLocal_) {
    NetEndpoint target;
    if (!ResolveEndpoint(address, settings_.port, target)) return false;
    searchTarget_ = target;
  }
  if (!searchSocket_.IsOpen()) searchSocket_ = CSocket::BindUdp(0);
  return searchSocket_.IsOpen();
}

bool CSessionLayer::EnumSessions() {
  if (!searchSocket_.IsOpen() || (!searchLocal_ && !searchTarget_)) return false;
  const u64 now = Now();
  if (searched_ && now - lastSearch_ < settings_.searchIntervalMs) return true;
  searched_ = true;
  lastSearch_ = now;
  const std::vector<u8> probe = EncodeProbe(settings_.application);
  if (searchTarget_) return searchSocket_.SendTo(probe, *searchTarget_);
  const bool broadcast = searchSocket_.SendTo(probe, {kBroadcastAddress, settings_.port});
  const bool loopback = searchSocket_.SendTo(probe, {kLoopbackAddress, settings_.port});
  return broadcast || loopback;
}

void CSessionLayer::PollSearch() {
  std::array<u8, kFrameHeaderBytes + kSessionInfoBytes + 1> datagram;
  for (int i = 0; i < kDatagramsPerPass; ++i) {
    std::size_t size = 0;
    NetEndpoint from;
    if (!searchSocket_.ReceiveFrom(datagram, size, from)) return;
    FrameHeader header;
    const std::span<const u8> bytes(datagram.data(), size);
    if (DecodeFrameHeader(bytes, header) != HeaderStatus::kGood || header.kind != FrameKind::kSessionInfo ||
        size != kFrameHeaderBytes + header.length) {
      continue;
    }
    const auto description = DecodeSessionInfo(bytes.subspan(kFrameHeaderBytes));
    if (!description || description->application != settings_.application) continue;
    // The answer names the host's listening port in its header's player field.
    if (header.player == 0 || header.player > 65535) continue;
    const NetEndpoint endpoint{from.address, static_cast<u16>(header.player)};
    auto same = std::find_if(found_.begin(), found_.end(), [&](const FoundSession& s) {
      return s.description.instance == description->instance && s.endpoint == endpoint;
    });
    if (same != found_.end()) {
      same->description = *description;
    } else if (found_.size() < 64) {
      found_.push_back({*description, endpoint});
    }
  }
}

// --- opening ------------------------------------------------------------------

bool CSessionLayer::Host(std::string_view sessionName) {
  Close();
  listener_ = CSocket::ListenTcp(settings_.port);
  if (!listener_.IsOpen()) return false;
  port_ = listener_.LocalPort();
  probeSocket_ = CSocket::BindUdp(port_);  // without it the session is found by address only
  std::random_device seed;
  instance_ = seed() | 1u;
  sessionName_ = std::string(sessionName.substr(0, kSessionNameBytes - 1));
  open_ = true;
  hosting_ = true;
  joinDisabled_ = false;
  nextPlayer_ = 1;
  return true;
}

u32 CSessionLayer::CreatePlayer(std::string_view name) {
  if (!open_ || !hosting_ || localPlayer_ != 0) return 0;
  localPlayer_ = hostPlayer_ = nextPlayer_++;
  AddPlayer(localPlayer_, std::string(name.substr(0, kSessionNameBytes - 1)));
  return localPlayer_;
}

bool CSessionLayer::Join(const NetEndpoint& host, std::string_view playerName, int connectTimeoutMs) {
  Close();
  const u64 now = Now();
  CSocket socket = CSocket::ConnectTcp(host, connectTimeoutMs);
  if (!socket.IsOpen()) {
    joinStatus_ = JoinStatus::kFailed;
    return false;
  }
  hostLink_ = std::make_unique<CPeerLink>(std::move(socket), settings_.queueLimit, now);
  HelloBody hello{settings_.application, settings_.version, settings_.checksum, std::string(playerName)};
  hostLink_->Queue(Frame(FrameKind::kHello, 0, EncodeHello(hello)), now);
  hostLink_->Flush();
  joinStatus_ = JoinStatus::kJoining;
  joinName_ = std::string(playerName.substr(0, kSessionNameBytes - 1));
  port_ = host.port;
  return true;
}

// Until the host's welcome: its answer, or the end of the attempt.
void CSessionLayer::PollJoin(u64 now) {
  const auto fail = [this](JoinStatus status) {
    Close();
    joinStatus_ = status;
  };
  if (!hostLink_->Flush()) return fail(JoinStatus::kFailed);
  const bool connected = hostLink_->ReadWaiting(now);  // a refusal comes just before the end
  FrameHeader header;
  std::vector<u8> payload;
  const auto status = hostLink_->NextFrame(header, payload);
  if (status == CFrameReader::Status::kBad) return fail(JoinStatus::kFailed);
  if (status == CFrameReader::Status::kNone) {
    if (!connected || now - hostLink_->LastHeard() > settings_.silenceLimitMs) fail(JoinStatus::kFailed);
    return;
  }
  if (header.kind == FrameKind::kRefuse) {
    const auto reason = DecodeU32(payload);
    refusal_ = reason ? static_cast<RefuseReason>(*reason) : RefuseReason::kWrongApplication;
    return fail(JoinStatus::kRefused);
  }
  const auto welcome = header.kind == FrameKind::kWelcome ? DecodeWelcome(payload) : std::nullopt;
  if (!welcome) return fail(JoinStatus::kFailed);
  localPlayer_ = welcome->playerId;
  hostPlayer_ = welcome->hostPlayerId;
  instance_ = welcome->instance;
  open_ = true;
  hosting_ = false;
  joinStatus_ = JoinStatus::kJoined;
  AddPlayer(localPlayer_, joinName_);
  PollClient(now);  // the player notices that came with the welcome
}

void CSessionLayer::Close() {
  joinStatus_ = JoinStatus::kNone;
  peers_.clear();
  hostLink_.reset();
  listener_.Close();
  probeSocket_.Close();
  players_.clear();
  for (auto& group : groups_) group.reset();
  open_ = hosting_ = false;
  localPlayer_ = hostPlayer_ = 0;
  instance_ = 0;
  port_ = 0;
}

bool CSessionLayer::Drain(int timeoutMs) {
  const u64 until = SteadyMilliseconds() + static_cast<u64>(std::max(timeoutMs, 0));
  std::vector<CPeerLink*> links;
  for (const auto& peer : peers_) {
    if (!peer->closing) links.push_back(peer.get());
  }
  if (hostLink_) links.push_back(hostLink_.get());
  // Everything queued goes out first.
  for (;;) {
    bool waiting = false;
    for (CPeerLink* link : links) waiting = (link->Flush() && link->HasQueued()) || waiting;
    if (!waiting) break;
    if (SteadyMilliseconds() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Then each peer reads the end behind the last packet; what it still
  // sends meanwhile is read and dropped, so that closing resets nothing
  // it has not read yet.
  // A client leaving has said all it had to say once it is written.
  if (hostLink_) std::erase(links, hostLink_.get());
  for (CPeerLink* link : links) link->Socket().ShutdownWrite();
  std::array<u8, 4096> discard;
  while (!links.empty() && SteadyMilliseconds() < until) {
    std::erase_if(links, [&](CPeerLink* link) {
      long n = 0;
      while ((n = link->Socket().Read(discard)) > 0) {
      }
      return n < 0;
    });
    if (!links.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return links.empty();
}

std::size_t CSessionLayer::LargestQueue() const {
  std::size_t largest = hostLink_ ? hostLink_->Queued() : 0;
  for (const auto& peer : peers_) largest = std::max(largest, peer->Queued());
  return largest;
}

// --- sending and receiving ----------------------------------------------------

bool CSessionLayer::Send(std::span<const u8> packet) {
  if (!open_ || packet.size() > kMaxSessionPayload || localPlayer_ == 0) return false;
  const std::vector<u8> frame = EncodeFrame(FrameKind::kData, localPlayer_, packet);
  const u64 now = Now();
  if (hosting_) {
    Broadcast(frame, nullptr, now);
    return true;
  }
  if (!hostLink_ || !hostLink_->Queue(frame, now)) {
    LoseSession();
    return false;
  }
  return true;
}

bool CSessionLayer::SendTo(std::span<const u8> packet, std::span<const u32> players) {
  if (!open_ || localPlayer_ == 0 || players.empty() || players.size() > kMaxSessionPlayers) return false;
  const u64 now = Now();
  if (hosting_) {
    if (packet.size() > kMaxSessionPayload) return false;
    DeliverTo(localPlayer_, packet, {players.begin(), players.end()}, now);
    return true;
  }
  const std::vector<u8> payload = EncodeDataTo(players, packet);
  if (payload.size() > kMaxSessionPayload) return false;
  if (!hostLink_ || !hostLink_->Queue(EncodeFrame(FrameKind::kDataTo, localPlayer_, payload), now)) {
    LoseSession();
    return false;
  }
  return true;
}

bool CSessionLayer::Receive(SessionMessage& out) {
  if (inbox_.empty()) return false;
  out = std::move(inbox_.front());
  inbox_.pop_front();
  if (hosting_ && out.notice == SessionNotice::kPlayerDestroyed) {
    Broadcast(Frame(FrameKind::kPlayerDestroyed, out.player), nullptr, Now());
  }
  return true;
}

bool CSessionLayer::PassOn(const SessionMessage& message) {
  if (!hosting_ || message.from == 0 || message.from == localPlayer_) return false;
  const std::vector<u8> frame = EncodeFrame(FrameKind::kData, message.from, message.data);
  const u64 now = Now();
  for (const auto& peer : peers_) {
    if (peer->player == 0 || peer->closing || peer->player == message.from || peer->welcomedAt > message.arrival) {
      continue;
    }
    const bool listed =
        message.to.empty() || std::find(message.to.begin(), message.to.end(), peer->player) != message.to.end();
    if (listed) Queue(*peer, frame, now);
  }
  return true;
}

void CSessionLayer::Notify(SessionNotice notice, u32 player, std::string name) {
  SessionMessage message;
  message.notice = notice;
  message.player = player;
  message.name = std::move(name);
  inbox_.push_back(std::move(message));
}

void CSessionLayer::Poll() {
  const u64 now = Now();
  if (searchSocket_.IsOpen()) PollSearch();
  if (joinStatus_ == JoinStatus::kJoining) return PollJoin(now);
  if (!open_) return;
  if (hosting_) {
    PollHost(now);
  } else {
    PollClient(now);
  }
}

// --- the host -----------------------------------------------------------------

SessionDescription CSessionLayer::Describe() const {
  SessionDescription d;
  d.instance = instance_;
  d.name = sessionName_;
  d.application = settings_.application;
  d.checksum = settings_.checksum;
  d.version = settings_.version;
  d.joinDisabled = joinDisabled_;
  d.players = static_cast<u32>(players_.size());
  d.maximum = kMaxSessionPlayers;
  return d;
}

// An answer goes only to the sender of a whole probe, no larger than the
// probe, and no more often than the limiter allows.
void CSessionLayer::AnswerProbes() {
  std::array<u8, kFrameHeaderBytes + kProbeBytes + 1> datagram;
  const u64 now = Now();
  for (int i = 0; i < kDatagramsPerPass; ++i) {
    std::size_t size = 0;
    NetEndpoint from;
    if (!probeSocket_.ReceiveFrom(datagram, size, from)) return;
    if (!IsProbeFor(std::span<const u8>(datagram.data(), size), settings_.application)) continue;
    if (from.address == 0 || from.port == 0 || !probeLimiter_.Allow(from.address, now)) continue;
    if (probeSocket_.SendTo(EncodeFrame(FrameKind::kSessionInfo, port_, EncodeSessionInfo(Describe())), from)) {
      ++probesAnswered_;
    }
  }
}

void CSessionLayer::AcceptConnections(u64 now) {
  for (int i = 0; i < kAcceptsPerPass; ++i) {
    CSocket socket = listener_.Accept();
    if (!socket.IsOpen()) return;
    peers_.push_back(std::make_unique<CPeerLink>(std::move(socket), settings_.queueLimit, now));
    DropOldestPending();
  }
}

// Connections that have not been welcomed are few: past the limit the one
// waiting longest goes, so that idle connections cannot shut out a player.
void CSessionLayer::DropOldestPending() {
  std::size_t pending = 0;
  for (const auto& peer : peers_) pending += peer->player == 0 ? 1 : 0;
  if (pending <= settings_.pendingLimit) return;
  const auto oldest = std::min_element(peers_.begin(), peers_.end(), [](const auto& a, const auto& b) {
    if ((a->player == 0) != (b->player == 0)) return a->player == 0;
    return a->Accepted() < b->Accepted();
  });
  ++closedUnwelcomed_;
  peers_.erase(oldest);
}

void CSessionLayer::Refuse(CPeerLink& peer, RefuseReason reason, u64 now) {
  peer.Queue(Frame(FrameKind::kRefuse, 0, EncodeU32(static_cast<u32>(reason))), now);
  peer.closing = true;
}

bool CSessionLayer::Admit(CPeerLink& peer, const std::vector<u8>& payload, u64 now) {
  const auto hello = DecodeHello(payload);
  if (!hello) return false;
  if (hello->application != settings_.application || hello->version != settings_.version) {
    Refuse(peer, RefuseReason::kWrongApplication, now);
  } else if (hello->checksum != settings_.checksum) {
    Refuse(peer, RefuseReason::kOtherData, now);
  } else if (joinDisabled_) {
    Refuse(peer, RefuseReason::kJoinDisabled, now);
  } else if (players_.size() >= kMaxSessionPlayers) {
    Refuse(peer, RefuseReason::kFull, now);
  } else {
    peer.player = nextPlayer_++;
    peer.name = hello->playerName;
    peer.welcomedAt = ++arrivals_;
    peer.Queue(Frame(FrameKind::kWelcome, 0, EncodeWelcome({peer.player, instance_, hostPlayer_})), now);
    for (const SessionPlayer& player : players_) {
      peer.Queue(Frame(FrameKind::kPlayerCreated, player.id, EncodeName(player.name)), now);
    }
    Broadcast(Frame(FrameKind::kPlayerCreated, peer.player, EncodeName(peer.name)), &peer, now);
    AddPlayer(peer.player, peer.name);
    Notify(SessionNotice::kPlayerCreated, peer.player, peer.name);
    inbox_.back().arrival = peer.welcomedAt;
  }
  return true;
}

namespace {

// What comes before a welcome is a hello and nothing else: a peer whose
// first header says otherwise is not waited for.
bool HelloAhead(const CPeerLink& peer) {
  FrameHeader header;
  switch (peer.PeekHeader(header)) {
    case HeaderStatus::kIncomplete: return true;
    case HeaderStatus::kBad: return false;
    case HeaderStatus::kGood: break;
  }
  return header.kind == FrameKind::kHello && header.length == kHelloBytes;
}

}  // namespace

// A client's packet waits for the host's owner, which judges it and passes
// it on (PassOn).
void CSessionLayer::Arrive(u32 from, std::vector<u8> data, std::vector<u32> to) {
  SessionMessage message;
  message.from = from;
  message.data = std::move(data);
  std::sort(to.begin(), to.end());
  to.erase(std::unique(to.begin(), to.end()), to.end());
  message.forLocal = to.empty() || std::binary_search(to.begin(), to.end(), localPlayer_);
  message.to = std::move(to);
  message.arrival = ++arrivals_;
  inbox_.push_back(std::move(message));
}

// Takes the frames a client sent; false when it is to be dropped.
bool CSessionLayer::ServePeer(CPeerLink& peer, u64 now) {
  FrameHeader header;
  std::vector<u8> payload;
  for (;;) {
    if (peer.player == 0 && !peer.closing && !HelloAhead(peer)) return false;
    const auto status = peer.NextFrame(header, payload);
    if (status == CFrameReader::Status::kNone) return true;
    if (status == CFrameReader::Status::kBad) return false;
    if (peer.closing) continue;
    if (peer.player == 0) {
      if (header.kind != FrameKind::kHello || !Admit(peer, payload, now)) return false;
      continue;
    }
    switch (header.kind) {
      case FrameKind::kKeepAlive: break;
      case FrameKind::kData: Arrive(peer.player, std::move(payload), {}); break;
      case FrameKind::kDataTo: {
        auto body = DecodeDataTo(payload);
        if (!body) return false;
        std::erase(body->players, peer.player);
        if (!body->players.empty()) Arrive(peer.player, std::move(body->packet), std::move(body->players));
        break;
      }
      default: return false;  // only the host speaks of players and sessions
    }
  }
}

// The host hands a packet of `from` to each listed player once: its own
// player through its inbox, the others down their connections. Nobody else
// sees it, the sender included.
void CSessionLayer::DeliverTo(u32 from, std::span<const u8> packet, std::vector<u32> players, u64 now) {
  std::sort(players.begin(), players.end());
  players.erase(std::unique(players.begin(), players.end()), players.end());
  const std::vector<u8> frame = EncodeFrame(FrameKind::kData, from, packet);
  for (const u32 id : players) {
    if (id == from) continue;
    if (id == localPlayer_) {
      SessionMessage message;
      message.from = from;
      message.data.assign(packet.begin(), packet.end());
      inbox_.push_back(std::move(message));
      continue;
    }
    for (const auto& peer : peers_) {
      if (peer->player == id && !peer->closing) Queue(*peer, frame, now);
    }
  }
}

void CSessionLayer::Broadcast(const std::vector<u8>& frame, const CPeerLink* except, u64 now) {
  for (const auto& peer : peers_) {
    if (peer.get() != except && peer->player != 0 && !peer->closing) Queue(*peer, frame, now);
  }
}

// A peer too slow a reader to take more is dropped this pass.
bool CSessionLayer::Queue(CPeerLink& peer, const std::vector<u8>& frame, u64 now) {
  if (peer.Queue(frame, now)) return true;
  peer.closing = true;
  ++dropped_;
  return false;
}

void CSessionLayer::DropPeer(std::size_t index) {
  const u32 player = peers_[index]->player;
  peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(index));
  if (player == 0) return;
  RemovePlayer(player);
  // The others hear of it once the packets it sent before are passed on.
  Notify(SessionNotice::kPlayerDestroyed, player);
}

void CSessionLayer::KeepAlive(CPeerLink& peer, u64 now) {
  if (!peer.HasQueued() && now - peer.LastQueued() >= settings_.keepAliveMs) {
    peer.Queue(Frame(FrameKind::kKeepAlive, 0), now);
  }
}

void CSessionLayer::PollHost(u64 now) {
  if (probeSocket_.IsOpen()) AnswerProbes();
  AcceptConnections(now);
  for (std::size_t i = 0; i < peers_.size();) {
    CPeerLink& peer = *peers_[i];
    const bool open = peer.ReadWaiting(now);
    const bool good = ServePeer(peer, now);  // its last packets before its leaving
    if (!good) ++dropped_;
    const bool silent = now - peer.LastHeard() > settings_.silenceLimitMs;
    // Whatever it sends meanwhile, a connection says hello in time or goes.
    const bool late = peer.player == 0 && now - peer.Accepted() >= settings_.helloLimitMs;
    if (late) ++closedUnwelcomed_;
    if (!open || !good || silent || late || (peer.closing && peer.player != 0)) {
      DropPeer(i);
      continue;
    }
    ++i;
  }
  for (std::size_t i = 0; i < peers_.size();) {
    CPeerLink& peer = *peers_[i];
    if (peer.player != 0) KeepAlive(peer, now);
    if (!peer.Flush() || (peer.closing && !peer.HasQueued())) {
      DropPeer(i);
      continue;
    }
    ++i;
  }
}

bool CSessionLayer::DestroyPlayer(u32 id) {
  if (!open_) return true;
  if (id == localPlayer_) {
    Close();
    return true;
  }
  if (!hosting_) return false;
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    if (peers_[i]->player == id) {
      DropPeer(i);
      return true;
    }
  }
  return false;
}

// --- a client -----------------------------------------------------------------

bool CSessionLayer::ServeHostLink() {
  FrameHeader header;
  std::vector<u8> payload;
  for (;;) {
    const auto status = hostLink_->NextFrame(header, payload);
    if (status == CFrameReader::Status::kNone) return true;
    if (status == CFrameReader::Status::kBad) return false;
    switch (header.kind) {
      case FrameKind::kKeepAlive: break;
      case FrameKind::kData: {
        if (header.player == 0 || header.player == localPlayer_) return false;
        SessionMessage message;
        message.from = header.player;
        message.data = std::move(payload);
        inbox_.push_back(std::move(message));
        break;
      }
      case FrameKind::kPlayerCreated: {
        auto name = DecodeName(payload);
        if (!name || header.player == 0) return false;
        const bool known = std::any_of(players_.begin(), players_.end(),
                                       [&](const SessionPlayer& p) { return p.id == header.player; });
        if (known || players_.size() >= kMaxSessionPlayers) return false;
        AddPlayer(header.player, *name);
        Notify(SessionNotice::kPlayerCreated, header.player, std::move(*name));
        break;
      }
      case FrameKind::kPlayerDestroyed:
        if (!payload.empty()) return false;
        RemovePlayer(header.player);
        Notify(SessionNotice::kPlayerDestroyed, header.player);
        break;
      default: return false;
    }
  }
}

void CSessionLayer::PollClient(u64 now) {
  if (!hostLink_) return;
  const bool open = hostLink_->ReadWaiting(now);
  const bool good = ServeHostLink();
  if (!open || !good || now - hostLink_->LastHeard() > settings_.silenceLimitMs) {
    LoseSession();
    return;
  }
  KeepAlive(*hostLink_, now);
  if (!hostLink_->Flush()) LoseSession();
}

void CSessionLayer::LoseSession() {
  Close();
  Notify(SessionNotice::kSessionLost, 0);
}

// --- players and groups -------------------------------------------------------

// The table in id order, the same on every machine whatever order it heard in.
void CSessionLayer::AddPlayer(u32 id, std::string name) {
  const auto at = std::find_if(players_.begin(), players_.end(), [id](const SessionPlayer& p) { return p.id > id; });
  players_.insert(at, {id, std::move(name)});
}

void CSessionLayer::RemovePlayer(u32 id) {
  std::erase_if(players_, [id](const SessionPlayer& p) { return p.id == id; });
  for (auto& group : groups_) {
    if (group) std::erase(*group, id);
  }
}

int CSessionLayer::CreateGroup() {
  for (int i = 0; i < kMaxSessionGroups; ++i) {
    if (!groups_[static_cast<std::size_t>(i)]) {
      groups_[static_cast<std::size_t>(i)].emplace();
      return i;
    }
  }
  return -1;
}

bool CSessionLayer::DestroyGroup(int group) {
  if (group < 0 || group >= kMaxSessionGroups || !groups_[static_cast<std::size_t>(group)]) return false;
  groups_[static_cast<std::size_t>(group)].reset();
  return true;
}

bool CSessionLayer::AddPlayerToGroup(int group, u32 player) {
  if (group < 0 || group >= kMaxSessionGroups || !groups_[static_cast<std::size_t>(group)]) return false;
  const bool known = std::any_of(players_.begin(), players_.end(), [&](const SessionPlayer& p) { return p.id == player; });
  auto& members = *groups_[static_cast<std::size_t>(group)];
  if (!known || std::find(members.begin(), members.end(), player) != members.end()) return false;
  members.push_back(player);
  return true;
}

bool CSessionLayer::RemovePlayerFromGroup(int group, u32 player) {
  if (group < 0 || group >= kMaxSessionGroups || !groups_[static_cast<std::size_t>(group)]) return false;
  return std::erase(*groups_[static_cast<std::size_t>(group)], player) > 0;
}

const std::vector<u32>* CSessionLayer::GroupMembers(int group) const {
  if (group < 0 || group >= kMaxSessionGroups || !groups_[static_cast<std::size_t>(group)]) return nullptr;
  return &*groups_[static_cast<std::size_t>(group)];
}

}  // namespace qz::os
