#pragma once
// CTreasuryWindow: window 13, where the player divides the month's income
// among land and naval technology, stability, trade, production and the
// treasury on six sliders that always return to 100 together. Each of the
// five investment rows shows how far its record has come towards the next
// level (a red bar when the month takes more than it gives) and tells when
// the next level comes; the bar's boost buttons, the bank loan and the war
// taxes are placed and checked here every tick. The shares shown are the
// window's own until it closes, when they go to the host.
#include <array>
#include <memory>
#include <string>

#include "core/Types.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/Slider.h"

namespace qz {

class CMainInterface;
class CTechnology;

// A month's investment too small to reach the next level: 0.001 or less.
bool IsTooLittleToAdvance(f32 monthly);

class CTreasuryWindow : public CInfoWindow {
 public:
  static constexpr i32 kRows = 6;
  static constexpr i32 kInvestmentRows = 5;
  static constexpr i32 kRowStep = 47;
  // The rows, top to bottom.
  enum Row : i32 { kLand = 0, kNaval = 1, kStability = 2, kTrade = 3, kProduction = 4, kTreasury = 5 };
  // The bar's buttons the window places and listens to.
  static constexpr i32 kLoanButton = 54;
  static constexpr i32 kWarTaxButton = 55;
  static constexpr std::array<i32, kInvestmentRows> kBoostButtons = {27, 28, 50, 51, 52};

  explicit CTreasuryWindow(CMainInterface& owner);
  ~CTreasuryWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void OnClose() override;
  void OnButton(i32 id) override;
  const char* OnRolloverInstant(i32 px, i32 py) override;
  const char* OnRolloverDelayed(i32 px, i32 py) override;

  CSlider& Slider(i32 row) { return *sliders_[static_cast<std::size_t>(row)]; }
  CButton& CloseButton() { return *close_; }
  // The month's investment of a row: its base plus the slider's share of
  // last month's income.
  f32 MonthlyInvestment(i32 row) const;
  // The filled share of a row's bar, 0 to 1 (0 when the next level costs
  // nothing or the record has none).
  f32 ProgressFraction(i32 row) const;
  // The stability slider goes to its minimum and what it held to the
  // treasury slider (the stability is at its best).
  void MoveStabilityToTreasury();
  // Places, enables and checks the bar's seven buttons, with their tooltips.
  void UpdateBarButtons();

 private:
  const CTechnology* Record(i32 row) const;
  i32 BaseInvestment(i32 row) const;
  std::string Breakdown(i32 row) const;
  void PaintLabels();
  void PlaceControls();
  void DrawProgress(i32 row);
  // The investment row a window-relative y falls in, -1 for the treasury
  // band (251 to 319), -2 for none.
  static i32 BandOf(i32 dy);
  void Close();

  CMainInterface& ui_;
  std::array<std::unique_ptr<CSlider>, kRows> sliders_{};
  std::array<std::unique_ptr<CSurfaceImage>, kInvestmentRows> helpDots_{};
  CSliderGroup group_;
  std::unique_ptr<CSurfaceImage> progress_;
  std::unique_ptr<CButton> close_;
  std::string rollover_;
};

}  // namespace qz
