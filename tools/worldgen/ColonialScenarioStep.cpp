// "scenarios\colonial.qzg": the first years of the Indies, 1 January 1501.
//
// - Spain: its lands of 1492 with Granada, and Santo Domingo on Hispaniola,
//   founded by Bartolome Colon in 1496 (refounded on the west bank of the
//   Ozama in 1502), a colony of a few hundred settlers.
// - Discovered and unowned: the Caribbean islands of Columbus's voyages
//   (Cuba and Jamaica 1494, Puerto Rico 1493), the coast of Paria (his third
//   voyage, August 1498) and of Venezuela to Cabo de la Vela (Ojeda and
//   Vespucci, 1499), known to Spain; the landfall of Pedro Alvares Cabral at
//   Porto Seguro (22 April 1500), known to Portugal. Their natives are the
//   province table's, with its tolerance.
// - Venice's centre of trade at the Rialto with merchants of Venice (six),
//   Genoa, Portugal and Spain.
// - Spain owes Genoa a loan: the Genoese bankers (the Centurione, Grimaldi
//   and Spinola houses at Seville) lent to the Castilian crown from the
//   1490s on.
//
// Sources: histories of Columbus's voyages and of Santo Domingo, of the
// voyages of Ojeda and Vespucci (1499) and Cabral (1500), of the Rialto
// market, and of the Genoese bankers of Castile (Ruth Pike, "Enterprise and
// Adventure: the Genoese in Seville", 1966). Loan, merchant and treasury
// figures are of the game's own scale; no source gives them in its units.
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

constexpr int kOrderColonial = 525;

struct Place {
  double longitude;
  double latitude;
};

constexpr Place kSantoDomingo{-69.93, 18.47};
// The Caribbean of 1492-1500 as Spain knew it.
constexpr Place kSpanishIndies[] = {
    {-77.9, 21.5},   // Cuba
    {-77.3, 18.1},   // Jamaica
    {-66.5, 18.2},   // Puerto Rico
    {-62.3, 10.6},   // the gulf of Paria
    {-64.2, 10.45},  // Cumana
    {-72.2, 12.2},   // Cabo de la Vela
};
constexpr Place kPortoSeguro{-39.06, -16.45};
constexpr Place kRialto{12.33, 45.44};

const CatalogueCountry* FindTag(std::string_view tag) {
  for (const CatalogueCountry& c : CountryCatalogue()) {
    if (c.tag == tag) return &c;
  }
  return nullptr;
}

