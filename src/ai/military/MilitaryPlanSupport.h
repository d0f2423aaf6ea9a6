#pragma once
// Small helpers the military plans share: the hostile units of a province,
// a ratio that drops a divisor it cannot use, and the reading of a plan's
// saved words.
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "ai/plans/AIBuildPlan.h"
#include "core/Types.h"

namespace qz {

class CCountry;
class CLeader;
class CProvince;
class CUnit;

namespace military {

// The unit claims the military plans file with the King: plain armies and
// fleets (kinds 2 and 3 ask for explorers).
inline constexpr u32 kClaimKind = 0;

// a / b; 1 when b is zero or either is not finite: a morale that cannot
// divide drops the factor rather than blowing the figure up.
inline f32 SafeRatio(f32 a, f32 b) {
  if (!std::isfinite(a) || !std::isfinite(b) || b == 0.0f) return 1.0f;
  const f32 ratio = a / b;
  return std::isfinite(ratio) ? ratio : 1.0f;
}

// a / b; a itself when b cannot divide.
inline f32 SafeDivide(f32 a, f32 b) {
  if (!std::isfinite(b) || b == 0.0f) return a;
  const f32 value = a / b;
  return std::isfinite(value) ? value : a;
}

// The units at war with a country in one province: their fire and shock,
// their best commander, and the owner of the first of them (null: none).
struct CHostile {
  f32 fire = 0.0f;
  f32 shock = 0.0f;
  CLeader* commander = nullptr;
  CCountry* owner = nullptr;
};
CHostile HostileIn(const CProvince& province, const CCountry& country);
// The same, always counted afresh from the province's units.
CHostile CountHostileIn(const CProvince& province, const CCountry& country);

// While a King hands out its units, nothing on the map changes: the offers
// give orders, carried out on the days to come. Yet every offer a plan
// refuses has it reckon again the hostile units at its target and around
// it, up to a hundred times over the same provinces. While the outermost
// scope lasts, HostileIn answers the scope's country from what it counted
// before in a province, for as long as the province's unit list keeps its
// stamp (a unit come or gone counts afresh); any other country is counted
// afresh each time. The memory is never saved.
class CHostileMemoScope {
 public:
  explicit CHostileMemoScope(const CCountry* country);
  ~CHostileMemoScope();
  CHostileMemoScope(const CHostileMemoScope&) = delete;
  CHostileMemoScope& operator=(const CHostileMemoScope&) = delete;

 private:
  const CCountry* outer_ = nullptr;
};

// The outermost hand-out scope open for the country: a number no other
// scope has had, so that what was worked out in it is known to be its own;
// 0 when no scope is open for that country.
u64 HostileMemoScopeFor(const CCountry& country);

// The country's troop limit in the province (its supply value there).
i32 TroopLimit(const CProvince& province, const CCountry* country);

// The leader ratings a value is formed with; 0 without a leader.
f32 LeaderFire(const CLeader* leader);
f32 LeaderShock(const CLeader* leader);

// A storm of a fortress of that level: an army of 10,000 infantry a level
// storms at once; a smaller one needs a breach and a siege progress of 7.
bool FortressMayBeStormed(i32 infantry, i32 fortLevel, i32 breaches, i32 progress);
// The conquest's priority from its score: a score of 0.1 or less counts as
// 1.1; 15 above it.
f32 ConquestPriority(f32 score);
// The invasion's priority from its score: 35 above it, the score no lower
// than -30.
f32 InvasionPriority(f32 score);
// What a province of the enemy's capital territory adds for the capital
// at that distance (map units): 10 for the capital, 9 within 10, 9 / d beyond.
f32 CapitalBonus(bool isCapital, f32 distance);
// The garrison a fortress level is reckoned to hold: 7,500 infantry a level
// and 5,000 more, 30 guns a level.
f32 GarrisonInfantry(i32 fortLevel);
f32 GarrisonArtillery(i32 fortLevel);

inline i32 Bits(f32 value) { return std::bit_cast<i32>(value); }

// Reads a plan's saved words from a position; a word missing or out of its
// range fails the reader for good.
class CWords {
 public:
  CWords(const std::vector<i32>& words, std::size_t at) : words_(words), at_(at) {}
  bool Ok() const { return ok_; }
  std::size_t At() const { return at_; }
  i32 Int(i32 low = std::numeric_limits<i32>::min(), i32 high = std::numeric_limits<i32>::max()) {
    if (!ok_ || at_ >= words_.size() || words_[at_] < low || words_[at_] > high) {
      ok_ = false;
      return 0;
    }
    return words_[at_++];
  }
  f32 Float() {
    const f32 value = std::bit_cast<f32>(Int());
    if (std::isfinite(value)) return value;
    ok_ = false;
    return 0.0f;
  }
  i32 Count() { return Int(0, static_cast<i32>(words_.size())); }
  // A unit by its kind and number; null when it is not there (not a failure).
  CUnit* Unit() {
    const i32 kind = Int(0, 0xFFFF);
    const i32 id = Int();
    return ok_ ? UnitOfId(CObjectId(static_cast<u16>(kind), static_cast<u32>(id))) : nullptr;
  }
  // A province id; 0 for none; null when out of the map.
  CProvince* Province();

 private:
  const std::vector<i32>& words_;
  std::size_t at_;
  bool ok_ = true;
};

}  // namespace military
}  // namespace qz
