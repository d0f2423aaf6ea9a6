// The country's three active-mission slots, its mission list and the two
// requests for a new mission and for a game event to be executed.
#include <algorithm>
#include <memory>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/Router.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"

namespace qz {
namespace {

// The receiver of game events to execute.
constexpr CObjectId kGameEventExecutor{2, 7};

}  // namespace

CCountryMission* FindMission(const CObjectId& id) {
  if (id.IsNull()) return nullptr;
  const CObjectIdHolder* holder = FindObjectById(id);
  return holder ? dynamic_cast<CCountryMission*>(holder->GetOwner()) : nullptr;
}

bool CCountry::AddActiveMission(const CObjectId& mission) {
  const auto free = std::find_if(activeMissions.begin(), activeMissions.end(), [](const CObjectId& id) { return id.IsNull(); });
  if (free == activeMissions.end()) return false;
  *free = mission;
  ++activeMissionCount;
  missions.erase(std::remove(missions.begin(), missions.end(), mission), missions.end());
  return true;
}

void CCountry::RemoveActiveMission(const CObjectId& mission) {
  if (mission.IsNull()) return;
  const auto slot = std::find(activeMissions.begin(), activeMissions.end(), mission);
  if (slot == activeMissions.end()) return;
  *slot = kNullId;
  if (activeMissionCount > 0) --activeMissionCount;
}

bool CCountry::HasMissionOfKind(u32 kind) const {
  const auto ofKind = [kind](const CObjectId& id) {
    const CCountryMission* mission = FindMission(id);
    return mission != nullptr && mission->GetKind() == kind;
  };
  return std::any_of(activeMissions.begin(), activeMissions.end(), ofKind) ||
         std::any_of(missions.begin(), missions.end(), ofKind);
}

void CCountry::RequestNewMission(u32 kind) {
  auto event = std::make_unique<CPayloadEvent<CRequestMissionBody>>(CQZEVT_REQUEST_NEW_MISSION, idHolder_.GetId());
  event->Body().kind = kind;
  PostEventHostOrRemoteNow(std::move(event));
}

void CCountry::ActivateMission(const CObjectId& mission) {
  if (FindMission(mission) == nullptr) return;
  auto event = std::make_unique<CPayloadEvent<CMissionActivatedBody>>(CQZEVT_MISSION_ACTIVATED, idHolder_.GetId());
  event->Body().mission = mission;
  event->Body().country = idHolder_.GetId();
  // A client's choice is a request: the host carries it out and sends it
  // back to every machine, all on the host's day.
  if (!IsHost()) {
    missionTakenByPlayer = mission;
    RouteEventRemoteNow(std::move(event));
    return;
  }
  RouteEventEverywhereNow(std::move(event));
}

void CCountry::ExecuteGameEvent(const CObjectId& gameEvent) {
  if (gameEvent.IsNull() || FindReceiver(gameEvent) == nullptr) return;
  // The number travels in the body, so the posting machine draws it from
  // its own stream: a draw of the game's generator on one machine alone
  // would set that generator apart from every other machine's.
  ExecuteGameEvent(gameEvent, static_cast<u32>(LocalRoll()));
}

void CCountry::ExecuteGameEvent(const CObjectId& gameEvent, u32 random) {
  if (gameEvent.IsNull() || FindReceiver(gameEvent) == nullptr) return;
  auto event = std::make_unique<CPayloadEvent<CExecuteEventBody>>(CQZEVT_EXECUTE_EVENT, kGameEventExecutor);
  event->Body().event = gameEvent;
  event->Body().country = idHolder_.GetId();
  event->Body().random = random;
  PostEventEverywhereNow(std::move(event));
}

}  // namespace qz
