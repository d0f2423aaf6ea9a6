#include "ai/agents/AIAgent.h"

#include <algorithm>
#include <memory>

#include "ai/agents/AIChannels.h"
#include "ai/agents/UnitCasts.h"
#include "core/base/Diagnostics.h"
#include "core/events/Router.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "military/units/Unit.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// The last province id an agent may build in.
constexpr u32 kLastAgentProvince = 1472;
constexpr u32 kLastCountryId = 98;

template <class T>
bool EraseValue(std::vector<T*>& list, const T* value) {
  const auto at = std::find(list.begin(), list.end(), value);
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

// The units of the list in order while f answers true; false when it
// stopped the walk.
template <class F>
bool EachUnitWhile(const CTypedPtrList<CNamedObject>& list, F&& f) {
  for (CListCell* cell = list.GetFirst(); cell;) {
    CListCell* next = cell->next;
    if (!cell->removed) {
      auto* unit = ai::UnitOf(CTypedPtrList<CNamedObject>::ValueOf(cell));
      if (unit && !f(*unit)) return false;
    }
    cell = next;
  }
  return true;
}

// Every unit of every country, those under construction too, while f
// answers true.
template <class F>
void EachUnitInGameWhile(F&& f) {
  for (u32 id = 0; id <= kLastCountryId; ++id) {
    CCountry* country = GetCountry(id);
    if (!country) continue;
    if (!EachUnitWhile(country->units, f)) return;
    if (!EachUnitWhile(country->unitsUnderConstruction, f)) return;
  }
}

std::vector<CAIAgent*>& Dying() {
  static std::vector<CAIAgent*> dying;
  return dying;
}

u32& LiveAgents() {
  static u32 live = 0;
  return live;
}

}  // namespace

u32 LiveAgentCount() { return LiveAgents(); }

u32 DyingAgentCount() { return static_cast<u32>(Dying().size()); }

void DeleteDyingAgents() {
  // Each destructor takes its agent off the list.
  while (!Dying().empty()) delete Dying().back();
}

CAIAgentEvent::CAIAgentEvent(u32 type, const CObjectId& receiver) : CFixedBodyEvent(type, receiver) {
  toNetwork = 0;
  toLocal = 1;
}

CAIAgent::CAIAgent(CCountry* country) : country_(country) { ++LiveAgents(); }

CAIAgent::~CAIAgent() {
  // A child taken from the list first: its destructor may look at ours.
  while (!children_.empty()) {
    CAIAgent* child = children_.front();
    children_.erase(children_.begin());
    if (child->parent_ == this) child->parent_ = nullptr;
    delete child;
  }
  ForgetEverywhere();
  EraseValue(Dying(), static_cast<const CAIAgent*>(this));
  --LiveAgents();
}

void CAIAgent::SetUnitAgent(CUnit& unit, CAIAgent* agent) {
  if (CAIAgent* previous = unit.GetAgent()) --previous->heldUnits_;
  unit.SetAgent(agent);
  if (!agent) return;
  ++agent->heldUnits_;
  agent->namedByUnits_ = true;
}

void CAIAgent::SetProvinceAgent(CProvince& province, CAIAgent* agent) {
  province.agent = agent;
  if (agent) agent->namedByProvinces_ = true;
}

void CAIAgent::AddRefuser(CUnit& unit, CAIAgent& agent, bool atHead) {
  std::vector<CAIAgent*>& refusers = unit.rejectedBy_;
  refusers.insert(atHead ? refusers.begin() : refusers.end(), &agent);
  ++agent.refusals_;
  agent.namedByUnits_ = true;
}

bool CAIAgent::RemoveRefuser(CUnit& unit, const CAIAgent& agent) {
  std::vector<CAIAgent*>& refusers = unit.rejectedBy_;
  const auto at = std::find(refusers.begin(), refusers.end(), &agent);
  if (at == refusers.end()) return false;
  --(*at)->refusals_;
  refusers.erase(at);
  return true;
}

