// Small fixture scenarios, each a whole game on the sample world's real
// provinces, for the tests of neighbours, vassals, debts and rebirth:
//
// - "scenarios\neighbours.qzg": England and Scotland on 1 January 1492, the
//   land border of the Marches between them, each with its 1492 lands, a
//   city in every province, a capital and one army;
// - "scenarios\vassal.qzg": the Ottoman Empire and the Crimean Khanate,
//   its vassal from Mengli I Giray's acceptance of the Sultan's suzerainty
//   (1478) to the treaty of Kucuk Kaynarca (21 July 1774);
// - "scenarios\debtors.qzg": on 1 January 1495 France, four bank loans
//   deep from Charles VIII's Italian expedition (1494), and Austria, five
//   deep from Maximilian's borrowing of the Augsburg houses, and owing France
//   a small loan besides; both treasuries below zero;
// - "scenarios\rebels.qzg": on 1 January 1569 the Moriscos of the
//   Alpujarras (risen 24 December 1568) hold the heart of the vanished
//   kingdom of Granada, a nation that may rise again, against Spain, its
//   owner;
// - "scenarios\league.qzg": on 1 January 1512 the Holy League of Pope
//   Julius II (proclaimed 4 October 1511: the Papal States, Venice, Spain
//   and, from November 1511, England) at war with Louis XII's France, whose
//   armies hold Venetian Brescia and Bergamo, taken after Agnadello
//   (14 May 1509).
//
// - "scenarios\flodden.qzg": 15 August 1513, England and Scotland at war
//   (James IV's declaration reached Henry VIII before Therouanne on 11
//   August); the Scots host of about 30,000 men and 17 guns marches from
//   Edinburgh over the Tweed to Norham, whose castle stands fortified, and
//   the Earl of Surrey's army of about 26,000 from Newcastle to meet it;
// - "scenarios\armada1588.qzg": 29 July 1588, Spain and England at war
//   (since 1585); the Armada of the Duke of Medina Sidonia, about 130 sail
//   with the tercios aboard its transports, off Cornwall on its way up the
//   Channel towards Calais, where it was to meet Parma's army; Lord Howard
//   of Effingham's fleet, Drake with him, at Plymouth, on its way into the
//   Channel after it (Gravelines, 8 August).
//
// Sources: histories of the Anglo-Scottish border, of the Flodden campaign
// (Norham fell to James IV on 29 August 1513; Surrey mustered at Newcastle
// and Alnwick; the armies met at Flodden on 9 September), of the Crimean Khanate
// under Mengli I Giray, of Charles VIII's Italian war, of the revolt of
// the Alpujarras (1568-1571) and of the War of the League of Cambrai
// (1508-1516), and of the Armada campaign (sighted off the Lizard on 29
// July; Howard warped out of Plymouth that night; the fleets fought off
// Plymouth, Portland and the Isle of Wight and at Gravelines on 8 August;
// the Armada sailed with some 18,000 soldiers aboard). Loan amounts and treasuries are round figures
// of the game's own scale; no source gives them in its units.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CountryCatalogue.h"
#include "Generator.h"
#include "ScenarioText.h"
#include "StateFinances1492.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

constexpr int kOrderFixtures = 520;

const CatalogueCountry* Find(std::string_view tag) {
  for (const CatalogueCountry& c : CountryCatalogue()) {
    if (c.tag == tag) return &c;
  }
  return nullptr;
}

std::string Header(const char* name, int startYear, int endYear, const std::vector<std::string_view>& tags) {
  std::ostringstream out;
  out << "header = {\n    name = \"" << name << "\"\n    startyear = " << startYear << "\n    endyear = " << endYear
      << "\n";
  for (const std::string_view tag : tags) {
    out << "    " << tag << " = { desc = \"" << name << "\" countrydifficulty = 2 countryeconomy = 3"
        << " countrymilitary = 3 countrydiplomacy = 3 missiontype = 1 }\n";
  }
  out << "}\n\n";
  return out.str();
}

