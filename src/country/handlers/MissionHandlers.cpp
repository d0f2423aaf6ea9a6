// Missions offered: the host asks the mission table for a mission of a
// kind, and every machine makes the one it found and lists it in place of
// those of the same kind. The mission table and the missions themselves
// come through the country's hooks; unset, no mission is offered or made.
// An offered mission of the country's own list becomes active; an active
// one ends, met or failed, with its reward or penalty, once.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/requests/RequestBodies.h"

namespace qz {

// Type 191: the new mission's id, its four values, kind and date.
struct CNewMissionBody {
  CEventBody head;
  CObjectId mission;
  std::array<u32, 4> values{};
  u32 kind = 0;
  CBodyDate date;
};
static_assert(sizeof(CNewMissionBody) == 56 && offsetof(CNewMissionBody, mission) == 20 &&
              offsetof(CNewMissionBody, values) == 28 && offsetof(CNewMissionBody, kind) == 44 &&
              offsetof(CNewMissionBody, date) == 48);

namespace {

bool IsActiveSlot(const std::array<CObjectId, CCountry::kActiveMissionSlots>& slots, const CObjectId& id) {
  return !id.IsNull() && std::find(slots.begin(), slots.end(), id) != slots.end();
}

}  // namespace

int CCountry::OnRequestNewMission(CQZEvent& event) {
  if (!IsHost()) return kNotConsumed;
  const CRequestMissionBody* body = BodyOf<CRequestMissionBody>(event);
  const auto offer = GetCountryHooks().offerMission;
  if (!body || !offer) return kConsumed;
  auto made = std::make_unique<CPayloadEvent<CNewMissionBody>>(CQZEVT_UNNAMED_191, CountryId(countryId_));
  CNewMissionBody& out = made->Body();
  if (!offer(*this, body->kind, out.mission, out.values, out.kind, out.date.date)) return kConsumed;
  PostEventEverywhereNow(std::move(made));
  return kConsumed;
}

int CCountry::OnNewMission(CQZEvent& event) {
  const CNewMissionBody* body = BodyOf<CNewMissionBody>(event);
  const CountryHooks& hooks = GetCountryHooks();
  if (!body || !hooks.createMission) return kConsumed;
  // The factory takes the values in the order the mission keeps them.
  const std::array<u32, 4> values = {body->values[3], body->values[2], body->values[0], body->values[1]};
  if (!hooks.createMission(*this, body->mission, body->kind, body->date.date, values)) return kConsumed;
  if (hooks.missionKind) {
    // The replaced offers go with their ids: left registered, every month's
    // new offer would keep an old one alive for the rest of the game.
    std::erase_if(missions, [&](const CObjectId& id) {
      if (id == body->mission || hooks.missionKind(id) != static_cast<i32>(body->kind)) return false;
      if (!IsActiveSlot(activeMissions, id)) delete FindMission(id);
      return true;
    });
  }
  if (std::find(missions.begin(), missions.end(), body->mission) == missions.end()) missions.push_back(body->mission);
  return kConsumed;
}

int CCountry::OnMissionActivated(CQZEvent& event) {
  const CMissionActivatedBody* body = BodyOf<CMissionActivatedBody>(event);
  CCountryMission* mission = body ? FindMission(body->mission) : nullptr;
  if (!mission || std::find(missions.begin(), missions.end(), body->mission) == missions.end()) return kConsumed;
  const CGameDate duration = mission->GetDeadline();
  if (!AddActiveMission(body->mission)) return kConsumed;
  CGameDate deadline = CurrentGameDate();
  deadline.AddDuration(duration);
  mission->SetDeadline(deadline);
  // The host chose it for this machine's player, who did not take it himself.
  if (!IsHost() && IsLocalPlayer()) {
    if (body->mission != missionTakenByPlayer) PostNewMissionMessage(*this, *mission);
    missionTakenByPlayer = kNullId;
  }
  return kConsumed;
}

// Met or failed: the points, the slot freed, a successor asked for on the
// host, the mission gone. An outcome for a mission no longer active (a
// second copy of the event, one for another country) changes nothing.
void CCountry::EndMission(const CQZEvent& event, bool met) {
  const CMissionOutcomeBody* body = BodyOf<CMissionOutcomeBody>(event);
  if (!body || !IsActiveSlot(activeMissions, body->mission)) return;
  CCountryMission* mission = FindMission(body->mission);
  if (!mission) return;
  const u32 kind = mission->GetKind();
  const f32 points = static_cast<f32>(met ? mission->GetReward() : -mission->GetPenalty());
  baseVictoryPoints.Add(kVpMission, points);
  RemoveActiveMission(body->mission);
  if (IsHost()) RequestNewMission(kind);
  delete mission;
}

int CCountry::OnMissionCompleted(CQZEvent& event) {
  EndMission(event, true);
  return kConsumed;
}

int CCountry::OnMissionFailed(CQZEvent& event) {
  EndMission(event, false);
  return kConsumed;
}

}  // namespace qz