void CAIAgent::ClearRefusers(CUnit& unit) {
  for (CAIAgent* agent : unit.rejectedBy_) --agent->refusals_;
  unit.rejectedBy_.clear();
}

u32 CAIAgent::DropRefusersIf(CUnit& unit, bool (*drop)(const CAIAgent& agent, const CUnit& unit)) {
  const std::size_t before = unit.rejectedBy_.size();
  std::erase_if(unit.rejectedBy_, [&](CAIAgent* agent) {
    if (!drop(*agent, unit)) return false;
    --agent->refusals_;
    return true;
  });
  return static_cast<u32>(before - unit.rejectedBy_.size());
}

void CAIAgent::ForgetEverywhere() {
  if (namedByProvinces_ && ProvinceTable().HasRecords()) {
    for (u32 id = 0; id <= kLastAgentProvince; ++id) {
      CProvince& province = GetProvince(id);
      if (province.agent == this) province.agent = nullptr;
    }
  }
  // The army and fleet lists of a subclass are gone by now: every unit of
  // the game that still names this agent forgets it. The counts say when
  // none is left, so most agents walk no unit at all.
  if (namedByUnits_ && heldUnits_ + refusals_ != 0) {
    EachUnitInGameWhile([this](CUnit& unit) {
      if (unit.GetAgent() == this) SetUnitAgent(unit, nullptr);
      RemoveRefuser(unit, *this);
      return heldUnits_ + refusals_ != 0;
    });
    // A unit that names the agent yet is in no country's lists would keep
    // a freed agent: the lists and the counts disagree.
    if (heldUnits_ + refusals_ != 0) {
      DebugTrace("Agent #%d dies still named by %u units and %u refusals outside every country's lists\n",
                 GetNumber(), heldUnits_, refusals_);
    }
  }
  for (CUnit* unit : rejected_) RemoveRefuser(*unit, *this);
  rejected_.clear();
  UnsubscribeEverywhere(*this);
  for (CAIAgent* child : children_) child->parent_ = nullptr;
}

int CAIAgent::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  const bool ownOnly = type == CQZEVT_KILL || type == CQZEVT_TICK_RESOURCE || type == CQZEVT_ADD_OWNERAREA;
  if (ownOnly && dynamic_cast<CAIAgentEvent*>(&event) == nullptr) {
    DebugTrace("Agent #%d drops a %s it did not post\n", GetNumber(), EventName(event));
    return 3;
  }
  if (type == CQZEVT_KILL) {
    const CAIKillBody* body = BodyOf<CAIKillBody>(event);
    CReceiverIdHolder* holder = body ? FindReceiver(body->agent) : nullptr;
    // Never the agent whose handler runs: the router deletes that one.
    if (holder && holder->GetOwner() && holder->GetOwner() != this) delete holder->GetOwner();
    return 3;
  }
  return CAITickReceiver::HandleEvent(event);
}

void CAIAgent::SetParent(CAIAgent* parent) {
  parent_ = parent;
  AssignNewId();
}

void CAIAgent::ReleaseAll() {
  started_ = 0;
  while (!children_.empty()) {
    // Off the list first: a child whose parent is another agent would
    // otherwise stay at the head for ever.
    CAIAgent* child = children_.front();
    children_.erase(children_.begin());
    if (child->IsStarted()) {
      child->Cancel();
    } else {
      ReleaseChild(child);
    }
  }
}

void CAIAgent::PostKill() {
  CAIAgent* owner = GetOwner();
  if (owner && owner != this && owner->IsActive()) HandBackTo(*owner);
  ClearRejectedUnits();
  if (std::find(Dying().begin(), Dying().end(), this) == Dying().end()) Dying().push_back(this);
  auto kill = std::make_unique<CAIAgentEvent>(CQZEVT_KILL, GetId());
  kill->Body<CAIKillBody>().agent = GetId();
  PostEventNow(std::move(kill));
}

