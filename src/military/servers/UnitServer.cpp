#include "military/servers/UnitServer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/time/ClockEvents.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "military/paths/PathCosts.h"
#include "military/paths/PathPolicies.h"
#include "military/servers/UnitRequests.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitHooks.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/PathSearch.h"

namespace qz {
namespace {

std::unique_ptr<CUnitServer>& CurrentUnitServer() {
  static std::unique_ptr<CUnitServer> server;
  return server;
}

// Galleys keep to the coast; out of sight of land they founder, except in
// the sheltered northern and Mediterranean waters.
constexpr i32 kGalleyLossPercent = 20;
constexpr bool IsShelteredSeaRegion(i32 region) { return region == 40 || region == 43 || region == 44; }
constexpr int kAssaultKind = 5;

int CombatKindOf(const CNamedObject* combat) {
  auto kind = GetUnitHooks().combatKind;
  return kind ? kind(combat) : 1;
}

// The attacking side of the combat the unit is in (the battle before the
// siege).
bool AttacksInCombat(const CUnit& unit) {
  return unit.GetBattle() ? unit.battleAttacker != 0 : unit.siegeAttacker != 0;
}

void RouteUnitIdEvent(u32 type, const CObjectId& receiver, const CObjectId& unit) {
  auto event = std::make_unique<CUnitEvent<CUnitIdBody>>(type, receiver);
  event->Body().unit = unit;
  RouteEventEverywhereNow(std::move(event));
}

void RouteToNativesServer(u32 type, u32 provinceId) {
  auto event = std::make_unique<CUnitEvent<CUnitWordBody>>(type, CObjectId{IdKind::kHostManager, 8});
  event->Body().word = provinceId;
  RouteNow(std::move(event));
}

// The province a land unit aboard a fleet sets out from: the end of its
// fleet's path, or where the fleet is.
u32 CarrierStart(const CLandUnit& army) {
  const CNavalUnit* fleet = army.carrier;
  if (!fleet) return 0;
  return fleet->Path().empty() ? fleet->GetLocation() : fleet->Path().back();
}

bool IsComputerCountry(const CCountry* country) {
  return country && GetControllerType(country->GetCountryId()) == kControllerComputer;
}

void DeleteUnitEverywhere(CUnit& unit) { RouteUnitIdEvent(CQZEVT_UNITDELETE, CountryId(unit.GetOwnerId()), unit.GetId()); }

}  // namespace

void ShareMonthlyMorale(CUnit& unit) {
  // As the other machines' handler of the message does, a defender's siege
  // takes its side's morale again.
  if (unit.GetSiege() && unit.siegeAttacker == 0) {
    if (const auto refresh = GetUnitHooks().refreshSiegeMorale) refresh(unit.GetSiege());
  }
  auto event = std::make_unique<CUnitEvent<CUnitWordBody>>(CQZEVT_SET_RETREAT_MORALE, unit.GetId());
  event->Body().word = std::bit_cast<u32>(unit.morale);
  RouteEventRemoteNow(std::move(event));
}

UnitServerSeams& GetUnitServerSeams() {
  static UnitServerSeams seams;
  return seams;
}

CUnit* GetUnitById(const CObjectId& id) {
  CUnit* unit = UnitFromId(id);
  if (!unit || unit->deleted || unit->development) return nullptr;
  return unit;
}

std::vector<u32> PathAsOrdered(const CUnit& unit) {
  std::vector<u32> path = unit.Path();
  GetScheduler().ForEachDueNow([&](const CQZEvent& event) {
    if (!(event.GetBody()->receiver == unit.GetId())) return;
    switch (event.GetType()) {
      case CQZEVT_UNITMOVEPATH: {
        const auto* steps = dynamic_cast<const CMovePathEvent*>(&event);
        if (!steps) return;
        if (steps->GetFlag() != 0) path.clear();
        for (u32 i = 0; i < steps->GetStepCount(); ++i) {
          if (IsMapProvince(steps->GetStep(i))) path.push_back(steps->GetStep(i));
        }
        return;
      }
      case CQZEVT_UNITMOVE: {
        const auto* move = BodyOf<CUnitMoveBody>(event);
        if (move && !path.empty() && path.front() == move->province) path.erase(path.begin());
        return;
      }
      case CQZEVT_UNITMOVECANCEL:
      case CQZEVT_SET_IN_PROVINCE: path.clear(); return;
      default: return;
    }
  });
  return path;
}

void CancelPendingStep(CUnit& unit) {
  const CQZEvent* pending = unit.pendingStep;
  if (!pending) return;
  unit.pendingStep = nullptr;
  // The pointer is compared, never followed: the step may already be gone.
  GetScheduler().CancelMatchingEvents(CQZEVT_UNNAMED_57, kUnitServerId,
                                      [pending](CQZEvent& event) { return &event == pending; });
}

// --- events -------------------------------------------------------------------------------

int CUnitServer::OnEvent(CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_TIMER_MONTH:
      // The month's attrition, looting and morale are queued behind the
      // month rather than sent from inside it: the other machines receive
      // them after their own month, and the host must take them at the
      // same point.
      if (event.GetBody()->receiver == kUnitServerId) {
        MonthlyPass();
      } else {
        auto pass = std::make_unique<CDateChangeEvent>(CQZEVT_TIMER_MONTH, CurrentGameDate());
        pass->GetBody()->receiver = kUnitServerId;
        PostEventNow(std::move(pass));
      }
      return 0;
    case CQZEVT_UNITMOVE_ADD_DEST: {
      const auto* body = BodyOf<CAddDestinationBody>(event);
      CUnit* unit = body ? GetUnitById(body->unit) : nullptr;
      if (unit && IsMapProvince(body->province)) AddDestination(*unit, body->province, body->flag != 0 ? 1 : 0);
      return 0;
    }
    case CQZEVT_GOTO_FRIENDLY_PROVINCE: {
      const auto* body = BodyOf<CUnitIdBody>(event);
      if (CUnit* unit = body ? GetUnitById(body->unit) : nullptr) GotoFriendlyProvince(*unit);
      return 0;
    }
    case CQZEVT_UNNAMED_57: MoveStep(event); return 0;
    default: return 0;
  }
}

