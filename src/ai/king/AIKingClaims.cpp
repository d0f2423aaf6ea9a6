// The King's pools, claim queues and holder lists, and the distribution
// that a resource tick runs.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "ai/king/AIKing.h"
#include "ai/king/RecruitAnswers.h"
#include "ai/military/MilitaryPlanSupport.h"
#include "ai/plans/AIPlan.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/object/Country.h"
#include "military/paths/FailedMarches.h"

namespace qz {
namespace {

// Tolerance for float rounding when a pool is compared with the country's stock: an excess of less
// than this is left alone.
constexpr f32 kPoolSlack = 0.0001f;

// A holder that is not a plan is never robbed.
f32 HolderPriority(const CAIAgent* agent) {
  const CAIPlan* plan = agent ? const_cast<CAIAgent*>(agent)->AsPlan() : nullptr;
  // 1.0e30 stands above the limit of any ordinary claim, so holders without a plan sort to the end
  // of a holder list and RobHolders stops on reaching them.
  return plan ? plan->GetRankPriority() : 1.0e30f;
}

// Relies on the pool resources being numbered first, with merchants last, so a number that passes
// is also a valid index into pools_.
bool IsPool(u32 resource) { return resource <= ai_resource::kMerchants; }

}  // namespace

// --- pools ---------------------------------------------------------------------------------

f32 CAIKing::HeldMoney() const {
  f32 held = 0.0f;
  for (const CAIAgent* holder : holders_[ai_resource::kMoney]) {
    // Cells can be null while RobHolders runs, because ReleaseClaims then blanks a place instead
    // of erasing it.
    if (holder) held += holder->GetMoneyReserve();
  }
  return held;
}

void CAIKing::CapPool(u32 resource) {
  const CCountry* country = GetCountry();
  if (!country) return;
  f32& pool = pools_[resource];
  if (resource == ai_resource::kMoney) {
    // What the plans hold and the pool together never exceed the treasury,
    // nor fall below nothing.
    const f32 held = HeldMoney();
    // With a treasury of 100 and 70 held by plans, a pool of 50 is cut to 30. If the plans hold
    // 120, the pool becomes -20, so the sum still matches the treasury.
    if (country->treasury + kPoolSlack < held + pool || held + pool < 0.0f) pool = country->treasury - held;
    return;
  }
  f32 count = 0.0f;
  switch (resource) {
    case ai_resource::kManpower: count = country->manpower; break;
    case ai_resource::kColonists: count = country->colonists; break;
    case ai_resource::kDiplomats: count = country->diplomats; break;
    default: count = country->merchants; break;
  }
  // The other pools are only cut down to the country's count, never raised, and what the holders
  // have is not added in as it is for money.
  if (pool > count + kPoolSlack) pool = count;
}

void CAIKing::AddToPool(Resource resource, f32 amount) {
  // A NaN or infinite amount is dropped here, since once added it would stay in the pool through
  // every later sum.
  if (resource < 0 || resource >= kResourceCount || !std::isfinite(amount)) return;
  const u32 r = static_cast<u32>(resource);
  pools_[r] += amount;
  CapPool(r);
  // New stock may serve claims that RequestPool left waiting without a tick, so a started King
  // wakes the queue here.
  if (IsStarted() && !queues_[r].empty()) PostResourceTick(r);
}

void CAIKing::SubFromPool(Resource resource, f32 amount) {
  if (resource < 0 || resource >= kResourceCount || !std::isfinite(amount)) return;
  const u32 r = static_cast<u32>(resource);
  pools_[r] -= amount;
  // Taking a positive amount cannot lift a pool above its cap, but money also has a lower bound on
  // held plus pool, so it alone is checked again.
  if (r == ai_resource::kMoney) CapPool(r);
}

// --- holders and ticks ------------------------------------------------------------------------

void CAIKing::AddHolder(u32 resource, CAIAgent* agent) {
  if (resource >= kResources || !agent) return;
  std::vector<CAIAgent*>& list = holders_[resource];
  if (std::find(list.begin(), list.end(), agent) != list.end()) return;
  const f32 priority = HolderPriority(agent);
  // Keeps the list in ascending priority, newcomers behind their equals: 20 added to 10, 20, 30
  // lands before the 30. RobHolders needs this order to take from the weakest first and to stop
  // early.
  const auto at =
      std::find_if(list.begin(), list.end(), [&](const CAIAgent* other) { return other && HolderPriority(other) > priority; });
  list.insert(at, agent);
}

void CAIKing::PostResourceTick(u32 resource) {
  // At most one tick per resource is under way; further requests join it until Distribute clears
  // the flag.
  if (resource >= kResources || tickPending_[resource] != 0) return;
  tickPending_[resource] = 1;
  auto tick = std::make_unique<CAIAgentEvent>(CQZEVT_TICK_RESOURCE, GetId());
  tick->Body<CAIResourceTickBody>().resource = resource;
  CGameDate due = CurrentGameDate();
  due.AddDays(1);
  PostEventAt(std::move(tick), due);
}

u32 CAIKing::ClaimCount() const {
  u32 count = 0;
  for (const auto& queue : queues_) count += static_cast<u32>(queue.size());
  return count;
}

// --- filing claims ------------------------------------------------------------------------------

void CAIKing::Enqueue(CAIBudgetAccount* claim) {
  std::vector<CAIBudgetAccount*>& queue = queues_[claim->resource];
  const f32 priority = claim->GetOwnerPriority();
  // Keeps the queue in descending priority, equals in order of filing. A claim without an owner
  // has no priority to compare, so it is passed over.
  const auto at = std::find_if(queue.begin(), queue.end(), [&](const CAIBudgetAccount* other) {
    return other->owner && other->GetOwnerPriority() < priority;
  });
  queue.insert(at, claim);
}

CAIBudgetAccount* CAIKing::ClaimOf(CAIPlan& plan, u32 resource, bool& created) {
  created = false;
  // A plan has one claim per resource, so a repeated request returns the existing one and the
  // callers add to its amount.
  if (CAIBudgetAccount* claim = plan.GetClaim(resource)) return claim;
  std::unique_ptr<CAIBudgetAccount> made = CreateAccount(&plan, resource);
  if (!made) return nullptr;
  // From here the queue is responsible for the claim: the plan keeps a plain pointer, and
  // SettleQueue deletes the object.
  CAIBudgetAccount* claim = made.release();
  plan.SetClaim(resource, claim);
  Enqueue(claim);
  created = true;
  return claim;
}

void CAIKing::RequestPool(CAIPlan& plan, u32 resource, f32 amount) {
  if (!IsPool(resource)) return;
  bool created = false;
  CAIBudgetAccount* claim = ClaimOf(plan, resource, created);
  if (!claim) return;
  if (created) {
    // A new claim gets a tick only if the pool covers it or, for money, if there are holders to
    // rob. With 30 in the pool and 50 asked for, it otherwise waits for AddToPool.
    const bool covered = pools_[resource] >= amount;
    const bool someoneHolds = resource == ai_resource::kMoney && !holders_[resource].empty();
    if (covered || someoneHolds) PostResourceTick(resource);
  }
  claim->SetAmount(claim->GetAmount() + amount);
}

void CAIKing::RequestArmy(CAIPlan& plan, f32 strength, i32 firstWord, i32 secondWord, CProvince* target, u32 kind) {
  bool created = false;
  // The cast depends on CreateAccount making the account type that belongs to the resource.
  auto* claim = static_cast<CAIArmyAccount*>(ClaimOf(plan, ai_resource::kArmies, created));
  if (!claim) return;
  // Kind, target and both words are fixed by the first request; later ones only add strength.
  if (created) {
    claim->kind = kind;
    claim->target = target;
    claim->firstWord = firstWord;
    claim->secondWord = secondWord;
    PostResourceTick(ai_resource::kArmies);
  }
  claim->SetAmount(claim->GetAmount() + strength);
}

void CAIKing::RequestFleet(CAIPlan& plan, f32 strength, i32 ships, CProvince* target, u32 kind) {
  bool created = false;
  auto* claim = static_cast<CAIFleetAccount*>(ClaimOf(plan, ai_resource::kFleets, created));
  if (!claim) return;
  if (created) {
    claim->kind = kind;
    claim->target = target;
    PostResourceTick(ai_resource::kFleets);
  }
  claim->SetAmount(claim->GetAmount() + strength);
  // A hostile count cannot wrap the missing ships.
  const i64 missing = static_cast<i64>(claim->missingShips) + ships;
  // The sum is made in 64 bits and then held between 0 and 2^30: 3 missing ships and a request of
  // -5 give 0.
  claim->missingShips = static_cast<i32>(std::clamp<i64>(missing, 0, 1 << 30));
}

void CAIKing::RequestRecruitProvince(CAIPlan& plan, CProvince* target) {
  bool created = false;
  auto* claim = static_cast<CAIProvinceAccount*>(ClaimOf(plan, ai_resource::kRecruitProvinces, created));
  if (!claim) return;
  // Unlike an army claim, a repeated request replaces the target, and each request adds one
  // province to the amount.
  claim->target = target;
  if (created) PostResourceTick(ai_resource::kRecruitProvinces);
  claim->SetAmount(claim->GetAmount() + 1.0f);
}

void CAIKing::RequestPortProvince(CAIPlan& plan, CProvince* target) {
  bool created = false;
  auto* claim = static_cast<CAIProvinceAccount*>(ClaimOf(plan, ai_resource::kPortProvinces, created));
  if (!claim) return;
  claim->target = target;
  if (created) PostResourceTick(ai_resource::kPortProvinces);
  claim->SetAmount(claim->GetAmount() + 1.0f);
}

void CAIKing::ReleaseClaims(CAIPlan& plan) {
  for (u32 r = 0; r < kResources; ++r) {
    std::vector<CAIAgent*>& list = holders_[r];
    const auto at = std::find(list.begin(), list.end(), static_cast<CAIAgent*>(&plan));
    if (at != list.end()) {
      // The robbing walk removes emptied cells once it is done.
      if (robbing_ != 0) {
        *at = nullptr;
      } else {
        list.erase(at);
      }
    }
    CAIBudgetAccount* claim = plan.GetClaim(r);
    if (!claim) continue;
    // The claim is orphaned, not deleted, because Distribute may be walking a copy of the queue
    // that still points to it. SettleQueue deletes it once it sees the null owner.
    claim->Clear();
    claim->owner = nullptr;
    plan.SetClaim(r, nullptr);
  }
}

// --- distribution ---------------------------------------------------------------------------------

void CAIKing::Distribute(u32 resource) {
  if (resource >= kResources) return;
  // Cleared before any grant, so that a claim filed during this distribution can post a tick for
  // the next day.
  tickPending_[resource] = 0;
  // The grants give orders and change nothing on the map: a march that
  // found no way for one claim is known to find none for the next.
  const CFailedMarchScope marches;
  // Nor do they change the hostile units a refusing plan reckons with.
  const military::CHostileMemoScope hostiles(GetCountry());
  // Handing out recruit provinces asks each claim of the same provinces:
  // their answers are kept until one changes hands.
  std::optional<CRecruitAnswerScope> recruitAnswers;
  if (resource == ai_resource::kRecruitProvinces) recruitAnswers.emplace();
  // A copy: grants may file new claims. No claim is deleted before the
  // queue is settled below.
  const std::vector<CAIBudgetAccount*> walk = queues_[resource];
  for (CAIBudgetAccount* claim : walk) {
    // Checked at each step, since an earlier grant may have ended this claim's plan and left it
    // without an owner.
    if (claim->IsSatisfied() || !claim->owner) continue;
    if (resource == ai_resource::kArmies) {
      GrantArmies(static_cast<CAIArmyAccount&>(*claim));
      continue;
    }
    if (resource == ai_resource::kFleets) {
      GrantFleets(static_cast<CAIFleetAccount&>(*claim));
      continue;
    }
    // The King's own stock goes first; only what is still lacking is taken from plans of lower
    // priority.
    GrantFromHolder(*claim, *this);
    if (!claim->IsSatisfied() && claim->owner) RobHolders(*claim);
  }
  // Settling comes after the walk, as it frees claims the copy points to. Only then do the
  // ministers get armies or fleets, so claims come before them.
  SettleQueue(resource);
  if (resource == ai_resource::kArmies) HandArmiesToGenerals();
  if (resource == ai_resource::kFleets) HandFleetsToAdmirals();
}

void CAIKing::RobHolders(CAIBudgetAccount& claim) {
  std::vector<CAIAgent*>& list = holders_[claim.resource];
  robbing_ = 1;
  // A holder must rank more than 0.1 below the claimant to be robbed: a claim at 50 takes from a
  // plan at 40 but not from one at 49.95.
  const f32 limit = claim.GetOwnerPriority() - 0.1f;
  const std::vector<CAIAgent*> walk = list;
  for (CAIAgent* holder : walk) {
    // The copy may still name a plan that was released during the walk, so its place in the live
    // list is confirmed before its priority is read.
    if (!holder || std::find(list.begin(), list.end(), holder) == list.end()) continue;
    // The list ascends, so no later holder can be below the limit either.
    if (HolderPriority(holder) >= limit) break;
    if (holder == claim.owner) continue;
    GrantFromHolder(claim, *holder);
    if (claim.IsSatisfied() || !claim.owner) break;
  }
  // A plan that ended during the walk left empty cells in every list it
  // held a place in, not only this one.
  for (std::vector<CAIAgent*>& holders : holders_) {
    holders.erase(std::remove(holders.begin(), holders.end(), nullptr), holders.end());
  }
  robbing_ = 0;
}

void CAIKing::SettleQueue(u32 resource) {
  std::vector<CAIBudgetAccount*>& queue = queues_[resource];
  std::vector<CAIBudgetAccount*> kept;
  kept.reserve(queue.size());
  for (CAIBudgetAccount* claim : queue) {
    if (!claim->IsSatisfied() && claim->owner) {
      kept.push_back(claim);
      continue;
    }
    // The plan's pointer is cleared only if it still names this claim, so a newer claim for the
    // same resource is not lost.
    if (claim->owner && claim->owner->GetClaim(resource) == claim) claim->owner->SetClaim(resource, nullptr);
    delete claim;
  }
  queue.swap(kept);
}

}  // namespace qz
