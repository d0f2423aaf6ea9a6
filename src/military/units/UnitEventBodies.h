#pragma once
// The bodies of the events that units read and send. Ids travel as {u16
// kind, 2 bytes of padding, u32 number}.
#include <cstddef>

#include "core/events/Event.h"
#include "core/events/EventClasses.h"
#include "core/events/EventSizes.h"
#include "core/objects/ObjectId.h"

namespace qz {

// _CQZEVT_UNITMOVE_ (45): the province entered and the fleet an army boards.
struct CUnitMoveBody {
  CEventBody head;
  u16 province;
  u16 pad;
  CObjectId fleet;
};
static_assert(sizeof(CUnitMoveBody) == 32 && offsetof(CUnitMoveBody, province) == 20 &&
              offsetof(CUnitMoveBody, fleet) == 24);

// _CQZEVT_UNITMOVE_ADD_DEST_ (50), to the unit server: the unit, its target
// and whether the target replaces its queue (1) or joins it (0).
struct CAddDestinationBody {
  CEventBody head;
  CObjectId unit;
  u16 province;
  u8 flag;
  u8 pad;
};
static_assert(sizeof(CAddDestinationBody) == 32 && offsetof(CAddDestinationBody, unit) == 20 &&
              offsetof(CAddDestinationBody, province) == 28 && offsetof(CAddDestinationBody, flag) == 30);

// _CQZEVT_UNITLOSSES_ (52), to the owner country.
struct CUnitLossesBody {
  CEventBody head;
  CObjectId unit;
  f32 amount;
  u8 cause;
  u8 pad[3];
};
static_assert(sizeof(CUnitLossesBody) == 36 && offsetof(CUnitLossesBody, unit) == 20 &&
              offsetof(CUnitLossesBody, amount) == 28 && offsetof(CUnitLossesBody, cause) == 32);

// _CQZEVT_UNITSIZELOSSES_ (316), to the owner country.
struct CUnitSizeLossesBody {
  CEventBody head;
  CObjectId unit;
  f32 first;
  f32 second;
  f32 third;
  u8 flag;
  u8 pad[3];
};
static_assert(sizeof(CUnitSizeLossesBody) == 44 && offsetof(CUnitSizeLossesBody, first) == 28 &&
              offsetof(CUnitSizeLossesBody, flag) == 40);

// _CQZEVT_SET_RETREAT_MORALE_ (53) and _CQZEVT_SET_IN_PROVINCE_ (55): one
// word, a morale (f32) or a province id.
struct CUnitWordBody {
  CEventBody head;
  u32 word;
};
static_assert(sizeof(CUnitWordBody) == 24 && offsetof(CUnitWordBody, word) == 20);

// _CQZEVT_UNIT_FINISH_ (73): the flag (0: a new unit may merge into its
// idle neighbours).
struct CUnitFinishBody {
  CEventBody head;
  u8 flag;
  u8 pad[3];
};
static_assert(sizeof(CUnitFinishBody) == 24 && offsetof(CUnitFinishBody, flag) == 20);

// The move step (type 57), to the unit server: the unit and the province it
// enters next (0 when the path is empty).
struct CMoveStepBody {
  CEventBody head;
  CObjectId unit;
  u16 province;
  u16 pad;
};
static_assert(sizeof(CMoveStepBody) == 32 && offsetof(CMoveStepBody, unit) == 20 &&
              offsetof(CMoveStepBody, province) == 28);

// _CQZEVT_TRANSFER_INFANTRY_ .. _CQZEVT_TRANSFER_GALLEYS_ (113..118), to the
// owner country.
struct CTransferBody {
  CEventBody head;
  CObjectId source;
  CObjectId target;
  u32 amount;
};
static_assert(sizeof(CTransferBody) == 40 && offsetof(CTransferBody, source) == 20 &&
              offsetof(CTransferBody, target) == 28 && offsetof(CTransferBody, amount) == 36);

// _CQZEVT_PACIFY_NATIVE_ (198) and _CQZEVT_DISCOVERPROVINCE_ (141) share the
// one-word body above; the pacification carries an object id.
struct CUnitIdBody {
  CEventBody head;
  CObjectId unit;
};
static_assert(sizeof(CUnitIdBody) == 28 && offsetof(CUnitIdBody, unit) == 20);

// An event of a type whose body size the event table fixes, with its
// payload laid out by a body struct (never larger than the table's size).
template <class TBody>
class CUnitEvent final : public CFixedBodyEvent {
 public:
  CUnitEvent(u32 type, const CObjectId& receiver)
      : CFixedBodyEvent(type, receiver, FixedBodySize(type) > sizeof(TBody) ? FixedBodySize(type) : sizeof(TBody)) {}
  TBody& Body() { return Payload<TBody>(); }
};

// _CQZEVT_UNIT_FINISH_ (73) for a unit: the flag 1 when the unit is finished
// as part of its creation, 0 when its build time has passed. The body keeps
// the size the event table gives the type.
class CUnitFinishEvent final : public CFixedBodyEvent {
 public:
  CUnitFinishEvent(u32 type, CObjectId receiver, u8 flag)
      : CFixedBodyEvent(type, receiver,
                        FixedBodySize(type) > sizeof(CUnitFinishBody) ? FixedBodySize(type) : sizeof(CUnitFinishBody)) {
    Body().flag = flag;
  }
  CUnitFinishBody& Body() { return Payload<CUnitFinishBody>(); }
};

}  // namespace qz
