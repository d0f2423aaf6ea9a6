#pragma once
// CCountryMission: what the country needs of a mission object, which the
// missions of the events area derive from. A country keeps the ids of its
// missions and finds them through the object registry.
#include <cstddef>

#include "core/Types.h"
#include "core/events/Event.h"
#include "core/objects/NamedObject.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

class CCountry;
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

// The body of _CQZEVT_MISSION_COMPLETED_ and _CQZEVT_MISSION_FAILED_.
struct CMissionOutcomeBody {
  CEventBody head;
  CObjectId mission;
  CObjectId country;
};
static_assert(sizeof(CMissionOutcomeBody) == 36 && offsetof(CMissionOutcomeBody, mission) == 20 &&
              offsetof(CMissionOutcomeBody, country) == 28);

// What a mission's test answers.
enum MissionStatus : u32 { kMissionRunning = 0, kMissionFailed = 1, kMissionCompleted = 2 };

class CCountryMission : public CNamedObject {
 public:
  // 0 to 10.
  virtual u32 GetKind() const = 0;
  // The mission's block for the country's "mission" key.
  virtual CValueNode* Write() const = 0;
  virtual const CObjectId& GetId() const = 0;
  // A MissionStatus, from the state of the game now; changes nothing.
  virtual u32 Test() const = 0;
  // The province the mission is about (kinds 0, 1, 4, 6, 7, 8); the target
  // country's id for the other kinds. Not checked against the map.
  virtual i32 GetTarget() const = 0;
  // Before activation the time the mission gives, afterwards the date by
  // which its goal must be met.
  virtual CGameDate GetDeadline() const = 0;
  virtual void SetDeadline(const CGameDate& deadline) = 0;
  // The title as the texts were last composed.
  virtual const char* GetTitle() const = 0;
  // (Re)writes the title and description from the text database and the
  // names of the mission's target.
  virtual void ComposeTexts() = 0;
  // The victory points its completion earns and its failure costs.
  virtual i32 GetReward() const { return 0; }
  virtual i32 GetPenalty() const { return 0; }
};

// The mission an id names, or null.
CCountryMission* FindMission(const CObjectId& id);

// "MISSNEW" for the country's player: the month's choice of its new mission.
void PostNewMissionMessage(const CCountry& country, const CCountryMission& mission);

}  // namespace qz
