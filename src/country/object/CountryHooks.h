#pragma once
// What the country needs of the areas built after it: the classes of the
// computer player and of the local player's interface, and the parts of a
// unit. Each area fills its entries when it is built; an unset entry gives
// the answer written beside it.
#include <array>
#include <string>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/objects/PtrList.h"
#include "core/time/GameDate.h"

namespace qz {

class CCity;
class CCountry;
class CCountryMission;
class CListNode;
class CNamedObject;
class CProvince;
class CStatementReader;

inline constexpr u32 kGameEventClassRandom = 1;
inline constexpr u32 kGameEventClassHistorical = 2;

// A game event as a country tells it: its class (1 random, 2 historical,
// 0 anything else), its name and its texts.
struct CGameEventNotice {
  u32 eventClass = 0;
  std::string name;
  std::string description;
  std::string effect;
  std::string history;
};

struct CountryHooks {
  // The computer player's country (controller type 0 on the host), the main
  // interface and the tutorial screen (type 1). Unset: a plain CCountry.
  CCountry* (*newComputerPlayer)() = nullptr;
  CCountry* (*newLocalPlayer)() = nullptr;
  CCountry* (*newTutorialScreen)() = nullptr;
  // Unset: not a tutorial.
  bool (*isTutorial)() = nullptr;
  // Marks a unit as deleted with its country, just before the country
  // deletes it, so that it does not take itself off the country's lists.
  // Unset: nothing to mark.
  void (*markUnitDeleted)(CNamedObject* unit) = nullptr;
  // A unit in training whose construction is cancelled: its dated finish
  // goes from the queue with it (a game saved and loaded never queues it).
  void (*dropUnitFinish)(CNamedObject* unit) = nullptr;
  // A unit under construction is cancelled with its construction, before it
  // goes: the computer player that ordered it hears of it. Unset: nobody.
  void (*unitConstructionCancelled)(CNamedObject* unit) = nullptr;
  // Adds the leaders of kind 2 and kind 3 attached to a unit in service.
  // Unset: none.
  void (*countUnitLeaders)(const CNamedObject* unit, std::array<i32, 2>& counts) = nullptr;
  // What a unit's commander of rank below 5 adds to the ratings: for an army
  // fire + shock - 5 to the land sum and its siege value to the siege sum,
  // for a fleet shock + fire + 2 x manoeuvre - 10 to the naval sum. Unset:
  // nothing.
  void (*addCommanderRatings)(const CNamedObject* unit, f32& land, f32& siege, f32& naval) = nullptr;
  // What the revolt rules read of a unit: its owner's id, its object id,
  // its date, whether it is an army and an army's infantry. Unset: false.
  bool (*unitRevoltFacts)(const CNamedObject* unit, u32& ownerId, CObjectId& id, CGameDate& date, bool& army,
                          f32& infantry) = nullptr;
  // A unit's losses posted to every machine. Unset: none.
  void (*postUnitLosses)(const CNamedObject* unit, f32 men, u8 cause) = nullptr;

  // An entry of the country's city list: its province (unset: 0, none) and
  // the capital mark it receives.
  u32 (*cityProvince)(const CNamedObject* city) = nullptr;
  void (*markCapital)(CNamedObject* city) = nullptr;
  // The second manufactory slot of a city (0 none). Unset: 0.
  int (*secondManufactory)(const CCity* city) = nullptr;
  // The lender's country id of a loan. Unset: 0, no lender.
  u32 (*loanLender)(const CNamedObject* loan) = nullptr;

  // Province measures of the world's economy. Unset: 0, and manpower the
  // province's base.
  f32 (*provinceValue)(u32 provinceId) = nullptr;
  f32 (*provinceTotalIncome)(u32 provinceId) = nullptr;
  f32 (*provinceManpower)(u32 provinceId) = nullptr;
  // The number of centres of trade whose record for the country holds more
  // than the level. Unset: 0.
  i32 (*tradeCentresAbove)(u32 countryId, f32 level) = nullptr;
  // Annexation: the parts of the merge that other records carry out. Each
  // unset entry does nothing.
  //   a city or trading post of the annexed country, with the province it
  //   stands in (cityProvince answers for trading posts too), loses its
  //   capital mark and is handed to its province's new owner;
  void (*clearCapital)(CNamedObject* city) = nullptr;
  void (*setSettlementOwner)(CNamedObject* settlement, CCountry* owner) = nullptr;
  //   a unit passes to the annexing country, its size per arm (warships,
  //   galleys, transports, infantry, cavalry, artillery) counted there;
  void (*setUnitOwner)(CNamedObject* unit, CCountry* owner) = nullptr;
  void (*unitArmSizes)(const CNamedObject* unit, std::array<f32, 6>& sizes) = nullptr;
  //   merchants in the centres of trade; alliances, wars (peace between the
  //   annexed country and its enemies) and peace treaties; the leader
  //   manager's slots; the relation flags of every country; the local
  //   player's interface.
  void (*transferMerchants)(u32 fromId, u32 toId) = nullptr;
  void (*leaveDiplomacy)(u32 countryId) = nullptr;
  void (*clearLeaderSlotsOf)(u32 countryId) = nullptr;
  //   the running battles and sieges, whose sides name the country leading
  //   them: the annexer leads in its place.
  void (*replaceCombatCountry)(const CCountry* gone, CCountry* heir) = nullptr;
  void (*rebuildRelationFlags)() = nullptr;
  void (*refreshLocalInterface)() = nullptr;

