// Missions offered: the host asks the mission table for a mission of a
// kind, and every machine makes the one it found and lists it in place of
// those of the same kind. The mission table and the missions themselves
// come through the country's hooks; unset, no mission is offered or made.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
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
    std::erase_if(missions, [&](const CObjectId& id) {
      return id != body->mission && hooks.missionKind(id) == static_cast<i32>(body->kind);
    });
  }
  if (std::find(missions.begin(), missions.end(), body->mission) == missions.end()) missions.push_back(body->mission);
  return kConsumed;
}

}  // namespace qz
