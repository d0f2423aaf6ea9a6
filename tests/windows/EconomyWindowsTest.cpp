// The economy windows in the main interface over the sample world: the
// treasury's sliders, boosts, loan and war-tax buttons, bars and tooltips and
// the shares it sends; the budget statement; the land and naval technology
// windows and the maintenance they send; the loan offer's limits, pictures
// and request; the trade good window's rows, levels, leader and the capital's
// good.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WindowWorldTest.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/input/InputEvents.h"
#include "core/objects/IdSpace.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/Ledger.h"
#include "country/economy/Loan.h"
#include "country/economy/TechBase.h"
#include "country/requests/RequestBodies.h"
#include "country/requests/RequestPosting.h"
#include "country/province/MapModes.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/TradeGoods.h"
#include "world/view/ProvinceDraw.h"
#include "windows/economy/BudgetWindow.h"
#include "windows/economy/LoanOfferWindow.h"
#include "windows/economy/TechWindow.h"
#include "windows/economy/TradeGoodWindow.h"
#include "windows/economy/TreasuryWindow.h"

namespace qz::test {
namespace {

// The events of a type that left for the host, in the order they left.
std::vector<const CQZEvent*> EconomySent(u32 type) {
  std::vector<const CQZEvent*> sent;
  for (const auto& packet : GetScheduler().OutgoingPackets()) {
    if (packet->GetType() == type) sent.push_back(packet.get());
  }
  GetScheduler().ForEachEvent([&sent, type](CQZEvent& event) {
    if (event.GetType() == type) sent.push_back(&event);
  });
  return sent;
}

std::vector<u32> EconomySentTypes() {
  std::vector<u32> types;
  for (const auto& packet : GetScheduler().OutgoingPackets()) types.push_back(packet->GetType());
  GetScheduler().ForEachEvent([&types](CQZEvent& event) { types.push_back(event.GetType()); });
  return types;
}

class EconomyWindows : public WindowWorldTest {
 protected:
  void SetUp() override {
    WindowWorldTest::SetUp();
    InitIdSpace(kNullId);
    // A client: what the windows ask leaves as packets for the host.
    GetRouterHooks().isHost = [] { return false; };
    GetScheduler().Clear();
  }
  void TearDown() override {
    GetRouterHooks().isHost = nullptr;
    GetEconomyHooks().stabilitySliderToTreasury = nullptr;
    WindowWorldTest::TearDown();
    ReleaseIdSpace();
  }
  void SetShares(f32 land, f32 naval, f32 stability, f32 trade, f32 production, f32 treasury) {
    ui_->landShare = land;
    ui_->navalShare = naval;
    ui_->stabilityShare = stability;
    ui_->tradeShare = trade;
    ui_->productionShare = production;
    ui_->treasuryShare = treasury;
  }
  std::vector<f32> Values(CTreasuryWindow& window) {
    std::vector<f32> values;
    for (i32 row = 0; row < CTreasuryWindow::kRows; ++row) values.push_back(window.Slider(row).value);
    return values;
  }
  // Presses a slider's knob and drags it to a fraction of the track.
  void Drag(CTreasuryWindow& window, i32 row, f32 fraction) {
    CSlider& slider = window.Slider(row);
    CSliderKnob& knob = *slider.knob;
    // The frames between opening and the press: every slider has seen the
    // pointer go by.
    Send(window, CQZEVT_TIMER_TICK_LOOP, 5, 5);
    InputState().leftButton = 1;
    Send(window, CQZEVT_MOUSELBDOWN, knob.x + knob.GetWidth() / 2, knob.y + knob.GetHeight() / 2);
    const i32 to = slider.x + static_cast<i32>(static_cast<f32>(slider.GetWidth()) * fraction);
    Send(window, CQZEVT_MOUSELBHELD, to, slider.y);
  }
  void Release(CTreasuryWindow& window) {
    InputState().leftButton = 0;
    CSlider& slider = window.Slider(0);
    Send(window, CQZEVT_MOUSELBUP, slider.x - 500, slider.y);
  }
  // A country beside the player.
  CCountry* Other(u32 id) { return GetCountry(id) ? GetCountry(id) : CreateCountry(id); }
};

// --- the treasury ------------------------------------------------------------------------

TEST_F(EconomyWindows, TheTreasuryOpensAtTheSharesAndAFullSetDoesNotMove) {
  ASSERT_TRUE(loaded_);
  SetShares(0.2f, 0.1f, 0.1f, 0.3f, 0.1f, 0.2f);
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  const std::vector<f32> expected = {20.0f, 10.0f, 10.0f, 30.0f, 10.0f, 20.0f};
  for (std::size_t row = 0; row < expected.size(); ++row) EXPECT_NEAR(Values(window)[row], expected[row], 1e-4f);
  Send(window, CQZEVT_MOUSEMOVE, 5, 5);
  Send(window, CQZEVT_TIMER_TICK_LOOP, 5, 5);
  for (std::size_t row = 0; row < expected.size(); ++row) EXPECT_NEAR(Values(window)[row], expected[row], 1e-4f);
  EXPECT_EQ(ui_->GetCaptionHeading(), KeyText("HEAD_BUD"));
}

TEST_F(EconomyWindows, RaisingOneSliderByFiveTakesOneFromEachOfTheOthersInTheSameEvent) {
  ASSERT_TRUE(loaded_);
  SetShares(0.2f, 0.2f, 0.1f, 0.2f, 0.1f, 0.2f);
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  ASSERT_EQ(window.Slider(0).GetWidth() % 4, 0);
  Drag(window, 0, 0.25f);  // 20 to 25
  const std::vector<f32> expected = {25.0f, 19.0f, 9.0f, 19.0f, 9.0f, 19.0f};
  for (std::size_t row = 0; row < expected.size(); ++row) EXPECT_NEAR(Values(window)[row], expected[row], 1e-3f) << row;
  Release(window);
}

TEST_F(EconomyWindows, ASliderAtZeroGivesNothingAndTheRestIsTakenOnLaterEvents) {
  ASSERT_TRUE(loaded_);
  SetShares(0.2f, 0.0f, 0.2f, 0.2f, 0.2f, 0.2f);
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  Drag(window, 0, 0.25f);  // 20 to 25: each other slider is asked for 1
  std::vector<f32> values = Values(window);
  EXPECT_NEAR(values[0], 25.0f, 1e-3f);
  EXPECT_EQ(values[1], 0.0f);
  for (std::size_t row = 2; row < values.size(); ++row) EXPECT_NEAR(values[row], 19.0f, 1e-3f) << row;
  f32 sum = 0;
  for (f32 v : values) sum += v;
  EXPECT_NEAR(sum, 101.0f, 1e-3f);
  Release(window);
  for (int pass = 0; pass < 20; ++pass) Send(window, CQZEVT_MOUSEMOVE, 5, 5);
  sum = 0;
  for (f32 v : Values(window)) sum += v;
  EXPECT_NEAR(sum, 100.0f, 1e-3f);
  EXPECT_EQ(window.Slider(1).value, 0.0f);
}

TEST_F(EconomyWindows, ClosingTheTreasuryUntouchedSendsTheSixSharesAsTheHostReadsThem) {
  ASSERT_TRUE(loaded_);
  SetShares(0.25f, 0.05f, 0.1f, 0.3f, 0.1f, 0.2f);
  Open<CTreasuryWindow>(kWindowTreasury);
  ui_->ShowWindow(kWindowEmpty);
  const auto sent = EconomySent(CQZEVT_REQUEST_INVESTMENT_CHANGE);
  ASSERT_EQ(sent.size(), 1u);
  const auto* body = BodyOf<CInvestmentBody>(*sent[0]);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->country, kPlayer);
  // The handler reads naval, land, trade, production, stability, treasury.
  const f32 expected[6] = {0.05f, 0.25f, 0.3f, 0.1f, 0.1f, 0.2f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(body->shares[i], expected[i], 1e-6f) << i;
}

TEST_F(EconomyWindows, ABoostNeeds200InTheTreasuryAndItsDateAndSendsItsTrack) {
  ASSERT_TRUE(loaded_);
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  CInterfaceButton* land = ui_->GetButton(27);
  ASSERT_NE(land, nullptr);
  const struct {
    f32 treasury;
    i32 waitDays;
    bool enabled;
  } kCases[] = {{200.0f, 0, true}, {199.9f, 0, false}, {5000.0f, 1, false}};
  for (const auto& c : kCases) {
    ui_->treasury = c.treasury;
    CGameDate next = CurrentGameDate();
    next.AddDays(c.waitDays);
    ui_->GetLandTech().nextBoostDate = next;
    Send(window, CQZEVT_TIMER_TICK_LOOP);
    EXPECT_EQ(land->disabled == 0, c.enabled) << c.treasury << " " << c.waitDays;
    EXPECT_EQ(land->x, window.x + 26);
    EXPECT_EQ(land->y, window.y + 27);
  }
  ui_->treasury = 500.0f;
  ui_->GetLandTech().nextBoostDate = CurrentGameDate();
  // Each boost button sends its own track.
  const struct {
    i32 button;
    u32 track;
  } kTracks[] = {{27, 3}, {28, 4}, {50, 2}, {51, 0}, {52, 1}};
  for (const auto& t : kTracks) {
    GetScheduler().Clear();
    window.OnButton(t.button);
    const auto sent = EconomySent(CQZEVT_REQ_BOOST_INVESTMENT);
    ASSERT_EQ(sent.size(), 1u) << t.button;
    EXPECT_EQ(BodyOf<CBoostBody>(*sent[0])->amount, 200.0f);
    EXPECT_EQ(BodyOf<CBoostBody>(*sent[0])->track, t.track) << t.button;
  }
}

TEST_F(EconomyWindows, FiveBankLoansDisableTheLoanAndRunningWarTaxesTheTax) {
  ASSERT_TRUE(loaded_);
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  CInterfaceButton* loan = ui_->GetButton(CTreasuryWindow::kLoanButton);
  CInterfaceButton* tax = ui_->GetButton(CTreasuryWindow::kWarTaxButton);
  ASSERT_NE(loan, nullptr);
  ASSERT_NE(tax, nullptr);
  Send(window, CQZEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(loan->disabled, 0);
  EXPECT_EQ(std::string(loan->upperText.data()), FormatKey("TWR_TAKELOAN", {static_cast<i32>(ui_->GetLoanSize())}));
  for (int i = 0; i < 5; ++i) {
    auto* bankLoan = new CLoan(ui_->IdHolder().GetId());
    bankLoan->lender = kBankId;
    ui_->loans.AddTail(bankLoan);
  }
  Send(window, CQZEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(loan->disabled, 1);
  EXPECT_STREQ(loan->upperText.data(), KeyText("TWR_5LOANS"));
  // Not at war: no war taxes.
  EXPECT_EQ(tax->disabled, 1);
  EXPECT_STREQ(tax->upperText.data(), KeyText("TWR_WARTAX2"));
  ui_->warTax = 6;
  Send(window, CQZEVT_TIMER_TICK_LOOP);
  EXPECT_STREQ(tax->upperText.data(), KeyText("TWR_WARTAX1"));
  EXPECT_EQ(loan->x + loan->GetWidth() / 2, window.x + 158);
  EXPECT_EQ(tax->x + tax->GetWidth() / 2, window.x + 66);
}

TEST_F(EconomyWindows, ANegativeMonthDrawsTheBarRedAndGivesTheBadText) {
  ASSERT_TRUE(loaded_);
  CTechnology& land = ui_->GetLandTech();
  land.researchPoints = land.ResearchCost() / 2;
  ui_->lastMonthIncome = 0.0f;
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  const f32 base = window.MonthlyInvestment(0) - window.Slider(0).value * 0.0f;
  // Enough loss in the month to sink below zero.
  window.Slider(0).value = 50.0f;
  ui_->lastMonthIncome = -(std::fabs(base) + 10.0f) * 4.0f;
  ASSERT_LT(window.MonthlyInvestment(0), 0.0f);
  Dump("economy-treasury-red");
  const i32 barY = window.y + 39;
  const u16* row = reinterpret_cast<const u16*>(GetScreenImage()->Row(barY + 4));
  EXPECT_EQ(row[66], RgbTo16(155, 16, 16));
  EXPECT_EQ(row[66 + 20], RgbTo16(155, 16, 16));
  // Beyond the fill the groove shows.
  EXPECT_NE(row[66 + 110], RgbTo16(155, 16, 16));
  const char* text = window.OnRolloverInstant(window.x + 120, window.y + 20);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), FormatKey("TWRLANDBAD", {land.NextLevelName()}));
  // A positive month draws green.
  ui_->lastMonthIncome = (std::fabs(base) + 10.0f) * 4.0f;
  Dump("economy-treasury-green");
  EXPECT_EQ(reinterpret_cast<const u16*>(GetScreenImage()->Row(barY + 4))[66], RgbTo16(31, 98, 22));
}

TEST_F(EconomyWindows, AMonthOfExactlyAThousandthIsStillTooLittle) {
  const struct {
    f32 monthly;
    bool bad;
  } kCases[] = {{-5.0f, true}, {0.0f, true}, {0.001f, true}, {0.0011f, false}, {3.0f, false}};
  for (const auto& c : kCases) EXPECT_EQ(IsTooLittleToAdvance(c.monthly), c.bad) << c.monthly;
}

TEST_F(EconomyWindows, TheOkTextDatesTheNextLevelByTheMonthsToGo) {
  ASSERT_TRUE(loaded_);
  CTechnology& land = ui_->GetLandTech();
  ASSERT_GT(land.ResearchCost(), 45);
  land.researchPoints = land.ResearchCost() - 45;
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  // A month of exactly 10: the base and the slider's share of the income.
  window.Slider(0).value = 10.0f;
  ui_->lastMonthIncome = 0.0f;
  const f32 base = window.MonthlyInvestment(0);
  ui_->lastMonthIncome = (10.0f - base) * 10.0f;
  ASSERT_NEAR(window.MonthlyInvestment(0), 10.0f, 1e-4f);
  // 1 January 1600 plus 4.5 months of 30 days: 135 days, the 16th of May.
  const char* text = window.OnRolloverInstant(window.x + 120, window.y + 30);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), FormatKey("TWRLANDOK", {land.NextLevelName(), KeyText("MAY"), 1600}));
  const char* delayed = window.OnRolloverDelayed(window.x + 120, window.y + 30);
  ASSERT_NE(delayed, nullptr);
  const i32 budget = static_cast<i32>(std::trunc(10.0 * ui_->lastMonthIncome * 0.01));
  EXPECT_EQ(std::string(delayed).rfind(FormatText("(%d$ / %d$)\n+%d ", {land.researchPoints, land.ResearchCost(), budget}), 0),
            0u);
  // The treasury's band and beyond.
  EXPECT_STREQ(window.OnRolloverInstant(window.x + 120, window.y + 260), KeyText("TWRCASH"));
  EXPECT_STREQ(window.OnRolloverDelayed(window.x + 120, window.y + 319), KeyText("TWRINFLATION"));
  EXPECT_EQ(window.OnRolloverInstant(window.x + 120, window.y + 320), nullptr);
}

