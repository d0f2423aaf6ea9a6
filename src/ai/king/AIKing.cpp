/*
 * Runs one country's AI from its start to its end. Start takes in the units, provinces and
 * reserves, creates the agents, Generals and Admirals, and schedules the first tick; each tick
 * runs the economy and arms steps and schedules the next. News of war, peace, provinces and
 * territories changes the lists in between, and armies and fleets are offered to the minister
 * whose front lies nearest. Work done elsewhere is reached through the table in GetAIKingParts,
 * whose entries are tested before use, so an empty one just skips its step. Several loops walk a
 * copy of a list, because the calls inside may change the original.
 */
#include "ai/king/AIKing.h"


#include <algorithm>
#include <limits>
#include <memory>

#include "ai/agents/AIChannels.h"
#include "ai/agents/AIMinister.h"
#include "ai/plans/AIPlan.h"
#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/object/Country.h"
#include "ai/king/KingSupport.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/Territory.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

using king::Borders;
using king::FleetSea;
using king::IsFree;

// The last id itself is included in the loop that makes relation agents, so relationAgents_ needs
// a slot for it.
constexpr u32 kLastCountryId = 98;
// ForgetChild tells ended plans apart by these types; 19 to 22 are one range with both ends
// included.
constexpr int kFleetBuildPlanType = 8;
constexpr int kStabilityBoostType = 18;
constexpr int kFirstBoostType = 19;
constexpr int kLastBoostType = 22;

// A null list holds nothing, so a minister without one still counts as not having the unit.
bool InList(const std::vector<CUnit*>* list, const CUnit* unit) {
  return list && std::find(list->begin(), list->end(), unit) != list->end();
}

// Removes the first match and does nothing when there is none. A minister can therefore be taken
// off its list before it is cancelled and looked for again in ForgetChild.
template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
  const auto at = std::find(list.begin(), list.end(), value);
  if (at != list.end()) list.erase(at);
}

}  // namespace

// One table shared by all Kings, made on the first call and filled in from outside.
AIKingParts& GetAIKingParts() {
  static AIKingParts parts;
  return parts;
}

CAIKing::CAIKing(CCountry* country) : CAIAgent(country) {}

// Claims still queued are deleted by the King. The owner's link to each is cleared first, so no
// plan is left pointing at a deleted claim.
CAIKing::~CAIKing() {
  for (std::vector<CAIBudgetAccount*>& queue : queues_) {
    for (CAIBudgetAccount* claim : queue) {
      if (claim->owner) claim->owner->SetClaim(claim->resource, nullptr);
      delete claim;
    }
    queue.clear();
  }
}

// Id 0 never counts as the King's own country, and a King without a country owns no id.
bool CAIKing::IsMyCountry(u32 countryId) const {
  return GetCountry() != nullptr && countryId != 0 && GetCountry()->GetCountryId() == countryId;
}

// --- life ------------------------------------------------------------------------------------

