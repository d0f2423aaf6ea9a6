/*
 * Turns the lines of a semicolon-separated data file into step objects that the tutorial screen
 * can run. A line is cut into a fixed number of fields, its keyword is looked up in a table
 * indexed by action id, and that id picks the reader which makes ids, coordinates or text keys of
 * the argument fields. Steps keep the order of the file. Arguments that name nothing known are
 * dropped with a debug trace and the load goes on. No state is kept between calls.
 */
#include "reports/tutorial/TutorialScript.h"

#include <array>
#include <charconv>

#include "core/base/Diagnostics.h"
#include "core/files/CsvReader.h"
#include "core/files/DataPath.h"
#include "country/object/TagTable.h"
#include "ui/toolkit/ButtonSet.h"
#include "world/map/MapConstants.h"

namespace qz {
namespace {

// A keyword's position here is its action id, so the order must be that of TutorialAction; an
// entry moved here would make script lines run another action.
constexpr std::array<const char*, kTutorialActionCount> kKeywords = {
    "ShowMessage",   "SetNatives",       "Discover",        "CheckNumArmies", "CheckNumNavies",
    "Colonization",  "NativesCleared",   "AlwaysSuccess",   "AddArrows",      "AddArrowsPos",
    "AddArrowsPid",  "RemoveArrows",     "CreateCot",       "AddMerchants",   "CheckMerchant",
    "CheckTradeLevel", "SetProvinceIW",  "CheckMilAlliance", "DiscoverCapital", "CheckForCities",
    "CheckForArmies", "DeclareWar",      "CheckIfAnyLoadedUnits", "EnableCavalry", "CheckNumTradingPosts",
    "DisableButtons", "EnableButtons"};

// A step line's fields; fields past the 23rd are not kept, missing ones are
// empty.
std::array<std::string_view, kTutorialFieldCount> SplitFields(std::string_view line) {
  // The fields are views into the caller's line and last only as long as it does; a step copies
  // what it keeps.
  std::array<std::string_view, kTutorialFieldCount> fields{};
  std::size_t start = 0;
  // A line ending in ';' leaves start equal to its size, where substr still gives an empty field.
  // "Discover;1;;" yields "Discover", "1" and two empty fields, and the rest keep their empty
  // default.
  for (int i = 0; i < kTutorialFieldCount && start <= line.size(); ++i) {
    const std::size_t end = line.find(';', start);
    fields[static_cast<std::size_t>(i)] = line.substr(start, end == std::string_view::npos ? end : end - start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A whole number as atoi reads it: leading blanks, sign, digits; anything
// else (or nothing) is 0, and values beyond 32 bits are 0 too.
i32 Number(std::string_view field) {
  field = Trimmed(field);
  // from_chars takes a minus sign but no plus, so the plus goes first.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  i32 value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  (void)end;
  // Text after the digits is no error: "12abc" reads as 12, while "abc" reads as 0.
  return error == std::errc() ? value : 0;
}

enum class ArgumentKind { kNone, kProvinces, kButtons, kPositions, kTags, kMessage };

// An action that falls to the default has its argument fields ignored; only the flag and the two
// numbers of its line count.
ArgumentKind KindOf(i32 action) {
  switch (action) {
    case kTutorialShowMessage: return ArgumentKind::kMessage;
    case kTutorialSetNatives:
    case kTutorialDiscover:
    case kTutorialColonization:
    case kTutorialNativesCleared:
    case kTutorialAlwaysSuccess:
    case kTutorialAddArrowsPid:
    case kTutorialCreateCot:
    case kTutorialAddMerchants:
    case kTutorialCheckMerchant:
    case kTutorialSetProvinceIW:
    case kTutorialCheckForCities: return ArgumentKind::kProvinces;
    case kTutorialAddArrows:
    case kTutorialDisableButtons:
    case kTutorialEnableButtons: return ArgumentKind::kButtons;
    case kTutorialAddArrowsPos: return ArgumentKind::kPositions;
    case kTutorialCheckMilAlliance:
    case kTutorialDiscoverCapital:
    case kTutorialDeclareWar: return ArgumentKind::kTags;
    default: return ArgumentKind::kNone;
  }
}

using Arguments = std::array<std::string_view, kTutorialMaxArguments>;

void ReadProvinces(const Arguments& args, CTutorialStep& step) {
  for (std::string_view field : args) {
    const i32 id = Number(field);
    // Blank, zero and non-numeric fields all read as 0 and are skipped without a trace. Reading
    // goes on behind them, so gaps in the list are allowed.
    if (id == 0) continue;
    if (!IsMapProvince(static_cast<u32>(id))) {
      DebugTrace("tutorial: %s names no province (%d)", TutorialKeyword(step.action), id);
      continue;
    }
    step.arguments.push_back(id);
  }
}

void ReadButtons(const Arguments& args, CTutorialStep& step) {
  for (std::string_view field : args) {
    field = Trimmed(field);
    if (field.empty()) continue;
    const i32 id = ButtonIdOfName(field);
    // Only a negative id means unknown here, so a button with id 0 is kept; for country tags
    // below, 0 is the unknown id.
    if (id < 0) {
      DebugTrace("tutorial: %s names no button (%.*s)", TutorialKeyword(step.action), static_cast<int>(field.size()),
                 field.data());
      continue;
    }
    step.arguments.push_back(id);
  }
}

void ReadTags(const Arguments& args, CTutorialStep& step) {
  for (std::string_view field : args) {
    field = Trimmed(field);
    // "0" is a filler like a blank field, passed over before the lookup could report it.
    if (field.empty() || field == "0") continue;
    const u32 id = TagToCountryId(field);
    if (id == 0) {
      DebugTrace("tutorial: %s names no country (%.*s)", TutorialKeyword(step.action), static_cast<int>(field.size()),
                 field.data());
      continue;
    }
    step.arguments.push_back(static_cast<i32>(id));
  }
}

// Pairs x, y up to the first pair with a zero in it.
void ReadPositions(const Arguments& args, CTutorialStep& step) {
  // Nineteen arguments make nine pairs, and the last field is left over. "100;200;0;0;50;60" gives
  // only 100, 200, since the zero pair ends the list.
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const i32 x = Number(args[i]);
    const i32 y = Number(args[i + 1]);
    if (x == 0 || y == 0) break;
    step.arguments.push_back(x);
    step.arguments.push_back(y);
  }
}

// Four text keys, then a button name whose id is number A.
void ReadMessage(const Arguments& args, CTutorialStep& step) {
  // Blank texts are stored too, so that an index into texts is the text's place in the line.
  for (int i = 0; i < kTutorialMessageTexts; ++i) {
    step.texts.emplace_back(Trimmed(args[static_cast<std::size_t>(i)]));
  }
  const std::string_view button = Trimmed(args[kTutorialMessageTexts]);
  // Replaces the number A that the parser has already stored, so the numbers must be set before
  // the arguments are read. No button gives -1.
  step.numberA = button.empty() ? -1 : ButtonIdOfName(button);
}

}  // namespace

const char* TutorialKeyword(i32 action) {
  return action >= 0 && action < kTutorialActionCount ? kKeywords[static_cast<std::size_t>(action)] : "";
}

i32 TutorialActionOfKeyword(std::string_view keyword) {
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    if (keyword == kKeywords[i]) return static_cast<i32>(i);
  }
  return -1;
}

std::unique_ptr<CTutorialStep> ParseTutorialStep(std::string_view line) {
  const auto fields = SplitFields(line);
  const i32 action = TutorialActionOfKeyword(Trimmed(fields[0]));
  if (action < 0) {
    // A blank keyword, as on an empty line, makes no step and is not traced.
    if (!Trimmed(fields[0]).empty()) {
      DebugTrace("tutorial: unknown action %.*s", static_cast<int>(fields[0].size()), fields[0].data());
    }
    return nullptr;
  }
  auto step = std::make_unique<CTutorialStep>();
  step->action = action;
  step->all = Number(fields[1]) != 0 ? 1 : 0;
  step->numberA = Number(fields[2]);
  step->numberB = Number(fields[3]);
  Arguments args{};
  // The keyword, the flag and the two numbers take fields 0 to 3; the 19 arguments fill the
  // remaining 4 to 22.
  for (std::size_t i = 0; i < args.size(); ++i) args[i] = fields[i + 4];
  switch (KindOf(action)) {
    case ArgumentKind::kProvinces: ReadProvinces(args, *step); break;
    case ArgumentKind::kButtons: ReadButtons(args, *step); break;
    case ArgumentKind::kTags: ReadTags(args, *step); break;
    case ArgumentKind::kPositions: ReadPositions(args, *step); break;
    case ArgumentKind::kMessage: ReadMessage(args, *step); break;
    case ArgumentKind::kNone: break;
  }
  return step;
}

std::vector<std::unique_ptr<CTutorialStep>> LoadTutorialScript(std::string_view fileName) {
  std::vector<std::unique_ptr<CTutorialStep>> script;
  const std::string_view name = fileName.empty() ? std::string_view(kDefaultTutorialFile) : fileName;
  CCsvReader reader(DataPath(name));
  if (!reader.IsOpen()) return script;
  std::string line;
  if (!reader.ReadLine(line)) return script;  // the header
  while (reader.ReadLine(line)) {
    // A line without a step leaves no gap: the steps behind it move up, so positions count steps
    // and not file lines.
    if (auto step = ParseTutorialStep(line)) script.push_back(std::move(step));
  }
  return script;
}

}  // namespace qz
