/*
 * Picks the claim class that fits a resource, and reads the priority of the plan behind a claim.
 */
#include "ai/plans/AIBudgetAccount.h"

#include "ai/plans/AIPlan.h"

namespace qz {

f32 CAIBudgetAccount::GetOwnerPriority() const { return owner ? owner->GetRankPriority() : 0.0f; }

std::unique_ptr<CAIBudgetAccount> CreateAccount(CAIPlan* plan, u32 resource) {
  switch (resource) {
    case ai_resource::kArmies: return std::make_unique<CAIArmyAccount>(resource, plan);
    case ai_resource::kFleets: return std::make_unique<CAIFleetAccount>(resource, plan);
    case ai_resource::kRecruitProvinces:
    case ai_resource::kPortProvinces: return std::make_unique<CAIProvinceAccount>(resource, plan);
    default: break;
  }
  // Resources 0 to 4 need no fields of their own and take the base class; 9 and above give null.
  if (resource >= ai_resource::kCount) return nullptr;
  return std::make_unique<CAIBudgetAccount>(resource, plan);
}

}  // namespace qz
