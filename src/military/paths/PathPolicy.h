#pragma once
// CPathPolicy: the rules one path search follows (CPathSearch::FindPath,
// world/rules/PathSearch.h). The search asks the start check once, then for
// every neighbour record of every province it takes from the queue whether
// the step is passable and what it costs, and for every province it reaches
// how far the goal still is. The policies of unit moves, of the computer
// players and of the world's routes live in PathPolicies.h; a new kind of
// route is one more subclass. Every slot may be asked without a unit (the
// world's routes): then the province counts as known and enterable.
#include <array>
#include <span>

#include "core/Types.h"
#include "world/map/MapConstants.h"

namespace qz {

class CProvince;
class CUnit;
struct CNeighbourRecord;

class CPathPolicy {
 public:
  // What the route is for: 2 land, 3 sea, 4 world (the computer players'
  // conquest route counts as a world route).
  enum Kind { kLandKind = 2, kSeaKind = 3, kWorldKind = 4 };

  // Leaves the entry answers unset until a search begins: a policy is made
  // for every march the computer players ask for, and most of them are
  // told no before any search.
  CPathPolicy() {}  // NOLINT(modernize-use-equals-default)
  virtual ~CPathPolicy() = default;
  virtual int GetKind() const = 0;
  // Whether a search from `start` to `goal` may begin at all.
  virtual bool StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const = 0;
  // The part of MayReach that asks only of the map's shape, with no unit,
  // no memory and nothing it changes: asked before the start check, which
  // costs more and refuses fewer of the computer players' marches. MayReach
  // still answers it in full.
  virtual bool MayReachByShape(const CProvince& /*start*/, const CProvince& /*goal*/) const { return true; }
  // Whether the map's shape leaves a route possible at all, asked after the
  // start check: false only where every search would fail whatever the
  // units and countries, so that such a search costs nothing.
  virtual bool MayReach(const CUnit* /*unit*/, const CProvince& /*start*/, const CProvince& /*goal*/) const {
    return true;
  }
  // Told when a search that began found no way, with every province it
  // reached (all that the unit may reach from the start).
  virtual void NoWayFound(const CUnit* /*unit*/, const CProvince& /*goal*/,
                          std::span<CProvince* const> /*reached*/) const {}
  // Whether the step from `current` to `next` across `entry` may be taken.
  virtual bool IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current,
                          const CProvince& next, const CNeighbourRecord& entry) const = 0;
  // Whether the search has arrived: `current` is the goal.
  virtual bool IsGoal(const CUnit* unit, const CProvince& goal, const CProvince& current) const;
  // What the step adds to the cost of the route (above 0).
  virtual f32 StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
                       const CNeighbourRecord& entry) const = 0;
  // How far the goal still is from `province` (the straight-line
  // heuristic unless the policy weighs it).
  virtual f32 Estimate(const CUnit* unit, const CProvince& province, const CProvince& goal) const;
  // Told of every province the search (re)reaches, its parent already set.
  virtual void Touch(CProvince& /*province*/) const {}
  // Called as every search begins: what the last search learnt is forgotten.
  void BeginSearch() const {
    entries_.fill(kUnasked);
    begun_ = true;
  }

 protected:
  // The part of a step's test that asks only of the province entered (and
  // of the unit), answered once a search: a province on the edge of what a
  // search reaches is asked from each of its reached neighbours, and the
  // world does not change while a search runs.
  template <class Ask>
  bool EntryAnswer(u32 provinceId, Ask&& ask) const {
    if (!begun_ || provinceId >= kProvinceCount) return ask();
    u8& answer = entries_[provinceId];
    if (answer == kUnasked) answer = ask() ? kYes : kNo;
    return answer == kYes;
  }

 private:
  static constexpr u8 kUnasked = 0;
  static constexpr u8 kNo = 1;
  static constexpr u8 kYes = 2;
  mutable bool begun_ = false;
  mutable std::array<u8, kProvinceCount> entries_;  // set by BeginSearch
};

// A step that may be considered at all: not back to where `current` came
// from, and into a province of the map.
bool IsOpenStep(const CProvince& current, const CProvince& next);

}  // namespace qz
