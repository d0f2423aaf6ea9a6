// The names new armies, fleets and colonies take:
//
// - "db\armynames.csv" and "db\navynames.csv" ("TAG;name"): regiments,
//   tercios, hosts, fleets and squadrons each state really raised or sent
//   to sea between 1492 and 1793, for every state of the rulers step and
//   Scotland; a state without a navy of its own lists no fleet;
// - "db\colonynames.csv" ("TAG;name;X"): the colonial powers' real
//   foundations, each with the province its place falls into by its
//   coordinates, a region name where the foundation is known only by its
//   region, and "any" for the names kept in reserve;
// - the texts of the fallback names and of an explorer's unit.
//
// Sources: the regimental and naval histories of each state (English and
// British regiments by their dates of raising; the French "vieux corps";
// the Spanish tercios of 1534-1536; the Portuguese armadas of the Carreira
// da India; the five Dutch admiralties; the Swedish and Danish navies; the
// Ottoman corps of the Porte; Venice's Armata Grossa and Sottile; the Aztec
// and Inca military orders), and the foundation histories of each colonial
// settlement, with the coordinates of the town that stands there today.
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Generator.h"
#include "ScenarioText.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

struct NameList {
  std::string_view tag;
  std::vector<std::string_view> names;
};

const std::vector<NameList>& ArmyNames() {
  static const std::vector<NameList> lists = {
      {"ENG", {"Trained Bands of London", "Yeomen of the Guard", "Gentlemen Pensioners", "New Model Army",
               "Coldstream Guards", "Grenadier Guards", "Royal Scots", "The Buffs", "Life Guards", "Royal Horse Guards",
               "Royal Dragoons", "Queen's Royal Regiment", "King's Own Regiment", "Royal Fusiliers",
               "Royal Welch Fusiliers", "Black Watch"}},
      {"FRA", {"Regiment de Picardie", "Regiment de Champagne", "Regiment de Navarre", "Regiment de Piemont",
               "Gardes Francaises", "Gardes Suisses", "Cent-Suisses", "Gendarmerie de France", "Mousquetaires du Roi",
               "Regiment de Normandie", "Regiment de la Marine", "Regiment du Roi", "Regiment d'Auvergne",
               "Regiment de Bourbonnais", "Regiment Royal-Allemand"}},
      {"HAB", {"Landsknechte of Maximilian", "Hoch- und Deutschmeister", "Regiment Starhemberg",
               "Cuirassiers of Montecuccoli", "Grenzer of the Military Frontier", "Hussars of Nadasdy",
               "Regiment Lothringen", "Regiment Wallis", "Dragoons of Savoy"}},
      {"HOL", {"Staatse Leger", "Hollandse Gardes", "Scots Brigade", "Regiment Nassau", "Regiment Oranje-Friesland",
               "Gardes te Paard", "Regiment Holstein"}},
      {"POR", {"Terco de Lisboa", "Terco do Algarve", "Terco da Armada", "Ordenancas of Lisbon", "Regimento de Cascais",
               "Regimento de Peniche", "Army of the Alentejo", "Army of the Beira"}},
      {"PRU", {"Regiment Konig", "Potsdam Grenadiers", "Regiment Gendarmes", "Garde du Corps", "Regiment Anhalt-Dessau",
               "Zieten Hussars", "Regiment Prinz Ferdinand", "Ansbach-Bayreuth Dragoons"}},
      {"RUS", {"Streltsy of Moscow", "Preobrazhensky Regiment", "Semyonovsky Regiment", "Ingermanland Regiment",
               "Butyrsky Regiment", "Lefort Regiment", "Astrakhan Regiment", "Kexholm Regiment", "Don Cossack Host",
               "Moscow Dragoons"}},
      {"SPA", {"Tercio de Lombardia", "Tercio de Sicilia", "Tercio de Napoles", "Tercio de Cerdena", "Tercio de Flandes",
               "Tercio de Saboya", "Tercio Morado", "Guardas Viejas de Castilla", "Santa Hermandad",
               "Regimiento de la Guardia del Rey"}},
      {"SWE", {"Yellow Brigade", "Blue Regiment", "Green Brigade", "Life Guards of Sweden", "Smaland Cavalry",
               "Uppland Regiment", "Hakkapeliitat", "Dalecarlia Regiment", "Vastgota Regiment", "Ostgota Cavalry"}},
      {"TUR", {"Janissaries of the Porte", "Sipahis of Rumelia", "Sipahis of Anatolia", "Kapikulu Cavalry", "Silahdars",
               "Azaps", "Akincis", "Topcu Corps", "Army of Rumelia", "Army of Anatolia"}},
      {"VEN", {"Stradiots", "Schiavoni", "Army of the Terraferma", "Cernide of Friuli", "Oltremarini"}},
      {"POL", {"Winged Hussars of the Crown", "Quarter Army", "Army of the Crown", "Lithuanian Army",
               "Registered Cossacks", "Pancerni of the Crown", "Royal Foot Guard"}},
      {"DAN", {"Royal Life Guards", "Zealand Regiment", "Funen Regiment", "Jutland Dragoons", "Danish Life Regiment",
               "Norwegian Army"}},
      {"GEN", {"Balestrieri of Genoa", "Corsican Regiment", "Guard of the Doge"}},
      {"OMA", {"Ya'ariba Army", "Muscat Garrison", "Army of Nizwa"}},
      {"USA", {"Continental Army", "Green Mountain Boys", "Minutemen of Massachusetts", "Pennsylvania Line",
               "Virginia Line", "Maryland Line"}},
      {"ARG", {"Almogavars", "Army of Catalonia", "Guard of Valencia"}},
      {"HUN", {"Black Army", "Hussars of the Crown", "Banderium of the King", "Army of Transylvania", "Hajdu"}},
      {"MAM", {"Royal Mamluks", "Halqa", "Army of Cairo", "Army of Syria"}},
      {"AZT", {"Eagle Warriors", "Jaguar Warriors", "Otomitl", "Cuachicqueh", "Army of Tenochtitlan",
               "Army of Texcoco", "Army of Tlacopan"}},
      {"INC", {"Royal Guard of the Sapa Inca", "Army of Cusco", "Army of Quito", "Army of Chinchaysuyu",
               "Army of Qullasuyu", "Army of Antisuyu", "Army of Kuntisuyu"}},
      {"SCO", {"Host of Scotland", "Scots Guards", "Royal Scots Greys", "Cameronians", "Highland Host"}},
  };
  return lists;
}

