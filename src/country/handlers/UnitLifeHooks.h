#pragma once
// What the country's unit and leader handlers need of the armies and fleets,
// which the military area builds after the countries: making a unit,
// finishing it, its facts, the parts of its deletion, transfers between
// units, and the leaders at a unit's head. Military's installer fills them;
// the naming of new units and the computer players' bookkeeping are filled
// by the areas that own them. An unset entry does nothing, finds nothing or
// makes nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

class CCountry;
class CLeader;
class CNamedObject;

// What a new unit starts with: where it is raised, the day it is finished,
// its three arms (an army's infantry, cavalry and artillery; a fleet's
// warships, galleys and transports) and its morale.
struct CNewUnitOrder {
  u32 province = 0;
  CGameDate date;
  std::array<f32, 3> arms{};
  f32 morale = 0.0f;
};

// What the handlers read of a unit.
struct CUnitFacts {
  CObjectId id;
  CCountry* owner = nullptr;
  u32 location = 0;
  bool naval = false;
  bool deleted = false;
  bool disbanded = false;
  bool selected = false;
  bool unfinished = false;
  // The three arms, in the order of CNewUnitOrder.
  std::array<f32, 3> arms{};
  f32 morale = 0.0f;
  // ceil(infantry) + ceil(cavalry) + 100 x ceil(artillery) of an army,
  // ceil(warships) + ceil(galleys) of a fleet.
  i32 combatSize = 0;
  // A fleet's, or an army's carrier's location (0 when not aboard).
  u32 carrierLocation = 0;
  CGameDate atSeaSince;
};

struct UnitLifeHooks {
  // --- creation ------------------------------------------------------------
  // A new army or fleet of the country under the id, registered; null when
  // the id is null, already registered or not of a unit's kind.
  CNamedObject* (*newUnit)(CCountry& owner, bool naval, const CObjectId& id) = nullptr;
  // Stores the order and refreshes the unit's strength display.
  void (*setUpUnit)(CNamedObject* unit, const CNewUnitOrder& order) = nullptr;
  // The computer player's agent registered under the id takes the unit
  // (the computer players' area fills it).
  void (*setUnitAgent)(CNamedObject* unit, const CObjectId& agentId) = nullptr;
  // The leader of the id joins the unit's leaders (the unit takes over a
  // historical leader a leader table gives up).
  void (*addUnitLeader)(CNamedObject* unit, const CObjectId& leaderId) = nullptr;
  // The finish (event 73) of a created unit, routed here at once (flag 1);
  // of a bought one, posted from the host to every machine for its date
  // (flag 0).
  void (*finishUnitNow)(CNamedObject* unit) = nullptr;
  void (*postUnitFinish)(CNamedObject* unit, const CGameDate& date) = nullptr;
  // The new unit's name, picked on the host (the unit server's).
  void (*nameNewUnit)(CNamedObject* unit) = nullptr;
  // An army goes aboard a fleet.
  void (*embark)(CNamedObject* fleet, CNamedObject* army) = nullptr;
  void (*refreshStrength)(CNamedObject* unit) = nullptr;
  // An army's or a fleet's cost.
  f32 (*unitCost)(const CNamedObject* unit) = nullptr;

  // --- facts -----------------------------------------------------------------
  // False (facts untouched) for an object that is not a unit.
  bool (*unitFacts)(const CNamedObject* object, CUnitFacts& facts) = nullptr;

  // --- deletion --------------------------------------------------------------
  // The computer players hear of a deleted army or fleet.
  void (*notifyUnitDeleted)(CNamedObject* unit) = nullptr;
  // A fleet's armies aboard, in cargo order.
  std::vector<CNamedObject*> (*cargoOf)(const CNamedObject* fleet) = nullptr;
  // An army leaves the fleet that carries it.
  void (*leaveCarrier)(CNamedObject* army) = nullptr;
  // The unit's arms, each rounded up, leave its owner's unit counts.
  void (*removeFromOwnerCounts)(CNamedObject* unit) = nullptr;
  // The fading army or sinking fleet left on the map where the unit was.
  void (*showUnitLost)(CNamedObject* unit) = nullptr;
  // The unit leaves its province's unit list.
  void (*leaveProvince)(CNamedObject* unit) = nullptr;
  // Marks the unit as disbanded (its deletion leaves no picture).
  void (*markDisbanded)(CNamedObject* unit) = nullptr;

  // --- losses and transfers --------------------------------------------------
  // The unit's own loss operations: men or ships by cause, and a size loss
  // of each arm with its flag.
  void (*takeLosses)(CNamedObject* unit, f32 amount, u32 cause) = nullptr;
  void (*takeSizeLosses)(CNamedObject* unit, const std::array<f32, 3>& arms, u32 flag) = nullptr;
  // n whole regiments or ships of arm index 0..2 pass from one unit to the
  // other, the morale and a fleet's date at sea averaged by weight.
  void (*transferArm)(CNamedObject* from, CNamedObject* to, int arm, i32 n) = nullptr;
  // A leader, or every leader, passes from one unit to another.
  void (*transferLeader)(CNamedObject* from, CNamedObject* to, const CObjectId& leaderId) = nullptr;
  void (*transferAllLeaders)(CNamedObject* from, CNamedObject* to) = nullptr;
  // Every army aboard one fleet boards the other.
  void (*transferAllArmies)(CNamedObject* from, CNamedObject* to) = nullptr;
  // A historical leader a leader table gave up joins the unit, which owns
  // it from now on.
  void (*adoptUnitLeader)(CNamedObject* unit, std::unique_ptr<CLeader> leader) = nullptr;
  // A leader made from a creation event waits, kept, for its unit.
  void (*keepCreatedLeader)(std::unique_ptr<CLeader> leader) = nullptr;
  // A leader leaves the unit it commands and the battles that unit fights;
  // answers it when the unit or the waiting list owned it (null when a
  // leader table does).
  std::unique_ptr<CLeader> (*releaseLeader)(CLeader* leader) = nullptr;
  // The historical events tied to a new ruler are scheduled.
  void (*scheduleMonarchEvents)(CCountry& country, i32 monarchId) = nullptr;
  // The names of the historical events of a ruler's reign, as one text
  // (unset: an empty text).
  std::string (*monarchEventNames)(i32 monarchId) = nullptr;
};

UnitLifeHooks& GetUnitLifeHooks();

// The unit registered under the id with its facts (null when none).
CNamedObject* FindUnitWithFacts(const CObjectId& id, CUnitFacts& facts);

}  // namespace qz