TEST_F(EconomyWindows, ATrackAtItsLastLevelShowsTheEndTexts) {
  ASSERT_TRUE(loaded_);
  CTechnology& naval = ui_->GetNavalTech();
  naval.SetLevel(naval.MaxLevel());
  ASSERT_FALSE(naval.CanAdvance());
  ui_->SetStability(3);
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  EXPECT_STREQ(window.OnRolloverInstant(window.x + 120, window.y + 80), KeyText("TWR_END_I"));
  EXPECT_STREQ(window.OnRolloverDelayed(window.x + 120, window.y + 80), KeyText("TWR_END_D"));
  EXPECT_STREQ(window.OnRolloverInstant(window.x + 120, window.y + 130), KeyText("TWR_END_I"));
}

TEST_F(EconomyWindows, CloseGoesBackToTheProvinceWindowItCameFrom) {
  ASSERT_TRUE(loaded_);
  OwnCity(5000.0f);
  ui_->ShowWindow(kWindowOwnProvince);
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  window.OnButton(10);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowOwnProvince);
  ClearProvinceSelection();
  ui_->ShowWindow(kWindowOwnProvince);
  Open<CTreasuryWindow>(kWindowTreasury).OnButton(11);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
}

TEST_F(EconomyWindows, StabilityAtItsBestMovesTheStabilityShareToTheTreasury) {
  ASSERT_TRUE(loaded_);
  SetShares(0.2f, 0.2f, 0.15f, 0.2f, 0.1f, 0.15f);
  auto& window = Open<CTreasuryWindow>(kWindowTreasury);
  ASSERT_NE(GetEconomyHooks().stabilitySliderToTreasury, nullptr);
  GetEconomyHooks().stabilitySliderToTreasury();
  EXPECT_EQ(window.Slider(CTreasuryWindow::kStability).value, 0.0f);
  EXPECT_NEAR(window.Slider(CTreasuryWindow::kTreasury).value, 30.0f, 1e-4f);
  // Closed, nothing moves.
  ui_->ShowWindow(kWindowEmpty);
  window.Slider(CTreasuryWindow::kStability).value = 40.0f;
  GetEconomyHooks().stabilitySliderToTreasury();
  EXPECT_EQ(window.Slider(CTreasuryWindow::kStability).value, 40.0f);
}

