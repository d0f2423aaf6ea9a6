#include "windows/economy/BudgetWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "country/economy/Ledger.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"

namespace qz {
namespace {

constexpr const char* kBudgetBackground = "gfx\\interface\\iw_Budget.bmp";
constexpr i32 kBudgetCloseKey = 14;

// Last month's ledger categories the statement reads.
enum : u32 { kTax = 0, kTrade = 1, kProduction = 2, kProdFac = 3, kGold = 4, kExportDuties = 9, kHarborFees = 10 };
enum : u32 { kArmyMaintenance = 0, kFleetMaintenance = 1 };

u16 Yellow() { return RgbTo16(255, 189, 0); }
u16 White() { return RgbTo16(255, 255, 255); }
u16 Red() { return RgbTo16(255, 0, 0); }
u16 Green() { return RgbTo16(0, 255, 0); }

}  // namespace

i32 TruncatedQuotient(f64 amount, f64 divisor) {
  if (!(divisor > 0.0)) return 0;
  const f64 q = amount / divisor;
  if (!std::isfinite(q)) return 0;
  return static_cast<i32>(std::clamp(std::trunc(q), -2.0e9, 2.0e9));
}

BudgetFigures ComputeBudget(const CCountry& c) {
  BudgetFigures f;
  static const CLedger kEmpty;
  const CLedger& ledger = c.ledger ? *c.ledger : kEmpty;
  const auto& in = ledger.LastMonthIncome();
  const auto& out = ledger.LastMonthExpense();
  f.taxation = in[kTax] + in[kExportDuties] + in[kHarborFees];
  f.taxFactor = static_cast<f32>(c.ApplyStabilityTaxFactor(1.0f));
  f.production = std::trunc(in[kProdFac]) + in[kProduction];
  f.productionEfficiency = static_cast<f32>(c.GetProductionEfficiency());
  f.trade = in[kTrade];
  f.tradeEfficiency = static_cast<f32>(c.GetTradeEfficiency());
  f.gold = in[kGold];
  f.totalIncome = f.taxation + in[kTrade] + in[kProduction] + in[kProdFac] + in[kGold];
  f.maintenance = out[kArmyMaintenance] + out[kFleetMaintenance];
  f.interest = out[kExpenseInterest];
  f.fixedTotal = f.maintenance + f.interest;
  const f32 income = c.lastMonthIncome;
  f.land = c.landShare * income;
  f.naval = c.navalShare * income;
  f.stability = c.stabilityShare * income;
  f.productionBudget = c.productionShare * income;
  f.tradeBudget = c.tradeShare * income;
  f.budgetTotal = (1.0f - c.treasuryShare) * income;
  f.balance = f.totalIncome - f.fixedTotal - f.budgetTotal;
  f.inflationPercent = TruncatedQuotient(c.GetPriceFactor() * 100.0, 1.0);
  return f;
}

CBudgetWindow::CBudgetWindow(CMainInterface& owner) : CInfoWindow(&owner, kBudgetBackground), ui_(owner) {
  close_ = std::make_unique<CButton>(KeyText("CLOSE"), BoldFont(), 0);
  close_->key = kBudgetCloseKey;
}

CBudgetWindow::~CBudgetWindow() = default;

void CBudgetWindow::OnOpen() { close_->SetPosition(x + (GetWidth() - close_->GetWidth()) / 2, y + 319); }

int CBudgetWindow::HandleEvent(CQZEvent& event) {
  const int answer = close_->HandleEvent(event);
  if (close_->clicked) {
    close_->SetUp();
    ui_.ShowWindow(kWindowEmpty);
  }
  if (answer != kNotConsumed) return answer;
  return CInfoWindow::HandleEvent(event);
}

int CBudgetWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  ui_.SetWindowCaption(ui_.GetName(), KeyText("HEAD_FIN"));
  close_->Draw(argument);
  CBitmapFont* regular = RegularFont();
  CBitmapFont* bold = BoldFont();
  CImage* screen = GetScreenImage();
  if (!regular || !bold || !screen) return 0;
  const BudgetFigures f = ComputeBudget(ui_);
  const i32 top = y - 1;
  auto label = [&](const char* key, i32 row, bool heavy, u16 colour) {
    (heavy ? bold : regular)->DrawTextShadow(KeyText(key), x + 25, top + row, screen, colour);
  };
  // The middle column stands left of centre, clear of the figures the
  // garamond digits make wide.
  auto middle = [&](const std::string& text, i32 row) {
    regular->DrawTextCentredShadow(text, x + 130, top + row, screen, White());
  };
  values_.clear();
  auto value = [&](const std::string& text, i32 row, u16 colour) {
    values_.push_back(text);
    regular->DrawTextRightShadow(text, x + 200, top + row, screen, colour);
  };
  // Adding 0 turns a negated zero into a plain one ("0.0", not "-0.0").
  auto amount = [&](f32 v, i32 row, u16 colour) { value(FormatText("%.1f", {v + 0.0f}), row, colour); };