const std::vector<NameList>& FleetNames() {
  static const std::vector<NameList> lists = {
      {"ENG", {"Navy Royal", "Channel Squadron", "Western Squadron", "Mediterranean Fleet", "Downs Squadron",
               "Red Squadron", "White Squadron", "Blue Squadron", "Irish Squadron", "Jamaica Squadron",
               "Leeward Islands Squadron", "East Indies Squadron", "Nore Squadron"}},
      {"FRA", {"Flotte du Levant", "Flotte du Ponant", "Escadre de Brest", "Escadre de Toulon", "Escadre de Rochefort",
               "Galeres de France", "Escadre des Indes", "Escadre du Nord"}},
      {"HAB", {"Danube Flotilla", "Adriatic Squadron", "Ostend Squadron", "Trieste Squadron"}},
      {"HOL", {"Admiralty of Amsterdam", "Admiralty of the Maze", "Admiralty of Zeeland", "Admiralty of Friesland",
               "Admiralty of the Noorderkwartier", "Sea Beggars"}},
      {"POR", {"Armada da India", "Armada da Costa", "Armada do Brasil", "Armada do Estreito", "Armada de Malaca",
               "Frota do Brasil"}},
      {"PRU", {"Brandenburg Navy", "Pillau Squadron", "Konigsberg Flotilla"}},
      {"RUS", {"Azov Flotilla", "Baltic Fleet", "Galley Fleet", "Archangel Squadron", "Reval Squadron",
               "Caspian Flotilla", "Black Sea Fleet"}},
      {"SPA", {"Armada del Mar Oceano", "Armada de la Guardia de la Carrera de Indias", "Flota de Nueva Espana",
               "Flota de Tierra Firme", "Armada de Barlovento", "Galeras de Espana", "Armada del Sur",
               "Armada de Flandes"}},
      {"SWE", {"Royal Swedish Navy", "Archipelago Fleet", "Karlskrona Squadron", "Stockholm Squadron",
               "Gothenburg Squadron"}},
      {"TUR", {"Fleet of the Kapudan Pasha", "Imperial Arsenal Fleet", "Algiers Squadron", "Rhodes Squadron",
               "Black Sea Squadron", "Red Sea Fleet"}},
      {"VEN", {"Armata Grossa", "Armata Sottile", "Galee Grosse di Mercato", "Squadron of Candia", "Squadron of Corfu",
               "Guard of the Gulf"}},
      {"POL", {"Royal Polish Navy", "Danzig Squadron"}},
      {"DAN", {"Dano-Norwegian Fleet", "Copenhagen Squadron", "Oresund Guard", "Norwegian Squadron"}},
      {"GEN", {"Galleys of the Republic", "Doria Galleys", "Squadron of Corsica", "Squadron of San Giorgio"}},
      {"OMA", {"Fleet of Muscat", "Ya'ariba Fleet", "Zanzibar Squadron"}},
      {"USA", {"Continental Navy", "Lake Champlain Squadron", "Pennsylvania Navy", "Massachusetts State Navy"}},
      {"ARG", {"Galleys of Barcelona", "Aragonese Fleet", "Squadron of Sicily", "Squadron of Sardinia"}},
      {"HUN", {"Nasadist Flotilla", "Danube Flotilla of Buda"}},
      {"MAM", {"Fleet of Alexandria", "Red Sea Fleet of Suez"}},
      {"AZT", {"Canoes of Lake Texcoco"}},
      {"SCO", {"Fleet of James IV", "Scottish Navy"}},
  };
  return lists;
}

