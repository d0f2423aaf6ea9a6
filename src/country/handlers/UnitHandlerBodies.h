#pragma once
// The bodies of the executed unit, leader and ruler events that the country
// reads, and of the kill event it posts, laid out byte for byte as they
// cross the network. The army and fleet bodies are the requests'
// (country/requests/RequestBodies.h).
#include <cstddef>

#include "core/Types.h"
#include "core/events/Event.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/objects/ObjectId.h"

namespace qz {

// _CQZEVT_CREATE_ARMY_ON_FLEET_ (133).
struct CArmyOnFleetBody {
  CEventBody head;
  u8 unused20[24] = {};
  CObjectId army;
  CObjectId fleet;
  CObjectId construction;
  u32 infantry = 0;
  u32 cavalry = 0;
  u32 artillery = 0;
};
static_assert(sizeof(CArmyOnFleetBody) == 80 && offsetof(CArmyOnFleetBody, army) == 44 &&
              offsetof(CArmyOnFleetBody, fleet) == 52 && offsetof(CArmyOnFleetBody, construction) == 60 &&
              offsetof(CArmyOnFleetBody, infantry) == 68 && offsetof(CArmyOnFleetBody, cavalry) == 72 &&
              offsetof(CArmyOnFleetBody, artillery) == 76);

// _CQZEVT_UNITLOSSES_ (52): men or ships and the loss record that counts
// them.
struct CUnitLossEventBody {
  CEventBody head;
  CObjectId unit;
  f32 amount = 0.0f;
  u8 cause = 0;
  u8 pad[3] = {};
};
static_assert(sizeof(CUnitLossEventBody) == 36 && offsetof(CUnitLossEventBody, amount) == 28 &&
              offsetof(CUnitLossEventBody, cause) == 32);

// _CQZEVT_UNITSIZELOSSES_ (316): a loss of each arm and a flag.
struct CUnitSizeLossEventBody {
  CEventBody head;
  CObjectId unit;
  f32 arms[3] = {};
  u32 flag = 0;
};
static_assert(sizeof(CUnitSizeLossEventBody) == 44 && offsetof(CUnitSizeLossEventBody, arms) == 28 &&
              offsetof(CUnitSizeLossEventBody, flag) == 40);

// The transfers: 113..118 carry a count, 119 and 120 only the two units,
// 122 a leader.
struct CUnitPairBody {
  CEventBody head;
  CObjectId giver;
  CObjectId taker;
};
static_assert(sizeof(CUnitPairBody) == 36 && offsetof(CUnitPairBody, taker) == 28);

struct CArmTransferBody {
  CEventBody head;
  CObjectId giver;
  CObjectId taker;
  i32 count = 0;
};
static_assert(sizeof(CArmTransferBody) == 40 && offsetof(CArmTransferBody, count) == 36);

struct CLeaderTransferBody {
  CEventBody head;
  CObjectId giver;
  CObjectId taker;
  CObjectId leader;
};
static_assert(sizeof(CLeaderTransferBody) == 44 && offsetof(CLeaderTransferBody, leader) == 36);

// _CQZEVT_ACTIVATE_LEADER_ (166): the unit, then the leader.
struct CLeaderToUnitBody {
  CEventBody head;
  CObjectId unit;
  CObjectId leader;
};
static_assert(sizeof(CLeaderToUnitBody) == 36 && offsetof(CLeaderToUnitBody, leader) == 28);

// _CQZEVT_KILL_LEADER_ (169) and _CQZEVT_KILL_ (204): one id.
struct COneIdBody {
  CEventBody head;
  CObjectId id;
};
static_assert(sizeof(COneIdBody) == 28 && offsetof(COneIdBody, id) == 20);

// _CQZEVT_KILL_ (204) for a deleted unit, addressed to the unit and naming
// it: the router finds the unit's id holder and destroys the unit.
class CKillEvent final : public CFixedBodyEvent {
 public:
  explicit CKillEvent(const CObjectId& unit) : CFixedBodyEvent(CQZEVT_KILL, unit, sizeof(COneIdBody)) {
    Payload<COneIdBody>().id = unit;
  }
  const COneIdBody& Body() const { return Payload<COneIdBody>(); }
};

// _CQZEVT_ACTIVATE_MONARCH_ (174): the ruler's leader id as two words.
struct CAccessionBody {
  CEventBody head;
  u32 leaderKind = 0;
  u32 leaderNumber = 0;
  u32 country = 0;
};
static_assert(sizeof(CAccessionBody) == 32 && offsetof(CAccessionBody, leaderNumber) == 24);

}  // namespace qz
