/*
 * Answers the small questions diplomacy scores are built from: claims, relations, settings,
 * strength, the sides of a war and knowledge of the map. The functions change no country; they
 * read game state, and Roll100 also draws a random number. A missing record or an id out of range
 * gives a neutral 0, false or null, so scores can use the results without checking first.
 */
#include "ai/diplomacy/DiplomacySupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/agents/AITickReceiver.h"
#include "ai/agents/UnitCasts.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::diplo {
namespace {

constexpr i32 kDefaultAggressiveness = 2;
constexpr i32 kMaxAggressiveness = 4;

// Objects that are not units, and units already marked deleted but still listed, add nothing.
template <class F>
f32 SumUnits(const CCountry& country, F&& value) {
  f32 sum = 0.0f;
  country.units.Each([&](CNamedObject* object) {
    const CUnit* unit = ai::UnitOf(object);
    if (unit && unit->deleted == 0) sum += value(*unit);
  });
  return sum;
}

}  // namespace

// Holds for a permanent claim or at least one listed casus belli. A permanent claim therefore
// passes both tests, and WarTotal counts it twice, 5 points for each.
bool HasStandingClaim(const CCountry& own, u32 other) {
  const CRelation* record = own.relations ? own.relations->At(other) : nullptr;
  return record && (record->permanentCasusBelli != 0 || !record->casusBelli.empty());
}

bool HasPermanentClaim(const CCountry& own, u32 other) {
  const CRelation* record = own.relations ? own.relations->At(other) : nullptr;
  return record && record->permanentCasusBelli != 0;
}

u32 IdOf(const CCountry* country) { return country ? country->GetCountryId() : 0; }

// The range is checked before the id reaches the country table. An annexed country may still have
// its object there, but counts as gone.
CCountry* Live(u32 id) {
  if (id == 0 || id >= 99 || !IsLiveCountryId(id)) return nullptr;
  CCountry* country = GetCountry(id);
  return country && country->annexed == 0 ? country : nullptr;
}

f32 Relation(const CCountry& own, u32 other) {
  const CRelation* record = own.relations ? own.relations->At(other) : nullptr;
  return record ? record->GetValue() : 0.0f;
}

// Counts whole spans of kDaysPerMonth days, not calendar months; a date in the future gives 0 or a
// negative number.
i32 MonthsSince(const CGameDate& date) {
  const i32 days = CurrentGameDate().DayNumber() - date.DayNumber();
  return days / kDaysPerMonth;
}

// The result lies between 0 and 4: a setting of 9 becomes 4, and 2 is used only when there are no
// settings at all. WarTotal turns it into its badboy limit, (10 - 2) * 2 = 16 at the default.
i32 Aggressiveness() {
  const CSettingsFile* settings = SettingsFile();
  if (!settings) return kDefaultAggressiveness;
  const u32 word = settings->Word(kWordAiAggressiveness);
  return word > static_cast<u32>(kMaxAggressiveness) ? kMaxAggressiveness : static_cast<i32>(word);
}

bool IsMultiplayer() {
  for (u32 id = 1; id < 99; ++id) {
    if (GetControllerType(id) == kControllerRemoteHuman) return true;
  }
  return false;
}

// Converting a double outside the i32 range is undefined in C++, so large values are clamped
// first. Fractions are cut toward zero, -2.7 to -2; NaN and infinities give 0, not a limit.
i32 Trunc(f64 value) {
  if (!std::isfinite(value)) return 0;
  const f64 whole = std::trunc(value);
  if (whole >= static_cast<f64>(std::numeric_limits<i32>::max())) return std::numeric_limits<i32>::max();
  if (whole <= static_cast<f64>(std::numeric_limits<i32>::min())) return std::numeric_limits<i32>::min();
  return static_cast<i32>(whole);
}

// The chance is cut to a whole percent first, so 33.9 counts as 33.
bool Roll100(f64 chance) { return AIRoll() % 100 < Trunc(chance); }