std::string GlobalData(int startYear, int endYear, const std::string& inner) {
  return "globaldata = {\n    startdate = " + DateBlock(startYear) + "\n    enddate = " + DateBlock(endYear) + "\n" +
         inner + "}\n\n";
}

// What a country section says of a state and its lands; `lost` are owned
// provinces another country controls, `taken` provinces of others that it
// controls. extras are further statements.
std::string Country(const WorldModel& world, const CatalogueCountry& country, const Holdings& h, double treasury,
                    const std::vector<int>& lost, const std::string& extras, const std::vector<int>& taken = {}) {
  std::vector<int> controlled;
  for (const int id : h.owned) {
    if (std::find(lost.begin(), lost.end(), id) == lost.end()) controlled.push_back(id);
  }
  controlled.insert(controlled.end(), taken.begin(), taken.end());
  const int lands = static_cast<int>(h.owned.size());
  std::ostringstream out;
  out << "country = {\n    tag = " << country.tag << "\n    treasury = " << treasury
      << "\n    manpower = " << StartingManpower1492(country.tag, lands) << "\n    religion = { type = "
      << country.religion << " }\n";
  out << "    knownprovinces = " << IdList(h.known) << "\n";
  out << "    ownedprovinces = " << IdList(h.owned) << "\n";
  out << "    controlledprovinces = " << IdList(controlled) << "\n";
  out << "    nationalprovinces = " << IdList(CoreProvinces(world, country.id)) << "\n";
  for (const int id : h.owned) {
    out << "    city = { location = " << id << " population = " << TownPopulation(world, id, id == h.capital);
    if (id == h.capital) out << " capital = yes";
    out << " }\n";
  }
  out << extras << "}\n\n";
  return out.str();
}

std::string Army(const char* name, int location, const std::string& date, int infantry, int cavalry, int artillery) {
  std::ostringstream out;
  out << "    landunit = { name = \"" << name << "\" location = " << location << " date = " << date
      << " development = no morale = 2.0 infantry = " << infantry << " cavalry = " << cavalry;
  if (artillery > 0) out << " artillery = " << artillery;
  out << " }\n";
  return out.str();
}

std::string Loan(int amount, int interest, int expiryYear, int expiryMonth, const char* lender = "bank") {
  return "    loan = { amount = " + std::to_string(amount) + " interest = " + std::to_string(interest) +
         " tag = " + lender + " expirydate = " + DateBlock(expiryYear, expiryMonth) + " }\n";
}

// The two states of a fixture, or nothing when the world gives either no
// land.
struct Pair {
  const CatalogueCountry* first = nullptr;
  const CatalogueCountry* second = nullptr;
  Holdings a;
  Holdings b;
};

bool FindPair(const WorldModel& world, const std::vector<int>& owners, std::string_view first, std::string_view second,
              Pair& pair) {
  pair.first = Find(first);
  pair.second = Find(second);
  if (!pair.first || !pair.second) return false;
  pair.a = HoldingsOf(world, *pair.first, owners);
  pair.b = HoldingsOf(world, *pair.second, owners);
  return pair.a.capital != 0 && pair.b.capital != 0;
}

bool SharesLandBorder(const WorldModel& world, const Holdings& a, const Holdings& b) {
  for (const int id : a.owned) {
    for (const WorldNeighbour& n : world.provinces[static_cast<std::size_t>(id)].neighbours) {
      if (n.borderLength > 0 && std::find(b.owned.begin(), b.owned.end(), n.id) != b.owned.end()) return true;
    }
  }
  return false;
}

std::string Neighbours(const WorldModel& world, const std::vector<int>& owners) {
  Pair p;
  if (!FindPair(world, owners, "ENG", "SCO", p) || !SharesLandBorder(world, p.a, p.b)) return {};
  const std::string date = DateBlock(1492);
  return Header("Two Neighbours", 1492, 1500, {"ENG", "SCO"}) + GlobalData(1492, 1500, "") +
         Country(world, *p.first, p.a, StartingTreasury1492("ENG", static_cast<int>(p.a.owned.size())), {},
                 Army("The King's Army", p.a.capital, date, 8000, 1500, 10)) +
         Country(world, *p.second, p.b, StartingTreasury1492("SCO", static_cast<int>(p.b.owned.size())), {},
                 Army("The Host of Scotland", p.b.capital, date, 6000, 1000, 0));
}

