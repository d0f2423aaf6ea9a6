// The great markets of 1492. Sources: the trade routes of the late
// fifteenth century as W. Stevenson's "Historical Sketch of the Progress of
// Discovery, Navigation and Commerce" (1824) describes them: the spices of
// Malacca, Calicut, Cambay, Ormuz and Aden carried by way of Aleppo, Cairo
// and Alexandria to Venice and Genoa, and north to Bruges, Antwerp and the
// Hanse (Lubeck, Danzig, the Novgorod kontor until 1494); the Atlantic
// ports of Lisbon and Seville; Constantinople and Caffa on the Black Sea
// route; Tabriz and Samarkand on the silk road; Timbuktu and Kilwa for the
// gold of Africa; Canton for the China trade. Coordinates are the cities'
// modern ones. Holland's towns take the pinned province 338; Antwerp's
// province (380) is left for the rule that favours it once Holland's centre
// moves away.
//
// The merchants of 1492 in those markets, from the same account: the Hanse
// kept its kontor at Novgorod (closed only in 1494) and traded in Holland
// beside England's Merchant Adventurers, who sold English cloth there, and
// the Venetian galleys of Flanders; Venice and, behind it, Genoa bought the
// spices at Alexandria; the Venetians traded at Constantinople and at
// Aleppo, where the caravans from Persia ended. A level stands for the
// nation's standing in the market: the first merchants there three, a
// strong presence two, a lesser one one.
#include "TradeCities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "CountryCatalogue.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

constexpr int kLondon = 247;
constexpr double kPi = 3.14159265358979323846;

double Distance2(double lon1, double lat1, double lon2, double lat2) {
  double dx = std::fabs(lon1 - lon2);
  if (dx > 180.0) dx = 360.0 - dx;
  dx *= std::cos((lat1 + lat2) * 0.5 * kPi / 180.0);
  const double dy = lat1 - lat2;
  return dx * dx + dy * dy;
}

int NearestLand(const WorldModel& world, const TradeCity& city) {
  int best = 0;
  double bestDistance = 0.0;
  for (const WorldProvince& p : world.provinces) {
    if (p.id <= 0 || p.kind != ProvinceKind::Land) continue;
    const double d = Distance2(p.longitude, p.latitude, city.longitude, city.latitude);
    if (best == 0 || d < bestDistance) {
      best = p.id;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

const std::vector<TradeCity>& TradeCities1492() {
  static const std::vector<TradeCity> cities = {
      {"Venice", 12.34, 45.44, 0},       {"Genoa", 8.93, 44.41, 0},         {"Holland", 4.45, 52.05, 338},
      {"Lubeck", 10.69, 53.87, 0},       {"Danzig", 18.65, 54.35, 0},       {"Novgorod", 31.27, 58.52, 0},
      {"Lisbon", -9.14, 38.72, 0},       {"Seville", -5.98, 37.39, 0},      {"Constantinople", 28.98, 41.01, 0},
      {"Caffa", 35.38, 45.03, 0},        {"Alexandria", 29.92, 31.20, 0},   {"Aleppo", 37.16, 36.20, 0},
      {"Tabriz", 46.29, 38.08, 0},       {"Samarkand", 66.96, 39.65, 0},    {"Ormuz", 56.45, 27.10, 0},
      {"Aden", 45.03, 12.79, 0},         {"Cambay", 72.62, 22.30, 0},       {"Calicut", 75.78, 11.25, 0},
      {"Malacca", 102.25, 2.19, 0},      {"Canton", 113.26, 23.13, 0},      {"Timbuktu", -3.00, 16.77, 0},
      {"Kilwa", 39.51, -8.96, 0},
  };
  return cities;
}

namespace {

struct MarketMerchant {
  const char* city;
  const char* tag;
  int level;
};

const MarketMerchant kMerchants1492[] = {
    {"Holland", "HSA", 2},      {"Holland", "ENG", 2},   {"Holland", "VEN", 1},
    {"Novgorod", "HSA", 3},     {"Alexandria", "VEN", 3}, {"Alexandria", "GEN", 1},
    {"Constantinople", "VEN", 2}, {"Aleppo", "VEN", 2},
};

// The chosen centres with the cities they stand for.
std::vector<std::pair<const TradeCity*, int>> ChosenCentres(const WorldModel& world) {
  const std::vector<int> owners = ProvinceOwners1492(world);
  std::vector<std::pair<const TradeCity*, int>> chosen;
  for (const TradeCity& city : TradeCities1492()) {
    const int id = city.province != 0 ? city.province : NearestLand(world, city);
    const bool owned = id > 0 && static_cast<std::size_t>(id) < owners.size() && owners[static_cast<std::size_t>(id)] != 0;
    const bool taken =
        std::find_if(chosen.begin(), chosen.end(), [id](const auto& entry) { return entry.second == id; }) != chosen.end();
    if (!owned || taken || id == kLondon) {
      if (std::getenv("QZ_WORLDGEN_REPORT")) std::fprintf(stderr, "worldgen: no centre of trade for %s (province %d %s)\n", city.name, id,
                   !owned ? "is unowned in 1492" : "is taken");
      continue;
    }
    chosen.emplace_back(&city, id);
  }
  return chosen;
}

}  // namespace

std::vector<int> CentreOfTradeProvinces(const WorldModel& world) {
  std::vector<int> ids;
  for (const auto& [city, id] : ChosenCentres(world)) ids.push_back(id);
  return ids;
}

std::string CentreOfTradeBlocks(const WorldModel& world) {
  std::string text;
  for (const auto& [city, id] : ChosenCentres(world)) {
    text += "cot = {\n    location = " + std::to_string(id) + "\n";
    for (const MarketMerchant& merchant : kMerchants1492) {
      if (std::string_view(merchant.city) != city->name) continue;
      text += "    merchant = { tag = " + std::string(merchant.tag) + " level = " + std::to_string(merchant.level) + ".0 }\n";
    }
    text += "}\n";
  }
  return text;
}

}  // namespace worldgen