// Grades a against b from -7 to 7. A value on a boundary falls into the lower band: 3 against 2 is
// 1.5, which is not above 1.5 and gives 2. The scale leans slightly upward: 110 against 100 gives
// 1, but 100 against 110 gives 0. A zero b gives 1, not 7.
i32 StrengthBand(f64 a, f64 b) {
  if (b == 0.0) return 1;
  const f64 q = a / b;
  if (!std::isfinite(q)) return 1;
  if (q > 1.0) {
    if (q > 4.0) return 7;
    if (q > 3.0) return 6;
    if (q > 2.0) return 5;
    if (q > 1.7) return 4;
    if (q > 1.5) return 3;
    if (q > 1.25) return 2;
    return 1;
  }
  if (q > 0.8) return 0;
  if (q > 0.66) return -1;
  if (q > 0.58) return -2;
  if (q > 0.5) return -3;
  if (q > 0.33) return -4;
  if (q > 0.25) return -5;
  if (q > 0.2) return -6;
  return -7;
}

f32 UnitStrength(const CCountry& country) {
  return SumUnits(country, [](const CUnit& unit) { return unit.GetCombatValue(); });
}

f32 UnitFireShock(const CCountry& country) {
  return SumUnits(country, [](const CUnit& unit) { return unit.GetFire() + unit.GetShock(); });
}

bool IsNeighbour(const CCountry& own, u32 other) {
  return other < own.neighbourFlags.size() && own.neighbourFlags[other] != 0;
}

bool HasCoast(const CCountry& country) { return country.coastalShare > 0.001f; }

// Asks whether own knows the province of the capital; false too when the other country is gone or
// has no capital.
bool KnowsCapitalOf(const CCountry& own, u32 other) {
  const CCountry* them = Live(other);
  const CProvince* capital = them ? them->GetCapitalProvince() : nullptr;
  return capital && capital->IsKnownBy(own.GetCountryId());
}

// A rating that is not finite reads as 0, so it cannot spoil the sums built on it.
f32 Rating(const CCountry& country, u32 index) {
  return index < country.ratings.size() && std::isfinite(country.ratings[index]) ? country.ratings[index] : 0.0f;
}

// Members that are no longer live add nothing; a member or index listed twice counts twice.
f64 SumRatings(const std::vector<u32>& members, std::initializer_list<u32> indices) {
  f64 sum = 0.0;
  for (u32 id : members) {
    const CCountry* member = Live(id);
    if (!member) continue;
    for (u32 index : indices) sum += Rating(*member, index);
  }
  return sum;
}

i32 OwnedCount(const CCountry& country) { return static_cast<i32>(country.ownedProvinces.GetCount()); }
i32 ControlledCount(const CCountry& country) { return static_cast<i32>(country.controlledProvinces.GetCount()); }

// The war keeps ownership of the alliance returned. Attackers are tested first here and in
// OtherSideOf, so the two give opposite sides for the same country.
const CAlliance* SideOf(const CWar& war, u32 own) {
  if (war.IsAttacker(own)) return war.attackers.get();
  if (war.IsDefender(own)) return war.defenders.get();
  return nullptr;
}

const CAlliance* OtherSideOf(const CWar& war, u32 own) {
  if (war.IsAttacker(own)) return war.defenders.get();
  if (war.IsDefender(own)) return war.attackers.get();
  return nullptr;
}

CWar* WarWith(const CCountry& own, u32 other) {
  return own.relations && other < 99 ? own.relations->FindWarWith(other) : nullptr;
}

// The sides of a war are alliance objects too; they are refused here so that none is taken for a
// real alliance.
CAlliance* AllianceById(const CObjectId& id) {
  CAlliance* alliance = id.IsNull() ? nullptr : FindAllianceById(id);
  return alliance && alliance->type != alliance_type::kWarSide ? alliance : nullptr;
}

// Provinces known to both or to neither count for nothing. If we know 1, 2 and 3 and they know 3
// and 4, onlyUs is 2 and onlyThem is 1. Taking the smaller limit keeps the look-ups within the
// map.
ExplorationGap CountExplorationGap(u32 us, u32 them) {
  ExplorationGap gap;
  const u32 last = std::min<u32>(kLastScoredProvince, kLastMapProvince);
  for (u32 id = 1; id <= last; ++id) {
    const CProvince& province = GetProvince(id);
    const bool ours = province.IsKnownBy(us);
    const bool theirs = province.IsKnownBy(them);
    if (ours && !theirs) ++gap.onlyUs;
    if (theirs && !ours) ++gap.onlyThem;
  }
  return gap;
}

}  // namespace qz::diplo