std::string Vassal(const WorldModel& world, const std::vector<int>& owners) {
  Pair p;
  if (!FindPair(world, owners, "TUR", "CRI", p)) return {};
  const std::string suzerainty = "    alliance = { type = vassalization name = \"The Sultan's Suzerainty\" startdate = " +
                                 DateBlock(1478) + " expirydate = " + DateBlock(1774, 7, 21) +
                                 " participant = { TUR CRI } }\n";
  return Header("Overlord and Vassal", 1492, 1500, {"TUR", "CRI"}) + GlobalData(1492, 1500, suzerainty) +
         Country(world, *p.first, p.a, StartingTreasury1492("TUR", static_cast<int>(p.a.owned.size())), {}, "") +
         Country(world, *p.second, p.b, StartingTreasury1492("CRI", static_cast<int>(p.b.owned.size())), {}, "");
}

std::string Debtors(const WorldModel& world, const std::vector<int>& owners) {
  Pair p;
  if (!FindPair(world, owners, "FRA", "HAB", p)) return {};
  const std::string france = Loan(150, 12, 1496, 3) + Loan(100, 12, 1496, 9) + Loan(120, 10, 1497, 1) +
                             Loan(80, 14, 1497, 6);
  // Beside the bank's five, one loan between the two states: France's
  // 60 ducats at 5 percent, due in May 1498, which no bankruptcy writes off.
  const std::string austria = Loan(200, 10, 1495, 6) + Loan(100, 10, 1496, 1) + Loan(150, 10, 1496, 6) +
                              Loan(60, 8, 1497, 1) + Loan(90, 8, 1498, 1) + Loan(60, 5, 1498, 5, "FRA");
  return Header("The Debtors", 1495, 1500, {"FRA", "HAB"}) + GlobalData(1495, 1500, "") +
         Country(world, *p.first, p.a, -1, {}, france) + Country(world, *p.second, p.b, -40, {}, austria);
}

// The rebels hold the province of Granada's capital, which heads the
// provinces from which the kingdom can rise again.
std::string Rebels(const WorldModel& world, const std::vector<int>& owners) {
  const CatalogueCountry* spain = Find("SPA");
  const CatalogueCountry* granada = Find("GRA");
  if (!spain || !granada) return {};
  // By 1569 the Emirate's last lands of 1492 are long Castile's.
  std::vector<int> owners1569 = owners;
  std::replace(owners1569.begin(), owners1569.end(), granada->id, spain->id);
  const Holdings h = HoldingsOf(world, *spain, owners1569);
  std::vector<int> held;
  for (const int id : CoreProvinces(world, granada->id)) {
    if (std::find(h.owned.begin(), h.owned.end(), id) != h.owned.end()) held.push_back(id);
  }
  const int city = held.empty() ? 0 : NearestLand(world, granada->capital.longitude, granada->capital.latitude, held);
  if (city == 0 || city == h.capital) return {};
  const std::string risen = DateBlock(1568, 12, 24);
  std::ostringstream rebels;
  rebels << "country = {\n    tag = REB\n    controlledprovinces = { " << city << " }\n"
         << Army("Moriscos of the Alpujarras", city, risen, 4000, 0, 0) << "}\n";
  return Header("The Rising of the Alpujarras", 1569, 1575, {"SPA"}) + GlobalData(1569, 1575, "") +
         Country(world, *spain, h, StartingTreasury1492("SPA", static_cast<int>(h.owned.size())), {city},
                 Army("Mondejar's Army", h.capital, DateBlock(1569), 6000, 800, 6)) +
         rebels.str();
}

