// Armies and fleets of the grand campaign, and the texts of morale and
// attrition.
//
// The campaign opens the year Henry VII of England took an army across the
// Channel to besiege Boulogne (October 1492), with John de Vere, Earl of
// Oxford, among its commanders; the army stands near London with a levy
// marching to join it, a fleet with troops aboard in port, a squadron at
// sea in the Channel and a new levy being raised. Castile's three ships
// for Columbus lie in port (they sailed from Palos on 3 August 1492); he
// himself comes from Castile's commanders on that day, not with the fleet,
// so that he serves once.
// Sources: the histories of the reign of Henry VII and of the first voyage
// of Columbus. The other great powers' standing forces come from the table
// of Forces1492.cpp, each in the province of its country nearest the place
// it stood (a fleet in the nearest coastal one, its port).
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "CountryCatalogue.h"
#include "Forces1492.h"
#include "Generator.h"
#include "ScenarioText.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

constexpr int kOrderArmies = 360;

std::string Date(int day, const char* month, int year) {
  return "{ year = " + std::to_string(year) + " month = " + month + " day = " + std::to_string(day) + " }";
}

std::string Leader(const char* name, const char* category, int rank, int manoeuvre, int fire, int shock, int siege,
                   int fromYear, int toYear) {
  std::ostringstream out;
  out << "leader = { name = \"" << name << "\" category = " << category << " rank = " << rank
      << " movement = " << manoeuvre << " fire = " << fire << " shock = " << shock << " siege = " << siege
      << " startdate = " << Date(0, "january", fromYear) << " deathdate = " << Date(0, "january", toYear) << " }";
  return out.str();
}

struct Places {
  int home = 0;     // a coastal province of the country, near its capital
  int inland = 0;   // a land neighbour of home owned by the same country
  int sea = 0;      // a sea neighbour of home
};

double Distance(const WorldProvince& p, const GeoPoint& at) {
  const double dx = p.longitude - at.longitude;
  const double dy = p.latitude - at.latitude;
  return dx * dx + dy * dy;
}

Places FindPlaces(const WorldModel& world, const std::vector<int>& owners, const CatalogueCountry& country) {
  Places places;
  double best = 1e18;
  for (const WorldProvince& p : world.provinces) {
    if (p.id <= 0 || p.kind != ProvinceKind::Land || !p.coastal) continue;
    if (owners[static_cast<std::size_t>(p.id)] != country.id) continue;
    const double d = Distance(p, country.capital);
    if (d < best) {
      best = d;
      places.home = p.id;
    }
  }
  if (places.home == 0) return places;
  for (const WorldNeighbour& n : world.provinces[static_cast<std::size_t>(places.home)].neighbours) {
    const WorldProvince& other = world.provinces[static_cast<std::size_t>(n.id)];
    if (places.sea == 0 && other.kind == ProvinceKind::Sea) places.sea = n.id;
    if (places.inland == 0 && other.kind == ProvinceKind::Land && owners[static_cast<std::size_t>(n.id)] == country.id) {
      places.inland = n.id;
    }
  }
  return places;
}

const CatalogueCountry* Find(std::string_view tag) {
  for (const CatalogueCountry& c : CountryCatalogue()) {
    if (c.tag == tag) return &c;
  }
  return nullptr;
}

std::string EnglandUnits(const Places& at) {
  std::ostringstream out;
  const std::string home = std::to_string(at.home);
  out << "    landunit = { name = \"The King's Army\" location = " << home << " date = " << Date(0, "january", 1492)
      << " development = no morale = 2.0 "
      << Leader("John de Vere, Earl of Oxford", "general", 3, 4, 3, 3, 2, 1485, 1513)
      << " infantry = 12000 cavalry = 2000 artillery = 20 }\n";
  if (at.inland) {
    out << "    landunit = { name = \"Northern Levy\" location = " << at.inland << " date = "
        << Date(0, "january", 1492) << " development = no morale = 1.5 movetime = 12 movement = { " << home
        << " } infantry = 4000 cavalry = 500 }\n";
  }
  out << "    navalunit = { name = \"Channel Fleet\" location = " << home << " date = " << Date(0, "january", 1492)
      << " development = no morale = 2.0 warships = 6 transports = 8 }\n";
  // The garrison for Calais sails aboard the squadron at sea: an army in a
  // port would go ashore as the file is read. Aboard, it stands in no
  // province, so its block names none.
  const std::string garrison = "landunit = { name = \"Calais Garrison\" date = " +
                               Date(0, "january", 1492) + " development = no morale = 2.0 infantry = 3000 artillery = 10 }";
  if (at.sea) {
    out << "    navalunit = { name = \"Western Squadron\" location = " << at.sea << " date = "
        << Date(0, "january", 1492) << " development = no morale = 2.0 warships = 4 transports = 4 port = "
        << Date(0, "december", 1491) << " " << garrison << " }\n";
  }
  out << "    landunit = { name = \"New Levy\" location = " << home << " date = " << Date(14, "june", 1492)
      << " development = yes morale = 1.0 infantry = 3000 }\n";
  return out.str();
}

