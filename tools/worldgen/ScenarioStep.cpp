// The scenarios: "scenarios\1492.qzg", the grand campaign from 1 January
// 1492 to 1792, "scenarios\tordesillas.qzg", a mission game of Castile and
// Portugal from 1492 to 1550, and "scenarios\fantasy.qzg", a small fantasy
// game whose natives the game draws from its seed.
//
// The campaign is its header and "include = "scenarios\1492.inc"": the
// included file holds every other section (global data, countries, centres
// of trade, and what later steps append), so the Tordesillas game takes the
// same world of 1492 under a header of its own without a second copy.
//
// The grand campaign's header offers the great powers of 1492; its global
// data holds the alliances and the war standing on 1 January 1492: the
// Auld Alliance of France and Scotland (renewed 1491-1492), the treaty of
// Medina del Campo (1489) that bound England and Spain with the marriage of
// Arthur and Catherine, and the war of England against France over
// Brittany (1489 until the peace of Etaples, November 1492), and the last
// war of Castile and Aragon against the Emirate of Granada (from 1482; the
// city surrendered on 2 January 1492, the day after the campaign opens). The
// two crowns stand apart on the map: Isabella's Castile and Ferdinand's
// Aragon, joined only by their marriage (1469). The overlords of 1492 hold
// their vassals: the Sultan Crimea and Wallachia, Poland the Order's
// Prussia, Moscow Kazan and Pskov. The Auld
// Alliance ends with the treaty of Edinburgh (1560), the English-Spanish
// marriage bond with the annulment of Henry VIII's marriage to Catherine of
// Aragon (1533). One country
// section per state of 1492 in the catalogue names its religion, treasury
// and manpower (from its revenue and population, StateFinances1492.h). The
// centres of trade stand at the great markets of 1492 (TradeCities.cpp).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CountryCatalogue.h"
#include "Generator.h"
#include "NationPictures.h"
#include "ScenarioText.h"
#include "StateFinances1492.h"
#include "TradeCities.h"

