// The pirates appear where the coasts are rich and weakly guarded, fewer as
// the navies grow and the century turns, and roam towards richer waters.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "ai/rules/FixedRules.h"
#include "core/base/GameRand.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/economy/TechBase.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/object/FixedRuleCountries.h"
#include "military/units/Unit.h"
#include "military/units/UnitOrderChecks.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kLastSeaCandidate = 1472;
constexpr u32 kDefaultSpawnSea = 969;
constexpr u32 kEngland = 1;
constexpr u32 kFrance = 2;
constexpr u32 kHolland = 4;
// The seas of the old pirate coasts, worth twice as much.
constexpr std::array<u32, 14> kPirateCoasts = {965, 966, 967, 969, 1009, 1043, 1044, 1045, 1046, 1047, 1048, 1185, 1188, 1325};
constexpr u32 kLastPirateCoast = 1378;

bool IsSeaProvince(const CProvince& province) { return province.area == kSeaArea; }

bool IsPirateCoast(u32 id) {
  return id == kLastPirateCoast || std::find(kPirateCoasts.begin(), kPirateCoasts.end(), id) != kPirateCoasts.end();
}

f32 Hook(f32 (*hook)(u32), u32 id) { return hook ? hook(id) : 0.0f; }

bool PortHoldsShips(const CProvince& province) {
  bool ships = false;
  province.units->Each([&](CUnit* unit) { ships = ships || (unit && unit->IsNaval()); });
  return ships;
}

i32 LiveUnits(const CCountry& country) {
  i32 count = 0;
  country.units.Each([&](CNamedObject* object) {
    const auto* unit = dynamic_cast<const CUnit*>(object);
    if (unit && unit->deleted == 0) ++count;
  });
  return count;
}

}  // namespace

// After an appearance the pirates sail with the great navies' skill. Every
// machine takes this up as the appearance's fleet reaches it: set by the host
// alone, the pirates' level would differ until their next month, and with it
// every country's monthly victory points measured against them.
void FollowNavalPowers(CPirateCountry& pirates) {
  if (!pirates.technology) return;
  const i32 own = pirates.technology->GetLevel(kNavalTech);
  i32 level = own;
  if (const CCountry* england = GetCountry(kEngland); england && england->technology) {
    level = england->technology->GetLevel(kNavalTech) - 1;
  } else if (const CCountry* holland = GetCountry(kHolland); holland && holland->technology) {
    level = holland->technology->GetLevel(kNavalTech) - 1;
  } else if (const CCountry* france = GetCountry(kFrance); france && france->technology) {
    level = france->technology->GetLevel(kNavalTech);
  }
  level = std::max(level, 1);
  pirates.technology->SetLevel(kNavalTech, level);
  if (pirates.technology->GetLevel(kNavalTech) != own) pirates.RefreshUnits();
}

namespace {

u32 RichestSea(u32 excluded) {
  u32 best = 0;
  i32 bestValue = 0;
  for (u32 id = 0; id <= kLastSeaCandidate; ++id) {
    if (id == excluded || !IsSeaProvince(GetProvince(id))) continue;
    const i32 value = PirateValue(id);
    if (value > bestValue) {
      best = id;
      bestValue = value;
    }
  }
  return best != 0 ? best : kDefaultSpawnSea;
}

}  // namespace

i32 PirateSpawnChance(i32 year) {
  if (year < 1680) return 100;
  if (year < 1730) return 2 * (1730 - year);
  return 1;
}

