// The search engine behind CPathSearch (declared with the world's side in
// world/rules/PathSearch.h): best first over the land-reachable neighbour
// records, the estimate ordering the run's one queue, a province re-parented
// whenever a cheaper way to it turns up (a province taken from the queue is
// not closed: a cheaper way pushes it again). Every search, found or not,
// leaves every province's search fields at 0: the provinces it reached are
// listed as they are first reached, so clearing touches only them.
#include "world/rules/PathSearch.h"

#include <span>
#include <vector>

#include "core/base/Diagnostics.h"
#include "military/paths/PathPolicy.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/PathQueue.h"

namespace qz {
namespace {

// An estimate at or below this marks a province the search has not reached.
constexpr f32 kNotReached = 0.0001f;
// What a reached province's estimate and a step's cost are held above (a
// NaN too), so that a reached province never reads as unreached and a cost
// never falls along a parent chain: re-parenting needs a strictly lower
// cost, so no chain can close into a loop.
constexpr f32 kLeastEstimate = 0.001f;
constexpr f32 kLeastStep = 0.00001f;

bool searching = false;

// Refuses a nested search; released however the search ends.
class CSearchGuard {
 public:
  CSearchGuard() { searching = true; }
  ~CSearchGuard() { searching = false; }
  CSearchGuard(const CSearchGuard&) = delete;
  CSearchGuard& operator=(const CSearchGuard&) = delete;
};

bool IsReached(const CProvince& p) { return p.searchEstimate > kNotReached; }

f32 AtLeast(f32 value, f32 least) { return value > least ? value : least; }  // a NaN gives `least`

void ClearSearchFields(CProvince& p) {
  p.searchParent = nullptr;
  p.searchCost = 0;
  p.searchEstimate = 0;
  p.inSearchQueue = 0;
  p.routeMark = 0;
}

// The provinces the running search has reached, each once, in the order
// first reached; never more than the records of the map.
std::vector<CProvince*>& ReachedList() {
  static std::vector<CProvince*> reached = [] {
    std::vector<CProvince*> reserved;
    reserved.reserve(kProvinceCount);
    return reserved;
  }();
  return reached;
}

}  // namespace

void CPathSearch::ClearReached() {
  std::vector<CProvince*>& reached = ReachedList();
  for (CProvince* p : reached) ClearSearchFields(*p);
  reached.clear();
}

// From the goal up the parent chain to the start (which is left out), first
// step first, in one allocation at most.
void CPathSearch::TakePath(const CProvince& goal) {
  std::size_t steps = 0;
  for (const CProvince* p = &goal; p->searchParent && steps < kProvinceCount; p = p->searchParent) ++steps;
  path_.resize(steps);
  const CProvince* p = &goal;
  for (std::size_t i = steps; i > 0; --i, p = p->searchParent) path_[i - 1] = p->provinceId;
}

u64& CPathSearch::SearchCount() {
  static u64 count = 0;
  return count;
}

bool CPathSearch::FindPath(const CUnit* unit, u32 startId, u32 goalId) {
  path_.clear();
  ++SearchCount();
  if (searching) {
    DebugTrace("path search: a search from %u to %u was asked for while another runs\n", startId, goalId);
    return false;
  }
  if (!policy_ || !IsMapProvince(startId) || !IsMapProvince(goalId)) return false;
  const CPathPolicy& policy = *policy_;
  CProvince& start = GetProvince(startId);
  const CProvince& goal = GetProvince(goalId);
  if (!policy.MayReachByShape(start, goal)) return false;
  if (!policy.StartCheck(unit, start, goal) || !policy.MayReach(unit, start, goal)) return false;

  const CSearchGuard guard;
  policy.BeginSearch();
  CPathQueue& queue = PathQueue();
  CProvince* const records = &GetProvince(0);  // the table is one array
  start.searchParent = nullptr;
  policy.Touch(start);
  start.searchCost = 0;
  start.searchEstimate = AtLeast(policy.Estimate(unit, start, goal), kLeastEstimate);
  std::vector<CProvince*>& reached = ReachedList();
  reached.push_back(&start);
  queue.Push(start);
  while (CProvince* current = queue.Pop()) {
    if (policy.IsGoal(unit, goal, *current)) {
      TakePath(*current);
      ClearReached();
      queue.Clear();
      return true;
    }
    for (const CNeighbourRecord& entry : current->Neighbours().LandRecords()) {
      if (!IsMapProvince(entry.provinceId)) continue;
      CProvince& next = records[entry.provinceId];
      // A step costs more than nothing, so a province reached no dearer
      // than `current` cannot gain: the policy need not be asked.
      if (IsReached(next) && !(next.searchCost > current->searchCost)) continue;
      if (!policy.IsPassable(unit, goal, *current, next, entry)) continue;
      const f32 cost = current->searchCost + AtLeast(policy.StepCost(unit, *current, next, entry), kLeastStep);
      const bool reachedBefore = IsReached(next);
      if (reachedBefore && !(next.searchCost > cost)) continue;
      if (!reachedBefore) reached.push_back(&next);
      next.searchParent = current;
      policy.Touch(next);
      next.searchCost = cost;
      next.searchEstimate = AtLeast(cost + policy.Estimate(unit, next, goal), kLeastEstimate);
      if (!next.inSearchQueue) queue.Push(next);
    }
  }
  policy.NoWayFound(unit, goal, reached);
  ClearReached();
  return false;
}

}  // namespace qz
