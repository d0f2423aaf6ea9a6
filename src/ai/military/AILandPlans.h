#pragma once
// The General's attacks. CAILandAttackPlan drives the enemy's armies from a
// province and storms a besieged fortress when its army can; the conquest
// plan takes an enemy-held province (it scores the province, estimates the
// garrison and gathers an army big enough to besiege it), and the invasion
// plan takes a coastal one with armies carried by sea.
#include "ai/military/AIMilitaryPlan.h"

namespace qz {

class CSiegeCombat;

class CAILandAttackPlan : public CAIMilitaryPlan {
 public:
  static constexpr int kPlanType = 2;
  using CAIMilitaryPlan::CAIMilitaryPlan;

  int GetPlanType() const override { return kPlanType; }
  std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const override;
  void EvaluateTarget(CProvince* province, CTerritory* front) override;
  f32 Morale(const CCountry* country) const override;
  bool MayPursueTo(const CProvince& province) override;
  // Engaged at a siege of the target that our army can storm now.
  bool ShouldAssault() const;
  // The siege at the target (null: none).
  CSiegeCombat* SiegeAtTarget() const;

  void OnTick(u32 payload) override;
  void OnArmyMoved(CUnit& unit) override { OwnUnitNotice(unit); }
  void OnArmyCombatEnded(CUnit& unit) override { UnitCombatEnded(unit); }
  void OnControllerChanged(u32 country, u32 province) override;

 protected:
  // Tells the siege to storm when ShouldAssault holds.
  void StormIfReady();
};

class CAIConquestPlan final : public CAILandAttackPlan {
 public:
  static constexpr int kPlanType = 11;
  using CAILandAttackPlan::CAILandAttackPlan;

  int GetPlanType() const override { return kPlanType; }
  std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const override;
  void EvaluateTarget(CProvince* province, CTerritory* /*front*/) override { SetUp(province); }
  // The target's score for a conquest.
  void SetUp(CProvince* province);
  // The strength that takes the target: its field army or its garrison,
  // whichever is stronger, against our leader.
  void ComputeRequiredStrength() override;
  // Ready: an army of 5,000 men a fortress level, stronger than the enemy.
  bool IsStrongEnough() const override;
  // The target is lost to the plan: no controller, no war, no entry.
  bool IsTargetClear() const override;
  bool MayPursueTo(const CProvince& /*province*/) override { return false; }
  // Kept when it goes to the target on a march of at most 10,000 days.
  bool ReceiveUnit(CUnit& unit) override;
  void OnTick(u32 payload) override;
};

class CAIInvasionPlan final : public CAILandAttackPlan {
 public:
  static constexpr int kPlanType = 16;
  using CAILandAttackPlan::CAILandAttackPlan;

  int GetPlanType() const override { return kPlanType; }
  std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const override;
  void EvaluateTarget(CProvince* province, CTerritory* /*front*/) override { SetUp(province); }
  // The coastal target's score for a landing.
  void SetUp(CProvince* province);
  bool IsTargetClear() const override;
  // An army in the target is taken; any other goes there by sea.
  bool ReceiveUnit(CUnit& unit) override;
  // A failed transport fails the invasion.
  void OnChildCancelled(CAIAgent* child) override;
};

}  // namespace qz
