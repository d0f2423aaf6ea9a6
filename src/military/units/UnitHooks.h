#pragma once
// What armies and fleets need of the parts of the game that are built beside
// or after them: the province's unit list, supply and attrition, the combat
// and unit servers, the computer players' agents, the path arrows and the
// messages. Each part fills its entries when it is built; an unset entry
// does nothing or gives the neutral answer written beside it.
#include <memory>
#include <string>

#include "core/Types.h"

namespace qz {

class CCountry;
class CNamedObject;
class CProvince;
class CQZEvent;
class CStatusBar;
class CUnit;

struct UnitHooks {
  // The province's unit list (the province's own AddUnit / RemoveUnit).
  // Unset: the unit is not listed.
  void (*addUnitToProvince)(CProvince& province, CUnit* unit) = nullptr;
  void (*removeUnitFromProvince)(CProvince& province, CUnit* unit) = nullptr;
  // The province's supply value for a country, its attrition rate and its
  // attrition text (the province's RecomputeSupply side). Unset: 0, 0, "".
  i32 (*supplyValue)(const CProvince& province, const CCountry* country, bool besieging) = nullptr;
  i32 (*provinceAttritionRate)(const CProvince& province, const CCountry* country, bool besieging) = nullptr;
  std::string (*provinceAttritionText)(const CProvince& province, const CCountry* country, bool besieging) = nullptr;
  // The country's units are in supply in the province. Unset: false.
  bool (*isFriendlyFor)(const CProvince& province, const CCountry* country) = nullptr;

  // The combat server checks a province for a battle of a unit. Unset: none.
  void (*checkForBattle)(CUnit& unit, u32 provinceId) = nullptr;
  // The unit server's pending move step of a unit is disarmed.
  void (*cancelPendingStep)(CUnit& unit) = nullptr;
  // A path order has reached the unit: the unit server sees that the unit
  // has its step due, or stops it. Unset: nothing.
  void (*pathReached)(CUnit& unit) = nullptr;
  // The computer players: a notification channel, a new unit. Unset: none.
  void (*notifyAgents)(CUnit& unit, int channel) = nullptr;
  void (*newUnitForComputerPlayer)(CUnit& unit) = nullptr;
  // The unit leaves the game (its destructor): no agent may keep it.
  void (*unitLeavesGame)(CUnit& unit) = nullptr;
  // The unit has gone over to another owner: the agents of the one it left
  // let it go.
  void (*unitChangesSides)(CUnit& unit) = nullptr;
  // A siege's sides take their morale from their units again.
  void (*refreshSiegeMorale)(CNamedObject* siege) = nullptr;
  // Whether a side of a combat retreated; the combat's kind (1 land battle,
  // 2 naval, 3 to 5 sieges). Unset: no retreat, kind 1.
  bool (*sideRetreated)(const CNamedObject* combat, bool attacker) = nullptr;
  // The side of a combat that holds the unit (the first when it does, else
  // the second): its country and its morale. Unset: false, no side.
  bool (*combatSideOf)(const CNamedObject* combat, const CUnit& unit, u32& country, f32& morale) = nullptr;
  int (*combatKind)(const CNamedObject* combat) = nullptr;
  // The fleet's coastal neighbours are refreshed; its cargo is checked
  // against its capacity on the host.
  void (*refreshCoastal)(u32 provinceId) = nullptr;
  void (*fixFleetOverload)(CUnit& fleet) = nullptr;
  // The country asks the host to disband a unit.
  void (*requestDisband)(CCountry& owner, CUnit& unit) = nullptr;
  // The local player's arrival messages (types 125, 126).
  void (*postArrivalMessage)(CUnit& unit, u32 provinceId) = nullptr;
  // The path arrows of the interface. Unset: none drawn.
  void (*redrawPathArrows)(CUnit& unit) = nullptr;
  void (*hidePathArrows)(CUnit& unit) = nullptr;
  // The unit's strength bar on the map, with its leader and cargo icons.
  // Unset: the unit shows no bar.
  std::unique_ptr<CStatusBar> (*makeProfile)(CUnit& unit) = nullptr;
};

UnitHooks& GetUnitHooks();

}  // namespace qz