void CAIAgent::HandBackTo(CAIAgent& owner) {
  if (const f32 money = GetMoneyReserve(); money != 0.0f) owner.AddMoneyReserve(money);
  if (const f32 manpower = GetManpowerReserve(); manpower != 0.0f) owner.AddManpowerReserve(manpower);
  if (const f32 merchants = GetMerchantReserve(); merchants != 0.0f) owner.AddMerchantReserve(merchants);
  if (const f32 colonists = GetColonistReserve(); colonists != 0.0f) owner.AddColonistReserve(colonists);
  if (const f32 diplomats = GetDiplomatReserve(); diplomats != 0.0f) owner.AddDiplomatReserve(diplomats);
  // Copies: a taken unit leaves the list it is walked from.
  if (std::vector<CUnit*>* armies = GetArmyList()) OfferUnitsTo(owner, std::vector<CUnit*>(*armies));
  if (std::vector<CUnit*>* fleets = GetFleetList()) OfferUnitsTo(owner, std::vector<CUnit*>(*fleets));
  if (std::vector<CProvince*>* provinces = GetArmyBuildProvinces()) {
    for (CProvince* province : std::vector<CProvince*>(*provinces)) GiveArmyBuildProvince(owner, *province);
  }
  if (std::vector<CProvince*>* provinces = GetFleetBuildProvinces()) {
    for (CProvince* province : std::vector<CProvince*>(*provinces)) GiveFleetBuildProvince(owner, *province);
  }
  if (!owner.IsActive() || !country_ || heldUnits_ == 0) return;
  EachUnitWhile(country_->units, [&](CUnit& unit) {
    if (unit.GetAgent() == this) SetUnitAgent(unit, &owner);
    return heldUnits_ != 0;
  });
}

void CAIAgent::Finish() {
  finished_ = 1;
  ReleaseAll();
  if (parent_) parent_->OnChildFinished(this);
}

void CAIAgent::Cancel() {
  cancelled_ = 1;
  ReleaseAll();
  if (parent_) {
    parent_->OnChildCancelled(this);
  } else {
    PostKill();
  }
}

void CAIAgent::AddChild(CAIAgent* child) {
  if (child) children_.push_back(child);
}

void CAIAgent::RemoveChild(CAIAgent* child) { EraseValue(children_, static_cast<const CAIAgent*>(child)); }

void CAIAgent::ReleaseChild(CAIAgent* child) {
  if (!child) return;
  RemoveChild(child);
  if (child->parent_ == this) child->PostKill();
}

// --- rejected units ------------------------------------------------------------------

bool CAIAgent::IsBusy(const CUnit& unit) {
  if (unit.busy) return true;
  return unit.IsFighting() && !unit.IsCoveringSiege() && !unit.IsBesieging();
}

void CAIAgent::RejectUnit(CUnit& unit) {
  if (IsBusy(unit)) {
    BounceUnit(unit);
    return;
  }
  AddRejected(unit);
}

void CAIAgent::AddRejected(CUnit& unit) {
  // A unit's refusers are agents that list it as rejected: the two lists
  // change together, and a load drops a refuser whose agent does not list
  // the unit. Most refusals repeat one made before, which the unit's few
  // refusers tell without a walk of this agent's own, longer list; a unit
  // they do not name is still looked for there.
  const std::vector<CAIAgent*>& refusers = unit.rejectedBy_;
  if (std::find(refusers.begin(), refusers.end(), this) != refusers.end()) return;
  if (HasRejected(unit)) return;
  rejected_.push_back(&unit);
  AddRefuser(unit, *this, true);
}

bool CAIAgent::HasRejected(const CUnit& unit) const {
  return std::find(rejected_.begin(), rejected_.end(), &unit) != rejected_.end();
}

void CAIAgent::RemoveRejected(CUnit& unit) {
  EraseValue(rejected_, &unit);
  RemoveRefuser(unit, *this);
}