// --- the budget --------------------------------------------------------------------------

TEST_F(EconomyWindows, AllToTheTreasuryLeavesABudgetOfZeroInYellow) {
  ASSERT_TRUE(loaded_);
  ui_->ledger->AddIncome(0, 60.0f);   // tax
  ui_->ledger->AddIncome(1, 20.0f);   // trade
  ui_->ledger->AddIncome(4, 5.0f);    // gold
  ui_->ledger->AddExpense(0, 12.0f);  // the army
  ui_->ledger->AddExpense(kExpenseInterest, 3.0f);
  ui_->ledger->EndMonth();
  ui_->lastMonthIncome = 85.0f;
  SetShares(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  auto& window = Open<CBudgetWindow>(kWindowBudget);
  const BudgetFigures f = ComputeBudget(*ui_);
  EXPECT_EQ(f.totalIncome, 85.0f);
  EXPECT_EQ(f.fixedTotal, 15.0f);
  EXPECT_EQ(f.budgetTotal, 0.0f);
  EXPECT_EQ(f.balance, 70.0f);
  Dump("economy-budget-treasury-only");
  // Income, expenses negated, investments, balance, inflation.
  const std::vector<std::string> expected = {"60.0", "0.0", "20.0", "5.0", "85.0", "-12.0", "-3.0", "-15.0", "0.0",
                                             "0.0",  "0.0", "0.0",  "0.0", "0.0",  "70.0"};
  ASSERT_EQ(window.ValueTexts().size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(window.ValueTexts()[i], expected[i]) << i;
  EXPECT_EQ(window.budgetTotalColour, RgbTo16(255, 189, 0));
  EXPECT_EQ(window.fixedTotalColour, RgbTo16(255, 0, 0));
  EXPECT_EQ(window.balanceColour, RgbTo16(0, 255, 0));
  EXPECT_EQ(ui_->GetCaptionHeading(), KeyText("HEAD_FIN"));
}

TEST_F(EconomyWindows, ABalanceOfExactlyZeroIsRed) {
  ASSERT_TRUE(loaded_);
  ui_->ledger->AddIncome(0, 50.0f);
  ui_->ledger->EndMonth();
  ui_->lastMonthIncome = 50.0f;
  SetShares(0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.0f);
  auto& window = Open<CBudgetWindow>(kWindowBudget);
  const BudgetFigures f = ComputeBudget(*ui_);
  EXPECT_EQ(f.budgetTotal, 50.0f);
  EXPECT_EQ(f.balance, 0.0f);
  EXPECT_EQ(f.land, 10.0f);
  Dump("economy-budget-zero");
  EXPECT_EQ(window.balanceColour, RgbTo16(255, 0, 0));
  EXPECT_EQ(window.budgetTotalColour, RgbTo16(255, 0, 0));
  EXPECT_EQ(window.fixedTotalColour, RgbTo16(255, 189, 0));
}

TEST_F(EconomyWindows, AQuotientOverNothingIsZero) {
  const struct {
    f64 amount;
    f64 divisor;
    i32 expected;
  } kCases[] = {{50.0, 2.0, 25}, {50.0, 0.0, 0}, {50.0, -1.0, 0}, {7.0, 0.5, 14}, {-7.5, 1.0, -7},
                {1.0, std::nan(""), 0}, {1.0e30, 1.0e-30, 2000000000}};
  for (const auto& c : kCases) EXPECT_EQ(TruncatedQuotient(c.amount, c.divisor), c.expected) << c.amount << "/" << c.divisor;
}

// --- the technology windows ----------------------------------------------------------------

TEST_F(EconomyWindows, TheLastLevelShowsDashesForTheResearch) {
  ASSERT_TRUE(loaded_);
  CTechnology& land = ui_->GetLandTech();
  land.researchPoints = 12;
  auto& window = Open<CTechWindow>(kWindowLandTech);
  EXPECT_EQ(window.ResearchText(), FormatText("(%d$ / %d$)", {12, land.ResearchCost()}));
  land.SetLevel(land.MaxLevel());
  EXPECT_EQ(window.ResearchText(), "---");
  Dump("economy-land-tech-last-level");
}

TEST_F(EconomyWindows, AtTheCurrentLevelTheMaintenanceIsTheSumOfTheThreeQueries) {
  ASSERT_TRUE(loaded_);
  ui_->major = 1;
  ui_->unitCounts[kInfantry] = 12000;
  ui_->unitCounts[kCavalry] = 3000;
  ui_->unitCounts[kArtillery] = 20;
  ui_->landMaintenance = 0.75f;
  auto& window = Open<CTechWindow>(kWindowLandTech);
  EXPECT_EQ(window.Slider().value, 0.75f);
  const f64 sum = ui_->GetInfantryMaintenance() + ui_->GetCavalryMaintenance() + ui_->GetArtilleryMaintenance();
  ASSERT_GT(sum, 0.0);
  EXPECT_NEAR(window.MaintenanceAtSlider(), sum, sum * 1e-5);
  window.Slider().value = 1.0f;
  EXPECT_NEAR(window.MaintenanceAtSlider(), sum / 0.75, sum * 1e-5);
  // A level of 0 has nothing to scale from.
  ui_->landMaintenance = 0.0f;
  EXPECT_EQ(window.MaintenanceAtSlider(), 0.0f);
  ui_->landMaintenance = 0.75f;
  window.Slider().value = 0.75f;
  Dump("economy-land-tech");
}

TEST_F(EconomyWindows, OpeningAndClosingUntouchedSendsTheLevelsHeldToHalfAndWhole) {
  ASSERT_TRUE(loaded_);
  const struct {
    i32 window;
    f32 army;
    f32 navy;
    f32 sentArmy;
    f32 sentNavy;
  } kCases[] = {{kWindowLandTech, 0.8f, 0.6f, 0.8f, 0.6f},
                {kWindowLandTech, 0.3f, 1.4f, 0.5f, 1.0f},
                {kWindowNavalTech, 0.7f, 0.2f, 0.7f, 0.5f}};
  for (const auto& c : kCases) {
    GetScheduler().Clear();
    ui_->landMaintenance = c.army;
    ui_->navalMaintenance = c.navy;
    auto& window = Open<CTechWindow>(c.window);
    EXPECT_EQ(window.Slider().value, c.window == kWindowLandTech ? c.sentArmy : c.sentNavy);
    ui_->ShowWindow(kWindowEmpty);
    const auto sent = EconomySent(CQZEVT_REQUEST_SET_MAINTENANCE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(BodyOf<CMaintenanceBody>(*sent[0])->army, c.sentArmy) << c.window;
    EXPECT_EQ(BodyOf<CMaintenanceBody>(*sent[0])->navy, c.sentNavy) << c.window;
  }
}

TEST_F(EconomyWindows, TheNavalWindowRatesItsLevelAndShowsItsFleet) {
  ASSERT_TRUE(loaded_);
  ui_->unitCounts[kWarships] = 7;
  ui_->unitCounts[kGalleys] = 3;
  ui_->unitCounts[kTransports] = 4;
  auto& window = Open<CTechWindow>(kWindowNavalTech);
  EXPECT_TRUE(window.IsNaval());
  for (i32 slot = 0; slot < 3; ++slot) {
    EXPECT_GE(window.ratings[static_cast<std::size_t>(slot)], 1);
    EXPECT_LE(window.ratings[static_cast<std::size_t>(slot)], 5);
  }
  ASSERT_NE(window.Description(), nullptr);
  EXPECT_GT(window.Description()->LineCount(), 0);
  Dump("economy-naval-tech");
}

// --- the loan offer ----------------------------------------------------------------------

TEST_F(EconomyWindows, With350InTheTreasuryTheAmountStopsAt175) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(Other(2), nullptr);
  ui_->treasury = 350.0f;
  ui_->targetCountry = 2;
  auto& window = Open<CLoanOfferWindow>(kWindowLoanOffer);
  EXPECT_EQ(window.Value(CLoanOfferWindow::kAmount), 100);
  // Clamped on opening: the rate reads 10 at once.
  EXPECT_EQ(window.Value(CLoanOfferWindow::kRate), 10);
  EXPECT_EQ(window.Value(CLoanOfferWindow::kLength), 36);
  window.SetValue(CLoanOfferWindow::kAmount, 170);
  CPictureButton& up = window.UpArrow(CLoanOfferWindow::kAmount);
  for (int click = 0; click < 2; ++click) Click(window, up.x + up.GetWidth() / 2, up.y + up.GetHeight() / 2);
  EXPECT_EQ(window.Value(CLoanOfferWindow::kAmount), 175);
  Dump("economy-loan-offer");
  // Too poor to lend 2: one can still be offered.
  ui_->treasury = 1.0f;
  Send(window, CQZEVT_MOUSEMOVE, 1, 1);
  EXPECT_EQ(window.Value(CLoanOfferWindow::kAmount), 1);
}

TEST_F(EconomyWindows, ThePicturesFollowTheValues) {
  const struct {
    i32 value;
    i32 amount;
    i32 rate;
    i32 length;
  } kCases[] = {{1, 0, 0, 0}, {9, 0, 5, 0}, {8, 0, 4, 0}, {249, 4, 149, 9}, {250, 5, 150, 10},
                {274, 5, 164, 10}, {275, 5, 165, 11}, {300, 5, 180, 12}};
  for (const auto& c : kCases) {
    EXPECT_EQ(CLoanOfferWindow::AmountFrame(c.value), c.amount) << c.value;
    EXPECT_EQ(CLoanOfferWindow::RateFrame(c.value), std::min(c.rate, 5)) << c.value;
    EXPECT_EQ(CLoanOfferWindow::LengthFrame(c.value), std::min(c.length, 11)) << c.value;
  }
}

TEST_F(EconomyWindows, OfferingALoanSendsItToTheTargetAndGoesBackToDiplomacy) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(Other(2), nullptr);
  ui_->treasury = 1000.0f;
  ui_->targetCountry = 2;
  // On the host, which books the money lent at once.
  GetRouterHooks().isHost = [] { return true; };
  auto& window = Open<CLoanOfferWindow>(kWindowLoanOffer);
  window.SetValue(CLoanOfferWindow::kAmount, 250);
  window.SetValue(CLoanOfferWindow::kRate, 9);
  window.SetValue(CLoanOfferWindow::kLength, 275);
  GetScheduler().Clear();
  window.OnButton(CLoanOfferWindow::kOfferButton);
  const auto offers = EconomySent(CQZEVT_OFFERLOAN);
  ASSERT_EQ(offers.size(), 1u);
  const auto* body = BodyOf<CLoanBody>(*offers[0]);
  EXPECT_EQ(offers[0]->GetBody()->receiver, CountryId(2));
  EXPECT_EQ(body->amount, 250.0f);
  EXPECT_EQ(body->interest, 9u);
  // 275 months from 1 January 1600: 22 years and 11 months.
  EXPECT_EQ(body->date.year, 1622);
  EXPECT_EQ(body->date.month, 11);
  EXPECT_EQ(body->date.day, 0);
  const std::vector<u32> types = EconomySentTypes();
  const auto offer = std::find(types.begin(), types.end(), CQZEVT_OFFERLOAN);
  const auto paid = std::find(types.begin(), types.end(), CQZEVT_LOSEMONEY);
  EXPECT_NE(paid, types.end());
  EXPECT_LT(offer - types.begin(), paid - types.begin());
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
}

TEST_F(EconomyWindows, TheLoanWindowOpensOnlyOnAnotherCountryThatExists) {
  ASSERT_TRUE(loaded_);
  for (u32 target : {kPlayer, 77u, 500u}) {
    ui_->targetCountry = target;
    ui_->ShowWindow(kWindowLoanOffer);
    EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy) << target;
  }
}