void CAIKing::Start() {
  CCountry* country = GetCountry();
  // A second call on a started King does nothing; otherwise reserves and agents would be added
  // twice.
  if (!country || IsStarted()) return;
  // The units are gathered first and received afterwards, so the country's list is not being
  // walked while they are taken in. The King is not started yet, so ReceiveFleet and ReceiveArmy
  // post no resource ticks here.
  std::vector<CUnit*> units;
  country->units.Each([&](CNamedObject* object) {
    if (auto* unit = dynamic_cast<CUnit*>(object)) units.push_back(unit);
  });
  for (CUnit* unit : units) {
    if (unit->IsNaval()) {
      ReceiveFleet(*unit);
    } else {
      ReceiveArmy(*unit);
    }
  }
  if (ProvinceTable().HasRecords()) {
    for (u32 id : ProvinceIds(country->ownedProvinces)) {
      if (!IsMapProvince(id)) continue;
      CProvince& province = GetProvince(id);
      if (std::find(provinces_.begin(), provinces_.end(), &province) == provinces_.end()) provinces_.push_back(&province);
      SetProvinceAgent(province, this);
    }
  }
  AddMoneyReserve(country->treasury);
  AddMerchantReserve(country->merchants);
  AddManpowerReserve(country->manpower);
  AddColonistReserve(country->colonists);
  AddDiplomatReserve(country->diplomats);
  CAIAgent::Start();

  const AIKingParts& parts = GetAIKingParts();
  if (parts.startMerchantAgent) parts.startMerchantAgent(*this);
  // Null when the household is not installed or gives no agent; the relation agents then get the
  // King as parent.
  CAIAgent* diplomat = parts.startHousehold ? parts.startHousehold(*this) : nullptr;
  if (parts.startColonialAgent) parts.startColonialAgent(*this);
  if (parts.startBuilder) parts.startBuilder(*this);
  if (parts.makeRelationAgent) {
    for (u32 id = 0; id <= kLastCountryId; ++id) {
      if (!IsRealCountry(id)) continue;
      CAIAgent* agent = parts.makeRelationAgent(*this, id);
      if (!agent) continue;
      agent->SetParent(diplomat ? diplomat : this);
      // The King keeps the agent among its own children even when the diplomat is its parent.
      AddChild(agent);
      relationAgents_[id] = agent;
    }
    // Started in a loop of their own, so the table of relation agents is complete before the first
    // of them runs.
    for (CAIAgent* agent : relationAgents_) {
      if (agent) agent->Start();
    }
  }
  if (parts.considerManufactory) parts.considerManufactory(*this);
  for (CTerritory* territory : std::vector<CTerritory*>(country->territories)) {
    if (!territory) continue;
    CreateGeneral(*territory);
    PostOwnerArea();
    // A sea that borders several of the country's territories comes up more than once;
    // CreateAdmiral returns early for one that already has its Admiral.
    for (const CTerritory::Link& link : territory->neighbours) {
      if (link.territory && link.territory->kind == CTerritory::kSea) CreateAdmiral(*link.territory);
    }
  }
  Subscribe(*this, ai_channel::kWar, false);
  Subscribe(*this, ai_channel::kPeace, false);
  Subscribe(*this, ai_channel::kOwner, false);
  ScheduleTick(TickDelay());
}

// The subscriptions go first, so no news of war, peace or owners reaches a King that is half taken
// down. The lists hold bare pointers and are emptied once the children have been released.
void CAIKing::Stop() {
  Unsubscribe(*this, ai_channel::kWar);
  Unsubscribe(*this, ai_channel::kPeace);
  Unsubscribe(*this, ai_channel::kOwner);
  ReleaseAll();
  generals_.clear();
  admirals_.clear();
  relationAgents_.fill(nullptr);
  if (CCountry* country = GetCountry()) {
    country->units.Each([](CNamedObject* object) {
      if (auto* unit = dynamic_cast<CUnit*>(object)) CAIAgent::SetUnitAgent(*unit, nullptr);
    });
  }
  armies_.clear();
  fleets_.clear();
  pools_.fill(0.0f);
}

// Stop must come before ForgetCountry, as it reaches the units through the country.
void CAIKing::Abandon() {
  Stop();
  for (CProvince* province : provinces_) {
    // A province that has another agent by now keeps it.
    if (province->agent == this) province->agent = nullptr;
  }
  provinces_.clear();
  ForgetCountry();
  PostKill();
}

// The wait is 20 to 39 days, halved for a major country and quartered at war, in whole days. A
// roll of 39 for a major at war gives 39 / 2 = 19 and 19 / 4 = 4; the floor of 2 holds whatever
// the roll.
u32 CAIKing::TickDelay() const {
  i32 days = AIRoll() % 20 + 20;
  const CCountry* country = GetCountry();
  if (country && country->major != 0) days /= 2;
  if (country && country->IsAtWar()) days /= 4;
  return static_cast<u32>(std::max(days, 2));
}

