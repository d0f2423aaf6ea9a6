#pragma once
// CPeaceWindow: window 16, where the player writes the terms that end a war
// with the diplomacy window's target. Four pages: the choice (demand, peace
// without tribute, offer), the composition (up to three provinces from the
// list of those the other side occupies or ours holds of theirs, money in
// steps of 250), and, after a crushing victory, the demand of annexation or
// of a change of religion. The heavens show the war score in stars (winning)
// or tombs (losing) against what the terms are worth. The two shields say
// whether each leader speaks for its whole side or for itself alone. The
// terms go to the host as one peace offer request.
//
// The enemy and the war are held by id and looked up on every event; a war
// that has ended, or an enemy that is gone, sends the player back.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/Widget.h"
#include "world/map/MapConstants.h"

namespace qz {

class CAlliance;
class CCountry;
class CMainInterface;
class CPeaceOffer;
class CWar;

// One line of the province list: the province's name (its id is the link's
// value), the country that holds it 70 pixels right, and the button that
// centres the map on it 134 pixels right.
class CPeaceProvinceRow : public CLinkLabel {
 public:
  static constexpr i32 kControllerX = 70;
  static constexpr i32 kGotoX = 134;

  CPeaceProvinceRow(CBitmapFont* font, u32 province, i32 width, const char* controllerName);
  ~CPeaceProvinceRow() override;

  // A click on the goto button centres the map and is consumed; every
  // other event is the list's.
  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void SetPosition(i32 newX, i32 newY) override;

  u32 Province() const { return static_cast<u32>(value); }
  const std::string& ControllerName() const { return controllerName_; }
  CPictureButton& GotoButton() { return *goto_; }

 private:
  std::string controllerName_;
  std::unique_ptr<CPictureButton> goto_;
};

class CPeaceWindow : public CInfoWindow {
 public:
  enum Page : i32 { kChoicePage = 0, kCompositionPage = 1, kAnnexationPage = 2, kConversionPage = 3 };
  static constexpr i32 kCashStep = 250;
  static constexpr i32 kMostCash = 2000;
  // The chosen-province box: three rows of 16 pixels.
  static constexpr i32 kChosenLeft = 24;
  static constexpr i32 kChosenRight = 144;
  static constexpr i32 kChosenTop = 262;
  static constexpr i32 kChosenBottom = 311;
  static constexpr i32 kChosenRow = 16;
  static constexpr i32 kListWidth = 168;
  static constexpr i32 kListHeight = 84;

  explicit CPeaceWindow(CMainInterface& owner);
  ~CPeaceWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void OnClose() override;
  const char* OnRolloverInstant(i32 x, i32 y) override;

  // The frames of the war score's pictures for war score w and terms worth
  // v: a star per point won (1 while i < v, else 2), or, losing, as many
  // tombs as the larger of the loss and v, at most 7 (1 when i >= v, 2 when
  // i < v and i < the loss, 3 when i < v and beyond it).
  static std::vector<i32> StarFrames(i32 warScore, i32 value);
  static std::vector<i32> TombFrames(i32 warScore, i32 value);

  // --- what the controls do, for the tests and the gallery -------------------------
  // A province of the list taken into the terms (see the rules in the .cpp).
  void ChooseProvince(u32 province);
  // The release in the chosen-province box at a screen point: drops the
  // province of that row when there is one; true when the point lies in
  // the box (the release is then the window's).
  bool ReleaseInChosenBox(i32 px, i32 py);
  // Offer (demanding 0) or demand (1) on the composition page.
  void StartComposition(bool demand);
  // The terms as they stand, sent; then back to the diplomacy window.
  void SendOffer();
  // Our party and theirs: 0 while the shield is down (the leader speaks for
  // the whole side), else the country itself.
  u32 OurParty() const;
  u32 TheirParty() const;
  // Two a province, one a 250 of money.
  i32 OfferValue() const;
  bool MayOfferNow() const;

  i32 CurrentPage() const { return page_; }
  bool Demanding() const { return demanding_ != 0; }
  i32 WarScore() const { return warScore_; }
  u32 Enemy() const { return enemy_; }
  const CPeaceOffer* Offer() const { return offer_.get(); }
  CScrollBox* ProvinceList() const { return list_.get(); }
  // The provinces the list shows, in order.
  std::vector<u32> ListedProvinces() const;
  u32 ControllerOf(u32 province) const;
  CPictureButton& PlusButton() { return *plus_; }
  CPictureButton& MinusButton() { return *minus_; }
  CPictureButton& OfferButton() { return *offerButton_; }
  CPictureButton& NoTributeButton() { return *noTribute_; }
  CPictureButton& DemandButton() { return *demand_; }
  CPictureButton& OurShield() { return *ourShield_; }
  CPictureButton& TheirShield() { return *theirShield_; }
  CButton& SendButton() { return *send_; }
  CButton& CancelButton() { return *cancel_; }
  CButton* SpecialButton() { return special_.get(); }
  CScrollBox* MessageBox() const { return message_.get(); }
  // Where the heavens stand on the current page (screen point).
  i32 HeavensY() const;

 private:
  CWar* War() const;
  CCountry* EnemyCountry() const;
  const CAlliance* OurSide() const;
  const CAlliance* TheirSide() const;
  bool LeadsOurSide() const;
  bool EnemyLeadsTheirSide() const;
  void PrepareOffer();
  void RebuildList();
  void AddRows(const CCountry& owner, const CCountry& controller);
  void MakeSpecialPage(bool annexation);
  void PlaceControls();
  void Leave();
  void EnableControls();
  int OnChoicePage(CQZEvent& event);
  int OnCompositionPage(CQZEvent& event);
  int OnSpecialPage(CQZEvent& event);
  int OnShields(CQZEvent& event);
  int OnCancel(CQZEvent& event);
  void DrawHeader();
  void DrawWarScore(u32 argument);
  void DrawComposition(u32 argument);
  void DrawChoice(u32 argument);
  const char* HeavensText();
  const char* Keep(std::string text);

  CMainInterface& ui_;
  u32 enemy_ = 0;
  i32 warScore_ = 0;
  CObjectId war_{};
  std::unique_ptr<CPeaceOffer> offer_;
  std::array<u32, kLastMapProvince + 1> controllerByProvince_{};
  std::unique_ptr<CScrollBox> list_;
  std::unique_ptr<CPictureButton> plus_;
  std::unique_ptr<CPictureButton> minus_;
  std::unique_ptr<CButton> special_;
  std::unique_ptr<CButton> cancel_;
  std::unique_ptr<CButton> send_;
  std::unique_ptr<CScrollBox> message_;
  std::unique_ptr<CPictureButton> ourShield_;
  std::unique_ptr<CPictureButton> theirShield_;
  std::unique_ptr<CSurfaceImage> tomb_;
  std::unique_ptr<CSurfaceImage> star_;
  std::unique_ptr<CSurfaceImage> chest_;
  std::unique_ptr<CSurfaceImage> heavens_;
  i32 page_ = kChoicePage;
  u8 demanding_ = 0;
  std::unique_ptr<CPictureButton> offerButton_;
  std::unique_ptr<CPictureButton> noTribute_;
  std::unique_ptr<CPictureButton> demand_;
  std::string rollover_;
};

}  // namespace qz
