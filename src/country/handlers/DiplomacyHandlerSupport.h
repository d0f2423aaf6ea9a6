#pragma once
// What the alliance, war, peace and nation handlers share: finding the
// diplomatic objects an event names, the bodies of the executed events they
// read, country name lists and the local player's messages.
#include <cstddef>
#include <string>
#include <vector>

#include "core/Types.h"
#include "core/events/Event.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CAlliance;
class CPeaceOffer;
class CWar;

// Victory point categories the handlers move, the continent whose
// conquests count against a country, and the Turks, whose conversions
// make sunnis.
inline constexpr u32 kVictoryWar = 1;
inline constexpr u32 kVictoryBattles = 2;
inline constexpr u32 kVictoryDiplomacy = 3;
inline constexpr i32 kContinentEurope = 2;
inline constexpr u32 kTurkeyId = 10;

// Null unless the id names a live object of that class.
CAlliance* FindAllianceById(const CObjectId& id);
CWar* FindWarById(const CObjectId& id);
CPeaceOffer* FindPeaceOfferById(const CObjectId& id);

// A country id of the table (1..98) whose country exists.
bool IsLiveCountryId(u32 id);

// "A, B and C" of the countries that exist, with the text of "INVAND"
// before the last; the skipped id is left out.
std::string CountryNameList(const std::vector<u32>& ids, u32 skip = 0);
// The country's name; empty for one that does not exist.
std::string NameOfCountry(u32 id);

// A game message to the local player when the country named is the local
// player's (ownType) or, with otherType not 0, when it is not.
void TellCountryOrOthers(u32 countryId, u32 ownType, u32 otherType, const std::string& first,
                         const std::string& second);

// The text keys of a relation change's message: the kind of action, the
// size of the change and the resulting relation.
const char* RelationKindKey(u32 kind);
const char* RelationChangeKey(f32 change);
const char* RelationResultKey(f32 result);

// Deletes the war or offer and takes it off its global list.
void DeleteWar(CWar* war);
void DeletePeaceOffer(CPeaceOffer* offer);

// Every province of a's controlled list that b owns goes back to b's
// control, unless b is being annexed.
void ReturnOccupiedProvinces(u32 a, u32 b);

// The war set-up, declarations and joins: +20 the war, +28 the attackers'
// side (or the side joined), +36 the defenders' side, +44 the attacker,
// +48 the defender.
struct CWarSetupBody {
  CEventBody head;
  CObjectId war;
  CObjectId attackerSide;
  CObjectId defenderSide;
  u32 attacker = 0;
  u32 defender = 0;
};
static_assert(sizeof(CWarSetupBody) == 52 && offsetof(CWarSetupBody, war) == 20 &&
              offsetof(CWarSetupBody, attackerSide) == 28 && offsetof(CWarSetupBody, defenderSide) == 36 &&
              offsetof(CWarSetupBody, attacker) == 44 && offsetof(CWarSetupBody, defender) == 48);

// The separate peace's new war: the old war, the new one, its two sides and
// the two countries that make peace.
struct CWarSideBody {
  CEventBody head;
  CObjectId war;
  CObjectId newWar;
  u8 pad36[8] = {};
  CObjectId firstSide;
  u8 pad52[8] = {};
  CObjectId secondSide;
  u8 pad68[8] = {};
  u32 first = 0;
  u32 second = 0;
};
static_assert(sizeof(CWarSideBody) == 84 && offsetof(CWarSideBody, newWar) == 28 &&
              offsetof(CWarSideBody, firstSide) == 44 && offsetof(CWarSideBody, secondSide) == 60 &&
              offsetof(CWarSideBody, first) == 76 && offsetof(CWarSideBody, second) == 80);

// One war's id: the white peace.
struct CWarIdBody {
  CEventBody head;
  CObjectId war;
};
static_assert(sizeof(CWarIdBody) == 28 && offsetof(CWarIdBody, war) == 20);

}  // namespace qz
