#pragma once
// The King's small money plans: a boost plan gathers 200 ducats and then
// makes one of the country's five boost requests; the manufactory plan
// gathers the price of one manufactory in one province and then asks for it.
// Both wait for the King's budget through a money claim.
#include "ai/plans/AIPlan.h"

namespace qz {

class CAIBoostPlan : public CAIPlan {
 public:
  static constexpr f32 kBoostPrice = 200.0f;

  using CAIPlan::CAIPlan;

  // The plan's start, then a claim of 200 ducats on the owner.
  void Start() override;
  // The boost spends what the plan holds: nothing goes back.
  void Finish() override;
  // The money held; once it reaches the price, the boost.
  void AddMoneyReserve(f32 amount) override;
  f32 MoneyNeeded() const { return needed_; }

 protected:
  virtual bool CanBoost(const CCountry& country) const = 0;
  virtual void Boost(CCountry& country) const = 0;

 private:
  void Act();

  f32 needed_ = 0.0f;

  friend class CAgentSave;
};

class CAIBoostStabilityPlan final : public CAIBoostPlan {
 public:
  using CAIBoostPlan::CAIBoostPlan;
  int GetPlanType() const override { return 18; }

 protected:
  bool CanBoost(const CCountry& country) const override;
  void Boost(CCountry& country) const override;
};

class CAIBoostTradePlan final : public CAIBoostPlan {
 public:
  using CAIBoostPlan::CAIBoostPlan;
  int GetPlanType() const override { return 19; }

 protected:
  bool CanBoost(const CCountry& country) const override;
  void Boost(CCountry& country) const override;
};

class CAIBoostProductionPlan final : public CAIBoostPlan {
 public:
  using CAIBoostPlan::CAIBoostPlan;
  int GetPlanType() const override { return 20; }

 protected:
  bool CanBoost(const CCountry& country) const override;
  void Boost(CCountry& country) const override;
};

class CAIBoostLandTechPlan final : public CAIBoostPlan {
 public:
  using CAIBoostPlan::CAIBoostPlan;
  int GetPlanType() const override { return 21; }

 protected:
  bool CanBoost(const CCountry& country) const override;
  void Boost(CCountry& country) const override;
};

class CAIBoostNavalTechPlan final : public CAIBoostPlan {
 public:
  using CAIBoostPlan::CAIBoostPlan;
  int GetPlanType() const override { return 22; }

 protected:
  bool CanBoost(const CCountry& country) const override;
  void Boost(CCountry& country) const override;
};

// A manufactory of a kind (1 to 5) in one province.
class CAIFacilityPlan final : public CAIPlan {
 public:
  using CAIPlan::CAIPlan;

  int GetPlanType() const override { return 26; }
  // Under the parent, for the province and kind; the priority is the
  // creator's to give.
  void SetUp(CAIAgent& parent, u32 provinceId, i32 kind);
  // Claims the manufactory's price and listens for wars.
  void Start() override;
  void Finish() override;
  void Cancel() override;
  void ReleaseAll() override;
  void AddMoneyReserve(f32 amount) override;
  // A war of its own country, on either side, ends the plan.
  void OnWarBetween(u32 a, u32 b) override;

  u32 ProvinceId() const { return province_; }
  i32 Kind() const { return kind_; }
  f32 MoneyNeeded() const { return needed_; }

 private:
  void TryBuild();
  bool IsOwnCountry(u32 id) const;

  i32 kind_ = 0;
  u32 province_ = 0;
  f32 needed_ = 0.0f;
  u8 building_ = 0;

  friend class CAgentSave;
};

}  // namespace qz
