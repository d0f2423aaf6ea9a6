#include "frontend/net/NetSession.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/BinaryFile.h"
#include "core/files/FileLimits.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "country/object/CountryTable.h"
#include "frontend/FrontEndManager.h"
#include "frontend/screens/FrontEndScreen.h"
#include "game/DataChecksum.h"
#include "game/GameStart.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

// The game's own application id: the same on every machine.
constexpr os::ApplicationId kApplicationId = {0x51, 0x75, 0x69, 0x6E, 0x74, 0x61, 0x5A, 0x65,
                                              0x6E, 0x69, 0x74, 0x68, 0x14, 0x92, 0x17, 0x93};

constexpr i32 kLastCountryId = 98;
constexpr int kLeaveDrainMs = 3000;

// Types whose first payload word is the sender's player index, and those
// whose first word is its id.
constexpr u32 kOwnIndexTypes[] = {CQZEVT_PAUSE, CQZEVT_PLAYER_START, CQZEVT_PING, CQZEVT_UNNAMED_310};
constexpr u32 kOwnIdTypes[] = {APPMSG_COUNTRY, CQZEVT_BOOTUP_READY, CQZEVT_UNNAMED_313};

bool FrontEndScreenOpen() { return FrontEndManager().CurrentScreen() != nullptr; }

// The two lobby screens: the client's (5) and the host's (6).
bool LobbyOpen() {
  const CFrontEndScreen* screen = FrontEndManager().CurrentScreen();
  const int id = screen ? screen->GetOwnId() : -1;
  return id == 5 || id == 6;
}

bool GameRunning() {
  const auto running = GetRouterHooks().isGameRunning;
  return running && running();
}

void PostLocalChat(const std::string& line) { PostEventNow(std::make_unique<CChatEvent>(line, -1, IdAll)); }
void PostChatEverywhere(const std::string& line) {
  PostEventEverywhereNow(std::make_unique<CChatEvent>(line, -1, IdAll));
}

void SendEvent(os::CSessionLayer& layer, const CQZEvent& event) {
  if (const auto packet = CPacketEvent::MakePacket(event)) layer.Send(packet->Message());
}

std::unique_ptr<CQZEvent> WordEvent(u32 type, u32 value) {
  auto event = std::make_unique<CPayloadEvent<CSessionWordBody>>(type, IdAll);
  event->Body().value = value;
  return event;
}

u32 MessageType(std::span<const u8> message) {
  if (message.size() < kPacketHeaderSize + 4) return ~0u;
  u32 type = 0;
  std::memcpy(&type, message.data() + kPacketHeaderSize, sizeof(type));
  return type;
}

// A peer's chat line ends within 256 bytes and names its own sender; the
// host's own lines may speak for nobody.
bool ChatAcceptable(std::span<const u8> message, const CPacketSender& from) {
  if (MessageType(message) != APPMSG_CHATSTRING) return true;
  const auto packet = CPacketEvent::CopyFromMessage(message);
  const auto event = packet ? CreateEventFromPacket(*packet) : nullptr;
  if (!event) return true;  // the bridge drops it and counts it
  const auto& chat = static_cast<const CChatEvent&>(*event);
  const bool own = from.host || chat.GetPlayerIndex() == static_cast<i32>(from.player);
  if (own && chat.GetCount() <= kChatLineLimit) return true;
  DebugTrace("chat dropped from player %u: %u bytes\n", from.player, static_cast<u32>(chat.GetCount()));
  return false;
}

}  // namespace

os::SessionSettings GameSessionSettings(u16 port) {
  os::SessionSettings settings;
  settings.application = kApplicationId;
  settings.version = kSessionDataVersion;
  settings.checksum = VersionRecord().dataChecksum;
  settings.port = port;
  // A player who stops answering is the game's to judge: its lag dialog
  // waits as long as the others wish, and the host drops the player. The
  // connection goes by itself only after far longer than any wait.
  settings.silenceLimitMs = kSessionSilenceLimitMs;
  return settings;
}

