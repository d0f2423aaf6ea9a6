#pragma once
// The most blocks of each repeated kind that one scenario or save game (with
// the files it includes) may hold: far more than any game makes, so that no
// real file comes near them, and few enough that a file cannot hold the game
// at its start or fill its memory. A block beyond its kind's limit is
// skipped, and the first of them in a file is reported with the reader's
// error (CStatementReader::TakeRepeated).
#include "core/Types.h"

namespace qz::read_limit {

// Top-level sections of a file. A country or province may be given twice
// (an included file and the scenario itself); combats (a battle on land, one
// at sea and a siege) and centres of trade come a few a province at most,
// missions a few a country, travelling figures a few a province.
inline constexpr u32 kCountrySections = 2 * 99;
inline constexpr u32 kProvinceSections = 2 * 1473;
inline constexpr u32 kCombats = 3 * 1473;
inline constexpr u32 kMissions = 99 * 8;
inline constexpr u32 kCentresOfTrade = 1473;
inline constexpr u32 kMecenats = 1473;
inline constexpr u32 kComputerPlayerSections = 99;
inline constexpr u32 kIncludes = 16;
// header, globaldata, eyr and interface: one each, and a few to spare.
inline constexpr u32 kSingleSections = 4;

// Inside a country's section.
inline constexpr u32 kUnitsPerCountry = 2000;    // armies and fleets, built or under way, those aboard too
inline constexpr u32 kSettlementsPerCountry = 1473;  // cities, or trading posts: one a province
inline constexpr u32 kLoansPerCountry = 500;
inline constexpr u32 kMonarchsPerCountry = 400;
inline constexpr u32 kJourneysPerCountry = 1000;

// Over the whole file. A tally of the file's blocks of a kind that also has
// a limit of its own in each country or province counts under the kind's
// keyword id plus kFileTallies.
inline constexpr u32 kFileTallies = 0x10000;
inline constexpr u32 kUnits = 20000;
inline constexpr u32 kSettlements = 2 * 1473;  // cities, or trading posts
inline constexpr u32 kWars = 1000;
inline constexpr u32 kAlliances = 1000;
inline constexpr u32 kPeaceOffers = 1000;

// Inside a province's section: work under way, a few at a time in a
// province, and over the file.
inline constexpr u32 kConstructionsPerProvince = 256;
inline constexpr u32 kConstructions = 20000;

// A country's merchants on their way to one centre of trade.
inline constexpr u32 kArrivalsPerMerchant = 64;

// Inside a unit.
inline constexpr u32 kLeadersPerUnit = 64;

}  // namespace qz::read_limit
