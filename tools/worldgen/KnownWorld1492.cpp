#include "KnownWorld1492.h"

#include <algorithm>
#include <iterator>

#include "CountryCatalogue.h"

namespace worldgen {
namespace {

enum Sphere : unsigned {
  kEurope = 1u << 0,
  kAtlanticIslands = 1u << 1,
  kPortolan = 1u << 2,
  kNearEast = 1u << 3,
  kSahara = 1u << 4,
  kMuscovy = 1u << 5,
  kPontic = 1u << 6,
  kGuineaCoast = 1u << 7,
  kEastAsia = 1u << 8,
  kChinaSeas = 1u << 9,
  kIndies = 1u << 10,
  kIndia = 1u << 11,
};

struct SphereBoxes {
  Sphere sphere;
  bool shoreOnly;  // only the coast and its waters, not the land behind it
  GeoBox box;      // west, south, east, north
};

// Sources: the portolan charts of the Genoese, Venetian and Majorcan schools
// (from the Carta Pisana of about 1290 on, always reaching from the Atlantic
// coasts of Europe and north-west Africa to the eastern end of the Black
// Sea); Henricus Martellus's world map of 1489-1490 and Martin Behaim's globe
// of 1492, which drew Europe, the Mediterranean, Ptolemy's Near East and the
// African coast of Bartolomeu Dias; the Portuguese voyages down Africa (Cape
// Verde 1456, Sao Jorge da Mina 1482, Diogo Cao at the Congo 1482-1486, Dias
// round the Cape to Kwaaihoek, 12 March 1488); Muscovy's conquest of Perm
// (1472) and Prince Fedor Kurbsky's march over the Urals to the Irtysh and the
// Ob (1483), after which Ivan III called himself Lord of Yugra; the
// Mamluk and Ottoman realms and the pilgrim road to Mecca; the salt and gold
// caravans between the Maghreb and the Niger bend (Ibn Battuta in Mali,
// 1352-1353); the Ming tributary world (Korea, Japan, the Ryukyus, Annam,
// Siam, Malacca, Java) and the tally trade of Japan with Ningbo; the trade of
// the Java Sea and the Straits of Malacca; the Indian Ocean trade of the
// Deccan's ports with Arabia and Persia.
constexpr SphereBoxes kSphereBoxes[] = {
    // Europe from the Atlantic to the Don and the White Sea.
    {kEurope, false, {-11.0, 35.5, 40.0, 71.5}},
    // Iceland, with its English and Hanseatic fishing and trade; the Azores,
    // Madeira and the Canaries.
    {kAtlanticIslands, false, {-25.0, 63.0, -13.0, 67.0}},
    {kAtlanticIslands, false, {-31.5, 36.5, -24.5, 40.0}},
    {kAtlanticIslands, false, {-18.5, 27.5, -13.0, 33.5}},
    // The sea charts: the Mediterranean and its shores from Morocco's
    // Atlantic coast to Syria, and the Black Sea with the Sea of Azov.
    {kPortolan, false, {-10.0, 29.5, 37.0, 46.5}},
    {kPortolan, false, {26.0, 40.0, 42.0, 47.5}},
    // Egypt and the Nile to Nubia, Syria, the Hejaz and Yemen, Mesopotamia,
    // Anatolia, the Caucasus and Persia.
    {kNearEast, false, {25.0, 12.0, 63.0, 42.5}},
    // The Maghreb and the caravan roads to Timbuktu and Gao.
    {kSahara, false, {-17.5, 12.0, 25.0, 37.5}},
    // Muscovy's north and east to the Urals, the Volga to Kazan and
    // Astrakhan; Yugra beyond the Urals.
    {kMuscovy, false, {20.0, 44.0, 62.0, 70.5}},
    {kMuscovy, false, {62.0, 58.0, 70.0, 67.5}},
    // The steppe and the Danube between the Ottomans, the Tatar khanates,
    // Poland-Lithuania and Hungary.
    {kPontic, false, {14.0, 40.0, 52.0, 53.0}},
    // Africa's Atlantic coast from Cape Bojador round the Cape of Good Hope
    // to Dias's last pillar.
    {kGuineaCoast, true, {-26.0, -35.5, 27.0, 30.0}},
    // China's tributaries by land and sea.
    {kEastAsia, false, {97.0, -9.0, 146.0, 46.0}},
    // Japan's seas: Korea, the China coast, the Ryukyus.
    {kChinaSeas, false, {115.0, 22.0, 146.0, 46.0}},
    // The Java Sea and the Straits of Malacca.
    {kIndies, false, {95.0, -10.0, 125.0, 8.0}},
    // India with its western sea roads.
    {kIndia, false, {60.0, 6.0, 92.0, 37.0}},
};

constexpr unsigned kLatin = kEurope | kAtlanticIslands | kPortolan;
constexpr unsigned kMaghreb = kPortolan | kSahara | kNearEast;
constexpr unsigned kTatar = kMuscovy | kPontic;

struct StateSpheres {
  std::string_view tag;
  unsigned spheres;
};

// The states of the Americas have no sphere: what they knew of the lands
// around them is their neighbours.
constexpr StateSpheres kStateSpheres[] = {
    {"ADE", kNearEast},
    {"ALD", kMaghreb},
    {"ARA", kNearEast},
    {"ARG", kLatin},
    {"AST", kTatar},
    {"BAD", kLatin},
    {"BAN", kIndies},
    {"BAY", kLatin},
    {"BOH", kLatin},
    {"BRA", kLatin},
    {"CHI", kEastAsia},
    {"CRI", kTatar | kPortolan},
    {"CYR", kMaghreb},
    {"DAN", kLatin},
    {"EIR", kLatin},
    {"ENG", kLatin},
    {"FRA", kLatin},
    {"GEN", kLatin},
    {"GEO", kNearEast | kPontic},
    {"GRA", kMaghreb},
    {"HAB", kLatin},
    {"HAN", kLatin},
    {"HEL", kLatin},
    {"HES", kLatin},
    {"HSA", kLatin},
    {"HUN", kLatin | kPontic},
    {"KAZ", kTatar},
    {"KLE", kLatin},
    {"KNI", kLatin | kNearEast},
    {"KOL", kLatin},
    {"LAT", kLatin},
    {"LOR", kLatin},
    {"MAH", kIndia | kNearEast},
    {"MAM", kPortolan | kNearEast},
    {"MLO", kLatin},
    {"MOG", kIndia},
    {"MOL", kPortolan | kPontic},
    {"MOR", kMaghreb},
    {"NAP", kLatin},
    {"NAV", kLatin},
    {"NIP", kChinaSeas},
    {"OMA", kNearEast},
    {"PAP", kLatin},
    {"PER", kNearEast},
    {"PFA", kLatin},
    {"POL", kLatin | kPontic},
    {"POR", kLatin | kGuineaCoast},
    {"PRU", kLatin},
    {"PSK", kEurope | kMuscovy},
    {"RUS", kEurope | kMuscovy | kPontic},
    {"SAC", kLatin},
    {"SAV", kLatin},
    {"SCO", kLatin},
    {"SHL", kLatin},
    {"SIB", kMuscovy},
    {"SIC", kLatin},
    {"SPA", kLatin},
    {"STE", kTatar},
    {"SUD", kSahara},
    {"SWE", kLatin},
    {"THU", kLatin},
    {"TOS", kLatin},
    {"TRI", kMaghreb},
    {"TUN", kMaghreb},
    {"TUR", kPortolan | kNearEast | kPontic},
    {"VEN", kLatin | kNearEast},
    {"WAL", kPortolan | kPontic},
    {"WUR", kLatin},
};

unsigned SpheresOf(std::string_view tag) {
  const auto* found = std::find_if(std::begin(kStateSpheres), std::end(kStateSpheres),
                                   [tag](const StateSpheres& s) { return s.tag == tag; });
  return found == std::end(kStateSpheres) ? 0u : found->spheres;
}

}  // namespace

bool KnownIn1492(std::string_view tag, const KnownPlace& place) {
  const unsigned spheres = SpheresOf(tag);
  for (const SphereBoxes& b : kSphereBoxes) {
    if ((spheres & b.sphere) == 0 || !b.box.Holds(place.longitude, place.latitude)) continue;
    if (b.shoreOnly && !place.shore) continue;
    return true;
  }
  return false;
}

}  // namespace worldgen
