// The economy windows in the running grand campaign, England 1492: closing
// the treasury sends its shares and closing the land technology window its
// maintenance level; the host takes them, and the month after the budget
// statement shows the new investments (frames/campaign_budget.png).
#include <gtest/gtest.h>

#include <cmath>

#include "ShellFixture.h"
#include "core/events/Scheduler.h"
#include "country/object/Country.h"
#include "platform/pictures/Image.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "windows/economy/BudgetWindow.h"
#include "windows/economy/TechWindow.h"
#include "windows/economy/TreasuryWindow.h"

namespace qz {
namespace {

class EconomyWindowsCampaignTest : public test::CampaignStartTest {};

TEST_F(EconomyWindowsCampaignTest, ClosedWindowsChangeTheSharesAndTheNextMonthsBudgetShowsThem) {
  ASSERT_TRUE(Start());
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  ui->ShowWindow(kWindowTreasury);
  auto* treasury = dynamic_cast<CTreasuryWindow*>(ui->GetWindow(kWindowTreasury));
  ASSERT_NE(treasury, nullptr);
  const f32 shares[CTreasuryWindow::kRows] = {50.0f, 0.0f, 10.0f, 0.0f, 0.0f, 40.0f};
  for (i32 row = 0; row < CTreasuryWindow::kRows; ++row) treasury->Slider(row).value = shares[row];
  ui->ShowWindow(kWindowLandTech);
  auto* land = dynamic_cast<CTechWindow*>(ui->GetWindow(kWindowLandTech));
  ASSERT_NE(land, nullptr);
  land->Slider().value = 0.6f;
  ui->ShowWindow(kWindowEmpty);
  run_->RunFrames(5, 1);
  EXPECT_NEAR(ui->landShare, 0.5f, 1e-6f);
  EXPECT_EQ(ui->navalShare, 0.0f);
  EXPECT_NEAR(ui->stabilityShare, 0.1f, 1e-6f);
  EXPECT_NEAR(ui->treasuryShare, 0.4f, 1e-6f);
  EXPECT_NEAR(ui->landMaintenance, 0.6f, 1e-6f);
  // On to the next month.
  const i32 month = CurrentGameDate().month;
  for (int i = 0; i < 20000 && CurrentGameDate().month == month; ++i) run_->RunFrames(1, 20);
  ASSERT_NE(CurrentGameDate().month, month);
  run_->RunFrames(2, 1);
  const BudgetFigures figures = ComputeBudget(*ui);
  EXPECT_NEAR(figures.land, 0.5f * ui->lastMonthIncome, 1e-3f);
  EXPECT_EQ(figures.naval, 0.0f);
  // England's stability is at its best: the month gave its share to the
  // treasury.
  if (ui->GetStability() >= 3.0) {
    EXPECT_EQ(ui->stabilityShare, 0.0f);
    EXPECT_NEAR(ui->treasuryShare, 0.5f, 1e-6f);
  }
  EXPECT_NEAR(figures.budgetTotal, (1.0f - ui->treasuryShare) * ui->lastMonthIncome, 1e-3f);
  ui->ShowWindow(kWindowBudget);
  run_->RunFrames(2, 1);
  DumpFrame("campaign_budget.png");
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
