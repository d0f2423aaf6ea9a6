#include "military/servers/UnitRequests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/requests/RequestBodies.h"
#include "game/HostRequestDispatcher.h"
#include "military/servers/UnitServer.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitEventBodies.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"

namespace qz {
namespace {

// Rounds of the overload fix before what still does not fit is lost.
constexpr int kOverloadRounds = 8;
constexpr i32 kSiegeForcePerLevel = 6000;
constexpr i32 kCoverForcePerLevel = 3000;

void FixAfterMove(CNavalUnit& a, const CObjectId& b);

// A strength rounded up to whole men or ships.
i32 Whole(f32 value) { return value > 0.0f ? static_cast<i32>(std::ceil(value)) : 0; }
i32 CeilDiv(i32 n, i32 by) { return n > 0 ? (n + by - 1) / by : 0; }
u32 Part(i32 n, f64 share) { return n > 0 ? static_cast<u32>(static_cast<f64>(n) * share) : 0u; }

// A unit that exists and fights in no battle or siege.
CUnit* FreeUnit(const CObjectId& id) {
  CUnit* unit = GetUnitById(id);
  return unit && !unit->IsFighting() ? unit : nullptr;
}

// The first listed leader that does not command, when two or more serve.
CObjectId SecondLeader(CUnit& unit) {
  if (unit.Leaders().size() < 2) return kNullId;
  const CLeader* commander = unit.GetCommander();
  for (CLeader* leader : unit.Leaders()) {
    if (leader != commander) return leader->IdHolder().GetId();
  }
  return kNullId;
}

CObjectId Owner(const CUnit& unit) { return CountryId(unit.GetOwnerId()); }

void IssueTransferFor(const CObjectId& receiver, u32 type, const CUnit& from, const CObjectId& to, u32 amount) {
  auto event = std::make_unique<CUnitEvent<CTransferBody>>(type, receiver);
  event->Body().source = from.GetId();
  event->Body().target = to;
  event->Body().amount = amount;
  RouteEventEverywhereNow(std::move(event));
}

void IssueTransfer(u32 type, const CUnit& from, const CObjectId& to, u32 amount) {
  IssueTransferFor(Owner(from), type, from, to, amount);
}

// The new unit's creation: an army or a fleet like `from`, where it stands,
// today, under the second leader, with nothing in it yet.
template <class TBody>
void IssueCreateAs(u32 type, CObjectId TBody::*unitField, const CUnit& from, const CObjectId& id,
                   const CObjectId& leader) {
  auto event = std::make_unique<CPayloadEvent<TBody>>(type, Owner(from));
  TBody& body = event->Body();
  body.province = from.GetLocation();
  body.date.date = CurrentGameDate();
  body.*unitField = id;
  body.construction = NewObjectId();
  body.leader = leader;
  RouteEventEverywhereNow(std::move(event));
}

void IssueCreate(const CUnit& from, const CObjectId& id, const CObjectId& leader) {
  if (from.IsNaval()) {
    IssueCreateAs(CQZEVT_CREATE_FLEET, &CFleetBody::fleet, from, id, leader);
  } else {
    IssueCreateAs(CQZEVT_CREATE_ARMY, &CArmyBody::army, from, id, leader);
  }
}

// The three arms in the order of their transfers: infantry, cavalry,
// artillery; warships, galleys, transports.
constexpr std::array<u32, 3> kArmyTransfers = {CQZEVT_TRANSFER_INFANTRY, CQZEVT_TRANSFER_CAVALRY,
                                               CQZEVT_TRANSFER_ARTILLERY};
constexpr std::array<u32, 3> kFleetTransfers = {CQZEVT_TRANSFER_WARSHIPS, CQZEVT_TRANSFER_GALLEYS,
                                                CQZEVT_TRANSFER_TRANSPORTS};

std::array<i32, 3> WholeArms(const CUnit& unit) {
  if (const CLandUnit* army = unit.AsLandUnit()) return {Whole(army->infantry), Whole(army->cavalry), Whole(army->artillery)};
  if (const CNavalUnit* fleet = unit.AsNavalUnit()) {
    return {Whole(fleet->warships), Whole(fleet->galleys), Whole(fleet->transports)};
  }
  return {};
}

// A new unit beside this one takes the amounts of the first `arms` arms (in
// transfer order) and the second leader; its id.
CObjectId SplitOff(CUnit& unit, const std::array<u32, 3>& amounts, std::size_t arms = 3) {
  const CObjectId id = NewObjectId();
  const CObjectId leader = SecondLeader(unit);
  IssueCreate(unit, id, leader);
  const std::array<u32, 3>& types = unit.IsNaval() ? kFleetTransfers : kArmyTransfers;
  for (std::size_t i = 0; i < arms; ++i) IssueTransfer(types[i], unit, id, amounts[i]);
  TransferOneLeader(unit, id, leader);
  return id;
}

std::array<u32, 3> Shares(const CUnit& unit, f64 share) {
  const std::array<i32, 3> whole = WholeArms(unit);
  return {Part(whole[0], share), Part(whole[1], share), Part(whole[2], share)};
}

std::array<u32, 3> Above(const CUnit& unit, const std::array<i32, 3>& keep) {
  const std::array<i32, 3> whole = WholeArms(unit);
  std::array<u32, 3> moved{};
  for (std::size_t i = 0; i < 3; ++i) moved[i] = static_cast<u32>(std::max(0, whole[i] - keep[i]));
  return moved;
}

void SplitArmy(CLandUnit& army, f64 share) { SplitOff(army, Shares(army, share)); }

// The fleet that gave ships may carry more than it can hold; what does not
// fit goes to the new fleet, or, should that not have come into being, is
// lost from the armies aboard.
void SplitFleet(CNavalUnit& fleet, f64 share) { FixAfterMove(fleet, SplitOff(fleet, Shares(fleet, share))); }

void LandDetachment(CLandUnit& army) {
  const std::array<i32, 3> whole = WholeArms(army);
  SplitOff(army, {static_cast<u32>(std::min(whole[0] / 4, 4000)), static_cast<u32>(std::min(whole[1] / 10, 1000)), 0}, 2);
}

i32 WholeMen(const CLandUnit& army) { return Whole(army.infantry) + Whole(army.cavalry) + Whole(army.artillery); }

// Splits off the force a siege (or its cover) needs, at so many men a level
// of the fortress.
void DetachForce(CUnit& unit, i32 menPerLevel) {
  CLandUnit* army = unit.AsLandUnit();
  if (!army || !IsMapProvince(army->GetLocation())) return;
  const CCity* city = GetProvince(army->GetLocation()).city;
  const i32 level = city ? static_cast<i32>(city->fortress.GetLevel()) : 0;
  const i32 force = menPerLevel * level;
  const i32 total = WholeMen(*army);
  if (force <= 0 || total < force) return;
  SplitArmy(*army, static_cast<f64>(force) / static_cast<f64>(total));
}

void DisbandUnit(const CUnit& unit) {
  auto event = std::make_unique<CUnitEvent<CUnitIdBody>>(CQZEVT_DISBAND_UNIT, Owner(unit));
  event->Body().unit = unit.GetId();
  RouteEventEverywhereNow(std::move(event));
}

// Two distinct units of one owner, one kind and one place.
bool ArePartners(const CUnit* a, const CUnit* b) {
  return a && b && a != b && a->GetOwner() == b->GetOwner() && a->IsNaval() == b->IsNaval() &&
         a->GetLocation() == b->GetLocation();
}

void Merge(CUnit& source, CUnit& target) {
  const std::array<i32, 3> whole = WholeArms(source);
  const std::array<u32, 3>& types = source.IsNaval() ? kFleetTransfers : kArmyTransfers;
  for (std::size_t i = 0; i < 3; ++i) IssueTransfer(types[i], source, target.GetId(), static_cast<u32>(whole[i]));
  if (source.IsNaval()) IssueTransfer(CQZEVT_TRANSFER_ALL_ARMIES, source, target.GetId(), 0);
  IssueTransfer(CQZEVT_TRANSFER_ALL_LEADERS, source, target.GetId(), 0);
  DisbandUnit(source);
}

void CancelConstruction(const CObjectId& id) {
  const CObjectIdHolder* holder = FindObjectById(id);
  const auto* construction = holder ? dynamic_cast<const CConstruction*>(holder->GetOwner()) : nullptr;
  if (!construction) return;
  auto event = std::make_unique<CUnitEvent<CUnitIdBody>>(CQZEVT_CANCEL_CONSTRUCTION, CountryId(construction->country));
  event->Body().unit = id;
  RouteEventEverywhereNow(std::move(event));
}

std::vector<CLandUnit*> ArmiesAboard(const CNavalUnit& fleet) {
  std::vector<CLandUnit*> armies;
  fleet.Cargo().Each([&armies](CUnit* unit) {
    if (CLandUnit* army = unit ? unit->AsLandUnit() : nullptr) armies.push_back(army);
  });
  return armies;
}

bool HasRoom(const CNavalUnit& fleet) { return WholeCapacity(fleet) > WholeCargo(fleet); }

// While the host's decisions wait for the day's end (in a network game, or
// while a date is taken), what it issues is applied only after the event
// being handled, in the order it was issued.
bool DecisionsWait() { return HostDecisionsHeld() || GetScheduler().DefersHostDecisions(); }

// The overload fix of A with B asked of the host's managers. Routed
// everywhere it waits, as the decisions do, behind what was issued before
// it; the other machines' managers do not act on it.
void AskFixAgain(const CUnit& a, const CObjectId& b) {
  auto again = std::make_unique<CPayloadEvent<CUnitRequestBody>>(
      CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX, CObjectId{IdKind::kHostManager, host_manager::kAll});
  again->Body().first = a.GetId();
  again->Body().second = b;
  if (DecisionsWait()) {
    RouteEventEverywhereNow(std::move(again));
  } else {
    RouteNow(std::move(again));
  }
}

// The fix after ships were moved from A to B: at once when what moved them
// has been applied, or else once it has been.
void FixAfterMove(CNavalUnit& a, const CObjectId& b) {
  if (DecisionsWait()) {
    AskFixAgain(a, b);
    return;
  }
  FixFleetOverload(a, UnitFromId(b));
}

// The excess share of every army aboard A moves into the first army aboard
// B; B carrying none, an empty one is made there first and the fix asked
// for again, once that army exists.
void MoveExcessInto(CNavalUnit& a, CNavalUnit& b) {
  const std::vector<CLandUnit*> targets = ArmiesAboard(b);
  if (targets.empty()) {
    auto create = std::make_unique<CPayloadEvent<CNewArmyOnFleetBody>>(CQZEVT_CREATE_ARMY_ON_FLEET, Owner(b));
    create->Body().army = NewObjectId();
    create->Body().fleet = b.GetId();
    create->Body().secondId = NewObjectId();
    RouteEventEverywhereNow(std::move(create));
    if (!DecisionsWait() && ArmiesAboard(b).empty()) {
      DebugTrace("overload fix: no army came aboard fleet #%d\n", static_cast<int>(b.GetId().id));
      return;
    }
    AskFixAgain(a, b.GetId());
    return;
  }
  const i32 cargo = WholeCargo(a);
  const f64 share = cargo > 0 ? static_cast<f64>(cargo - WholeCapacity(a)) / cargo : 1.0;
  const CObjectId target = targets.front()->GetId();
  for (CLandUnit* army : ArmiesAboard(a)) {
    const std::array<u32, 3> moved = Shares(*army, share);
    for (std::size_t i = 0; i < 3; ++i) IssueTransferFor(Owner(a), kArmyTransfers[i], *army, target, moved[i]);
  }
}

// The armies aboard lose the overloaded share of their men.
void LoseOverload(CNavalUnit& a) {
  const i32 cargo = WholeCargo(a);
  const f64 share = static_cast<f64>(cargo - WholeCapacity(a)) / cargo;
  for (CLandUnit* army : ArmiesAboard(a)) {
    CUnitServer::ApplyAttritionLosses(*army, static_cast<f32>(WholeRegiments(*army) * share * 1000.0));
  }
}

// After the rounds: the last armies aboard are lost outright until the
// rest fits.
void DropLastArmies(CNavalUnit& a) {
  i32 excess = WholeCargo(a) - WholeCapacity(a);
  std::vector<CLandUnit*> armies = ArmiesAboard(a);
  for (auto it = armies.rbegin(); it != armies.rend() && excess > 0; ++it) {
    excess -= WholeRegiments(**it);
    CUnitServer::ApplyAttritionLosses(**it, static_cast<f32>(WholeMen(**it)));
  }
}

// A new fleet beside this one with `amount` ships moved by the transfer
// type and the second leader; its id.
CObjectId DetachFleet(CNavalUnit& fleet, u32 transferType, i32 amount) {
  const CObjectId id = NewObjectId();
  const CObjectId leader = SecondLeader(fleet);
  IssueCreate(fleet, id, leader);
  IssueTransfer(transferType, fleet, id, static_cast<u32>(std::max(0, amount)));
  TransferOneLeader(fleet, id, leader);
  return id;
}

}  // namespace

i32 WholeRegiments(const CUnit& unit) {
  const CLandUnit* army = unit.AsLandUnit();
  if (!army) return 0;
  return CeilDiv(Whole(army->infantry), 1000) + CeilDiv(Whole(army->cavalry), 1000) + CeilDiv(Whole(army->artillery), 10);
}

i32 WholeCapacity(const CNavalUnit& fleet) {
  return Whole(fleet.warships) + Whole(fleet.galleys) + 2 * Whole(fleet.transports);
}

i32 WholeCargo(const CNavalUnit& fleet) {
  i32 regiments = 0;
  for (const CLandUnit* army : ArmiesAboard(fleet)) regiments += WholeRegiments(*army);
  return regiments;
}

void TransferOneLeader(CUnit& from, const CObjectId& to, const CObjectId& leader) {
  if (leader.IsNull()) return;
  auto event = std::make_unique<CPayloadEvent<COneLeaderTransferBody>>(CQZEVT_TRANSFER_ONE_LEADER, Owner(from));
  event->Body().from = from.GetId();
  event->Body().to = to;
  event->Body().leader = leader;
  RouteEventEverywhereNow(std::move(event));
}

CLandUnit* SplitArmyKeeping(CLandUnit& army, i32 keepInfantry, i32 keepCavalry, i32 keepArtillery) {
  CUnit* made = UnitFromId(SplitOff(army, Above(army, {keepInfantry, keepCavalry, keepArtillery})));
  return made ? made->AsLandUnit() : nullptr;
}

CNavalUnit* SplitFleetKeeping(CNavalUnit& fleet, i32 keepWarships, i32 keepGalleys, i32 keepTransports) {
  CUnit* made = UnitFromId(SplitOff(fleet, Above(fleet, {keepWarships, keepGalleys, keepTransports})));
  return made ? made->AsNavalUnit() : nullptr;
}

CNavalUnit* CreateDetachedFleet(CNavalUnit& fleet, u32 transferType, i32 amount) {
  CUnit* made = UnitFromId(DetachFleet(fleet, transferType, amount));
  return made ? made->AsNavalUnit() : nullptr;
}

bool CheckTransfer(u32 type, CUnit* from, CUnit* to, u32& amount) {
  if (!from || !to || from->IsFighting() || to->IsFighting()) return false;
  const auto allOrAmount = [&amount](i32 n, i64 limit) {
    if (static_cast<i64>(n) - static_cast<i64>(amount) < limit) amount = static_cast<u32>(n);
    return true;
  };
  const auto upTo = [&amount](i32 n) { return static_cast<i64>(amount) <= n; };
  const CLandUnit* army = from->AsLandUnit();
  const CNavalUnit* fleet = from->AsNavalUnit();
  switch (type) {
    case CQZEVT_REQUEST_TRANSFER_INFANTRY: return army && allOrAmount(Whole(army->infantry), 1000);
    case CQZEVT_REQUEST_TRANSFER_ARTILLERY: return army && allOrAmount(Whole(army->artillery), 10);
    case CQZEVT_REQUEST_TRANSFER_CAVALRY: return army && allOrAmount(Whole(army->cavalry), 1000);
    case CQZEVT_REQUEST_TRANSFER_WARSHIPS: return fleet && upTo(Whole(fleet->warships));
    case CQZEVT_REQUEST_TRANSFER_TRANSPORTS: return fleet && upTo(Whole(fleet->transports));
    case CQZEVT_REQUEST_TRANSFER_GALLEYS: return fleet && upTo(Whole(fleet->galleys));
    default: ReportCritical("%s", ""); return true;
  }
}

void ExecuteTransfer(u32 type, CUnit& from, CUnit& to, u32 amount) {
  IssueTransfer(type + 6, from, to.GetId(), amount);
  if (CNavalUnit* fleet = from.AsNavalUnit()) FixAfterMove(*fleet, to.GetId());
}

void FixFleetOverload(CUnit& aUnit, CUnit* bUnit) {
  CNavalUnit* a = aUnit.AsNavalUnit();
  if (!a) return;
  CNavalUnit* b = bUnit && bUnit != &aUnit ? bUnit->AsNavalUnit() : nullptr;
  for (int round = 0; round < kOverloadRounds; ++round) {
    if (WholeCapacity(*a) >= WholeCargo(*a)) return;
    if (b && HasRoom(*b)) {
      MoveExcessInto(*a, *b);
      return;
    }
    LoseOverload(*a);
    // Each round's losses are applied before the next round looks, unless
    // the host's decisions wait for the day's end (in a network game, or
    // while a date is taken): then the next round would see the same cargo
    // and take the same losses again, so one round is all that is judged.
    if (DecisionsWait()) return;
  }
  if (WholeCapacity(*a) < WholeCargo(*a)) DropLastArmies(*a);
}

int ExecuteUnitRequest(CQZEvent& event) {
  if (!IsHost()) return 0;
  const u32 type = event.GetType();
  const auto* order = BodyOf<CObjectOrderBody>(event);
  if (!order) return 0;
  switch (type) {
    case CQZEVT_REQUEST_SPLIT_ARMY:
    case CQZEVT_REQUEST_CREATE_DETACHMENT: {
      CUnit* unit = FreeUnit(order->object);
      if (!unit) return 0;
      const bool half = type == CQZEVT_REQUEST_SPLIT_ARMY;
      if (CLandUnit* army = unit->AsLandUnit()) {
        half ? SplitArmy(*army, 0.5) : LandDetachment(*army);
      } else if (CNavalUnit* fleet = unit->AsNavalUnit()) {
        SplitFleet(*fleet, half ? 0.5 : 0.25);
      }
      return 0;
    }
    case CQZEVT_REQUEST_CREATE_WARSHIPS_DETACHMENT:
    case CQZEVT_REQUEST_CREATE_GALLEYS_DETACHMENT:
    case CQZEVT_REQUEST_CREATE_TRANSPORTS_DETACHMENT: {
      CUnit* unit = FreeUnit(order->object);
      CNavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr;
      if (!fleet) return 0;
      const i32 warships = Whole(fleet->warships);
      CObjectId made;
      if (type == CQZEVT_REQUEST_CREATE_WARSHIPS_DETACHMENT) {
        if (warships < 5) return 0;
        made = DetachFleet(*fleet, CQZEVT_TRANSFER_WARSHIPS, std::min(warships / 4, 10));
      } else if (type == CQZEVT_REQUEST_CREATE_GALLEYS_DETACHMENT) {
        if (Whole(fleet->galleys) < 1) return 0;
        made = DetachFleet(*fleet, CQZEVT_TRANSFER_GALLEYS, Whole(fleet->galleys));
      } else {
        if (Whole(fleet->transports) < 1) return 0;
        made = DetachFleet(*fleet, CQZEVT_TRANSFER_TRANSPORTS, Whole(fleet->transports));
      }
      FixAfterMove(*fleet, made);
      return 0;
    }
    case CQZEVT_REQUEST_DETACH_SIEGE_FORCE:
    case CQZEVT_REQUEST_DETACH_COVER_FORCE: {
      CUnit* unit = GetUnitById(order->object);
      if (!unit) return 0;
      const bool siege = type == CQZEVT_REQUEST_DETACH_SIEGE_FORCE;
      if (!unit->IsBesieging() && (siege || !unit->IsCoveringSiege())) return 0;
      DetachForce(*unit, siege ? kSiegeForcePerLevel : kCoverForcePerLevel);
      return 0;
    }
    case CQZEVT_REQUEST_DISBAND_UNIT:
      if (CUnit* unit = FreeUnit(order->object)) DisbandUnit(*unit);
      return 0;
    case CQZEVT_REQUEST_MERGE: {
      const auto* body = BodyOf<CMergeUnitsBody>(event);
      CUnit* target = body ? FreeUnit(body->kept) : nullptr;
      CUnit* source = body ? FreeUnit(body->merged) : nullptr;
      if (ArePartners(source, target)) Merge(*source, *target);
      return 0;
    }
    case CQZEVT_REQUEST_TRANSFER_INFANTRY:
    case CQZEVT_REQUEST_TRANSFER_ARTILLERY:
    case CQZEVT_REQUEST_TRANSFER_CAVALRY:
    case CQZEVT_REQUEST_TRANSFER_WARSHIPS:
    case CQZEVT_REQUEST_TRANSFER_TRANSPORTS:
    case CQZEVT_REQUEST_TRANSFER_GALLEYS:
    case CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX: {
      const auto* body = BodyOf<CUnitRequestBody>(event);
      CUnit* from = body ? FreeUnit(body->first) : nullptr;
      CUnit* to = body ? FreeUnit(body->second) : nullptr;
      if (!ArePartners(from, to)) return 0;
      if (type == CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX) {
        FixFleetOverload(*from, to);
        return 0;
      }
      u32 amount = body->amount;
      if (CheckTransfer(type, from, to, amount)) ExecuteTransfer(type, *from, *to, amount);
      return 0;
    }
    case CQZEVT_REQUEST_CANCEL_CONSTRUCTION: CancelConstruction(order->object); return 0;
    default: return 0;
  }
}

}  // namespace qz
