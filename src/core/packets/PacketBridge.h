#pragma once
// The receiving half of the packet bridge: a message from another machine
// becomes an event of its type's class, posted as due now with only the
// local flag set, so that it is delivered here and never sent on again.
//
// A message is untrusted. Its length field must match the bytes received,
// its type must travel, its body must have its type's size (or the size its
// count gives), and texts inside it are forced to end inside their fields.
// Whatever fails is traced and dropped; a peer never opens a box.
//
// The network session's receive pump calls ReceiveMessage for every message
// from a player. Until that session exists, CLoopbackPair
// (core/packets/PacketLoopback.h) stands in for it.
#include <memory>
#include <span>

#include "core/events/Event.h"
#include "core/events/EventTrust.h"
#include "core/packets/Packet.h"

namespace qz {

// The event of the packet's type, a copy of its body; null (traced) when the
// type has no network support or the body is malformed.
std::unique_ptr<CQZEvent> CreateEventFromPacket(const CPacketEvent& packet);

// The host's checks of what its clients send (actions/checks/ fills them).
// Each answers whether the event may have its effect; unset, a client's
// event of that kind is dropped.
struct PeerRequestHooks {
  // A request to a host-side manager: bound to the sender's country, its
  // ids and values in range, and allowed on the host's state. It is then
  // delivered here only.
  bool (*checkHostRequest)(CQZEvent& event, const CPacketSender& from) = nullptr;
  // A notice to another country, bound to the sender's: it is then routed
  // everywhere as it came.
  bool (*checkNotice)(const CQZEvent& event, const CPacketSender& from) = nullptr;
  // A request of the sender's country to itself: the host runs it again
  // for that country (its own checks, prices, ids and rolls) and routes the
  // result everywhere; the received event itself goes nowhere. Answers
  // whether it ran.
  bool (*runOwnRequest)(const CQZEvent& event, const CPacketSender& from) = nullptr;
  // A client's save-and-quit (the game's end without a winner): the host
  // saves and ends the game for everybody, once the request holds. Answers
  // whether it was taken.
  bool (*runSaveAndQuit)(const CQZEvent& event, const CPacketSender& from) = nullptr;
  // A player's word about itself in the session (the network session fills
  // it): the player index or id the event names is the sender's own. It is
  // then posted here, on the host and on the other clients alike.
  bool (*checkOwnPlayer)(const CQZEvent& event, const CPacketSender& from) = nullptr;
};
PeerRequestHooks& GetPeerRequestHooks();

// Turns one received message into an event and lets it take effect as the
// trust table (core/events/EventTrust.h) allows for its sender: posted as
// due now, handed to the host's checks, or dropped with a trace. A message
// shorter than 4 bytes is skipped, and so are the date and end-of-game
// events on the host, which alone makes them. Answers whether the message
// took effect.
bool ReceiveMessage(std::span<const u8> message, const CPacketSender& from);

// Messages dropped since the program started: malformed, or from a peer the
// trust table does not allow to send them.
u32 DroppedMessageCount();

}  // namespace qz
