// The unit orders a country sends to every host-side manager, queued as due
// now everywhere so that each machine sees the order in the same pass, and
// the cancellation of a construction.
#include <array>
#include <cmath>
#include <span>

#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/requests/CountryRequestsApi.h"
#include "country/requests/RequestBodies.h"
#include "country/requests/RequestPosting.h"

namespace qz {

using requests::NewRequest;

namespace {

void PostUnitOrder(u32 type, const CObjectId& unit) {
  auto event = NewRequest<CObjectOrderBody>(type, kUnitRequestsId);
  event->Body().object = unit;
  PostEventEverywhereNow(std::move(event));
}

}  // namespace

void CCountry::RequestDisbandUnit(CNamedObject& unit) {
  const CountryHooks& hooks = GetCountryHooks();
  u32 owner = 0;
  CObjectId id;
  CGameDate date;
  bool army = false;
  f32 infantry = 0;
  if (!hooks.unitRevoltFacts || !hooks.unitRevoltFacts(&unit, owner, id, date, army, infantry)) return;
  if (hooks.ledByHistoricalLeader && hooks.ledByHistoricalLeader(&unit)) {
    std::array<f32, 6> arms{};
    if (hooks.unitArmSizes) hooks.unitArmSizes(&unit, arms);
    auto up = [&](u32 arm) { return std::ceil(arms[arm]); };
    const f32 losses = army ? up(kInfantry) + up(kCavalry) + 1000.0f * up(kArtillery) - 1000.0f
                            : up(kWarships) + up(kGalleys) + up(kTransports) - 1.0f;
    if (losses > 0.0f && hooks.postUnitLosses) hooks.postUnitLosses(&unit, losses, kLossDisband);
    return;
  }
  PostUnitOrder(CQZEVT_REQUEST_DISBAND_UNIT, id);
}

void CCountry::RequestSplitArmy(const CObjectId& unit) { PostUnitOrder(CQZEVT_REQUEST_SPLIT_ARMY, unit); }
void CCountry::RequestCreateDetachment(const CObjectId& unit) { PostUnitOrder(CQZEVT_REQUEST_CREATE_DETACHMENT, unit); }
void CCountry::RequestCreateWarshipsDetachment(const CObjectId& unit) {
  PostUnitOrder(CQZEVT_REQUEST_CREATE_WARSHIPS_DETACHMENT, unit);
}
void CCountry::RequestDetachSiegeForce(const CObjectId& unit) { PostUnitOrder(CQZEVT_REQUEST_DETACH_SIEGE_FORCE, unit); }
void CCountry::RequestDetachCoverForce(const CObjectId& unit) { PostUnitOrder(CQZEVT_REQUEST_DETACH_COVER_FORCE, unit); }

void CCountry::OrderAssault(std::span<const CObjectId> units) {
  const auto siegeOf = GetCountryHooks().besiegedSiege;
  if (!siegeOf) return;
  for (const CObjectId& unit : units) {
    u32 kind = 0;
    CObjectId siege;
    if (!siegeOf(unit, kind, siege)) continue;
    auto event = NewRequest<CAssaultRequestBody>(CQZEVT_SIEGE_ASSAULT, kCombatServerId);
    event->Body().kind = kind;
    event->Body().combat = siege;
    event->Body().date.date = CurrentGameDate();
    PostEventHostOrRemoteNow(std::move(event));
  }
}

void CCountry::RequestCancelConstruction(const CObjectId& construction) {
  auto event = NewRequest<CObjectOrderBody>(CQZEVT_REQUEST_CANCEL_CONSTRUCTION, kUnitRequestsId);
  event->Body().object = construction;
  RouteEventEverywhereNow(std::move(event));
}

void CCountry::RequestNativeAttack(u32 provinceId) {
  auto event = NewRequest<CSimpleBody>(CQZEVT_REQUEST_NATIVE_ATTACK, kNativesHostId);
  event->Body().value = provinceId;
  PostEventHostOrRemoteNow(std::move(event));
}

void RequestMergeUnits(std::span<const CObjectId> units) {
  if (units.size() < 2) return;
  for (std::size_t i = 1; i < units.size(); ++i) {
    auto event = NewRequest<CMergeUnitsBody>(CQZEVT_REQUEST_MERGE, kUnitRequestsId);
    event->Body().kept = units[0];
    event->Body().merged = units[i];
    RouteEventHostOrRemoteNow(std::move(event));
  }
}

bool IsHostForCountry(u32) { return IsHost(); }

}  // namespace qz
