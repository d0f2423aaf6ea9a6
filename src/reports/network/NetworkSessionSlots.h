#pragma once
// NetworkSessionSlots: the network session as the in-game network dialogs
// read it. The session is built after this area, so it fills the slots
// while it exists; unset, there is no open session and nobody to list.
#include <string>

#include "core/Types.h"

namespace qz {

// One player record as the dialogs copy it.
struct LagPlayerRecord {
  u32 id = 0;  // the session's player id, 0 for a free record
  std::string name;
  bool present = false;
  i32 silence = 0;  // clock ticks since the player was last heard
};

struct NetworkSessionSlots {
  bool (*isOpen)() = nullptr;  // a session exists and is open; unset: no
  bool (*isHost)() = nullptr;  // unset: no
  i32 (*playerCount)() = nullptr;  // unset: 0
  i32 (*localPlayer)() = nullptr;  // unset: 0
  // The record of a player index; false for an index without one.
  bool (*player)(i32 index, LagPlayerRecord& out) = nullptr;
  // The player of that id was heard just now: its silence counter is 0.
  void (*forgetSilence)(u32 id) = nullptr;
  // Drops the player of that id from the session and clears its present
  // byte.
  void (*dropPlayer)(u32 id) = nullptr;
};
NetworkSessionSlots& GetNetworkSessionSlots();

// The session as the dialogs read it, with the neutral answers above.
bool NetworkSessionOpen();
bool NetworkSessionIsHost();
i32 NetworkPlayerCount();
i32 NetworkLocalPlayer();
bool NetworkPlayer(i32 index, LagPlayerRecord& out);

}  // namespace qz