// --- tick and events -----------------------------------------------------------------------

void CAIKing::OnTick(u32 /*payload*/) {
  CCountry* country = GetCountry();
  // Without a country no new tick is scheduled, so the chain of ticks ends here.
  if (!country) return;
  const AIKingParts& parts = GetAIKingParts();
  if (parts.tickStep) parts.tickStep(*this, 1);
  if (parts.considerManufactory) parts.considerManufactory(*this);
  // The manufactory call above stands in the place of step 2, and the trading posts below come
  // between 5 and 7.
  for (int step : {3, 4, 5}) {
    if (parts.tickStep) parts.tickStep(*this, step);
  }
  DestroyForeignTradingPosts();
  if (parts.tickStep) parts.tickStep(*this, 7);
  // Only resources that someone is waiting for get an event.
  for (u32 resource = 0; resource < kResources; ++resource) {
    if (!queues_[resource].empty()) PostResourceTick(resource);
  }
  ScheduleTick(TickDelay());
}

// Needs a country, which OnTick has already made sure of.
void CAIKing::DestroyForeignTradingPosts() {
  CCountry* country = GetCountry();
  for (u32 id : ProvinceIds(country->controlledProvinces)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    // Leaves out unowned provinces and the King's own; what remains is land it controls but
    // another country owns.
    if (province.owner == nullptr || province.owner == country) continue;
    if (country->CanDestroyTradingPost(id)) RequestDestroyTradingPost(id);
  }
}

// Handles the King's two private events and passes the others to the base class.
int CAIKing::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type != CQZEVT_TICK_RESOURCE && type != CQZEVT_ADD_OWNERAREA) return CAIAgent::HandleEvent(event);
  // Only what this machine posted counts; the base drops the rest.
  if (dynamic_cast<CAIAgentEvent*>(&event) == nullptr) return CAIAgent::HandleEvent(event);
  // Before the start these events are used up without effect.
  if (!IsStarted()) return 3;
  if (type == CQZEVT_ADD_OWNERAREA) {
    ReweightGenerals();
    return 3;
  }
  const CAIResourceTickBody* body = BodyOf<CAIResourceTickBody>(event);
  // Manpower is never handed out by a tick: its pending mark stays.
  if (body && body->resource < kResources && body->resource != ai_resource::kManpower) Distribute(body->resource);
  return 3;
}

// Does not reweight directly: the event comes back to this King through HandleEvent, which calls
// ReweightGenerals.
void CAIKing::PostOwnerArea() { PostEventNow(std::make_unique<CAIAgentEvent>(CQZEVT_ADD_OWNERAREA, GetId())); }

// Splits a quarter among the Generals' main plans by rank priority. Priorities of 30 and 10 give
// 0.25 * 30 / 40 = 0.1875 and 0.0625. At war the shares stay as they were.
void CAIKing::ReweightGenerals() {
  const CCountry* country = GetCountry();
  const AIKingParts& parts = GetAIKingParts();
  if (!country || country->IsAtWar() || !parts.mainPlanOf || !parts.setPlanShare) return;
  std::vector<CAIPlan*> plans;
  f32 sum = 0.0f;
  for (CAIMinister* general : generals_) {
    CAIPlan* plan = parts.mainPlanOf(*general);
    if (!plan) continue;
    plans.push_back(plan);
    sum += plan->GetRankPriority();
  }
  // Keeps the division sound when there are no plans or their priorities add up to nearly nothing.
  if (!(sum > 0.1f)) sum = 1.0f;
  for (CAIPlan* plan : plans) parts.setPlanShare(*plan, 0.25f * plan->GetRankPriority() / sum);
}

