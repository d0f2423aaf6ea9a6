#pragma once
// The host's handler of the unit requests a country sends to the request
// dispatcher (number 1): splitting an army or fleet, detachments, siege and
// cover forces, disbanding, merging, moving troops and ships between two
// units, the fleet overload fix and cancelling a construction. It checks
// each request against the units as they are and answers with executed
// events that every machine applies: the new unit's creation, the
// transfers, the disbanding. A request that fails a check is dropped
// without a word. The splits that keep given strengths and the transfer of
// one leader serve the unit server and the computer players too.
#include <cstddef>

#include "core/Types.h"
#include "core/events/Event.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CLandUnit;
class CNavalUnit;
class CQZEvent;
class CUnit;

// _CQZEVT_CREATE_ARMY_ON_FLEET_ (133): a new empty army aboard a fleet.
struct CNewArmyOnFleetBody {
  CEventBody head;
  u8 unused20[8];
  u8 secondDate[8];
  u8 unused36[8];
  CObjectId army;
  CObjectId fleet;
  CObjectId secondId;
  u32 troops[3];
};
static_assert(sizeof(CNewArmyOnFleetBody) == 80 && offsetof(CNewArmyOnFleetBody, secondDate) == 28 &&
              offsetof(CNewArmyOnFleetBody, army) == 44 && offsetof(CNewArmyOnFleetBody, fleet) == 52 &&
              offsetof(CNewArmyOnFleetBody, secondId) == 60 && offsetof(CNewArmyOnFleetBody, troops) == 68);

// _CQZEVT_TRANSFER_ONE_LEADER_ (122).
struct COneLeaderTransferBody {
  CEventBody head;
  CObjectId from;
  CObjectId to;
  CObjectId leader;
};
static_assert(sizeof(COneLeaderTransferBody) == 44 && offsetof(COneLeaderTransferBody, from) == 20 &&
              offsetof(COneLeaderTransferBody, to) == 28 && offsetof(COneLeaderTransferBody, leader) == 36);

// The request's two units and amount: 20 the first id, 28 the second, 36
// the amount.
struct CUnitRequestBody {
  CEventBody head;
  CObjectId first;
  CObjectId second;
  u32 amount;
};
static_assert(sizeof(CUnitRequestBody) == 40 && offsetof(CUnitRequestBody, first) == 20 &&
              offsetof(CUnitRequestBody, second) == 28 && offsetof(CUnitRequestBody, amount) == 36);

// The dispatcher's entry for number 1; acts on the host only. Always 0.
int ExecuteUnitRequest(CQZEvent& event);

// A fleet's cargo against its capacity: what does not fit moves to fleet B
// when B has room (into its first army, made first when it has none), or
// is lost from the armies aboard. B may be null.
void FixFleetOverload(CUnit& a, CUnit* b);

// Splits off into a new unit everything above the kept strengths; the new
// unit, or null when none came into being.
CLandUnit* SplitArmyKeeping(CLandUnit& army, i32 keepInfantry, i32 keepCavalry, i32 keepArtillery);
CNavalUnit* SplitFleetKeeping(CNavalUnit& fleet, i32 keepWarships, i32 keepGalleys, i32 keepTransports);
// A new fleet with `amount` ships moved by the transfer type (116..118).
CNavalUnit* CreateDetachedFleet(CNavalUnit& fleet, u32 transferType, i32 amount);
void TransferOneLeader(CUnit& from, const CObjectId& to, const CObjectId& leader);

// A transfer request (107..112) between two units; may raise the amount to
// everything when the rest would be too small to stand alone.
bool CheckTransfer(u32 type, CUnit* from, CUnit* to, u32& amount);
void ExecuteTransfer(u32 type, CUnit& from, CUnit& to, u32 amount);

// Regiments of an army, and a fleet's capacity and cargo, in whole numbers.
i32 WholeRegiments(const CUnit& army);
i32 WholeCapacity(const CNavalUnit& fleet);
i32 WholeCargo(const CNavalUnit& fleet);

}  // namespace qz
