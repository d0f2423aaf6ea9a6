#pragma once
// What the computer's diplomacy reads of the countries, in one place: the
// relation values in both directions, the months since a date, the
// strength bands and unit strengths, the budget ratings summed over an
// alliance, the AI aggressiveness and the checked float-to-int casts every
// chance goes through. Every look-up of a country id answers a neutral
// value for an id that has no country.
#include <initializer_list>
#include <vector>

#include "core/Types.h"
#include "core/time/GameDate.h"

namespace qz {

class CAlliance;
class CCountry;
class CWar;
struct CObjectId;

namespace diplo {

// The provinces the exchange of discoveries counts, 1 to this.
inline constexpr u32 kLastScoredProvince = 1472;

// What an exchange of discoveries would trade, over the scored provinces:
// those only us knows and those only them knows.
struct ExplorationGap {
  i32 onlyUs = 0;
  i32 onlyThem = 0;
};
ExplorationGap CountExplorationGap(u32 us, u32 them);

// A claim of own's record for the other: the permanent flag or any entry.
bool HasStandingClaim(const CCountry& own, u32 other);
bool HasPermanentClaim(const CCountry& own, u32 other);
// 0 for none.
u32 IdOf(const CCountry* country);

// The country of a real id 1..98 that still takes part; null otherwise.
CCountry* Live(u32 id);
// The value of own's record for the other country (0 without one).
f32 Relation(const CCountry& own, u32 other);
// Whole months from the date to today (negative before it).
i32 MonthsSince(const CGameDate& date);
// The game's AI aggressiveness, 0..4 (2 without settings).
i32 Aggressiveness();
// True when another human plays beside the local one.
bool IsMultiplayer();
// Truncated toward zero and saturated to i32; 0 when not finite.
i32 Trunc(f64 value);
// rand() mod 100 below the chance, the chance truncated.
bool Roll100(f64 chance);
// The two-way strength band of a against b, -7..7.
i32 StrengthBand(f64 a, f64 b);
// The combat value of every unit of a country.
f32 UnitStrength(const CCountry& country);
// Fire plus shock of every unit of a country.
f32 UnitFireShock(const CCountry& country);
bool IsNeighbour(const CCountry& own, u32 other);
bool HasCoast(const CCountry& country);
// Whether own knows the other country's capital province.
bool KnowsCapitalOf(const CCountry& own, u32 other);
// The first, second and third budget ratings of a country.
f32 Rating(const CCountry& country, u32 index);
// The sum of ratings (index list) over an alliance's members.
f64 SumRatings(const std::vector<u32>& members, std::initializer_list<u32> indices);
i32 OwnedCount(const CCountry& country);
i32 ControlledCount(const CCountry& country);
// The war side (attackers or defenders) own belongs to; null outside.
const CAlliance* SideOf(const CWar& war, u32 own);
const CAlliance* OtherSideOf(const CWar& war, u32 own);
// A war-to-other-country lookup: null without the war.
CWar* WarWith(const CCountry& own, u32 other);
// A military alliance of the global list by its id; null otherwise.
CAlliance* AllianceById(const CObjectId& id);

}  // namespace diplo
}  // namespace qz