namespace worldgen {
namespace {

std::string CampaignInclude() { return "include = \"" + std::string(kCampaignSections) + "\"\n"; }

struct Selectable {
  const char* tag;
  int difficulty;  // 1 easy to 5 hard
  int economy;
  int military;
  int diplomacy;
  const char* description;
  // The power's course in the decades after 1492, as the history books
  // tell it, given to the player as its strategy.
  const char* tactics;
};

constexpr Selectable kGreatPowers[] = {
    {"ENG", 2, 3, 2, 3, "An island kingdom under the first Tudor, its eyes on the sea.",
     "Make peace with France, as Henry VII did at Etaples in 1492, fill the treasury, and send ships west across "
     "the Atlantic as he sent John Cabot in 1497."},
    {"FRA", 1, 4, 4, 3, "The most populous kingdom of Christendom, free of England at last.",
     "Claim Naples and Milan as Charles VIII and Louis XII did from 1494, contest Italy with Spain and the "
     "Habsburgs, and keep Scotland an ally against England."},
    {"SPA", 2, 3, 4, 3, "Isabella's Castile, joined to Aragon by her marriage; Granada is besieged, a Genoese waits.",
     "Take Granada, send Columbus west as the crown did in August 1492, and share the new lands with Portugal as "
     "at Tordesillas in 1494."},
    {"POR", 3, 3, 2, 3, "A small realm with the best navigators of the age.",
     "Sail round the Cape that Dias rounded in 1488 to the spices of India, as da Gama did in 1498, and hold the "
     "sea road with trading posts."},
    {"HAB", 2, 3, 3, 4, "The house of Habsburg, rich in crowns and in marriages.",
     "Win crowns by marriage, as Maximilian won Burgundy and his heirs Spain, Bohemia and Hungary, and hold "
     "Vienna against the Ottomans."},
    {"TUR", 1, 4, 5, 2, "The Sultan's empire astride Europe and Asia.",
     "Push into the Balkans and Hungary, take Syria and Egypt from the Mamluks as Selim did in 1516 and 1517, "
     "and build a fleet for the Mediterranean."},
    {"VEN", 3, 5, 2, 4, "The Most Serene Republic, mistress of the Levant trade.",
     "Guard the Levant trade and the Greek islands against the Ottomans, and hold the mainland cities against the "
     "kings who would divide them, as the League of Cambrai tried in 1508."},
    {"RUS", 3, 2, 3, 2, "Muscovy, gatherer of the Russian lands.",
     "Gather the Russian lands as Ivan III took Novgorod in 1478, keep free of the Horde since the stand on the "
     "Ugra in 1480, and push toward the Baltic."},
};

std::string Date(int year) { return "{ year = " + std::to_string(year) + " month = january day = 0 }"; }

// The provinces each country holds on 1 January 1492, by country id.
std::vector<int> ProvinceCounts1492(const Context& ctx) {
  std::vector<int> count(100, 0);
  if (!ctx.world) return count;
  for (const int owner : ProvinceOwners1492(*ctx.world)) {
    if (owner > 0 && owner < 100) ++count[static_cast<std::size_t>(owner)];
  }
  return count;
}

int IdOfTag(std::string_view tag) {
  for (const CatalogueCountry& country : CountryCatalogue()) {
    if (country.tag == tag) return country.id;
  }
  return 0;
}

const Selectable& GreatPower(std::string_view tag) {
  for (const Selectable& power : kGreatPowers) {
    if (power.tag == tag) return power;
  }
  return kGreatPowers[0];
}

// The texts a nation shows in a mission game: text keys of the game's text
// database.
struct MissionTexts {
  const char* mission = nullptr;
  const char* tactics = nullptr;
  int type = 1;  // the file's count, from 1
};

// A power's picture and figures of 1492: its provinces are its cities;
// overseas, Portugal holds its post at Sao Jorge da Mina; colonies come later.
std::string NationBlock(const Selectable& power, int cities, const MissionTexts& texts) {
  std::ostringstream out;
  out << "    " << power.tag << " = { desc = \"" << power.description << "\" countrytactics = \"" << power.tactics << "\"";
  if (texts.mission) out << " missioncountry = \"" << texts.mission << "\" missiontactics = \"" << texts.tactics << "\"";
  out << " picture = \"" << NationPictureName(power.tag) << "\" countrydifficulty = " << power.difficulty
      << " countryeconomy = " << power.economy << " countrymilitary = " << power.military
      << " countrydiplomacy = " << power.diplomacy << " missiontype = " << texts.type << " numcities = " << cities
      << " numcolonies = 0 numtradingposts = " << (std::string_view(power.tag) == "POR" ? 1 : 0) << " numgold = " << StartingTreasury1492(power.tag, cities) << " }\n";
  return out.str();
}

std::string Header(const Context& ctx) {
  const std::vector<int> lands = ProvinceCounts1492(ctx);
  std::ostringstream out;
  out << "header = {\n    name = \"The Grand Campaign 1492\"\n    startyear = 1492\n    endyear = 1792\n";
  for (const Selectable& power : kGreatPowers) {
    out << NationBlock(power, lands[static_cast<std::size_t>(IdOfTag(power.tag))], {});
  }
  out << "}\n";
  return out.str();
}

// An alliance without an expiry date would end on the first day. The first
// participant leads it (a vassalage's overlord).
std::string Alliance(const char* type, const char* name, const char* first, const char* second,
                     const std::string& since, const std::string& until) {
  std::ostringstream out;
  out << "    alliance = { type = " << type << " name = \"" << name << "\" startdate = " << since
      << " expirydate = " << until << " participant = { " << first << " " << second << " } }\n";
  return out.str();
}

std::string Alliance(const char* type, const char* name, const char* first, const char* second, int since, int until) {
  return Alliance(type, name, first, second, Date(since), Date(until));
}

// How far the reform movements stand in 1492, in per cent of the way to
// their special events. The yearly growth alone (2 a year from 1501, and for
// the Reformed church only once the Reformation has come) would bring Luther
// about 1550 and the churches of Zurich and Geneva some fifty years after
// him; in history the theses came in 1517 and the Reformed churches within
// twenty years (Zwingli's Zurich from 1523, Calvin's Geneva from 1536). The
// Lollards, the Hussites and the humanists' critics had long prepared both.
// The Reformation's progress also grows by a quarter a month while any war
// is fought, and the computer countries are at war somewhere most months
// (some three in four of the first twenty years): from 15 it comes about
// 1517, from 1514 if wars never stopped to 1523 if they filled only two
// months in five.
constexpr int kProtestantProgress1492 = 15;
constexpr int kReformedProgress1492 = 68;

// The overlords of 1492 and their vassals, each bond from the treaty or
// submission that made it to the event that ended it (a date past the
// campaign's end leaves it to the game):
// - Crimea, the Sultan's since Mengli I Giray accepted his suzerainty
//   (1478), until the treaty of Kucuk Kaynarca (21 July 1774);
// - Wallachia, ruled by voivodes the Sultan set up and paid tribute to
//   from Radu the Fair's accession (1462), until independence (1878);
// - the Teutonic Order's Prussia, a fief of the Polish crown by the Second
//   Peace of Thorn (19 October 1466), until the treaty of Wehlau
//   (19 September 1657);
// - Kazan, a protectorate of Moscow since Ivan III took the city and set up
//   Muhammad Amin (9 July 1487), until the Crimean Sahib Giray's accession
//   (1521);
// - Pskov, whose princes Moscow named from 1399 and which swore never to
//   rise against the Grand Prince, until Vasily III annexed it (1510): the
//   annexation is the game's to make.
struct Vassalage {
  const char* overlord;
  const char* vassal;
  const char* name;
  int since[3];
  int until[3];
};
constexpr Vassalage kVassalages1492[] = {
    {"TUR", "CRI", "The Sultan's Suzerainty", {1478, 1, 1}, {1774, 7, 21}},
    {"TUR", "WAL", "The Wallachian Tribute", {1462, 1, 1}, {1878, 7, 13}},
    {"POL", "PRU", "The Peace of Thorn", {1466, 10, 19}, {1657, 9, 19}},
    {"RUS", "KAZ", "The Protectorate of Kazan", {1487, 7, 9}, {1521, 1, 1}},
    {"RUS", "PSK", "The Oath of Pskov", {1399, 1, 1}, {1792, 12, 31}},
};

std::string Vassalages() {
  std::ostringstream out;
  for (const Vassalage& v : kVassalages1492) {
    out << Alliance("vassalization", v.name, v.overlord, v.vassal, DateBlock(v.since[0], v.since[1], v.since[2]),
                    DateBlock(v.until[0], v.until[1], v.until[2]));
  }
  return out.str();
}

std::string GlobalData() {
  std::ostringstream out;
  out << "globaldata = {\n    startdate = " << Date(1492) << "\n    enddate = " << Date(1792) << "\n";
  out << "    protestant = " << kProtestantProgress1492 << "\n    reformed = " << kReformedProgress1492 << "\n";
  out << Alliance("militaryalliance", "The Auld Alliance", "FRA", "SCO", 1491, 1560);
  out << Alliance("dynasticalliance", "Medina del Campo", "ENG", "SPA", 1489, 1533);
  out << Vassalages();
  out << "    war = { date = " << Date(1489)
      << " attackers = { type = war name = \"English\" participant = { ENG } }"
         " defenders = { type = war name = \"French\" participant = { FRA } } }\n";
  out << "    war = { date = " << Date(1482)
      << " attackers = { type = war name = \"Castilian\" participant = { SPA ARG } }"
         " defenders = { type = war name = \"Granadan\" participant = { GRA } } }\n";
  out << "}\n";
  return out.str();
}

std::string Countries(const Context& ctx) {
  const std::vector<int> provinceCount = ProvinceCounts1492(ctx);
  std::ostringstream out;
  for (const CatalogueCountry& country : CountryCatalogue()) {
    if (!country.in1492 || country.id >= 96) continue;
    const int lands = provinceCount[static_cast<std::size_t>(country.id)];
    out << "country = {\n    tag = " << country.tag << "\n    treasury = " << StartingTreasury1492(country.tag, lands)
        << "\n    manpower = " << StartingManpower1492(country.tag, lands) << "\n    religion = { type = " << country.religion
        << " }\n";
    if (const char* aims = AimedPowerFile(country.tag)) out << "    ai = \"" << aims << "\"\n";
    if (auto extra = ctx.campaignCountryText.find(std::string(country.tag)); extra != ctx.campaignCountryText.end()) {
      out << extra->second;
    }
    out << "}\n";
  }
  return out.str();
}

// The Treaty of Tordesillas, signed on 7 June 1494, drew the line between
// the discoveries of Castile and of Portugal 370 leagues west of the Cape
// Verde islands: the lands west of it Castile's, those east Portugal's. The
// papal bull Inter caetera (May 1493) had set it at 100 leagues, and John II
// of Portugal won the 270 more that later gave him Brazil, which Cabral
// reached in April 1500. Da Gama reached Calicut in 1498, Albuquerque took
// Goa (1510) and Malacca (1511); Cortes took Mexico from 1519, Pizarro Peru
// from 1532; Magellan's fleet sailed west for the Spice Islands in 1519,
// and at Zaragoza (22 April 1529) Castile sold its claim on them to
// Portugal. Sources: E. G. Bourne, "The Demarcation Line of Pope Alexander
// VI", Essays in Historical Criticism (1901); the Museo Galileo's exhibition
// on Waldseemuller's world map (the bull and the treaty).
struct KeyedText {
  const char* key;
  const char* english;
};

constexpr KeyedText kTordesillasTexts[] = {
    {"TORDESILLAS_SPA_MISSION",
     "Castile's half of the world: every land west of the line drawn at Tordesillas on 7 June 1494, 370 leagues "
     "west of the Cape Verde islands. Take Granada, send Columbus across the ocean, and hold the Indies that lie on "
     "your side of the line."},
    {"TORDESILLAS_SPA_TACTICS",
     "The Pope's bull of May 1493 drew the line 100 leagues west of the Azores and Cape Verde, and Ferdinand and "
     "Isabella let it move to 370 at Tordesillas, keeping the islands Columbus found. Settle Hispaniola and Cuba, "
     "then the mainland, as Cortes took Mexico from 1519 and Pizarro Peru from 1532, and send ships west for the "
     "Spice Islands as Magellan sailed in 1519."},
    {"TORDESILLAS_POR_MISSION",
     "Portugal's half of the world: every land east of the line drawn at Tordesillas on 7 June 1494, 370 leagues "
     "west of the Cape Verde islands, and the sea road round Africa to the Indies. Hold the coasts of Africa and "
     "the way to India."},
    {"TORDESILLAS_POR_TACTICS",
     "John II refused the Pope's line of 1493 and won 270 leagues more at Tordesillas: enough, as it proved, for "
     "Brazil, which Cabral reached in April 1500. Send ships round the Cape to Calicut as da Gama did in 1498, take "
     "Goa and Malacca as Albuquerque did in 1510 and 1511, and keep the Spice Islands, which Castile sold to "
     "Portugal at Zaragoza in 1529."},
};

// The mission game's header: its type and option mode, the options it fixes
// for its players (fog of war, historical and no random events, missions on,
// no base victory points), and Castile and Portugal with their aims.
std::string TordesillasHeader(const Context& ctx) {
  const std::vector<int> lands = ProvinceCounts1492(ctx);
  std::ostringstream out;
  out << "header = {\n    name = \"The Line of Tordesillas 1492-1550\"\n    startyear = 1492\n    endyear = 1550\n"
      << "    gametype = 3\n    optionmode = 1\n    set_fow = 1\n    set_rand_events = 0\n    set_hist_events = 1\n"
      << "    set_missions = 1\n    set_basevp = 0\n";
  out << NationBlock(GreatPower("SPA"), lands[static_cast<std::size_t>(IdOfTag("SPA"))],
                     {"TORDESILLAS_SPA_MISSION", "TORDESILLAS_SPA_TACTICS", 2});
  out << NationBlock(GreatPower("POR"), lands[static_cast<std::size_t>(IdOfTag("POR"))],
                     {"TORDESILLAS_POR_MISSION", "TORDESILLAS_POR_TACTICS", 1});
  out << "}\n";
  return out.str();
}

// The campaign's sections, then the one date of its own: the mission game
// ends on 1 January 1550 (a global data block sets only the keys it holds).
std::string Tordesillas(const Context& ctx) {
  return TordesillasHeader(ctx) + "\n" + CampaignInclude() + "\nglobaldata = {\n    enddate = " + Date(1550) + "\n}\n";
}

bool WriteText(const Context& ctx, const std::string& gameName, const std::string& text) {
  std::ofstream file(ctx.Out(gameName), std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

bool Run(Context& ctx) {
  ctx.AddText("INIT_PROVINCES", "Loading the provinces");
  ctx.AddText("INIT_SCENARIO", "Loading the scenario");
  ctx.AddText("INIT_SCRIPT", "Preparing the game");
  ctx.AddText("STANDARDGAME", "Standard game");
  ctx.AddText("VICTORYGAME", "Victory game");
  ctx.AddText("DEATHMATCH", "Deathmatch");
  ctx.AddText("SCENARIOMISS", "Scenario missions");
  for (const KeyedText& text : kTordesillasTexts) ctx.AddText(text.key, text.english);
  bool pictures = true;
  for (const Selectable& power : kGreatPowers) pictures = WriteNationPicture(ctx, power.tag) && pictures;
  std::string sections = GlobalData() + "\n" + Countries(ctx);
  if (ctx.world) sections.append("\n").append(CentreOfTradeBlocks(*ctx.world));
  const std::string fantasy = "header = {\n    name = \"A World Unknown\"\n    startyear = 1492\n    endyear = 1600\n}\n\n"
                              "globaldata = {\n    startdate = " + Date(1492) + "\n    enddate = " + Date(1600) +
                              "\n    desc = fantasy\n}\n";
  return pictures && WriteText(ctx, "scenarios\\1492.qzg", Header(ctx) + "\n" + CampaignInclude()) &&
         WriteText(ctx, kCampaignSections, sections) && WriteText(ctx, "scenarios\\tordesillas.qzg", Tordesillas(ctx)) &&
         WriteText(ctx, "scenarios\\fantasy.qzg", fantasy);
}

const bool kRegistered = RegisterStep({"scenarios", kOrderScenarios, &Run});

}  // namespace
}  // namespace worldgen
