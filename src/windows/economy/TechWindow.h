#pragma once
// The land and naval technology windows (23 and 24) over their shared base
// CTechWindow: the branch's current level with its description, three star
// ratings (shock, morale, fire) from the level's unit factors, the research
// towards the next level, the troops of the branch and what they cost, and
// the maintenance level of the branch on a slider from 50 % to 100 %. The
// slider becomes a request only when the window closes, with the other
// branch's level as it stands.
#include <memory>
#include <string_view>

#include "core/Types.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/Slider.h"

namespace qz {

class CCountry;
class CMainInterface;
class CTechnology;

// The three ratings of a branch's current level, each against a limit of 1.
struct TechRatings {
  f32 shock = 0;
  f32 morale = 0;
  f32 fire = 0;
};
TechRatings LandTechRatings(const CCountry& country);
TechRatings NavalTechRatings(const CCountry& country);

class CTechWindow : public CInfoWindow {
 public:
  static constexpr f32 kLowestLevel = 0.5f;
  static constexpr f32 kHighestLevel = 1.0f;

  CTechWindow(CMainInterface& owner, bool naval);
  ~CTechWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void OnClose() override;

  void PlaceControls();
  // The page's fixed part: the description box, the stars, the level text
  // and the labels, painted into the window's own picture.
  void BuildPage(std::string_view levelText, std::string_view description, const TechRatings& ratings);

  CSlider& Slider() { return *slider_; }
  CButton& CloseButton() { return *close_; }
  CScrollBox* Description() const { return description_.get(); }
  bool IsNaval() const { return naval_; }
  // The branch's monthly maintenance at the slider's level.
  f32 MaintenanceAtSlider() const;
  // "(points$ / cost$)" or "---" at the last level.
  std::string ResearchText() const;

 protected:
  CTechnology& Track() const;
  f32 CurrentLevel() const;
  CMainInterface& ui_;

 private:
  bool naval_;
  std::unique_ptr<CButton> close_;
  std::unique_ptr<CSlider> slider_;
  std::unique_ptr<CScrollBox> description_;
};

class CLandTechWindow : public CTechWindow {
 public:
  explicit CLandTechWindow(CMainInterface& owner) : CTechWindow(owner, false) {}
};

class CNavalTechWindow : public CTechWindow {
 public:
  explicit CNavalTechWindow(CMainInterface& owner) : CTechWindow(owner, true) {}
};

}  // namespace qz
