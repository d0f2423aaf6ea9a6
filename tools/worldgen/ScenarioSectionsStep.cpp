// What the country and province sections add to the scenarios:
//
// - every state of 1492 opens its country section with its known, owned,
//   controlled and national provinces and a city in each province it owns
//   (the one nearest its capital marked as the capital), and a few carry the
//   debts, modifiers, treaty and war dates and archived events of 1491-1492
//   below; after the scenario step has written the campaign, province
//   sections follow for Granada, looted when it fell on 2 January 1492, and for a fortress the Catholic Monarchs
//   were building at Santa Fe, their siege camp before it; and a "mission"
//   section that sets Spain the conquest of Granada;
// - "scenarios\sections.qzg", a small saved game that carries every key
//   the sections read: loans, modifiers, minister, monarch, monarch and
//   leader tables, dates, archived events, constructions, looted provinces.
//
// Sources: the fall of Granada (2 January 1492) and the camp of Santa Fe
// (1491); the treaty of Medina del Campo (1489); the Auld Alliance renewed
// 1491; the English war over Brittany (1489-1492); the loans of the Fugger
// and other Augsburg houses to Maximilian of Habsburg from 1487.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CountryCatalogue.h"
#include "Generator.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

constexpr int kOrderScenarioSections = 510;

constexpr const char* kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};

// A date block; day is the day of the month from 1.
std::string Date(int year, int month = 1, int day = 1) {
  return "{ year = " + std::to_string(year) + " month = " + kMonths[month - 1] + " day = " + std::to_string(day - 1) +
         " }";
}

std::string IdList(const std::vector<int>& ids) {
  std::string out = "{";
  for (const int id : ids) out += " " + std::to_string(id);
  return out + " }";
}

double Distance2(double lonA, double latA, double lonB, double latB) {
  const double dx = (lonA - lonB) * std::cos((latA + latB) * 0.5 * 3.14159265358979 / 180.0);
  const double dy = latA - latB;
  return dx * dx + dy * dy;
}

// The land province nearest a place among those given (all land when
// empty); 0 when there is none.
int Nearest(const WorldModel& world, double longitude, double latitude, const std::vector<int>& among) {
  int best = 0;
  double bestDistance = std::numeric_limits<double>::max();
  const auto consider = [&](const WorldProvince& p) {
    if (p.kind != ProvinceKind::Land || p.id <= 0) return;
    const double d = Distance2(p.longitude, p.latitude, longitude, latitude);
    if (d < bestDistance) {
      bestDistance = d;
      best = p.id;
    }
  };
  if (among.empty()) {
    for (const WorldProvince& p : world.provinces) consider(p);
  } else {
    for (const int id : among) consider(world.provinces[static_cast<std::size_t>(id)]);
  }
  return best;
}

struct Holdings {
  std::vector<int> owned;
  std::vector<int> known;
  int capital = 0;
};

Holdings HoldingsOf(const WorldModel& world, const CatalogueCountry& country, const std::vector<int>& owners) {
  Holdings h;
  for (std::size_t id = 1; id < owners.size(); ++id) {
    if (owners[id] == country.id) h.owned.push_back(static_cast<int>(id));
  }
  std::set<int> known(h.owned.begin(), h.owned.end());
  for (const int id : h.owned) {
    for (const WorldNeighbour& n : world.provinces[static_cast<std::size_t>(id)].neighbours) {
      if (n.id > 0 && n.id <= 1472) known.insert(n.id);
    }
  }
  h.known.assign(known.begin(), known.end());
  h.capital = Nearest(world, country.capital.longitude, country.capital.latitude, h.owned);
  return h;
}

// A town of a few thousand, more for the larger provinces; the capital a
// city of twenty thousand.
int Population(const WorldModel& world, int id, bool capital) {
  if (capital) return 20000;
  const long long pixels = world.provinces[static_cast<std::size_t>(id)].pixels;
  return 2000 + static_cast<int>(std::min<long long>(pixels / 40, 6000)) / 500 * 500;
}

// The extras of a few countries, by tag.
std::string Extras(std::string_view tag) {
  if (tag == "HAB") {
    return "    loan = { amount = 200 interest = 10 tag = bank expirydate = " + Date(1497, 6) + " }\n";
  }
  if (tag == "SPA") {
    return "    modifiers = { modifiers = { value = 1 value = 0.5 value = 12 } }\n"
           "    diplomaticdates = { ENG = " + Date(1489, 3, 27) + " }\n"
           "    archivedgameevents = { " + Date(1492, 1, 2) + " 1 }\n";
  }
  if (tag == "ENG") {
    return "    diplomaticdates = { SPA = " + Date(1489, 3, 27) + " }\n    wardates = { FRA = " + Date(1489) + " }\n";
  }
  if (tag == "FRA") {
    return "    diplomaticdates = { SCO = " + Date(1491) + " }\n    wardates = { ENG = " + Date(1489) + " }\n";
  }
  if (tag == "SCO") return "    diplomaticdates = { FRA = " + Date(1491) + " }\n";
  return {};
}

// What a state of 1492 holds: its provinces and a city in each it owns (the
// one nearest its capital marked as the capital), then its extras.
std::string CountryHoldings(const WorldModel& world, const CatalogueCountry& country, const std::vector<int>& owners) {
  const Holdings h = HoldingsOf(world, country, owners);
  std::ostringstream out;
  out << "    knownprovinces = " << IdList(h.known) << "\n";
  out << "    ownedprovinces = " << IdList(h.owned) << "\n";
  out << "    controlledprovinces = " << IdList(h.owned) << "\n";
  out << "    nationalprovinces = " << IdList(CoreProvinces(world, country.id)) << "\n";
  for (const int id : h.owned) {
    out << "    city = { location = " << id << " population = " << Population(world, id, id == h.capital);
    if (id == h.capital) out << " capital = yes";
    out << " }\n";
  }
  out << Extras(country.tag);
  return out.str();
}

