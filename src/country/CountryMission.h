#pragma once
// CCountryMission: what the country needs of a mission object, which the
// missions of the events area derive from. A country keeps the ids of its
// missions and finds them through the object registry.
#include <cstddef>

#include "core/Event.h"
#include "core/NamedObject.h"
#include "core/ObjectId.h"
#include "core/Types.h"

namespace qz {

class CValueNode;

// The body of _CQZEVT_REQUEST_NEW_MISSION_.
struct CRequestMissionBody {
  CEventBody head;
  u32 kind;
};
static_assert(sizeof(CRequestMissionBody) == 24 && offsetof(CRequestMissionBody, kind) == 20);

// The body of _CQZEVT_MISSION_ACTIVATED_.
struct CMissionActivatedBody {
  CEventBody head;
  CObjectId mission;
  CObjectId country;
};
static_assert(sizeof(CMissionActivatedBody) == 36 && offsetof(CMissionActivatedBody, mission) == 20 &&
              offsetof(CMissionActivatedBody, country) == 28);

// The body of _CQZEVT_EXECUTE_EVENT_: the random number travels with it.
struct CExecuteEventBody {
  CEventBody head;
  CObjectId event;
  CObjectId country;
  u32 random;
};
static_assert(sizeof(CExecuteEventBody) == 40 && offsetof(CExecuteEventBody, event) == 20 &&
              offsetof(CExecuteEventBody, country) == 28 && offsetof(CExecuteEventBody, random) == 36);

class CCountryMission : public CNamedObject {
 public:
  virtual u32 GetKind() const = 0;
  // The mission's block for the country's "mission" key.
  virtual CValueNode* Write() const = 0;
  virtual const CObjectId& GetId() const = 0;
};

// The mission an id names, or null.
CCountryMission* FindMission(const CObjectId& id);

}  // namespace qz