TEST_F(EconomyWindows, BackLeavesTheLoanForTheDiplomacyWindow) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(Other(2), nullptr);
  ui_->targetCountry = 2;
  auto& window = Open<CLoanOfferWindow>(kWindowLoanOffer);
  CButton& back = window.BackButton();
  Click(window, back.x + back.GetWidth() / 2, back.y + back.GetHeight() / 2);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
  EXPECT_TRUE(EconomySent(CQZEVT_OFFERLOAN).empty());
}

TEST_F(EconomyWindows, TheBarsCommandsOpenTheirWindows) {
  ASSERT_TRUE(loaded_);
  const struct {
    i32 command;
    i32 window;
  } kCases[] = {{66, kWindowTreasury}, {67, kWindowBudget}, {68, kWindowLandTech}, {69, kWindowNavalTech}};
  for (const auto& c : kCases) {
    ui_->OnCommand(c.command);
    EXPECT_EQ(ui_->GetOpenWindowId(), c.window) << c.command;
  }
  EXPECT_NE(dynamic_cast<CTreasuryWindow*>(ui_->GetWindow(kWindowTreasury)), nullptr);
  EXPECT_NE(dynamic_cast<CBudgetWindow*>(ui_->GetWindow(kWindowBudget)), nullptr);
  EXPECT_NE(dynamic_cast<CLandTechWindow*>(ui_->GetWindow(kWindowLandTech)), nullptr);
  EXPECT_NE(dynamic_cast<CNavalTechWindow*>(ui_->GetWindow(kWindowNavalTech)), nullptr);
  EXPECT_NE(dynamic_cast<CLoanOfferWindow*>(ui_->GetWindow(kWindowLoanOffer)), nullptr);
  EXPECT_NE(dynamic_cast<CTradeGoodWindow*>(ui_->GetWindow(kWindowTradeGood)), nullptr);
}

