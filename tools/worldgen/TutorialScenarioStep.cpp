// The tutorial: "scenarios\tutorial.qzg" ("tutorial = yes") and its script
// "db\tutorial.csv", one lesson drawn from Portugal's road to India,
// 1492-1500. The player is King John II's Portugal; each step teaches a part
// of the interface or a rule while following the events:
//
// - Bartolomeu Dias rounded the Cape of Good Hope in 1488 (the coast of
//   Guinea and of the Mina, Sao Jorge da Mina founded 1482, was known
//   before); Vasco da Gama sailed from Lisbon on 8 July 1497 by Malindi
//   (April 1498) to Calicut (20 May 1498) and was home in 1499;
// - Calicut was the pepper market of the Malabar coast, where the Zamorin
//   received da Gama and Cabral, and Portuguese factors stayed;
// - the Cape Verde islands were settled from 1462 (Ribeira Grande); Pedro
//   Alvares Cabral, on his way to India, landed at Porto Seguro in Brazil on
//   22 April 1500;
// - the Treaty of Windsor (9 May 1386) bound Portugal and England in an
//   alliance that still stands;
// - Portugal held Ceuta (1415), Alcacer Ceguer (1458), Arzila and Tangier
//   (1471) on the coast of Morocco and fought the Wattasid sultans for them;
// - cavalry comes last: the lesson's war on Morocco is the place for it.
//
// The places are chosen by code from the campaign's lands, as the fixtures'
// are: the province nearest each place among those the rule allows (the
// colonies among the provinces nobody holds in 1492). Sources: histories of
// the voyages of Dias, da Gama and Cabral, of the Cape Verde islands, of the
// Anglo-Portuguese alliance and of the Portuguese posts in Morocco.
#include <algorithm>
#include <array>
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

constexpr int kOrderTutorial = 526;
constexpr int kScriptArguments = 19;

struct Place {
  double longitude;
  double latitude;
};

constexpr Place kCapeOfGoodHope{18.47, -34.36};
constexpr Place kMalindi{40.12, -3.22};
constexpr Place kCalicut{75.78, 11.25};
constexpr Place kCapeVerde{-23.52, 14.93};
constexpr Place kPortoSeguro{-39.06, -16.45};
constexpr Place kElmina{-1.35, 5.08};