// Of Venice's lands, the provinces nearest Brescia (10.22 E, 45.54 N) and
// Bergamo (9.67 E, 45.70 N), which France holds.
std::vector<int> VenetianCitiesHeldByFrance(const WorldModel& world, const Holdings& venice) {
  std::vector<int> held;
  std::vector<int> left = venice.owned;
  left.erase(std::remove(left.begin(), left.end(), venice.capital), left.end());
  for (const auto& [longitude, latitude] : {std::pair{10.22, 45.54}, std::pair{9.67, 45.70}}) {
    const int id = left.empty() ? 0 : NearestLand(world, longitude, latitude, left);
    if (id == 0) break;
    held.push_back(id);
    left.erase(std::remove(left.begin(), left.end(), id), left.end());
  }
  return held;
}

std::string League(const WorldModel& world, const std::vector<int>& owners) {
  const std::vector<std::string_view> league{"PAP", "VEN", "SPA", "ENG"};
  const CatalogueCountry* france = Find("FRA");
  if (!france) return {};
  const Holdings french = HoldingsOf(world, *france, owners);
  std::string countries;
  std::vector<int> occupied;
  for (const std::string_view tag : league) {
    const CatalogueCountry* member = Find(tag);
    if (!member) return {};
    const Holdings h = HoldingsOf(world, *member, owners);
    if (h.capital == 0) return {};
    std::vector<int> lost;
    if (tag == "VEN") {
      lost = VenetianCitiesHeldByFrance(world, h);
      if (lost.size() != 2) return {};
      occupied = lost;
    }
    countries += Country(world, *member, h, StartingTreasury1492(tag, static_cast<int>(h.owned.size())), lost, "");
  }
  if (french.capital == 0) return {};
  // France's armies hold what they took, and know it.
  Holdings held = french;
  held.known.insert(held.known.end(), occupied.begin(), occupied.end());
  const std::string franceText =
      Country(world, *france, held, StartingTreasury1492("FRA", static_cast<int>(held.owned.size())), {},
              Army("The Army of Lombardy", occupied.front(), DateBlock(1512), 12000, 2000, 20), occupied);
  const std::string war = "    war = { date = " + DateBlock(1511, 10, 4) +
                          " attackers = { type = war name = \"The Holy League\" participant = { PAP VEN SPA ENG } }"
                          " defenders = { type = war name = \"French\" participant = { FRA } } }\n";
  return Header("The Holy League", 1512, 1516, {"PAP", "VEN", "SPA", "ENG", "FRA"}) + GlobalData(1512, 1516, war) +
         countries + franceText;
}

// The shortest way over land neighbours from one province to another, the
// first step first and the start left out; empty when none.
std::vector<int> LandWay(const WorldModel& world, int from, int to) {
  std::vector<int> parent(world.provinces.size(), -1);
  std::vector<int> queue{from};
  parent[static_cast<std::size_t>(from)] = from;
  for (std::size_t i = 0; i < queue.size() && parent[static_cast<std::size_t>(to)] < 0; ++i) {
    for (const WorldNeighbour& n : world.provinces[static_cast<std::size_t>(queue[i])].neighbours) {
      const auto at = static_cast<std::size_t>(n.id);
      if (n.id <= 0 || at >= parent.size() || parent[at] >= 0) continue;
      if (world.provinces[at].kind != ProvinceKind::Land) continue;
      parent[at] = queue[i];
      queue.push_back(n.id);
    }
  }
  std::vector<int> way;
  if (to == from || parent[static_cast<std::size_t>(to)] < 0) return way;
  for (int at = to; at != from; at = parent[static_cast<std::size_t>(at)]) way.push_back(at);
  std::reverse(way.begin(), way.end());
  return way;
}

// An army on its way: its first step falls due after `days`.
std::string Marching(const char* name, int location, const std::vector<int>& way, int days, int infantry, int cavalry,
                     int artillery) {
  std::ostringstream out;
  out << "    landunit = { name = \"" << name << "\" location = " << location << " date = " << DateBlock(1513, 8, 15)
      << " development = no morale = 2.0 movetime = " << days << " movement = " << IdList(way)
      << " infantry = " << infantry
      << " cavalry = " << cavalry;
  if (artillery > 0) out << " artillery = " << artillery;
  out << " }\n";
  return out.str();
}