void CAIKing::SetWarTarget(u32 countryId) {
  // Stored before the plans are redone, so they can already read the new target, and stored even
  // when no re-planning is installed.
  warTarget = countryId;
  const AIKingParts& parts = GetAIKingParts();
  if (!parts.mainPlanOf || !parts.replanPlan) return;
  // A re-plan may end plans, but never a General.
  for (CAIMinister* general : std::vector<CAIMinister*>(generals_)) {
    if (CAIPlan* plan = parts.mainPlanOf(*general)) parts.replanPlan(*plan);
  }
}

// Clears every pointer and mark the King keeps for a child before letting it go. A pointer missed
// here would outlast the child, and a mark missed would block later plans of its sort.
void CAIKing::ForgetChild(CAIAgent* child) {
  if (!child) return;
  for (CAIAgent*& agent : relationAgents_) {
    if (agent == child) agent = nullptr;
  }
  if (child->IsMinister()) {
    // The minister may be of either sort; erasing from the list it is not in changes nothing.
    EraseValue(generals_, static_cast<const CAIMinister*>(child->AsMinister()));
    EraseValue(admirals_, static_cast<const CAIMinister*>(child->AsMinister()));
  } else if (CAIPlan* plan = child->AsPlan()) {
    const int type = plan->GetPlanType();
    if (type == kFleetBuildPlanType && plan == fleetBuildPlan) {
      fleetBuildPlan = nullptr;
    } else if (plan == armyBuildPlan) {
      armyBuildPlan = nullptr;
    } else if (type == kStabilityBoostType) {
      // With the mark down, SetBudget may start another stability plan on a later tick.
      stabilityPlanPending = 0;
    } else if (type >= kFirstBoostType && type <= kLastBoostType) {
      boostPlanPending = 0;
    }
    // A fleet build plan whose type is not 8 gets past the first test above, so the pointer is
    // compared once more by itself.
    if (plan == fleetBuildPlan) fleetBuildPlan = nullptr;
  }
  // Comes last, because everything above still reads the child.
  ReleaseChild(child);
}

void CAIKing::OnFacilityStarted(u32 /*provinceId*/) {
  // Cleared before the call below, since ConsiderManufactory returns at once while a plan is
  // pending. The next manufactory can thus be planned without waiting for a tick.
  manufactoryPlanPending = 0;
  if (const auto consider = GetAIKingParts().considerManufactory; consider && IsStarted()) consider(*this);
}

void CAIKing::OnFacilityDropped(u32 provinceId) { OnFacilityStarted(provinceId); }

// --- the country's news ----------------------------------------------------------------------

void CAIKing::QueuePlan(u32 queue, CAIPlan* plan) { AddHolder(queue, plan); }

void CAIKing::OnPlanRemoved(CAIPlan* plan) {
  if (plan) ReleaseClaims(*plan);
}

void CAIKing::OnPeaceBetween(u32 a, u32 b) {
  if (!IsStarted() || (!IsMyCountry(a) && !IsMyCountry(b))) return;
  // While another war goes on nothing is posted, as ReweightGenerals would change nothing then.
  if (!GetCountry()->IsAtWar()) PostOwnerArea();
}

// Gives a war-front General to each enemy territory that has a sea beside it and no border with
// the King's own land, meaning those that can be reached only by sea or through others.
void CAIKing::OnWarBetween(u32 a, u32 b) {
  CCountry* country = GetCountry();
  // The country is read only after IsMyCountry has held for one side, which also proves it is not
  // null.
  if (!IsStarted() || (!IsMyCountry(a) && !IsMyCountry(b)) || !(country->coastalShare > 0.0f)) return;
  // The qz:: is needed because the King's own GetCountry hides the free function of that name.
  const CCountry* enemy = qz::GetCountry(IsMyCountry(a) ? b : a);
  if (!enemy || enemy == country) return;
  // By their lowest province: a loaded game lists the territories in
  // another order than play made them.
  std::vector<CTerritory*> territories;
  for (CTerritory* territory : enemy->territories) {
    if (territory) territories.push_back(territory);
  }
  // A territory without provinces gets a key beyond all province ids and sorts last.
  const auto key = [](const CTerritory* territory) {
    return territory->provinces.empty() || !territory->provinces.front() ? kProvinceCount
                                                                         : territory->provinces.front()->provinceId;
  };
  std::stable_sort(territories.begin(), territories.end(),
                   [&](const CTerritory* a, const CTerritory* b) { return key(a) < key(b); });
  for (CTerritory* territory : territories) {
    bool coast = false;
    bool touchesUs = false;
    for (const CTerritory::Link& link : territory->neighbours) {
      if (!link.territory) continue;
      if (link.territory->kind == CTerritory::kSea) coast = true;
      if (link.territory->GetOwner() == country) touchesUs = true;
    }
    if (coast && !touchesUs) CreateGeneral(*territory, true);
  }
}

