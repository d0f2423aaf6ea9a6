/*
 * Reports a province plan's start, finish, cancel and kill in the debug trace, then passes each
 * step on to CAIPlan, whose work is otherwise unchanged. A derived plan that overrides a step has
 * to call the version here to keep both the trace and the base's work.
 */
#include "ai/plans/AIProvincePlan.h"

#include "core/base/Diagnostics.h"
#include "country/object/Country.h"
#include "world/provinces/Province.h"

namespace qz {

u32 CAIProvincePlan::GetTargetProvinceId() const { return target_ ? target_->GetId().id : 0; }

// A missing country gives an empty text, since a null pointer for %s is undefined.
const char* CAIProvincePlan::CountryName() const { return GetCountry() ? GetCountry()->GetName() : ""; }

const char* CAIProvincePlan::TargetName() const { return target_ ? target_->GetName() : ""; }

void CAIProvincePlan::PostKill() {
  DebugTrace("Post Kill for #%d (%s)!\n", GetNumber(), GetPlanTypeName());
  CAIPlan::PostKill();
}

void CAIProvincePlan::Start() {
  DebugTrace("%s has started Plan #%d (%s) for the province %s. (Prio %.2f)\n", CountryName(), GetNumber(),
             GetPlanTypeName(), TargetName(), static_cast<double>(GetPriority()));
  CAIPlan::Start();
}

void CAIProvincePlan::Finish() {
  DebugTrace("%s has finished Plan #%d (%s) for the province %s.\n", CountryName(), GetNumber(), GetPlanTypeName(),
             TargetName());
  CAIPlan::Finish();
}

void CAIProvincePlan::Cancel() {
  DebugTrace("%s has canceled Plan #%d (%s) for the province %s.\n", CountryName(), GetNumber(), GetPlanTypeName(),
             TargetName());
  CAIPlan::Cancel();
}

}  // namespace qz
