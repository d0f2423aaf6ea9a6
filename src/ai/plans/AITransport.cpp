#include "ai/plans/AITransport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "ai/king/AIKing.h"
#include "core/base/Diagnostics.h"
#include "core/events/Scheduler.h"
#include "country/object/Country.h"
#include "military/paths/PathPolicies.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/PathSearch.h"

namespace qz {
namespace {

// More loads than any fleet carries: what a count that is not finite needs.
constexpr i64 kUnshippable = std::numeric_limits<i32>::max();
constexpr u32 kFleetForTransport = 1;
// How long a transport waits for its fleet: a year, a month and a day.
constexpr CGameDate kFleetPatience{1, 1, 1};

// The plan's units as a stack of their own, for the stack's orders and tests.
void FillStack(CUnitStack& stack, const std::vector<CUnit*>& units) {
  for (CUnit* unit : units) stack.Add(unit);
}

i64 WholeLoads(f32 count, f64 perLoad) {
  if (!std::isfinite(count)) return kUnshippable;
  if (count <= 0.0f) return 0;
  const f64 whole = std::ceil(static_cast<f64>(count));
  return static_cast<i64>(std::ceil(whole / perLoad));
}

CNavalUnit* CarrierOf(const CUnit& army) {
  const CLandUnit* land = army.AsLandUnit();
  return land ? land->carrier : nullptr;
}

bool IsSeaProvince(u32 id) { return IsMapProvince(id) && GetProvince(id).IsSea(); }

// The country's ships can carry the army.
bool IsShippable(const CUnit& army, const CCountry* country) {
  return static_cast<f64>(CAITransport::LoadsOf(army)) <= CAITransport::ShippingCapacity(country);
}

}  // namespace

CAITransport::CAITransport(CAIAgent* owner) : CAIProvincePlan(owner) {}

CAITransport::~CAITransport() {
  OwnArmies().clear();
  OwnFleets().clear();
}

i64 CAITransport::LoadsOf(f32 infantry, f32 cavalry, f32 artillery) {
  const i64 loads = WholeLoads(infantry, 1000.0) + WholeLoads(cavalry, 1000.0) + WholeLoads(artillery, 10.0);
  return std::min(loads, kUnshippable);
}

i64 CAITransport::LoadsOf(const CUnit& army) { return LoadsOf(army.Arm(0), army.Arm(1), army.Arm(2)); }

f64 CAITransport::ShippingCapacity(const CCountry* country) {
  if (!country) return 0.0;
  const f64 capacity = 2.0 * country->GetTransportCount() + country->GetGalleyCount() + country->GetWarshipCount();
  return std::isfinite(capacity) ? capacity : 0.0;
}

i64 CAITransport::ArmyLoads() const {
  i64 loads = 0;
  for (const CUnit* army : const_cast<CAITransport*>(this)->OwnArmies()) loads = std::min(loads + LoadsOf(*army), kUnshippable);
  return loads;
}

// --- set-up and start ---------------------------------------------------------------------

void CAITransport::SetUp(CUnit& army, u32 destination) {
  SetPriority(1.0f);
  if (!IsMapProvince(destination) || army.IsNaval()) {
    SetPriority(-1.0f);
    return;
  }
  SetTargetProvince(&GetProvince(destination));
  if (!FindVoyage(army, destination, GetCountry(), path_)) SetPriority(-1.0f);
}

bool CAITransport::FindVoyage(const CUnit& army, u32 destination, const CCountry* country, std::vector<u32>& path) {
  u32 start = army.GetLocation();
  if (start == 0) {
    // Aboard: only a fleet of the army's own agent can be taken along.
    const CNavalUnit* carrier = CarrierOf(army);
    if (!carrier || carrier->GetAgent() != army.GetAgent()) return false;
    start = carrier->GetLocation();
  }
  // The start check refuses most offers and changes nothing, so it is asked
  // before the count of the country's ships, which costs more. An army too
  // large for the ships still leaves the path as it was.
  const CConquestPathPolicy policy;
  if (!IsMapProvince(start) || !IsMapProvince(destination) ||
      !policy.StartCheck(&army, GetProvince(start), GetProvince(destination))) {
    if (!path.empty() && IsShippable(army, country)) path.clear();
    return false;
  }
  if (!IsShippable(army, country)) return false;
  path.clear();
  // Most voyages that find none were sought to a goal walled in by natives,
  // enemy armies or unknown waters: no province next to it is open to the
  // army, and that is told without a search.
  if (!policy.HasWayIntoGoal(army, start, destination)) return false;
  CPathSearch search(policy);
  if (search.FindPath(&army, start, destination)) path = search.Path();
  if (!path.empty() && path.front() == army.GetLocation()) path.erase(path.begin());
  return !path.empty();
}

void CAITransport::SetUpVoyage(u32 destination, std::vector<u32> path) {
  SetPriority(1.0f);
  SetTargetProvince(IsMapProvince(destination) ? &GetProvince(destination) : nullptr);
  path_ = std::move(path);
  if (path_.empty() || !IsMapProvince(destination)) SetPriority(-1.0f);
}

void CAITransport::StartTransport(CUnit& army) {
  seaPoint_ = nullptr;
  CAIProvincePlan::Start();
  AcceptUnit(army);
  if (army.GetLocation() == 0) {
    if (CNavalUnit* carrier = CarrierOf(army)) {
      CAIAgent* former = carrier->GetAgent();
      if (former && former != this) former->ReleaseFleet(*carrier);
      AcceptUnit(*carrier);
    }
    loading_ = 0;
    if (path_.empty()) {
      Finish();
    } else {
      SailToUnloadPoint();
    }
    return;
  }
  if (path_.empty()) {
    Finish();
    return;
  }
  if (IsBusy(army) || army.exiled != 0 || army.retreating != 0) {
    Cancel();
    return;
  }
  bool first = true;
  for (const u32 id : path_) {
    if (IsSeaProvince(id)) {
      seaPoint_ = &GetProvince(id);
      break;
    }
    OrderDestination(army, id, first);
    first = false;
  }
  if (IsSeaProvince(path_.front()) && !army.Path().empty()) HaltUnit(army);
  if (seaPoint_) {
    loading_ = 1;
    CAIAgent* owner = GetOwner();
    if (owner && owner->IsKing()) {
      static_cast<CAIKing*>(owner)->RequestFleet(*this, 0.0f, static_cast<i32>(ArmyLoads()), seaPoint_,
                                                  kFleetForTransport);
    }
  } else {
    loading_ = 0;
  }
  ScheduleTick(static_cast<u32>(RandomDelay(15, 25)));
}

// --- ticks and news ------------------------------------------------------------------------

void CAITransport::OnTick(u32 /*payload*/) {
  if (static_cast<f64>(ArmyLoads()) > ShippingCapacity(GetCountry())) {
    Cancel();
    return;
  }
  if (OwnFleets().empty() && CurrentGameDate().IsAfter(GetStartDate().Plus(kFleetPatience))) {
    Cancel();
    return;
  }
  ScheduleTick(static_cast<u32>(RandomDelay(15, 25)));
}

void CAITransport::OnArmyMoved(CUnit& army) {
  if (!IsRunning() || !army.Path().empty()) return;
  if (loading_ == 0) {
    Finish();
    return;
  }
  if (army.GetLocation() == 0 || IsSeaProvince(army.GetLocation())) {
    SailToUnloadPoint();
  } else {
    Load();
  }
}

void CAITransport::OnFleetMoved(CUnit& fleet) {
  if (!IsRunning()) return;
  if (OwnArmies().empty()) {
    Cancel();
    return;
  }
  if (!fleet.Path().empty()) return;
  FleetArrived(fleet);
}

void CAITransport::FleetArrived(CUnit& fleet) {
  if (loading_ != 0) {
    MergeUnitInto(fleet, GetFleetList());
    Load();
  } else {
    Unload();
  }
}

void CAITransport::OnArmyHalted(CUnit& /*army*/) {
  if (IsRunning()) Cancel();
}

void CAITransport::OnFleetHalted(CUnit& /*fleet*/) {
  if (IsRunning()) Cancel();
}

// --- the voyage ----------------------------------------------------------------------------

std::size_t CAITransport::SeaPointIndex() const {
  if (!seaPoint_) return path_.size();
  const auto at = std::find(path_.begin(), path_.end(), seaPoint_->provinceId);
  return static_cast<std::size_t>(at - path_.begin());
}

void CAITransport::Load() {
  if (OwnArmies().empty() || OwnFleets().empty() || !seaPoint_) return;
  CUnitStack fleets;
  for (CUnit* fleet : OwnFleets()) fleets.Add(fleet);
  if (fleets.GetCommonProvince() != seaPoint_) return;
  CUnit& army = *OwnArmies().front();
  CUnitStack armies;
  armies.Add(&army);
  if (!fleets.CanCarry(armies)) return;
  OrderDestination(army, seaPoint_->provinceId, true);
  // The fleet is here: the King need send no more ships.
  if (CAIBudgetAccount* claim = GetClaim(ai_resource::kFleets)) claim->Clear();
}

void CAITransport::SailToUnloadPoint() {
  CUnitStack fleets;
  FillStack(fleets, OwnFleets());
  std::size_t at = seaPoint_ ? SeaPointIndex() + 1 : 0;
  bool first = true;
  CProvince* unloadPoint = nullptr;
  for (; at < path_.size(); ++at) {
    const u32 id = path_[at];
    if (!IsSeaProvince(id)) {
      unloadPoint = &GetProvince(id);
      break;
    }
    fleets.QueueDestination(id, first ? 1 : 0);
    first = false;
  }
  seaPoint_ = unloadPoint;
  loading_ = 0;
  if (first) Unload();
}

void CAITransport::Unload() {
  // The fleets that carry the armies must land them: a fleet of the list
  // that carries none has nothing to land and would fail the voyage.
  CUnitStack armies;
  FillStack(armies, OwnArmies());
  if (!seaPoint_ || !armies.AllFleetsCanUnload(seaPoint_->provinceId)) {
    Cancel();
    return;
  }
  bool first = true;
  for (std::size_t at = SeaPointIndex(); at < path_.size(); ++at) {
    armies.QueueDestination(path_[at], first ? 1 : 0);
    first = false;
  }
}

// --- units ----------------------------------------------------------------------------------

bool CAITransport::OfferArmy(CUnit& army) {
  AcceptUnit(army);
  return true;
}

void CAITransport::ReleaseArmy(CUnit& army) {
  CAIAgent::ReleaseArmy(army);
  if (IsRunning()) Cancel();
}

void CAITransport::ReleaseFleet(CUnit& fleet) {
  CAIAgent::ReleaseFleet(fleet);
  if (IsRunning()) Cancel();
}

bool CAITransport::OfferFleet(CUnit& offered) {
  if (!IsRunning() || !seaPoint_ || loading_ == 0) return false;
  const u32 sea = seaPoint_->provinceId;
  std::vector<u32> route;
  if (offered.GetLocation() != sea) {
    const CAISeaPathPolicy policy;
    CPathSearch search(policy);
    if (!search.FindPath(&offered, offered.GetLocation(), sea)) {
      RejectUnit(offered);
      return false;
    }
    route = search.Path();
  }
  CUnit* fleet = TakeFleet(offered);
  if (!fleet || !IsRunning()) return false;
  AcceptUnit(*fleet);
  if (!route.empty() && route.front() == fleet->GetLocation()) route.erase(route.begin());
  if (fleet->GetLocation() == sea) {
    // Whatever orders it had, it waits here for the army.
    HaltUnit(*fleet);
    FleetArrived(*fleet);
    return true;
  }
  bool first = true;
  for (const u32 id : route) {
    OrderDestination(*fleet, id, first);
    first = false;
  }
  return true;
}

// --- the end --------------------------------------------------------------------------------

void CAITransport::Finish() {
  MarkFinished();
  if (CAIAgent* parent = GetParent()) OfferUnitsTo(*parent, std::vector<CUnit*>(OwnArmies()));
  if (CAIAgent* owner = GetOwner()) OfferUnitsTo(*owner, std::vector<CUnit*>(OwnFleets()));
  CAIProvincePlan::Finish();
}

void CAITransport::Cancel() {
  CAIProvincePlan::Cancel();
  CAIAgent* owner = GetOwner();
  if (!owner || !owner->IsActive()) return;
  if (!OwnFleets().empty()) OfferUnitsTo(*owner, std::vector<CUnit*>(OwnFleets()));
  if (!OwnArmies().empty()) OfferUnitsTo(*owner, std::vector<CUnit*>(OwnArmies()));
}

}  // namespace qz