// --- the trade good ------------------------------------------------------------------------

class TradeGoodWindowTest : public EconomyWindows {
 protected:
  // A land province the player knows, producing the good of that index.
  u32 GoodsProvince(u32 goodsIndex, u32 after = 0) {
    for (u32 id = after + 1; id <= kLastMapProvince; ++id) {
      CProvince& p = GetProvince(id);
      if (!p.IsLand()) continue;
      Use(id).knownBy[kPlayer] = 1;
      saved_.push_back({id, p.goods});
      p.goods = GoodsTable().Get(static_cast<int>(goodsIndex));
      return p.goods ? id : 0;
    }
    return 0;
  }
  void TearDown() override {
    for (const auto& [id, goods] : saved_) GetProvince(id).goods = goods;
    for (u32 id = 0; id < kCountrySlotCount; ++id) {
      if (CCountry* c = GetCountry(id)) c->goodsProduction.fill(0.0f);
    }
    EconomyWindows::TearDown();
  }
  std::vector<std::pair<u32, CGoods*>> saved_;
};

TEST_F(TradeGoodWindowTest, GoldHasNoMarketAndEarnsTwelveMonthsOfGold) {
  ASSERT_TRUE(loaded_);
  ASSERT_FALSE(GoodsTable().IsEmpty());
  const u32 mine = GoodsProvince(kGoldGoodsIndex);
  ASSERT_NE(mine, 0u);
  SelectProvince(mine);
  ui_->ledger->AddIncome(4, 7.5f);
  ui_->ledger->EndMonth();
  auto& window = Open<CTradeGoodWindow>(kWindowTradeGood);
  ASSERT_NE(window.Shown(), nullptr);
  EXPECT_EQ(window.Shown()->index, kGoldGoodsIndex);
  const std::vector<std::string>& rows = window.RowValues();
  ASSERT_EQ(rows.size(), 11u);
  const std::string na = KeyText("RW_NA");
  for (std::size_t row : {0u, 1u, 2u, 3u, 8u, 9u, 10u}) EXPECT_EQ(rows[row], na) << row;
  EXPECT_EQ(rows[6], "90.0$");
  for (i32 dy = 90; dy <= 318; dy += 19) {
    EXPECT_STREQ(window.OnRolloverInstant(window.x + 100, window.y + dy), KeyText("RW_I_GOLD")) << dy;
  }
  EXPECT_EQ(CurrentMapMode().mode, kMapModeTradeGoods);
  Dump("economy-trade-good-gold");
  ui_->ShowWindow(kWindowEmpty);
  EXPECT_NE(CurrentMapMode().mode, kMapModeTradeGoods);
}

