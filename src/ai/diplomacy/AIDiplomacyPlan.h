#pragma once
// CAIDiplomacyPlan: one diplomatic step of a computer country towards one
// other country. A relation agent builds it and scores it (Evaluate), the
// diplomat admits it or deletes it; once started it asks the King for a
// diplomat, and when one arrives it checks once more that the country may
// act (CanAct), then makes the country's request (Act) and finishes, or
// cancels. One small class per action, each with its fixed plan type.
//
// Files: AIDiplomacyPlan.cpp (the base and the simple actions),
// AIWarPlans.cpp (the declaration of war, with its war score, and the peace
// offer with its terms).
#include <array>
#include <memory>

#include "ai/plans/AIPlan.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CAIKing;
class CAIRelationAgent;
class CPeaceOffer;

class CAIDiplomacyPlan : public CAIPlan {
 public:
  explicit CAIDiplomacyPlan(CAIAgent* owner) : CAIPlan(owner) {}
  ~CAIDiplomacyPlan() override;

  // Attaches the plan under its parent and records the other country.
  void SetUp(CAIAgent* parent, u32 countryId);
  u32 GetTarget() const { return target_; }
  // The requests the plans made in this process, by plan type (for the
  // long runs' reports and the benchmarks).
  static std::array<u32, kAIPlanTypeCount>& RequestsByType();
  f32 DiplomatsHeld() const { return diplomatsHeld_; }

  void Start() override;
  void Finish() override;
  // A diplomat arriving runs the plan's check; so does money (a gift waits
  // for its money).
  void AddMoneyReserve(f32 amount) override;
  void AddDiplomatReserve(f32 amount) override;
  // A diplomat taken away (the King hands it to a weightier plan) ends the
  // plan: it would otherwise wait for good behind the plan that took it.
  void SubDiplomatReserve(f32 amount) override;
  void EvaluatePriority() override { SetPriority(1.0f); }
  // The diplomat's tick: a plan that has waited a year for its diplomat
  // gives up, so that it does not hold one of the diplomat's places for
  // good.
  virtual void Update();
  // With a diplomat in hand: act when the country still may, else cancel.
  virtual void OnDiplomatArrived();
  virtual bool CanAct() const = 0;
  // The country's request.
  virtual void Act() = 0;

 protected:
  CCountry* Own() const { return GetCountry(); }
  // The owner when it is the King (null: none).
  CAIKing* OwnerKing();
  bool HasDiplomat() const;
  // The King's record of the plan's diplomat request still owes some.
  bool HasOpenDiplomatRequest() const;

 private:
  u32 target_ = 0;
  f32 diplomatsHeld_ = 0.0f;

  friend class CAgentSave;
};

// Royal marriage: a dynastic alliance offered.
class CAIRoyalMarriagePlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 28; }
  void EvaluatePriority() override;
  bool CanAct() const override;
  void Act() override;
};

class CAIVassalisationPlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 29; }
  void EvaluatePriority() override;
  bool CanAct() const override;
  void Act() override;
};

// A vassal leaves the vassalage its overlord leads.
class CAIBreakVassalagePlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 31; }
  bool CanAct() const override;
  void Act() override;
};

class CAIAnnexationPlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 32; }
  bool CanAct() const override;
  void Act() override;
};

class CAIShareExplorationPlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 33; }
  void EvaluatePriority() override;
  bool CanAct() const override;
  void Act() override;
};

class CAIRefuseTradePlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 34; }
  void EvaluatePriority() override;
  bool CanAct() const override;
  void Act() override;
};

class CAIAllowTradePlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 35; }
  void EvaluatePriority() override;
  bool CanAct() const override;
  void Act() override;
};

class CAILeaveAlliancePlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 41; }
  bool CanAct() const override;
  void Act() override;
};

// Gift: a diplomat and money; the gift is what the King granted.
class CAIGiftPlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 45; }
  void EvaluatePriority() override { SetPriority(55.0f); }
  void Start() override;
  void OnDiplomatArrived() override;
  bool CanAct() const override;
  void Act() override;
  // What the gift asks of the King: T's yearly income, at most a third of
  // ours, at least 50.
  static f32 WantedMoney(f64 ownIncome, f64 theirIncome);
};

// Invite T into our military alliance.
class CAIInviteAlliancePlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 47; }
  void EvaluatePriority() override;
  bool CanAct() const override;
  void Act() override;

 private:
  CObjectId alliance_;

  friend class CAgentSave;
};

// Ask to join T's military alliance.
class CAIJoinAlliancePlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 48; }
  void EvaluatePriority() override;
  bool CanAct() const override;
  void Act() override;

 private:
  CObjectId alliance_;

  friend class CAgentSave;
};

class CAIMilitaryAlliancePlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 49; }
  bool CanAct() const override;
  void Act() override;
};

// Declaration of war (AIWarPlans.cpp): scored by EvaluateWar with the
// diplomat's priority and reason; once its diplomat is there it waits a
// random time that shortens with the days since its start.
class CAIDeclareWarPlan final : public CAIDiplomacyPlan {
 public:
  using CAIDiplomacyPlan::CAIDiplomacyPlan;
  int GetPlanType() const override { return 27; }
  void EvaluatePriority() override {}
  void EvaluateWar(f32 x, u32 reason);
  u32 GetReason() const { return reason_; }
  // Names T as the King's rival before the plan starts, so that the
  // garrisons are planned afresh against it; a cancel clears the name.
  void Start() override;
  void Cancel() override;
  void OnTick(u32 payload) override;
  void Update() override {}
  void OnDiplomatArrived() override;
  bool CanAct() const override;
  void Act() override;
  // The war total the priority comes from, before its roll.
  i32 WarTotal(f32 x) const;
  // The declarations made in this process, by their reason (for the long
  // runs' reports and the campaign's check).
  static std::array<u32, 6>& DeclarationsByReason();

 private:
  // True when the day's roll lets the declaration check run.
  bool DeclarationDue() const;
  // One check a week until the declaration is due.
  void Retry();
  u32 reason_ = 0;
  u8 retryPending_ = 0;

  friend class CAgentSave;
};

// Peace offer with the terms its relation agent built.
class CAIPeacePlan final : public CAIDiplomacyPlan {
 public:
  explicit CAIPeacePlan(CAIAgent* owner);
  ~CAIPeacePlan() override;
  int GetPlanType() const override { return 46; }
  void EvaluatePriority() override { SetPriority(100.0f); }
  void SetTerms(std::unique_ptr<CPeaceOffer> terms);
  const CPeaceOffer* Terms() const { return terms_.get(); }
  bool CanAct() const override;
  void Act() override;

 private:
  std::unique_ptr<CPeaceOffer> terms_;

  friend class CAgentSave;
};

// The royal marriage score of a plan's country towards T, with the parts
// a test may check.
f32 RoyalMarriageScore(const CCountry& own, const CCountry& other);
// Exchange of discoveries: 25 one time in ten when B > A / 4, else 0.
f32 ShareExplorationScore(i32 knownOnlyToUs, i32 knownOnlyToThem, int roll);

}  // namespace qz
