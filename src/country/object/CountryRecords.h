#pragma once
// What the country's class comes with and needs no country to read: the
// arms and the causes of losses (in the order of its unit counts and loss
// records), one dated entry of its game-event lists, and the free functions
// of its rules. Country.h includes it, so its includers see all of it.
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

class CPtrList;

// Arms, in the order of the unit counts and the loss records.
enum Arm : u32 { kWarships = 0, kGalleys, kTransports, kInfantry, kCavalry, kArtillery, kArmCount };
// Causes of losses, in the order of the loss records.
enum LossCause : u32 { kLossAttrition = 0, kLossCombat = 1, kLossDisband = 2, kLossCauseCount };

// The map province ids of a list of province ids, in list order.
std::vector<u32> ProvinceIds(const CPtrList& list);

// Income categories that the month pays out instead of the treasury at once.
bool IsPeriodIncomeCategory(u32 category);

// One entry of the game-event lists: when, and the event's id.
struct CDatedId {
  CGameDate date;
  CObjectId id;
};

// The civil war's chance in 10,000 for a stability level, a number of owned
// provinces, a country and its major flag.
i32 CivilWarChance(i32 stabilityLevel, i32 ownedProvinces, u32 countryId, bool major);

// The text of a scandal type 0..4; empty for any other.
const char* GetScandalTypeText(i32 type);

// Asks the host to destroy the trading post in a province.
void RequestDestroyTradingPost(u32 provinceId);

// The types a game event undoes itself with: the end of trade restrictions
// (290), the second loss of gold (294), a minister's term over (299).
bool IsEventUndoType(u32 type);

}  // namespace qz
