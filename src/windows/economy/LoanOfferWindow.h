#pragma once
// CLoanOfferWindow: window 19, where the player offers another country a
// loan: the amount (at most half the treasury), the yearly interest in per
// cent (1 to 10) and the length in months (1 to 300), each on a pair of
// arrows, sent with the bar's button 56. It opens on the interface's loan
// target, a country other than the player's own, and goes back to the
// diplomacy window (or to the map after a context menu).
#include <array>
#include <memory>

#include "core/Types.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/InfoWindow.h"

namespace qz {

class CMainInterface;

class CLoanOfferWindow : public CInfoWindow {
 public:
  static constexpr i32 kOfferButton = 56;
  enum Value : i32 { kAmount = 0, kRate = 1, kLength = 2 };

  explicit CLoanOfferWindow(CMainInterface& owner);
  ~CLoanOfferWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void OnButton(i32 id) override;

  i32 Value(i32 which) const { return values_[static_cast<std::size_t>(which)]; }
  void SetValue(i32 which, i32 value) { values_[static_cast<std::size_t>(which)] = value; }
  i32 Maximum(i32 which) const { return maxima_[static_cast<std::size_t>(which)]; }
  CPictureButton& UpArrow(i32 which) { return *up_[static_cast<std::size_t>(which)]; }
  CPictureButton& DownArrow(i32 which) { return *down_[static_cast<std::size_t>(which)]; }
  CButton& BackButton() { return *back_; }
  // The frames the amount, rate and length pictures show for the values.
  static i32 AmountFrame(i32 amount);
  static i32 RateFrame(i32 rate);
  static i32 LengthFrame(i32 months);
  // Each value held between 1 and its maximum (the amount's: half the
  // treasury).
  void ClampValues();

 private:
  void GoBack();

  CMainInterface& ui_;
  std::unique_ptr<CButton> back_;
  std::array<std::unique_ptr<CPictureButton>, 3> up_{};
  std::array<std::unique_ptr<CPictureButton>, 3> down_{};
  std::array<i32, 3> values_{100, 20, 36};
  std::array<i32, 3> maxima_{1, 10, 300};
  std::unique_ptr<CSurfaceImage> hourglass_;
  std::unique_ptr<CSurfaceImage> valuePicture_;
};

}  // namespace qz
