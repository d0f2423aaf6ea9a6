#pragma once
// What the states of the grand campaign start with on 1 January 1492: a
// treasury from the state's yearly revenue around 1490-1500 and manpower
// from its population around 1500, both after published estimates (the
// sources are named in StateFinances1492.cpp).
//
// The rules, one for each figure:
// - Revenue is first turned into Venetian gold ducats by the gold in each
//   money of account (see the constants below), then
//     treasury = 50 + revenue in ducats / 10,000, rounded.
//   The 50 and the 10 per 100,000 ducats match the rule for states without
//   an estimate (50 + 10 per province), as though a province of 1492 were
//   worth 100,000 ducats of revenue a year; France starts near 300, as it
//   did by its province count.
// - Manpower is in thousands of men: one thousand men for every 600,000
//   people (a sixth of a percent under arms at once), rounded, at least 1
//   and at most 30, just above France's 27: the vast Asian populations,
//   which never marched at once, do not decide the start of a game.
// - A state without a revenue estimate starts with 50 + 10 per province of
//   its 1492 lands; one without a population estimate with manpower equal
//   to its province count (at least 1).
#include <string_view>
#include <vector>

namespace worldgen {

// Venetian gold ducats in one unit of each money of account around 1492.
// The ducat holds 3.49 g of fine gold. The French livre tournois: the ecu
// au soleil of 1475 (3.37 g fine) was current for 36 sous 3 deniers from
// 1488, so a livre held 3.37 / 1.8125 g. The English pound: three angels
// of 6s 8d, each 80 grains (5.18 g) at 23 carats 3.5 grains (5.16 g fine).
// The Castilian maravedi: 375 to the ducat (ordinance of Medina del Campo,
// 1497). The Portuguese real: 380 to the cruzado, a coin of the ducat's
// gold (Crown accounts of 1511-1513). The Hungarian gold florin and the
// Ottoman figures, given in ducats by the Venetian reports, count as one.
inline constexpr double kDucatGoldGrams = 3.49;
inline constexpr double kDucatsPerLivreTournois = 3.37 / 1.8125 / kDucatGoldGrams;
inline constexpr double kDucatsPerPoundSterling = 3.0 * 5.16 / kDucatGoldGrams;
inline constexpr double kDucatsPerMaravedi = 1.0 / 375.0;
inline constexpr double kDucatsPerReal = 1.0 / 380.0;

struct StateFinances1492 {
  std::string_view tag;
  double revenueDucats;  // yearly state revenue; 0 where no estimate was found
  double population;     // people around 1500; 0 where no estimate was found
  std::string_view revenueSource;
  std::string_view populationSource;
};

// The estimates found, one row per state of 1492 that has at least one.
const std::vector<StateFinances1492>& StateFinancesTable1492();

// The rules above. `lands` is the state's province count in 1492.
int TreasuryFromRevenue(double revenueDucats);
int ManpowerFromPopulation(double population);
int TreasuryFromLands(int lands);
int ManpowerFromLands(int lands);

// The figures a state starts with: from its estimate where the table has
// one, else from its lands.
int StartingTreasury1492(std::string_view tag, int lands);
int StartingManpower1492(std::string_view tag, int lands);

}  // namespace worldgen