void CAIKing::OnProvinceOwnerChanged(u32 country, u32 provinceId) {
  if (!IsStarted() || !IsMapProvince(provinceId)) return;
  CProvince& province = GetProvince(provinceId);
  // The present owner is read from the province itself; the country passed in matters only further
  // down, where the King's own country has lost it.
  if (province.owner != nullptr && province.owner == GetCountry()) {
    if (std::find(provinces_.begin(), provinces_.end(), &province) == provinces_.end()) provinces_.push_back(&province);
    SetProvinceAgent(province, this);
    CheckProvince(province);
    return;
  }
  if (!IsMyCountry(country)) return;
  EraseValue(provinces_, static_cast<const CProvince*>(&province));
  // Whoever holds it now, the King no longer manages it.
  if (province.agent == this) province.agent = nullptr;
}

void CAIKing::OnProvinceFreed(CProvince& province) { CheckProvince(province); }

void CAIKing::OnProvinceChanged(u32 provinceId, u32 blockaded) {
  // Only the end of a blockade is of interest, and only while someone waits for a port.
  if (blockaded != 0 || !IsMapProvince(provinceId) || queues_[ai_resource::kPortProvinces].empty()) return;
  CheckProvince(GetProvince(provinceId));
}

// Wakes the waiting claims when a province can be used: managed by this King, not besieged, under
// its country's control and with room to recruit. No event goes out for an empty queue.
void CAIKing::CheckProvince(CProvince& province) {
  const CCountry* country = GetCountry();
  if (!IsStarted() || province.agent != this || province.IsBesieged() || province.controller != country) return;
  if (country->GetProvinceRecruitLimit(province.provinceId) <= 0) return;
  if (!queues_[ai_resource::kRecruitProvinces].empty()) PostResourceTick(ai_resource::kRecruitProvinces);
  if (province.port && !queues_[ai_resource::kPortProvinces].empty()) {
    PostResourceTick(ai_resource::kPortProvinces);
  }
}

// Makes the King the province's agent, adding it to the list only once, and then tells those
// waiting for one.
void CAIKing::OfferProvince(CProvince& province) {
  if (std::find(provinces_.begin(), provinces_.end(), &province) == provinces_.end()) provinces_.push_back(&province);
  SetProvinceAgent(province, this);
  CheckProvince(province);
}

bool CAIKing::ManagesProvince(const CProvince& province) const { return province.agent == this; }

// --- territories -------------------------------------------------------------------------------

void CAIKing::OnTerritoryAdded(CTerritory& territory) {
  // Territories that come before the start need nothing here, because Start goes through all of
  // them.
  if (!IsStarted()) return;
  CreateGeneral(territory);
  PostOwnerArea();
}

void CAIKing::OnTerritoryRemoved(CTerritory& territory) {
  const auto front = GetAIKingParts().frontOf;
  if (!front) return;
  // Each cancel takes the General off the list.
  for (std::size_t guard = generals_.size() + 1; guard > 0; --guard) {
    const auto at = std::find_if(generals_.begin(), generals_.end(),
                                 [&](const CAIMinister* general) { return front(*general) == &territory; });
    if (at == generals_.end()) return;
    CAIMinister* general = *at;
    // Erased before the cancel, so the next search cannot find the same General again. The pointer
    // was copied out because erasing ends the iterator.
    generals_.erase(at);
    general->Cancel();
  }
}

