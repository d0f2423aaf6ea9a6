#pragma once
// CUnitServer: the host's keeper of unit movement, the receiver {2, 3}. It
// takes every machine's move orders, finds the path and tells every machine,
// times each province step as a dated event only the host holds, checks at
// each step that the unit may go on, boards armies onto fleets, and runs the
// units' monthly pass. Every machine has one; the request dispatcher hands
// it events on the host only, so the clients learn paths, steps and stops
// from the events it sends.
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CLandUnit;
class CNamedObject;
class CQZEvent;
class CUnit;

// What the server needs of the combat server, which is built after it. An
// unset entry does nothing.
struct UnitServerSeams {
  // The side of the combat (attacking or defending) retreats towards the
  // province.
  void (*orderRetreat)(CNamedObject* combat, bool attacker, u32 provinceId) = nullptr;
  // The unit leaves the combat it moves out of.
  void (*leaveCombat)(CNamedObject* combat, CUnit& unit, bool attacker) = nullptr;
  // The combat server judges the unit after attrition losses.
  void (*applyAttrition)(CUnit& unit) = nullptr;
  // The defenders of the country's besieged provinces recover morale.
  void (*recoverBesiegedMorale)(u32 countryId) = nullptr;
};
UnitServerSeams& GetUnitServerSeams();

// The host's month changes a unit's morale on the host alone: the siege it
// defends takes its side's morale again, and the other machines take the
// new value from the host's message, whose handler does the same.
void ShareMonthlyMorale(CUnit& unit);

class CUnitServer {
 public:
  static constexpr CObjectId kId = kUnitServerId;
  // Passes of the boarding of an army onto the fleets of a sea province.
  static constexpr int kBoardingPasses = 10;

  // The month (21), a move order (50), a unit sent home (54), a step (57);
  // every other type 0.
  int OnEvent(CQZEvent& event);

  // False when the order is dropped: the unit keeps the path it had.
  bool AddDestination(CUnit& unit, u32 target, u8 flag);
  // Arms the unit's step from one province to the next; it needs no server.
  static void ScheduleStep(CUnit& unit, u32 from, u32 to);
  void MoveStep(CQZEvent& event);
  void CancelMove(CUnit& unit);
  void GotoFriendlyProvince(CUnit& unit);
  void MonthlyPass();
  void BoardFleets(u32 seaProvinceId, CLandUnit& army);
  // Posts the men lost (cause 0) and lets the combat server judge the unit.
  static void ApplyAttritionLosses(CUnit& unit, f32 men);

 private:
  void MonthlyPassFor(u32 countryId);
  void MoveInto(CUnit& unit, u32 provinceId, const CObjectId& fleet);
  void LoseGalleysOffShore(CUnit& fleet, u32 provinceId);
};

// The unit the id names when it may take an order or a step: registered,
// not deleted, not under construction; null otherwise.
CUnit* GetUnitById(const CObjectId& id);

// The path the unit will have once the orders already routed for it have
// reached it. On the host of a networked game an order given inside a day
// (a computer player's, a step's) reaches every machine, this one too, only
// at the day's end; until then the unit's own path is the one it had.
std::vector<u32> PathAsOrdered(const CUnit& unit);

// Disarms the unit's pending step, when it has one still queued: its
// receiver becomes the null id, so the router drops it when it falls due.
void CancelPendingStep(CUnit& unit);

// On the host a unit that holds a path has its next step due. A networked
// host routes the day's orders only at the day's end, after its dated
// events, so a path can reach a unit after a battle there began and stopped
// it, its step disarmed: a unit in combat then stops again on every
// machine, any other unit steps on along the path.
void KeepPathStepped(CUnit& unit);

// The server of the running game (null before the game start makes one).
CUnitServer* UnitServer();
void CreateUnitServer();
void DestroyUnitServer();
// The dispatcher's entry for {2, 3}.
int OfferToUnitServer(CQZEvent& event);

}  // namespace qz
