#include "windows/economy/TechWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"

namespace qz {
namespace {

constexpr const char* kTechBackground = "gfx\\interface\\iw_tech.bmp";
constexpr const char* kLevelFont = "gfx\\fonts\\garamond24bold.bmp";
constexpr i32 kTechCloseKey = 14;

struct BranchTexts {
  const char* description;
  const char* heading;
  const char* maintenanceHeading;
};
constexpr BranchTexts kLandTexts{"LTLEVEL_LTIW", "MILLAND", "MILLANDMA"};
constexpr BranchTexts kNavalTexts{"NTLEVEL_NTIW", "MILNAVAL", "MILNAVALMA"};

// The arms a branch counts, in the window's columns.
constexpr std::array<u32, 3> kLandArms = {kInfantry, kCavalry, kArtillery};
constexpr std::array<u32, 3> kNavalArms = {kWarships, kGalleys, kTransports};

f32 Finite(f32 value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

TechRatings LandTechRatings(const CCountry& c) {
  TechRatings r;
  r.shock = (c.GetLandArtilleryFactorB() * 0.1f + c.GetLandCavalryFactorB() + c.GetLandInfantryFactorB()) * 0.09090909f;
  r.morale = c.GetLandMorale() * 0.2f;
  r.fire = (c.GetLandArtilleryFactorA() * 0.1f + c.GetLandInfantryFactorA() + c.GetLandCavalryFactorA()) * 0.013245033f;
  return r;
}

TechRatings NavalTechRatings(const CCountry& c) {
  TechRatings r;
  r.shock = (c.GetNavalGalleyFactorB() + c.GetNavalWarshipFactorB()) * 0.25f;
  r.morale = c.GetNavalMorale() * 0.25f;
  r.fire = (c.GetNavalGalleyFactorA() + c.GetNavalWarshipFactorA()) * 0.33333334f;
  return r;
}

CTechWindow::CTechWindow(CMainInterface& owner, bool naval)
    : CInfoWindow(&owner, kTechBackground), ui_(owner), naval_(naval) {
  close_ = std::make_unique<CButton>(KeyText("MILWCLOSE"), BoldFont(), 0);
  close_->key = kTechCloseKey;
  slider_ = std::make_unique<CSlider>(kLowestLevel, kHighestLevel, kHighestLevel, 0.01f, "gfx\\empty.bmp",
                                      "gfx\\empty.bmp", "gfx\\interface\\button area\\btn_slider.bmp",
                                      "gfx\\interface\\sprite_slider.bmp");
  slider_->SetPosition(-1000, -1000);
}

CTechWindow::~CTechWindow() = default;

CTechnology& CTechWindow::Track() const { return naval_ ? ui_.GetNavalTech() : ui_.GetLandTech(); }

f32 CTechWindow::CurrentLevel() const { return naval_ ? ui_.navalMaintenance : ui_.landMaintenance; }

void CTechWindow::PlaceControls() {
  close_->SetPosition(x + (GetWidth() - close_->GetWidth()) / 2, y + 319);
  slider_->SetPosition(x + 48, y + 207);
}

void CTechWindow::OnOpen() {
  PlaceControls();
  const TechRatings ratings = naval_ ? NavalTechRatings(ui_) : LandTechRatings(ui_);
  const f32 level = CurrentLevel();
  slider_->value = std::isfinite(level) ? std::clamp(level, kLowestLevel, kHighestLevel) : kHighestLevel;
  slider_->changed = 1;
  const BranchTexts& texts = naval_ ? kNavalTexts : kLandTexts;
  const CTechnology& track = Track();
  BuildPage(track.CurrentLevelName(), KeyText(texts.description), ratings);
  if (CBitmapFont* bold = BoldFont(); bold && GetImage()) {
    bold->DrawTextCentredShadow(KeyText(texts.heading), 112, 20, GetImage(), RgbTo16(255, 189, 0));
    bold->DrawTextCentredShadow(KeyText(texts.maintenanceHeading), 112, 131, GetImage(), RgbTo16(255, 189, 0));
  }
}

void CTechWindow::BuildPage(std::string_view levelText, std::string_view description, const TechRatings& ratings) {
  description_ = std::make_unique<CScrollBox>(162, 73, 0);
  description_->SetFont(RegularFont());
  description_->textColour = RgbTo16(255, 255, 255);
  description_->SetSurface(GetScreenImage());
  description_->SetPosition(x + 32, y + 225);
  description_->MoveScrollBar(x + 207 + description_->upButton->GetWidth() - description_->barRight);
  description_->AddText(description);
  Load(kTechBackground);
  if (!MakePrivateImage() || !GetImage()) return;
  CImageBase* screen = stars ? stars->GetTarget() : nullptr;
  if (stars) {
    stars->SetTarget(GetImage());
    DrawRating(54, 85, Finite(ratings.shock), 1.0f, 0, true);
    DrawRating(112, 85, Finite(ratings.morale), 1.0f, 1, true);
    DrawRating(168, 85, Finite(ratings.fire), 1.0f, 2, true);
    stars->SetTarget(screen);
  }
  // A level name too long for the large letters is written in the bold ones.
  CBitmapFont* large = CFontCache::GetFont(kLevelFont);
  if (large && large->GetTextWidth(levelText) > GetWidth() - 24) large = BoldFont();
  if (large) large->DrawTextCentredShadow(levelText, 112, 37, GetImage(), RgbTo16(255, 255, 255));
  CBitmapFont* bold = BoldFont();
  if (!bold) return;
  const u16 gold = RgbTo16(255, 189, 0);
  bold->DrawTextShadow(KeyText("MILWRESEARCH"), 24, 101, GetImage(), gold);
  bold->DrawTextCentredShadow(KeyText("MILWSHOCK"), 54, 70, GetImage(), gold);
  bold->DrawTextCentredShadow(KeyText("MILWMORALE"), 112, 70, GetImage(), gold);
  bold->DrawTextCentredShadow(KeyText("MILWFIRE"), 168, 70, GetImage(), gold);
  bold->DrawTextShadow(FormatText("50\\%c", {'%'}), 22, 203, GetImage(), gold);
  bold->DrawTextRightShadow(FormatText("100\\%c", {'%'}), 210, 203, GetImage(), gold);
  bold->DrawTextCentredShadow(KeyText("MILMAIN"), 112, 189, GetImage(), gold);
  bold->DrawTextShadow(KeyText("MILCOST"), 24, 169, GetImage(), gold);
  bold->DrawTextShadow(KeyText("MILTOTALS"), 24, 150, GetImage(), gold);
}

void CTechWindow::OnClose() {
  const f32 own = std::clamp(slider_->value, kLowestLevel, kHighestLevel);
  const f32 other = naval_ ? ui_.landMaintenance : ui_.navalMaintenance;
  // The other branch keeps its level, held to what the host takes.
  const f32 kept = std::isfinite(other) ? std::clamp(other, kLowestLevel, kHighestLevel) : kHighestLevel;
  if (naval_) ui_.RequestSetMaintenance(kept, own);
  else ui_.RequestSetMaintenance(own, kept);
  slider_->SetPosition(-1000, -1000);
}

f32 CTechWindow::MaintenanceAtSlider() const {
  const f64 sum = naval_ ? ui_.GetWarshipMaintenance() + ui_.GetGalleyMaintenance() + ui_.GetTransportMaintenance()
                         : ui_.GetInfantryMaintenance() + ui_.GetCavalryMaintenance() + ui_.GetArtilleryMaintenance();
  const f32 current = CurrentLevel();
  // The queries already hold the current level: at a level of 0 (or no
  // number) there is nothing to scale from.
  if (!(current > 0.0f) || !std::isfinite(current)) return 0.0f;
  const f32 result = static_cast<f32>(sum) * slider_->value * (1.0f / current);
  return std::isfinite(result) ? result : 0.0f;
}

std::string CTechWindow::ResearchText() const {
  const CTechnology& track = Track();
  if (!track.CanAdvance()) return "---";
  return FormatText("(%d$ / %d$)", {track.researchPoints, track.ResearchCost()});
}

int CTechWindow::HandleEvent(CQZEvent& event) {
  int answer = close_->HandleEvent(event);
  if (close_->clicked) {
    close_->SetUp();
    ui_.ShowWindow(kWindowEmpty);
    return answer != kNotConsumed ? answer : kConsumed;
  }
  if (answer == kNotConsumed) answer = slider_->HandleEvent(event);
  if (answer == kNotConsumed && description_) answer = description_->HandleEvent(event);
  if (answer != kNotConsumed) return answer;
  return CInfoWindow::HandleEvent(event);
}

int CTechWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  slider_->Draw(argument);
  if (description_) description_->Draw(argument);
  close_->Draw(argument);
  CBitmapFont* font = RegularFont();
  CImage* screen = GetScreenImage();
  if (!font || !screen) return 0;
  const std::array<u32, 3>& arms = naval_ ? kNavalArms : kLandArms;
  constexpr std::array<i32, 3> kColumns = {106, 150, 196};
  for (std::size_t i = 0; i < arms.size(); ++i) {
    font->DrawTextRightShadow(FormatText("%d", {ui_.unitCounts[arms[i]]}), x + kColumns[i], y + 150, screen, 0xFFFF);
  }
  font->DrawTextRightShadow(FormatText("%.1f$", {MaintenanceAtSlider()}), x + 198, y + 169, screen, 0xFFFF);
  font->DrawTextCentredShadow(ResearchText(), x + 140, y + 101, screen, 0xFFFF);
  return 0;
}

}  // namespace qz