void CAIKing::OnSeaAdded(CTerritory& sea) {
  if (IsStarted()) CreateAdmiral(sea);
}

void CAIKing::OnSeaRemoved(CTerritory& sea) {
  CAIMinister* admiral = FindAdmiral(&sea);
  if (!admiral) return;
  EraseValue(admirals_, static_cast<const CAIMinister*>(admiral));
  admiral->Cancel();
}

CAIMinister* CAIKing::FindAdmiral(const CTerritory* sea) const {
  const auto front = GetAIKingParts().frontOf;
  if (!front) return nullptr;
  for (CAIMinister* admiral : admirals_) {
    if (front(*admiral) == sea) return admiral;
  }
  return nullptr;
}

// An id beyond the table gives null, just like a country without an agent.
CAIAgent* CAIKing::RelationAgent(u32 countryId) const {
  return countryId < relationAgents_.size() ? relationAgents_[countryId] : nullptr;
}

// Each front has at most one General, so a war front on a territory that already has one adds
// nothing.
void CAIKing::CreateGeneral(CTerritory& territory, bool warFront) {
  const AIKingParts& parts = GetAIKingParts();
  if (!parts.makeGeneral || !parts.frontOf) return;
  for (const CAIMinister* general : generals_) {
    if (parts.frontOf(*general) == &territory) return;
  }
  CAIMinister* general = parts.makeGeneral(*this, territory, warFront);
  if (!general) return;
  general->SetParent(this);
  AddChild(general);
  // The General of the capital's territory goes to the front of the list, where he wins ties in
  // HandArmiesToGenerals. War fronts always go to the end.
  if (!warFront && territory.HoldsOwnerCapital()) {
    generals_.insert(generals_.begin(), general);
  } else {
    generals_.push_back(general);
  }
  // Runs after the General is parented and listed, so the set-up can already find him through the
  // King.
  if (parts.setUpMinister) parts.setUpMinister(*general, territory);
}

void CAIKing::CreateAdmiral(CTerritory& sea) {
  const AIKingParts& parts = GetAIKingParts();
  if (!parts.makeAdmiral || !parts.frontOf || FindAdmiral(&sea)) return;
  CAIMinister* admiral = parts.makeAdmiral(*this, sea);
  if (!admiral) return;
  admiral->SetParent(this);
  AddChild(admiral);
  const CProvince* capital = GetCountry() ? GetCountry()->GetCapitalProvince() : nullptr;
  const CTerritory* home = capital ? capital->territory : nullptr;
  // An Admiral whose sea touches the capital's territory goes to the front, a place
  // HandFleetsToAdmirals favours.
  const bool nearCapital = home && sea.FindLink(home) != nullptr;
  if (nearCapital) {
    admirals_.insert(admirals_.begin(), admiral);
  } else {
    admirals_.push_back(admiral);
  }
  if (parts.setUpMinister) parts.setUpMinister(*admiral, sea);
}

// --- armies and fleets -------------------------------------------------------------------------

bool CAIKing::ReceiveArmy(CUnit& unit) {
  AcceptUnit(unit);
  if (IsStarted()) PostResourceTick(ai_resource::kArmies);
  return true;
}

bool CAIKing::ReceiveFleet(CUnit& unit) {
  AcceptUnit(unit);
  const CNavalUnit* fleet = unit.AsNavalUnit();
  // Cargo on board is only traced; the fleet is accepted all the same.
  if (fleet && fleet->HasCargo()) {
    DebugTrace("The King of %s received a fleet (#%d) with troop onboard!\n",
               GetCountry() ? GetCountry()->GetName() : "", static_cast<int>(unit.GetId().id));
  }
  if (IsStarted()) PostResourceTick(ai_resource::kFleets);
  return true;
}

