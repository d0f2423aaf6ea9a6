#pragma once
// What the steps that write scenario files share: the statements of a date
// and a province list, the holdings of a state of 1492 (its provinces and
// capital) and the size of its towns.
#include <string>
#include <string_view>
#include <vector>

namespace worldgen {

class WorldModel;
struct CatalogueCountry;
struct Context;

// The grand campaign's sections but its header: "scenarios\1492.qzg" and
// the mission games include this file.
inline constexpr const char* kCampaignSections = "scenarios\\1492.inc";

// A date block; day is the day of the month from 1.
std::string DateBlock(int year, int month = 1, int day = 1);
// "{ 1 2 3 }".
std::string IdList(const std::vector<int>& ids);

// The land province nearest a place among those given (all land when
// empty); 0 when there is none.
int NearestLand(const WorldModel& world, double longitude, double latitude, const std::vector<int>& among);

struct Holdings {
  std::vector<int> owned;
  std::vector<int> known;  // the owned provinces and their neighbours
  int capital = 0;         // the owned province nearest the capital, 0 without land
};

// A country's holdings where owners (by province id) give it land.
Holdings HoldingsOf(const WorldModel& world, const CatalogueCountry& country, const std::vector<int>& owners);

// The provinces a state knew in 1492 beyond its own land and charted seas
// (the spheres of KnownWorld1492.h), in id order.
std::vector<int> KnownWorld1492(const WorldModel& world, std::string_view tag);
// Adds ids to a list of provinces, which stays sorted and free of repeats.
void AddKnown(std::vector<int>& known, const std::vector<int>& more);

// A town of a few thousand, more for the larger provinces; the capital a
// city of twenty thousand.
int TownPopulation(const WorldModel& world, int id, bool capital);

// Writes a whole file of the data folder; false when it fails.
bool WriteGameFile(const Context& ctx, const std::string& gameName, const std::string& text);

}  // namespace worldgen
