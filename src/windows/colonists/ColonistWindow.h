#pragma once
// CColonistWindow: window 14, where the player picks a province on the map
// and sends a colonist or a trader there. While it is open the map shows
// where colonists may go; until a province is picked the window previews
// the one under the pointer (only the placement panel where neither may
// go), and once picked it shows the journey, chance and cost of both, the
// natives, religion and trade goods, and the two send buttons, each
// disabled with its reason when the country's check fails. Every draw reads
// the current values, so the window needs no refresh of its own.
#include <memory>
#include <string>

#include "core/Types.h"
#include "core/time/GameDate.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/InfoWindow.h"

namespace qz {

class CMainInterface;
class CProvince;
class CSprite;

// The colour of a chance: red up to 20, the column's from 21 to 60, green
// above 60.
u16 ChanceColour(i32 chance, u16 column);
// The journey shown: years x 12 + months (the days are not shown).
i32 JourneyMonths(const CGameDate& offset);
// The word for a goods price (gold always counts as 21).
const char* GoodsValueKey(i32 price, u32 goodsIndex);
// The word for the natives' tolerance 1 to 9 (else none).
const char* NativeToleranceKey(i32 tolerance);
// The natives picture's frame for a terrain class.
i32 NativeFrame(i32 terrainClass);

class CColonistWindow : public CInfoWindow {
 public:
  explicit CColonistWindow(CMainInterface& owner);
  ~CColonistWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void OnClose() override;
  const char* OnRolloverInstant(i32 x, i32 y) override;
  const char* OnRolloverDelayed(i32 x, i32 y) override;

  u32 Target() const { return target_; }
  // Picks a target as a click on the map does: false (and the target kept)
  // when neither a colonist nor a trader may go there.
  bool SetTarget(u32 province);
  // The province the window shows now: the target, else the one under the
  // pointer right of the window, else 0.
  u32 ShownProvince() const;
  // The last draw showed only the placement panel and BACK.
  bool ShowedPanelOnly() const { return panelOnly_; }
  // The colours of the last draw's chance texts (trader, colonist) and of
  // the trader column's other texts.
  u16 TraderChanceColour() const { return traderChance_; }
  u16 ColonistChanceColour() const { return colonistChance_; }
  u16 TraderColumnColour() const { return traderColumn_; }
  const std::string& GoodsValueText() const { return goodsValue_; }
  // The picture file of the last draw's settlement box, and of the camp
  // behind a band of natives there (empty without one).
  const std::string& SettlementFile() const { return settlementFile_; }
  const std::string& CampFile() const { return campFile_; }
  CButton& BackButton() { return *back_; }
  CButton& SendColonistButton() { return *sendColonist_; }
  CButton& SendTraderButton() { return *sendTrader_; }
  CSurfaceImage& GoodsPicture() { return *goods_; }
  CSurfaceImage& NativePicture() { return *native_; }

 private:
  struct Column {
    i32 centre;
    CGameDate journey;
    i32 cost;
    i32 chance;
    bool enabled;
  };

  void PlaceWidgets();
  bool TraderColumnEnabled(const CProvince& province) const;
  void DrawPanel(const CProvince& province);
  void DrawSettlement(const CProvince& province);
  void ShowLook(std::unique_ptr<CSurfaceImage>& picture, std::string& shownFile, const std::string& file,
                const CSprite* look);
  void DrawNatives(const CProvince& province);
  void DrawGoods(const CProvince& province);
  // Draws one column; answers the colours of its chance and its texts.
  void DrawSendColumn(const Column& column, u16& chanceColour, u16& columnColour);
  void Text(const std::string& text, i32 px, i32 py, u16 colour, int align, bool bold = false);
  const char* Keep(std::string text);
  const char* ColonistInstant(const CProvince& province);
  const char* TraderInstant(const CProvince& province);

  CMainInterface& ui_;
  u32 target_ = 0;
  std::unique_ptr<CButton> back_;
  std::unique_ptr<CSurfaceImage> religion_;
  std::unique_ptr<CSurfaceImage> goods_;
  std::unique_ptr<CSurfaceImage> native_;
  std::unique_ptr<CButton> sendColonist_;
  std::unique_ptr<CButton> sendTrader_;
  std::unique_ptr<CSurfaceImage> settlement_;
  std::string settlementFile_;
  std::unique_ptr<CSurfaceImage> camp_;
  std::string campFile_;
  bool panelOnly_ = false;
  u16 traderChance_ = 0;
  u16 colonistChance_ = 0;
  u16 traderColumn_ = 0;
  u16 colonistColumn_ = 0;
  std::string goodsValue_;
  std::string rollover_;
};

}  // namespace qz
