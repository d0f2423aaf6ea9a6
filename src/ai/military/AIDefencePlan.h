#pragma once
// The General's peacetime plans. CAIDefencePlan watches one territory of the
// country, estimates the threat of the neighbours and spreads a wanted
// strength over garrison plans in the territory's most exposed provinces;
// every 120 days of peace it plans its garrisons afresh. CAIGarrisonPlan
// holds one province with the strength it was given and cancels itself on
// its first tick in a war.
#include "ai/military/AIMilitaryPlan.h"

namespace qz {

class CAIDefencePlan final : public CAIMilitaryPlan {
 public:
  static constexpr int kPlanType = 12;
  explicit CAIDefencePlan(CAIAgent* owner);

  int GetPlanType() const override { return kPlanType; }
  bool IsDefencePlan() const override { return true; }
  std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const override;
  // The set-up on a province of the territory and the territory.
  void EvaluateTarget(CProvince* province, CTerritory* front) override;
  void SetUp(CProvince* province, CTerritory* territory);
  f32 Morale(const CCountry* country) const override;
  bool ReceiveUnit(CUnit& unit) override;

  void Start() override;
  void OnTick(u32 payload) override;
  void OnArmyMoved(CUnit& unit) override;
  void OnChildCancelled(CAIAgent* child) override { ReleaseChild(child); }

  // Cancels every running garrison (the General, when a war comes).
  void CancelGarrisons();
  // The wanted strength spread over garrisons of the most exposed provinces.
  void DistributeGarrisons();
  // At peace: threat and wanted strength again, then the garrisons afresh.
  void PeaceReplan();

  // The threat of the neighbours of the territory.
  f32 ComputeThreat() const;
  // The territory is found through one of its provinces each time: the
  // map regroups territories as provinces change hands, and a territory the
  // plan once named may be gone.
  CTerritory* GetTerritory() const;
  f32 GetThreat() const { return threat_; }
  f32 GetWantedStrength() const { return wanted_; }
  // A multiplier of the yearly income in the strength cap; the creator sets it.
  void SetStrengthFactor(f32 factor) { factor_ = factor; }
  f32 GetStrengthFactor() const { return factor_; }

  void WriteFields(std::vector<i32>& out) const override;
  bool ReadFields(const std::vector<i32>& words, std::size_t& at) override;

 private:
  void ComputeWanted();

  CProvince* anchor_ = nullptr;
  f32 threat_ = 0.0f;
  f32 wanted_ = 0.0f;
  f32 factor_ = 0.0f;

  friend class CAgentSave;
};

class CAIGarrisonPlan final : public CAIMilitaryPlan {
 public:
  static constexpr int kPlanType = 17;
  explicit CAIGarrisonPlan(CAIAgent* owner);

  int GetPlanType() const override { return kPlanType; }
  std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const override;
  void EvaluateTarget(CProvince* province, CTerritory* /*front*/) override { SetUp(province); }
  // Scores the province for a garrison and makes it the target.
  void SetUp(CProvince* province);
  // How much a province needs a garrison, for the country of the scoring
  // agent and the minister above it (null: none).
  static f32 Score(const CAIAgent& scorer, const CProvince& province, const CAIMinister* minister);
  // Starts and asks the King for an army of that strength.
  void StartWithPower(f32 power);
  f32 GetPower() const { return power_; }
  f32 Morale(const CCountry* country) const override;
  bool ReceiveUnit(CUnit& unit) override;
  // Only out of the stack: the garrison's claim for its power stands.
  void ReleaseArmy(CUnit& unit) override;

  void OnTick(u32 payload) override;
  void OnArmyMoved(CUnit& unit) override;
  void OnChildCancelled(CAIAgent* child) override { ReleaseChild(child); }

  void WriteFields(std::vector<i32>& out) const override;
  bool ReadFields(const std::vector<i32>& words, std::size_t& at) override;

 private:
  f32 power_ = 0.0f;

  friend class CAgentSave;
};

}  // namespace qz
