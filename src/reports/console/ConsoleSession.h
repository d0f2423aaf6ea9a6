#pragma once
// What the console asks of the network session, which is built after the
// reports: whether a game is networked or played by several, the chat
// groups and the player table. The session fills the slots; unset, there is
// no session: one player, on the machine that hosts, and the group words
// answer "Not A Network Game".
#include <string_view>

#include "core/Types.h"

namespace qz {

struct ConsolePlayer {
  const char* name = "";
  i32 country = -1;  // -1: none chosen
  u32 id = 0;        // the session's player id
};

struct ConsoleSessionSlots {
  bool (*isNetworked)() = nullptr;     // a session is open and networked
  bool (*isMultiplayer)() = nullptr;   // the game is played by several
  u32 (*localPlayerIndex)() = nullptr;
  // Group slots 0 to 9 (the session ignores others).
  void (*createGroup)(int slot) = nullptr;
  void (*destroyGroup)(int slot) = nullptr;
  void (*addPlayerToGroup)(u32 playerId, int slot) = nullptr;
  void (*removePlayerFromGroup)(u32 playerId, int slot) = nullptr;
  void (*sendToGroup)(std::string_view text, int slot) = nullptr;
  // The player table in its order; false past its end.
  i32 (*playerCount)() = nullptr;
  bool (*player)(i32 index, ConsolePlayer& out) = nullptr;
};
ConsoleSessionSlots& GetConsoleSessionSlots();

// The slots' answers, neutral while unset.
bool ConsoleIsNetworked();
bool ConsoleIsMultiplayer();
u32 ConsoleLocalPlayerIndex();

}  // namespace qz
