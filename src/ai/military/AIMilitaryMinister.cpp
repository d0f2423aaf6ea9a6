/*
 * Turns provinces into running plans in two steps, and passes units and news between the King, the
 * plans and the front's minister. The Consider methods evaluate a template against a province,
 * move it into a sorted candidate list and put a fresh one in its place; the first candidate
 * schedules a tick with payload 0, on which Decide starts the best and deletes the rest. A plan is
 * held by one raw pointer slot at a time, template or candidate, until AddChild takes it, so a
 * slot must be emptied whenever its plan moves on. StartFront has to run first, because a plan
 * limit of 0 silences the war, peace and unit news.
 */
#include "ai/military/AIMilitaryMinister.h"

#include <algorithm>

#include "ai/agents/AIChannels.h"
#include "ai/king/AIKing.h"
#include "ai/military/AIMilitaryPlan.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/province/Territory.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr int kMinisterDefencePlanType = 12;
constexpr int kMinisterInvasionPlanType = 16;
// A target next to the near province ranks this much higher.
constexpr f32 kMinisterNearBonus = 5.0f;
// The most plans a unit is offered to in one go.
constexpr std::size_t kMinisterMostOffers = 100;

CAIMilitaryPlan* MinisterAsMilitaryPlan(CAIAgent* agent) {
  CAIPlan* plan = agent ? agent->AsPlan() : nullptr;
  return plan ? dynamic_cast<CAIMilitaryPlan*>(plan) : nullptr;
}

bool MinisterIsDefence(const CAIMilitaryPlan& plan) { return plan.GetPlanType() == kMinisterDefencePlanType; }

// Squared map distance between two provinces' positions, in map pixels.
f64 MinisterSquaredDistance(const CProvince& a, const CProvince& b) {
  const f64 d = MapDistance(a.GetCentre(), b.GetCentre()) * 100.0;
  return d * d;
}

}  // namespace

std::vector<CTerritory*> OrderedTerritories(const std::vector<CTerritory*>& territories) {
  std::vector<CTerritory*> ordered;
  for (CTerritory* territory : territories) {
    if (territory) ordered.push_back(territory);
  }
  // The key is the id of the first listed province. Territories starting with provinces 40, none
  // and 12 come out as 12, 40, none, because an empty one gets kProvinceCount; equal keys keep
  // their given order.
  const auto key = [](const CTerritory* territory) {
    return territory->provinces.empty() || !territory->provinces.front() ? kProvinceCount
                                                                         : territory->provinces.front()->provinceId;
  };
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const CTerritory* a, const CTerritory* b) { return key(a) < key(b); });
  return ordered;
}

std::vector<CTerritory*> OrderedNeighbours(const CTerritory& territory) {
  std::vector<CTerritory*> neighbours;
  for (const CTerritory::Link& link : territory.neighbours) neighbours.push_back(link.territory);
  return OrderedTerritories(neighbours);
}

CAIMilitaryMinister::CAIMilitaryMinister(CAIKing& king) : CAIMinister(&king), king_(&king) {}

CAIMilitaryMinister::~CAIMilitaryMinister() {
  DeleteCandidates();
  DeleteTemplates();
}

// Id 0 belongs to nobody, so it never matches, even if our own country's id were 0.
bool CAIMilitaryMinister::IsMine(u32 countryId) const {
  return GetCountry() != nullptr && countryId != 0 && GetCountry()->GetCountryId() == countryId;
}

std::vector<CProvince*> CAIMilitaryMinister::FrontProvinces() const {
  return front_ ? front_->provinces : std::vector<CProvince*>{};
}

// --- life ------------------------------------------------------------------------------------

void CAIMilitaryMinister::StartFront(CTerritory& front) {
  // The front is stored before the rally province is chosen, as FrontProvinces reads it and is
  // empty without it.
  front_ = &front;
  planLimit_ = kPlanLimit;
  ChooseRallyProvince();
  CAIAgent::Start();
  // Payload 1 is the round that hands units back; payload 0 is kept for Decide.
  ScheduleTick(static_cast<u32>(RandomDelay(10, 30)), 1);
  SubscribeAlso({ai_channel::kPeace, ai_channel::kWar, ai_channel::kOwner});
}

void CAIMilitaryMinister::SubscribeAlso(std::initializer_list<int> channels) {
  for (const int channel : channels) {
    Subscribe(*this, channel, false);
    // A channel asked for twice is recorded once, so ReleaseAll drops it once.
    if (std::find(channels_.begin(), channels_.end(), channel) == channels_.end()) channels_.push_back(channel);
  }
}

void CAIMilitaryMinister::ReleaseAll() {
  for (const int channel : channels_) Unsubscribe(*this, channel);
  channels_.clear();
  // A stopped General plans nothing more: its templates go at once (the
  // Admiral keeps its own until it is deleted).
  if (IsGeneral()) DeleteTemplates();
  CAIAgent::ReleaseAll();
}

