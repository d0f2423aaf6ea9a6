#pragma once
// The merchant agent: the King's minister that places the country's
// merchants in the centres of trade. It draws a centre by its score, runs
// one merchant plan for it, which gathers the merchant's price and one
// merchant from the King and sends him through the country's request.
#include <vector>

#include "ai/agents/AIMinister.h"
#include "ai/plans/AIPlan.h"

namespace qz {

class CAIKing;
class CAIMerchantPlan;
class CCountry;

class CAIMerchantAgent final : public CAIMinister {
 public:
  explicit CAIMerchantAgent(CAIKing& king);

  void Start() override;
  void OnTick(u32 payload) override;
  // A plan of its ended, sent or not: another may be considered at once.
  void OnMerchantPlanEnded(u32 provinceId);

  // With the "traders" weight's chance, a centre drawn by score gets a plan.
  void ConsiderMerchantPlan();
  // What the centre of trade in the province is worth to the country: -1
  // where it may not send a merchant; its value (its provinces' trade when
  // it has none yet), raised where few merchants stand, five times at home,
  // less the farther it lies from the capital.
  static f32 CentreScore(const CCountry& country, u32 provinceId);
  std::vector<CAIMerchantPlan*> Plans() const;
  // Centres scored since the start (the benchmark's counter).
  static u64& ScoredCentres();
};

class CAIMerchantPlan final : public CAIPlan {
 public:
  static constexpr int kPlanType = 24;
  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return kPlanType; }

  void SetUp(CAIAgent* parent, u32 provinceId);
  u32 GetTargetId() const { return province_; }
  f32 GetMoneyRequested() const { return moneyRequested_; }

  // Priority 85; asks the King for the price and one merchant.
  void Start() override;
  void Finish() override;
  void Cancel() override;
  void AddMoneyReserve(f32 amount) override;
  void AddMerchantReserve(f32 amount) override;
  // Sends the merchant once price and merchant are in hand; a price that
  // rose meanwhile asks for the difference instead; gives up when it waits
  // for what nobody will grant.
  void Step();

 private:
  bool IsRunning() const { return IsStarted() && !IsCancelled() && !IsFinished(); }
  void TellParent();
  // The whole ducats of the present price; -1 when it is not a number.
  f64 Price() const;

  f32 moneyRequested_ = 0.0f;
  f32 merchantsRequested_ = 0.0f;
  u32 province_ = 0;

  friend class CAgentSave;
};

}  // namespace qz
