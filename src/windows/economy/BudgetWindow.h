#pragma once
// CBudgetWindow: window 21, the statement of last month's finances: income
// by kind, the fixed expenses, the month's investments by purpose, the
// balance and the inflation. It reads the country afresh on every draw, so
// the figures follow the ledger as soon as a month ends.
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/InfoWindow.h"

namespace qz {

class CCountry;
class CMainInterface;

// The statement's figures, from last month's block of the ledger.
struct BudgetFigures {
  f32 taxation = 0;
  f32 taxFactor = 0;
  f32 production = 0;
  f32 productionEfficiency = 0;
  f32 trade = 0;
  f32 tradeEfficiency = 0;
  f32 gold = 0;
  f32 totalIncome = 0;
  f32 maintenance = 0;
  f32 interest = 0;
  f32 fixedTotal = 0;
  // Land, naval, stability, production, trade.
  f32 land = 0;
  f32 naval = 0;
  f32 stability = 0;
  f32 productionBudget = 0;
  f32 tradeBudget = 0;
  f32 budgetTotal = 0;
  f32 balance = 0;
  i32 inflationPercent = 0;
};
BudgetFigures ComputeBudget(const CCountry& country);
// An amount over a divisor, truncated; 0 when the divisor is 0 or below or
// the quotient is no number.
i32 TruncatedQuotient(f64 amount, f64 divisor);

class CBudgetWindow : public CInfoWindow {
 public:
  explicit CBudgetWindow(CMainInterface& owner);
  ~CBudgetWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;

  CButton& CloseButton() { return *close_; }
  // The colours the last draw gave the fixed total, the budget total and
  // the balance.
  u16 fixedTotalColour = 0;
  u16 budgetTotalColour = 0;
  u16 balanceColour = 0;
  // The right-hand figures of the last draw, top to bottom.
  const std::vector<std::string>& ValueTexts() const { return values_; }

 private:
  CMainInterface& ui_;
  std::unique_ptr<CButton> close_;
  std::vector<std::string> values_;
};

}  // namespace qz
