#pragma once
// CAIPlan: every goal a computer country pursues is a plan, an agent that
// its owner (the King) answers: budget, units. A plan ranks by the priority
// of its priority holder, which is the plan itself or, once attached under
// another plan, that plan's holder: a whole tree of plans ranks with its
// root and keeps its units there. A priority below -0.1 means the plan is
// not worth doing.
//
// A plan fails with its first failed child: a child's cancel cancels an
// active parent plan.
#include <array>
#include <memory>

#include "ai/agents/AIAgent.h"
#include "ai/plans/AIBudgetAccount.h"
#include "core/time/GameDate.h"

namespace qz {

class CAIFleetAccount;

inline constexpr int kAIPlanTypeCount = 59;
inline constexpr f32 kAIPlanRejected = -0.1f;

// The type's name; "_CAI_PLAN_UNDEFINED_" outside 0..58.
const char* PlanTypeName(int type);

// What a claim lets a plan take of a fleet: the ships of one arm (0
// warships, 1 galleys, 2 transports) left behind; count 0 leaves none.
struct CFleetSurplus {
  int arm = 0;
  i32 count = 0;
};
// By missing ships when the claim counts any, else by strength with the
// country's strength of one warship and of one galley.
CFleetSurplus FleetSurplus(const CAIFleetAccount& claim, f32 warships, f32 galleys, f32 transports,
                           f32 warshipStrength, f32 galleyStrength);
// A float count truncated toward zero, saturated to i32; 0 when not finite.
i32 WholeShips(f32 count);

class CAIPlan : public CAIAgent {
 public:
  // The owner is the creator's owner agent (the King answers itself).
  explicit CAIPlan(CAIAgent* owner);
  // A claim still pointing at the plan loses its owner.
  ~CAIPlan() override;

  CAIAgent* GetOwner() override { return owner_; }
  bool IsPlan() const override { return true; }
  CAIPlan* AsPlan() override { return this; }

  // Records the parent; under a plan, ranks with that plan's holder.
  void SetParent(CAIAgent* parent) override;
  // Tells the owner the plan is gone, then the agent's hand-back and KILL.
  void PostKill() override;
  void Start() override;
  void OnChildCancelled(CAIAgent* child) override;

  virtual int GetPlanType() const = 0;
  const char* GetPlanTypeName() const { return PlanTypeName(GetPlanType()); }
  virtual bool HasTargetProvince() const { return false; }
  virtual bool KeepsFleetWhole() const { return false; }
  virtual void EvaluatePriority() { priority_ = 1.0f; }
  // The virtual constructor of a family that has none of its own: it makes
  // nothing, and the caller creates nothing.
  std::unique_ptr<CAIPlan> DefaultVirtualConstructor() const;
  // The other plan's holder ranks strictly lower.
  bool ComparePlanPriority(const CAIPlan& other) const;

  f32 GetPriority() const { return priority_; }
  void SetPriority(f32 priority) { priority_ = priority; }
  // The priority the plan ranks by: its holder's.
  f32 GetRankPriority() const { return holder_->priority_; }
  CAIPlan* GetPriorityHolder() const { return holder_; }
  const CGameDate& GetStartDate() const { return startDate_; }

  // Armies and fleets of a tree of plans are held by its root.
  std::vector<CUnit*>* GetArmyList() override;
  std::vector<CUnit*>* GetFleetList() override;
  bool HoldsUnit(const CUnit& unit);

  // Units offered to the plan: a land unit whole, a fleet as far as the
  // fleet claim still needs it (the rest stays with its former agent).
  virtual CUnit* TakeLandUnit(CUnit& unit) { return &unit; }
  virtual CUnit* TakeFleet(CUnit& fleet);
  CUnit* TakeUnit(CUnit& unit);

  // What the King granted the plan and it has not spent yet.
  f32 GetMoneyReserve() const override { return Held(kMoney); }
  void AddMoneyReserve(f32 amount) override { AddHeld(kMoney, amount); }
  void SubMoneyReserve(f32 amount) override { SubHeld(kMoney, amount); }
  f32 GetManpowerReserve() const override { return Held(kManpower); }
  void AddManpowerReserve(f32 amount) override { AddHeld(kManpower, amount); }
  void SubManpowerReserve(f32 amount) override { SubHeld(kManpower, amount); }
  f32 GetColonistReserve() const override { return Held(kColonists); }
  void AddColonistReserve(f32 amount) override { AddHeld(kColonists, amount); }
  void SubColonistReserve(f32 amount) override { SubHeld(kColonists, amount); }
  f32 GetDiplomatReserve() const override { return Held(kDiplomats); }
  void AddDiplomatReserve(f32 amount) override { AddHeld(kDiplomats, amount); }
  void SubDiplomatReserve(f32 amount) override { SubHeld(kDiplomats, amount); }
  f32 GetMerchantReserve() const override { return Held(kMerchants); }
  void AddMerchantReserve(f32 amount) override { AddHeld(kMerchants, amount); }
  void SubMerchantReserve(f32 amount) override { SubHeld(kMerchants, amount); }
  // The provinces the King handed the plan to recruit and build ships in.
  std::vector<CProvince*>* GetArmyBuildProvinces() override { return &armyProvinces_; }
  void AddArmyBuildProvince(CProvince& province) override;
  bool RemoveArmyBuildProvince(CProvince& province) override;
  std::vector<CProvince*>* GetFleetBuildProvinces() override { return &fleetProvinces_; }
  void AddFleetBuildProvince(CProvince& province) override;
  bool RemoveFleetBuildProvince(CProvince& province) override;

  // The plan's claim on a resource; null until it asks.
  CAIBudgetAccount* GetClaim(u32 resource) const { return resource < claims_.size() ? claims_[resource] : nullptr; }
  void SetClaim(u32 resource, CAIBudgetAccount* claim);

 protected:
  // The plan's own lists, whatever its holder: a plan that keeps its units
  // apart from its tree's root lists these.
  std::vector<CUnit*>& OwnArmies() { return armies_; }
  std::vector<CUnit*>& OwnFleets() { return fleets_; }

 private:
  // The reserve operations all read and change the one array.
  f32 Held(Resource resource) const;
  void AddHeld(Resource resource, f32 amount);
  void SubHeld(Resource resource, f32 amount);

  CAIAgent* owner_;
  CAIPlan* holder_;
  f32 priority_ = 0.0f;
  CGameDate startDate_;
  std::array<CAIBudgetAccount*, ai_resource::kCount> claims_{};
  std::vector<CUnit*> armies_;
  std::vector<CUnit*> fleets_;
  std::array<f32, kResourceCount> reserves_{};
  std::vector<CProvince*> armyProvinces_;
  std::vector<CProvince*> fleetProvinces_;

  friend class CAgentSave;
};

// A creator considers a plan: attached under it and evaluated, the plan is
// added and started unless it rates below -0.1, when it is deleted at once
// (it has never run). Answers whether it was started.
bool ConsiderPlan(CAIAgent& creator, std::unique_ptr<CAIPlan> plan);

}  // namespace qz
