#pragma once
// The six province improvements a computer country builds: a bailiff, city
// rights, a courthouse, a fortress expansion, a conscription centre and a
// shipyard. Each plan picks the best province for its improvement, asks the
// King for the price and, once the money is in, sends the build request; a
// province that became unsuitable meanwhile is chosen afresh, and without
// one the plan cancels (its money goes back to the King). The builder
// (CAIBuilder) tries them one at a time.
#include <vector>

#include "ai/plans/AIPlan.h"

namespace qz {

class CTerritory;

class CAIImprovementPlan : public CAIPlan {
 public:
  using CAIPlan::CAIPlan;

  // The technology, then the province; -1 without either, else 10.
  void EvaluatePriority() override;
  // The plan's start, then a claim on the King for the price.
  void Start() override;
  // Money added: the build once all asked for is in.
  void AddMoneyReserve(f32 amount) override;
  // The family has no virtual constructor of its own.
  std::unique_ptr<CAIPlan> CreateLike(CAIAgent* /*owner*/) const { return DefaultVirtualConstructor(); }

  CProvince* GetProvince() const { return province_; }
  f32 MoneyRequested() const { return requested_; }
  // The province the plan would choose now (null: none).
  CProvince* ChooseProvince() const;

 protected:
  virtual bool HasTechnology(const CCountry& country) const = 0;
  // A candidate's score, and whether it is one at all.
  virtual bool Score(const CCountry& country, const CProvince& province, f64& score) const = 0;
  // The provinces it walks: the country's own here.
  virtual void Candidates(const CCountry& country, std::vector<CProvince*>& out) const;
  virtual bool NeedsStateReligion() const { return false; }
  virtual f32 Price(const CCountry& country, const CProvince& province) const = 0;
  virtual bool CanBuildAt(const CCountry& country, u32 provinceId) const = 0;
  virtual void RequestAt(CCountry& country, u32 provinceId) const = 0;

 private:
  void StartBuilding();

  CProvince* province_ = nullptr;
  f32 requested_ = 0.0f;
  u8 done_ = 0;

  friend class CAgentSave;
};

// The score of the civil improvements: income, a centre of trade, a foreign
// land border, a barrack or shipyard, the revolt risk (sign: -1 avoids it,
// +1 seeks it, 0 the fortress's own +5 border) and the fortress.
f64 ImprovementScore(const CCountry& country, const CProvince& province, int revoltSign);
// A territory's main province: the capital's when it holds it, else its
// first province with a city, else its first.
CProvince* MainProvinceOf(const CTerritory& territory);

class CAIBuildBailiffPlan final : public CAIImprovementPlan {
 public:
  using CAIImprovementPlan::CAIImprovementPlan;
  int GetPlanType() const override { return 53; }

 protected:
  bool HasTechnology(const CCountry& country) const override;
  bool Score(const CCountry& country, const CProvince& province, f64& score) const override;
  bool NeedsStateReligion() const override { return true; }
  f32 Price(const CCountry& country, const CProvince& province) const override;
  bool CanBuildAt(const CCountry& country, u32 provinceId) const override;
  void RequestAt(CCountry& country, u32 provinceId) const override;
};

class CAIBuildCityRightsPlan final : public CAIImprovementPlan {
 public:
  using CAIImprovementPlan::CAIImprovementPlan;
  int GetPlanType() const override { return 54; }

 protected:
  bool HasTechnology(const CCountry& country) const override;
  bool Score(const CCountry& country, const CProvince& province, f64& score) const override;
  f32 Price(const CCountry& country, const CProvince& province) const override;
  bool CanBuildAt(const CCountry& country, u32 provinceId) const override;
  void RequestAt(CCountry& country, u32 provinceId) const override;
};

class CAIBuildCourthousePlan final : public CAIImprovementPlan {
 public:
  using CAIImprovementPlan::CAIImprovementPlan;
  int GetPlanType() const override { return 55; }

 protected:
  bool HasTechnology(const CCountry& country) const override;
  bool Score(const CCountry& country, const CProvince& province, f64& score) const override;
  f32 Price(const CCountry& country, const CProvince& province) const override;
  bool CanBuildAt(const CCountry& country, u32 provinceId) const override;
  void RequestAt(CCountry& country, u32 provinceId) const override;
};

class CAIBuildFortressPlan final : public CAIImprovementPlan {
 public:
  using CAIImprovementPlan::CAIImprovementPlan;
  int GetPlanType() const override { return 56; }

 protected:
  bool HasTechnology(const CCountry& /*country*/) const override { return true; }
  bool Score(const CCountry& country, const CProvince& province, f64& score) const override;
  void Candidates(const CCountry& country, std::vector<CProvince*>& out) const override;
  f32 Price(const CCountry& country, const CProvince& province) const override;
  bool CanBuildAt(const CCountry& country, u32 provinceId) const override;
  void RequestAt(CCountry& country, u32 provinceId) const override;
};

// The conscription centre chooses among the main provinces of the land
// territories, the shipyard among those of each territory's coast on each
// of its seas.
class CAIBuildBarrackPlan final : public CAIImprovementPlan {
 public:
  using CAIImprovementPlan::CAIImprovementPlan;
  int GetPlanType() const override { return 57; }

 protected:
  void Candidates(const CCountry& country, std::vector<CProvince*>& out) const override;
  bool HasTechnology(const CCountry& country) const override;
  bool Score(const CCountry& country, const CProvince& province, f64& score) const override;
  f32 Price(const CCountry& country, const CProvince& province) const override;
  bool CanBuildAt(const CCountry& country, u32 provinceId) const override;
  void RequestAt(CCountry& country, u32 provinceId) const override;
};

class CAIBuildShipyardPlan final : public CAIImprovementPlan {
 public:
  using CAIImprovementPlan::CAIImprovementPlan;
  int GetPlanType() const override { return 58; }

 protected:
  void Candidates(const CCountry& country, std::vector<CProvince*>& out) const override;
  bool HasTechnology(const CCountry& country) const override;
  bool Score(const CCountry& country, const CProvince& province, f64& score) const override;
  f32 Price(const CCountry& country, const CProvince& province) const override;
  bool CanBuildAt(const CCountry& country, u32 provinceId) const override;
  void RequestAt(CCountry& country, u32 provinceId) const override;
};

}  // namespace qz