void CAIAgent::ClearRejectedUnits() {
  for (CUnit* unit : rejected_) RemoveRefuser(*unit, *this);
  rejected_.clear();
}

// --- units -----------------------------------------------------------------------------

void CAIAgent::ReleaseArmy(CUnit& unit) {
  if (std::vector<CUnit*>* armies = GetArmyList()) EraseValue(*armies, &unit);
}

void CAIAgent::ReleaseFleet(CUnit& unit) {
  if (std::vector<CUnit*>* fleets = GetFleetList()) EraseValue(*fleets, &unit);
}

void CAIAgent::AcceptUnit(CUnit& unit) {
  const bool fleet = unit.IsNaval();
  CAIAgent* previous = unit.GetAgent();
  if (previous && previous != this) {
    if (fleet) {
      previous->ReleaseFleet(unit);
    } else {
      previous->ReleaseArmy(unit);
    }
  }
  if (cancelled_ || finished_) return;
  SetUnitAgent(unit, this);
  std::vector<CUnit*>* list = fleet ? GetFleetList() : GetArmyList();
  if (list && std::find(list->begin(), list->end(), &unit) == list->end()) list->insert(list->begin(), &unit);
}

bool CAIAgent::OfferUnitTo(CAIAgent& receiver, CUnit& unit) {
  return unit.IsNaval() ? receiver.OfferFleet(unit) : receiver.OfferArmy(unit);
}

bool CAIAgent::OfferUnitsTo(CAIAgent& receiver, const std::vector<CUnit*>& units) {
  for (CUnit* unit : units) {
    if (!OfferUnitTo(receiver, *unit)) return false;
  }
  return true;
}

void CAIAgent::GiveReserve(CAIAgent& receiver, Resource resource, f32 amount) {
  if (resource == kMoney && receiver.IsPlan()) {
    if (CAIAgent* owner = GetOwner()) owner->QueuePlan(0, receiver.AsPlan());
  }
  const ReserveGroup* group = ReserveGroupOf(resource);
  if (!group) return;
  (this->*group->sub)(amount);
  (receiver.*group->add)(amount);
}

const CAIAgent::ReserveGroup* CAIAgent::ReserveGroupOf(int resource) {
  static constexpr ReserveGroup kGroups[kResourceCount] = {
      {&CAIAgent::GetMoneyReserve, &CAIAgent::AddMoneyReserve, &CAIAgent::SubMoneyReserve},
      {&CAIAgent::GetManpowerReserve, &CAIAgent::AddManpowerReserve, &CAIAgent::SubManpowerReserve},
      {&CAIAgent::GetColonistReserve, &CAIAgent::AddColonistReserve, &CAIAgent::SubColonistReserve},
      {&CAIAgent::GetDiplomatReserve, &CAIAgent::AddDiplomatReserve, &CAIAgent::SubDiplomatReserve},
      {&CAIAgent::GetMerchantReserve, &CAIAgent::AddMerchantReserve, &CAIAgent::SubMerchantReserve},
  };
  return resource >= 0 && resource < kResourceCount ? &kGroups[resource] : nullptr;
}

void CAIAgent::GiveArmyBuildProvince(CAIAgent& receiver, CProvince& province) {
  RemoveArmyBuildProvince(province);
  SetProvinceAgent(province, &receiver);
  receiver.AddArmyBuildProvince(province);
  if (!receiver.IsPlan() || province.agent != &receiver) return;
  if (CAIAgent* owner = GetOwner()) owner->QueuePlan(7, receiver.AsPlan());
}

void CAIAgent::GiveFleetBuildProvince(CAIAgent& receiver, CProvince& province) {
  RemoveFleetBuildProvince(province);
  SetProvinceAgent(province, &receiver);
  receiver.AddFleetBuildProvince(province);
  if (!receiver.IsPlan() || province.agent != &receiver) return;
  if (CAIAgent* owner = GetOwner()) owner->QueuePlan(8, receiver.AsPlan());
}

}  // namespace qz
