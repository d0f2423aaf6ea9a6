#pragma once
// The rules of the three countries the computer plays without agents: the
// rebels march on their goals and break up when their province falls, the
// natives' raids wear colonies down, and the pirates appear where trade is
// rich and roam towards richer waters. Each pins its technology to the real
// countries' every month. Files: RebelRules.cpp, NativeRules.cpp,
// PirateRules.cpp; FixedRules.cpp installs them into FixedRuleCountryHooks.
#include "core/Types.h"

namespace qz {

class CCountry;
class CNativeCountry;
class CPirateCountry;
class CProvince;
class CRebelCountry;

void InstallFixedRules();

// A country the pinned levels follow: a real one of a Christian or Muslim
// faith (any faith in a fantasy game).
bool CountsForFixedRules(const CCountry& country);
// The rebels' land level: one below the lowest real one, counted from 21.
i32 RebelLandLevel();
// The pirates' naval level: two below the highest real one, counted from 21.
i32 PirateNavalLevel();

// --- rebels ---------------------------------------------------------------------------------
// The month's marches, merges and assaults (host only).
void MoveRebels(CRebelCountry& rebels);
// The rebels standing in a province whose owner no longer controls it
// break up (host only).
void DisbandRebelsIn(CRebelCountry& rebels, CProvince& province);

// --- natives ----------------------------------------------------------------------------------
// The province of the centre of trade the province deals with (0: none).
// A raid that breaks a settlement destroys it only when that centre lies
// in another province.
u32 TradeCentreProvince(const CProvince& province);
// The natives' raid on the province's settlement.
void RaidSettlement(CNativeCountry& natives, CProvince& province);

// --- pirates ----------------------------------------------------------------------------------
// The chance in 100 of an appearance in the year.
i32 PirateSpawnChance(i32 year);
// How many pirate fleets may sail, from all warships and the shipyards'
// statistic.
i32 PirateLimit(i32 year, i32 warships, i32 statistic);
// The worth of a sea to the pirates before the draw, and the draw on its
// whole part (0 draws nothing).
f32 PirateWorth(u32 seaProvinceId);
i32 PirateValue(u32 seaProvinceId);
// Sets the next appearance, then perhaps appears (host only).
void SpawnPirates(CPirateCountry& pirates);
// Each free pirate fleet may move to a richer neighbouring sea (host only).
void RoamPirates(CPirateCountry& pirates);
// Once a fleet of theirs has appeared, the pirates' naval level follows
// England's (else Holland's, else France's), on every machine.
void FollowNavalPowers(CPirateCountry& pirates);

}  // namespace qz
