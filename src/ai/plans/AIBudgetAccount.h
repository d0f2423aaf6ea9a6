#pragma once
// CAIBudgetAccount: a claim, what one plan still asks of one of the King's
// nine resources. The King keeps the claims in its queues and deletes them
// once settled; the plan keeps a pointer to each of its claims until then.
// A claim whose plan is gone has no owner and is skipped.
#include <cmath>
#include <memory>

#include "core/Types.h"

namespace qz {

class CAIPlan;
class CProvince;

namespace ai_resource {
inline constexpr u32 kMoney = 0;
inline constexpr u32 kManpower = 1;
inline constexpr u32 kColonists = 2;
inline constexpr u32 kDiplomats = 3;
inline constexpr u32 kMerchants = 4;
inline constexpr u32 kArmies = 5;
inline constexpr u32 kFleets = 6;
inline constexpr u32 kRecruitProvinces = 7;
inline constexpr u32 kPortProvinces = 8;
inline constexpr u32 kCount = 9;
}  // namespace ai_resource

class CAIBudgetAccount {
 public:
  CAIBudgetAccount(u32 resource, CAIPlan* owner) : resource(resource), owner(owner) {}
  virtual ~CAIBudgetAccount() = default;
  CAIBudgetAccount(const CAIBudgetAccount&) = delete;
  CAIBudgetAccount& operator=(const CAIBudgetAccount&) = delete;

  virtual bool IsSatisfied() const { return amount_ <= 0.000001f; }
  bool IsUnitClaim() const { return resource == ai_resource::kArmies || resource == ai_resource::kFleets; }
  virtual void Clear() { amount_ = 0.0f; }
  f32 GetAmount() const { return amount_; }
  // The rank of the plan that asks (its priority holder's); 0 once the plan
  // is gone.
  f32 GetOwnerPriority() const;
  // Never below 0; an amount that is not finite (a hostile or broken sum)
  // stores 0 too.
  void SetAmount(f32 amount) { amount_ = std::isfinite(amount) && amount > 0.0f ? amount : 0.0f; }

  const u32 resource;
  CAIPlan* owner;

 private:
  f32 amount_ = 0.0f;
};

// Resource 5: armies for a purpose (kinds 2 and 3 ask for explorers).
class CAIArmyAccount : public CAIBudgetAccount {
 public:
  using CAIBudgetAccount::CAIBudgetAccount;
  u32 kind = 0;
  i32 infantry = 0;
  i32 cavalry = 0;
  i32 artillery = 0;
  u8 buildRequested = 0;
  CProvince* target = nullptr;
  i32 firstWord = 0;
  i32 secondWord = 0;
};

// Resource 6: fleets, with the ships still missing.
class CAIFleetAccount : public CAIBudgetAccount {
 public:
  using CAIBudgetAccount::CAIBudgetAccount;
  bool IsSatisfied() const override { return CAIBudgetAccount::IsSatisfied() && missingShips <= 0; }
  void Clear() override {
    CAIBudgetAccount::Clear();
    missingShips = 0;
  }
  u32 kind = 0;
  i32 first = 0;
  i32 second = 0;
  i32 third = 0;
  CProvince* target = nullptr;
  i32 missingShips = 0;
};

// Resources 7 and 8: a province near the target.
class CAIProvinceAccount : public CAIBudgetAccount {
 public:
  using CAIBudgetAccount::CAIBudgetAccount;
  CProvince* target = nullptr;
};

// The claim of the right class, amount 0; null for a resource outside 0..8.
std::unique_ptr<CAIBudgetAccount> CreateAccount(CAIPlan* plan, u32 resource);

}  // namespace qz