// Edinburgh (55.95 N, 3.19 W), Newcastle (54.97 N, 1.61 W), Norham (55.72 N,
// 2.16 W). The Scots came about 30,000 strong with 17 great guns and
// crossed the Tweed on 22 August; Surrey gathered about 26,000, about
// 1,500 of them Border horse, with some 22 light field guns, and marched
// north from Newcastle at the end of August.
std::string Flodden(const WorldModel& world, const std::vector<int>& owners) {
  Pair p;
  if (!FindPair(world, owners, "ENG", "SCO", p)) return {};
  const int edinburgh = NearestLand(world, -3.19, 55.95, p.b.owned);
  const int norham = NearestLand(world, -2.16, 55.72, p.a.owned);
  int newcastle = NearestLand(world, -1.61, 54.97, p.a.owned);
  if (newcastle == norham) {
    // One province of the map holds both: Surrey then sets out from where he
    // mustered the northern shires, Pontefract (53.69 N, 1.31 W).
    std::vector<int> south = p.a.owned;
    south.erase(std::remove(south.begin(), south.end(), norham), south.end());
    newcastle = NearestLand(world, -1.31, 53.69, south);
  }
  const std::vector<int> scots = LandWay(world, edinburgh, norham);
  const std::vector<int> english = LandWay(world, newcastle, norham);
  if (newcastle == 0 || edinburgh == 0 || scots.empty() || english.empty()) return {};
  const std::string war = "    war = { date = " + DateBlock(1513, 8, 11) +
                          " attackers = { type = war name = \"Scottish\" participant = { SCO } }"
                          " defenders = { type = war name = \"English\" participant = { ENG } } }\n";
  std::string englishText = Country(world, *p.first, p.a, StartingTreasury1492("ENG", static_cast<int>(p.a.owned.size())),
                                    {}, Marching("The Earl of Surrey's Army", newcastle, english, 10, 24500, 1500, 22));
  // Norham's castle: the town's block carries its fortress.
  const std::string town = "    city = { location = " + std::to_string(norham) + " population = ";
  if (const std::size_t at = englishText.find(town); at != std::string::npos) {
    const std::size_t end = englishText.find(" }\n", at);
    englishText.insert(end, " fortress = { level = 2 }");
  }
  const std::string global = "globaldata = {\n    startdate = " + DateBlock(1513, 8, 15) +
                             "\n    enddate = " + DateBlock(1514) + "\n" + war + "}\n\n";
  return Header("Flodden", 1513, 1514, {"ENG", "SCO"}) + global + englishText +
         Country(world, *p.second, p.b, StartingTreasury1492("SCO", static_cast<int>(p.b.owned.size())), {},
                 Marching("The Host of Scotland", edinburgh, scots, 7, 26000, 4000, 17));
}

// The sea province next to a land province nearest a place: the waters off
// a coast, not the centre of an ocean province far away. 0 when none.
int SeaOff(const WorldModel& world, int landId, double longitude, double latitude) {
  if (landId <= 0) return 0;
  int best = 0;
  double bestDistance = 1e18;
  for (const WorldNeighbour& n : world.provinces[static_cast<std::size_t>(landId)].neighbours) {
    if (n.id <= 0 || static_cast<std::size_t>(n.id) >= world.provinces.size()) continue;
    const WorldProvince& sea = world.provinces[static_cast<std::size_t>(n.id)];
    if (sea.kind != ProvinceKind::Sea) continue;
    const double dx = (sea.longitude - longitude) * 0.64;  // a degree of longitude at 50 N
    const double dy = sea.latitude - latitude;
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = sea.id;
    }
  }
  return best;
}

