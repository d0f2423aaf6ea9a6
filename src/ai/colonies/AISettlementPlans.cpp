/*
 * Gathers the price of a settlement and one colonist from the King, then sends a colonist or a
 * trader. Changes to either reserve lead to TrySend, which checks both, prices the province again
 * and then sends, asks for the rise or cancels. The two plans at the end supply only the price,
 * the permission and the sending itself.
 */
#include "ai/colonies/AISettlementPlans.h"

#include <algorithm>
#include <cmath>

#include "ai/agents/AIChannels.h"
#include "ai/colonies/ColoniesInstaller.h"
#include "ai/colonies/ColonySupport.h"
#include "ai/king/AIKing.h"
#include "core/base/Diagnostics.h"
#include "country/object/Country.h"

namespace qz {
namespace {

using colonies::KingOf;
using colonies::kEnough;
using colonies::kMostDucats;

}  // namespace

f64 CAISettlementPlan::WholePrice(f64 price) {
  if (std::isnan(price)) return -1.0;
  // One ducat is added before the fraction is dropped, so the sum covers the price: 49.0 and 49.9
  // both become 50. Only a missing price gives -1.
  const f64 whole = std::trunc(std::clamp(price + 1.0, 0.0, kMostDucats));
  return whole;
}

void CAISettlementPlan::SetUp(CAIAgent* parent, u32 provinceId) {
  SetParent(parent);
  province_ = provinceId;
}

void CAISettlementPlan::Start() {
  CAIPlan::Start();
  const f64 whole = WholePrice(Price());
  colonistsNeeded_ = 1.0f;
  if (whole < 0.0) {
    // Never priced: the plan gives up at its first tick, not while its
    // creator is still starting it.
    moneyNeeded_ = 0.0f;
    ScheduleTick(1);
  } else {
    moneyNeeded_ = static_cast<f32>(whole);
    // The King answers on its resource ticks, never inside the request.
    if (CAIKing* king = KingOf(GetOwner())) {
      king->RequestMoney(*this, moneyNeeded_);
      king->RequestColonists(*this, 1.0f);
    }
  }
  Subscribe(*this, ai_channel::kWar, true);
}

void CAISettlementPlan::OnTick(u32 /*payload*/) {
  if (IsRunning() && WholePrice(Price()) < 0.0) Cancel();
}

void CAISettlementPlan::ReleaseAll() {
  // Undoes the subscription made at the end of Start, which is taken out whether or not there was
  // a price.
  Unsubscribe(*this, ai_channel::kWar);
  CAIPlan::ReleaseAll();
}

void CAISettlementPlan::Finish() {
  const f32 held = GetColonistReserve();
  // This runs TrySend again while the plan still counts as running. The emptied reserve stops a
  // second sending there, as long as kEnough stays below 1.
  if (held != 0.0f) SubColonistReserve(held);
  CAIPlan::Finish();
}

void CAISettlementPlan::AddMoneyReserve(f32 amount) {
  CAIPlan::AddMoneyReserve(amount);
  TrySend();
}

void CAISettlementPlan::SubMoneyReserve(f32 amount) {
  CAIPlan::SubMoneyReserve(amount);
  TrySend();
}

void CAISettlementPlan::AddColonistReserve(f32 amount) {
  CAIPlan::AddColonistReserve(amount);
  TrySend();
}

void CAISettlementPlan::SubColonistReserve(f32 amount) {
  CAIPlan::SubColonistReserve(amount);
  TrySend();
}

void CAISettlementPlan::TrySend() {
  if (!IsRunning()) return;
  if (moneyNeeded_ - GetMoneyReserve() > kEnough) return;
  if (colonistsNeeded_ - GetColonistReserve() > kEnough) return;
  const f64 whole = WholePrice(Price());
  if (whole < 0.0) {
    Cancel();
    return;
  }
  // With 50 needed and a price now at 54.2, the whole price is 55 and only the rise of 5 is
  // requested. The plan then waits for it.
  const f64 rise = whole - std::trunc(static_cast<f64>(moneyNeeded_));
  if (rise > 0.0) {
    moneyNeeded_ = static_cast<f32>(whole);
    if (CAIKing* king = KingOf(GetOwner())) king->RequestMoney(*this, static_cast<f32>(rise));
    return;
  }
  if (CanSend()) {
    Send();
    Finish();
    return;
  }
  Cancel();
}

f64 CAIColonistPlan::Price() const { return GetCountry() ? GetCountry()->GetColonistCost(GetTargetId()) : NAN; }
bool CAIColonistPlan::CanSend() const { return GetCountry() && GetCountry()->CanSendColonist(GetTargetId()); }
// Call only after CanSend has agreed, as that is what proves there is a country.
void CAIColonistPlan::Send() {
  DebugTrace("%s sends a colonist to province %u\n", GetCountry()->GetName(), GetTargetId());
  ++ColonyCounts().colonistsSent;
  GetCountry()->SendColonist(GetTargetId());
}

// A missing country gives no number, which WholePrice turns into -1 and the plan into a
// cancellation.
f64 CAITraderPlan::Price() const { return GetCountry() ? GetCountry()->GetTradingPostCost(GetTargetId()) : NAN; }
bool CAITraderPlan::CanSend() const { return GetCountry() && GetCountry()->CanSendTrader(GetTargetId()); }
void CAITraderPlan::Send() {
  DebugTrace("%s sends a trader to province %u\n", GetCountry()->GetName(), GetTargetId());
  ++ColonyCounts().tradersSent;
  GetCountry()->SendTrader(GetTargetId());
}

}  // namespace qz
