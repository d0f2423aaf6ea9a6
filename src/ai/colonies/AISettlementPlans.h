#pragma once
// The colonist and trader plans: one colonist, or one trader to found a
// trading post, sent to one province. The plan gathers the money the send
// costs and the one colonist it takes from the King, prices the send again
// once both are in hand (asking for the difference when it rose), and then
// makes the country's request. A send the country may no longer make
// cancels the plan; its colonist and money go back to the King.
#include "ai/plans/AIPlan.h"

namespace qz {

class CAISettlementPlan : public CAIPlan {
 public:
  using CAIPlan::CAIPlan;

  // Attaches the plan under its parent (ranking with the parent's root when
  // that is a plan) and stores its province.
  void SetUp(CAIAgent* parent, u32 provinceId);
  u32 GetTargetId() const { return province_; }

  // Prices the send, asks the King for the money and one colonist, and
  // hears of wars (and does nothing with them).
  void Start() override;
  // Spends the colonist held first: a finished plan holds none.
  void Finish() override;
  void ReleaseAll() override;
  void OnTick(u32 payload) override;
  // Every grant or loss of money or colonists is followed by a try.
  void AddMoneyReserve(f32 amount) override;
  void SubMoneyReserve(f32 amount) override;
  void AddColonistReserve(f32 amount) override;
  void SubColonistReserve(f32 amount) override;

  // Sends when the money and the colonist are in hand and the price has
  // not risen; a rise asks for the difference and waits.
  void TrySend();
  f32 GetMoneyNeeded() const { return moneyNeeded_; }
  f32 GetColonistsNeeded() const { return colonistsNeeded_; }

  // The whole ducats a send at this price asks: the price plus one, cut to
  // a whole number and held within what a float counts exactly; -1 for a
  // price that is not a number.
  static f64 WholePrice(f64 price);

 protected:
  virtual f64 Price() const = 0;
  virtual bool CanSend() const = 0;
  virtual void Send() = 0;

 private:
  bool IsRunning() const { return IsStarted() && !IsCancelled() && !IsFinished(); }

  f32 moneyNeeded_ = 0.0f;
  f32 colonistsNeeded_ = 0.0f;
  u32 province_ = 0;

  friend class CAgentSave;
};

class CAIColonistPlan final : public CAISettlementPlan {
 public:
  static constexpr int kPlanType = 23;
  using CAISettlementPlan::CAISettlementPlan;
  int GetPlanType() const override { return kPlanType; }

 protected:
  f64 Price() const override;
  bool CanSend() const override;
  void Send() override;
};

class CAITraderPlan final : public CAISettlementPlan {
 public:
  static constexpr int kPlanType = 25;
  using CAISettlementPlan::CAISettlementPlan;
  int GetPlanType() const override { return kPlanType; }

 protected:
  f64 Price() const override;
  bool CanSend() const override;
  void Send() override;
};

}  // namespace qz