// The shortest way over sea provinces, the first step first and the start
// left out; empty when none.
std::vector<int> SeaWay(const WorldModel& world, int from, int to) {
  std::vector<int> parent(world.provinces.size(), -1);
  std::vector<int> queue{from};
  parent[static_cast<std::size_t>(from)] = from;
  for (std::size_t i = 0; i < queue.size() && parent[static_cast<std::size_t>(to)] < 0; ++i) {
    for (const WorldNeighbour& n : world.provinces[static_cast<std::size_t>(queue[i])].neighbours) {
      const auto at = static_cast<std::size_t>(n.id);
      if (n.id <= 0 || at >= parent.size() || parent[at] >= 0) continue;
      if (world.provinces[at].kind != ProvinceKind::Sea) continue;
      parent[at] = queue[i];
      queue.push_back(n.id);
    }
  }
  std::vector<int> way;
  if (to == from || parent[static_cast<std::size_t>(to)] < 0) return way;
  for (int at = to; at != from; at = parent[static_cast<std::size_t>(at)]) way.push_back(at);
  std::reverse(way.begin(), way.end());
  return way;
}

std::string FleetLeader(const char* name, int rank, int manoeuvre, int fire, int shock, int fromYear, int toYear) {
  std::ostringstream out;
  out << " leader = { name = \"" << name << "\" category = admiral rank = " << rank << " movement = " << manoeuvre
      << " fire = " << fire << " shock = " << shock << " siege = 0 startdate = " << DateBlock(fromYear)
      << " deathdate = " << DateBlock(toYear) << " }";
  return out.str();
}

// A fleet on its way: its first step falls due after `days`; `aboard` are
// the armies it carries, `port` the port statement of a fleet at sea.
std::string Sailing(const char* name, int location, const std::vector<int>& way, int days, const std::string& leaders,
                    int warships, int galleys, int transports, const std::string& port, const std::string& aboard) {
  std::ostringstream out;
  out << "    navalunit = { name = \"" << name << "\" location = " << location << " date = " << DateBlock(1588, 7, 29)
      << " development = no morale = 2.0 movetime = " << days << " movement = " << IdList(way) << leaders
      << " warships = " << warships << " galleys = " << galleys << " transports = " << transports << port << aboard
      << " }\n";
  return out.str();
}

