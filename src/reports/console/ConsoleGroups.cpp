// The console's network words: chat groups, messages to all or to a group,
// group members, the player list. They run only in a networked game; the
// group numbers are checked here, before the session sees them.
#include <memory>

#include "core/events/CoreEvents.h"
#include "core/events/Router.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "reports/console/Console.h"
#include "reports/console/ConsoleSession.h"
#include "reports/console/ConsoleWords.h"

namespace qz {

ConsoleSessionSlots& GetConsoleSessionSlots() {
  static ConsoleSessionSlots slots;
  return slots;
}

bool ConsoleIsNetworked() {
  const auto slot = GetConsoleSessionSlots().isNetworked;
  return slot && slot();
}

bool ConsoleIsMultiplayer() {
  const auto slot = GetConsoleSessionSlots().isMultiplayer;
  return slot && slot();
}

u32 ConsoleLocalPlayerIndex() {
  const auto slot = GetConsoleSessionSlots().localPlayerIndex;
  return slot ? slot() : 0;
}

namespace console {
namespace {

constexpr int kGroupSlots = 10;
constexpr const char* kNotNetworkGame = "%%007Not A Network Game\n";

bool GroupInRange(i32 group) { return group >= 0 && group < kGroupSlots; }

// The rule the group words share: the usage line unless the form's fields
// are all there; then outside a networked game the answer that there is
// none; then the usage line again for a group number out of range. True
// when the word may run.
bool PassesGroupRule(CConsole& console, const Fields& f, int fields, i32 group, const char* usage) {
  if (f.count != fields) {
    console.Print(usage);
    return false;
  }
  if (!ConsoleIsNetworked()) {
    console.Print(kNotNetworkGame);
    return false;
  }
  if (!GroupInRange(group)) {
    console.Print(usage);
    return false;
  }
  return true;
}

void CreateGroup(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "ssd");
  if (!PassesGroupRule(console, f, 3, f.numbers[2], "%%007Usage: %%077creategroup name 0-9\n")) return;
  if (const auto create = GetConsoleSessionSlots().createGroup) create(f.numbers[2]);
  console.Print("%%770Group Created\n");
}

void CloseGroup(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "sd");
  if (!PassesGroupRule(console, f, 2, f.numbers[1], "%%007Usage: %%077closegroup 0-9\n")) return;
  if (const auto destroy = GetConsoleSessionSlots().destroyGroup) destroy(f.numbers[1]);
  console.Print("%%770Group %%007Closed\n");
}

// The message is one word: the first after "messall".
void MessageAll(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "ss");
  if (!PassesGroupRule(console, f, 2, 0, "%%007Usage: %%077messall message\n")) return;
  const i32 sender = static_cast<i32>(ConsoleLocalPlayerIndex());
  PostEventEverywhereNow(std::make_unique<CChatEvent>(f.words[1], sender, IdAll));
  console.Print("%070 Message sent to all players\n");
}

void MessageGroup(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "sds");
  const bool networked = ConsoleIsNetworked();
  if (f.count == 3 && networked && GroupInRange(f.numbers[1])) {
    if (const auto send = GetConsoleSessionSlots().sendToGroup) send(f.words[2], f.numbers[1]);
    console.Print("%%070Message sent to all players in group %%550#%d\n", {f.numbers[1]});
    return;
  }
  if (f.count == 2 && !networked) {
    console.Print(kNotNetworkGame);
    return;
  }
  console.Print("%%007Usage: %077messgroup num mess\n");
}

// The session's id of the player who plays the country; -1 for nobody.
u32 PlayerIdOfCountry(u32 country) {
  const ConsoleSessionSlots& slots = GetConsoleSessionSlots();
  const i32 count = slots.playerCount ? slots.playerCount() : 0;
  for (i32 i = 0; i < count && slots.player; ++i) {
    ConsolePlayer player;
    if (slots.player(i, player) && player.country >= 0 && static_cast<u32>(player.country) == country) return player.id;
  }
  return static_cast<u32>(-1);
}

// addplayer (adding) and removeplayer: a human player of another machine.
void GroupMember(CConsole& console, std::string_view line, bool adding) {
  const Fields f = ReadFields(line, "sds");
  const char* usage = adding ? "%%007Usage: %077addplayer group COUNTRYTAG\n"
                             : "%%007Usage: %%077removeplayer group COUNTRYTAG\n";
  if (!PassesGroupRule(console, f, 3, f.numbers[1], usage)) return;
  const u32 country = TagToCountryId(f.words[2]);
  if (country == 0) {
    console.Print("%%007 Wrong CountryTAG\n");
    return;
  }
  const u32 controller = GetControllerType(country);
  if (controller == kControllerComputer || controller == kControllerLocalHuman) {
    console.Print(adding ? "%%007 Can't add ai or local player in group\n"
                         : "%%007 Can't remove ai or local player from group\n");
    return;
  }
  const ConsoleSessionSlots& slots = GetConsoleSessionSlots();
  const u32 id = PlayerIdOfCountry(country);
  if (adding) {
    if (slots.addPlayerToGroup) slots.addPlayerToGroup(id, f.numbers[1]);
    console.Print("%%070player added to group %%550#%d\n", {f.numbers[1]});
  } else {
    if (slots.removePlayerFromGroup) slots.removePlayerFromGroup(id, f.numbers[1]);
    console.Print("%%070player has been removed from group %%550#%d\n", {f.numbers[1]});
  }
}

void ListPlayers(CConsole& console) {
  if (!ConsoleIsNetworked()) {
    console.Print(kNotNetworkGame);
    return;
  }
  console.Print("%%070Name        %%770Tag       %%707Country");
  const ConsoleSessionSlots& slots = GetConsoleSessionSlots();
  const i32 count = slots.playerCount ? slots.playerCount() : 0;
  for (i32 i = 0; i < count && slots.player; ++i) {
    ConsolePlayer player;
    if (!slots.player(i, player)) break;
    const u32 country = player.country >= 0 ? static_cast<u32>(player.country) : 0;
    console.Print("%%070%s        %%770%s       %%707%s",
                  {player.name, CountryIdToTag(country), CountryDisplayName(country)});
  }
}

}  // namespace

bool RunGroupWord(CConsole& console, std::string_view word, std::string_view line) {
  if (SameWord(word, "creategroup")) {
    CreateGroup(console, line);
  } else if (SameWord(word, "closegroup")) {
    CloseGroup(console, line);
  } else if (SameWord(word, "messall")) {
    MessageAll(console, line);
  } else if (SameWord(word, "messgroup")) {
    MessageGroup(console, line);
  } else if (SameWord(word, "addplayer")) {
    GroupMember(console, line, true);
  } else if (SameWord(word, "removeplayer")) {
    GroupMember(console, line, false);
  } else if (SameWord(word, "listplayers")) {
    ListPlayers(console);
  } else {
    return false;
  }
  return true;
}

}  // namespace console
}  // namespace qz