// --- orders -------------------------------------------------------------------------------

bool CUnitServer::AddDestination(CUnit& unit, u32 target, u8 flag) {
  if (!IsMapProvince(target)) return false;
  // The orders of a day may all wait for its end: each is laid on the path
  // the earlier ones gave, not on the one the unit still has.
  const std::vector<u32> ordered = PathAsOrdered(unit);
  if (flag == 1 && target == unit.GetLocation() && !ordered.empty()) {
    CancelMove(unit);
    return true;
  }
  CNamedObject* combat = unit.GetCombat();
  if (combat && CombatKindOf(combat) == kAssaultKind) return false;
  if (combat && !unit.IsCoveringSiege() && !unit.IsBesieging()) {
    if (auto retreat = GetUnitServerSeams().orderRetreat) retreat(combat, AttacksInCombat(unit), target);
    return true;
  }
  CLandUnit* army = unit.AsLandUnit();
  if (CNavalUnit* fleet = unit.AsNavalUnit()) {
    std::vector<CUnit*> aboard;
    fleet->Cargo().Each([&aboard](CUnit* cargo) { aboard.push_back(cargo); });
    for (CUnit* cargo : aboard) CancelMove(*cargo);
  } else if (army) {
    const CProvince& goal = GetProvince(target);
    if (goal.IsSea()) {
      CUnitStack there(goal.units.get());
      if (!goal.IsSeaNextToLand() || !there.HasFleetWithRoom(*army)) return false;
    }
    if (army->GetLocation() == 0 && !army->CanMoveTo(target)) return false;
  }

  u32 start = (!ordered.empty() && flag == 0) ? ordered.back() : unit.GetLocation();
  if (army && army->GetLocation() == 0) start = CarrierStart(*army);
  static const CLandPathPolicy kLandPolicy;
  static const CSeaPathPolicy kSeaPolicy;
  CPathSearch search(army ? static_cast<const CPathPolicy&>(kLandPolicy) : kSeaPolicy);
  if (!search.FindPath(&unit, start, target) || search.Path().empty()) return false;
  const std::vector<u32>& found = search.Path();

  const bool wasIdle = ordered.empty();
  const bool newFirstStep = flag == 1 && !wasIdle && found.front() != ordered.front();
  if (newFirstStep) CancelPendingStep(unit);

  std::vector<u16> steps(found.begin(), found.end());
  const u32 firstStep = found.front();
  // The step is taken on a later day, when the path has reached the unit
  // whether it was routed at once or held for the day's end. It is armed
  // first, so that a path reaching the unit finds its step due.
  if (wasIdle || newFirstStep) ScheduleStep(unit, unit.GetLocation(), firstStep);
  RouteEventEverywhereNow(std::make_unique<CMovePathEvent>(unit.GetId(), flag, steps));
  if (combat) {
    if (auto leave = GetUnitServerSeams().leaveCombat) leave(combat, unit, AttacksInCombat(unit));
  }
  return true;
}