TEST_F(TradeGoodWindowTest, BasicPricesFallIntoTheirLevels) {
  const struct {
    u32 price;
    const char* key;
  } kCases[] = {{5, "RW_I_PRICE_L"},  {6, "RW_I_PRICE_M"},  {10, "RW_I_PRICE_M"},
                {11, "RW_I_PRICE_H"}, {15, "RW_I_PRICE_H"}, {16, "RW_I_PRICE_VH"}};
  for (const auto& c : kCases) EXPECT_STREQ(PriceLevelKey(c.price), c.key) << c.price;
}

TEST_F(TradeGoodWindowTest, TheFirstOfEqualProducersLeadsAndNoneShowsNone) {
  ASSERT_TRUE(loaded_);
  const u32 grain = 0;
  EXPECT_EQ(LeadingProducer(grain), 0u);
  CCountry* second = Other(5);
  CCountry* third = Other(9);
  ASSERT_TRUE(second && third);
  second->goodsProduction[grain] = 2.0f;
  third->goodsProduction[grain] = 2.0f;
  EXPECT_EQ(LeadingProducer(grain), 5u);
  third->goodsProduction[grain] = 2.5f;
  EXPECT_EQ(LeadingProducer(grain), 9u);
  const u32 field = GoodsProvince(grain);
  ASSERT_NE(field, 0u);
  SelectProvince(field);
  auto& window = Open<CTradeGoodWindow>(kWindowTradeGood);
  EXPECT_EQ(window.RowValues()[7], third->GetName());
  third->goodsProduction[grain] = 0.0f;
  second->goodsProduction[grain] = 0.0f;
  window.RebuildGoodPage();
  EXPECT_EQ(window.RowValues()[7], KeyText("RWNONE"));
}