struct Foundation {
  std::string_view tag;
  std::string_view name;
  double longitude;  // of the town today; 0, 0 with a region or "any"
  double latitude;
  std::string_view where;  // a region name, "any", or empty for the coordinates
};

const std::vector<Foundation>& Foundations() {
  static const std::vector<Foundation> list = {
      {"ENG", "Jamestown", -76.78, 37.21, ""},        {"ENG", "Boston", -71.06, 42.36, ""},
      {"ENG", "Plymouth", -70.67, 41.96, ""},         {"ENG", "Charles Town", -79.93, 32.78, ""},
      {"ENG", "Philadelphia", -75.17, 39.95, ""},     {"ENG", "Savannah", -81.09, 32.08, ""},
      {"ENG", "Halifax", -63.57, 44.65, ""},          {"ENG", "Bridgetown", -59.62, 13.10, ""},
      {"ENG", "Kingston", -76.79, 17.97, ""},         {"ENG", "Madras", 80.27, 13.08, ""},
      {"ENG", "Bombay", 72.82, 18.96, ""},            {"ENG", "Calcutta", 88.36, 22.57, ""},
      {"ENG", "Providence", 0, 0, "North America"},   {"ENG", "Hartford", 0, 0, "North America"},
      {"ENG", "Annapolis", 0, 0, "any"},              {"ENG", "Baltimore", 0, 0, "any"},
      {"FRA", "Quebec", -71.21, 46.81, ""},           {"FRA", "Montreal", -73.57, 45.50, ""},
      {"FRA", "Louisbourg", -59.97, 45.92, ""},       {"FRA", "Nouvelle-Orleans", -90.07, 29.95, ""},
      {"FRA", "Detroit", -83.05, 42.33, ""},          {"FRA", "Cap-Francais", -72.20, 19.76, ""},
      {"FRA", "Cayenne", -52.31, 4.92, ""},           {"FRA", "Saint-Louis du Senegal", -16.50, 16.03, ""},
      {"FRA", "Pondichery", 79.83, 11.93, ""},        {"FRA", "Trois-Rivieres", 0, 0, "North America"},
      {"FRA", "Port-Royal", 0, 0, "North America"},   {"FRA", "Fort-Royal", 0, 0, "Carribean"},
      {"FRA", "Biloxi", 0, 0, "any"},                 {"FRA", "Mobile", 0, 0, "any"},
      {"SPA", "Havana", -82.38, 23.13, ""},           {"SPA", "Santo Domingo", -69.89, 18.47, ""},
      {"SPA", "San Juan", -66.10, 18.47, ""},         {"SPA", "Veracruz", -96.13, 19.17, ""},
      {"SPA", "Panama", -79.53, 8.95, ""},            {"SPA", "Cartagena de Indias", -75.51, 10.39, ""},
      {"SPA", "Lima", -77.04, -12.05, ""},            {"SPA", "Santiago de Chile", -70.66, -33.45, ""},
      {"SPA", "Buenos Aires", -58.38, -34.60, ""},    {"SPA", "Asuncion", -57.60, -25.30, ""},
      {"SPA", "San Agustin", -81.31, 29.90, ""},      {"SPA", "Manila", 120.98, 14.60, ""},
      {"SPA", "Santa Fe", 0, 0, "North America"},     {"SPA", "Guatemala", 0, 0, "Central America"},
      {"SPA", "Trujillo", 0, 0, "South America"},     {"SPA", "Potosi", 0, 0, "South America"},
      {"SPA", "Valladolid", 0, 0, "any"},             {"SPA", "Cordoba", 0, 0, "any"},
      {"POR", "Salvador", -38.50, -12.97, ""},        {"POR", "Rio de Janeiro", -43.20, -22.90, ""},
      {"POR", "Recife", -34.90, -8.05, ""},           {"POR", "Sao Paulo", -46.63, -23.55, ""},
      {"POR", "Sao Jorge da Mina", -1.35, 5.08, ""},  {"POR", "Luanda", 13.23, -8.84, ""},
      {"POR", "Mocambique", 40.73, -15.03, ""},       {"POR", "Goa", 73.83, 15.50, ""},
      {"POR", "Malaca", 102.25, 2.19, ""},            {"POR", "Macau", 113.54, 22.20, ""},
      {"POR", "Belem", 0, 0, "South America"},        {"POR", "Olinda", 0, 0, "South America"},
      {"POR", "Sao Vicente", 0, 0, "any"},
      {"HOL", "Nieuw Amsterdam", -74.01, 40.71, ""},  {"HOL", "Fort Oranje", -73.75, 42.65, ""},
      {"HOL", "Batavia", 106.81, -6.13, ""},          {"HOL", "Kaapstad", 18.42, -33.92, ""},
      {"HOL", "Paramaribo", -55.20, 5.85, ""},        {"HOL", "Willemstad", -68.93, 12.10, ""},
      {"HOL", "Colombo", 79.85, 6.93, ""},            {"HOL", "Nieuw Haarlem", 0, 0, "North America"},
      {"HOL", "Mauritsstad", 0, 0, "South America"},  {"HOL", "Zeelandia", 0, 0, "any"},
      {"SWE", "Fort Christina", -75.55, 39.74, ""},   {"SWE", "Carlsborg", 0, 0, "any"},
      {"DAN", "Christiansborg", -0.20, 5.55, ""},     {"DAN", "Tranquebar", 79.85, 11.03, ""},
      {"DAN", "Charlotte Amalie", -64.93, 18.34, ""}, {"DAN", "Godthaab", 0, 0, "any"},
      {"RUS", "Novo-Arkhangelsk", -135.33, 57.05, ""}, {"RUS", "Okhotsk", 143.24, 59.36, ""},
      {"RUS", "Petropavlovsk", 0, 0, "Siberia"},      {"RUS", "Yakutsk", 0, 0, "Siberia"},
  };
  return list;
}