void CUnitServer::ScheduleStep(CUnit& unit, u32 from, u32 to) {
  if (from == 0) {
    const CLandUnit* army = unit.AsLandUnit();
    from = army && army->carrier ? army->carrier->GetLocation() : 0;
  }
  const i32 days = std::max(1, GetMoveTime(&unit, from, to));
  const CGameDate today = CurrentGameDate();
  unit.stepStart = today;
  unit.stepDue = today;
  unit.stepDue.AddDays(days);
  CancelPendingStep(unit);
  auto step = std::make_unique<CUnitEvent<CMoveStepBody>>(CQZEVT_UNNAMED_57, kUnitServerId);
  step->Body().unit = unit.GetId();
  step->Body().province = static_cast<u16>(to);
  unit.pendingStep = step.get();
  PostEventAt(std::move(step), unit.stepDue);
}

void CUnitServer::CancelMove(CUnit& unit) {
  if (unit.retreating) {
    // A refuge the order cannot reach (a fleet there that is not the army's
    // to board, no road) leaves the army nowhere to go, as no refuge does:
    // kept, it would stand on a path no step will ever take.
    const u32 refuge = unit.FindRetreatProvince();
    if (refuge == 0 || !AddDestination(unit, refuge, 1)) DeleteUnitEverywhere(unit);
    return;
  }
  if (PathAsOrdered(unit).empty()) return;
  RouteUnitIdEvent(CQZEVT_UNITMOVECANCEL, unit.GetId(), unit.GetId());
}

void CUnitServer::GotoFriendlyProvince(CUnit& unit) {
  if (unit.CanEnterProvince(unit.GetLocation())) return;
  const CCountry* owner = unit.GetOwner();
  const u32 capital = owner && owner->capital > 0 ? static_cast<u32>(owner->capital) : 0u;
  if (!IsMapProvince(capital)) return;
  auto event = std::make_unique<CUnitEvent<CUnitWordBody>>(CQZEVT_SET_IN_PROVINCE, unit.GetId());
  event->Body().word = capital;
  RouteNow(std::move(event));
}

// --- steps --------------------------------------------------------------------------------

void CUnitServer::MoveStep(CQZEvent& event) {
  const auto* body = BodyOf<CMoveStepBody>(event);
  CUnit* unit = body ? GetUnitById(body->unit) : nullptr;
  if (!unit) return;
  // Only the step the unit is waiting for moves it.
  if (unit->pendingStep != &event) return;
  unit->pendingStep = nullptr;
  const u32 p = body->province;
  if (!IsMapProvince(p) || unit->Path().empty() || unit->Path().front() != p) return;
  const CProvince& province = GetProvince(p);

  if (!unit->CanEnterProvince(p)) {
    const CCountry* owner = province.GetOwner();
    if (owner && !province.IsKnownBy(unit->GetOwnerId())) {
      auto discover = std::make_unique<CUnitEvent<CUnitWordBody>>(CQZEVT_DISCOVERPROVINCE, CountryId(unit->GetOwnerId()));
      discover->Body().word = p;
      PostEventEverywhereNow(std::move(discover));
    }
    CancelMove(*unit);
    return;
  }
  if (unit->Path().size() >= 2) ScheduleStep(*unit, p, unit->Path()[1]);

  CLandUnit* army = unit->AsLandUnit();
  if (army && province.IsSea()) {
    CUnitStack there(GetProvince(p).units.get());
    if (there.HasFleetWithRoom(*army)) {
      BoardFleets(p, *army);
    } else {
      CancelMove(*army);
    }
    return;
  }
  if (army && army->GetLocation() == 0) {
    CNavalUnit* carrier = army->carrier;
    if (!carrier || !carrier->CanLandIn(p)) {
      CancelMove(*army);
      return;
    }
    MoveInto(*army, p, carrier->GetId());
  } else {
    if (unit->IsNaval()) LoseGalleysOffShore(*unit, p);
    MoveInto(*unit, p, kNullId);
  }
  if (army) {
    RouteToNativesServer(CQZEVT_REQUEST_CONQUISTADOR_TEST, p);
    RouteToNativesServer(CQZEVT_REQUEST_PERHAPS_NATIVE_ATTACK, p);
  }
}

void CUnitServer::MoveInto(CUnit& unit, u32 provinceId, const CObjectId& fleet) {
  auto move = std::make_unique<CUnitEvent<CUnitMoveBody>>(CQZEVT_UNITMOVE, unit.GetId());
  move->Body().province = static_cast<u16>(provinceId);
  move->Body().fleet = fleet;
  RouteEventEverywhereNow(std::move(move));
}

