#pragma once
// What the sample world's province file says of each province besides its
// name and positions: religion, climate, terrain class, goods, tax,
// manpower, natives and the flags of its seas. Everything follows from the
// province's place (area, region, latitude), its relief and a hash of its
// id, so the same world always gets the same table.
#include <string>

#include "WorldModel.h"

namespace worldgen {

struct ProvinceTraits {
  std::string religion = "exotic";
  std::string picture = "plains";
  std::string goods = "NOTHING";
  int climate = 2;
  int freezes = 0;
  int storms = 0;
  int manpower = 0;
  int tax = 0;
  int terrain = 0;
  int goldValue = 0;
  int valueBonus = 0;
  int wilderness = 0;
  int natives = 0;
  double ferocity = 0;
  double efficiency = 0;
  int negotiation = 0;
  int tolerance = 0;
};

ProvinceTraits TraitsOf(const WorldProvince& province);

// A number from 0 to n - 1 fixed for the province and the purpose.
int Roll(int id, int purpose, int n);

}  // namespace worldgen
