#pragma once
// The country's income and expense by category; the rules of the ledger
// and loans fill this class in.
#include <array>

#include "core/Types.h"

namespace qz {

inline constexpr u32 kIncomeCategories = 11;
inline constexpr u32 kExpenseCategories = 15;

// Income and expense of the running month by category.
class CLedger {
 public:
  virtual ~CLedger() = default;
  // A category outside the ledger is not booked.
  virtual void RecordIncome(u32 category, f32 amount);
  virtual void RecordExpense(u32 category, f32 amount);
  f32 Income(u32 category) const { return category < kIncomeCategories ? income_[category] : 0.0f; }
  f32 Expense(u32 category) const { return category < kExpenseCategories ? expense_[category] : 0.0f; }

 private:
  std::array<f32, kIncomeCategories> income_{};
  std::array<f32, kExpenseCategories> expense_{};
};

}  // namespace qz