// Emptied slots make Template return null, after which the Consider methods refuse that kind. The
// destructor can therefore run this again after a General's stop.
void CAIMilitaryMinister::DeleteTemplates() {
  for (CAIMilitaryPlan*& plan : templates_) {
    delete plan;
    plan = nullptr;
  }
}

// Takes ownership of the plan in every case: one with an unknown kind is deleted, not handed back.
// The plan already in the slot is deleted too, so never pass that same plan in again.
void CAIMilitaryMinister::SetTemplate(int kind, CAIMilitaryPlan* plan) {
  if (kind < 0 || kind >= kKindCount) {
    delete plan;
    return;
  }
  delete templates_[static_cast<std::size_t>(kind)];
  templates_[static_cast<std::size_t>(kind)] = plan;
  if (plan) plan->SetParent(this);
}

CAIMilitaryPlan* CAIMilitaryMinister::Template(int kind) const {
  return kind >= 0 && kind < kKindCount ? templates_[static_cast<std::size_t>(kind)] : nullptr;
}

CAIMilitaryPlan* CAIMilitaryMinister::Candidate(int place) const {
  return place >= 0 && place < candidateCount_ ? candidates_[static_cast<std::size_t>(place)] : nullptr;
}

// The hand-back round schedules its own successor. The decision does not: AddCandidate asks for it
// when there is something to decide.
void CAIMilitaryMinister::OnTick(u32 payload) {
  if (payload == 0) {
    Decide();
    return;
  }
  ReleaseAllUnits();
  ScheduleTick(static_cast<u32>(RandomDelay(20, 20)), 1);
}

void CAIMilitaryMinister::ReleaseAllUnits() {
  // A copy: each unit the King takes leaves the list.
  for (CUnit* unit : std::vector<CUnit*>(units_)) {
    if (!OfferUnitTo(*king_, *unit)) ReleaseArmy(*unit);
  }
}

// Type and target are read before ReleaseChild, since the child may not outlive it; afterwards the
// plan pointer serves only as a null test. A stopped minister is not told, so it looks for no new
// work.
void CAIMilitaryMinister::OnChildFinished(CAIAgent* child) {
  CAIMilitaryPlan* plan = MinisterAsMilitaryPlan(child);
  const int type = plan ? plan->GetPlanType() : -1;
  CProvince* target = plan ? plan->GetTargetProvince() : nullptr;
  ReleaseChild(child);
  if (plan && IsStarted()) OnPlanEnded(type, target, true);
}

void CAIMilitaryMinister::OnChildCancelled(CAIAgent* child) {
  CAIMilitaryPlan* plan = MinisterAsMilitaryPlan(child);
  const int type = plan ? plan->GetPlanType() : -1;
  CProvince* target = plan ? plan->GetTargetProvince() : nullptr;
  ReleaseChild(child);
  if (plan && IsStarted()) OnPlanEnded(type, target, false);
}

CAIMilitaryPlan* CAIMilitaryMinister::FindDefencePlan() const {
  for (CAIAgent* child : Children()) {
    CAIMilitaryPlan* plan = MinisterAsMilitaryPlan(child);
    if (plan && plan->IsStarted() && MinisterIsDefence(*plan)) return plan;
  }
  return nullptr;
}

// --- candidates ----------------------------------------------------------------------------

CAIMilitaryPlan* CAIMilitaryMinister::FindPlanFor(const CProvince& province) const {
  for (CAIAgent* child : Children()) {
    CAIMilitaryPlan* plan = MinisterAsMilitaryPlan(child);
    // Defence plans are passed over, so defending a province does not keep an attack on it from
    // being considered.
    if (plan && plan->HasTargetProvince() && !MinisterIsDefence(*plan) && plan->GetTargetProvince() == &province) return plan;
  }
  for (int place = 0; place < candidateCount_; ++place) {
    CAIMilitaryPlan* plan = candidates_[static_cast<std::size_t>(place)];
    // Decide empties slots while the count still covers them, hence the null test.
    if (plan && plan->GetTargetProvince() == &province) return plan;
  }
  return nullptr;
}

