#pragma once
// The Admiral's plans: the naval attack seeks out enemy fleets at sea, the
// blockade shuts the enemy's ports off a coast, the break blockade frees our
// own. Their fleets gather in a port of ours (the Admiral's rally province)
// before they sail.
#include "ai/military/AIMilitaryPlan.h"

namespace qz {

class CAINavalPlan : public CAIMilitaryPlan {
 public:
  using CAIMilitaryPlan::CAIMilitaryPlan;

  f32 Morale(const CCountry* country) const override;
  void Start() override;
  // A fleet gathers in the port first while the plan has one and waits.
  bool ReceiveUnit(CUnit& unit) override;
  CProvince* GetPortProvince() const { return port_; }
  void SetPortProvince(CProvince* port) { port_ = port; }

  void OnFleetMoved(CUnit& unit) override { OwnUnitNotice(unit); }
  void OnFleetCombatEnded(CUnit& unit) override { UnitCombatEnded(unit); }

  void WriteFields(std::vector<i32>& out) const override;
  bool ReadFields(const std::vector<i32>& words, std::size_t& at) override;

 protected:
  bool IsNavalPlan() const override { return true; }
  // The rally province of the Admiral of the target's sea (or the first
  // Admiral's), chosen again when no longer ours.
  void ChoosePort();
  // A sea province where a pursuit may lead, on a 40 % chance.
  bool MayPursueAtSea(const CProvince& province);

 private:
  bool PortStillOurs() const;

  CProvince* port_ = nullptr;
};

class CAINavalAttackPlan final : public CAINavalPlan {
 public:
  static constexpr int kPlanType = 3;
  using CAINavalPlan::CAINavalPlan;
  int GetPlanType() const override { return kPlanType; }
  std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const override;
  // 15, the enemy's transports, and half of what its warships fall short
  // of 30.
  void EvaluateTarget(CProvince* province, CTerritory* front) override;
  bool MayPursueTo(const CProvince& province) override { return MayPursueAtSea(province); }
};

class CAIBlockadePlan final : public CAINavalPlan {
 public:
  static constexpr int kPlanType = 15;
  using CAINavalPlan::CAINavalPlan;
  int GetPlanType() const override { return kPlanType; }
  std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const override;
  void EvaluateTarget(CProvince* province, CTerritory* front) override;
  // Seven warships' worth, whatever the enemy.
  void ComputeRequiredStrength() override;
  bool IsStrongEnough() const override { return true; }
  // Done when a fleet wears out or the coast is worth no blockade.
  bool IsTargetClear() const override;
  // The enemy ports on the coast: their income (with the naval level that
  // blockades) and the enemy's units in them.
  f32 BlockadeValue(const CProvince& sea) const;
};

class CAIBreakBlockadePlan final : public CAINavalPlan {
 public:
  static constexpr int kPlanType = 14;
  using CAINavalPlan::CAINavalPlan;
  int GetPlanType() const override { return kPlanType; }
  std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const override;
  void EvaluateTarget(CProvince* province, CTerritory* front) override;
  bool MayPursueTo(const CProvince& province) override { return MayPursueAtSea(province); }
  // Our ports on the coast: their income and our units in them.
  f32 PortValue(const CProvince& sea) const;
};

}  // namespace qz
