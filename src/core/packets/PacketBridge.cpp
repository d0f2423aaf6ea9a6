#include "core/packets/PacketBridge.h"

#include <cstring>
#include <utility>

#include "core/base/Diagnostics.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"

namespace qz {
namespace {

bool Refused(const CPacketEvent& packet) {
  const u32 type = packet.GetType();
  switch (CheckReceivedBody({packet.GetBodyBytes(), packet.GetSize()})) {
    case BodyCheck::kGood:
      return false;
    case BodyCheck::kNoNetworkSupport:
      // A peer cannot be trusted to send only what travels: no box for it.
      DebugTrace("Event %d has no network support! Needs fix\n", static_cast<int>(type));
      return true;
    case BodyCheck::kWrongSize:
      DebugTrace("packet dropped: %s with a body of %u bytes\n", EventName(type), packet.GetSize());
      return true;
    case BodyCheck::kBadCount:
      DebugTrace("packet dropped: %s whose count disagrees with its %u bytes\n", EventName(type), packet.GetSize());
      return true;
  }
  return true;
}

bool MadeOnlyByTheHost(u32 type) { return type == CQZEVT_TIMER_DATE || type == CQZEVT_UNNAMED_303; }

// The class of the type, as its poster builds it.
std::unique_ptr<CQZEvent> BuildEvent(const CPacketEvent& packet) {
  const u32 type = packet.GetType();
  switch (type) {
    case APPMSG_CHATSTRING:
      return std::make_unique<CChatEvent>(packet);
    case APPMSG_SCENARIO:
      return std::make_unique<CScenarioAnnounceEvent>(packet);
    case CQZEVT_UNITMOVEPATH:
      return std::make_unique<CMovePathEvent>(packet);
    case CQZEVT_CREATE_LEADER:
      return std::make_unique<CCreateLeaderEvent>(packet);
    case CQZEVT_CREATE_MONARCH:
      return std::make_unique<CCreateMonarchEvent>(packet);
    default:
      break;
  }
  if (type >= CQZEVT_SEND_COLONIST && type <= CQZEVT_ESTABLISH_TRADEPOST_BOUNCED) {
    return std::make_unique<CSendColonistEvent>(packet);
  }
  const EventTypeInfo& info = GetEventTypeInfo(type);
  if (info.rule == SizeRule::kVariable) return std::make_unique<CVariableBodyEvent>(packet);
  if (info.size == kEventHeadSize) {
    auto plain = std::make_unique<CPlainEvent>(type, kNullId);
    std::memcpy(plain->GetBody(), packet.GetBodyBytes(), kEventHeadSize);
    return plain;
  }
  return std::make_unique<CFixedBodyEvent>(packet);
}

}  // namespace

std::unique_ptr<CQZEvent> CreateEventFromPacket(const CPacketEvent& packet) {
  std::lock_guard<std::mutex> lock(NetlogMutex());
  if (Refused(packet)) return nullptr;
  std::unique_ptr<CQZEvent> event = BuildEvent(packet);
  event->toNetwork = 0;
  event->toLocal = 1;
  return event;
}

PeerRequestHooks& GetPeerRequestHooks() {
  static PeerRequestHooks hooks;
  return hooks;
}

namespace {

u32 droppedMessages = 0;

bool Dropped(const CQZEvent& event, const CPacketSender& from, const char* why) {
  ++droppedMessages;
  DebugTrace("packet dropped: %s from player %u (country %u) %s\n", EventName(event.GetType()), from.player,
             from.country, why);
  return false;
}

// What the host does with an event a client sent.
bool TakeFromClient(std::unique_ptr<CQZEvent> event, const CPacketSender& from) {
  const PeerRequestHooks& hooks = GetPeerRequestHooks();
  switch (GetTrustRule(event->GetType())) {
    case TrustRule::kAnyPlayer:
      PostEventNow(std::move(event));
      return true;
    case TrustRule::kOwnPlayer:
      if (!hooks.checkOwnPlayer || !hooks.checkOwnPlayer(*event, from)) return Dropped(*event, from, "not its own");
      PostEventNow(std::move(event));
      return true;
    case TrustRule::kHostRequest:
      if (!hooks.checkHostRequest || !hooks.checkHostRequest(*event, from)) return Dropped(*event, from, "refused");
      PostEventNow(std::move(event));
      return true;
    case TrustRule::kNotice:
      if (!hooks.checkNotice || !hooks.checkNotice(*event, from)) return Dropped(*event, from, "refused");
      PostEventEverywhereNow(std::move(event));
      return true;
    case TrustRule::kOwnRequest: {
      const auto run = event->GetType() == CQZEVT_GAME_WINNER ? hooks.runSaveAndQuit : hooks.runOwnRequest;
      if (!run || !run(*event, from)) return Dropped(*event, from, "refused");
      return true;
    }
    case TrustRule::kHostOnly:
      return Dropped(*event, from, "which only the host sends");
    case TrustRule::kNobody:
      break;
  }
  return Dropped(*event, from, "which nobody sends");
}

}  // namespace

u32 DroppedMessageCount() { return droppedMessages; }

bool ReceiveMessage(std::span<const u8> message, const CPacketSender& from) {
  std::unique_ptr<CQZEvent> event;
  {
    std::unique_ptr<CPacketEvent> packet = CPacketEvent::CopyFromMessage(message);
    if (packet) event = CreateEventFromPacket(*packet);
  }
  if (!event) {
    ++droppedMessages;
    return false;
  }
  if (GetTrustRule(event->GetType()) == TrustRule::kNobody) return Dropped(*event, from, "which nobody sends");
  if (IsHost() && MadeOnlyByTheHost(event->GetType())) {
    // The host's clock and its end of the game are its own; a peer that
    // sends them is lying.
    DebugTrace("packet dropped: %s from a peer reached the host\n", EventName(event->GetType()));
    ++droppedMessages;
    return false;
  }
  if (!from.host) {
    if (IsHost()) return TakeFromClient(std::move(event), from);
    // A client hears the game from the host alone; of the other clients
    // only their chat and their word about themselves.
    const TrustRule rule = GetTrustRule(event->GetType());
    const auto ownCheck = GetPeerRequestHooks().checkOwnPlayer;
    if (rule == TrustRule::kOwnPlayer && (!ownCheck || !ownCheck(*event, from))) {
      return Dropped(*event, from, "not its own");
    }
    if (rule != TrustRule::kAnyPlayer && rule != TrustRule::kOwnPlayer) return Dropped(*event, from, "not the host");
  }
  if (!IsHost()) {
    // In the host's order, with this machine's own events between them as
    // on the host (core/events/Scheduler.h).
    event->toNetwork = 0;
    event->toLocal = 1;
    GetScheduler().PostReceived(std::move(event));
    return true;
  }
  PostEventNow(std::move(event));
  return true;
}

}  // namespace qz
