#include "military/combat/LandNavalCombat.h"

#include <algorithm>

#include "core/base/GameRand.h"
#include "core/events/Router.h"
#include "country/rulers/Leader.h"
#include "military/combat/CombatTables.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {

// --- sides --------------------------------------------------------------------------------------

void CLandCombatSide::SetOpponent(CCombatSide& opponent) {
  terrainPenalty = 0;
  cavalryBonus = 0;
  const CCombatTables& tables = CombatTables();
  const int own = LandGroup();
  const int other = opponent.LandGroup();
  fireColumn = tables.Column(Matchup::kLandFire, own, other);
  shockColumn = tables.Column(Matchup::kLandShock, own, other);
  const int terrain = Combat().Province().terrain;
  if (terrain == kMountains) {
    if (IsAttacker()) terrainPenalty = -1;
    return;
  }
  if (terrain == kForest || terrain == kMarsh) return;
  if (units.TotalCavalry() > 2 * Opponent().units.TotalCavalry()) cavalryBonus = 1;
}

int CLandCombatSide::GetFireBonus() const { return fireModifier + (IsAttacker() ? terrainPenalty : 0); }

int CLandCombatSide::GetShockBonus() const {
  return shockModifier + cavalryBonus + (IsAttacker() ? terrainPenalty : 0);
}

// Each as SetOpponent can make it, from a save.
void CLandCombatSide::RestoreSetUpBonuses(const std::array<i32, 2>& bonuses) {
  terrainPenalty = std::clamp(bonuses[0], -1, 0);
  cavalryBonus = std::clamp(bonuses[1], 0, 1);
}

void CNavalCombatSide::RestoreSetUpBonuses(const std::array<i32, 2>& bonuses) {
  homeWaters = std::clamp(bonuses[0], 0, 1);
}

void CNavalCombatSide::SetOpponent(CCombatSide& opponent) {
  homeWaters = 0;
  const CProvince& sea = Combat().Province();
  const CProvinceNeighbours& next = sea.Neighbours();
  for (int i = 0; leaderCountry && i < next.GetCount(); ++i) {
    const u32 id = next.At(i).provinceId;
    if (IsMapProvince(id) && GetProvince(id).owner == leaderCountry) homeWaters = 1;
  }
  const CCombatTables& tables = CombatTables();
  const int own = NavalGroup();
  const int other = opponent.NavalGroup();
  fireColumn = tables.Column(Matchup::kNavalFire, own, other);
  shockColumn = tables.Column(Matchup::kNavalShock, own, other);
}

// --- battles ------------------------------------------------------------------------------------

CLandCombat::CLandCombat(CProvince& province, const CObjectId& id)
    : CCombat(province, id, combat_kind::kLand), sounds_(false, province.armyPos.x, province.armyPos.y) {
  auto defender = std::make_unique<CLandCombatSide>(*this, false);
  auto attacker = std::make_unique<CLandCombatSide>(*this, true);
  SetSides(std::move(attacker), std::move(defender));
}

CLandCombat::CLandCombat(CProvince& province, const CObjectId& id, int kind, std::unique_ptr<CCombatSide> attacker,
                         std::unique_ptr<CCombatSide> defender)
    : CCombat(province, id, kind), sounds_(false, province.armyPos.x, province.armyPos.y) {
  SetSides(std::move(attacker), std::move(defender));
}

void CLandCombat::BeginPhase(bool fire) {
  CCombat::BeginPhase(fire);
  if (LocalPlayerFights()) sounds_.Play(fire);
}

bool CLandCombat::HasFirePhase() const {
  return Attacker().GetFireStrength() > 0.1f || Defender().GetFireStrength() > 0.1f;
}

int CLandCombat::GetPursuitValue(const CCombatSide& retreating, const CCombatSide& pursuing) const {
  if (!IsHost()) return 0;
  i32 d = (pursuing.leader ? pursuing.leader->manoeuvre : 0) - (retreating.leader ? retreating.leader->manoeuvre : 0);
  const i32 theirs = pursuing.units.TotalCavalry();
  const i32 ours = retreating.units.TotalCavalry();
  if (theirs >= 2 * ours) {
    d += 2;
  } else if (2 * theirs > ours) {
    d += 1;
  }
  return std::max(0, d);
}

void CLandCombat::ApplyResult(bool fire, f32 men, f32 moraleLoss, bool forAttacker) {
  // A client learns of a new phase only from the results: it follows the
  // host's phase, and leaves the dice to the host.
  if (fire != (firePhase != 0)) {
    if (IsHost()) {
      WithLocalStream([&] { BeginPhase(fire); });
    } else {
      firePhase = fire ? 1 : 0;
      phaseDay = 0;
      if (LocalPlayerFights()) sounds_.Play(fire);
    }
  }
  CCombat::ApplyResult(fire, men, moraleLoss, forAttacker);
}

CNavalCombat::CNavalCombat(CProvince& province, const CObjectId& id)
    : CCombat(province, id, combat_kind::kNaval), sounds_(true, province.armyPos.x, province.armyPos.y) {
  auto defender = std::make_unique<CNavalCombatSide>(*this, false);
  auto attacker = std::make_unique<CNavalCombatSide>(*this, true);
  SetSides(std::move(attacker), std::move(defender));
}

void CNavalCombat::BeginPhase(bool fire) {
  CCombat::BeginPhase(fire);
  if (LocalPlayerFights()) sounds_.Play(fire);
}

}  // namespace qz
