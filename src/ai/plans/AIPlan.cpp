/*
 * Provides what all plans share: the link to owner and parent, resource reserves, budget claims,
 * build provinces and the lists of units held. Plans form a tree, and a nested plan uses the unit
 * lists of the plan at its top, reached through holder_. ConsiderPlan brings a plan to life by
 * setting its parent, evaluating it and then either dropping or starting it. When a plan takes a
 * fleet, FleetSurplus compares the ships with the plan's claim and TakeFleet splits off what is
 * needed. On destruction the plan detaches itself from its claims and units.
 */
#include "ai/plans/AIPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/base/Diagnostics.h"
#include "core/events/Scheduler.h"
#include "country/object/Country.h"
#include "military/units/Unit.h"

namespace qz {
namespace {

// The position is the plan type number: entry 7 is the army build plan and entry 53 the bailiff,
// matching their GetPlanType. An entry inserted in the middle would shift the names of all later
// types.
constexpr std::array<const char*, kAIPlanTypeCount> kPlanTypeNames = {
    "_CAI_PLAN_GATHERARMIES_",         "_CAI_PLAN_GATHERFLEETS_",       "_CAI_PLAN_LANDATTACK_",
    "_CAI_PLAN_NAVALATTACK_",          "_CAI_PLAN_MOVEARMY_",           "_CAI_PLAN_MOVEFLEET_",
    "_CAI_PLAN_TRANSPORT_",            "_CAI_PLAN_BUILDARMY_",          "_CAI_PLAN_BUILDFLEET_",
    "_CAI_PLAN_LANDCOMBAT_",           "_CAI_PLAN_NAVALCOMBAT_",        "_CAI_PLAN_CONQUER_",
    "_CAI_PLAN_DEFEND_",               "_CAI_PLAN_NAVALDEFEND_",        "_CAI_PLAN_BREAKBLOCKADE_",
    "_CAI_PLAN_BLOCKADE_",             "_CAI_PLAN_INVASION_",           "_CAI_PLAN_GARRISON_",
    "_CAI_PLAN_BOOST_STABILITY_",      "_CAI_PLAN_BOOST_TRADE_",        "_CAI_PLAN_BOOST_PRODUCTION_",
    "_CAI_PLAN_BOOST_LANDTECH_",       "_CAI_PLAN_BOOST_NAVALTECH_",    "_CAI_PLAN_SEND_COLONIST_",
    "_CAI_PLAN_SEND_MERCHANT_",        "_CAI_PLAN_SEND_TRADER_",        "_CAI_PLAN_BUILD_MANUFACTORY_",
    "_CAI_PLAN_DECLARE_WAR_",          "_CAI_PLAN_OFFER_ROYAL_MARRIAGE_", "_CAI_PLAN_OFFER_VASSALIZATION_",
    "_CAI_PLAN_CANCEL_ROYAL_MARRIAGE_", "_CAI_PLAN_CANCEL_VASSALIZATION_", "_CAI_PLAN_OFFER_ANNEXATION_",
    "_CAI_PLAN_EXCHANGE_DISCOVERIES_", "_CAI_PLAN_REFUSE_TRADE_",       "_CAI_PLAN_ALLOW_TRADE_",
    "_CAI_PLAN_ASK_FOR_LOAN_",         "_CAI_PLAN_ASK_REFUSE_TRADE_",   "_CAI_PLAN_ASK_OFFER_PEACE_",
    "_CAI_PLAN_ASK_LEAVE_NATION_",     "_CAI_PLAN_ASK_DECLARE_WAR_",    "_CAI_PLAN_INVITE_ALLIANCE_",
    "_CAI_PLAN_JOIN_ALLIANCE_",        "_CAI_PLAN_LEAVE_ALLIANCE_",     "_CAI_PLAN_BAN_ALLIANCE_",
    "_CAI_PLAN_ASK_LEAVE_AREA_",       "_CAI_PLAN_ASK_HOLD_AREA_",      "_CAI_PLAN_SEND_ECONOMIC_AID_",
    "_CAI_PLAN_OFFER_PEACE_",          "_CAI_PLAN_ALLY_AGAINST_",       "_CAI_PLAN_EXPLORE_SEAZONE_",
    "_CAI_PLAN_EXPLORE_PROVINCE_",     "_CAI_PLAN_GENOCIDE_",           "_CAI_PLAN_BUILD_BAILIFF_",
    "_CAI_PLAN_BUILD_CITYRIGHTS_",     "_CAI_PLAN_BUILD_COURTHOUSE_",   "_CAI_PLAN_BUILD_FORTRESS_",
    "_CAI_PLAN_BUILD_BARRACK_",        "_CAI_PLAN_BUILD_SHIPYARD_"};

// Used as an arm index, not as a number of ships: arm 0 is warships, 1 galleys and 2 transports.
constexpr u32 kTransportsCount = 2;

}  // namespace

const char* PlanTypeName(int type) {
  if (type < 0 || type >= kAIPlanTypeCount) return "_CAI_PLAN_UNDEFINED_";
  return kPlanTypeNames[static_cast<std::size_t>(type)];
}

// Cuts towards zero, so 3.9 gives 3 and -3.9 gives -3; NaN and infinity give 0. The limits are
// tested in double, which holds them exactly, because casting a value outside the i32 range is
// undefined.
i32 WholeShips(f32 count) {
  if (!std::isfinite(count)) return 0;
  const double whole = std::trunc(static_cast<double>(count));
  if (whole >= static_cast<double>(std::numeric_limits<i32>::max())) return std::numeric_limits<i32>::max();
  if (whole <= static_cast<double>(std::numeric_limits<i32>::min())) return std::numeric_limits<i32>::min();
  return static_cast<i32>(whole);
}

// Finds the arm, and the number of its ships, that the claim can spare. At most one arm is
// reported, the first whose ships exceed what is left of the need; a count of 0 means nothing to
// spare.
CFleetSurplus FleetSurplus(const CAIFleetAccount& claim, f32 warships, f32 galleys, f32 transports,
                           f32 warshipStrength, f32 galleyStrength) {
  // The 64-bit type keeps the doubling of the transports below from overflowing.
  const i64 w = WholeShips(warships);
  const i64 g = WholeShips(galleys);
  const i64 t = WholeShips(transports);
  if (claim.missingShips > 0) {
    // A transport covers two missing ships. With 5 missing and 1 transport, 2 galleys and 4
    // warships, the rest falls to 3, then 1, then -3, so 3 warships are spare.
    i64 r = claim.missingShips - 2 * t;
    // Halving rounds down so that the claim stays covered: 3 missing and 4 transports leave -5,
    // which spares 2, and the 2 kept still count as 4.
    if (r < 0) return {static_cast<int>(kTransportsCount), static_cast<i32>(-r / 2)};
    r -= g;
    if (r < 0) return {1, static_cast<i32>(-r)};
    r -= w;
    if (r < 0) return {0, static_cast<i32>(-r)};
    return {};
  }
  // A ship of no strength cannot measure a surplus.
  const f32 s = claim.GetAmount();
  // Without missing ships the claim is a strength, met by warships first and then galleys;
  // transports do not count. For 10 and 6 warships of strength 3 the rest is -8, so 2 are spare
  // and the 4 kept give 12.
  const f32 s1 = s - static_cast<f32>(w) * warshipStrength;
  if (s1 < 0.0f) return warshipStrength > 0.0f ? CFleetSurplus{0, WholeShips(-s1 / warshipStrength)} : CFleetSurplus{};
  const f32 s2 = s1 - static_cast<f32>(g) * galleyStrength;
  if (s2 < 0.0f) return galleyStrength > 0.0f ? CFleetSurplus{1, WholeShips(-s2 / galleyStrength)} : CFleetSurplus{};
  return {};
}

CAIPlan::CAIPlan(CAIAgent* owner) : CAIAgent(owner ? owner->GetCountry() : nullptr), owner_(owner), holder_(this) {}

CAIPlan::~CAIPlan() {
  // The claims are not deleted, only detached, and a claim that has passed to another owner keeps
  // that owner.
  for (CAIBudgetAccount*& claim : claims_) {
    if (claim && claim->owner == this) claim->owner = nullptr;
    claim = nullptr;
  }
  // The armies and fleets forget the plan before the agent's own clean-up.
  for (CUnit* unit : armies_) {
    // A unit that has since gone to another agent must not lose it.
    if (unit->GetAgent() == this) CAIAgent::SetUnitAgent(*unit, nullptr);
  }
  for (CUnit* unit : fleets_) {
    if (unit->GetAgent() == this) CAIAgent::SetUnitAgent(*unit, nullptr);
  }
}

// Copying the parent's holder_ makes a grandchild point straight at the top plan. Under an agent
// that is not a plan, the plan holds its own units.
void CAIPlan::SetParent(CAIAgent* parent) {
  CAIPlan* parentPlan = parent ? parent->AsPlan() : nullptr;
  holder_ = parentPlan ? parentPlan->holder_ : this;
  CAIAgent::SetParent(parent);
}

void CAIPlan::PostKill() {
  // The owner is told before the agent's own clean-up runs; a plan that is its own owner is not
  // told.
  if (owner_ && owner_ != this) owner_->OnPlanRemoved(this);
  CAIAgent::PostKill();
}

void CAIPlan::Start() {
  // Set first, so that whatever the agent's start runs already finds the date.
  startDate_ = CurrentGameDate();
  CAIAgent::Start();
}

// A cancelled child takes its started parent down with it. The child is released before the plan
// cancels itself.
void CAIPlan::OnChildCancelled(CAIAgent* child) {
  ReleaseChild(child);
  if (IsStarted()) Cancel();
}

// The fallback for plan types without a constructor of their own: it leaves a trace and returns
// null, which ConsiderPlan takes as no plan.
std::unique_ptr<CAIPlan> CAIPlan::DefaultVirtualConstructor() const {
  DebugTrace("No virtual constructor for %s!\n", GetPlanTypeName());
  return nullptr;
}

// True when this plan ranks strictly higher; equal ranks give false both ways, as a sort requires.
bool CAIPlan::ComparePlanPriority(const CAIPlan& other) const { return other.GetRankPriority() < GetRankPriority(); }

// The call goes on through the holder because the holder may have gained a parent after this plan
// copied the pointer.
std::vector<CUnit*>* CAIPlan::GetArmyList() { return holder_ == this ? &armies_ : holder_->GetArmyList(); }

std::vector<CUnit*>* CAIPlan::GetFleetList() { return holder_ == this ? &fleets_ : holder_->GetFleetList(); }

// Searches the list of the top plan, so a unit listed there counts as held by every plan below it.
bool CAIPlan::HoldsUnit(const CUnit& unit) {
  const std::vector<CUnit*>* list = unit.IsNaval() ? GetFleetList() : GetArmyList();
  return std::find(list->begin(), list->end(), &unit) != list->end();
}

f32 CAIPlan::Held(Resource resource) const {
  return resource >= 0 && resource < kResourceCount ? reserves_[static_cast<std::size_t>(resource)] : 0.0f;
}

void CAIPlan::AddHeld(Resource resource, f32 amount) {
  // One NaN or infinity would spoil the reserve for good, so such amounts are dropped.
  if (resource < 0 || resource >= kResourceCount || !std::isfinite(amount)) return;
  reserves_[static_cast<std::size_t>(resource)] += amount;
}

void CAIPlan::SubHeld(Resource resource, f32 amount) {
  if (resource < 0 || resource >= kResourceCount || !std::isfinite(amount)) return;
  // There is no floor at zero: taking 5 from a reserve of 3 leaves -2.
  reserves_[static_cast<std::size_t>(resource)] -= amount;
}

namespace {

// Keeps each province in the list once, which is why RemoveFrom can stop at the first match.
void AddOnce(std::vector<CProvince*>& list, CProvince& province) {
  if (std::find(list.begin(), list.end(), &province) == list.end()) list.push_back(&province);
}

bool RemoveFrom(std::vector<CProvince*>& list, CProvince& province) {
  const auto at = std::find(list.begin(), list.end(), &province);
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

}  // namespace

void CAIPlan::AddArmyBuildProvince(CProvince& province) { AddOnce(armyProvinces_, province); }
bool CAIPlan::RemoveArmyBuildProvince(CProvince& province) { return RemoveFrom(armyProvinces_, province); }
void CAIPlan::AddFleetBuildProvince(CProvince& province) { AddOnce(fleetProvinces_, province); }
bool CAIPlan::RemoveFleetBuildProvince(CProvince& province) { return RemoveFrom(fleetProvinces_, province); }

void CAIPlan::SetClaim(u32 resource, CAIBudgetAccount* claim) {
  if (resource < claims_.size()) claims_[resource] = claim;
}

CUnit* CAIPlan::TakeUnit(CUnit& unit) { return unit.IsNaval() ? TakeFleet(unit) : TakeLandUnit(unit); }

// Returns the fleet this plan should take: the given one whole, or a new one split from it. After
// a split the given fleet keeps the spare ships and its former agent.
CUnit* CAIPlan::TakeFleet(CUnit& fleet) {
  const auto* claim = dynamic_cast<const CAIFleetAccount*>(GetClaim(ai_resource::kFleets));
  if (!claim) return &fleet;
  const bool explorers = claim->kind == 2 || claim->kind == 3;
  CAIAgent* former = fleet.GetAgent();
  // For claims of kind 2 or 3, a fleet whose present plan keeps it whole is not divided.
  if (explorers && former && former->IsPlan() && former->AsPlan()->KeepsFleetWhole()) return &fleet;
  const AIUnitServerHooks& hooks = GetAIUnitServerHooks();
  const f32 warship = hooks.shipStrength ? hooks.shipStrength(GetCountry(), 0) : 0.0f;
  const f32 galley = hooks.shipStrength ? hooks.shipStrength(GetCountry(), 1) : 0.0f;
  const CFleetSurplus surplus = FleetSurplus(*claim, fleet.Arm(0), fleet.Arm(1), fleet.Arm(2), warship, galley);
  if (surplus.count <= 0 || !hooks.splitFleetKeeping) return &fleet;
  std::array<i32, 3> keep{};
  // With 2 of 6 warships spare this asks for (2,0,0), so 4 warships and all galleys and transports
  // go to the new fleet.
  keep[static_cast<std::size_t>(surplus.arm)] = surplus.count;
  DebugTrace("Agent #%d (%s) of %s splits Fleet #%d (%d,%d,%d) and leaves (%d,%d,%d).\n", GetNumber(),
             GetPlanTypeName(), GetCountry() ? GetCountry()->GetName() : "", static_cast<int>(fleet.GetId().id),
             WholeShips(fleet.Arm(0)), WholeShips(fleet.Arm(1)), WholeShips(fleet.Arm(2)), keep[0], keep[1], keep[2]);
  // The fleet has no agent while it is split; the former one is put back below.
  CAIAgent::SetUnitAgent(fleet, nullptr);
  CUnit* rest = hooks.splitFleetKeeping(fleet, keep[0], keep[1], keep[2]);
  if (rest && explorers && !fleet.Leaders().empty() && hooks.transferOneLeader) hooks.transferOneLeader(fleet, *rest);
  SetUnitAgent(fleet, former);
  // If the split yields nothing, the whole fleet is taken.
  return rest ? rest : &fleet;
}

// The parent is set before the evaluation, so the plan already has its place in the tree. A
// rejected plan is destroyed on return. An accepted one joins the creator's children before Start,
// since it may already call on its parent while starting.
bool ConsiderPlan(CAIAgent& creator, std::unique_ptr<CAIPlan> plan) {
  if (!plan) return false;
  plan->SetParent(&creator);
  plan->EvaluatePriority();
  if (plan->GetPriority() < kAIPlanRejected) return false;
  CAIPlan* started = plan.release();
  creator.AddChild(started);
  started->Start();
  return true;
}

}  // namespace qz