const CatalogueCountry* FindTag(std::string_view tag) {
  for (const CatalogueCountry& c : CountryCatalogue()) {
    if (c.tag == tag) return &c;
  }
  return nullptr;
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The places of the lesson, distinct provinces of the map.
struct Places {
  int lisbon = 0;
  int cape = 0;
  int malindi = 0;
  int calicut = 0;
  int capeVerde = 0;
  int brazil = 0;
  int elmina = 0;
};

// The land nearest a place that none of the taken ones is, among the
// provinces nobody holds when unowned is set.
int Pick(const WorldModel& world, const Place& place, const std::vector<int>& owners, bool unowned,
         std::vector<int>& taken) {
  std::vector<int> among;
  for (int id = 1; id < static_cast<int>(owners.size()); ++id) {
    if (Contains(taken, id)) continue;
    if (unowned && owners[static_cast<std::size_t>(id)] != 0) continue;
    among.push_back(id);
  }
  const int id = among.empty() ? 0 : NearestLand(world, place.longitude, place.latitude, among);
  if (id != 0) taken.push_back(id);
  return id;
}

bool FindPlaces(const WorldModel& world, const std::vector<int>& owners, int lisbon, Places& p) {
  std::vector<int> taken{lisbon};
  p.lisbon = lisbon;
  p.cape = Pick(world, kCapeOfGoodHope, owners, false, taken);
  p.malindi = Pick(world, kMalindi, owners, false, taken);
  p.calicut = Pick(world, kCalicut, owners, false, taken);
  p.capeVerde = Pick(world, kCapeVerde, owners, true, taken);
  p.brazil = Pick(world, kPortoSeguro, owners, true, taken);
  p.elmina = Pick(world, kElmina, owners, false, taken);
  return p.cape && p.malindi && p.calicut && p.capeVerde && p.brazil && p.elmina;
}

// One step line: keyword, all-flag, number A, number B and 19 arguments.
std::string Line(std::string_view keyword, int all, int a, int b, const std::vector<std::string>& args) {
  std::ostringstream out;
  out << keyword << ';' << all << ';' << a << ';' << b;
  for (int i = 0; i < kScriptArguments; ++i) {
    out << ';';
    if (i < static_cast<int>(args.size())) out << args[static_cast<std::size_t>(i)];
  }
  out << "\r\n";
  return out.str();
}

std::vector<std::string> IdArgs(std::initializer_list<int> ids) {
  std::vector<std::string> out;
  for (const int id : ids) out.push_back(std::to_string(id));
  return out;
}

// A message of the lesson: its key stem and its four texts (the box shows
// the first, second and fourth, and the third last).
struct Message {
  const char* stem;
  const char* title;
  const char* lead;
  const char* closing;
  const char* task;
};

constexpr const char* kGoOn = "Close this box to go on.";

constexpr std::array<Message, 16> kMessages = {{
    {"TUT_WELCOME", "Portugal, 1492",
     "Your Majesty, King John II of Portugal: for seventy years your captains have sailed down the coast of Africa.",
     kGoOn, "This lesson follows them to India. The game waits while a box like this one is open."},
    {"TUT_LISBON", "Lisbon", "The arrow points at Lisbon, your capital on the Tagus, where the fleets fit out.", kGoOn,
     "Drag the map with the mouse, or use the arrow keys, to look around the realm."},
    {"TUT_PROVINCE", "The province window",
     "The window on the left shows the province you selected: its people, its goods and what it can build.", kGoOn,
     "The buttons on the town's picture raise armies and fleets in the province."},
    {"TUT_TREASURY", "The treasury and your men",
     "The arrows point at the top bar: your ducats, and the merchants, colonists and diplomats at hand.", kGoOn,
     "Each of them is spent by sending it, and more come every year."},
    {"TUT_FLEET", "Caravels",
     "Dias and da Gama sailed in small ships. Build two fleets of transports in Lisbon: the buttons on the town's "
     "picture build ships and soldiers.",
     kGoOn, "Warships and galleys are not for this lesson."},
    {"TUT_ARMY", "Soldiers",
     "A fleet carries soldiers where they are needed. Raise two armies of infantry in Lisbon.", kGoOn,
     "Cavalry will come later."},
    {"TUT_CAPE", "The Cape of Good Hope",
     "In 1488 Bartolomeu Dias rounded the southern cape of Africa. Sail a fleet down the coast past the Mina to find "
     "it again.",
     kGoOn, "Move a fleet with a right click on the sea: unknown waters open as it passes."},
    {"TUT_INDIA", "The road to India",
     "On 8 July 1497 Vasco da Gama sailed from Lisbon. He called at Malindi and reached Calicut on 20 May 1498.",
     kGoOn, "Sail on past the Cape to Malindi and to Calicut."},
    {"TUT_CALICUT", "The pepper of Calicut",
     "Calicut is the market of the Malabar coast: pepper, cinnamon and cloves. It is now a centre of trade.", kGoOn,
     "A merchant sails for it: wait for him to take his place. The merchants' button sends more."},
    {"TUT_TRADE", "Trade",
     "Your merchant has his place at Calicut. Merchants in centres of trade bring the treasury its income.", kGoOn,
     "Put money into trade to raise your trade level."},
    {"TUT_COLONY", "The Cape Verde islands",
     "The islands were settled from 1462. Send a colonist there with the colonists' button: in this lesson every "
     "colonist arrives.",
     kGoOn, "Found a trading post on the coast of Africa as well."},
    {"TUT_BRAZIL", "Brazil",
     "On 22 April 1500 Pedro Alvares Cabral, on his way to India, sighted a new land in the west.", kGoOn,
     "Load an army onto a fleet, land it at Porto Seguro, clear the natives and found a colony."},
    {"TUT_GARRISON", "A garrison",
     "Your colonies stand. Natives and rivals will try them, and a colony needs soldiers.", kGoOn,
     "Bring an army of at least 3000 men to %s."},
    {"TUT_ENGLAND", "The Treaty of Windsor",
     "Since 9 May 1386 Portugal and England have been allies. Renew the treaty: send a diplomat to England and ask "
     "for a military alliance.",
     kGoOn, "The arrow shows your diplomats. The diplomacy window opens from a foreign province or from the map."},
    {"TUT_MOROCCO", "War in Morocco",
     "Since Ceuta (1415) Portugal has fought the sultans of Fez for the coast of Morocco: Alcacer Ceguer, Arzila and "
     "Tangier followed.",
     kGoOn, "Portugal declares war on Morocco. Take the fight to his coast."},
    {"TUT_FAREWELL", "The lesson ends",
     "Cavalry may now be raised, and every button is yours again. The sea road to India is open.", kGoOn,
     "Rule well until the year 1500."},
}};

std::vector<std::string> MessageArgs(const Message& m, std::string_view button) {
  const std::string stem = m.stem;
  return {stem + "_1", stem + "_2", stem + "_3", stem + "_4", std::string(button)};
}

void AddMessageTexts(Context& ctx) {
  for (const Message& m : kMessages) {
    const std::string stem = m.stem;
    ctx.AddText(stem + "_1", m.title);
    ctx.AddText(stem + "_2", m.lead);
    ctx.AddText(stem + "_3", m.closing);
    ctx.AddText(stem + "_4", m.task);
  }
}

const Message& Msg(std::string_view stem) {
  for (const Message& m : kMessages) {
    if (stem == m.stem) return m;
  }
  return kMessages[0];
}

std::string Show(std::string_view stem, std::string_view button = "") {
  return Line("ShowMessage", 0, 0, 0, MessageArgs(Msg(stem), button));
}

// The whole lesson, every one of the 27 actions at least once.
std::string Script(const Places& p) {
  std::string s = "Action;All;A;B;Arguments\r\n";
  s += Line("DisableButtons", 0, 0, 0, {"BUTTON_DECLARE_WAR", "BUTTON_DECLARE_WAR_CB", "BUTTON_BUILD_MANUFACTORY"});
  s += Show("TUT_WELCOME");
  s += Line("AddArrowsPid", 0, 0, 0, IdArgs({p.lisbon}));
  s += Show("TUT_LISBON");
  s += Line("RemoveArrows", 0, 0, 0, {});
  s += Line("SetProvinceIW", 0, 0, 0, IdArgs({p.lisbon}));
  s += Show("TUT_PROVINCE", "BUTTON_BUILD_ARMY");
  s += Line("AddArrowsPos", 0, 0, 0, {"736", "12", "264", "12"});
  s += Show("TUT_TREASURY");
  s += Line("RemoveArrows", 0, 0, 0, {});
  // The building buttons stand on the town's picture in the province window.
  s += Line("AddArrowsPos", 0, 0, 0, {"112", "250"});
  s += Show("TUT_FLEET", "BUTTON_BUILD_NAVY");
  s += Line("CheckNumNavies", 0, 2, 0, {});
  s += Line("RemoveArrows", 0, 0, 0, {});
  s += Line("AddArrowsPos", 0, 0, 0, {"112", "250"});
  s += Show("TUT_ARMY", "BUTTON_BUILD_ARMY");
  s += Line("CheckNumArmies", 0, 2, 0, {});
  s += Line("RemoveArrows", 0, 0, 0, {});
  s += Line("AddArrowsPid", 0, 0, 0, IdArgs({p.cape}));
  s += Show("TUT_CAPE");
  s += Line("Discover", 0, 0, 0, IdArgs({p.cape, p.malindi, p.calicut}));
  s += Line("RemoveArrows", 0, 0, 0, {});
  s += Line("AddArrowsPid", 0, 0, 0, IdArgs({p.malindi, p.calicut}));
  s += Show("TUT_INDIA");
  s += Line("Discover", 1, 0, 0, IdArgs({p.cape, p.malindi, p.calicut}));
  s += Line("RemoveArrows", 0, 0, 0, {});
  s += Line("CreateCot", 0, 0, 0, IdArgs({p.calicut}));
  s += Line("AddArrows", 0, 0, 0, {"BUTTON_MERCHANT"});
  s += Show("TUT_CALICUT", "BUTTON_MERCHANT");
  s += Line("AddMerchants", 0, 1, 0, IdArgs({p.calicut}));
  s += Line("CheckMerchant", 0, 0, 0, IdArgs({p.calicut}));
  s += Line("RemoveArrows", 0, 0, 0, {});
  s += Show("TUT_TRADE");
  s += Line("CheckTradeLevel", 0, 0, 1, {});
  s += Line("AlwaysSuccess", 0, 0, 0, IdArgs({p.capeVerde, p.brazil}));
  s += Line("AddArrows", 0, 0, 0, {"BUTTON_COLONIST"});
  s += Line("AddArrowsPid", 0, 0, 0, IdArgs({p.capeVerde, p.elmina}));
  s += Show("TUT_COLONY", "BUTTON_COLONIST");
  s += Line("Colonization", 0, 0, 0, IdArgs({p.capeVerde}));
  s += Line("CheckNumTradingPosts", 0, 1, 0, {});
  s += Line("RemoveArrows", 0, 0, 0, {});
  s += Line("SetNatives", 0, 500, 0, IdArgs({p.brazil}));
  s += Line("AddArrowsPid", 0, 0, 0, IdArgs({p.brazil}));
  s += Show("TUT_BRAZIL", "BUTTON_KILL_NATIVES");
  s += Line("CheckIfAnyLoadedUnits", 0, 0, 0, {});
  s += Line("NativesCleared", 0, 0, 0, IdArgs({p.brazil}));
  s += Line("Colonization", 0, 0, 0, IdArgs({p.brazil}));
  s += Line("RemoveArrows", 0, 0, 0, {});
  s += Line("CheckForCities", 1, 0, 0, IdArgs({p.brazil, p.capeVerde}));
  s += Show("TUT_GARRISON");
  s += Line("CheckForArmies", 0, 3000, 0, {});
  s += Line("DiscoverCapital", 0, 0, 0, {"ENG"});
  s += Line("AddArrows", 0, 0, 0, {"BUTTON_DIPLOMAT"});
  s += Show("TUT_ENGLAND", "BUTTON_MILITARY");
  s += Line("CheckMilAlliance", 0, 0, 0, {"ENG"});
  s += Line("RemoveArrows", 0, 0, 0, {});
  s += Line("DiscoverCapital", 0, 0, 0, {"MOR"});
  s += Show("TUT_MOROCCO");
  s += Line("DeclareWar", 0, 0, 0, {"MOR"});
  s += Line("EnableCavalry", 0, 0, 0, {});
  s += Line("EnableButtons", 0, 0, 0, {"BUTTON_DECLARE_WAR", "BUTTON_DECLARE_WAR_CB", "BUTTON_BUILD_MANUFACTORY"});
  s += Show("TUT_FAREWELL");
  return s;
}

std::string Section(const WorldModel& world, const CatalogueCountry& country, const Holdings& h,
                    const std::vector<int>& extraKnown, const std::string& extras, const char* capitalName) {
  std::vector<int> known = h.known;
  for (const int id : extraKnown) {
    if (!Contains(known, id)) known.push_back(id);
  }
  const int lands = static_cast<int>(h.owned.size());
  std::ostringstream out;
  out << "country = {\n    tag = " << country.tag << "\n    treasury = " << StartingTreasury1492(country.tag, lands)
      << "\n    manpower = " << StartingManpower1492(country.tag, lands) << "\n    religion = { type = "
      << country.religion << " }\n";
  out << "    knownprovinces = " << IdList(known) << "\n";
  out << "    ownedprovinces = " << IdList(h.owned) << "\n";
  out << "    controlledprovinces = " << IdList(h.owned) << "\n";
  out << "    nationalprovinces = " << IdList(CoreProvinces(world, country.id)) << "\n";
  for (const int id : h.owned) {
    out << "    city = { ";
    if (id == h.capital) out << "name = \"" << capitalName << "\" ";
    out << "location = " << id << " population = " << TownPopulation(world, id, id == h.capital);
    if (id == h.capital) out << " capital = yes";
    out << " }\n";
  }
  out << extras << "}\n\n";
  return out.str();
}

// The scenario and the script; both empty when the world lacks a place.
struct Lesson {
  std::string scenario;
  std::string script;
};

Lesson Tutorial(const WorldModel& world, const std::vector<int>& owners) {
  const CatalogueCountry* portugal = FindTag("POR");
  const CatalogueCountry* england = FindTag("ENG");
  const CatalogueCountry* morocco = FindTag("MOR");
  const CatalogueCountry* spain = FindTag("SPA");
  if (!portugal || !england || !morocco || !spain) return {};
  const Holdings lisbon = HoldingsOf(world, *portugal, owners);
  const Holdings london = HoldingsOf(world, *england, owners);
  const Holdings fez = HoldingsOf(world, *morocco, owners);
  const Holdings castile = HoldingsOf(world, *spain, owners);
  Places p;
  if (lisbon.capital == 0 || london.capital == 0 || fez.capital == 0 || castile.capital == 0 ||
      !FindPlaces(world, owners, lisbon.capital, p)) {
    return {};
  }
  std::ostringstream header;
  header << "header = {\n    name = \"The Sea Road to India\"\n    startyear = 1492\n    endyear = 1500\n"
         << "    tutorial = yes\n"
         << "    POR = { desc = \"The Sea Road to India\" countrydifficulty = 1 countryeconomy = 3"
         << " countrymilitary = 3 countrydiplomacy = 3 missiontype = 1 }\n}\n\n";
  const std::string global =
      "globaldata = {\n    startdate = " + DateBlock(1492) + "\n    enddate = " + DateBlock(1500) + "\n}\n\n";
  // The coast of the Mina is known since 1482; the rest of the road is the
  // lesson's to find.
  const std::string crown = "    diplomats = 3\n    merchants = 1\n    colonists = 2\n";
  Lesson lesson;
  // The capitals bear their own names in the lesson's texts.
  lesson.scenario = header.str() + global + Section(world, *portugal, lisbon, {p.elmina}, crown, "Lisbon") +
                    Section(world, *england, london, {}, "", "London") + Section(world, *morocco, fez, {}, "", "Fez") +
                    Section(world, *spain, castile, {}, "", "Toledo");
  lesson.script = Script(p);
  return lesson;
}

bool Run(Context& ctx) {
  AddMessageTexts(ctx);
  if (!ctx.world) return true;
  const Lesson lesson = Tutorial(*ctx.world, ProvinceOwners1492(*ctx.world));
  if (lesson.scenario.empty()) {
    std::fprintf(stderr, "worldgen: the sample world has no places for scenarios\\tutorial.qzg\n");
    return false;
  }
  return WriteGameFile(ctx, "scenarios\\tutorial.qzg", lesson.scenario) &&
         WriteGameFile(ctx, "db\\tutorial.csv", lesson.script);
}

const bool kRegistered = RegisterStep({"tutorial", kOrderTutorial, &Run});

}  // namespace
}  // namespace worldgen
