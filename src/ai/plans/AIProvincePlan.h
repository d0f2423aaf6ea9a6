#pragma once
// CAIProvincePlan: the plans that work on one province (build, conquer,
// hold, carry to, build in). It adds the target province and traces each
// step of the plan's life to DebugTrace before the base runs it.
#include "ai/plans/AIPlan.h"

namespace qz {

class CProvince;

class CAIProvincePlan : public CAIPlan {
 public:
  using CAIPlan::CAIPlan;

  bool HasTargetProvince() const override { return true; }
  CProvince* GetTargetProvince() const { return target_; }
  void SetTargetProvince(CProvince* province) { target_ = province; }
  // The target must be set.
  u32 GetTargetProvinceId() const;

  void PostKill() override;
  void Start() override;
  void Finish() override;
  void Cancel() override;

 private:
  const char* CountryName() const;
  const char* TargetName() const;

  CProvince* target_ = nullptr;

  friend class CAgentSave;
};

}  // namespace qz
