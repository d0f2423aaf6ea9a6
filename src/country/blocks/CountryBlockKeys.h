#pragma once
// The keys of a country's block in a save game for the running state a
// scenario never holds: what the country writes (CountryWrite.cpp) and reads
// back (CountrySection.cpp) so that a loaded game goes on as the game that
// was saved. The state hash names some of them among the blocks it counts.
#include <string_view>

namespace qz::country_block {

// War taxes raised and the gold of other continents withheld.
inline constexpr std::string_view kWarTaxKey = "wartax";
inline constexpr std::string_view kWithholdGoldKey = "withholdgold";
// Trade restrictions in force (a game event lifts them on its date): a
// loaded game keeps them until then.
inline constexpr std::string_view kTradeRestrictionsKey = "traderestrictions";
// The records a country keeps because the queued events behind them are not
// saved: the ends of temporary changes of the ruler's values, the undoing of
// a game event's change, a new unit's name on its way, the random event the
// country waits for, its colonists' and traders' journeys.
inline constexpr std::string_view kMonarchRestoreKey = "monarchrestore";
inline constexpr std::string_view kEventUndoKey = "eventundo";
inline constexpr std::string_view kPendingRenameKey = "pendingrename";
inline constexpr std::string_view kRandomEventKey = "randomevent";
inline constexpr std::string_view kJourneyKey = "journey";
// The values of the month that a loaded game cannot work out again: the
// ratings and the income as the month's start left them, and the arm
// counts as the losses of the game kept them. A country that read them
// keeps them through its start instead of deriving them anew.
inline constexpr std::string_view kRatingsKey = "ratings";
inline constexpr std::string_view kLastIncomeKey = "lastincome";
inline constexpr std::string_view kArmCountsKey = "armcounts";
// The manpower income as the month's start worked it out: the provinces'
// manpower moves within a month, so a load cannot work it out again.
inline constexpr std::string_view kManpowerIncomeKey = "manpowerincome";
// The place among the countries as the month's start worked it out: the
// computer players weigh it all month, so a game loaded in mid-month must
// not see every country unplaced until the next month.
inline constexpr std::string_view kStandingKey = "standing";
// The provinces won less those lost since a province-count game began: a
// loaded game goes on counting from there, not from nothing.
inline constexpr std::string_view kProvinceCounterKey = "provincecounter";
// The missions offered and not yet taken, each a mission block; the
// active ones are the "mission" blocks.
inline constexpr std::string_view kOfferedMissionKey = "offeredmission";

}  // namespace qz::country_block