bool WriteUnitList(const Context& ctx, const char* file, const std::vector<NameList>& lists) {
  std::ofstream out(ctx.Out(file), std::ios::binary);
  out << "tag;name\n";
  for (const NameList& list : lists) {
    for (const std::string_view name : list.names) out << list.tag << ';' << name << '\n';
  }
  return static_cast<bool>(out);
}

bool WriteColonies(const Context& ctx) {
  std::ofstream out(ctx.Out("db\\colonynames.csv"), std::ios::binary);
  out << "tag;name;where\n";
  for (const Foundation& f : Foundations()) {
    if (!f.where.empty()) {
      out << f.tag << ';' << f.name << ';' << f.where << '\n';
      continue;
    }
    const int province = ctx.world ? NearestLand(*ctx.world, f.longitude, f.latitude, {}) : 0;
    if (province > 0) out << f.tag << ';' << f.name << ';' << province << '\n';
  }
  return static_cast<bool>(out);
}

void AddTexts(Context& ctx) {
  ctx.AddText("UNITNAMEEXP", "%s's Expedition");
  ctx.AddText("UNITNAMESQUADRON", "Squadron");
  ctx.AddText("UNITNAMEFLEET", "Fleet");
  ctx.AddText("UNITNAMEREGIMENT", "Regiment");
  ctx.AddText("UNITNAMEARMY", "Army");
}

bool Run(Context& ctx) {
  AddTexts(ctx);
  return WriteUnitList(ctx, "db\\armynames.csv", ArmyNames()) && WriteUnitList(ctx, "db\\navynames.csv", FleetNames()) &&
         WriteColonies(ctx);
}

const bool kRegistered = RegisterStep({"unit and colony names", kOrderTables + 60, &Run});

}  // namespace
}  // namespace worldgen
