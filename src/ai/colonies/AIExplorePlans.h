#pragma once
// The plans that reach out for one province each: a sea exploration sends a
// fleet into an unknown sea zone, a land exploration sends an explorer army
// (a conquistador) into an unknown land province, a native plan sends an
// army to attack the natives of a province. They share one base that keeps
// the target province's id; each ranks candidate provinces with its own
// score, which the colonial agent reads through a trial evaluation.
#include "ai/plans/AIPlan.h"

namespace qz {

class CCountry;
class CProvince;

class CAIExplorePlanBase : public CAIPlan {
 public:
  using CAIPlan::CAIPlan;

  // Attaches the plan under its parent and stores the target.
  void SetUp(CAIAgent* parent, u32 provinceId);
  u32 GetTargetId() const { return target_; }
  void SetTargetId(u32 provinceId) { target_ = provinceId; }
  // The trial: the province becomes the target and its score the plan's
  // priority.
  void EvaluateTarget(u32 provinceId);
  virtual f32 ScoreTarget(const CProvince& province) const = 0;

 protected:
  bool IsRunning() const { return IsStarted() && !IsCancelled() && !IsFinished(); }
  // A province on another continent than the capital, for a country
  // without warships and transports.
  static bool OutOfReach(const CCountry& country, const CProvince& province);

 private:
  u32 target_ = 0;

  friend class CAgentSave;
};

class CAISeaExplorePlan final : public CAIExplorePlanBase {
 public:
  static constexpr int kPlanType = 50;
  using CAIExplorePlanBase::CAIExplorePlanBase;
  int GetPlanType() const override { return kPlanType; }

  // What the zone's unknown coasts and seas promise the country.
  static f32 ZoneScore(const CCountry& country, const CProvince& zone);
  f32 ScoreTarget(const CProvince& province) const override;

  // Asks the King for a fleet that can explore.
  void Start() override;
  void OnFleetMoved(CUnit& fleet) override;
  void OnFleetHalted(CUnit& fleet) override;
  std::vector<CUnit*>* GetFleetList() override { return &OwnFleets(); }
  // Only the first fleet, sent to the target.
  bool OfferFleet(CUnit& fleet) override;
  void ReleaseFleet(CUnit& fleet) override { CAIAgent::ReleaseFleet(fleet); }
};

// What the land exploration and the native plan share: one army asked of
// the King, marched or shipped to the target.
class CAIArmyExplorePlan : public CAIExplorePlanBase {
 public:
  using CAIExplorePlanBase::CAIExplorePlanBase;

  void OnArmyMoved(CUnit& army) override;
  void OnArmyHalted(CUnit& army) override;
  std::vector<CUnit*>* GetArmyList() override { return &OwnArmies(); }
  bool OfferArmy(CUnit& army) override;
  void ReleaseArmy(CUnit& army) override { CAIAgent::ReleaseArmy(army); }
  bool HasSentExplorer() const { return explorerSent_ != 0; }

 protected:
  // The army stands in the target.
  virtual void Arrived(CUnit& army) = 0;

 private:
  u8 explorerSent_ = 0;

  friend class CAgentSave;
};

class CAILandExplorePlan final : public CAIArmyExplorePlan {
 public:
  static constexpr int kPlanType = 51;
  using CAIArmyExplorePlan::CAIArmyExplorePlan;
  int GetPlanType() const override { return kPlanType; }

  static f32 LandScore(const CCountry& country, const CProvince& province);
  f32 ScoreTarget(const CProvince& province) const override;
  // The province the explorer gathers in: the last known land neighbour of
  // the target, else the capital.
  u32 GatheringProvince() const;

  void Start() override;
  void OnTick(u32 payload) override;

 protected:
  void Arrived(CUnit& army) override;
};

class CAINativePlan final : public CAIArmyExplorePlan {
 public:
  static constexpr int kPlanType = 52;
  using CAIArmyExplorePlan::CAIArmyExplorePlan;
  int GetPlanType() const override { return kPlanType; }

  static f32 NativeScore(const CCountry& country, const CProvince& province);
  f32 ScoreTarget(const CProvince& province) const override;
  // 150 of strength for every native.
  static f32 StrengthWanted(const CProvince& province);

  void Start() override;
  void OnTick(u32 payload) override;
  // Attacks the natives where the army stands, or finishes when it cannot.
  void AttackNatives(CUnit& army);

 protected:
  void Arrived(CUnit& army) override { AttackNatives(army); }
};

}  // namespace qz