NetSessionHooks& GetNetSessionHooks() {
  static NetSessionHooks hooks;
  return hooks;
}

CNetSession::CNetSession(os::SessionSettings settings, Clock clock) : layer_(settings, std::move(clock)) {
  groups_.fill(-1);
  ClearRecords();
  playerCount_ = 1;
}

// The last packets go out before the connections close: a host that leaves
// at the end of its game leaves every client with the whole of it.
CNetSession::~CNetSession() {
  if (networked_) layer_.Drain(kLeaveDrainMs);
  if (networked_ && LocalId() != 0) layer_.DestroyPlayer(LocalId());
  layer_.Close();
}

// --- finding, hosting and joining ---------------------------------------------

bool CNetSession::InitializeConnection(std::string_view address) {
  ResetPlayers();
  return layer_.InitializeConnection(address);
}

int CNetSession::EnumSessions() { return layer_.EnumSessions() ? 0 : 2; }

void CNetSession::SetSessionCount(u32 count) {
  if (count == 0) layer_.ClearSessions();
}

u32 CNetSession::GetSessionCount() const {
  u32 count = 0;
  for (const os::FoundSession& found : layer_.Sessions()) {
    if (!found.description.joinDisabled) ++count;
  }
  return std::min(count, kMaxListedSessions);
}

const os::FoundSession* CNetSession::ListedSession(u32 index) const {
  if (index >= kMaxListedSessions) return nullptr;
  u32 at = 0;
  for (const os::FoundSession& found : layer_.Sessions()) {
    if (found.description.joinDisabled) continue;
    if (at++ == index) return &found;
  }
  return nullptr;
}

bool CNetSession::IsJoinable(u32 index) const {
  const os::FoundSession* found = ListedSession(index);
  return found && found->description.checksum == VersionRecord().dataChecksum &&
         found->description.version == kSessionDataVersion;
}

bool CNetSession::HostSession(const char* name) {
  const std::string_view sessionName = name ? name : kDefaultSessionName;
  if (!layer_.Host(sessionName)) return false;
  if (layer_.CreatePlayer(sessionName) == 0) {
    layer_.Close();
    return false;
  }
  ClearRecords();
  host_ = networked_ = true;
  hostId_ = LocalId();
  timerPosted_ = false;
  RefreshPlayers();
  return true;
}

bool CNetSession::JoinSession(std::string_view playerName, u32 sessionIndex, int timeoutMs) {
  const os::FoundSession* found = ListedSession(sessionIndex);
  if (!found) return false;
  const os::NetEndpoint endpoint = found->endpoint;
  return JoinAddress(endpoint, playerName, timeoutMs);
}

bool CNetSession::JoinAddress(const os::NetEndpoint& host, std::string_view playerName, int timeoutMs) {
  return StartJoin(host, playerName, timeoutMs) && WaitForJoin(timeoutMs);
}

bool CNetSession::StartJoin(const os::NetEndpoint& host, std::string_view playerName, int connectTimeoutMs) {
  CloseSession();
  refusal_.reset();
  if (!layer_.Join(host, playerName, connectTimeoutMs)) return false;
  joining_ = true;
  return true;
}

