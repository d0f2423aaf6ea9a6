#pragma once
// CTradeCentreWindow: window 4, one centre of trade: its province and
// owner, its total value, the player's value and share in it, the ladder of
// six merchant levels with the shield of every country trading there, and
// the player's merchants still on their way. It sends a merchant, says why
// one cannot go, switches to the centre of a province clicked on the map
// and holds the interface's switch for sending merchants by itself. The
// figures are painted into the window's own picture whenever the shown
// centre changes or the windows are refreshed. The merchant placement
// window (15) is this window used as a picker.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {

class CCentreOfTrade;
class CCOTMerchant;
class CMainInterface;
class CProvince;

// One shield painted on the ladder, in screen pixels (right and bottom
// exclusive), and the country it stands for.
struct CShieldHit {
  i32 left = 0;
  i32 top = 0;
  i32 right = 0;
  i32 bottom = 0;
  u32 country = 0;
};

// The ladder's rungs: the top of a level's shields (1 to 6) and of its
// picture, the gap between the shields of n countries on one rung.
i32 LadderShieldRow(i32 level);
i32 LadderPictureRow(i32 level);
i32 LadderSpacing(i32 countries);
// The player's share in percent of a centre's total; 0 for a total of 0.
f32 TradeShare(f32 own, f32 total);
// The centre a province trades with, and the province it stands in (0
// without one).
const CCentreOfTrade* CentreOfProvince(u32 province);
u32 CentreLocation(u32 province);
// The centre's provinces, highest yearly trade value first, at most 20,
// one line each: "%d$ %s (%s)\n" with the value, the name and the goods.
std::string CentreProvinceList(const CCentreOfTrade& centre);

class CTradeCentreWindow : public CInfoWindow {
 public:
  explicit CTradeCentreWindow(CMainInterface& owner);
  ~CTradeCentreWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void OnClose() override;
  const char* OnRolloverInstant(i32 x, i32 y) override;
  const char* OnRolloverDelayed(i32 x, i32 y) override;

  // Shows the centre the province trades with (a province with none
  // changes nothing).
  void ShowCentreOfTrade(u32 province);

  u32 ShownProvince() const { return shown_; }
  f32 TotalValue() const { return total_; }
  f32 PlayerShare() const { return share_; }
  const std::vector<CShieldHit>& ShieldHits() const { return hits_; }
  i32 PendingPictures() const { return pendingPictures_; }
  // The first reason the send button is disabled, as its text key; null
  // when none of the reasons holds.
  const char* SendRefusalKey() const;
  CButton& BackButton() { return *back_; }
  CButton& SendButton() { return *send_; }
  CPictureButton& AutoSwitch() { return *switch_; }
  CSurfaceImage& LevelPicture(i32 level) { return *levels_[static_cast<std::size_t>(level - 1)]; }

 protected:
  CMainInterface& Owner() { return ui_; }
  // The province under a screen point (0 off the map).
  static u32 ProvinceUnder(i32 x, i32 y);
  bool IsOpen(i32 id) const;

 private:
  const CCentreOfTrade* Shown() const;
  const CCOTMerchant* OwnRecord() const;
  const CProvince* ShownProvinceRecord() const;
  bool OwnerRefuses(u32 country) const;
  void PaintHeading(const CProvince& province, const CCOTMerchant* own);
  void PaintLadder(const CCentreOfTrade& centre);
  void PaintPending(const CCOTMerchant& own);
  void Stamp(CSurfaceImage& picture, i32 px, i32 py);
  void PlaceWidgets();
  const char* Keep(std::string text);
  const char* SendInstant() const;
  const char* ShieldInstant(i32 px, i32 py);
  const char* ShieldDelayed(i32 px, i32 py);
  const CShieldHit* HitAt(i32 px, i32 py) const;
  const char* BandInstant(i32 dx, i32 dy);
  const char* BandDelayed(i32 dx, i32 dy);

  CMainInterface& ui_;
  std::vector<CShieldHit> hits_;
  u32 shown_ = 0;
  std::array<std::unique_ptr<CSurfaceImage>, 6> levels_;
  std::unique_ptr<CButton> back_;
  std::unique_ptr<CButton> send_;
  std::unique_ptr<CSurfaceImage> merchant_;
  std::unique_ptr<CPictureButton> switch_;
  f32 total_ = 0.0f;
  f32 share_ = 0.0f;
  i32 pendingPictures_ = 0;
  mutable std::string rollover_;
};

}  // namespace qz