void CUnitServer::LoseGalleysOffShore(CUnit& unit, u32 provinceId) {
  const CNavalUnit* fleet = unit.AsNavalUnit();
  const CProvince& p = GetProvince(provinceId);
  if (!fleet || fleet->galleys <= 0.0f || p.port || p.IsSeaNextToLand() || IsShelteredSeaRegion(p.region)) return;
  const i32 galleys = static_cast<i32>(std::ceil(fleet->galleys));
  i32 lost = 0;
  for (i32 i = 0; i < galleys; ++i) {
    if (LocalRoll() % 100 < kGalleyLossPercent) ++lost;
  }
  if (lost > 0) unit.PostSizeLosses(0.0f, static_cast<f32>(lost), 0.0f, 0);
}

void CUnitServer::BoardFleets(u32 seaProvinceId, CLandUnit& first) {
  if (!IsMapProvince(seaProvinceId)) return;
  const CCountry* owner = first.GetOwner();
  const CAIAgent* agent = first.GetAgent();
  CLandUnit* army = &first;
  for (int pass = 0; pass < kBoardingPasses && army; ++pass) {
    CNavalUnit* roomiest = nullptr;
    i32 room = 0;
    GetProvince(seaProvinceId).units->Each([&](CUnit* unit) {
      CNavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr;
      if (!fleet || fleet->GetOwner() != owner || fleet->GetAgent() != agent) return;
      const i32 free = fleet->GetFreeCapacity();
      if (!roomiest || free > room) {
        roomiest = fleet;
        room = free;
      }
    });
    if (!roomiest || room < 1) return;
    const i32 need = RegimentsOf(army->infantry, army->cavalry, army->artillery);
    if (need <= room) {
      MoveInto(*army, seaProvinceId, roomiest->GetId());
      return;
    }
    const i32 infantry = static_cast<i32>(std::ceil(army->infantry));
    const i32 cavalry = static_cast<i32>(std::ceil(army->cavalry));
    const i32 artillery = static_cast<i32>(std::ceil(army->artillery));
    const i32 keptInfantry = std::min(room * 1000, infantry);
    const i32 r1 = (keptInfantry + 999) / 1000;
    const i32 keptCavalry = std::min((room - r1) * 1000, cavalry);
    const i32 r2 = (keptCavalry + 999) / 1000;
    const i32 keptArtillery = std::min((room - r1 - r2) * 10, artillery);
    CLandUnit* rest = SplitArmyKeeping(*army, keptInfantry, keptCavalry, keptArtillery);
    MoveInto(*army, seaProvinceId, roomiest->GetId());
    army = rest;
  }
}

// --- the month ----------------------------------------------------------------------------

void CUnitServer::ApplyAttritionLosses(CUnit& unit, f32 men) {
  unit.PostLosses(men, 0);
  if (auto judge = GetUnitServerSeams().applyAttrition) judge(unit);
}

void CUnitServer::MonthlyPass() {
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    if (GetCountry(id)) MonthlyPassFor(id);
  }
}

void CUnitServer::MonthlyPassFor(u32 countryId) {
  CCountry& country = *GetCountry(countryId);
  const bool computer = IsComputerCountry(&country);
  country.units.SetBusy(true);
  country.units.Each([&](CNamedObject* object) {
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (!unit || unit->deleted) return;
    if (unit->retreating && unit->Path().empty() && !unit->IsFighting()) {
      DeleteUnitEverywhere(*unit);
      return;
    }
    const CLandUnit* army = unit->AsLandUnit();
    const bool atSea = unit->IsNaval() || (army && army->GetLocation() == 0);
    if (!(computer && atSea)) {
      if (const f32 loss = unit->GetAttritionLosses(); loss > 0.0f) ApplyAttritionLosses(*unit, loss);
    }
    if (unit->finishIgnored) return;
    if (unit->IsFighting() && !unit->IsCoveringSiege() && !unit->IsBesieging()) return;
    if (unit->RecoverMorale()) ShareMonthlyMorale(*unit);
  });
  country.units.SetBusy(false);
  country.units.PurgeRemoved();
  if (auto besieged = GetUnitServerSeams().recoverBesiegedMorale) besieged(countryId);
}

// --- the game's server --------------------------------------------------------------------

void KeepPathStepped(CUnit& unit) {
  if (!IsHost() || unit.Path().empty() || unit.pendingStep) return;
  if (unit.IsFighting()) {
    RouteUnitIdEvent(CQZEVT_UNITMOVECANCEL, unit.GetId(), unit.GetId());
    return;
  }
  CUnitServer::ScheduleStep(unit, unit.GetLocation(), unit.Path().front());
}

CUnitServer* UnitServer() { return CurrentUnitServer().get(); }

void CreateUnitServer() { CurrentUnitServer() = std::make_unique<CUnitServer>(); }

void DestroyUnitServer() { CurrentUnitServer().reset(); }

int OfferToUnitServer(CQZEvent& event) {
  CUnitServer* server = UnitServer();
  return server && IsHost() ? server->OnEvent(event) : 0;
}

}  // namespace qz