// The host answers within a round trip on a local network; a host that
// does not answer within the time given is as good as none.
bool CNetSession::WaitForJoin(int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (layer_.GetJoinStatus() == os::CSessionLayer::JoinStatus::kJoining) {
    if (std::chrono::steady_clock::now() >= until) {
      CloseSession();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    layer_.Poll();
  }
  FinishJoin();
  return networked_;
}

void CNetSession::FinishJoin() {
  if (!joining_ || layer_.GetJoinStatus() == os::CSessionLayer::JoinStatus::kJoining) return;
  joining_ = false;
  if (layer_.GetJoinStatus() == os::CSessionLayer::JoinStatus::kRefused) {
    refusal_ = layer_.Refusal();
    DebugTrace("the host refused the join: reason %u\n", static_cast<u32>(*refusal_));
  }
  if (layer_.GetJoinStatus() != os::CSessionLayer::JoinStatus::kJoined) return;
  ClearRecords();
  playerCount_ = 0;
  host_ = false;
  networked_ = true;
  hostId_ = layer_.HostPlayer();
  playersChanged_ = false;
  timerPosted_ = false;
}

void CNetSession::CloseAfterLastPackets() {
  if (networked_) {
    GetScheduler().SendOutgoingPackets();
    layer_.Drain(kLeaveDrainMs);
  }
  CloseSession();
}

void CNetSession::CloseSession() {
  layer_.Close();
  networked_ = host_ = playersChanged_ = joining_ = false;
  gameStartPending_ = false;
}

// --- the player table ----------------------------------------------------------

void CNetSession::ClearRecords() {
  for (NetPlayerRecord& record : players_) record = NetPlayerRecord{};
}

void CNetSession::ResetPlayers() {
  for (NetPlayerRecord& record : players_) {
    record.name.clear();
    record.country = -1;
    record.present = record.started = false;
  }
  playerCount_ = networked_ ? 0 : 1;
}

i32 CNetSession::IndexOf(u32 id) const {
  if (id == 0) return -1;
  for (i32 i = 0; i < playerCount_; ++i) {
    if (players_[static_cast<std::size_t>(i)].id == id) return i;
  }
  return -1;
}

void CNetSession::FindLocalIndex() {
  const i32 index = IndexOf(LocalId());
  if (index >= 0) localIndex_ = index;
}

bool CNetSession::IsConnected(u32 id) const {
  const auto& players = layer_.EnumPlayers();
  return std::any_of(players.begin(), players.end(), [id](const os::SessionPlayer& p) { return p.id == id; });
}

i32 CNetSession::ConnectedCount() const {
  i32 count = 0;
  for (i32 i = 0; i < playerCount_; ++i) count += IsConnected(players_[static_cast<std::size_t>(i)].id) ? 1 : 0;
  return count;
}

void CNetSession::AddRecord(u32 id, std::string_view name) {
  if (playerCount_ >= kMaxNetPlayers) return;
  NetPlayerRecord& record = players_[static_cast<std::size_t>(playerCount_)];
  record = NetPlayerRecord{};
  record.id = id;
  record.name = std::string(name.substr(0, kPlayerNameBytes - 1));
  record.known = true;
  ++playerCount_;
  SendPlayerData(playerCount_ - 1);
  playersChanged_ = true;
}

// The host's table from the layer: its own player first, then the others in
// the order they joined.
bool CNetSession::RefreshPlayers() {
  if (!host_ || !networked_) {
    FindLocalIndex();
    return false;
  }
  if (playerCount_ == 0 || players_[0].id != LocalId()) playerCount_ = 0;
  for (const os::SessionPlayer& player : layer_.EnumPlayers()) {
    if (player.id == LocalId() && IndexOf(player.id) < 0) AddRecord(player.id, player.name);
  }
  for (const os::SessionPlayer& player : layer_.EnumPlayers()) {
    if (IndexOf(player.id) < 0) AddRecord(player.id, player.name);
  }
  FindLocalIndex();
  return true;
}

void CNetSession::SendPlayerData(i32 index) {
  if (index < 0 || index >= kMaxNetPlayers) return;
  const NetPlayerRecord& record = players_[static_cast<std::size_t>(index)];
  if (record.name.empty()) return;
  CPayloadEvent<CPlayerDataBody> event(CQZEVT_PLAYER_DATA, IdAll);
  CPlayerDataBody& body = event.Body();
  body.index = index;
  body.playerId = record.id;
  body.spare = record.spare;
  std::memcpy(body.name, record.name.data(), std::min(record.name.size(), kPlayerNameBytes - 1));
  body.flags = record.flags;
  body.countryId = record.country;
  body.playerCount = playerCount_;
  SendEvent(layer_, event);
}

void CNetSession::SendAllPlayerData() {
  for (i32 i = 0; i < playerCount_; ++i) SendPlayerData(i);
}

bool CNetSession::ApplyPlayerData(const CPlayerDataBody& body, bool fromHost) {
  const char* end = static_cast<const char*>(std::memchr(body.name, 0, kPlayerNameBytes));
  const bool good = fromHost && body.index >= 0 && body.index < kMaxNetPlayers && body.playerCount >= 1 &&
                    body.playerCount <= kMaxNetPlayers && body.index < body.playerCount && end != nullptr &&
                    body.countryId >= -1 && body.countryId <= kLastCountryId && body.playerId != 0;
  if (!good) {
    DebugTrace("player data dropped: record %d of %d\n", body.index, body.playerCount);
    return false;
  }
  NetPlayerRecord& record = players_[static_cast<std::size_t>(body.index)];
  record.id = body.playerId;
  record.spare = body.spare;
  record.name.assign(body.name, end);
  record.flags = body.flags;
  record.country = body.countryId;
  record.present = record.started = false;
  record.known = true;
  // The host sends its whole table after every change: the count it gives
  // is the table's, and records behind it are gone.
  playerCount_ = body.playerCount;
  for (std::size_t i = static_cast<std::size_t>(playerCount_); i < players_.size(); ++i) players_[i] = NetPlayerRecord{};
  FindLocalIndex();
  playersChanged_ = true;
  return true;
}

void CNetSession::RemovePlayer(i32 index) {
  if (!host_ || index < 0 || index >= playerCount_) return;
  for (i32 i = index; i + 1 < kMaxNetPlayers; ++i) {
    players_[static_cast<std::size_t>(i)] = std::move(players_[static_cast<std::size_t>(i + 1)]);
  }
  players_[kMaxNetPlayers - 1] = NetPlayerRecord{};
  --playerCount_;
  FindLocalIndex();
  SendAllPlayerData();
}

bool CNetSession::SetPlayerCountry(u32 id, i32 country) {
  const i32 index = IndexOf(id);
  if (!host_ || index < 0 || country < -1 || country > kLastCountryId) return false;
  for (i32 i = 0; i < playerCount_; ++i) {
    if (i != index && country >= 0 && players_[static_cast<std::size_t>(i)].country == country) return false;
  }
  players_[static_cast<std::size_t>(index)].country = country;
  playersChanged_ = true;
  SendAllPlayerData();
  return true;
}

void CNetSession::SetLocalCountry(i32 country) {
  if (country < -1 || country > kLastCountryId || localIndex_ < 0 || localIndex_ >= playerCount_) return;
  NetPlayerRecord& record = players_[static_cast<std::size_t>(localIndex_)];
  if (record.id != LocalId()) return;
  record.country = country;
  playersChanged_ = true;
}

void CNetSession::SendLocalPlayerInfo() {
  if (!networked_) return;
  SendPlayerInfo(LocalId());
}

// The host alone confirms another player's country: a client speaks only
// for itself (SendLocalPlayerInfo).
void CNetSession::SendPlayerInfo(u32 id) {
  const i32 index = IndexOf(id);
  if (!networked_ || index < 0) return;
  if (!host_ && id != LocalId()) return;
  CPayloadEvent<CCountryClaimBody> event(APPMSG_COUNTRY, IdAll);
  event.Body().playerId = id;
  event.Body().countryId = players_[static_cast<std::size_t>(index)].country;
  event.Body().fromHost = host_ ? 1 : 0;
  SendEvent(layer_, event);
}

// Every machine checks the scenario it is to play against the host's: its
// name, its length and the sum of its bytes from the start value, as the
// announcement event sums them.
bool CNetSession::SendScenarioFile(std::string_view name, u32 startValue) {
  if (!networked_) return false;
  CBinaryFile file(ResolveGameFile(std::string(name) + ".qzg"));
  if (!file.IsOpen() || file.Size() > kMaxKeywordTextBytes) return false;
  std::vector<u8> bytes(file.Size());
  if (!bytes.empty() && !file.Read(bytes.data(), static_cast<u32>(bytes.size()))) return false;
  SendEvent(layer_, CScenarioAnnounceEvent(name, startValue, bytes));
  return true;
}

void CNetSession::AssignControllers() {
  ResetControllerTypes();
  for (i32 i = 0; i < playerCount_; ++i) {
    const NetPlayerRecord& record = players_[static_cast<std::size_t>(i)];
    if (record.country < 0) continue;
    SetControllerType(static_cast<u32>(record.country), i == localIndex_ ? kControllerLocalHuman : kControllerRemoteHuman);
  }
}

bool CNetSession::DestroyPlayer(u32 id) { return !networked_ || layer_.DestroyPlayer(id); }

// --- the game start ------------------------------------------------------------

void CNetSession::BeginGameStart() {
  if (!host_ || !networked_) return;
  SendEvent(layer_, CPlainEvent(APPMSG_LOADGAME, IdAll));
  // What the lobby counted for its lag marks does not follow into the game.
  for (NetPlayerRecord& record : players_) {
    record.present = record.started = false;
    record.silence = 0;
  }
  if (localIndex_ >= 0 && localIndex_ < kMaxNetPlayers) players_[static_cast<std::size_t>(localIndex_)].present = true;
  timerPosted_ = false;
}

// Players who left since the start no longer count: the rest start alone.
void CNetSession::ServiceGameStart() {
  if (!gameStartPending_ || !networked_) return;
  if (!host_) {
    SendEvent(layer_, *WordEvent(CQZEVT_BOOTUP_READY, LocalId()));
    gameStartPending_ = false;
    return;
  }
  i32 present = 0;
  for (i32 i = 0; i < playerCount_; ++i) {
    const NetPlayerRecord& record = players_[static_cast<std::size_t>(i)];
    present += record.present && IsConnected(record.id) ? 1 : 0;
  }
  if (present < ConnectedCount()) return;
  PostEventEverywhereNow(std::make_unique<CPlainEvent>(CQZEVT_GAME_STARTED, IdAll));
  gameStartPending_ = false;
  // A started game takes nobody new.
  layer_.SetJoinDisabled(true);
}

void CNetSession::PostGameTimerWhenAllStarted() {
  if (timerPosted_) return;
  for (i32 i = 0; i < playerCount_; ++i) {
    const NetPlayerRecord& record = players_[static_cast<std::size_t>(i)];
    if (!record.started && IsConnected(record.id)) return;
  }
  timerPosted_ = true;
  PostEventEverywhereNow(std::make_unique<CPlainEvent>(CQZEVT_START_GAME_TIMER, IdAll));
}

int CNetSession::HandleEvent(CQZEvent& event) {
  const auto* word = BodyOf<CSessionWordBody>(event);
  switch (event.GetType()) {
    case CQZEVT_GAME_STARTED:
      // A client counts every player's silence from the start on.
      if (!host_) {
        for (i32 i = 0; i < playerCount_; ++i) {
          NetPlayerRecord& record = players_[static_cast<std::size_t>(i)];
          record.present = IsConnected(record.id);
        }
      }
      return kNotConsumed;
    case CQZEVT_BOOTUP_READY:
      if (!host_ || !word) return kNotConsumed;
      for (i32 i = 0; i < playerCount_; ++i) {
        NetPlayerRecord& record = players_[static_cast<std::size_t>(i)];
        if (record.id == word->value) record.present = true;
      }
      return kConsumed;
    case CQZEVT_PLAYER_START:
      if (!host_ || !word) return kNotConsumed;
      if (word->value < static_cast<u32>(playerCount_)) players_[word->value].started = true;
      PostGameTimerWhenAllStarted();
      return kConsumed;
    default:
      return kNotConsumed;
  }
}

// --- sending and receiving -----------------------------------------------------

bool CNetSession::Send(std::span<const u8> message) { return networked_ && layer_.Send(message); }

void CNetSession::PollReceive() {
  layer_.Poll();
  FinishJoin();
  os::SessionMessage message;
  while (layer_.Receive(message)) {
    ++messagesTaken_;
    if (message.from == 0) {
      OnNotice(message);
    } else {
      TakeFromLayer(message);
    }
  }
}

// The host judges a client's packet before any other machine hears of it:
// what it drops reaches nobody, and of what it takes the others hear only
// what a machine takes from a client (chat, a player's word about itself);
// the rest the host answers with events of its own.
void CNetSession::TakeFromLayer(const os::SessionMessage& message) {
  if (!host_) {
    if (message.forLocal) TakeMessage(message.from, message.data);
    return;
  }
  const bool sound = message.to.empty() ? TakeMessage(message.from, message.data) : TakeGroupLine(message);
  if (!sound) return;
  const TrustRule rule = GetTrustRule(MessageType(message.data));
  if (rule == TrustRule::kAnyPlayer || rule == TrustRule::kOwnPlayer) layer_.PassOn(message);
}

// A packet for some players only is a chat group's line and nothing else;
// the host judges it even when it is not one of them.
bool CNetSession::TakeGroupLine(const os::SessionMessage& message) {
  const CPacketSender from = SenderOf(message.from);
  if (MessageType(message.data) != APPMSG_CHATSTRING) {
    DebugTrace("group packet dropped from player %u: not a chat line\n", from.player);
    return false;
  }
  if (message.forLocal) return TakeMessage(message.from, message.data);
  const auto packet = CPacketEvent::CopyFromMessage(message.data);
  const auto event = packet ? CreateEventFromPacket(*packet) : nullptr;
  return event && ChatAcceptable(message.data, from);
}

CPacketSender CNetSession::SenderOf(u32 id) const {
  CPacketSender sender;
  const i32 index = IndexOf(id);
  sender.player = index >= 0 ? static_cast<u32>(index) : static_cast<u32>(kMaxNetPlayers);
  sender.host = id != 0 && id == hostId_;
  const i32 country = index >= 0 ? players_[static_cast<std::size_t>(index)].country : -1;
  sender.country = country > 0 ? static_cast<u32>(country) : 0;
  return sender;
}

bool CNetSession::IsSendersOwn(const CQZEvent& event, const CPacketSender& from) const {
  const auto* word = BodyOf<CSessionWordBody>(event);
  if (!word || from.player >= static_cast<u32>(playerCount_)) return false;
  const u32 type = event.GetType();
  if (std::find(std::begin(kOwnIndexTypes), std::end(kOwnIndexTypes), type) != std::end(kOwnIndexTypes)) {
    return word->value == from.player;
  }
  if (std::find(std::begin(kOwnIdTypes), std::end(kOwnIdTypes), type) != std::end(kOwnIdTypes)) {
    return word->value == players_[from.player].id;
  }
  return false;
}

bool CNetSession::TakeMessage(u32 fromId, std::span<const u8> message) {
  const CPacketSender from = SenderOf(fromId);
  // A country claim speaks with the host's voice only when the host sent
  // it, whatever its byte says.
  std::vector<u8> claim;
  constexpr std::size_t kFromHostAt = kPacketHeaderSize + offsetof(CCountryClaimBody, fromHost);
  if (MessageType(message) == APPMSG_COUNTRY && message.size() > kFromHostAt) {
    claim.assign(message.begin(), message.end());
    claim[kFromHostAt] = from.host ? 1 : 0;
    message = claim;
  }
  // A client takes the host's player records as they come; the lobbies
  // read the table afterwards.
  if (!host_ && from.host && MessageType(message) == CQZEVT_PLAYER_DATA) {
    if (const auto packet = CPacketEvent::CopyFromMessage(message)) {
      if (const auto event = CreateEventFromPacket(*packet)) {
        if (const auto* body = BodyOf<CPlayerDataBody>(*event)) ApplyPlayerData(*body, true);
      }
    }
  }
  // A group's line came here because this player is a member: it shows
  // as any chat line does.
  std::vector<u8> grouped;
  constexpr std::size_t kReceiverAt = kPacketHeaderSize + offsetof(CEventBody, receiver);
  if (MessageType(message) == APPMSG_CHATSTRING && message.size() >= kReceiverAt + sizeof(CObjectId)) {
    CObjectId receiver;
    std::memcpy(&receiver, message.data() + kReceiverAt, sizeof receiver);
    if (receiver.kind == 1) {
      grouped.assign(message.begin(), message.end());
      std::memcpy(grouped.data() + kReceiverAt, &IdAll, sizeof IdAll);
      message = grouped;
    }
  }
  return ChatAcceptable(message, from) && ReceiveMessage(message, from);
}

void CNetSession::OnNotice(const os::SessionMessage& message) {
  switch (message.notice) {
    case os::SessionNotice::kPlayerCreated:
      OnPlayerCreated(message);
      break;
    case os::SessionNotice::kPlayerDestroyed:
      OnPlayerDestroyed(message.player);
      break;
    case os::SessionNotice::kSessionLost:
      OnSessionLost();
      break;
    case os::SessionNotice::kNone:
      break;
  }
}

void CNetSession::OnPlayerCreated(const os::SessionMessage& message) {
  const std::string name = message.name.empty() ? "unknown" : message.name;
  if (FrontEndScreenOpen()) PostLocalChat(FormatText(TextDB().GetText("DPJOIN"), {name}));
  if (!host_ || GameRunning()) return;
  PostEventNow(std::make_unique<CPlainEvent>(CQZEVT_UNNAMED_7, IdAll));
  RefreshPlayers();
  SendLocalPlayerInfo();
  SendAllPlayerData();
}

// A player is known by its id: two players may share a name.
void CNetSession::OnPlayerDestroyed(u32 id) {
  const i32 index = IndexOf(id);
  if (index < 0) return;
  const std::string name = players_[static_cast<std::size_t>(index)].name;
  if (!GameRunning()) {
    if (!host_) return;  // the host sends the table again
    RemovePlayer(index);
    if (FrontEndScreenOpen()) PostChatEverywhere(FormatText("<%s has left>", {name}));
    playersChanged_ = true;
    return;
  }
  NetPlayerRecord& record = players_[static_cast<std::size_t>(index)];
  record.present = false;
  if (id == hostId_) {
    PostLocalChat(TextDB().GetText("HOSTLEFT"));
    if (const auto open = GetNetSessionHooks().openHostDropBox) open();
    return;
  }
  // Every machine hears of the leaving itself: the line is this machine's.
  PostLocalChat(FormatText(TextDB().GetText("CLIENTLEFT"), {name, UiCountryName(record.country)}));
}

// Every receiver hears of it, so that a lobby goes back to its start. The
// machine stays networked until the screens close the session: a client
// whose host has gone does not become a host of its own.
void CNetSession::OnSessionLost() {
  gameStartPending_ = false;
  // A client loses its session when its host goes: during a game that is
  // the host leaving.
  if (!host_ && GameRunning()) OnPlayerDestroyed(hostId_);
  PostEventNow(std::make_unique<CPlainEvent>(CQZEVT_SESSION_REMOVED, IdAll));
}

// --- chat groups ---------------------------------------------------------------

void CNetSession::CreateChatGroup(int slot) {
  if (slot < 0 || slot >= os::kMaxSessionGroups) return;
  DestroyChatGroup(slot);
  if (networked_) groups_[static_cast<std::size_t>(slot)] = layer_.CreateGroup();
}

void CNetSession::AddPlayerToChatGroup(u32 id, int slot) {
  if (slot < 0 || slot >= os::kMaxSessionGroups) return;
  layer_.AddPlayerToGroup(groups_[static_cast<std::size_t>(slot)], id);
}

void CNetSession::RemovePlayerFromChatGroup(u32 id, int slot) {
  if (slot < 0 || slot >= os::kMaxSessionGroups) return;
  layer_.RemovePlayerFromGroup(groups_[static_cast<std::size_t>(slot)], id);
}

void CNetSession::DestroyChatGroup(int slot) {
  if (slot < 0 || slot >= os::kMaxSessionGroups) return;
  layer_.DestroyGroup(groups_[static_cast<std::size_t>(slot)]);
  groups_[static_cast<std::size_t>(slot)] = -1;
}

// The line goes to the group's members alone: the other machines never
// get it.
void CNetSession::SendChatToGroup(std::string_view text, int slot) {
  if (slot < 0 || slot >= os::kMaxSessionGroups) return;
  const int group = groups_[static_cast<std::size_t>(slot)];
  const std::vector<u32>* members = layer_.GroupMembers(group);
  if (!members || members->empty()) return;
  const CChatEvent chat(text.substr(0, kChatLineLimit - 1), localIndex_, CObjectId{1, static_cast<u32>(group)});
  if (const auto packet = CPacketEvent::MakePacket(chat)) layer_.SendTo(packet->Message(), *members);
}

// --- silence -------------------------------------------------------------------

// A ping means its sender was heard just now.
void CNetSession::OnPing(u32 index) {
  if (index >= static_cast<u32>(playerCount_)) return;
  players_[index].silence = 0;
}

void CNetSession::ClearPresent(u32 index) {
  if (index >= static_cast<u32>(playerCount_)) return;
  players_[index].present = false;
}

// The counters count the ticks since each player was last heard, whatever
// the frames in between did; a clock started again counts from its restart.
bool CNetSession::UpdateSilence(u32 previousTick, u32 currentTick) {
  const u32 since = lastSilenceTick_.value_or(previousTick);
  const i32 passed = currentTick > since ? static_cast<i32>(std::min<u32>(currentTick - since, 1u << 20)) : 0;
  lastSilenceTick_ = currentTick;
  bool silent = false;
  for (i32 i = 0; i < playerCount_; ++i) {
    NetPlayerRecord& record = players_[static_cast<std::size_t>(i)];
    if (i == localIndex_ || !IsCounted(record)) continue;
    record.silence = std::min(record.silence + passed, kSilenceLimitTicks * 1000);
    silent = silent || record.silence >= kSilenceLimitTicks;
  }
  return silent;
}

// Present players, and on the host during the handshake every player still
// connected: one who never boots up is as silent as one who stopped. In the
// host's lobby every connected player counts, for the lag marks under the
// shields.
bool CNetSession::IsCounted(const NetPlayerRecord& record) const {
  if (record.present) return true;
  if (!host_ || !IsConnected(record.id)) return false;
  return gameStartPending_ || LobbyOpen();
}

i32 CNetSession::LagTicks(i32 index) const {
  if (index < 0 || index >= playerCount_ || index == localIndex_) return 0;
  return std::max(players_[static_cast<std::size_t>(index)].silence - kPingIntervalTicks, 0);
}

const char* CNetSession::PlayerNameForCountry(i32 country) const {
  for (i32 i = 0; i < playerCount_; ++i) {
    const NetPlayerRecord& record = players_[static_cast<std::size_t>(i)];
    if (record.country == country && !record.name.empty()) return record.name.c_str();
  }
  return nullptr;
}

}  // namespace qz