TEST_F(TradeGoodWindowTest, WithoutASelectionTheCapitalsGoodAndWithoutACapitalNothing) {
  ASSERT_TRUE(loaded_);
  const u32 home = GoodsProvince(7);
  ASSERT_NE(home, 0u);
  ui_->capital = static_cast<i32>(home);
  ClearProvinceSelection();
  auto& window = Open<CTradeGoodWindow>(kWindowTradeGood);
  ASSERT_NE(window.Shown(), nullptr);
  EXPECT_EQ(window.Shown()->index, 7u);
  EXPECT_EQ(SelectedProvinceId(), home);
  ui_->ShowWindow(kWindowEmpty);
  ClearProvinceSelection();
  ui_->capital = 0;
  ui_->ShowWindow(kWindowTradeGood);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
}

TEST_F(TradeGoodWindowTest, AMapClickShowsAGoodOrTheProvinceAndTheSeaOrTheUnknownNothing) {
  ASSERT_TRUE(loaded_);
  CImage* screen = GetScreenImage();
  const CMapViewState savedView = MapViewState();
  MapViewState().viewport[0] = 0;
  MapViewState().viewport[1] = 0;
  MapViewState().viewport[2] = screen->width;
  MapViewState().viewport[3] = screen->height;
  SetMapZoom(0);
  // A screen point of a province (its centre, when the centre lies in it),
  // with the map scrolled there; false when the centre lies outside.
  auto pointOf = [](u32 id, i32& px, i32& py) {
    const CMapPoint centre = GetProvinceCentre(static_cast<i32>(id));
    SetMapScroll(centre.x, centre.y);
    CMapPoint at{};
    if (!MapToScreen(centre.x, centre.y, at)) return false;
    px = at.x;
    py = at.y;
    const CMapPoint back = ScreenToMap(px, py);
    return ProvinceAt(back.x, back.y) == id;
  };
  u32 land = 0, sea = 0;
  i32 lx = 0, ly = 0, sx = 0, sy = 0;
  for (u32 id = 1; id <= kLastMapProvince && (!land || !sea); ++id) {
    const CProvince& p = GetProvince(id);
    i32 px = 0, py = 0;
    if (!land && p.IsLand() && p.goods && pointOf(id, px, py) && px > 300) land = id, lx = px, ly = py;
    else if (!sea && p.IsSea() && pointOf(id, px, py) && px > 300) sea = id, sx = px, sy = py;
  }
  ASSERT_TRUE(land && sea);
  const u32 start = GoodsProvince(0);
  SelectProvince(start);
  auto& window = Open<CTradeGoodWindow>(kWindowTradeGood);
  ASSERT_EQ(CurrentMapMode().mode, kMapModeTradeGoods);
  // The sea: nothing.
  pointOf(sea, sx, sy);
  Click(window, sx, sy);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowTradeGood);
  EXPECT_EQ(SelectedProvinceId(), start);
  // Land the player has not seen: nothing.
  Use(land).knownBy[kPlayer] = 0;
  pointOf(land, lx, ly);
  Click(window, lx, ly);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowTradeGood);
  EXPECT_EQ(SelectedProvinceId(), start);
  // Known land of another country, beside its good's picture: the
  // province window on the income map.
  Use(land).knownBy[kPlayer] = 1;
  Use(land).owner = Other(5);
  CGoods* goods = GetProvince(land).goods;
  if (goods->icon) goods->icon->SetPosition(-1000, -1000);
  const bool onIcon = GoodsIconHit(GetProvince(land), lx, ly);
  Click(window, lx, ly);
  EXPECT_EQ(SelectedProvinceId(), land);
  if (!onIcon) {
    EXPECT_EQ(ui_->GetOpenWindowId(), kWindowForeignProvince);
    EXPECT_EQ(CurrentMapMode().mode, kMapModeIncome);
  }
  // On the good's picture (the map's sprites are not made here: the strip
  // stands in for one): its good.
  const bool madeIcon = goods->icon == nullptr;
  if (madeIcon) {
    goods->icon = std::make_unique<CSurfaceImage>("gfx\\interface\\piw\\buildings\\resource.bmp");
    goods->icon->SetFrameCount(19);
  }
  {
    SelectProvince(start);
    ui_->ShowWindow(kWindowTradeGood);
    RecolorProvinces(kPlayer, kMapModeTradeGoods);
    auto& again = *dynamic_cast<CTradeGoodWindow*>(ui_->GetWindow(kWindowTradeGood));
    const CSurfaceImage& icon = *goods->icon;
    GoodsIconHit(GetProvince(land), 0, 0);
    const i32 ix = icon.x + icon.GetWidth() / 2, iy = icon.y + icon.GetHeight() / 2;
    ASSERT_TRUE(GoodsIconHit(GetProvince(land), ix, iy));
    Click(again, ix, iy);
    EXPECT_EQ(ui_->GetOpenWindowId(), kWindowTradeGood);
    ASSERT_NE(again.Shown(), nullptr);
    EXPECT_EQ(again.Shown(), goods);
    EXPECT_EQ(SelectedProvinceId(), land);
    EXPECT_EQ(CurrentMapMode().mode, kMapModeTradeGoods);
    // From the province window on the income map, the same picture.
    ui_->ShowWindow(kWindowForeignProvince);
    RecolorProvinces(kPlayer, kMapModeIncome);
    ASSERT_EQ(ui_->GetOpenWindowId(), kWindowForeignProvince);
    EXPECT_EQ(ui_->OnMapLeftClick(ix, iy), kConsumed);
    EXPECT_EQ(ui_->GetOpenWindowId(), kWindowTradeGood);
  }
  if (madeIcon) goods->icon.reset();
  ui_->ShowWindow(kWindowEmpty);
  MapViewState() = savedView;
}

}  // namespace
}  // namespace qz::test
