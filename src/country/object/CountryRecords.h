#pragma once
// What the country's class comes with and needs no country to read: the
// arms and the causes of losses (in the order of its unit counts and loss
// records), one dated entry of its game-event lists, the records of work
// under way that a save keeps, and the free functions of its rules.
// Country.h includes it, and the class names each record as its own
// (CCountry::CJourney), so its includers see all of it.
#include <string>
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

// The records of work under way whose dated events are not saved, so that a
// save keeps them and a loaded game queues them again.
// The end of a temporary change of the ruler's values, due on its date.
struct CMonarchRestore {
  CGameDate date;
  i32 adm = 0;
  i32 dip = 0;
  i32 mil = 0;
};

// A colonist or trader travelling: the event its end brings (arrival or
// failure), where, when, how many and its map marker; the host posts it
// again from a save.
struct CJourney {
  u32 type = 0;
  u32 province = 0;
  CGameDate arrival;
  i32 count = 1;
  CObjectId marker;
};

// The undoing of a game event's change, due on its date (trade opened
// again, a minister's term over, the second loss of gold): an event of the
// header alone to the country, queued on every machine.
struct CEventUndo {
  CGameDate date;
  u32 type = 0;
};

// A new unit's name, posted to every machine for its date: kept until it
// arrives, so that a game saved before then names the unit all the same.
struct CPendingRename {
  CGameDate date;
  CObjectId object;
  std::string name;
};

// The random event the country waits for (the host's), so that a loaded
// game waits for the same one and starts no second.
struct CPendingRandomEvent {
  CGameDate date;
  u32 event = 0;
  u32 random = 0;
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
