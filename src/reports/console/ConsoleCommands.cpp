// CConsole::Execute: the console's command interpreter, and the line reader
// its words share. Words are tried in the table's order; a word kept for
// single player is not known at all in a game of several, so it ends in the
// unknown-command line there.
#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <string>

#include "core/files/TextDB.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "events/game/RandomEventManager.h"
#include "game/GameStart.h"
#include "reports/console/Console.h"
#include "reports/console/ConsoleSession.h"
#include "reports/console/ConsoleWords.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace console {
namespace {

constexpr int kLanguages = 10;
constexpr const char* kUnknownCommand = "%%007?unknown %%006command %%005error\n";
constexpr std::array<const char*, 13> kHelpLines = {
    "%%070     Help\n",
    "%%070----------------\n",
    "%%070creategroup %%077name (0-9)\n",
    "%%070closegroup %%077(0-9)\n",
    "%%070messall %%077'text'\n",
    "%%070messgroup %%077'text'\n",
    "%%070addplayer %%077 Group(0-9) CountryTag\n",
    "%%070removeplayer %%077CountryTag\n",
    "%%070listplayers\n",
    "%%070load %%077filename\n",
    "%%070save %%077filename\n",
    "%%070----------------\n",
    "%%070READY.\n",
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The next word of the line from `at` on, moving `at` past it.
std::string_view NextWord(std::string_view line, std::size_t& at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  const std::size_t start = at;
  while (at < line.size() && !IsBlank(line[at])) ++at;
  return line.substr(start, at - start);
}

// What %d takes from the start of a word: a sign and at least one digit.
bool ReadInteger(std::string_view word, i32& value) {
  std::size_t i = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) i = 1;
  if (i >= word.size() || !std::isdigit(static_cast<unsigned char>(word[i]))) return false;
  i64 n = 0;
  for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i) {
    n = std::min<i64>(n * 10 + (word[i] - '0'), i64{std::numeric_limits<i32>::max()} + 1);
  }
  n = negative ? -n : n;
  value = static_cast<i32>(std::clamp<i64>(n, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
  return true;
}

// A save game's name, typed by the player: one word that stays inside the
// scenarios folder.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name.find("..") == std::string_view::npos && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

std::string SaveGameName(std::string_view name) { return "scenarios\\" + std::string(name) + ".qzg"; }

void Language(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "sd");
  if (f.count == 2 && f.numbers[1] >= 0 && f.numbers[1] < kLanguages) {
    TextDB().Load(f.numbers[1]);
    // A text of the database is printed as a value, never used as a format.
    console.AddPrinted(TextDB().GetText("LANGUAGE"));
    return;
  }
  console.Print("%%007usage :  %%077language num should be between 0 - %d\n", {kLanguages - 1});
}

void Help(CConsole& console, std::string_view) {
  for (const char* line : kHelpLines) console.Print(line);
}

// The game object loads the file at the end of the frame, after this
// command and its console are long off the stack; it checks the file first
// and keeps the running game when the file cannot start one.
void Load(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "ss");
  CGameStart* game = GameObject();
  if (f.count != 2 || !IsPlainFileName(f.words[1]) || !game) {
    console.Print("\n%%007Usage :  %%077load %077filename\n");
    EmptyLine(console);
    return;
  }
  game->RequestLoad(SaveGameName(f.words[1]));
  EmptyLine(console);
}

// Written at the end of the frame, as the menu's save is, once everything
// due has been handed out.
void Save(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "ss");
  CGameStart* game = GameObject();
  if (f.count != 2 || !IsPlainFileName(f.words[1]) || !game) {
    console.Print("\n%%007Usage :  %%077save %077filename\n");
    EmptyLine(console);
    return;
  }
  game->RequestSave(SaveGameName(f.words[1]));
  EmptyLine(console);
}

void Goto(CConsole& console, std::string_view) { EmptyLine(console); }

// A third word that is no country's tag fires nothing.
void Event(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "sss");
  const CCountry* country = nullptr;
  if (f.count == 2) country = LocalCountry();
  if (f.count == 3) country = CountryByTag(f.words[2]);
  if (!country) {
    console.Print("\n%%007Usage :  %%077event eid (cid)\n");
    EmptyLine(console);
    return;
  }
  const i32 number = WordValue(f.words[1]);
  CRandomEventManager* events = RandomEventManager();
  if (events && number >= 1) events->TriggerEvent(country->GetCountryId(), static_cast<u32>(number));
  EmptyLine(console);
}

