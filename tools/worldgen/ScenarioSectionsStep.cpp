// What the country and province sections add to the scenarios:
//
// - every state of 1492 opens its country section with its known (its land
//   and sea neighbours, the seas its voyages had charted, the far shores of
//   those seas, and the world its merchants, pilots and envoys knew beyond
//   them: KnownWorld1492.h), owned,
//   controlled and national provinces and a city in each province it owns
//   (the one nearest its capital marked as the capital; France's Boulogne
//   walled, fortress level 1), and a few carry the
//   debts, modifiers, treaty and war dates and archived events of 1491-1492
//   below; Castile's host lies at Santa Fe, its siege camp before Granada,
//   which the Emirate still holds on the campaign's first day, 1 January
//   1492 (the city surrendered on the 2nd); after the scenario step has
//   written the campaign's sections (the file its scenarios include), a
//   province section follows for the fortress the
//   Catholic Monarchs were building at Santa Fe, and a "mission" section
//   that sets Spain the conquest of Granada;
// - "scenarios\sections.qzg", a small saved game that carries every key
//   the sections read: loans, modifiers, minister, monarch, monarch and
//   leader tables, dates, archived events, constructions, looted provinces,
//   and a year report with several countries' graphs and past monarchs.
//
// Sources: the fall of Granada (2 January 1492) and the camp of Santa Fe
// (1491); the host that mustered for the last campaign in April 1491,
// "computed by most historians at fifty thousand horse and foot" (Prescott,
// History of the Reign of Ferdinand and Isabella, vol. II; the split
// between foot and horse is the game's); the treaty of Medina del Campo (1489); the Auld Alliance renewed
// 1491; the English war over Brittany (1489-1492); the loans of the Fugger
// and other Augsburg houses to Maximilian of Habsburg from 1487.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CountryCatalogue.h"
#include "Generator.h"
#include "ScenarioText.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

constexpr int kOrderScenarioSections = 510;

// The extras of a few countries, by tag.
std::string Extras(std::string_view tag) {
  if (tag == "HAB") {
    return "    loan = { amount = 200 interest = 10 tag = bank expirydate = " + DateBlock(1497, 6) + " }\n";
  }
  if (tag == "SPA") {
    return "    modifiers = { modifiers = { value = 1 value = 0.5 value = 12 } }\n"
           "    diplomaticdates = { ENG = " + DateBlock(1489, 3, 27) + " }\n";
  }
  if (tag == "ENG") {
    return "    diplomaticdates = { SPA = " + DateBlock(1489, 3, 27) + " }\n    wardates = { FRA = " + DateBlock(1489) + " }\n";
  }
  if (tag == "FRA") {
    return "    diplomaticdates = { SCO = " + DateBlock(1491) + " }\n    wardates = { ENG = " + DateBlock(1489) + " }\n";
  }
  if (tag == "SCO") return "    diplomaticdates = { FRA = " + DateBlock(1491) + " }\n";
  return {};
}

// Boulogne, France's walled port on the Channel facing Calais: its
// thirteenth-century ramparts and castle held Henry VII's army in October
// 1492 until the peace of Etaples. The town is the French land nearest
// Boulogne-sur-Mer (1.61 E, 50.73 N); 0 for every other state.
int FortifiedTown(const WorldModel& world, const CatalogueCountry& country, const std::vector<int>& owned) {
  if (country.tag != std::string_view("FRA") || owned.empty()) return 0;
  return NearestLand(world, 1.61, 50.73, owned);
}

