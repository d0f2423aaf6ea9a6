/*
 * Chooses a centre of trade by a weighted draw and sees one merchant paid for and sent there. The
 * agent scores the centres and starts a plan; the plan asks the King for money and a merchant, and
 * Step runs on each grant and on the agent's tick until it sends, asks for more or gives up. An
 * ending plan reports back through TellParent, and the agent may then start the next one at once,
 * while the old plan is still closing. A plan therefore has to be marked finished or cancelled
 * before it reports.
 */
#include "ai/colonies/AIMerchantAgent.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ai/colonies/ColoniesInstaller.h"
#include "ai/colonies/ColonySupport.h"
#include "ai/king/AIKing.h"
#include "core/base/Diagnostics.h"
#include "country/object/AIPreferences.h"
#include "country/object/Country.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/ProvinceEconomy.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

using colonies::KingOf;
using colonies::kEnough;
using colonies::kMostDucats;

// A weight of the draw never exceeds what the sum of 60 of them can hold.
constexpr f64 kMostWeight = 1.0e7;

// A value of exactly 0 is read as not yet worked out. The sum then walks the whole map for this
// one centre, so scoring many such centres is slow.
f64 CentreValue(const CCentreOfTrade& centre) {
  if (centre.value != 0.0f) return centre.value;
  f64 sum = 0.0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& province = GetProvince(id);
    if (province.cot == &centre) sum += GetTradeValue(province);
  }
  return sum;
}

}  // namespace

CAIMerchantAgent::CAIMerchantAgent(CAIKing& king) : CAIMinister(&king) {}

u64& CAIMerchantAgent::ScoredCentres() {
  static u64 scored = 0;
  return scored;
}

void CAIMerchantAgent::Start() {
  CAIAgent::Start();
  ConsiderMerchantPlan();
  ScheduleTick(static_cast<u32>(RandomDelay(30, 30)));
}

void CAIMerchantAgent::OnTick(u32 /*payload*/) {
  ScheduleTick(static_cast<u32>(RandomDelay(30, 30)));
  if (!IsActive()) return;
  // A copy, because a step can end its plan and start another, which changes the child list during
  // the loop.
  const std::vector<CAIMerchantPlan*> plans = Plans();
  if (plans.empty()) {
    ConsiderMerchantPlan();
    return;
  }
  for (CAIMerchantPlan* plan : plans) {
    // A plan ended by an earlier one's step is gone from the list.
    if (std::find(Children().begin(), Children().end(), plan) != Children().end()) plan->Step();
  }
}

void CAIMerchantAgent::OnMerchantPlanEnded(u32 /*provinceId*/) {
  if (IsActive()) ConsiderMerchantPlan();
}

std::vector<CAIMerchantPlan*> CAIMerchantAgent::Plans() const {
  std::vector<CAIMerchantPlan*> plans;
  for (CAIAgent* child : Children()) {
    if (auto* plan = dynamic_cast<CAIMerchantPlan*>(child)) plans.push_back(plan);
  }
  return plans;
}

f32 CAIMerchantAgent::CentreScore(const CCountry& country, u32 provinceId) {
  ++ScoredCentres();
  // Refused centres have been counted by now too, so the counter shows calls and not usable
  // centres.
  if (!IsMapProvince(provinceId) || !country.CanTargetMerchant(provinceId)) return -1.0f;
  const CProvince& province = GetProvince(provinceId);
  const CCentreOfTrade* centre = province.cot;
  if (!centre) return -1.0f;
  f64 v = CentreValue(*centre);
  const CCOTMerchant* own = centre->Merchant(country.GetCountryId());
  const f64 ownLevel = own && std::isfinite(own->level) ? std::trunc(own->level) : 0.0;
  // The country's own level is taken off twice, so its presence makes the centre look emptier.
  // Value 100 with a total of 5 and an own level of 2 leaves 1, passes both tests and becomes 225.
  const f64 others = static_cast<f64>(centre->merchantTotal) - 2.0 * ownLevel;
  if (others < 6.0) v *= 1.5;
  if (others < 2.0) v *= 1.5;
  if (province.owner == &country) return static_cast<f32>(5.0 * v);
  const CProvince* capital = country.GetCapitalProvince();
  const f64 d = capital ? centre->Distance2(capital->provinceId) : 0.0;
  // A distance that is not a sound number counts as near.
  if (!std::isfinite(d) || d < 0.0) return static_cast<f32>(v);
  // Distance begins to count at 250, where the factor reaches 1. A squared distance of 250000
  // gives 500 * 0.004 = 2, which halves the 225 to 112.5; the same centre at home would have
  // returned 1125 above.
  const f64 far = std::sqrt(d) * 0.004;
  return static_cast<f32>(far >= 1.0 ? v / far : v);
}