  label("IWBINCOME", 17, true, White());
  label("IWBTAXATION", 33, false, Yellow());
  middle(FormatText("%d (x%.2f)", {TruncatedQuotient(f.taxation, f.taxFactor), f.taxFactor}), 33);
  amount(f.taxation, 33, Yellow());
  label("IWBPRODUCTION", 47, false, Yellow());
  middle(FormatText("%d (%d\\%c)", {TruncatedQuotient(f.production, f.productionEfficiency),
                                    TruncatedQuotient(f.productionEfficiency * 100.0, 1.0), '%'}),
         47);
  amount(f.production, 47, Yellow());
  label("IWBTRADE", 61, false, Yellow());
  middle(FormatText("%d (%d\\%c)", {TruncatedQuotient(f.trade, f.tradeEfficiency),
                                    TruncatedQuotient(f.tradeEfficiency * 100.0, 1.0), '%'}),
         61);
  amount(f.trade, 61, Yellow());
  label("IWBGOLD", 75, false, Yellow());
  amount(f.gold, 75, Yellow());
  label("IWBTOTAL", 89, true, Yellow());
  amount(f.totalIncome, 89, Green());

  label("IWBFEXPENSE", 111, true, White());
  label("IWBMAINTEN", 127, false, Yellow());
  amount(-f.maintenance, 127, Yellow());
  label("IWBINTEREST", 141, false, Yellow());
  amount(-f.interest, 141, Yellow());
  label("IWBTOTAL", 155, true, Yellow());
  fixedTotalColour = f.fixedTotal > 0.0f ? Red() : Yellow();
  amount(-f.fixedTotal, 155, fixedTotalColour);

  label("IWBBEXP", 172, true, White());
  const struct {
    const char* key;
    f32 v;
    i32 row;
  } kBudgetRows[] = {{"IWBLTECH", f.land, 188},
                     {"IWBNTECH", f.naval, 202},
                     {"IWBSTB", f.stability, 216},
                     {"IWBPE", f.productionBudget, 230},
                     {"IWBTE", f.tradeBudget, 244}};
  for (const auto& row : kBudgetRows) {
    label(row.key, row.row, false, Yellow());
    amount(row.v, row.row, Yellow());
  }
  label("IWBTOTAL", 258, true, Yellow());
  budgetTotalColour = f.budgetTotal > 0.0f ? Red() : Yellow();
  amount(-f.budgetTotal, 258, budgetTotalColour);

  label("IWBMONTHLY", 282, false, White());
  balanceColour = f.balance > 0.0f ? Green() : Red();
  amount(f.balance, 282, balanceColour);
  label("IWBINFLATION", 306, false, White());
  value(FormatText("%d\\%c", {f.inflationPercent, '%'}), 306, White());
  return 0;
}

}  // namespace qz
