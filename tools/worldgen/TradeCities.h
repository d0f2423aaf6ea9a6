#pragma once
// The centres of trade of the grand campaign: the great markets of 1492,
// each placed in the land province nearest to the city.
#include <string>
#include <vector>

namespace worldgen {

class WorldModel;

struct TradeCity {
  const char* name;
  double longitude;
  double latitude;
  int province;  // a pinned province id, or 0: the nearest land province
};

const std::vector<TradeCity>& TradeCities1492();
// The provinces of the centres: one each, owned in 1492 (cities that fall
// into an unowned province or one already taken are left out), never 247,
// whose centre comes with England's trade.
std::vector<int> CentreOfTradeProvinces(const WorldModel& world);
// "cot = { location = N }" blocks, one per centre, in list order.
std::string CentreOfTradeBlocks(const WorldModel& world);

}  // namespace worldgen
