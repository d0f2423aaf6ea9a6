#include "ScenarioText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>

#include "CountryCatalogue.h"
#include "Generator.h"
#include "KnownWorld1492.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

constexpr const char* kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};

double Distance2(double lonA, double latA, double lonB, double latB) {
  const double dx = (lonA - lonB) * std::cos((latA + latB) * 0.5 * 3.14159265358979 / 180.0);
  const double dy = latA - latB;
  return dx * dx + dy * dy;
}

}  // namespace

std::string DateBlock(int year, int month, int day) {
  return "{ year = " + std::to_string(year) + " month = " + kMonths[month - 1] + " day = " + std::to_string(day - 1) +
         " }";
}

std::string IdList(const std::vector<int>& ids) {
  std::string out = "{";
  for (const int id : ids) out.append(" ").append(std::to_string(id));
  return out + " }";
}

int NearestLand(const WorldModel& world, double longitude, double latitude, const std::vector<int>& among) {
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
  if (!h.owned.empty()) h.capital = NearestLand(world, country.capital.longitude, country.capital.latitude, h.owned);
  return h;
}

namespace {

// A sea's shore is its land neighbours; a lake is no coast a ship charts.
KnownPlace PlaceOf(const WorldModel& world, const WorldProvince& p) {
  KnownPlace place{p.longitude, p.latitude, p.kind != ProvinceKind::Land, p.coastal};
  if (p.kind != ProvinceKind::Sea) return place;
  place.shore = std::any_of(p.neighbours.begin(), p.neighbours.end(), [&world](const WorldNeighbour& n) {
    return n.id > 0 && static_cast<std::size_t>(n.id) < world.provinces.size() &&
           world.provinces[static_cast<std::size_t>(n.id)].kind == ProvinceKind::Land;
  });
  return place;
}

}  // namespace

std::vector<int> KnownWorld1492(const WorldModel& world, std::string_view tag) {
  std::vector<int> ids;
  for (const WorldProvince& p : world.provinces) {
    if (p.id <= 0 || p.id > 1472) continue;
    if (KnownIn1492(tag, PlaceOf(world, p))) ids.push_back(p.id);
  }
  return ids;
}

void AddKnown(std::vector<int>& known, const std::vector<int>& more) {
  known.insert(known.end(), more.begin(), more.end());
  std::sort(known.begin(), known.end());
  known.erase(std::unique(known.begin(), known.end()), known.end());
}

int TownPopulation(const WorldModel& world, int id, bool capital) {
  if (capital) return 20000;
  const long long pixels = world.provinces[static_cast<std::size_t>(id)].pixels;
  return 2000 + static_cast<int>(std::min<long long>(pixels / 40, 6000)) / 500 * 500;
}

bool WriteGameFile(const Context& ctx, const std::string& gameName, const std::string& text) {
  std::ofstream file(ctx.Out(gameName), std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

}  // namespace worldgen
