#pragma once
// The routes the game searches for. Unit moves: CLandPathPolicy for an
// army, CSeaPathPolicy for a fleet. The computer players plan with stricter
// ones: their land and sea routes shun enemy units (and natives on land),
// and their conquest route for an army prefers to go by sea, from which it
// may land anywhere, and avoids enemy-held land. The world's routes ask
// nothing of a unit: CWorldPathPolicy goes anywhere, CKnownWorldPathPolicy
// only through what one country has discovered and ten times dearer over
// land.
#include "military/paths/PathPolicy.h"

namespace qz {

class CLandPathPolicy : public CPathPolicy {
 public:
  int GetKind() const override { return kLandKind; }
  bool StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const override;
  // Every step but the last is on land: the goal must lie in (or off) a
  // land mass the start steps into.
  bool MayReachByShape(const CProvince& start, const CProvince& goal) const override;
  bool MayReach(const CUnit* unit, const CProvince& start, const CProvince& goal) const override;
  bool IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current, const CProvince& next,
                  const CNeighbourRecord& entry) const override;
  f32 StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
               const CNeighbourRecord& entry) const override;
};

class CSeaPathPolicy : public CPathPolicy {
 public:
  int GetKind() const override { return kSeaKind; }
  bool StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const override;
  bool IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current, const CProvince& next,
                  const CNeighbourRecord& entry) const override;
  f32 StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
               const CNeighbourRecord& entry) const override;
};

// A march that finds no way is remembered while a King grants its armies
// (military/paths/FailedMarches.h).
class CAILandPathPolicy : public CLandPathPolicy {
 public:
  bool MayReach(const CUnit* unit, const CProvince& start, const CProvince& goal) const override;
  void NoWayFound(const CUnit* unit, const CProvince& goal, std::span<CProvince* const> reached) const override;
  bool IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current, const CProvince& next,
                  const CNeighbourRecord& entry) const override;
};

// A voyage that finds no way is remembered like a march.
class CAISeaPathPolicy : public CSeaPathPolicy {
 public:
  bool MayReach(const CUnit* unit, const CProvince& start, const CProvince& goal) const override;
  void NoWayFound(const CUnit* unit, const CProvince& goal, std::span<CProvince* const> reached) const override;
  bool IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current, const CProvince& next,
                  const CNeighbourRecord& entry) const override;
};

// Marks (routeMark) every province reached by way of the sea: a marked
// land province may not step back into the sea, so a route lands once. A
// route that finds no way is remembered while a King grants its armies
// (military/paths/FailedMarches.h).
class CConquestPathPolicy : public CPathPolicy {
 public:
  int GetKind() const override { return kWorldKind; }
  bool StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const override;
  bool MayReach(const CUnit* unit, const CProvince& start, const CProvince& goal) const override;
  void NoWayFound(const CUnit* unit, const CProvince& goal, std::span<CProvince* const> reached) const override;
  bool IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current, const CProvince& next,
                  const CNeighbourRecord& entry) const override;
  f32 StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
               const CNeighbourRecord& entry) const override;
  f32 Estimate(const CUnit* unit, const CProvince& province, const CProvince& goal) const override;
  void Touch(CProvince& province) const override;
  // Whether the goal has a way in that a route of the army from `start`
  // could take: the start itself, or a province the route may enter, holds
  // a record into it. When none does, a search from `start` finds no way,
  // and it is told so without one (nor a memory of it).
  bool HasWayIntoGoal(const CUnit& unit, u32 start, u32 goal) const;
};

class CWorldPathPolicy : public CPathPolicy {
 public:
  int GetKind() const override { return kWorldKind; }
  bool StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const override;
  bool IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current, const CProvince& next,
                  const CNeighbourRecord& entry) const override;
  f32 StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
               const CNeighbourRecord& entry) const override;
};

// A country id outside 0..98 knows nothing, so every search fails.
class CKnownWorldPathPolicy : public CWorldPathPolicy {
 public:
  explicit CKnownWorldPathPolicy(u32 countryId) : countryId_(countryId) {}
  bool StartCheck(const CUnit* unit, const CProvince& start, const CProvince& goal) const override;
  bool IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current, const CProvince& next,
                  const CNeighbourRecord& entry) const override;
  f32 StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
               const CNeighbourRecord& entry) const override;
  u32 GetCountryId() const { return countryId_; }

 private:
  bool Knows(const CProvince& province) const;
  u32 countryId_;
};

}  // namespace qz
