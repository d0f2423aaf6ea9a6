// The game events step: "db\RandomEvents.csv" (a header and the 100 lines
// of the event table, "n;n;name"), "db\historical events monarchs.csv"
// (the records of HistoricalEventData.cpp, each tied to its monarch by the
// leader-table id the rulers step gives him or her, the delay worked out
// from the accession in the ruler data), "db\event choices.csv" (the
// decisions of EventChoicesData.cpp, each naming its record by the same
// monarch, delay and kind) and the texts of the events.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EventTexts.h"
#include "Generator.h"
#include "RecordDelay.h"
#include "RulerData.h"

namespace worldgen {
namespace {

constexpr int kEventTableLines = 100;
constexpr std::size_t kNameLimit = 63;

// The rulers step numbers every monarch from 1, file by file in the order
// of the table; the same walk finds a monarch's id.
int MonarchId(std::string_view tag, std::string_view name, int accessionYear, const HistoricRuler** found) {
  int id = 1;
  for (const CountryRulers& country : HistoricRulers()) {
    for (const HistoricRuler& ruler : country.rulers) {
      if (country.tag == tag && ruler.name == name && ruler.start.year == accessionYear) {
        *found = &ruler;
        return id;
      }
      ++id;
    }
  }
  return 0;
}

std::vector<std::string> Tags(std::string_view text) {
  std::vector<std::string> tags;
  std::istringstream in{std::string(text)};
  for (std::string tag; in >> tag;) tags.push_back(tag);
  while (tags.size() < 3) tags.emplace_back();
  return tags;
}

// monarch;delay;kind;param0; then the kind's fields, the name at 9 and four
// empty ones: 13 fields, 12 for kind 7 (which has no name).
std::string RecordLine(int monarch, int delay, const HistoricalEventRow& row) {
  std::ostringstream line;
  line << monarch << ';' << delay << ';' << row.kind << ';' << row.param0 << ';';
  switch (row.kind) {
    case 7: line << ";;;;;;;;"; return line.str();
    case 10: line << row.a << ';' << row.b << ';' << row.c << ';' << row.text2 << ';'; break;
    case 24: {
      const std::vector<std::string> tags = Tags(row.text2);
      line << tags[0] << ';' << tags[1] << ';' << tags[2] << ";;";
      break;
    }
    case 50: line << row.a << ';' << row.text2 << ";;;"; break;
    case 57: line << row.a << ";;;;"; break;
    default: line << ";;;;"; break;
  }
  line << row.name << ";;;;;";
  return line.str();
}

bool WriteHistoricalEvents(Context& ctx) {
  std::ofstream out(ctx.Out("db\\historical events monarchs.csv"), std::ios::binary);
  out << "monarch;delay;kind;param0;a;b;c;text;name;;;;\n";
  for (const HistoricalEventRow& row : HistoricalEventRows()) {
    const HistoricRuler* ruler = nullptr;
    const int id = MonarchId(row.tag, row.ruler, row.accessionYear, &ruler);
    const int delay = ruler ? RecordDelayMonths(ruler->start, row.day) : -1;
    if (id == 0 || delay < 1 || row.name.size() > kNameLimit) {
      std::fprintf(stderr, "historical event '%.*s' of %.*s %.*s does not fit its reign\n",
                   static_cast<int>(row.name.size()), row.name.data(), static_cast<int>(row.tag.size()),
                   row.tag.data(), static_cast<int>(row.ruler.size()), row.ruler.data());
      return false;
    }
    out << RecordLine(id, delay, row) << '\n';
  }
  return static_cast<bool>(out);
}

// monarch;delay;kind of the record, the question's key, then each choice:
// its text key, kind, param0, a, b, c and text.
bool WriteEventDecisions(Context& ctx) {
  std::ofstream out(ctx.Out("db\\event choices.csv"), std::ios::binary);
  out << "monarch;delay;kind;name;question;text1;kind1;param0;a;b;c;text;text2;kind2;param0;a;b;c;text\n";
  int n = 0;
  for (const EventDecisionRow& row : EventDecisionRows()) {
    ++n;
    const HistoricRuler* ruler = nullptr;
    const int id = MonarchId(row.tag, row.ruler, row.accessionYear, &ruler);
    const int delay = ruler ? RecordDelayMonths(ruler->start, row.day) : -1;
    if (id == 0 || delay < 1) {
      std::fprintf(stderr, "event decision %d of %.*s does not fit its reign\n", n, static_cast<int>(row.tag.size()),
                   row.tag.data());
      return false;
    }
    const std::string key = "EVENTCHOICE" + std::to_string(n);
    ctx.AddText(key + "_NAME", std::string(row.name));
    ctx.AddText(key + "_QUESTION", std::string(row.question));
    out << id << ';' << delay << ';' << row.kind << ';' << key << "_NAME;" << key << "_QUESTION";
    for (std::size_t c = 0; c < row.choices.size(); ++c) {
      const EventChoiceRow& choice = row.choices[c];
      const std::string textKey = key + "_" + std::to_string(c + 1);
      ctx.AddText(textKey, std::string(choice.text));
      out << ';' << textKey << ';' << choice.kind << ';' << choice.param0 << ';' << choice.a << ';' << choice.b << ';'
          << choice.c << ';' << choice.text2;
    }
    out << '\n';
  }
  return static_cast<bool>(out);
}

bool WriteRandomEventTable(Context& ctx) {
  std::ofstream out(ctx.Out("db\\RandomEvents.csv"), std::ios::binary);
  out << "id;kind;name\n";
  for (int n = 1; n <= kEventTableLines; ++n) {
    std::string_view name = "unused";
    for (const EventText& text : RandomEventTexts()) {
      if (text.id == n) name = text.name;
    }
    out << n << ';' << n << ';' << name << '\n';
  }
  return static_cast<bool>(out);
}

bool Run(Context& ctx) {
  AddEventTexts(ctx);
  return WriteRandomEventTable(ctx) && WriteHistoricalEvents(ctx) && WriteEventDecisions(ctx);
}

const bool registered = RegisterStep({"game events", kOrderTables + 22, &Run});

}  // namespace

int EffectParams(int id) {
  switch (id) {
    case 30: return 3;
    case 8: case 10: case 18: case 35: case 40: return 2;
    case 1: case 2: case 3: case 7: case 9: case 11: case 12: case 13: case 24: case 26: case 27: case 29: case 31:
    case 32: case 33: case 34: case 36: case 37: case 39: case 46: case 47: case 48: case 50: case 52: case 54:
    case 57: case 58: case 59: return 1;
    default: return 0;
  }
}

int DescriptionParams(int id) {
  switch (id) {
    case 1: case 2: case 3: case 7: case 8: case 10: case 11: case 12: case 18: case 24: case 26: case 27: case 29:
    case 31: case 32: case 35: case 36: case 37: case 39: case 47: case 50: case 52: case 57: case 58: case 59:
      return 1;
    default: return 0;
  }
}

}  // namespace worldgen