// The land on the far shores of the seas next to a state's own coast. In
// 1492 the waters a state's ships sailed were no edge of its world: England
// had fought France over Brittany since 1489 and shipped its wool across the
// Channel to Calais and Flanders every year, Scotland's ships traded with
// the Low Countries and France, the Hanse sailed the Baltic and the North
// Sea, Venice and Genoa the Mediterranean. So a state of the campaign knows,
// beside its land neighbours, every land province on the shore of a sea
// province it knows.
std::vector<int> WithTheFarShores(const WorldModel& world, const std::vector<int>& known) {
  std::vector<int> all = known;
  for (const int id : known) {
    const WorldProvince& water = world.provinces[static_cast<std::size_t>(id)];
    if (water.kind != ProvinceKind::Sea) continue;
    for (const WorldNeighbour& n : water.neighbours) {
      if (n.id <= 0 || n.id > 1472 || static_cast<std::size_t>(n.id) >= world.provinces.size()) continue;
      if (world.provinces[static_cast<std::size_t>(n.id)].kind == ProvinceKind::Land) all.push_back(n.id);
    }
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// The seas the voyages before 1492 had charted beyond a state's own waters.
// Portugal's captains had sailed the whole west coast of Africa: Cape Verde
// in 1456, the Gold Coast by 1471 (São Jorge da Mina built 1482), the Kongo
// and the coast of Angola with Diogo Cão in 1482-1486, and Bartolomeu Dias
// rounded the Cape in 1488. Castile held the Canaries' eastern islands and
// was conquering the rest. The seas off those shores are known, and with
// them (the far shores) the coasts themselves.
std::vector<int> ChartedSeas(const WorldModel& world, std::string_view tag) {
  static constexpr std::string_view kPortugueseCoasts[] = {"Mauritania", "Senegal", "Cape Verde", "Gold Coast",
                                                           "Niger",      "Kongo",   "Angola"};
  std::vector<int> seas;
  for (const WorldProvince& land : world.provinces) {
    if (land.id <= 0 || land.id > 1472 || land.kind != ProvinceKind::Land) continue;
    const bool portuguese = tag == "POR" && std::find(std::begin(kPortugueseCoasts), std::end(kPortugueseCoasts),
                                                      land.group) != std::end(kPortugueseCoasts);
    const bool canaries = tag == "SPA" && land.group == "Iberia" && land.latitude < 30.0;
    if (!portuguese && !canaries) continue;
    for (const WorldNeighbour& n : land.neighbours) {
      if (n.id <= 0 || n.id > 1472 || static_cast<std::size_t>(n.id) >= world.provinces.size()) continue;
      if (world.provinces[static_cast<std::size_t>(n.id)].kind == ProvinceKind::Sea) seas.push_back(n.id);
    }
  }
  return seas;
}

// What a state of 1492 holds: its provinces and a city in each it owns (the
// one nearest its capital marked as the capital), then its extras.
// A trading post overseas (0: none) is owned and known beside the land.
std::string CountryHoldings(const WorldModel& world, const CatalogueCountry& country, const std::vector<int>& owners,
                            int post = 0) {
  const Holdings h = HoldingsOf(world, country, owners);
  std::vector<int> charted = h.known;
  for (const int sea : ChartedSeas(world, country.tag)) charted.push_back(sea);
  std::vector<int> known = WithTheFarShores(world, charted);
  AddKnown(known, KnownWorld1492(world, country.tag));
  std::vector<int> owned = h.owned;
  if (post != 0) {
    if (std::find(known.begin(), known.end(), post) == known.end()) known.push_back(post);
    owned.push_back(post);
  }
  std::ostringstream out;
  out << "    knownprovinces = " << IdList(known) << "\n";
  out << "    ownedprovinces = " << IdList(owned) << "\n";
  out << "    controlledprovinces = " << IdList(owned) << "\n";
  out << "    nationalprovinces = " << IdList(CoreProvinces(world, country.id)) << "\n";
  const int fortified = FortifiedTown(world, country, h.owned);
  for (const int id : h.owned) {
    out << "    city = { location = " << id << " population = " << TownPopulation(world, id, id == h.capital);
    if (id == h.capital) out << " capital = yes";
    if (id == fortified) out << " fortress = { level = 1 }";
    out << " }\n";
  }
  if (post != 0) out << "    tradingpost = { location = " << post << " level = 2 }\n";
  out << Extras(country.tag);
  return out.str();
}

// Portugal's post at Sao Jorge da Mina on the Gold Coast, founded in 1482:
// the unowned land nearest Elmina.
int MinaProvince(const WorldModel& world, const std::vector<int>& owners) {
  std::vector<int> free;
  for (std::size_t id = 1; id < owners.size(); ++id) {
    if (CatalogueEntry(owners[id]) == nullptr) free.push_back(static_cast<int>(id));
  }
  return free.empty() ? 0 : NearestLand(world, -1.35, 5.08, free);
}

struct GranadaPlaces {
  int granada = 0;  // the Emirate's province
  int santaFe = 0;  // the Castilian province of the camp nearest the city; 0 without one
};

std::vector<int> ProvincesOf(const std::vector<int>& owners, std::string_view tag) {
  std::vector<int> held;
  for (std::size_t id = 1; id < owners.size(); ++id) {
    const CatalogueCountry* owner = CatalogueEntry(owners[id]);
    if (owner != nullptr && owner->tag == tag) held.push_back(static_cast<int>(id));
  }
  return held;
}

GranadaPlaces FindGranada(const WorldModel& world, const std::vector<int>& owners) {
  GranadaPlaces places;
  const std::vector<int> emirate = ProvincesOf(owners, "GRA");
  if (emirate.empty()) return places;
  places.granada = NearestLand(world, -3.60, 37.18, emirate);
  const std::vector<int> castilian = ProvincesOf(owners, "SPA");
  if (!castilian.empty()) places.santaFe = NearestLand(world, -3.72, 37.19, castilian);
  return places;
}

// The host before Granada, at Santa Fe.
std::string CastileHost(int santaFe) {
  std::ostringstream out;
  out << "    landunit = { name = \"The Host of Santa Fe\" location = " << santaFe << " date = " << DateBlock(1492)
      << " development = no morale = 2.0 infantry = 40000 cavalry = 10000 artillery = 20 }\n";
  return out.str();
}

std::string CampaignAdditions(const WorldModel& world) {
  const std::vector<int> owners = ProvinceOwners1492(world);
  std::ostringstream out;
  out << "\n";
  const GranadaPlaces places = FindGranada(world, owners);
  if (places.santaFe != 0) {
    out << "province = { id = " << places.santaFe << " construction = { action = 3 tag = SPA province = "
        << places.santaFe << " startdate = " << DateBlock(1491, 4) << " enddate = " << DateBlock(1492, 4) << " } }\n";
  }
  if (places.granada != 0) {
    out << "mission = { tag = SPA missiontype = 2 missionareaname = \"Granada\" missionname = \"The fall of Granada\""
        << " missionarea = { " << places.granada << " } }\n";
  }
  return out.str();
}

// The year report of a saved game: a few years of the graphs for both
// countries and the list of England's past monarchs as the book would hold
// it in 1603, from Henry VII to Mary I (the dates of their reigns from the
// list of English monarchs; the ratings and the running points are the
// game's). Lady Jane Grey's nine days are left out, as the succession did.
std::string YearReportFixture() {
  struct Reign {
    const char* name;
    int from[3];
    int to[3];
    int adm, dip, mil;
    double vp;
  };
  static const Reign kReigns[] = {
      {"Henry VII", {1485, 8, 22}, {1509, 4, 21}, 8, 7, 5, 42.5},
      {"Henry VIII", {1509, 4, 21}, {1547, 1, 28}, 5, 6, 7, 97.0},
      {"Edward VI", {1547, 1, 28}, {1553, 7, 6}, 4, 3, 3, 101.25},
      {"Mary I", {1553, 7, 19}, {1558, 11, 17}, 4, 4, 3, 104.0},
  };
  std::ostringstream out;
  out << "\neyr = {\n    vp = { ENG = { 0, 2.5, 6 } FRA = { 0, 4, 9.25 } }\n    monarch = {\n";
  for (const Reign& r : kReigns) {
    out << "        monarch = { name = \"" << r.name << "\" ADM = " << r.adm << " DIP = " << r.dip << " MIL = " << r.mil
        << " vp = " << r.vp << " startdate = " << DateBlock(r.from[0], r.from[1], r.from[2])
        << " deathdate = " << DateBlock(r.to[0], r.to[1], r.to[2]) << " }\n";
  }
  out << "    }\n    wealth = { ENG = { 120, 135.5, 128 } FRA = { 210, 190, 240 } }\n"
      << "    army = { ENG = { 21000, 23000, 18000 } FRA = { 40000, 52000, 61000 } }\n"
      << "    income = { INCOMETAX = { 80, 85, 91 } INCOMETRADE = { 30, 28, 35 } }\n"
      << "    expense = { EXPENSEAM = { 20, 24, 19 } EXPENSEINTEREST = { 8, 8, 6 } }\n}\n";
  return out.str();
}

// A small saved game of two countries over every key the sections read.
std::string SectionsFixture() {
  std::ostringstream out;
  out << "header = {\n    name = \"Sections\"\n    startyear = 1492\n    endyear = 1500\n    saved = yes\n}\n\n";
  out << "globaldata = {\n    startdate = " << DateBlock(1493, 5, 10) << "\n    enddate = " << DateBlock(1500) << "\n}\n\n";
  out << "province = { id = 12 date = " << DateBlock(1493, 8) << " looted = yes winter = no natives = 3 max = 5"
      << " income = 3 tax = 5 ferocity = 2.7 efficiency = 1.5 religion = catholic }\n";
  out << "province = { id = 13 whiteman = yes religion = pagan construction = { action = 3 tag = ENG province = 13"
      << " startdate = " << DateBlock(1493, 1) << " enddate = " << DateBlock(1494, 1) << " } }\n\n";
  out << "country = {\n    tag = ENG\n    ai = \"default.ai\"\n    badboy = 2\n    treasury = 120.5\n"
      << "    ledger = { }\n    modifiers = { modifiers = { value = 2 value = 0.1 value = 6 } }\n"
      << "    lastbankruptcy = " << DateBlock(1490) << "\n    lastpeace = " << DateBlock(1492, 11, 3) << "\n"
      << "    minister = { name = \"Reginald Bray\" id = { type = 4712 id = 9 } ADM = 7 DIP = 5 MIL = 3 }\n"
      << "    historicalmonarch = { id = { type = 6 id = 4900 } name = \"Henry VII\" startdate = " << DateBlock(1485, 8, 22)
      << " deathdate = " << DateBlock(1509, 4, 21) << " ADM = 8 DIP = 6 MIL = 5 }\n"
      << "    knownprovinces = { 12 13 14 }\n    ownedprovinces = { 12 13 }\n    controlledprovinces = { 12 13 }\n"
      << "    nationalprovinces = { 12 }\n"
      << "    loan = { amount = 100 interest = 8 tag = bank expirydate = " << DateBlock(1496) << " }\n"
      << "    city = { location = 12 population = 12000 capital = yes }\n    city = { location = 13 population = 3000 }\n"
      << "    monarchtable = { }\n    leadertable = { }\n"
      << "    archivedgameevents = { " << DateBlock(1492, 6, 2) << " 4 " << DateBlock(1493, 1, 1) << " 5 }\n"
      << "    diplomaticdates = { FRA = " << DateBlock(1492, 11, 3) << " }\n    wardates = { FRA = " << DateBlock(1489) << " }\n"
      << "    colonists = 1.5\n    diplomats = 2\n    merchants = 0.5\n    dynamism = 3\n}\n\n";
  out << "country = {\n    tag = FRA\n    treasury = 300\n    vp = 12\n    vp = 5\n    monarchtable = { }\n"
      << "    leadertable = { }\n    wardates = { ENG = " << DateBlock(1489) << " }\n}\n";
  out << YearReportFixture();
  return out.str();
}

bool Append(const Context& ctx, const std::string& gameName, const std::string& text) {
  std::ofstream file(ctx.Out(gameName), std::ios::binary | std::ios::app);
  file << text;
  return static_cast<bool>(file);
}

// The holdings open each state's country section, so its cities (and their
// ports) stand before the units that the armies step adds are placed.
bool RunHoldings(Context& ctx) {
  if (!ctx.world) return true;
  const std::vector<int> owners = ProvinceOwners1492(*ctx.world);
  for (const CatalogueCountry& country : CountryCatalogue()) {
    if (!country.in1492 || country.id >= 96) continue;
    std::string& text = ctx.campaignCountryText[std::string(country.tag)];
    const int post = country.tag == "POR" ? MinaProvince(*ctx.world, owners) : 0;
    text = CountryHoldings(*ctx.world, country, owners, post) + text;
  }
  if (const GranadaPlaces places = FindGranada(*ctx.world, owners); places.granada != 0 && places.santaFe != 0) {
    ctx.campaignCountryText["SPA"] += CastileHost(places.santaFe);
  }
  return true;
}

bool Run(Context& ctx) {
  if (ctx.world && !Append(ctx, kCampaignSections, CampaignAdditions(*ctx.world))) return false;
  return WriteGameFile(ctx, "scenarios\\sections.qzg", SectionsFixture());
}

const bool kHoldingsRegistered = RegisterStep({"campaign holdings", kOrderTables + 55, &RunHoldings});
const bool kRegistered = RegisterStep({"scenario sections", kOrderScenarioSections, &Run});

}  // namespace
}  // namespace worldgen