int LandAt(const WorldModel& world, const Place& place) {
  return NearestLand(world, place.longitude, place.latitude, {});
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// A state's section; the colonies among its owned provinces are written by
// the caller in extras instead of as towns.
std::string Section(const WorldModel& world, const CatalogueCountry& country, const Holdings& h,
                    const std::vector<int>& extraKnown, const std::vector<int>& colonies, const std::string& extras) {
  // The world of 1492, and beside it what the voyages since had found.
  std::vector<int> known = h.known;
  AddKnown(known, KnownWorld1492(world, country.tag));
  for (const int id : extraKnown) {
    if (!Contains(known, id)) known.push_back(id);
  }
  const int lands = static_cast<int>(h.owned.size() - colonies.size());
  std::ostringstream out;
  out << "country = {\n    tag = " << country.tag << "\n    treasury = " << StartingTreasury1492(country.tag, lands)
      << "\n    manpower = " << StartingManpower1492(country.tag, lands) << "\n    religion = { type = "
      << country.religion << " }\n";
  out << "    knownprovinces = " << IdList(known) << "\n";
  out << "    ownedprovinces = " << IdList(h.owned) << "\n";
  out << "    controlledprovinces = " << IdList(h.owned) << "\n";
  out << "    nationalprovinces = " << IdList(CoreProvinces(world, country.id)) << "\n";
  for (const int id : h.owned) {
    if (Contains(colonies, id)) continue;
    out << "    city = { location = " << id << " population = " << TownPopulation(world, id, id == h.capital);
    if (id == h.capital) out << " capital = yes";
    out << " }\n";
  }
  out << extras << "}\n\n";
  return out.str();
}

std::string Merchant(std::string_view tag, int level) {
  return "    merchant = { tag = " + std::string(tag) + " level = " + std::to_string(level) + ".0 }\n";
}

std::string Colonial(const WorldModel& world, const std::vector<int>& owners1492) {
  const CatalogueCountry* spain = FindTag("SPA");
  const CatalogueCountry* portugal = FindTag("POR");
  const CatalogueCountry* venice = FindTag("VEN");
  const CatalogueCountry* genoa = FindTag("GEN");
  const CatalogueCountry* granada = FindTag("GRA");
  if (!spain || !portugal || !venice || !genoa || !granada) return {};
  std::vector<int> owners = owners1492;
  std::replace(owners.begin(), owners.end(), granada->id, spain->id);  // Granada fell on 2 January 1492
  Holdings castile = HoldingsOf(world, *spain, owners);
  const Holdings lisbon = HoldingsOf(world, *portugal, owners);
  const Holdings rialto = HoldingsOf(world, *venice, owners);
  const Holdings genoese = HoldingsOf(world, *genoa, owners);
  const int hispaniola = LandAt(world, kSantoDomingo);
  const int landfall = LandAt(world, kPortoSeguro);
  const int market = NearestLand(world, kRialto.longitude, kRialto.latitude, rialto.owned);
  if (castile.capital == 0 || lisbon.capital == 0 || rialto.capital == 0 || genoese.capital == 0 || hispaniola == 0 ||
      landfall == 0 || market == 0 || owners[static_cast<std::size_t>(hispaniola)] != 0) {
    return {};
  }
  std::vector<int> indies;
  for (const Place& place : kSpanishIndies) {
    const int id = LandAt(world, place);
    if (id != 0 && id != hispaniola && owners[static_cast<std::size_t>(id)] == 0 && !Contains(indies, id)) {
      indies.push_back(id);
    }
  }
  if (indies.empty()) return {};
  std::vector<int> spanishKnown = indies;
  spanishKnown.push_back(hispaniola);

  std::ostringstream header;
  header << "header = {\n    name = \"The Indies\"\n    startyear = 1501\n    endyear = 1550\n";
  for (const std::string_view tag : {"SPA", "POR"}) {
    header << "    " << tag << " = { desc = \"The Indies\" countrydifficulty = 2 countryeconomy = 3"
           << " countrymilitary = 3 countrydiplomacy = 3 missiontype = 1 }\n";
  }
  header << "}\n\n";
  const std::string global = "globaldata = {\n    startdate = " + DateBlock(1501) + "\n    enddate = " +
                             DateBlock(1550) + "\n}\n\n";
  const std::string santoDomingo = "    city = { name = \"Santo Domingo\" location = " + std::to_string(hispaniola) +
                                   " population = 300 }\n";
  const std::string genoeseLoan = "    loan = { amount = 200 interest = 8 tag = GEN expirydate = " +
                                  DateBlock(1505, 6) + " }\n";
  castile.owned.push_back(hispaniola);
  const std::string spanish = Section(world, *spain, castile, spanishKnown, {hispaniola}, santoDomingo + genoeseLoan);

  const std::string cot = "cot = {\n    location = " + std::to_string(market) + "\n" + Merchant("VEN", 6) +
                          Merchant("GEN", 2) + Merchant("POR", 1) + Merchant("SPA", 1) + "}\n";
  return header.str() + global + spanish + Section(world, *portugal, lisbon, {landfall}, {}, "") +
         Section(world, *venice, rialto, {}, {}, "") + Section(world, *genoa, genoese, {}, {}, "") + cot;
}

bool Run(Context& ctx) {
  if (!ctx.world) return true;
  const std::string text = Colonial(*ctx.world, ProvinceOwners1492(*ctx.world));
  if (text.empty()) {
    std::fprintf(stderr, "worldgen: the sample world has no places for scenarios\\colonial.qzg\n");
    return false;
  }
  return WriteGameFile(ctx, "scenarios\\colonial.qzg", text);
}

const bool kRegistered = RegisterStep({"colonial scenario", kOrderColonial, &Run});

}  // namespace
}  // namespace worldgen