void CAIKing::OnArmyAvailable(CUnit& unit) {
  // The unit must still be the King's and free. It is listed only once, but the event goes out
  // even if it was listed before.
  if (!IsStarted() || unit.GetAgent() != this || !IsFree(unit)) return;
  if (!InList(&armies_, &unit)) armies_.push_back(&unit);
  PostResourceTick(ai_resource::kArmies);
}

void CAIKing::OnFleetAvailable(CUnit& unit) {
  if (!IsStarted() || unit.GetAgent() != this || !IsFree(unit)) return;
  if (!InList(&fleets_, &unit)) fleets_.push_back(&unit);
  PostResourceTick(ai_resource::kFleets);
}

// Offers each free army to one General. The General of the territory it stands in wins at once;
// otherwise a front bordering that territory scores 0 or 1, and any other scores its squared
// distance.
void CAIKing::HandArmiesToGenerals() {
  const auto front = GetAIKingParts().frontOf;
  if (!front || generals_.empty()) return;
  for (CUnit* army : std::vector<CUnit*>(armies_)) {
    if (!IsMapProvince(army->GetLocation()) || !IsFree(*army)) continue;
    const CProvince& at = GetProvince(army->GetLocation());
    const CTerritory* home = at.territory;
    CAIMinister* chosen = nullptr;
    f64 best = std::numeric_limits<f64>::max();
    for (CAIMinister* general : generals_) {
      // A General who already has the army on his list is not offered it again.
      if (InList(general->GetArmyList(), army)) continue;
      const CTerritory* target = front(*general);
      if (target && target == home) {
        chosen = general;
        break;
      }
      f64 score = 0.0;
      if (!home || !Borders(target, home)) {
        // A front without provinces has no distance to measure. It scores one more than the best
        // so far and so loses to it, or 0 when nothing has been scored yet.
        score = (target && !target->provinces.empty()) ? king::Distance2(&at, target->provinces.front())
                                                       : (best < std::numeric_limits<f64>::max() ? best + 1.0 : 0.0);
      } else {
        score = target->HoldsOwnerCapital() ? 0.0 : 1.0;
      }
      // Strictly lower, so on a tie the General earlier in the list keeps the army.
      if (score < best) {
        best = score;
        chosen = general;
      }
    }
    if (chosen) chosen->OfferArmy(*army);
  }
}

// The same choice as for armies, measured from the sea province the fleet is in. A fleet for which
// FleetSea finds none is left out.
void CAIKing::HandFleetsToAdmirals() {
  const auto front = GetAIKingParts().frontOf;
  if (!front || admirals_.empty()) return;
  for (CUnit* fleet : std::vector<CUnit*>(fleets_)) {
    const CProvince* sea = FleetSea(*fleet);
    if (!sea || !IsFree(*fleet)) continue;
    const CTerritory* home = sea->territory;
    CAIMinister* chosen = nullptr;
    f64 best = std::numeric_limits<f64>::max();
    for (CAIMinister* admiral : admirals_) {
      if (InList(admiral->GetFleetList(), fleet)) continue;
      const CTerritory* target = front(*admiral);
      if (target && target == home) {
        chosen = admiral;
        break;
      }
      f64 score = 0.0;
      if (!home || !Borders(target, home)) {
        score = (target && !target->provinces.empty()) ? king::Distance2(sea, target->provinces.front())
                                                       : (best < std::numeric_limits<f64>::max() ? best + 1.0 : 0.0);
      } else {
        // Among Admirals of bordering seas the first in the list is preferred; the others tie at
        // 1.
        score = admiral == admirals_.front() ? 0.0 : 1.0;
      }
      if (score < best) {
        best = score;
        chosen = admiral;
      }
    }
    // Nobody is chosen when every Admiral already has the fleet on his list.
    if (chosen) chosen->OfferFleet(*fleet);
  }
}

}  // namespace qz
