#include "windows/economy/TreasuryWindow.h"

#include <algorithm>
#include <cmath>

#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "country/economy/TechBase.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "world/map/MapGeometry.h"

namespace qz {
namespace {

constexpr const char* kTreasuryBackground = "gfx\\interface\\iw_treasury.bmp";
constexpr const char* kHelpDot = "gfx\\interface\\help_dot.bmp";
constexpr const char* kProgressBar = "gfx\\interface\\progress.bmp";
constexpr i32 kTreasuryCloseKey = 14;
constexpr f32 kTotalShare = 100.0f;

struct RowTexts {
  const char* label;
  const char* levelHelp;
  const char* bad;
  const char* ok;
};

constexpr std::array<RowTexts, CTreasuryWindow::kRows> kRowTexts = {{
    {"TWLANDTECH", "LTLEVEL_LTIW", "TWRLANDBAD", "TWRLANDOK"},
    {"TWNAVALTECH", "NTLEVEL_NTIW", "TWRNAVALBAD", "TWRNAVALOK"},
    {"TWSTABILITY", "STABLEVEL_STABIW", "TWRSTABBAD", "TWRSTABOK"},
    {"TWTRADE", "TRADELEVEL_TRADEIW", "TWRTRADEBAD", "TWRTRADEOK"},
    {"TWPRODUCTION", "INFLEVEL_INFIW", "TWRINFRABAD", "TWRINFRAOK"},
    {"TWTREASURY", "", "", ""},
}};

constexpr std::array<const char*, 12> kMonthKeys = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                                    "MAY",     "JUNE",     "JULY",      "AUGUST",
                                                    "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The technology tracks of the rows that have one.
constexpr std::array<u32, CTreasuryWindow::kInvestmentRows> kRowTracks = {kLandTech, kNavalTech, 0, kTradeTech,
                                                                          kInfraTech};

// The bar's buttons in the order the tick checks them.
constexpr std::array<i32, 7> kCheckOrder = {50, 52, 51, 28, 27, CTreasuryWindow::kWarTaxButton,
                                            CTreasuryWindow::kLoanButton};

i32 TreasuryTruncated(f64 value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<i32>(std::clamp(std::trunc(value), -2.0e9, 2.0e9));
}

}  // namespace

bool IsTooLittleToAdvance(f32 monthly) { return !(monthly > 0.001f); }

CTreasuryWindow::CTreasuryWindow(CMainInterface& owner) : CInfoWindow(&owner, kTreasuryBackground), ui_(owner) {
  for (auto& slider : sliders_) {
    slider = std::make_unique<CSlider>(0.0f, kTotalShare, 50.0f, 1.0f, "gfx\\empty.bmp", "gfx\\empty.bmp",
                                       "gfx\\interface\\button area\\btn_slider.bmp",
                                       "gfx\\interface\\sprite_slider.bmp");
    slider->SetPosition(-1000, -1000);
    group_.sliders.push_back(slider.get());
  }
  group_.total = kTotalShare;
  for (auto& dot : helpDots_) {
    dot = std::make_unique<CSurfaceImage>(kHelpDot);
    dot->SetPosition(-1000, -1000);
  }
  progress_ = std::make_unique<CSurfaceImage>(kProgressBar);
  close_ = std::make_unique<CButton>(KeyText("CLOSE"), BoldFont(), 0);
  close_->key = kTreasuryCloseKey;
  for (i32 id : {27, 28, 50, 51, 52, kLoanButton, kWarTaxButton}) {
    CInterfaceButton* button = ui_.GetButton(id);
    if (!button) continue;
    button->listener = this;
    // The loan and war-tax captions fit the window's narrow columns.
    if (id == kLoanButton || id == kWarTaxButton) {
      const std::string caption = button->GetLabel();
      button->Build(caption, RegularFont(), 88, nullptr);
    }
  }
}

CTreasuryWindow::~CTreasuryWindow() {
  for (i32 id : {27, 28, 50, 51, 52, kLoanButton, kWarTaxButton}) {
    CInterfaceButton* button = ui_.GetButton(id);
    if (button && button->listener == this) button->listener = nullptr;
  }
}

const CTechnology* CTreasuryWindow::Record(i32 row) const {
  if (!ui_.technology || row < 0 || row >= kInvestmentRows) return nullptr;
  if (row == kStability) return &ui_.technology->Stability();
  return &ui_.technology->Track(kRowTracks[static_cast<std::size_t>(row)]);
}

i32 CTreasuryWindow::BaseInvestment(i32 row) const {
  if (row == kStability) return ui_.GetStabilityPoints();
  if (row < 0 || row >= kInvestmentRows) return 0;
  return ui_.GetTechPoints(kRowTracks[static_cast<std::size_t>(row)]);
}

std::string CTreasuryWindow::Breakdown(i32 row) const {
  if (row == kStability) return ui_.GetStabilityPointsText();
  if (row < 0 || row >= kInvestmentRows) return {};
  return ui_.GetTechPointsText(kRowTracks[static_cast<std::size_t>(row)]);
}

f32 CTreasuryWindow::MonthlyInvestment(i32 row) const {
  if (row < 0 || row >= kInvestmentRows) return 0.0f;
  const f32 share = sliders_[static_cast<std::size_t>(row)]->value;
  return static_cast<f32>(BaseInvestment(row)) + share * ui_.lastMonthIncome * 0.01f;
}

f32 CTreasuryWindow::ProgressFraction(i32 row) const {
  const CTechnology* record = Record(row);
  if (!record) return 0.0f;
  const i32 cost = record->ResearchCost();
  // A next level that costs nothing (or less) has no way to go.
  if (cost <= 0) return 0.0f;
  const f32 fraction = static_cast<f32>(record->researchPoints) / static_cast<f32>(cost);
  return std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
}

void CTreasuryWindow::PaintLabels() {
  CBitmapFont* font = RegularFont();
  if (!font || !GetImage()) return;
  for (i32 row = 0; row < kRows; ++row) {
    font->DrawTextShadow(KeyText(kRowTexts[static_cast<std::size_t>(row)].label), 20, 16 + kRowStep * row, GetImage(),
                         0xFFFF);
  }
}

void CTreasuryWindow::PlaceControls() {
  for (i32 row = 0; row < kRows; ++row) Slider(row).SetPosition(x + 62, y + 30 + kRowStep * row);
  for (i32 row = 0; row < kInvestmentRows; ++row) {
    helpDots_[static_cast<std::size_t>(row)]->SetPosition(x + 194, y + 39 + kRowStep * row);
  }
  close_->SetPosition(x + (GetWidth() - close_->GetWidth()) / 2, y + 319);
}

void CTreasuryWindow::OnOpen() {
  Load(kTreasuryBackground);
  MakePrivateImage();
  PaintLabels();
  const std::array<f32, kRows> shares = {ui_.landShare,  ui_.navalShare,      ui_.stabilityShare,
                                         ui_.tradeShare, ui_.productionShare, ui_.treasuryShare};
  for (i32 row = 0; row < kRows; ++row) {
    CSlider& slider = Slider(row);
    const f32 percent = shares[static_cast<std::size_t>(row)] * 100.0f;
    slider.value = std::isfinite(percent) ? std::clamp(percent, 0.0f, kTotalShare) : 0.0f;
    slider.changed = 1;
  }
  // Placed after loading, so that each knob stands at its value.
  PlaceControls();
  ui_.SetWindowCaption(ui_.GetName(), KeyText("HEAD_BUD"));
  UpdateBarButtons();
}

void CTreasuryWindow::OnClose() {
  // The shares as the host's handler reads them: land, naval, trade,
  // production, stability, treasury.
  auto share = [this](i32 row) { return Slider(row).value * 0.01f; };
  ui_.RequestInvestmentChange(share(kLand), share(kNaval), share(kTrade), share(kProduction), share(kStability),
                              share(kTreasury));
  for (auto& slider : sliders_) slider->SetPosition(-1000, -1000);
  for (auto& dot : helpDots_) dot->SetPosition(-1000, -1000);
}

void CTreasuryWindow::MoveStabilityToTreasury() {
  CSlider& stability = Slider(kStability);
  CSlider& treasury = Slider(kTreasury);
  const f32 freed = stability.value - stability.min;
  stability.value = stability.min;
  treasury.value = std::clamp(treasury.value + freed, treasury.min, treasury.max);
}

void CTreasuryWindow::UpdateBarButtons() {
  CButtonSet& set = ui_.Buttons();
  for (i32 id : kCheckOrder) {
    CInterfaceButton* button = set.GetButton(id);
    if (!button) continue;
    i32 px = 0, py = 0;
    switch (id) {
      case kLoanButton: px = x + 158 - button->GetWidth() / 2, py = y + 299; break;
      case kWarTaxButton: px = x + 66 - button->GetWidth() / 2, py = y + 299; break;
      default: {
        const auto at = std::find(kBoostButtons.begin(), kBoostButtons.end(), id);
        const i32 row = static_cast<i32>(at - kBoostButtons.begin());
        px = x + 26, py = y + 27 + kRowStep * row;
        break;
      }
    }
    button->SetPosition(px, py);
    set.EnableButton(id);
    bool allowed = true;
    switch (id) {
      case 50: allowed = ui_.CanBoostStability(); break;
      case 52: allowed = ui_.CanBoostProductionEfficiency(); break;
      case 51: allowed = ui_.CanBoostTradeEfficiency(); break;
      case 28: allowed = ui_.CanBoostNavalTech(); break;
      case 27: allowed = ui_.CanBoostLandTech(); break;
      case kWarTaxButton: allowed = ui_.CanRaiseExceptionalTaxes(); break;
      case kLoanButton: allowed = ui_.CanTakeLoan(); break;
      default: break;
    }
    if (allowed) continue;
    if (button->IsDown()) button->SetUp();
    set.DisableButton(id);
  }
  if (CInterfaceButton* loan = set.GetButton(kLoanButton)) {
    if (loan->disabled) loan->SetRolloverTexts(KeyText("TWR_5LOANS"), "");
    else loan->SetRolloverTexts(FormatKey("TWR_TAKELOAN", {TreasuryTruncated(ui_.GetLoanSize())}), "");
  }
  if (CInterfaceButton* tax = set.GetButton(kWarTaxButton)) {
    if (!tax->disabled) tax->SetRolloverTexts(KeyText("TWR_WT"), "");
    else tax->SetRolloverTexts(KeyText(ui_.warTax > 0 ? "TWR_WARTAX1" : "TWR_WARTAX2"), "");
  }
}

int CTreasuryWindow::HandleEvent(CQZEvent& event) {
  if (event.GetType() == CQZEVT_TIMER_TICK_LOOP) UpdateBarButtons();
  int answer = kNotConsumed;
  for (auto& slider : sliders_) {
    answer = slider->HandleEvent(event);
    if (answer != kNotConsumed) break;
  }
  group_.Balance();
  if (answer != kNotConsumed) return answer;
  answer = close_->HandleEvent(event);
  if (close_->clicked) {
    close_->SetUp();
    OnButton(10);
  }
  if (answer != kNotConsumed) return answer;
  return CInfoWindow::HandleEvent(event);
}

void CTreasuryWindow::Close() {
  if (ui_.GetPreviousWindowId() == kWindowOwnProvince && SelectedProvinceId() != 0) {
    ui_.ShowWindow(kWindowOwnProvince);
  } else {
    ui_.ShowWindow(kWindowEmpty);
  }
}

void CTreasuryWindow::OnButton(i32 id) {
  switch (id) {
    case 27: ui_.BoostLandTech(); return;
    case 28: ui_.BoostNavalTech(); return;
    case 50: ui_.BoostStability(); return;
    case 51: ui_.BoostTradeEfficiency(); return;
    case 52: ui_.BoostProductionEfficiency(); return;
    case kLoanButton: ui_.RequestLoan(); return;
    case kWarTaxButton: ui_.RequestExceptionalTaxes(); return;
    case 10: case 11: Close(); return;
    default: CInfoWindow::OnButton(id); return;
  }
}

void CTreasuryWindow::DrawProgress(i32 row) {
  CImage* screen = GetScreenImage();
  const i32 barY = y + 39 + kRowStep * row;
  progress_->SetPosition(62, barY);
  progress_->Draw(0);
  if (!screen) return;
  const u16 colour = MonthlyInvestment(row) < 0.0f ? RgbTo16(155, 16, 16) : RgbTo16(31, 98, 22);
  const i32 width = static_cast<i32>(static_cast<f32>(std::max(progress_->GetWidth() - 8, 0)) * ProgressFraction(row));
  // Straight into the screen, kept inside it.
  const i32 left = std::max(66, 0);
  const i32 right = std::min(66 + width, screen->width);
  for (i32 py = std::max(barY + 2, 0); py <= barY + 8 && py < screen->height; ++py) {
    u16* line = reinterpret_cast<u16*>(screen->Row(py));
    for (i32 px = left; px < right; ++px) line[px] = colour;
  }
}

int CTreasuryWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  close_->Draw(argument);
  for (i32 row = 0; row < kInvestmentRows; ++row) DrawProgress(row);
  for (auto& slider : sliders_) slider->Draw(argument);
  for (auto& dot : helpDots_) dot->Draw(argument);
  return 0;
}

