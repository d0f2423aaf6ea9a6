#pragma once
// CTradeGoodWindow: window 17, one trade good on the world market and for
// the player: its price, supply and demand, the player's production and
// trade of it with their efficiencies and income, and the country that
// produces most of it. It shows the good of the selected province (the
// capital's when none is selected) and keeps the map in the goods mode while
// open: a click on a province's good picture shows that good, a click
// elsewhere on a discovered land province opens the foreign province window.
// Gold has no market: its market rows read "RW_NA".
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/InfoWindow.h"

namespace qz {

class CCountry;
class CGoods;
class CMainInterface;

inline constexpr u32 kGoldGoodsIndex = 2;

// The key of a basic price's level: "RW_I_PRICE_VH" above 15, "_H" above
// 10, "_M" above 5, else "_L".
const char* PriceLevelKey(u32 basicPrice);
// The country producing most of a good, the first in id order among equals;
// 0 when none produces any.
u32 LeadingProducer(u32 goodsIndex);

class CTradeGoodWindow : public CInfoWindow {
 public:
  explicit CTradeGoodWindow(CMainInterface& owner);
  ~CTradeGoodWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void OnClose() override;
  const char* OnRolloverInstant(i32 px, i32 py) override;
  const char* OnRolloverDelayed(i32 px, i32 py) override;

  // The page of the selected province's good, drawn into the window's own
  // picture; false when there is no good to show.
  bool RebuildGoodPage();
  // The good shown (null before the first page).
  const CGoods* Shown() const;
  CButton& BackButton() { return *back_; }
  // The value texts of the page's rows, top to bottom, as last painted.
  const std::vector<std::string>& RowValues() const { return rowValues_; }

 private:
  int OnMapClick(i32 px, i32 py);
  void PaintPage(const CGoods& good);
  void Row(i32 py, const char* label, const std::string& value);
  const CGoods* SubjectGood();

  CMainInterface& ui_;
  std::unique_ptr<CButton> back_;
  std::unique_ptr<CSurfaceImage> picture_;
  // By index: the table is looked up on every use.
  i32 shownIndex_ = -1;
  bool pushed_ = false;
  std::vector<std::string> rowValues_;
  std::string rollover_;
};

}  // namespace qz