std::string CastileUnits(const Places& at) {
  std::ostringstream out;
  out << "    navalunit = { name = \"Fleet of the Indies\" location = " << at.home << " date = "
      << Date(0, "january", 1492) << " development = no morale = 2.0 warships = 3 }\n";
  return out.str();
}

// The provinces of a country, only the coastal ones for a fleet.
std::vector<int> StandingPlaces(const WorldModel& world, const std::vector<int>& owners, int countryId, bool coastal) {
  std::vector<int> places;
  for (const WorldProvince& p : world.provinces) {
    if (p.id <= 0 || p.kind != ProvinceKind::Land || (coastal && !p.coastal)) continue;
    if (owners[static_cast<std::size_t>(p.id)] == countryId) places.push_back(p.id);
  }
  return places;
}

std::string ForceUnit(const Force1492& force, int location) {
  std::ostringstream out;
  out << "    " << (force.naval ? "navalunit" : "landunit") << " = { name = \"" << force.name
      << "\" location = " << location << " date = " << Date(0, "january", 1492) << " development = no morale = 2.0 ";
  const Commander1492& c = force.commander;
  if (!c.name.empty()) {
    out << Leader(std::string(c.name).c_str(), std::string(c.category).c_str(), c.rank, c.manoeuvre, c.fire, c.shock,
                  c.siege, c.fromYear, c.toYear)
        << " ";
  }
  if (force.naval) {
    out << "warships = " << force.warships << " galleys = " << force.galleys << " transports = " << force.transports;
  } else {
    out << "infantry = " << force.infantry << " cavalry = " << force.cavalry << " artillery = " << force.artillery;
  }
  out << " }\n";
  return out.str();
}

// Every standing force of the table, in its country's section; one whose
// country holds no fitting province on the map is left out.
void AddForces(Context& ctx, const std::vector<int>& owners) {
  for (const Force1492& force : Forces1492()) {
    const CatalogueCountry* host = Find(force.standsIn.empty() ? force.tag : force.standsIn);
    if (host == nullptr) continue;
    const std::vector<int> places = StandingPlaces(*ctx.world, owners, host->id, force.naval);
    if (places.empty()) continue;
    const int location = NearestLand(*ctx.world, force.at.longitude, force.at.latitude, places);
    ctx.campaignCountryText[std::string(force.tag)] += ForceUnit(force, location);
  }
}

void AddTexts(Context& ctx) {
  ctx.AddText("INVINCIBLE", "Invincible");
  ctx.AddText("VERYSTRONG", "Very strong");
  ctx.AddText("STRONG", "Strong");
  ctx.AddText("DISCIPLINED", "Disciplined");
  ctx.AddText("WEAK", "Weak");
  ctx.AddText("BREAKING", "Breaking");
  ctx.AddText("PANIC", "Panic");
  ctx.AddText("LU_ATTRITION_I0", "Attrition of the army this month:\n");
  ctx.AddText("LU_ATTRITION_I1", "Aboard a fleet: %d percent\n");
  ctx.AddText("LU_ATTRITION_I2", "Regiments in the province: +%d\n");
  ctx.AddText("LU_ATTRITION_I3", "Supply: -%d\n");
  ctx.AddText("LU_ATTRITION_I4", "Commander: -%d\n");
  ctx.AddText("LU_ATTRITION_I5", "Beyond what the land can feed: %d\n");
  ctx.AddText("NU_ATTRITION_I0", "Attrition of the fleet this month:\n");
  ctx.AddText("NU_ATTRITION_I2", "Near an enemy port: -%d\n");
  ctx.AddText("NU_ATTRITION_I4", "Commander: -%d\n");
  ctx.AddText("NU_ATTRITION_I5", "Beyond what the ships can bear: %d\n");
  ctx.AddText("NU_ATTRITION_I6", "Months at sea: +%d\n");
  ctx.AddText("NU_ATTRITION_I7", "In port the fleet suffers no attrition.");
  ctx.AddText("NU_ATTRITION_D", "Fleets lose ships the longer they stay at sea, and more in storms and ice.");
}

bool Run(Context& ctx) {
  AddTexts(ctx);
  if (!ctx.world) return true;
  const std::vector<int> owners = ProvinceOwners1492(*ctx.world);
  if (const CatalogueCountry* england = Find("ENG")) {
    const Places at = FindPlaces(*ctx.world, owners, *england);
    if (at.home) ctx.campaignCountryText["ENG"] += EnglandUnits(at);
  }
  if (const CatalogueCountry* castile = Find("SPA")) {
    const Places at = FindPlaces(*ctx.world, owners, *castile);
    if (at.home) ctx.campaignCountryText["SPA"] += CastileUnits(at);
  }
  AddForces(ctx, owners);
  return true;
}

const bool kRegistered = RegisterStep({"armies and fleets", kOrderArmies, &Run});

}  // namespace
}  // namespace worldgen
