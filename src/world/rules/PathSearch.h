#pragma once
// CPathSearch: a best-first search over the province graph. The search
// state lives in the province records (searchParent, searchCost,
// searchEstimate, inSearchQueue, routeMark) and the open set is the run's
// one CPathQueue, so a search allocates nothing but its path and searches
// never nest. What a step may enter, what it costs and how far the goal
// still is are asked of a policy (military/paths/PathPolicy.h): the world
// owns the records and the queue, the military owns the rules, so FindPath
// is defined there (military/paths/PathSearch.cpp) beside the policies.
//
// MoveTime is how many days one step of a unit's move takes: 30 for a
// target that is not among the source's land-reachable neighbour records
// (the lake records after them do not count), else the step time of the
// military's rules for that record. The search walks the same records.
#include <vector>

#include "core/Types.h"

namespace qz {

class CPathPolicy;
class CProvince;
class CUnit;
struct CNeighbourRecord;

inline constexpr i32 kNoStepMoveTime = 30;

class CPathSearch {
 public:
  CPathSearch() = default;
  explicit CPathSearch(const CPathPolicy& policy) : policy_(&policy) {}

  // Reads no state of the search object; callable on any of them.
  static i32 MoveTime(const CUnit* unit, const CProvince& from, const CProvince& to);

  // Searches from `start` to `goal` for the unit (or none) by the policy;
  // on success the path holds the provinces from the first step to the goal,
  // first step first. False with an empty path when there is no route, when
  // the policy refuses the start, for an id outside the map, without a
  // policy, and when another search is running (traced).
  bool FindPath(const CUnit* unit, u32 start, u32 goal);
  // The searches begun since the process began (for the benchmarks).
  static u64& SearchCount();
  const std::vector<u32>& Path() const { return path_; }
  const CPathPolicy* Policy() const { return policy_; }

 private:
  void TakePath(const CProvince& goal);
  // Zeroes the search fields of every province the search reached; every
  // search ends with it.
  static void ClearReached();

  const CPathPolicy* policy_ = nullptr;
  std::vector<u32> path_;
};

// Movement policies of a route request.
enum class PathPolicy { kLand, kSea };

struct PathSearchHooks {
  // Whole days of one step across `record` (from -> to). Unset: 0, which
  // the unit server takes as one day.
  i32 (*stepTime)(const CUnit* unit, const CProvince& from, const CProvince& to,
                  const CNeighbourRecord& record) = nullptr;
  // The provinces of a route from `from` to `to`, first step first, the start
  // excluded. Unset: no route (false).
  bool (*findRoute)(PathPolicy policy, u32 from, u32 to, std::vector<u32>& route) = nullptr;
};
PathSearchHooks& GetPathSearchHooks();

}  // namespace qz