i32 PirateLimit(i32 year, i32 warships, i32 statistic) {
  const i64 base = static_cast<i64>(statistic) + warships / 100;
  i64 limit = 0;
  if (year < 1550) {
    limit = base / 2;
  } else if (year < 1600) {
    limit = base + 1;
  } else if (year < 1700) {
    limit = 2 * base + 2;
  } else if (year < 1770) {
    limit = std::max<i64>(base / 2, 2);
  } else {
    limit = std::max<i64>(base / 4, 1);
  }
  return static_cast<i32>(std::clamp<i64>(limit, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

f32 PirateWorth(u32 seaProvinceId) {
  if (seaProvinceId > kLastMapProvince) return 0.0f;
  const CProvince& sea = GetProvince(seaProvinceId);
  if (sea.HasUnits()) return 0.0f;
  const CountryHooks& hooks = GetCountryHooks();
  f32 v = 0.0f;
  const CProvinceNeighbours& neighbours = sea.Neighbours();
  const int land = neighbours.GetLandCount();
  for (int i = 0; i < land; ++i) {
    const u32 id = neighbours.At(i).provinceId;
    if (!IsMapProvince(id)) continue;
    const CProvince& coast = GetProvince(id);
    if (!coast.owner) continue;
    const i32 fort = coast.GetFortLevel();
    const f32 income = Hook(hooks.provinceTotalIncome, id);
    v += -8.0f * static_cast<f32>(sea.pirates) + (fort <= 0 ? income / 2.0f : income / static_cast<f32>(fort + 4)) +
         Hook(hooks.provinceValue, id);
    if (coast.tradingPost) v *= 3.0f;
    if (coast.continent == 2) v /= 2.0f;
    if (PortHoldsShips(coast)) v /= 10.0f;
  }
  if (!std::isfinite(v) || v < 0.0f) v = 0.0f;
  if (IsPirateCoast(seaProvinceId)) v *= 2.0f;
  return v;
}

i32 PirateValue(u32 seaProvinceId) {
  const f32 worth = PirateWorth(seaProvinceId);
  // The draw is on the whole part: a worth below 1 draws nothing.
  const f64 whole = std::floor(static_cast<f64>(worth));
  if (!(whole >= 1.0)) return 0;
  const i64 bound = static_cast<i64>(std::min(whole, static_cast<f64>(std::numeric_limits<i32>::max())));
  return static_cast<i32>(LocalRoll() % bound);
}

void SpawnPirates(CPirateCountry& pirates) {
  CGameDate next = CurrentGameDate();
  const i32 first = LocalRoll() % 25;
  const i32 second = LocalRoll() % 25;
  next.AddDays(25 + first + second);
  pirates.nextSpawnDate = next;
  const i32 year = CurrentGameDate().year;
  const i32 chance = PirateSpawnChance(year);
  i64 warships = 0;
  i64 statistic = 0;
  for (u32 id = 0; id < kCountrySlots; ++id) {
    const CCountry* country = GetCountry(id);
    if (!country) continue;
    warships += static_cast<i64>(country->GetWarshipCount());
    statistic += country->shipyards;
  }
  const i32 limit = PirateLimit(year, static_cast<i32>(std::min<i64>(warships, 1 << 30)),
                                static_cast<i32>(std::min<i64>(statistic, 1 << 30)));
  if (LiveUnits(pirates) >= limit || LocalRoll() % 100 >= chance) return;
  const u32 sea = RichestSea(pirates.lastSpawnProvince);
  pirates.lastSpawnProvince = sea;
  const u16 ships = static_cast<u16>(2 + LocalRoll() % 3);
  pirates.PostCreateFleet(NewObjectId(), sea, ships, 0, 0);
}

void RoamPirates(CPirateCountry& pirates) {
  std::vector<CUnit*> fleets;
  pirates.units.Each([&](CNamedObject* object) {
    auto* unit = dynamic_cast<CUnit*>(object);
    if (unit && unit->IsNaval() && unit->deleted == 0 && unit->busy == 0 && IsUnitIdle(*unit)) fleets.push_back(unit);
  });
  for (CUnit* fleet : fleets) {
    const u32 at = fleet->GetLocation();
    if (!IsMapProvince(at)) continue;
    const CProvinceNeighbours& neighbours = GetProvince(at).Neighbours();
    const int land = neighbours.GetLandCount();
    if (land <= 0) continue;
    const u32 next = neighbours.At(LocalRoll() % land).provinceId;
    if (!IsMapProvince(next) || !IsSeaProvince(GetProvince(next))) continue;
    // Two draws, the neighbour's first: the operands of a comparison are
    // drawn in no fixed order, and machines must agree on the stream.
    const i32 there = PirateValue(next);
    const i32 here = PirateValue(at);
    if (there <= here) continue;
    CUnitStack stack;
    stack.Add(fleet);
    stack.AddDestination(next);
  }
}

}  // namespace qz