// On true the list owns the plan; on false it stays with the caller, which in the Consider methods
// means it remains the template.
bool CAIMilitaryMinister::AddCandidate(CAIMilitaryPlan* plan) {
  if (!plan) return false;
  int place = candidateCount_;
  const f32 priority = plan->GetRankPriority();
  // Weaker candidates move down one place until the plan fits. Adding a 50 to 70, 50, 30 moves
  // only the 30 and gives 70, 50, 50, 30, because an equal priority is not passed.
  while (place > 0 && priority > candidates_[static_cast<std::size_t>(place - 1)]->GetRankPriority()) {
    CAIMilitaryPlan* moved = candidates_[static_cast<std::size_t>(place - 1)];
    // In a full list the tenth has no place to move to, so it waits in overflow_ until the new
    // plan is stored. The count then stays at ten.
    if (place == kMaxCandidates) {
      overflow_ = moved;
    } else {
      candidates_[static_cast<std::size_t>(place)] = moved;
    }
    --place;
  }
  // Still at the end of a full list: the plan did not beat the tenth, and nothing has been moved.
  if (place == kMaxCandidates) return false;
  candidates_[static_cast<std::size_t>(place)] = plan;
  if (overflow_) {
    // Pushed out of a full list: it never ran.
    delete overflow_;
    overflow_ = nullptr;
  } else {
    ++candidateCount_;
  }
  // One tick serves all candidates that arrive before Decide clears the flag.
  if (decisionPending_ == 0) {
    decisionPending_ = 1;
    ScheduleTick(1, 0);
  }
  return true;
}

f32 CAIMilitaryMinister::EvaluateTemplate(int kind, CProvince& province) {
  CAIMilitaryPlan* plan = Template(kind);
  if (!plan) return -1.0f;
  // Evaluation overwrites the template's target and priority, so it can be tried on one province
  // after another.
  plan->EvaluateTarget(&province, front_);
  return plan->GetPriority();
}

void CAIMilitaryMinister::RenewTemplate(int kind) {
  CAIMilitaryPlan* taken = Template(kind);
  if (!taken) return;
  // The old plan now belongs to the candidate list. Without emptying the slot first, SetTemplate
  // would delete it there.
  templates_[static_cast<std::size_t>(kind)] = nullptr;
  SetTemplate(kind, taken->CreateLike(king_).release());
}

bool CAIMilitaryMinister::ConsiderProvince(int kind, CProvince& province) {
  if (!Template(kind) || FindPlanFor(province)) return false;
  // The negated test also refuses a NaN priority, which would upset the order of the list.
  if (!(EvaluateTemplate(kind, province) >= 0.0f)) return false;
  if (!AddCandidate(Template(kind))) return false;
  RenewTemplate(kind);
  return true;
}

bool CAIMilitaryMinister::ConsiderProvinces(int kind, const std::vector<CProvince*>& provinces, const CProvince* near) {
  if (!Template(kind)) return false;
  // Each province once; the list of those seen lives only for this call.
  std::vector<const CProvince*> seen;
  bool taken = false;
  for (CProvince* province : provinces) {
    if (!province || std::find(seen.begin(), seen.end(), province) != seen.end()) continue;
    seen.push_back(province);
    if (kind == kInvasion) {
      // An invasion is held back only by a running invasion of the same province; candidates and
      // other plans do not count. The other kinds skip the near province itself and any province
      // that FindPlanFor knows.
      if (RunningPlanFor(*province, kMinisterInvasionPlanType)) continue;
    } else if (province == near || FindPlanFor(*province)) {
      continue;
    }
    if (!(EvaluateTemplate(kind, *province) >= 0.0f)) continue;
    CAIMilitaryPlan* plan = Template(kind);
    // The bonus comes after the test for 0 or more, so it cannot rescue a refused target: -1 never
    // becomes 4. A bordering target of 48 rises to 53 and passes a 50.
    if (near && near->IsNeighbour(province->provinceId)) plan->SetPriority(plan->GetRankPriority() + kMinisterNearBonus);
    // A refused plan is still the template and is evaluated afresh for the next province.
    if (!AddCandidate(plan)) continue;
    RenewTemplate(kind);
    taken = true;
  }
  return taken;
}

CAIMilitaryPlan* CAIMilitaryMinister::RunningPlanFor(const CProvince& province, int planType) const {
  for (CAIAgent* child : Children()) {
    CAIMilitaryPlan* plan = MinisterAsMilitaryPlan(child);
    if (plan && plan->GetPlanType() == planType && plan->GetTargetProvince() == &province) return plan;
  }
  return nullptr;
}

CAIMilitaryPlan* CAIMilitaryMinister::WeakestPlan() const {
  CAIMilitaryPlan* weakest = nullptr;
  for (CAIAgent* child : Children()) {
    CAIMilitaryPlan* plan = MinisterAsMilitaryPlan(child);
    if (!plan || !plan->IsStarted() || MinisterIsDefence(*plan)) continue;
    // Among equals the first child stays the weakest.
    if (!weakest || plan->GetRankPriority() < weakest->GetRankPriority()) weakest = plan;
  }
  return weakest;
}