struct GranadaPlaces {
  int granada = 0;
  int santaFe = 0;  // the province of the camp: Granada's itself when no other lies nearer
};

GranadaPlaces FindGranada(const WorldModel& world, const std::vector<int>& owners) {
  GranadaPlaces places;
  std::vector<int> spanish;
  for (std::size_t id = 1; id < owners.size(); ++id) {
    const CatalogueCountry* owner = CatalogueEntry(owners[id]);
    if (owner != nullptr && owner->tag == "SPA") spanish.push_back(static_cast<int>(id));
  }
  places.granada = Nearest(world, -3.60, 37.18, spanish);
  std::vector<int> others;
  for (const int id : spanish) {
    if (id != places.granada) others.push_back(id);
  }
  places.santaFe = others.empty() ? places.granada : Nearest(world, -3.72, 37.19, others);
  return places;
}

std::string CampaignAdditions(const WorldModel& world) {
  const std::vector<int> owners = ProvinceOwners1492(world);
  std::ostringstream out;
  out << "\n";
  const GranadaPlaces places = FindGranada(world, owners);
  if (places.granada != 0) {
    out << "province = { id = " << places.granada << " date = " << Date(1492, 3) << " looted = yes }\n";
    out << "province = { id = " << places.santaFe << " construction = { action = 3 tag = SPA province = "
        << places.santaFe << " startdate = " << Date(1491, 4) << " enddate = " << Date(1492, 4) << " } }\n";
    out << "mission = { tag = SPA missiontype = 2 missionareaname = \"Granada\" missionname = \"The fall of Granada\""
        << " missionarea = { " << places.granada << " } }\n";
  }
  return out.str();
}

// A small saved game of two countries over every key the sections read.
std::string SectionsFixture() {
  std::ostringstream out;
  out << "header = {\n    name = \"Sections\"\n    startyear = 1492\n    endyear = 1500\n    saved = yes\n}\n\n";
  out << "globaldata = {\n    startdate = " << Date(1493, 5, 10) << "\n    enddate = " << Date(1500) << "\n}\n\n";
  out << "province = { id = 12 date = " << Date(1493, 8) << " looted = yes winter = no natives = 3 max = 5"
      << " income = 3 tax = 5 ferocity = 2.7 efficiency = 1.5 religion = catholic }\n";
  out << "province = { id = 13 whiteman = yes religion = pagan construction = { action = 3 tag = ENG province = 13"
      << " startdate = " << Date(1493, 1) << " enddate = " << Date(1494, 1) << " } }\n\n";
  out << "country = {\n    tag = ENG\n    ai = \"default.ai\"\n    badboy = 2\n    treasury = 120.5\n"
      << "    ledger = { }\n    modifiers = { modifiers = { value = 2 value = 0.1 value = 6 } }\n"
      << "    lastbankruptcy = " << Date(1490) << "\n    lastpeace = " << Date(1492, 11, 3) << "\n"
      << "    minister = { name = \"Reginald Bray\" id = { type = 4712 id = 9 } ADM = 7 DIP = 5 MIL = 3 }\n"
      << "    historicalmonarch = { id = { type = 6 id = 4900 } name = \"Henry VII\" startdate = " << Date(1485, 8, 22)
      << " deathdate = " << Date(1509, 4, 21) << " ADM = 8 DIP = 6 MIL = 5 }\n"
      << "    knownprovinces = { 12 13 14 }\n    ownedprovinces = { 12 13 }\n    controlledprovinces = { 12 13 }\n"
      << "    nationalprovinces = { 12 }\n"
      << "    loan = { amount = 100 interest = 8 tag = bank expirydate = " << Date(1496) << " }\n"
      << "    city = { location = 12 population = 12000 capital = yes }\n    city = { location = 13 population = 3000 }\n"
      << "    monarchtable = { }\n    leadertable = { }\n"
      << "    archivedgameevents = { " << Date(1492, 6, 2) << " 4 " << Date(1493, 1, 1) << " 5 }\n"
      << "    diplomaticdates = { FRA = " << Date(1492, 11, 3) << " }\n    wardates = { FRA = " << Date(1489) << " }\n"
      << "    colonists = 1.5\n    diplomats = 2\n    merchants = 0.5\n    dynamism = 3\n}\n\n";
  out << "country = {\n    tag = FRA\n    treasury = 300\n    vp = 12\n    vp = 5\n    monarchtable = { }\n"
      << "    leadertable = { }\n    wardates = { ENG = " << Date(1489) << " }\n}\n";
  return out.str();
}

bool Append(const Context& ctx, const std::string& gameName, const std::string& text) {
  std::ofstream file(ctx.Out(gameName), std::ios::binary | std::ios::app);
  file << text;
  return static_cast<bool>(file);
}

bool Write(const Context& ctx, const std::string& gameName, const std::string& text) {
  std::ofstream file(ctx.Out(gameName), std::ios::binary);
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
    text = CountryHoldings(*ctx.world, country, owners) + text;
  }
  return true;
}

bool Run(Context& ctx) {
  if (ctx.world && !Append(ctx, "scenarios\\1492.qzg", CampaignAdditions(*ctx.world))) return false;
  return Write(ctx, "scenarios\\sections.qzg", SectionsFixture());
}

const bool kHoldingsRegistered = RegisterStep({"campaign holdings", kOrderTables + 55, &RunHoldings});
const bool kRegistered = RegisterStep({"scenario sections", kOrderScenarioSections, &Run});

}  // namespace
}  // namespace worldgen
