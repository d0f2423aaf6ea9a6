/*
 * Cuts a script's text into steps and turns key names into virtual-key codes, without touching the
 * game or its window. ParsePlayScript trims each line, parts the verb from the rest and checks
 * both against the table of verbs. The first bad line ends the parse, so a caller gets the whole
 * script or an error with no steps. Targets and conditions stay plain text until a step is played.
 */
#include "app/gallery/PlayScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <utility>

#include "os/display/InputSource.h"

namespace qz {
// Named apart: the gallery's files are compiled together in one unit.
namespace play_script {
namespace {

struct VerbRule {
  std::string_view verb;
  std::size_t minimumWords;
};

// Each verb with the words it needs at the least.
constexpr std::array kVerbs{
    VerbRule{"wait", 1}, VerbRule{"until", 1}, VerbRule{"click", 1}, VerbRule{"rclick", 1}, VerbRule{"point", 1},
    VerbRule{"key", 1},  VerbRule{"type", 1},  VerbRule{"shot", 1},  VerbRule{"boxes", 1}, VerbRule{"end", 0},
};

// The carriage return goes too, so a script with Windows line ends reads the same as one without.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      // Runs of blanks add no empty words, and clear() makes the moved-from string usable again.
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

const VerbRule* FindVerb(std::string_view verb) {
  const auto* rule = std::find_if(kVerbs.begin(), kVerbs.end(), [&](const VerbRule& r) { return r.verb == verb; });
  return rule == kVerbs.end() ? nullptr : rule;
}

std::string LineError(int line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

}  // namespace
}  // namespace play_script

PlayScriptParse ParsePlayScript(std::string_view text) {
  using namespace play_script;
  PlayScriptParse parse;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // The last line may lack a newline: end is npos then, raw takes all that is left and the empty
    // text ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Blank and comment lines are counted too, so an error names the line as an editor shows it.
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t space = line.find_first_of(" \t");
    PlayStep step;
    step.line = number;
    step.verb = std::string(line.substr(0, space));
    step.rest = space == std::string_view::npos ? std::string() : std::string(Trim(line.substr(space)));
    step.words = Words(step.rest);
    const VerbRule* rule = FindVerb(step.verb);
    if (!rule) {
      parse.error = LineError(number, "unknown step \"" + step.verb + "\"");
    } else if (step.words.size() < rule->minimumWords) {
      parse.error = LineError(number, "\"" + step.verb + "\" needs more words");
    }
    if (!parse.error.empty()) {
      parse.steps.clear();
      return parse;
    }
    parse.steps.push_back(std::move(step));
  }
  return parse;
}

unsigned KeyCodeOfName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, unsigned>, 7> kNamed{{
      {"enter", 0x0D},
      {"escape", os::vk::kEscape},
      {"backspace", 0x08},
      {"delete", os::vk::kDelete},
      {"home", os::vk::kHome},
      {"end", os::vk::kEnd},
      {"tab", os::vk::kTab},
  }};
  for (const auto& [word, code] : kNamed) {
    if (word == name) return code;
  }
  unsigned number = 0;
  // "f5" gives kF1 + 4, while "f13" and "f5x" give 0. A lone "f" goes on to the number below and
  // fails there.
  if (name.size() >= 2 && name.front() == 'f') {
    const auto [ptr, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    if (ec == std::errc() && ptr == name.data() + name.size() && number >= 1 && number <= 12) {
      return os::vk::kF1 + number - 1;
    }
    return 0;
  }
  const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  // The whole name must be a number from 1 to 255: "27" gives 27, but "0", "256" and "2x" give 0.
  if (ec != std::errc() || ptr != name.data() + name.size() || number == 0 || number > 0xFF) return 0;
  return number;
}

}  // namespace qz
