/*
 * Chooses and starts a country's improvement plans, one at a time. Start, the timer, the end of a
 * plan and a new peace all lead to ConsiderBuild, which does nothing unless the agent is started,
 * at peace and without a child, so an extra wake-up does no harm. TryImprovements picks the kinds
 * in order, and each goes through MakeImprovementPlan and Try until one plan starts. If none does,
 * a tick is scheduled for another attempt.
 */
#include "ai/economy/AIBuilder.h"

#include "ai/agents/AIChannels.h"
#include "ai/economy/KingEconomy.h"
#include "ai/king/AIKing.h"
#include "ai/plans/AIImprovementPlans.h"
#include "country/object/Country.h"

namespace qz {
namespace {

// The numbers must match the enum inside TryImprovements. Kind 5 and any unlisted value end up as
// a shipyard.
std::unique_ptr<CAIPlan> MakeImprovementPlan(int kind, CAIKing& king) {
  switch (kind) {
    case 0: return std::make_unique<CAIBuildBailiffPlan>(&king);
    case 1: return std::make_unique<CAIBuildCityRightsPlan>(&king);
    case 2: return std::make_unique<CAIBuildCourthousePlan>(&king);
    case 3: return std::make_unique<CAIBuildFortressPlan>(&king);
    case 4: return std::make_unique<CAIBuildBarrackPlan>(&king);
    default: return std::make_unique<CAIBuildShipyardPlan>(&king);
  }
}

}  // namespace

CAIBuilder::CAIBuilder(CAIKing& king) : CAIAgent(king.GetCountry()), king_(&king) {}

CAIAgent* CAIBuilder::GetOwner() { return king_; }

void CAIBuilder::Start() {
  CAIAgent::Start();
  Subscribe(*this, ai_channel::kPeace, false);
  Subscribe(*this, ai_channel::kWar, false);
  ConsiderBuild();
}

void CAIBuilder::Stop() {
  Unsubscribe(*this, ai_channel::kWar);
  Unsubscribe(*this, ai_channel::kPeace);
  ReleaseAll();
}

// Can be called without Stop, so it drops the subscriptions itself.
void CAIBuilder::ReleaseAll() {
  Unsubscribe(*this, ai_channel::kWar);
  Unsubscribe(*this, ai_channel::kPeace);
  CAIAgent::ReleaseAll();
}

void CAIBuilder::OnTick(u32 /*payload*/) { ConsiderBuild(); }

void CAIBuilder::OnChildFinished(CAIAgent* child) {
  // The child must leave the list first, because ConsiderBuild refuses while one is still there.
  ReleaseChild(child);
  ConsiderBuild();
}

void CAIBuilder::OnChildCancelled(CAIAgent* child) {
  ReleaseChild(child);
  ConsiderBuild();
}

bool CAIBuilder::IsOwnCountry(u32 id) const {
  return GetCountry() != nullptr && id != 0 && GetCountry()->GetCountryId() == id;
}

void CAIBuilder::OnPeaceBetween(u32 a, u32 b) {
  if ((IsOwnCountry(a) || IsOwnCountry(b)) && !GetCountry()->IsAtWar()) ConsiderBuild();
}

void CAIBuilder::OnWarBetween(u32 a, u32 b) {
  if (!IsOwnCountry(a) && !IsOwnCountry(b)) return;
  // Each cancel takes the plan off the list.
  for (std::size_t guard = Children().size() + 1; guard > 0 && !Children().empty(); --guard) {
    CAIAgent* plan = Children().front();
    if (plan->IsStarted() && !plan->IsCancelled() && !plan->IsFinished()) {
      plan->Cancel();
    } else {
      // A plan that is not running has nothing to cancel and is released directly.
      ReleaseChild(plan);
    }
  }
}

bool CAIBuilder::Try(std::unique_ptr<CAIPlan> plan) {
  const bool started = ConsiderPlan(*this, std::move(plan));
  if (started) ++KingEconomyCounts().builderPlans;
  return started;
}

void CAIBuilder::ConsiderBuild() {
  CCountry* country = GetCountry();
  if (!IsStarted() || !country || !Children().empty() || country->IsAtWar()) return;
  const bool started = TryImprovements(
      country->GetPriceFactor(), [] { return AIRoll(); },
      [&](int kind) { return Try(MakeImprovementPlan(kind, *king_)); });
  if (!started) ScheduleTick(static_cast<u32>(100 + AIRoll() % 100));
}

}  // namespace qz
