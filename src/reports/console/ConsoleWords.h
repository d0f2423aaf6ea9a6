#pragma once
// The console's command words, in families: the line reader they share,
// the network words (ConsoleGroups.cpp), the cheat words (ConsoleCheats.cpp),
// the country and computer-player reports (ConsoleInfo.cpp). The order in
// which the words are tried is ConsoleCommands.cpp's.
#include <array>
#include <string>
#include <string_view>

#include "core/Types.h"

namespace qz {

class CConsole;
class CCountry;

namespace console {

// A command line read as scanf reads it with a format of conversions: 's'
// one word (up to a blank), 'd' a decimal integer at the start of the next
// word. Reading stops at the first conversion that finds nothing fitting;
// `count` says how many matched, so extra words are ignored.
struct Fields {
  static constexpr int kMax = 4;
  int count = 0;
  std::array<std::string, kMax> words{};
  std::array<i32, kMax> numbers{};
};
Fields ReadFields(std::string_view line, std::string_view conversions);

// Case-insensitive comparison of command words and tags.
bool SameWord(std::string_view a, std::string_view b);
// The leading integer of a word, as atoi reads it: 0 when it has none;
// saturated at the i32 range.
i32 WordValue(std::string_view word);

// The local player's country; null while none exists.
CCountry* LocalCountry();
// The first of the country slots whose country exists and whose tag equals
// the word, ignoring case; null for none.
CCountry* CountryByTag(std::string_view tag);

// A further line of its own after a command's output.
void EmptyLine(CConsole& console);

// The network words. Each answers false when the word is not its own.
bool RunGroupWord(CConsole& console, std::string_view word, std::string_view line);
// The single-player cheat words; false when the word is none of them.
bool RunCheatWord(CConsole& console, std::string_view word);
// "info" and "ai".
void RunInfo(CConsole& console, std::string_view line);
void RunAiReport(CConsole& console, std::string_view line);

// The file the "ai" word appends to, in the user folder.
inline constexpr const char* kAiInfoFile = "ai_info.txt";

}  // namespace console
}  // namespace qz
