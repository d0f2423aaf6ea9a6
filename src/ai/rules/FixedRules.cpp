/*
 * Supplies the special behaviour of the rebel, native and pirate countries as plain functions,
 * which InstallFixedRules puts into a shared table of hooks. Apart from PirateInit, each hook adds
 * its own step before or after the matching CCountry handler and returns that handler's result.
 * Technology levels are set on every machine, while disbanding units, moving rebels and spawning
 * pirates are started by the host alone. Rebel and pirate levels follow those of the countries
 * that CountsForFixedRules admits.
 */
#include "ai/rules/FixedRules.h"

#include <algorithm>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/economy/TechBase.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/FixedRuleCountries.h"
#include "country/object/TagTable.h"
#include "country/requests/RequestBodies.h"
#include "game/ScenarioInfo.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr i32 kLevelStart = 21;
constexpr u32 kLastCountryId = 98;

void SetLevels(CCountry& country, i32 land, i32 naval, i32 infra, i32 trade) {
  if (!country.technology) return;
  country.technology->SetLevel(kLandTech, land);
  country.technology->SetLevel(kNavalTech, naval);
  country.technology->SetLevel(kInfraTech, infra);
  country.technology->SetLevel(kTradeTech, trade);
}

// The rebels' or natives' land units standing in the province.
std::vector<CUnit*> UnitsOfIn(const CCountry& country, const CProvince& province) {
  // Gathered into a list of its own, so a caller can give orders that change the province's units
  // without disturbing the walk over them.
  std::vector<CUnit*> found;
  province.units->Each([&](CUnit* unit) {
    if (unit && unit->GetOwner() == &country && unit->deleted == 0) found.push_back(unit);
  });
  return found;
}

int RebelTimerMonth(CRebelCountry& rebels, CQZEvent& event) {
  // The level is set before the month's rules, so they already work with this month's value.
  SetLevels(rebels, RebelLandLevel(), 0, 0, 0);
  // The qualified name calls CCountry's own handler directly, past any override in the rebel
  // class.
  const int result = rebels.CCountry::OnTimerMonth(event);
  // The host's orders come after the month's own rules: what they change at
  // once here (a merge), the other machines learn only after their month, and
  // the upkeep of the month must be the same everywhere.
  if (IsHost()) MoveRebels(rebels);
  return result;
}

int RebelChangeControl(CRebelCountry& rebels, CQZEvent& event) {
  const auto* body = BodyOf<CSimpleBody>(event);
  if (body && IsMapProvince(body->value)) {
    CProvince& province = GetProvince(body->value);
    // Owner and controller are compared as they stand before the base handler runs; where they are
    // equal, the rebels stay.
    if (province.owner != province.controller) DisbandRebelsIn(rebels, province);
  }
  return rebels.CCountry::OnProvinceChangeControl(event);
}

// A loaded game goes on where it was saved.
bool IsLoadedGame() {
  // Without scenario info the game counts as a new one.
  const CScenarioInfo* info = ScenarioInfo();
  return info && info->saved != 0;
}

int NativeGameStarted(CNativeCountry& natives, CQZEvent& event) {
  // The natives go home as a game begins; in a loaded game they are where
  // the saved one had them.
  if (IsHost() && !IsLoadedGame()) {
    std::vector<CUnit*> units;
    natives.units.Each([&](CNamedObject* object) {
      auto* unit = dynamic_cast<CUnit*>(object);
      // Units in a fight are passed over and stay on the map.
      if (unit && unit->deleted == 0 && !unit->IsFighting()) units.push_back(unit);
    });
    for (CUnit* unit : units) natives.RequestDisbandUnit(*unit);
  }
  return natives.CCountry::OnGameStarted(event);
}

int NativeChangeControl(CNativeCountry& natives, CQZEvent& event) {
  const int result = natives.CCountry::OnProvinceChangeControl(event);
  const auto* body = BodyOf<CSimpleBody>(event);
  if (body && IsMapProvince(body->value) && !IsTutorialGame()) RaidSettlement(natives, GetProvince(body->value));
  return result;
}

int NativeTimerMonth(CNativeCountry& natives, CQZEvent& event) {
  const int result = natives.CCountry::OnTimerMonth(event);
  // Set after the month's rules, unlike for rebels and pirates, so that whatever those did to the
  // levels ends at 0.
  SetLevels(natives, 0, 0, 0, 0);
  return result;
}

i32 PirateInit(CPirateCountry& pirates) {
  // A loaded game keeps the sea the pirates last appeared in.
  if (!IsLoadedGame()) pirates.lastSpawnProvince = 0;
  return 0;
}

int PirateTickLoop(CPirateCountry& pirates, CQZEvent& event) {
  // One date gates both steps: until it has passed, the pirates neither spawn nor roam here, and
  // the tick goes straight to the base handler.
  if (IsHost() && CurrentGameDate().IsAfter(pirates.nextSpawnDate)) {
    SpawnPirates(pirates);
    RoamPirates(pirates);
  }
  return pirates.CCountry::OnTickLoop(event);
}

int PirateTimerMonth(CPirateCountry& pirates, CQZEvent& event) {
  SetLevels(pirates, 0, PirateNavalLevel(), 0, 0);
  return pirates.CCountry::OnTimerMonth(event);
}

}  // namespace

bool CountsForFixedRules(const CCountry& country) {
  if (!IsRealCountry(country.GetCountryId())) return false;
  if (IsFantasyMode()) return true;
  // Outside fantasy mode a country with a pagan state religion is left out, so its land level
  // cannot pull the rebels' level down.
  return country.religion.stateReligion != kPagan;
}

i32 RebelLandLevel() {
  i32 lowest = kLevelStart;
  for (u32 id = 0; id <= kLastCountryId; ++id) {
    const CCountry* country = GetCountry(id);
    if (country && country->technology && CountsForFixedRules(*country)) {
      lowest = std::min(lowest, country->technology->GetLevel(kLandTech));
    }
  }
  // One below the least advanced counted country, never negative: lowest levels of 5 and 8 give 4,
  // and a lowest of 0 gives 0. With no country counted the start value remains, and the answer is
  // 20.
  return std::max(lowest - 1, 0);
}

i32 PirateNavalLevel() {
  i32 highest = kLevelStart;
  for (u32 id = 0; id <= kLastCountryId; ++id) {
    const CCountry* country = GetCountry(id);
    if (country && country->technology && CountsForFixedRules(*country)) {
      highest = std::max(highest, country->technology->GetLevel(kNavalTech));
    }
  }
  return std::max(highest - 2, 0);
}

void DisbandRebelsIn(CRebelCountry& rebels, CProvince& province) {
  if (!IsHost()) return;
  for (CUnit* unit : UnitsOfIn(rebels, province)) rebels.RequestDisbandUnit(*unit);
}

void InstallFixedRules() {
  // The table holds plain function pointers, so a second call merely writes the same values again.
  FixedRuleCountryHooks& hooks = GetFixedRuleCountryHooks();
  hooks.rebelTimerMonth = &RebelTimerMonth;
  hooks.rebelChangeControl = &RebelChangeControl;
  hooks.nativeGameStarted = &NativeGameStarted;
  hooks.nativeChangeControl = &NativeChangeControl;
  hooks.nativeTimerMonth = &NativeTimerMonth;
  hooks.pirateInit = &PirateInit;
  hooks.pirateTickLoop = &PirateTickLoop;
  hooks.pirateTimerMonth = &PirateTimerMonth;
}

}  // namespace qz