// The Lizard (49.96 N, 5.21 W), Plymouth (50.37 N, 4.14 W), Calais (50.95 N,
// 1.86 E). The Armada counted some 130 ships: about 20 galleons and 45
// armed merchantmen, 4 galleasses and 4 galleys, and some 57 hulks,
// pinnaces and tenders; the English at Plymouth about 105, some 70 of them
// fighting ships. Spain is Castile's lands of 1492 with Granada and
// Navarre; England has lost Calais (1558).
std::string Armada(const WorldModel& world, const std::vector<int>& owners) {
  const CatalogueCountry* england = Find("ENG");
  const CatalogueCountry* spain = Find("SPA");
  if (!england || !spain) return {};
  std::vector<int> owners1588 = owners;
  for (const char* tag : {"GRA", "NAV"}) {
    if (const CatalogueCountry* joined = Find(tag)) std::replace(owners1588.begin(), owners1588.end(), joined->id, spain->id);
  }
  Holdings english = HoldingsOf(world, *england, owners1588);
  const int calaisLand = NearestLand(world, 1.86, 50.95, english.owned);
  if (calaisLand != 0 && world.provinces[static_cast<std::size_t>(calaisLand)].longitude > 0.5) {
    owners1588[static_cast<std::size_t>(calaisLand)] = 0;
    english = HoldingsOf(world, *england, owners1588);
  }
  Holdings spanish = HoldingsOf(world, *spain, owners1588);
  if (english.capital == 0 || spanish.capital == 0) return {};
  const int plymouth = NearestLand(world, -4.14, 50.37, english.owned);
  const int cornwall = NearestLand(world, -5.21, 49.96, english.owned);
  const int offCornwall = SeaOff(world, cornwall, -5.21, 49.7);
  const int offPlymouth = SeaOff(world, plymouth, -4.14, 50.2);
  const int offCalais = SeaOff(world, NearestLand(world, 1.86, 50.95, {}), 1.6, 50.95);
  if (plymouth == 0 || offCornwall == 0 || offPlymouth == 0 || offCalais == 0 || offCornwall == offCalais) return {};
  const std::vector<int> armadaWay = SeaWay(world, offCornwall, offCalais);
  std::vector<int> englishWay{offPlymouth};
  if (offPlymouth != offCalais) {
    const std::vector<int> rest = SeaWay(world, offPlymouth, offCalais);
    if (rest.empty()) return {};
    englishWay.insert(englishWay.end(), rest.begin(), rest.end());
  }
  if (armadaWay.empty()) return {};
  // Both fleets know the waters they sail.
  for (Holdings* h : {&english, &spanish}) {
    h->known.push_back(offCornwall);
    h->known.insert(h->known.end(), armadaWay.begin(), armadaWay.end());
    h->known.insert(h->known.end(), englishWay.begin(), englishWay.end());
    std::sort(h->known.begin(), h->known.end());
    h->known.erase(std::unique(h->known.begin(), h->known.end()), h->known.end());
  }
  const std::string tercios = " landunit = { name = \"Tercios of the Armada\" date = " + DateBlock(1588, 5, 28) +
                              " development = no morale = 2.0 infantry = 18000 artillery = 20 }";
  const std::string armada =
      Sailing("La Felicisima Armada", offCornwall, armadaWay, 2,
              FleetLeader("Alonso Perez de Guzman, Duke of Medina Sidonia", 2, 2, 2, 2, 1588, 1589), 65, 8, 57,
              " port = " + DateBlock(1588, 7, 21), tercios);
  const std::string howard =
      Sailing("Lord Howard's Fleet", plymouth, englishWay, 1,
              FleetLeader("Charles Howard, Lord Howard of Effingham", 1, 4, 4, 3, 1585, 1619) +
                  FleetLeader("Sir Francis Drake", 2, 5, 5, 4, 1577, 1596),
              70, 0, 35, "", "");
  const std::string war = "    war = { date = " + DateBlock(1585, 8, 20) +
                          " attackers = { type = war name = \"Spanish\" participant = { SPA } }"
                          " defenders = { type = war name = \"English\" participant = { ENG } } }\n";
  const std::string global = "globaldata = {\n    startdate = " + DateBlock(1588, 7, 29) + "\n    enddate = " +
                             DateBlock(1589) + "\n" + war + "}\n\n";
  return Header("The Armada", 1588, 1589, {"SPA", "ENG"}) + global +
         Country(world, *spain, spanish, StartingTreasury1492("SPA", static_cast<int>(spanish.owned.size())), {},
                 armada) +
         Country(world, *england, english, StartingTreasury1492("ENG", static_cast<int>(english.owned.size())), {},
                 howard);
}

bool Run(Context& ctx) {
  if (!ctx.world) return true;
  const std::vector<int> owners = ProvinceOwners1492(*ctx.world);
  const struct {
    const char* file;
    std::string text;
  } fixtures[] = {
      {"scenarios\\neighbours.qzg", Neighbours(*ctx.world, owners)},
      {"scenarios\\vassal.qzg", Vassal(*ctx.world, owners)},
      {"scenarios\\debtors.qzg", Debtors(*ctx.world, owners)},
      {"scenarios\\rebels.qzg", Rebels(*ctx.world, owners)},
      {"scenarios\\league.qzg", League(*ctx.world, owners)},
      {"scenarios\\flodden.qzg", Flodden(*ctx.world, owners)},
      {"scenarios\\armada1588.qzg", Armada(*ctx.world, owners)},
  };
  for (const auto& fixture : fixtures) {
    // A world without the places a fixture needs is a broken world.
    if (fixture.text.empty()) {
      std::fprintf(stderr, "worldgen: the sample world has no places for %s\n", fixture.file);
      return false;
    }
    if (!WriteGameFile(ctx, fixture.file, fixture.text)) return false;
  }
  return true;
}

const bool kRegistered = RegisterStep({"fixture scenarios", kOrderFixtures, &Run});

}  // namespace
}  // namespace worldgen