// Only in a province of the map that the player's country owns.
void Revolt(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "ss");
  CCountry* local = LocalCountry();
  const i32 id = f.count == 2 ? WordValue(f.words[1]) : 0;
  if (local && id >= 1 && IsMapProvince(static_cast<u32>(id)) && GetProvince(static_cast<u32>(id)).owner == local) {
    local->RevoltInProvince(static_cast<u32>(id));
  }
  EmptyLine(console);
}

void Dump(CConsole& console, std::string_view line) {
  if (ReadFields(line, "ss").count != 2) console.Print("\n%%007Usage :  %%077dump cid\n");
  EmptyLine(console);
}

struct Word {
  const char* word;
  bool singlePlayer;
  void (*run)(CConsole& console, std::string_view line);
};

// In the order they are tried; the network words come before these.
constexpr std::array<Word, 6> kWordsBeforeCheats = {{
    {"help", false, &Help},
    {"load", false, &Load},
    {"save", false, &Save},
    {"goto", false, &Goto},
    {"event", true, &Event},
    {"revolt", true, &Revolt},
}};
constexpr std::array<Word, 3> kWordsAfterCheats = {{
    {"info", true, &RunInfo},
    {"ai", true, &RunAiReport},
    {"dump", true, &Dump},
}};

bool RunTableWord(CConsole& console, const Word& entry, std::string_view word, std::string_view line, bool single) {
  if (!SameWord(word, entry.word) || (entry.singlePlayer && !single)) return false;
  entry.run(console, line);
  return true;
}

// Every word but the script line, in the order they are tried.
bool RunWord(CConsole& console, std::string_view word, std::string_view line) {
  const bool single = !ConsoleIsMultiplayer();
  if (SameWord(word, "language")) {
    Language(console, line);
    return true;
  }
  if (RunGroupWord(console, word, line)) return true;
  for (const Word& entry : kWordsBeforeCheats) {
    if (RunTableWord(console, entry, word, line, single)) return true;
  }
  if (single && RunCheatWord(console, word)) return true;
  for (const Word& entry : kWordsAfterCheats) {
    if (RunTableWord(console, entry, word, line, single)) return true;
  }
  return false;
}

}  // namespace

Fields ReadFields(std::string_view line, std::string_view conversions) {
  Fields fields;
  std::size_t at = 0;
  for (std::size_t i = 0; i < conversions.size() && i < Fields::kMax; ++i) {
    const std::string_view word = NextWord(line, at);
    if (word.empty()) break;
    if (conversions[i] == 'd' && !ReadInteger(word, fields.numbers[i])) break;
    fields.words[i] = std::string(word);
    ++fields.count;
  }
  return fields;
}

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

i32 WordValue(std::string_view word) {
  i32 value = 0;
  return ReadInteger(word, value) ? value : 0;
}

CCountry* LocalCountry() {
  const u32 id = LocalPlayerCountryId();
  return id < kCountrySlotCount ? GetCountry(id) : nullptr;
}

CCountry* CountryByTag(std::string_view tag) {
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    CCountry* country = GetCountry(id);
    if (country && SameWord(country->GetTag(), tag)) return country;
  }
  return nullptr;
}

void EmptyLine(CConsole& console) { console.Print("\n"); }

}  // namespace console

void CConsole::Execute() {
  using namespace console;
  // The line is copied first: a word may print, and printing never touches
  // the input, but the copy keeps the reading independent of it.
  const std::string line = input_;
  AddLine(kCommandLine, line);
  std::size_t at = 0;
  const std::string_view word = NextWord(line, at);
  if (word.empty()) {
    EmptyLine(*this);
    return;
  }
  if (word.front() == '(' && !ConsoleIsMultiplayer()) {
    // The game has no console script language.
    Print("\nError: Script system not initialized!\n");
    EmptyLine(*this);
    return;
  }
  if (RunWord(*this, word, line)) return;
  Print(kUnknownCommand);
  EmptyLine(*this);
}

}  // namespace qz
