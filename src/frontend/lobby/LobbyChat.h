#pragma once
// The chat of both lobbies: a scrolling box of coloured lines over a
// one-line entry. The box shows what players type (white for this
// machine's own lines, yellow for the others'), the session's lines (a
// player joined or left) and the green log lines that record each change
// of the game options and the victory conditions, and a saved game's
// player lines. It keeps the last 500 lines; every text a peer sent is
// shown as a label, never used as a format.
#include <memory>
#include <string_view>

#include "core/Types.h"

namespace qz {

class CQZEvent;
class CScrollBox;
class CTextEntry;

inline constexpr i32 kChatLinesKept = 500;
inline constexpr i32 kChatEntryLimit = 256;

// The nine options the lobbies log, in their logging order.
enum class LoggedOption : u8 {
  kAiAggressiveness,
  kDifficulty,
  kGameSpeed,
  kFogOfWar,
  kRandomEvents,
  kHistoricalEvents,
  kConquerCapital,
  kMissions,
  kBaseVictoryPoints,
};
inline constexpr int kLoggedOptionCount = 9;
// The settings word of a logged option and the key that names it.
int LoggedOptionWord(int option);
const char* LoggedOptionKey(int option);
// The key naming value v of the option (held to the option's values).
const char* LoggedValueKey(int option, u32 value);

class CLobbyChat {
 public:
  CLobbyChat();
  ~CLobbyChat();
  CLobbyChat(const CLobbyChat&) = delete;
  CLobbyChat& operator=(const CLobbyChat&) = delete;

  // Appends a line in the colour given (16-bit), dropping the oldest past
  // the 500 kept, and scrolls to show it.
  void AddLine(std::string_view text, u16 colour);
  void AddLogLine(std::string_view text);
  // "APPMSG_CHATSTRING": the line coloured by its sender; 3.
  int TakeChat(const CQZEvent& event, i32 localIndex);
  // The box's scrolling.
  int OfferToBox(CQZEvent& event);
  // The entry: a confirmed line goes to every machine as "<name> : text",
  // this one included; 3 when the entry took the event.
  int OfferToEntry(CQZEvent& event, i32 localIndex);

  // A green line naming the option and its new value, when it changed.
  void LogSettingChange(u32 oldValue, u32 newValue, int option);
  // A green line naming the new victory condition.
  void LogVictoryChange(i32 type, i32 endYear, i32 supremacy, i32 deathmatch);

  void Draw(u32 argument);

  i32 LineCount() const;
  // The text and colour of line i, for tests.
  const char* LineText(i32 index) const;
  u16 LineColour(i32 index) const;

  std::unique_ptr<CScrollBox> box;
  std::unique_ptr<CTextEntry> entry;
};

}  // namespace qz