i32 CTreasuryWindow::BandOf(i32 dy) {
  if (dy < 0) return -2;
  constexpr std::array<i32, kInvestmentRows> kBandEnds = {62, 109, 156, 203, 250};
  for (i32 row = 0; row < kInvestmentRows; ++row) {
    if (dy <= kBandEnds[static_cast<std::size_t>(row)]) return row;
  }
  return dy <= 319 ? -1 : -2;
}

const char* CTreasuryWindow::OnRolloverInstant(i32 px, i32 py) {
  for (i32 row = 0; row < kInvestmentRows; ++row) {
    if (helpDots_[static_cast<std::size_t>(row)]->HitTest(px, py)) {
      return KeyText(kRowTexts[static_cast<std::size_t>(row)].levelHelp);
    }
  }
  const i32 row = BandOf(py - y);
  if (row == -2) return nullptr;
  if (row == -1) return KeyText("TWRCASH");
  const CTechnology* record = Record(row);
  if (!record) return nullptr;
  const RowTexts& texts = kRowTexts[static_cast<std::size_t>(row)];
  if (!record->CanAdvance()) return KeyText("TWR_END_I");
  const char* next = row == kStability ? " " : record->NextLevelName();
  const f32 monthly = MonthlyInvestment(row);
  if (IsTooLittleToAdvance(monthly)) {
    rollover_ = FormatKey(texts.bad, {next});
    return rollover_.c_str();
  }
  const f32 months = static_cast<f32>(record->ResearchCost() - record->researchPoints) / monthly;
  CGameDate date = CurrentGameDate();
  date.AddDays(TreasuryTruncated(static_cast<f64>(months) * 30.0));
  const i32 month = std::clamp<i32>(date.month, 0, 11);
  rollover_ = FormatKey(texts.ok, {next, KeyText(kMonthKeys[static_cast<std::size_t>(month)]), date.year});
  return rollover_.c_str();
}

const char* CTreasuryWindow::OnRolloverDelayed(i32, i32 py) {
  const i32 row = BandOf(py - y);
  if (row == -2) return nullptr;
  if (row == -1) return KeyText("TWRINFLATION");
  const CTechnology* record = Record(row);
  if (!record) return nullptr;
  if (!record->CanAdvance()) return KeyText("TWR_END_D");
  const i32 budget = TreasuryTruncated(static_cast<f64>(Slider(row).value) * ui_.lastMonthIncome * 0.01);
  rollover_ = FormatText("(%d$ / %d$)\n%c%d %s\n", {record->researchPoints, record->ResearchCost(),
                                                     budget >= 0 ? '+' : '-', std::abs(budget), KeyText("TWBUDGET")});
  rollover_ += Breakdown(row);
  return rollover_.c_str();
}

}  // namespace qz
