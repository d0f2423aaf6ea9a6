/*
 * Counts the units at war with a country in a province, and remembers those counts while a
 * CHostileMemoScope is open. One table, indexed by province id, serves whichever country the
 * outermost scope names. HostileIn reads through that table and falls back on CountHostileIn when
 * the country or the id does not fit. Opening or closing the outermost scope voids the whole table
 * at once by raising a generation number.
 */
#include "ai/military/MilitaryPlanSupport.h"

#include <vector>

#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "military/units/Unit.h"
#include "military/units/UnitHooks.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::military {

namespace {

// Valid only when both the generation and the unit list's stamp match; either one alone could let
// an old count through.
struct CKeptHostile {
  u64 stamp = 0;
  u32 generation = 0;  // 0: never kept
  CHostile hostile;
};

struct CHostileMemo {
  const CCountry* country = nullptr;  // null: no scope is open
  u32 generation = 0;
  u64 scope = 0;  // the number of the outermost scope open, or of the last one

  std::vector<CKeptHostile> kept;  // by province id
};

CHostileMemo& Memo() {
  static CHostileMemo memo;
  return memo;
}

// Forgets all that was kept, without walking the table.
void NextGeneration(CHostileMemo& memo) {
  // Raising the number makes every entry's mark differ, so all of them read as not kept. Zero is
  // skipped on wrap because it marks an entry never filled.
  if (++memo.generation != 0) return;
  // After four thousand million scopes: the old marks could be taken for new.
  for (CKeptHostile& entry : memo.kept) entry.generation = 0;
  memo.generation = 1;
}

}  // namespace

CHostileMemoScope::CHostileMemoScope(const CCountry* country) : outer_(Memo().country) {
  CHostileMemo& memo = Memo();
  // An inner scope changes nothing, even for another country: the outermost one keeps the table,
  // and its destructor alone closes it.
  if (outer_) return;
  memo.country = country;
  ++memo.scope;
  if (memo.kept.empty()) memo.kept.resize(kProvinceRecordCount);
  NextGeneration(memo);
}

CHostileMemoScope::~CHostileMemoScope() {
  if (outer_) return;
  CHostileMemo& memo = Memo();
  memo.country = nullptr;
  NextGeneration(memo);
}

u64 HostileMemoScopeFor(const CCountry& country) {
  const CHostileMemo& memo = Memo();
  // The counter is raised before its first use, so an open scope's number starts at 1 and cannot
  // be mistaken for the 0 answer.
  return memo.country == &country ? memo.scope : 0;
}

CHostile HostileIn(const CProvince& province, const CCountry& country) {
  CHostileMemo& memo = Memo();
  if (memo.country != &country || province.provinceId >= memo.kept.size()) return CountHostileIn(province, country);
  CKeptHostile& entry = memo.kept[province.provinceId];
  const u64 stamp = province.units->Stamp();
  if (entry.generation != memo.generation || entry.stamp != stamp) {
    entry.hostile = CountHostileIn(province, country);
    entry.stamp = stamp;
    entry.generation = memo.generation;
  }
  return entry.hostile;
}

CHostile CountHostileIn(const CProvince& province, const CCountry& country) {
  CHostile hostile;
  const CUnitStack units(province.units.get());
  units.GetHostileStrength(country, hostile.fire, hostile.shock);
  units.ForEachUnit([&](CUnit* unit) {
    CCountry* owner = unit->GetOwner();
    if (!owner || !owner->IsAtWarWith(country.GetCountryId())) return;
    if (!hostile.owner) hostile.owner = owner;
    CLeader* leader = unit->GetCommander();
    // A lower rank number is the better commander; on equal ranks the first one met stays.
    if (leader && (!hostile.commander || leader->rank < hostile.commander->rank)) hostile.commander = leader;
  });
  return hostile;
}

i32 TroopLimit(const CProvince& province, const CCountry* country) {
  const auto supply = GetUnitHooks().supplyValue;
  return supply ? supply(province, country, false) : 0;
}

f32 LeaderFire(const CLeader* leader) { return leader ? static_cast<f32>(leader->GetFire()) : 0.0f; }
f32 LeaderShock(const CLeader* leader) { return leader ? static_cast<f32>(leader->GetShock()) : 0.0f; }

CProvince* CWords::Province() {
  const i32 id = Int(0, 0x7FFFFFFF);
  if (!ok_ || id == 0) return nullptr;
  // A bad id fails the reader for good, whereas an id of 0 returns null and leaves it good, so
  // callers tell the two apart with Ok().
  if (!IsMapProvince(static_cast<u32>(id))) {
    ok_ = false;
    return nullptr;
  }
  return &GetProvince(static_cast<u32>(id));
}

}  // namespace qz::military
