// The unit orders every agent gives: merging its units, sending them along
// a path, halting them, taking them over where they stand.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ai/agents/AIAgent.h"
#include "ai/plans/AITransport.h"
#include "core/events/Router.h"
#include "military/paths/PathPolicies.h"
#include "military/units/Unit.h"
#include "military/units/UnitEventBodies.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/PathSearch.h"

namespace qz {
namespace {

// _CQZEVT_REQUEST_MERGE_ (74), to every host-side manager: the unit that
// stays and the one merged into it.
struct CAIMergeBody {
  CEventBody head;
  CObjectId unit;
  CObjectId other;
};
// The layout is fixed: a head of 20 bytes, then two ids of 8 bytes each.
static_assert(sizeof(CAIMergeBody) == 36 && offsetof(CAIMergeBody, unit) == 20 && offsetof(CAIMergeBody, other) == 28);

constexpr CObjectId kAllHostManagers{2, 0xFFFFFFFFu};
constexpr CObjectId kUnitServer{2, 3};

void RequestMerge(const CUnit& unit, const CUnit& other) {
  auto event = std::make_unique<CUnitEvent<CAIMergeBody>>(CQZEVT_REQUEST_MERGE, kAllHostManagers);
  event->Body().unit = unit.GetId();
  event->Body().other = other.GetId();
  RouteEventHostOrRemoteNow(std::move(event));
}

}  // namespace

// The event body holds the province in 16 bits, so the number must fit in them.
void CAIAgent::OrderDestination(const CUnit& unit, u32 province, bool first) {
  auto event = std::make_unique<CUnitEvent<CAddDestinationBody>>(CQZEVT_UNITMOVE_ADD_DEST, kUnitServer);
  event->Body().unit = unit.GetId();
  event->Body().province = static_cast<u16>(province);
  event->Body().flag = first ? 1 : 0;
  RouteNow(std::move(event));
}

namespace {

// A null list is allowed and gives false, so callers can pass the list of an agent that keeps
// none. The result tells HaltUnit which lists to put the unit back in.
bool EraseUnit(std::vector<CUnit*>* list, const CUnit* unit) {
  if (!list) return false;
  const auto at = std::find(list->begin(), list->end(), unit);
  if (at == list->end()) return false;
  list->erase(at);
  return true;
}

}  // namespace

AIUnitServerHooks& GetAIUnitServerHooks() {
  static AIUnitServerHooks hooks;
  return hooks;
}

// The list is only tested for null. The candidates come from the units standing with this one, and
// the agent test below picks those that belong to this agent.
bool CAIAgent::MergeUnitInto(CUnit& unit, const std::vector<CUnit*>* list) {
  if (!list || unit.GetLocation() == 0 || IsBusy(unit) || unit.HasExplorer()) return false;
  const CProvince* province = unit.GetLocationProvince();
  if (!province || province->HasCombats()) return false;
  const std::vector<CUnit*> candidates = unit.CoLocatedUnits();
  bool merged = false;
  for (CUnit* other : candidates) {
    if (other == &unit || other->GetAgent() != this || other->busy) continue;
    if (other->IsNaval() != unit.IsNaval() || other->HasExplorer()) continue;
    // The unit leaves its agent and the agent's list before the request goes out, so that the list
    // does not go on naming a unit that has been merged away.
    CAIAgent::SetUnitAgent(*other, nullptr);
    EraseUnit(unit.IsNaval() ? GetFleetList() : GetArmyList(), other);
    RequestMerge(unit, *other);
    merged = true;
  }
  return merged;
}

// Skips the first steps of the path and orders the rest one by one. With the path 12, 15, 18 and a
// skip of 1, province 15 replaces the old orders and 18 queues behind it.
void CAIAgent::RouteDestinations(CUnit& unit, const std::vector<u32>& path, u32 skip) {
  bool first = true;
  for (std::size_t i = skip; i < path.size(); ++i) {
    OrderDestination(unit, path[i], first);
    first = false;
  }
}

int CAIAgent::MoveUnit(CUnit& unit, u32 goal, CPathSearch& search, u32 skip) {
  // The place is compared before the busy test, so a busy unit already at its goal answers 1, not
  // 3.
  if (unit.GetLocation() == goal) return 1;
  if (IsBusy(unit)) return 3;
  if (!search.FindPath(&unit, unit.GetLocation(), goal)) return 2;
  const std::vector<u32>& path = search.Path();
  // Nothing of the path is left to order, so the unit is halted; otherwise it would go on under
  // its earlier orders.
  if (skip >= path.size()) {
    HaltUnit(unit);
    return 1;
  }
  RouteDestinations(unit, path, skip);
  return 0;
}

int CAIAgent::MoveArmy(CUnit& unit, u32 goal, u32 skip) {
  const CAILandPathPolicy policy;
  CPathSearch search(policy);
  return MoveUnit(unit, goal, search, skip);
}

int CAIAgent::MoveUnitByKind(CUnit& unit, u32 goal, u32 skip) {
  if (!unit.IsNaval()) return MoveArmy(unit, goal, skip);
  const CAISeaPathPolicy policy;
  CPathSearch search(policy);
  return MoveUnit(unit, goal, search, skip);
}

void CAIAgent::MoveOwnUnits(const std::vector<CUnit*>& units, u32 goal) {
  // Walks a copy, because the caller may pass this agent's own list, and HaltUnit takes a unit out
  // of that list and appends it again.
  for (CUnit* unit : std::vector<CUnit*>(units)) {
    if (unit->GetAgent() == this) MoveUnitByKind(*unit, goal);
  }
}

bool CAIAgent::MoveAndTakeUnit(CUnit& given, u32 goal) {
  CUnit* unit = PassTaken(&given);
  if (!unit) return false;
  const bool fleet = unit->IsNaval();
  if (unit->GetLocation() == goal) {
    HaltUnit(*unit);
  } else {
    if (IsBusy(*unit)) return false;
    const CAILandPathPolicy land;
    const CAISeaPathPolicy sea;
    // The cast gives both branches the common base type; the two policies are siblings and would
    // not convert to each other.
    CPathSearch search(fleet ? static_cast<const CPathPolicy&>(sea) : land);
    if (!search.FindPath(unit, unit->GetLocation(), goal)) return false;
    // The unit is taken over only once a path is known, so a failed search leaves it with its
    // previous agent. Taking it before the orders means they are given under the new agent.
    AcceptUnit(*unit);
    RouteDestinations(*unit, search.Path(), 0);
    MergeUnitInto(*unit, fleet ? GetFleetList() : GetArmyList());
    return true;
  }
  AcceptUnit(*unit);
  MergeUnitInto(*unit, fleet ? GetFleetList() : GetArmyList());
  return true;
}

bool CAIAgent::ShipUnit(CUnit& given, u32 goal) {
  if (given.GetLocation() == goal) {
    CUnit* unit = PassShipped(&given);
    if (!unit) return false;
    AcceptUnit(*unit);
    MergeUnitInto(*unit, unit->IsNaval() ? GetFleetList() : GetArmyList());
    return true;
  }
  if (IsBusy(given) || given.IsNaval()) return false;
  CAIAgent* owner = GetOwner();
  if (!owner) return false;
  // The route is sought before a transport is made: most offers find none,
  // and a transport that would be dropped at once need not be made, nor
  // enter the receivers' registry. It still uses up its number, so that the
  // agents made later are numbered as they always were.
  std::vector<u32> voyage;
  if (!IsMapProvince(goal) || !CAITransport::FindVoyage(given, goal, owner->GetCountry(), voyage)) {
    SkipAgentNumber();
    return false;
  }
  auto transport = std::make_unique<CAITransport>(owner);
  transport->SetUpVoyage(goal, std::move(voyage));
  // Until the release below, the unique_ptr owns the transport: a priority that is too low, or a
  // null from PassShipped, deletes it before it becomes a child of this agent.
  if (transport->GetPriority() < kAIPlanRejected) return false;
  transport->SetParent(this);
  CUnit* unit = PassShipped(&given);
  if (!unit) return false;
  CAITransport* plan = transport.release();
  AddChild(plan);
  // The previous agent lets the army go before the plan starts with it, so that two agents do not
  // list it.
  if (CAIAgent* previous = unit->GetAgent(); previous && previous != plan) previous->ReleaseArmy(*unit);
  plan->StartTransport(*unit);
  return true;
}

// Takes the unit from its agent and from this agent's lists while the halt runs, then restores
// both. A notice sent meanwhile through NotifyUnitAgents finds no agent on the unit and reaches
// only the channel's listeners.
void CAIAgent::HaltUnit(CUnit& unit) {
  if (unit.Path().empty() || IsBusy(unit)) return;
  CAIAgent* agent = unit.GetAgent();
  CAIAgent::SetUnitAgent(unit, nullptr);
  const bool inArmies = EraseUnit(GetArmyList(), &unit);
  const bool inFleets = EraseUnit(GetFleetList(), &unit);
  if (const auto halt = GetAIUnitServerHooks().haltUnit) halt(unit);
  // A unit deleted by the halt must not return to a list or an agent.
  if (unit.deleted) return;
  // The unit comes back at the end: halting A in the list A, B, C leaves B, C, A.
  if (inArmies) GetArmyList()->push_back(&unit);
  if (inFleets) GetFleetList()->push_back(&unit);
  SetUnitAgent(unit, agent);
}

}  // namespace qz
