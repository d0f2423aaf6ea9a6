#include "military/combat/BattleWatch.h"

#include "core/events/Scheduler.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "military/combat/Combat.h"
#include "military/units/Unit.h"

namespace qz {
namespace {

// The last day a battle of the local player began or ended on this
// machine; a view of the game, never part of it.
CGameDate g_battleDay;
bool g_noted = false;

bool HoldsLocalUnits(const CCombat& combat, u32 local) {
  return combat.Attacker().units.HasUnitOf(local) || combat.Defender().units.HasUnitOf(local);
}

bool LocalUnitInBattle(const CCountry& country) {
  bool fighting = false;
  country.units.Each([&](CNamedObject* object) {
    const auto* unit = dynamic_cast<const CUnit*>(object);
    if (!fighting && unit && !unit->deleted && unit->GetBattle()) fighting = true;
  });
  return fighting;
}

}  // namespace

void NoteBattleDay(const CCombat& combat) {
  const u32 local = LocalPlayerCountryId();
  if (local == 0 || IsSiegeKind(combat.Kind()) || !HoldsLocalUnits(combat, local)) return;
  g_battleDay = CurrentGameDate();
  g_noted = true;
}

bool LocalBattleShowsToday() {
  const u32 local = LocalPlayerCountryId();
  if (local == 0) return false;
  if (g_noted && g_battleDay == CurrentGameDate()) return true;
  const CCountry* country = GetCountry(local);
  return country && LocalUnitInBattle(*country);
}

void InstallBattleWatch(bool install) {
  g_noted = false;
  GetClockHooks().showsDayAlone = install ? &LocalBattleShowsToday : nullptr;
}

}  // namespace qz
