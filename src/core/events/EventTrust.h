#pragma once
// Who may send each travelling event type: the one table of the game's
// trust in its peers, beside the size table (core/events/EventSizes.h).
//
// The host decides. A client takes every event from the host and nothing
// from another client but chat. The host takes from a client only what the
// client's player may ask for its own country, and checks it first:
//   kHostRequest  a request to a host-side manager (kind 2): checked on the
//                 host's state, then handed to its manager there;
//   kOwnRequest   a request a country makes of itself that every machine
//                 applies: the host runs it again for the sender's country
//                 with its own checks, prices, ids and rolls, and routes the
//                 result everywhere (a player's save-and-quit among them:
//                 the host saves and ends the game for everybody);
//   kNotice       a notice to another country (a loan accepted, a war pact,
//                 exploration asked or declined): bound to the sender's
//                 country, then routed everywhere as it came;
//   kAnyPlayer    chat;
//   kOwnPlayer    a player's word about itself in the session (its country
//                 claim, boot-up, start, pings, pauses, file requests): taken
//                 from any player once the session has checked that the
//                 index or id it names is the sender's own;
//   kHostOnly     everything else: executed events, the clock, grants;
//   kNobody       types no machine ever sends.
#include "core/Types.h"

namespace qz {

enum class TrustRule : u8 { kHostOnly, kHostRequest, kOwnRequest, kNotice, kAnyPlayer, kOwnPlayer, kNobody };

// A type outside the table is the host's alone.
TrustRule GetTrustRule(u32 type);

// Who sent a message, as the session knows it (never read from the bytes).
struct CPacketSender {
  u32 player = 0;       // the player index in the session
  bool host = true;     // the machine that hosts the session
  u32 country = 0;      // the country the player plays; 0 for none
};

}  // namespace qz
