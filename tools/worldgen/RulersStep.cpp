// The rulers step: each major country's monarchs ("db\monarchs\monarchs.TAG")
// and historical commanders ("db\leaders\leaders.TAG"), the surnames of
// generated leaders ("db\leaders\randomleaders.csv"), the starting relations
// of 1492 ("db\diplomaticmatrix.csv"), and the texts of religions, leader
// categories and the reform events.
//
// Every monarch and commander gets a leader-table id {6, n}, numbered across
// all files in the order of the table, so no two share a slot.
//
// The grand campaign opens with each state's ruler of 1 January 1492 in its
// country section: a state with a monarch file names the file's ruler of
// that day, under the file's id, so that the file's next ruler follows him;
// a state without one names its ruler as one the game will succeed with
// rulers of its own (RulerData1492.cpp).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Generator.h"
#include "MonarchNotes.h"
#include "RulerData.h"

namespace worldgen {
namespace {

constexpr const char* kMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                     "july",    "august",   "september", "october", "november", "december"};

std::string DateBlock(const Day& day) {
  char text[96];
  std::snprintf(text, sizeof text, "{ year = %d month = %s day = %d }", day.year, kMonths[day.month - 1],
                day.day - 1);
  return text;
}

std::string IdBlock(int number) { return "{ type = 6 id = " + std::to_string(number) + " }"; }

constexpr Day kCampaignStart{1492, 1, 1};

int DayNumber(const Day& day) { return (day.year * 12 + day.month) * 31 + day.day; }

bool ReignsOn(const HistoricRuler& ruler, const Day& day) {
  return DayNumber(ruler.start) <= DayNumber(day) && DayNumber(day) < DayNumber(ruler.end);
}

// A monarch block's statements; the id only for a ruler of a file.
std::string MonarchStatements(const HistoricRuler& ruler, int id, const char* indent) {
  std::ostringstream out;
  if (id != 0) out << indent << "id = " << IdBlock(id) << "\n";
  out << indent << "name = \"" << ruler.name << "\"\n"
      << indent << "startdate = " << DateBlock(ruler.start) << "\n"
      << indent << "deathdate = " << DateBlock(ruler.end) << "\n"
      << indent << "ADM = " << ruler.adm << " DIP = " << ruler.dip << " MIL = " << ruler.mil << "\n";
  return out.str();
}

// The ruler's block in the campaign's country section.
void AddCampaignRuler(Context& ctx, std::string_view tag, const char* key, const HistoricRuler& ruler, int id) {
  ctx.campaignCountryText[std::string(tag)] +=
      std::string("    ") + key + " = {\n" + MonarchStatements(ruler, id, "        ") + "    }\n";
}

// The chief ministers of 1 January 1492, where history names one, each
// tied to the ruler he served (the country window names him beside the
// ruler): John Morton, Lord Chancellor of England 1487-1500; Cardinal Pedro
// Gonzalez de Mendoza, chancellor of Castile; Guillaume Briconnet, the
// counsellor who steered Charles VIII's policy; Davud Pasha, grand vizier of
// Bayezid II 1482-1497.
struct Minister1492 {
  const char* tag;
  const char* ruler;
  const char* name;
  int adm, dip, mil;
};
constexpr Minister1492 kMinisters1492[] = {
    {"ENG", "Henry VII", "John Morton", 7, 6, 3},
    {"SPA", "Isabella I", "Pedro Gonzalez de Mendoza", 7, 7, 4},
    {"FRA", "Charles VIII", "Guillaume Briconnet", 6, 5, 3},
    {"TUR", "Bayezid II", "Davud Pasha", 6, 5, 6},
};
// Ministers' object ids lie far above the ids a game hands out at its start.
constexpr int kMinisterIdBase = 900000;

void AddCampaignMinister(Context& ctx, std::string_view tag, const HistoricRuler& ruler, int rulerId) {
  for (std::size_t i = 0; i < std::size(kMinisters1492); ++i) {
    const Minister1492& m = kMinisters1492[i];
    if (tag != m.tag || ruler.name != std::string_view(m.ruler)) continue;
    std::ostringstream out;
    out << "    minister = { name = \"" << m.name << "\" id = { type = 4712 id = " << kMinisterIdBase + static_cast<int>(i)
        << " } ADM = " << m.adm << " DIP = " << m.dip << " MIL = " << m.mil << " monarch = " << IdBlock(rulerId)
        << " }\n";
    ctx.campaignCountryText[std::string(tag)] += out.str();
  }
}

bool HasRulerOf1492NotInFiles(std::string_view tag) {
  const auto& table = RulersOf1492NotInFiles();
  return std::any_of(table.begin(), table.end(), [tag](const RulerOf1492& entry) { return entry.tag == tag; });
}

bool WriteMonarchs(Context& ctx, const CountryRulers& country, int& nextId) {
  std::ofstream out(ctx.Out("db\\monarchs\\monarchs." + std::string(country.tag)), std::ios::binary);
  out << "# The rulers of " << country.tag << ", 1492 to 1793, with their reigns.\n";
  for (const HistoricRuler& ruler : country.rulers) {
    const int id = nextId++;
    ctx.AddText("MONARCH" + std::to_string(id), MonarchNote(country.tag, ruler));
    out << "historicalmonarch = {\n" << MonarchStatements(ruler, id, "    ") << "}\n";
    if (ReignsOn(ruler, kCampaignStart) && !HasRulerOf1492NotInFiles(country.tag)) {
      AddCampaignRuler(ctx, country.tag, "historicalmonarch", ruler, id);
      AddCampaignMinister(ctx, country.tag, ruler, id);
    }
  }
  return static_cast<bool>(out);
}

void AddRulersNotInFiles(Context& ctx) {
  for (const RulerOf1492& entry : RulersOf1492NotInFiles()) AddCampaignRuler(ctx, entry.tag, "monarch", entry.ruler, 0);
}

bool WriteCommanders(const Context& ctx, const CountryRulers& country, int& nextId) {
  if (country.commanders.empty()) return true;
  std::ofstream out(ctx.Out("db\\leaders\\leaders." + std::string(country.tag)), std::ios::binary);
  out << "# Commanders and explorers of " << country.tag << ".\n";
  for (const HistoricCommander& leader : country.commanders) {
    out << "historicalleader = {\n"
        << "    id = " << IdBlock(nextId++) << "\n"
        << "    name = \"" << leader.name << "\"\n"
        << "    category = " << leader.category << "\n"
        << "    rank = " << leader.rank << " movement = " << leader.manoeuvre << " fire = " << leader.fire
        << " shock = " << leader.shock << " siege = " << leader.siege << "\n"
        << "    startdate = " << DateBlock(leader.start) << "\n"
        << "    deathdate = " << DateBlock(leader.end) << "\n}\n";
  }
  return static_cast<bool>(out);
}

bool WriteRandomNames(const Context& ctx) {
  std::ofstream out(ctx.Out("db\\leaders\\randomleaders.csv"), std::ios::binary);
  for (const LeaderNames& list : RandomLeaderNameLists()) {
    for (std::string_view name : list.names) out << list.tag << ';' << name << '\n';
  }
  return static_cast<bool>(out);
}

// Relations between the powers in 1492, in steps of 20 (a cell of 4 is a
// relation of 80): marriages and treaties warm, rival claims and wars cool
// (the Emirate of Granada, at war with Castile and Aragon since 1482). The
// vassals content with their overlords stand at 160: Crimea and Wallachia
// under the Sultan, the Order's Prussia under Poland since the peace of
// 1466, Pskov under Moscow. Kazan does not: Muhammad Amin, set up by Ivan
// III in 1487, turned to the khans' independence.
struct Relation {
  const char* a;
  const char* b;
  int cell;
};
constexpr Relation kRelations1492[] = {
    {"ENG", "FRA", -3}, {"ENG", "SCO", -4}, {"ENG", "SPA", 2},  {"ENG", "POR", 4},  {"ENG", "HAB", 1},
    {"ENG", "HOL", 2},  {"FRA", "SPA", -2}, {"FRA", "HAB", -4}, {"FRA", "MLO", 1},  {"FRA", "NAP", -2},
    {"FRA", "SCO", 4},  {"FRA", "VEN", 1},  {"FRA", "PAP", 1},  {"FRA", "GEN", 1},  {"SPA", "POR", 2},
    {"SPA", "HAB", 3},  {"SPA", "NAP", 2},  {"SPA", "PAP", 3},  {"SPA", "MOR", -5}, {"SPA", "TUR", -4},
    {"HAB", "HUN", -3}, {"HAB", "TUR", -4}, {"HAB", "VEN", -1}, {"HAB", "HOL", 3},  {"HAB", "PRU", 2},
    {"TUR", "VEN", -3}, {"TUR", "HUN", -4}, {"TUR", "POL", -2}, {"TUR", "MAM", -2}, {"TUR", "PER", -2},
    {"TUR", "PAP", -5}, {"TUR", "RUS", -1}, {"RUS", "POL", -4}, {"RUS", "KAZ", -3}, {"RUS", "SWE", -2},
    {"RUS", "DAN", 2},  {"SWE", "DAN", -4}, {"DAN", "HSA", -2}, {"SWE", "HSA", 1},  {"PRU", "POL", 8},
    {"VEN", "PAP", 1},  {"VEN", "MLO", -1}, {"VEN", "GEN", -3}, {"GEN", "MLO", 2},  {"PAP", "NAP", -1},
    {"MLO", "NAP", 1},  {"HUN", "POL", 3},  {"MOR", "POR", -4}, {"POL", "HSA", 1},  {"SPA", "GRA", -5},
    {"ARG", "GRA", -5}, {"TUR", "CRI", 8},  {"TUR", "WAL", 8},  {"RUS", "PSK", 8},
};

bool WriteDiplomaticMatrix(const Context& ctx) {
  std::vector<std::string> tags;
  std::map<std::pair<std::string, std::string>, int> cells;
  const auto addTag = [&tags](const std::string& tag) {
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  };
  for (const Relation& relation : kRelations1492) {
    addTag(relation.a);
    addTag(relation.b);
    cells[{relation.a, relation.b}] = relation.cell;
    cells[{relation.b, relation.a}] = relation.cell;
  }
  std::ofstream out(ctx.Out("db\\diplomaticmatrix.csv"), std::ios::binary);
  out << "1492";
  for (const std::string& tag : tags) out << ';' << tag;
  out << ";END\n";
  for (const std::string& row : tags) {
    out << row;
    for (const std::string& column : tags) {
      const auto cell = cells.find({row, column});
      out << ';' << (cell == cells.end() ? 0 : cell->second);
    }
    out << ";\n";
  }
  out << "END\n";
  return static_cast<bool>(out);
}

void AddTexts(Context& ctx) {
  ctx.AddText("PROTESTANT", "Protestant");
  ctx.AddText("REFORMED", "Reformed");
  ctx.AddText("CREFCATHOLIC", "Counter-Reformed Catholic");
  ctx.AddText("CATHOLIC", "Catholic");
  ctx.AddText("ORTHODOX", "Orthodox");
  ctx.AddText("SUNNI", "Sunni");
  ctx.AddText("SHIITE", "Shiite");
  ctx.AddText("PAGAN", "Pagan");
  ctx.AddText("GENERAL", "General");
  ctx.AddText("ADMIRAL", "Admiral");
  ctx.AddText("CONQUISTADOR", "Conquistador");
  ctx.AddText("EXPLORER", "Explorer");
  ctx.AddText("MONARCH", "Monarch");
  ctx.AddText("PRIVATEER", "Privateer");
  ctx.AddText("EVENTNAME101", "The Reformation");
  ctx.AddText("EVENTNAME204", "The Reformed Church");
  ctx.AddText("EVENTNAME102", "The Counter-Reformation");
  ctx.AddText("EVENTNAME302", "The Peace of Westphalia");
  ctx.AddText("EVENTNAME401", "The Closing of Japan");
  ctx.AddText("EVENTNAME1101", "The Treaty of Tordesillas");
}

bool Run(Context& ctx) {
  int nextId = 1;
  for (const CountryRulers& country : HistoricRulers()) {
    if (!WriteMonarchs(ctx, country, nextId)) return false;
  }
  for (const CountryRulers& country : HistoricRulers()) {
    if (!WriteCommanders(ctx, country, nextId)) return false;
  }
  AddRulersNotInFiles(ctx);
  AddTexts(ctx);
  return WriteRandomNames(ctx) && WriteDiplomaticMatrix(ctx);
}

const bool registered = RegisterStep({"rulers", kOrderTables + 20, &Run});

}  // namespace
}  // namespace worldgen