void CAIMilitaryMinister::Decide() {
  // Cleared first, so that a candidate added from here on can schedule a decision of its own.
  decisionPending_ = 0;
  if (candidateCount_ == 0) return;
  CAIMilitaryPlan* weakest = WeakestPlan();
  for (int place = 0; place < candidateCount_; ++place) {
    CAIMilitaryPlan* plan = candidates_[static_cast<std::size_t>(place)];
    // Counted anew on each pass, as every start may fill a place. With a limit of 4, running plans
    // of 60, 40 and 30 and candidates of 70, 50 and 45, the 70 takes the free place, the 50 starts
    // as a fifth because it beats the 30, and the 45 is deleted.
    const bool room = static_cast<i32>(Children().size()) < planLimit_;
    const bool displaces = !room && weakest && weakest->GetRankPriority() < plan->GetRankPriority();
    // The list runs from highest to lowest, so no later candidate could displace the weakest
    // either.
    if (!room && !displaces) break;
    // Off the list before it starts: a plan may end during its own start.
    candidates_[static_cast<std::size_t>(place)] = nullptr;
    AddChild(plan);
    plan->Start();
    if (displaces) break;
  }
  DeleteCandidates();
  // The weakest goes only if the limit is still exceeded; should the newcomer have ended during
  // its start, the old plan stays. Cancelling comes after DeleteCandidates, so that candidates
  // added in answer to the cancelled plan's end are not swept away with the rest.
  if (static_cast<i32>(Children().size()) > planLimit_ && weakest && weakest->IsStarted()) weakest->Cancel();
}

void CAIMilitaryMinister::DeleteCandidates() {
  for (CAIMilitaryPlan*& plan : candidates_) {
    delete plan;
    plan = nullptr;
  }
  delete overflow_;
  overflow_ = nullptr;
  candidateCount_ = 0;
}

// --- units ---------------------------------------------------------------------------------

bool CAIMilitaryMinister::OfferUnit(CUnit& unit) {
  if (unit.HasExplorer() || !IsMapProvince(unit.GetLocation())) return false;
  const CProvince& at = GetProvince(unit.GetLocation());
  struct Offer {
    f64 distance;
    CAIMilitaryPlan* plan;
  };
  std::vector<Offer> offers;
  for (CAIAgent* child : Children()) {
    CAIMilitaryPlan* plan = MinisterAsMilitaryPlan(child);
    // A plan that already holds the unit is left out, so a unit it offers onward does not come
    // straight back to it.
    if (!plan || !plan->IsStarted() || MinisterIsDefence(*plan) || plan->HoldsUnit(unit)) continue;
    const CProvince* target = plan->GetTargetProvince();
    // A plan without a target counts as distance 0 and is asked among the first.
    offers.push_back({target ? MinisterSquaredDistance(at, *target) : 0.0, plan});
    // The cut is made in child order, before the sort by distance.
    if (offers.size() == kMinisterMostOffers) break;
  }
  // Nearest first; equally near, in the order the plans started.
  std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.distance < b.distance; });
  for (const Offer& offer : offers) {
    if (offer.plan->ReceiveUnit(unit)) return true;
  }
  return false;
}

void CAIMilitaryMinister::OnUnitNotice(CUnit& unit) {
  if (unit.GetAgent() == this || planLimit_ == 0 || !front_ || !GetCountry()) return;
  if (!IsMapProvince(unit.GetLocation())) return;
  CProvince& province = GetProvince(unit.GetLocation());
  if (province.territory != front_) return;
  const f32 value = ProvinceValue(province);
  if (value >= 0.1f) {
    NotifyAgents(ai_channel::kHousehold, GetCountry()->GetCountryId(), unit.GetOwnerId(), province.provinceId, value);
  }
  // The 0.1 threshold does not apply here: an enemy in a province worth 0.05 raises no notice but
  // is still considered for an attack.
  if (GetCountry()->IsAtWarWith(unit.GetOwnerId())) ConsiderProvinceAttack(province);
}

// --- news ----------------------------------------------------------------------------------

void CAIMilitaryMinister::OnProvinceOwnerChanged(u32 country, u32 provinceId) {
  if (!IsStarted() || !IsMapProvince(provinceId)) return;
  const CProvince& province = GetProvince(provinceId);
  // Either the country named in the news or the present owner may be ours. A change at the rally
  // province counts whoever is involved.
  const bool ours = IsMine(country) || (province.owner && province.owner == GetCountry());
  if (&province == rally_ || ours) ChooseRallyProvince();
}

void CAIMilitaryMinister::OnPeaceBetween(u32 a, u32 b) {
  if (IsStarted() && planLimit_ != 0 && (IsMine(a) || IsMine(b))) ConsiderPeace();
}

void CAIMilitaryMinister::OnWarBetween(u32 a, u32 b) {
  if (!IsStarted() || planLimit_ == 0 || (!IsMine(a) && !IsMine(b))) return;
  // The order matters for ties: AddCandidate keeps the earlier of two equal candidates ahead.
  ConsiderDefence();
  ConsiderWar();
  ConsiderAttacks();
}

}  // namespace qz
