#pragma once
// CMessageCenter: the one message output of this machine. A posting
// operation names a message type, the country the message is about and up
// to five values (texts or integers, as the type's texts expect); it forms
// the type's texts from the text database, fills the values in through the
// checked formatter and shows the result as a line of the message log, a
// pop-up box, both, or not at all, as the type's display settings say.
// Callers decide whether the local player is concerned; nothing here
// travels over the network.
//
// Posting a type that has its box set makes the log line (with the log's
// values) and then the box (with all values); a type shown in the log only
// makes the line. Texts are cut to their fields: 2,047 characters for a
// format or a filled message, 1,023 for a log line.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/Types.h"
#include "core/files/TextFormat.h"

namespace qz {

using MessageArg = TextArg;

// The pop-up box classes Show chooses from.
enum class MessageBoxClass : u8 {
  Info,        // one button
  Province,    // the second button centres the map on the province
  Window,      // the second button opens the information window `extra`
  Monarch,     // History, first, second (a window); the ruler's name and text
  EventGoto,   // History, first, go to the province; the event's texts
  Event,       // history, first; the event's texts
};

// How an event box sets its parts apart from the box's own styles.
enum class MessagePartLook : u8 {
  Plain,       // the box's styles
  EffectLine,  // part 4, the event's effect, in bold yellow
  Tutorial,    // parts 4 to 6 wider: a gold line, a bold yellow line, a gold line
};

// What Show hands to the pop-up boxes.
struct MessageBoxRequest {
  MessageBoxClass boxClass = MessageBoxClass::Info;
  u32 type = 0;
  i32 country = 0;
  std::string text;  // ';'-separated parts
  i32 province = -1;
  i32 extra = -1;    // an information window's id, -1 none
  std::string firstCaption;
  std::string secondCaption;
  std::string title;   // the monarch's name or the event's title
  std::string body;    // the monarch's text or the event's text
  MessagePartLook look = MessagePartLook::Plain;
};

class CMessageCenter {
 public:
  static constexpr std::size_t kKeyField = 128;
  static constexpr std::size_t kTextField = 2048;
  static constexpr std::size_t kLogLineField = 1024;
  static constexpr std::size_t kDateField = 128;

  // The type's box or log format into format; false (format unchanged) when
  // the type is not displayed or unknown.
  bool GetFormat(u32 type, std::string& format) const;
  // Every "%t" becomes the local player's form of address; the text stops
  // at 2,047 characters.
  static void ExpandMasterTitle(std::string& text);
  // Shows one finished text: a log line while the type's box is clear,
  // otherwise the type's box. 1 when something was shown, 0 otherwise.
  int Show(u32 type, i32 country, std::string_view text, i32 province, i32 extra);

  int Post0(u32 type, i32 country);
  int Post0Ex(u32 type, i32 country, i32 extra);
  int Post1(u32 type, i32 country, MessageArg a1);
  void Post2(u32 type, i32 country, MessageArg a1, MessageArg a2);
  int Post2At(u32 type, i32 country, MessageArg a1, MessageArg a2, i32 province);
  int Post2Ex(u32 type, i32 country, MessageArg a1, MessageArg a2, i32 extra);
  int Post3(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3);
  int Post3At(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, i32 province);
  int Post3Ex(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, i32 extra);
  int Post4(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4);
  int Post4At(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4, i32 province);
  int Post4Ex(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4, i32 extra);
  int Post5(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4, MessageArg a5);
  int Post5At(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4, MessageArg a5,
              i32 province);

  // The title and text the event boxes copy when they open (owned copies).
  const std::string& EventTitle() const { return eventTitle_; }
  const std::string& EventText() const { return eventText_; }

 private:
  struct Passes;
  int Run(const Passes& passes);
  int FilledShow(u32 type, i32 country, const std::string& format, const MessageArg* values, std::size_t count,
                 i32 province, i32 extra);
  int OpenBox(u32 type, i32 country, std::string_view text, i32 province, i32 extra);
  void SetEvent(const MessageArg& title, const MessageArg& text);
  int OneEventPass(u32 type, i32 country, const MessageArg (&a)[4], i32 province, i32 extra);

  std::string eventTitle_;
  std::string eventText_;
};

CMessageCenter& MessageCenter();

// What the message output asks of its partners (unset: skipped).
struct MessageCenterHooks {
  // A log line with its province, window and type.
  void (*addLogItem)(std::string_view line, i32 province, i32 extra, i32 type) = nullptr;
  // A pop-up box; unset: no box.
  void (*openBox)(const MessageBoxRequest& request) = nullptr;
  // The event window of an event posted with its province (title, two
  // texts, province).
  void (*openEventWindow)(std::string_view title, std::string_view text, std::string_view detail,
                          i32 province) = nullptr;
  // The game date as the log shows it; unset: the running clock's.
  std::string (*dateText)() = nullptr;
  // The local player's victory points; unset: the country table's (no local
  // country: none, so the first form of address).
  i32 (*localVictoryPoints)() = nullptr;
};
MessageCenterHooks& GetMessageCenterHooks();

// The text of a key formed from a format with the type's key in place of %s
// ("%s_LOG" ...); the missing-key text for an unknown key.
std::string MessageTypeText(u32 type, const char* keyFormat);

}  // namespace qz
