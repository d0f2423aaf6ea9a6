#include "country/Ledger.h"

namespace qz {

void CLedger::RecordIncome(u32 category, f32 amount) {
  if (category < kIncomeCategories) income_[category] += amount;
}

void CLedger::RecordExpense(u32 category, f32 amount) {
  if (category < kExpenseCategories) expense_[category] += amount;
}

}  // namespace qz
