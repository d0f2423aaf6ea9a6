// "scenarios\italianwar.qzg": the Italian War of 1494 as a mission game.
// Charles VIII of France crossed the Alps in September 1494 to claim the
// crown of Naples (Naples fell on 22 February 1495); Ferdinand of Aragon,
// king of Sicily, sent Gonzalo de Cordoba to keep the south; Venice guarded
// its Lombard mainland; Ludovico Sforza, who had called the French in against
// Naples, joined the League of Venice (31 March 1495) against them and wanted
// both beaten. Four competitors, one mission each:
//
// - France: conquer Naples and Gaeta (the list names Naples twice, as the
//   goal and as the kingdom's capital);
// - Spain for Aragon: hold Palermo and Messina, the heart of Sicily;
// - Venice: control Verona, Brescia and Padua on its mainland;
// - Milan: defeat Naples and France.
//
// The places are chosen from the states' lands of 1492 by their cities'
// positions. Naples itself takes part without a mission.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CountryCatalogue.h"
#include "Generator.h"
#include "ScenarioText.h"
#include "StateFinances1492.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

constexpr int kOrderItalianWar = 522;
constexpr int kStartYear = 1494;
constexpr int kEndYear = 1498;

struct Competitor {
  const char* tag;
  int missionType;  // the file's number: the kind plus one
  const char* goalKey;
};

const Competitor kCompetitors[] = {
    {"FRA", 1, "ITALIANWAR_FRA_GOAL"},
    {"SPA", 2, "ITALIANWAR_SPA_GOAL"},
    {"VEN", 9, "ITALIANWAR_VEN_GOAL"},
    {"MLO", 4, "ITALIANWAR_MLO_GOAL"},
};

const CatalogueCountry* Find(std::string_view tag) {
  for (const CatalogueCountry& c : CountryCatalogue()) {
    if (c.tag == tag) return &c;
  }
  return nullptr;
}

std::string CountrySection(const WorldModel& world, const CatalogueCountry& country, const Holdings& h) {
  const int lands = static_cast<int>(h.owned.size());
  std::ostringstream out;
  out << "country = {\n    tag = " << country.tag << "\n    treasury = " << StartingTreasury1492(country.tag, lands)
      << "\n    manpower = " << StartingManpower1492(country.tag, lands)
      << "\n    religion = { type = " << country.religion << " }\n";
  // Two years on, the states knew the world they knew in 1492.
  std::vector<int> known = h.known;
  AddKnown(known, KnownWorld1492(world, country.tag));
  out << "    knownprovinces = " << IdList(known) << "\n";
  out << "    ownedprovinces = " << IdList(h.owned) << "\n";
  out << "    controlledprovinces = " << IdList(h.owned) << "\n";
  out << "    nationalprovinces = " << IdList(CoreProvinces(world, country.id)) << "\n";
  for (const int id : h.owned) {
    out << "    city = { location = " << id << " population = " << TownPopulation(world, id, id == h.capital);
    if (id == h.capital) out << " capital = yes";
    out << " }\n";
  }
  out << "}\n\n";
  return out.str();
}

// The provinces nearest the places, each once, in order.
std::vector<int> Places(const WorldModel& world, const std::vector<std::pair<double, double>>& places,
                        const std::vector<int>& among) {
  std::vector<int> ids;
  for (const auto& [longitude, latitude] : places) {
    const int id = NearestLand(world, longitude, latitude, among);
    if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

std::string MissionBlock(const Competitor& c, const std::string& targets) {
  return std::string("mission = { tag = ") + c.tag + " missiontype = " + std::to_string(c.missionType) +
         " missionareaname = \"" + c.goalKey + "\" missionname = \"" + c.goalKey + "\" " + targets + " }\n";
}

std::string Header() {
  std::ostringstream out;
  out << "header = {\n    name = \"The Italian War of 1494\"\n    startyear = " << kStartYear
      << "\n    endyear = " << kEndYear << "\n    gametype = 3\n";
  for (const Competitor& c : kCompetitors) {
    out << "    " << c.tag << " = { desc = \"" << c.goalKey << "\" countrydifficulty = 2 countryeconomy = 3"
        << " countrymilitary = 3 countrydiplomacy = 3 missiontype = " << c.missionType << " }\n";
  }
  out << "}\n\n";
  return out.str();
}

std::string ItalianWar(const WorldModel& world, const std::vector<int>& owners) {
  std::string countries;
  std::vector<Holdings> held;
  for (const std::string_view tag : {"FRA", "SPA", "VEN", "MLO", "NAP"}) {
    const CatalogueCountry* country = Find(tag);
    if (!country) return {};
    held.push_back(HoldingsOf(world, *country, owners));
    if (held.back().capital == 0) return {};
    countries += CountrySection(world, *country, held.back());
  }
  const Holdings& venice = held[2];
  const Holdings& naples = held[4];
  // Naples (40.85 N, 14.27 E) and Gaeta (41.21 N, 13.57 E); Calabria's
  // Reggio (38.11 N, 15.65 E) when one province holds both.
  std::vector<int> neapolitan = Places(world, {{14.27, 40.85}, {13.57, 41.21}, {15.65, 38.11}}, naples.owned);
  if (neapolitan.size() < 2) return {};
  const std::vector<int> sicily = Places(world, {{13.36, 38.12}, {15.55, 38.19}}, {});
  const std::vector<int> mainland = Places(world, {{10.99, 45.44}, {10.22, 45.54}, {11.88, 45.41}}, venice.owned);
  if (sicily.empty() || mainland.empty()) return {};
  const std::vector<int> frenchGoal{neapolitan[0], neapolitan[1], neapolitan[0]};
  const std::string missions = MissionBlock(kCompetitors[0], "missionarea = " + IdList(frenchGoal)) +
                               MissionBlock(kCompetitors[1], "missionarea = " + IdList(sicily)) +
                               MissionBlock(kCompetitors[2], "missionarea = " + IdList(mainland)) +
                               MissionBlock(kCompetitors[3], "missionalliance = { NAP FRA }");
  const std::string global = "globaldata = {\n    startdate = " + DateBlock(kStartYear, 9, 1) +
                             "\n    enddate = " + DateBlock(kEndYear) + "\n}\n\n";
  return Header() + global + countries + missions;
}

bool Run(Context& ctx) {
  ctx.AddText("ITALIANWAR_FRA_GOAL", "The crown of Naples");
  ctx.AddText("ITALIANWAR_SPA_GOAL", "The kingdom of Sicily");
  ctx.AddText("ITALIANWAR_VEN_GOAL", "The Venetian mainland");
  ctx.AddText("ITALIANWAR_MLO_GOAL", "The duchy made safe");
  if (!ctx.world) return true;
  const std::string text = ItalianWar(*ctx.world, ProvinceOwners1492(*ctx.world));
  if (text.empty()) {
    std::fprintf(stderr, "worldgen: the sample world has no places for scenarios\\italianwar.qzg\n");
    return false;
  }
  return WriteGameFile(ctx, "scenarios\\italianwar.qzg", text);
}

const bool kRegistered = RegisterStep({"italian war scenario", kOrderItalianWar, &Run});

}  // namespace
}  // namespace worldgen
