#pragma once
// CMerchantPlacementWindow: window 15, the centre-of-trade window used as a
// picker. While it is open the map shows the centres of trade; the window
// follows the pointer to the centre of the province under it, and a click
// on a centre where a merchant may go asks the player's OK to send one
// there (the clicked centre, not the one the window showed before).
// Showing another centre closes and reopens the window, so the map-mode
// stack stays one deep.
#include <memory>

#include "core/Types.h"
#include "ui/toolkit/Button.h"
#include "windows/trade/TradeCentreWindow.h"

namespace qz {

class CMerchantPlacementWindow : public CTradeCentreWindow {
 public:
  // The interface's question that sends a merchant.
  static constexpr i32 kMerchantAction = 2;

  explicit CMerchantPlacementWindow(CMainInterface& owner);
  ~CMerchantPlacementWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;

  CButton& CancelButton() { return *cancel_; }

 private:
  void PlaceCancel();
  // Closes and opens the window again on the centre of the province.
  void Reopen(u32 province);
  int OnLeftRelease(i32 px, i32 py);
  void OnMove(i32 px, i32 py);

  std::unique_ptr<CButton> cancel_;
};

}  // namespace qz