void CAIMerchantAgent::ConsiderMerchantPlan() {
  CCountry* country = GetCountry();
  if (!country || !IsActive()) return;
  const i32 traders = country->aiPreferences ? country->aiPreferences->Weight(kWeightTraders) : 0;
  // The roll must exceed the weight to stop here, so a weight of 0 still passes on a roll of 0,
  // and 99 or more always passes.
  if (AIRoll() % 100 > traders) return;
  struct Candidate {
    u32 province;
    i64 weight;
  };
  std::vector<Candidate> candidates;
  i64 total = 0;
  CCOTList& centres = CentresOfTrade();
  for (u32 i = 0; i < centres.Count(); ++i) {
    const CCentreOfTrade* centre = centres.At(i);
    if (!centre) continue;
    const f32 score = CentreScore(*country, centre->provinceId);
    // Written as a negation so that a score that is not a number is dropped too. What passes keeps
    // a whole weight of at least 1.
    if (!(score >= 1.0f)) continue;
    const i64 weight = static_cast<i64>(std::min<f64>(score, kMostWeight));
    candidates.push_back({centre->provinceId, weight});
    total += weight;
  }
  const CProvince* capital = country->GetCapitalProvince();
  // The capital's own centre gets one extra ticket even if its score was refused, so the draw has
  // a candidate whenever it exists. Already listed, it simply stands in the list twice.
  if (capital && capital->cot && HostsCentreOfTrade(*capital)) {
    candidates.push_back({capital->provinceId, 1});
    total += 1;
  }
  if (total <= 0) return;
  i64 w = AIRoll() % total;
  // Each weight takes its share off the roll, and the first to push it below zero wins. With
  // weights 5, 3 and 1, a roll of 6 goes to 1 and then to -2, which picks the second.
  for (const Candidate& candidate : candidates) {
    w -= candidate.weight;
    if (w >= 0) continue;
    ++ColonyCounts().merchantPlans;
    auto* plan = new CAIMerchantPlan(GetOwner());
    // The parent must be set before the plan can end, since the report of its end goes through it.
    plan->SetUp(this, candidate.province);
    AddChild(plan);
    plan->Start();
    return;
  }
}

// --- the plan -----------------------------------------------------------------------------------

void CAIMerchantPlan::SetUp(CAIAgent* parent, u32 provinceId) {
  SetParent(parent);
  province_ = provinceId;
}

f64 CAIMerchantPlan::Price() const {
  const f64 price = GetCountry() ? GetCountry()->GetMerchantCost(province_) : NAN;
  if (std::isnan(price)) return -1.0;
  // Fractions are dropped and a negative price becomes 0, which leaves -1 free to mean no price.
  return std::trunc(std::clamp(price, 0.0, kMostDucats));
}

void CAIMerchantPlan::Start() {
  CAIPlan::Start();
  SetPriority(85.0f);
  const f64 price = Price();
  moneyRequested_ = static_cast<f32>(std::max(price, 0.0));
  merchantsRequested_ = 1.0f;
  CAIKing* king = KingOf(GetOwner());
  // Without a price nothing is requested, and the next Step cancels the plan.
  if (!king || price < 0.0) return;
  king->RequestMoney(*this, moneyRequested_);
  king->RequestMerchants(*this, 1.0f);
}

void CAIMerchantPlan::AddMoneyReserve(f32 amount) {
  CAIPlan::AddMoneyReserve(amount);
  // The base books the amount first, as Step compares the reserve with what was asked.
  Step();
}

void CAIMerchantPlan::AddMerchantReserve(f32 amount) {
  CAIPlan::AddMerchantReserve(amount);
  Step();
}

void CAIMerchantPlan::Step() {
  if (!IsRunning()) return;
  const f64 price = Price();
  if (price < 0.0) {
    Cancel();
    return;
  }
  const bool money = moneyRequested_ - GetMoneyReserve() <= kEnough;
  const bool merchant = merchantsRequested_ - GetMerchantReserve() <= kEnough;
  CCountry* country = GetCountry();
  const char* name = country ? country->GetName() : "";
  const char* centre = IsMapProvince(province_) ? GetProvince(province_).GetName() : "";
  if (money && merchant) {
    const f64 asked = std::trunc(static_cast<f64>(moneyRequested_));
    // The price is read afresh, as it may have risen while the plan waited. With 50 asked and a
    // price of 53, the new sum is 53 and only 3 more are requested; a fall needs nothing.
    if (price > asked) {
      moneyRequested_ = static_cast<f32>(price);
      if (CAIKing* king = KingOf(GetOwner())) king->RequestMoney(*this, static_cast<f32>(price - asked));
      return;
    }
    if (country && country->CanSendMerchant(province_)) {
      DebugTrace("%s sends a merchant to %s\n", name, centre);
      ++ColonyCounts().merchantsSent;
      country->SendMerchant(province_);
      Finish();
      return;
    }
    DebugTrace("%s cant send a merchant to %s as he wanted\n", name, centre);
    Cancel();
    return;
  }
  // Waiting for what no claim asks any more is waiting for ever.
  if (money && GetClaim(ai_resource::kMerchants) == nullptr) {
    Cancel();
  } else if (!money && GetClaim(ai_resource::kMoney) == nullptr) {
    Cancel();
  }
}

void CAIMerchantPlan::TellParent() {
  if (auto* agent = dynamic_cast<CAIMerchantAgent*>(GetParent())) agent->OnMerchantPlanEnded(province_);
}

void CAIMerchantPlan::Finish() {
  const f32 held = GetMerchantReserve();
  // The merchant has been used up by the sending, so he leaves the reserve before the base class
  // closes the plan.
  if (held != 0.0f) SubMerchantReserve(held);
  MarkFinished();
  TellParent();
  CAIPlan::Finish();
}

void CAIMerchantPlan::Cancel() {
  // Once: the parent hears of it and the plan goes.
  if (IsCancelled()) return;
  // Marked before the parent hears, so a Step or Cancel that comes back to this plan from there
  // returns at once.
  MarkCancelled();
  TellParent();
  CAIPlan::Cancel();
}

}  // namespace qz
