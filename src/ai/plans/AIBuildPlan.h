#pragma once
// CAIBuildPlan: turns a wanted number of men or ships into build requests.
// Its owner (the King) sets it up with what is wanted, hands it provinces
// to build in and money to pay with; the plan orders one unit per province,
// follows the ordered units until they are finished, hands each to the plan
// that needed it (its parent) and finishes once less than one regiment or
// ship is still wanted. The army plan recruits regiments of 1,000 men and
// batteries of 10 guns, the fleet plan builds single ships.
//
// Cycle: province offered -> money asked -> money added -> TryBuild orders
// a unit -> unit received and passed on -> next province.
#include <array>
#include <vector>

#include "ai/plans/AIProvincePlan.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CAIBuildPlan : public CAIProvincePlan {
 public:
  CAIBuildPlan(CAIAgent* owner, const std::array<i32, 3>& quanta);

  // The set-up decides the priority: the evaluation keeps it.
  void EvaluatePriority() override {}
  void Start() override;
  void Finish() override;
  void Cancel() override;
  void ReleaseAll() override;
  // Money added runs TryBuild.
  void AddMoneyReserve(f32 amount) override;
  // Orders the unit of the first offered province once its money is in.
  void TryBuild();
  // A province the owner hands over to build in.
  void ProvinceOffered(CProvince& province);
  // A finished unit: an ordered one goes to the parent; any answer is true.
  bool UnitReceived(CUnit& unit);
  // A unit under construction was cancelled: an ordered one is wanted again.
  void ConstructionCancelled(CUnit& unit);

  const std::array<i32, 3>& Wanted() const { return wanted_; }
  const std::array<i32, 3>& Orders() const { return order_; }
  const std::array<f32, 3>& Strengths() const { return strength_; }
  f32 Pending() const { return pending_; }
  const std::vector<CObjectId>& OrderedUnits() const { return ordered_; }
  const std::vector<CProvince*>& Candidates() const { return candidates_; }
  const std::vector<CProvince*>& ProvincesInWork() const { return inWork_; }
  // For the tests and the set-ups.
  void SetWanted(const std::array<i32, 3>& wanted) { wanted_ = wanted; }
  void SetStrengths(const std::array<f32, 3>& strengths) { strength_ = strengths; }
  void SetPending(f32 pending) { pending_ = pending; }

 protected:
  virtual bool IsArmyPlan() const = 0;
  virtual f32 UnitCost(i32 a, i32 b, i32 c, u32 provinceId) const = 0;
  virtual i32 ProvinceCapacity(const CProvince& province) const = 0;
  virtual bool CanBuild(u32 provinceId, i32 a, i32 b, i32 c) const = 0;
  virtual void OrderUnit(const CObjectId& id, i32 a, i32 b, i32 c, u32 provinceId) = 0;
  virtual void RequestProvince() = 0;
  virtual void ReturnProvince(CProvince& province) = 0;
  // The orders for a province of that capacity, in men or ships.
  void PlanOrders(i32 capacity);
  bool StillWantsAUnit() const;
  void RemoveOrdered(const CObjectId& id);
  std::array<i32, 3> wanted_{};

 private:
  void BookOrder();
  void Trace(bool ordered, u32 provinceId) const;
  void AskAgainOrFinish();
  void AskMoney(f32 amount);
  void ClearMoneyClaim();
  bool IsOrdered(const CObjectId& id) const;
  void LeaveProvinceOf(const CUnit& unit);

  std::array<i32, 3> order_{};
  std::array<i32, 3> quantum_{};
  std::array<f32, 3> strength_{};
  f32 pending_ = 0.0f;
  std::vector<CProvince*> inWork_;
  std::vector<CObjectId> ordered_;
  std::vector<CProvince*> candidates_;

  friend class CAgentSave;
};

class CAIBuildArmyPlan final : public CAIBuildPlan {
 public:
  explicit CAIBuildArmyPlan(CAIAgent* owner);
  int GetPlanType() const override { return 7; }
  // The men and guns for a strength, with the cavalry and artillery already
  // there and the fire and shock weights; the target province.
  void SetUp(f32 strength, const std::array<i32, 3>& present, f32 fire, f32 shock, CProvince* province);
  void AddArmyBuildProvince(CProvince& province) override;
  bool OfferArmy(CUnit& unit) override { return UnitReceived(unit); }
  void OnArmyBuildCancelled(CUnit& unit) override { ConstructionCancelled(unit); }

 protected:
  bool IsArmyPlan() const override { return true; }
  f32 UnitCost(i32 a, i32 b, i32 c, u32 provinceId) const override;
  i32 ProvinceCapacity(const CProvince& province) const override;
  bool CanBuild(u32 provinceId, i32 a, i32 b, i32 c) const override;
  void OrderUnit(const CObjectId& id, i32 a, i32 b, i32 c, u32 provinceId) override;
  void RequestProvince() override;
  void ReturnProvince(CProvince& province) override;
};

class CAIBuildFleetPlan final : public CAIBuildPlan {
 public:
  explicit CAIBuildFleetPlan(CAIAgent* owner);
  int GetPlanType() const override { return 8; }
  // The ships still wanted; the owner calls it again with new amounts.
  void SetUp(i32 warships, i32 galleys, i32 transports, CProvince* province);
  void AddFleetBuildProvince(CProvince& province) override;
  bool OfferFleet(CUnit& unit) override { return UnitReceived(unit); }
  void OnFleetBuildCancelled(CUnit& unit) override { ConstructionCancelled(unit); }

 protected:
  bool IsArmyPlan() const override { return false; }
  f32 UnitCost(i32 a, i32 b, i32 c, u32 provinceId) const override;
  i32 ProvinceCapacity(const CProvince& province) const override;
  bool CanBuild(u32 provinceId, i32 a, i32 b, i32 c) const override;
  void OrderUnit(const CObjectId& id, i32 a, i32 b, i32 c, u32 provinceId) override;
  void RequestProvince() override;
  void ReturnProvince(CProvince& province) override;
};

// The unit an id names, when it is one; null otherwise.
CUnit* UnitOfId(const CObjectId& id);

}  // namespace qz
