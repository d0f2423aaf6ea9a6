/*
 * Keeps one shared table of function pointers through which the session is asked, with a neutral
 * answer for each unset slot.
 */
#include "reports/network/NetworkSessionSlots.h"

namespace qz {

NetworkSessionSlots& GetNetworkSessionSlots() {
  static NetworkSessionSlots slots;
  return slots;
}

bool NetworkSessionOpen() {
  const auto ask = GetNetworkSessionSlots().isOpen;
  return ask && ask();
}

bool NetworkSessionIsHost() {
  const auto ask = GetNetworkSessionSlots().isHost;
  return ask && ask();
}

i32 NetworkPlayerCount() {
  const auto ask = GetNetworkSessionSlots().playerCount;
  return ask ? ask() : 0;
}

i32 NetworkLocalPlayer() {
  const auto ask = GetNetworkSessionSlots().localPlayer;
  // The fallback 0 is also a valid player index, so it does not prove a session exists.
  return ask ? ask() : 0;
}

bool NetworkPlayer(i32 index, LagPlayerRecord& out) {
  const auto ask = GetNetworkSessionSlots().player;
  // With the slot unset, out stays untouched.
  return ask && ask(index, out);
}

}  // namespace qz