  // The start of a game.
  //   A generated ruler takes the throne of a country without one. Unset:
  //   none.
  void (*generateMonarch)(CCountry& country) = nullptr;
  //   A client's part of the network session's start handshake is done.
  //   Unset: nothing.
  void (*clearGameStartPending)() = nullptr;
  //   A unit in service takes its technology; one without morale gets the
  //   country's land or naval morale, and a fleet without a date at sea is
  //   at sea from today. Unset: nothing.
  void (*prepareUnitAtStart)(CNamedObject* unit, f32 landMorale, f32 navalMorale) = nullptr;
  // The exiled flag of every army of a list of units. Unset: nothing.
  void (*updateExiled)(const CTypedPtrList<CNamedObject>& units) = nullptr;
  // The same at the game's start, where an army read from a save keeps the
  // exile its save gave it (unset: updateExiled).
  void (*startExiled)(const CTypedPtrList<CNamedObject>& units) = nullptr;
  // On the host: every fleet in the port of a province just taken, but the
  // taker's own, is sent to the port's sea zone. Unset: nothing.
  void (*sendPortFleetsOn)(u32 provinceId, u32 takerId) = nullptr;
  // On the host: the battles of the country's provinces and units are
  // checked again, and its idle units for new ones. Unset: nothing.
  void (*validateCombats)(CCountry& country) = nullptr;
  // A peer's request about a combat (a unit leaving it, an assault, a move
  // cancelled) touches only the country's own units: the unit stands in
  // that combat, or the country besieges that siege. Unset: refused.
  // The siege the unit besieges (mode 4) with its kind. Unset: none.
  bool (*besiegedSiege)(const CObjectId& unit, u32& kind, CObjectId& siege) = nullptr;
  bool (*mayAskOfCombat)(const CCountry& country, u32 type, const CObjectId& combat, const CObjectId& unit) = nullptr;
  // A peer's choice of a game event {7, id} is one that an event that
  // befell its country offers. Unset: refused.
  bool (*mayChooseEventOption)(const CCountry& country, const CObjectId& option) = nullptr;
  // The game event {7, id} as the country tells it. Unset, or no such
  // event: false.
  bool (*describeGameEvent)(const CObjectId& event, CGameEventNotice& out) = nullptr;

  // The game type (0 standard, 1 victory, 2 deathmatch, 3 scenario
  // missions). Unset: 0.
  u32 (*gameType)() = nullptr;

  // The country section of scenarios and save games.
  //   Whether the file being read is a save game. Unset: a scenario.
  bool (*isSaveGame)() = nullptr;
  //   A "landunit" or "navalunit" block after its "{": the unit is made for
  //   the country, reads it and joins the country's lists. Unset: the block
  //   is skipped (0).
  int (*readUnit)(CCountry& country, bool naval, CStatementReader& reader) = nullptr;
  //   Appends the country's "landunit"/"navalunit" pairs: the units, then
  //   those under construction; an army aboard a fleet is written inside
  //   the fleet. Unset: none.
  void (*writeUnits)(const CCountry& country, CListNode& list) = nullptr;
  //   A "mission" block after its "{": the new mission, or null when none
  //   was made. Unset: the block is skipped and traced.
  CCountryMission* (*readMission)(CStatementReader& reader) = nullptr;
  //   Running state of the country that a later area keeps (the host's
  //   open loan offers and exploration asks), under keys written only when
  //   set: written after the country's own; read by key, answering 0 when
  //   read, 1 when the key is not its own, -1 when the input ended. Unset:
  //   nothing written, the keys unknown.
  void (*writeRunningExtras)(const CCountry& country, CListNode& list) = nullptr;
  int (*readRunningExtra)(CCountry& country, CStatementReader& reader) = nullptr;

  // The requests and queries.
  //   The largest value of the leaders of kind 2 or 3 with the country's
  //   units in service in the province. Unset: 0.
  f32 (*bestLeaderValueIn)(const CCountry& country, u32 provinceId) = nullptr;
  //   The province a unit stands in (where it is raised, for one under
  //   construction). Unset: 0.
  u32 (*unitProvince)(const CNamedObject* unit) = nullptr;
  //   A unit led by a leader of the scenario's tables, which is never
  //   disbanded. Unset: false.
  bool (*ledByHistoricalLeader)(const CNamedObject* unit) = nullptr;

  // Settlements and missions of the country's handlers (military and the
  // missions fill them). Unset: a new settlement keeps the province's
  // settlement name; no mission is offered or made.
  //   On the host: picks a new settlement's name and posts its renaming.
  void (*nameNewSettlement)(CCountry& owner, CNamedObject* settlement) = nullptr;
  //   The mission table's offer of a kind for the country, filled into the
  //   travelling values; false when it has none.
  bool (*offerMission)(CCountry& country, u32 kind, CObjectId& id, std::array<u32, 4>& values, u32& missionKind,
                       CGameDate& date) = nullptr;
  //   Makes the mission under the id from the travelling values and composes
  //   its texts; false when none was made.
  bool (*createMission)(CCountry& country, const CObjectId& id, u32 kind, const CGameDate& date,
                        const std::array<u32, 4>& values) = nullptr;
  //   The kind of a mission of the offered list; -1 when the id is gone.
  i32 (*missionKind)(const CObjectId& id) = nullptr;

  // Posts a unit's new name to every machine for its date (a loaded game's
  // pending renames). Unset: none is posted.
  void (*postRename)(u32 ownerId, const CObjectId& object, const std::string& name, const CGameDate& date) = nullptr;

  // Plays a sound effect by its number. Unset: silence.
  void (*playEffect)(i32 effect) = nullptr;
};

CountryHooks& GetCountryHooks();

}  // namespace qz
