/*
 * Gathers money through a claim on the King and spends it on one action once the reserve covers
 * the price. Start files the claim, AddMoneyReserve brings the money in, and the check for whether
 * the action is still possible comes only when enough is held. If it is, the plan acts and
 * finishes; if not, it cancels. The manufactory plan also reports its outcome to a King that is
 * its parent, and drops out when its country goes to war.
 */
#include "ai/plans/AIBoostPlans.h"

#include <cmath>

#include "ai/agents/AIChannels.h"
#include "ai/economy/KingEconomy.h"
#include "ai/king/AIKing.h"
#include "core/base/Diagnostics.h"
#include "country/object/Country.h"

namespace qz {
namespace {

// The IsKing test is what makes the static_cast valid; for any other owner the result is null and
// no claim is filed.
CAIKing* MoneyKing(CAIAgent* owner) { return owner && owner->IsKing() ? static_cast<CAIKing*>(owner) : nullptr; }

}  // namespace

// --- boosts ------------------------------------------------------------------------------

void CAIBoostPlan::Start() {
  CAIPlan::Start();
  needed_ = kBoostPrice;
  if (CAIKing* king = MoneyKing(GetOwner())) king->RequestMoney(*this, needed_);
}

void CAIBoostPlan::Finish() {
  const f32 held = GetMoneyReserve();
  SubMoneyReserve(held);
  CAIPlan::Finish();
}

void CAIBoostPlan::AddMoneyReserve(f32 amount) {
  CAIPlan::AddMoneyReserve(amount);
  // Before Start needed_ is 0, so money that comes early is only held. After it, 150 ducats wait
  // and 50 more reach 200 and set off the boost.
  if (!IsStarted() || needed_ <= 0.0f || GetMoneyReserve() < needed_) return;
  Act();
}

void CAIBoostPlan::Act() {
  CCountry* country = GetCountry();
  // The country may have changed while the money was gathering, so the boost is tested now and not
  // at the start.
  if (country && CanBoost(*country)) {
    Boost(*country);
    ++KingEconomyCounts().boostsMade;
    Finish();
    return;
  }
  Cancel();
}

bool CAIBoostStabilityPlan::CanBoost(const CCountry& country) const { return country.CanBoostStability(); }
void CAIBoostStabilityPlan::Boost(CCountry& country) const { country.BoostStability(); }
bool CAIBoostTradePlan::CanBoost(const CCountry& country) const { return country.CanBoostTradeEfficiency(); }
void CAIBoostTradePlan::Boost(CCountry& country) const { country.BoostTradeEfficiency(); }
bool CAIBoostProductionPlan::CanBoost(const CCountry& country) const {
  return country.CanBoostProductionEfficiency();
}
void CAIBoostProductionPlan::Boost(CCountry& country) const { country.BoostProductionEfficiency(); }
bool CAIBoostLandTechPlan::CanBoost(const CCountry& country) const { return country.CanBoostLandTech(); }
void CAIBoostLandTechPlan::Boost(CCountry& country) const { country.BoostLandTech(); }
bool CAIBoostNavalTechPlan::CanBoost(const CCountry& country) const { return country.CanBoostNavalTech(); }
void CAIBoostNavalTechPlan::Boost(CCountry& country) const { country.BoostNavalTech(); }

// --- the manufactory -------------------------------------------------------------------------

void CAIFacilityPlan::SetUp(CAIAgent& parent, u32 provinceId, i32 kind) {
  // Its priority stays its own whoever its parent is.
  CAIAgent::SetParent(&parent);
  province_ = provinceId;
  kind_ = kind;
}

void CAIFacilityPlan::Start() {
  // Nothing of it is measured from its start: it keeps no start date.
  CAIAgent::Start();
  const CCountry* country = GetCountry();
  const f64 cost = country ? country->GetFacilityCost(province_, static_cast<u32>(kind_)) : 0.0;
  // A price that is not finite or not positive becomes 0, so the next call of AddMoneyReserve goes
  // straight to the build test, whatever the sum.
  needed_ = std::isfinite(cost) && cost > 0.0 ? static_cast<f32>(cost) : 0.0f;
  if (CAIKing* king = MoneyKing(GetOwner())) king->RequestMoney(*this, needed_);
  Subscribe(*this, ai_channel::kWar, true);
}

void CAIFacilityPlan::AddMoneyReserve(f32 amount) {
  CAIPlan::AddMoneyReserve(amount);
  TryBuild();
}

void CAIFacilityPlan::TryBuild() {
  // Finish and Cancel both set building_ before anything else, so money arriving while either runs
  // cannot start a second ending.
  if (!IsStarted() || building_ != 0 || GetMoneyReserve() < needed_) return;
  const CCountry* country = GetCountry();
  if (country && country->CanBuildFacility(province_, static_cast<u32>(kind_))) {
    Finish();
  } else {
    Cancel();
  }
}

void CAIFacilityPlan::Finish() {
  building_ = 1;
  if (CCountry* country = GetCountry()) {
    country->RequestBuildFacility(province_, static_cast<u32>(kind_));
    ++KingEconomyCounts().manufactoriesRequested;
  }
  // The King is looked up through the parent here, while the money claim went to the owner; a
  // parent that is not a King is simply not told.
  if (CAIKing* king = MoneyKing(GetParent())) king->OnFacilityStarted(province_);
  CAIPlan::Finish();
}

void CAIFacilityPlan::Cancel() {
  building_ = 1;
  if (CAIKing* king = MoneyKing(GetParent())) king->OnFacilityDropped(province_);
  CAIPlan::Cancel();
}

void CAIFacilityPlan::ReleaseAll() {
  // Undoes the subscription made in Start, before the base class lets go of the rest.
  Unsubscribe(*this, ai_channel::kWar);
  CAIPlan::ReleaseAll();
}

bool CAIFacilityPlan::IsOwnCountry(u32 id) const {
  // An id of 0 matches no country, so a war with an unset side cannot end the plan.
  return GetCountry() != nullptr && id != 0 && GetCountry()->GetCountryId() == id;
}

void CAIFacilityPlan::OnWarBetween(u32 a, u32 b) {
  if (IsStarted() && !IsCancelled() && !IsFinished() && (IsOwnCountry(a) || IsOwnCountry(b))) Cancel();
}

}  // namespace qz
