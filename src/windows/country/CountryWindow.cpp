#include "windows/country/CountryWindow.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/events/EventTypes.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/rulers/CountryReligion.h"
#include "country/rulers/Leader.h"
#include "country/rulers/Monarch.h"
#include "events/game/HistoricalEvents.h"
#include "game/GameGlobals.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Palette.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr const char* kCountryBackground = "gfx\\interface\\iw_Country.bmp";
constexpr const char* kCountryRepaint = "gfx\\interface\\iw_country.bmp";
constexpr const char* kLargeFont = "gfx\\fonts\\garamond24bold.bmp";
constexpr i32 kBackKey = 14;
constexpr i32 kRowTop = 231;
constexpr i32 kRowHeight = 14;
constexpr i32 kRowCount = 6;
// The ruler's lines, where the delayed rollover tells of his events.
constexpr i32 kRulerTop = 148;
constexpr i32 kRulerBottom = 174;
constexpr u32 kFirstCountry = 1;
constexpr u32 kLastCountry = 98;
// Game types that score otherwise than by victory points.
constexpr u32 kProvinceCountGame = 2;
constexpr u32 kMissionGame = 3;

std::unique_ptr<CSurfaceImage> Picture(const char* file, i32 frames) {
  auto picture = std::make_unique<CSurfaceImage>(file);
  picture->SetFrameCount(frames);
  picture->SetFrame(0);
  return picture;
}

f32 Score(const CCountry& country) {
  switch (GameType()) {
    case kProvinceCountGame: return static_cast<f32>(country.provinceCounter);
    case kMissionGame: return country.missionPercentage;
    default: return country.victoryPoints;
  }
}

// The best of each rating over every country: economy, diplomacy, province
// value, land and naval forces. A maximum starts at 0.
struct RatingMaxima {
  f32 economy = 0;
  f32 diplomacy = 0;
  f32 value = 0;
  f32 land = 0;
  f32 naval = 0;
};

RatingMaxima FindMaxima() {
  RatingMaxima best;
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    const CCountry* c = GetCountry(id);
    if (!c) continue;
    best.economy = std::max(best.economy, c->ratings[0]);
    best.land = std::max(best.land, c->ratings[1]);
    best.naval = std::max(best.naval, c->ratings[3]);
    best.diplomacy = std::max(best.diplomacy, c->ratings[4]);
    best.value = std::max(best.value, static_cast<f32>(c->totalProvinceValue));
  }
  return best;
}

u32 Standing(const CCountry& shown) {
  const f32 own = Score(shown);
  u32 higher = 0;
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    const CCountry* c = GetCountry(id);
    if (c && Score(*c) > own) ++higher;
  }
  return higher + 1;
}

i32 Truncated(f32 value) { return static_cast<i32>(std::trunc(std::clamp(value, -1.0e9f, 1.0e9f))); }

bool Shows(u32 id, u32 viewer) {
  const CCountry* c = id < kCountrySlotCount ? GetCountry(id) : nullptr;
  if (!c || !IsRealCountry(id)) return false;
  if (!IsMapProvince(static_cast<u32>(std::max(c->capital, 0)))) return false;
  return GetProvince(static_cast<u32>(c->capital)).IsKnownBy(viewer);
}

}  // namespace

const char* StarWordKey(i32 stars) {
  if (stars > 4) return "COWEXCELLENT";
  if (stars > 3) return "COWGOOD";
  if (stars > 2) return "COWNORMAL";
  if (stars > 1) return "COWWEAK";
  return "COWVERYWEAK";
}

u32 NextShownCountry(u32 from, i32 step, u32 viewer) {
  u32 id = from;
  for (u32 tried = 0; tried < kLastCountry; ++tried) {
    if (step > 0) id = id >= kLastCountry ? kFirstCountry : id + 1;
    else id = id <= kFirstCountry ? kLastCountry : id - 1;
    if (Shows(id, viewer)) return id;
  }
  return from;
}

CCountryWindow::CCountryWindow(CMainInterface& owner) : CInfoWindow(&owner, kCountryBackground), ui_(owner) {
  religion_ = Picture("gfx\\interface\\religions.bmp", 8);
  // The icon answers anywhere in its rectangle, not only on its pixels.
  religion_->solidHit = 1;
  back_ = std::make_unique<CButton>(KeyText("BACK"), BoldFont(), 0);
  back_->key = kBackKey;
  next_ = std::make_unique<CPictureButton>("gfx\\interface\\reorganisation\\btn_pil_right.bmp", 0, -1);
  previous_ = std::make_unique<CPictureButton>("gfx\\interface\\reorganisation\\btn_pil_left.bmp", 0, -1);
  next_->sound = -1;
  diplomacy_ = Picture("gfx\\interface\\icon_diplomatic.bmp", 1);
  administration_ = Picture("gfx\\interface\\icon_admin.bmp", 1);
  military_ = Picture("gfx\\interface\\icon_military.bmp", 1);
  scoreIcon_ = Picture("gfx\\interface\\icon_vp.bmp", 1);
  shield_ = std::unique_ptr<CSurfaceImage>(CSurfaceImage::CreatePlaceholder());
}

CCountryWindow::~CCountryWindow() = default;

const char* CCountryWindow::Keep(std::string text) {
  rollover_ = std::move(text);
  return rollover_.c_str();
}

void CCountryWindow::Stamp(CSurfaceImage& picture, i32 px, i32 py) {
  CImageBase* screen = picture.GetTarget();
  picture.SetTarget(GetImage());
  picture.SetPosition(px, py);
  picture.Draw(0);
  picture.SetTarget(screen);
  picture.SetPosition(x + px, y + py);
}

void CCountryWindow::PlaceControls() {
  const i32 row = y + 319;
  back_->SetPosition(x + 112 - back_->GetWidth() / 2, row);
  next_->SetPosition(x + 156, row);
  previous_->SetPosition(x + 54, row);
  diplomacy_->SetPosition(x + 42, y + 181);
  administration_->SetPosition(x + 94, y + 181);
  military_->SetPosition(x + 146, y + 181);
  religion_->SetPosition(x + 172, y + 61);
  shield_->SetPosition(x + 28, y + 63);
  scoreIcon_->SetPosition(x + 54, y + 47);
}

void CCountryWindow::OnOpen() {
  SetCountry(ui_.GetCountryId());
  PlaceControls();
}

void CCountryWindow::SetCountry(u32 countryId) {
  const CCountry* country = countryId < kCountrySlotCount ? GetCountry(countryId) : nullptr;
  if (!country) return;
  shown_ = countryId;
  religion_->SetFrame(static_cast<i32>(std::min<u32>(country->religion.stateReligion, 7)));
  ui_.SetWindowCaption(country->GetName(), KeyText("HEAD_CIW"));
  Load(kCountryRepaint);
  PlaceControls();
  if (!MakePrivateImage() || !GetImage()) return;
  shield_->Load(GetSmallShieldFileName(countryId));
  shield_->SetFrameCount(4);
  shield_->SetFrame(0);
  shield_->SetPalette(qz::GetPalette("shield palette.bmp"));
  PaintTexts(*country);
  PaintStars(*country);
}

void CCountryWindow::PaintTexts(const CCountry& country) {
  CImage* image = GetImage();
  CBitmapFont* large = CFontCache::GetFont(kLargeFont);
  CBitmapFont* bold = BoldFont();
  CBitmapFont* regular = RegularFont();
  if (!large || !bold || !regular) return;
  large->DrawTextCentredShadow(country.GetName(), 112, 13, image, LabelColour());
  bold->DrawTextCentredShadow(KeyText(country.IsEmperor() ? "COWEMP" : "COWMONARCH"), 112, 148, image, LabelColour());
  std::string ruler = country.GetRulerName();
  if (country.monarch && country.minister.ServesMonarch(country.monarch->Leader().GetId())) {
    ruler += FormatText(" (%s)", {country.minister.name.data()});
  }
  regular->DrawTextCentredShadow(ruler, 112, 164, image, ValueColour());
  constexpr const char* kLabels[kRowCount] = {"COWSTABILITY", "COWECONOMY", "COWDIPLOMACY",
                                              "COWEXPANSION", "COWLAND",    "COWNAVAL"};
  for (i32 row = 0; row < kRowCount; ++row) {
    regular->DrawTextShadow(KeyText(kLabels[row]), 32, kRowTop + row * kRowHeight, image, LabelColour());
  }
  Stamp(*scoreIcon_, 54, 47);
  switch (GameType()) {
    case kProvinceCountGame: score_ = FormatText("%d", {country.provinceCounter}); break;
    case kMissionGame: score_ = FormatText("%d\\%c", {Truncated(country.missionPercentage), '%'}); break;
    default: score_ = FormatText("%d", {Truncated(country.victoryPoints)}); break;
  }
  bold->DrawTextCentredShadow(score_, 112, 116, image, ValueColour());
  standing_ = FormatText("#%d", {Standing(country)});
  standingLarge_ = standing_.size() < 4;
  (standingLarge_ ? large : regular)->DrawTextCentredShadow(standing_, 112, 69, image, ValueColour());
}

void CCountryWindow::PaintStars(const CCountry& country) {
  const RatingMaxima best = FindMaxima();
  CImageBase* screen = stars->GetTarget();
  stars->SetTarget(GetImage());
  DrawRating(58, 211, static_cast<float>(country.GetMonarchDip()), 9.0f, -1, true);
  DrawRating(GetWidth() / 2, 211, static_cast<float>(country.GetMonarchAdm()), 9.0f, -1, true);
  DrawRating(168, 211, static_cast<float>(country.GetMonarchMil()), 9.0f, -1, true);
  const std::array<std::array<f32, 2>, kRowCount> rows{{
      {static_cast<f32>(country.GetStability() + 3.0), 7.0f},
      {country.ratings[0], best.economy},
      {country.ratings[4], best.diplomacy},
      {static_cast<f32>(country.totalProvinceValue), best.value},
      {country.ratings[1], best.land},
      {country.ratings[3], best.naval},
  }};
  for (i32 row = 0; row < kRowCount; ++row) {
    const auto& [value, limit] = rows[static_cast<std::size_t>(row)];
    DrawRating(136, kRowTop + row * kRowHeight, value, limit, row, false);
  }
  stars->SetTarget(screen);
}

int CCountryWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  PlaceControls();
  back_->Draw(argument);
  previous_->Draw(argument);
  next_->Draw(argument);
  diplomacy_->Draw(argument);
  administration_->Draw(argument);
  military_->Draw(argument);
  religion_->Draw(argument);
  shield_->Draw(argument);
  return 0;
}

int CCountryWindow::HandleEvent(CQZEvent& event) {
  int answer = back_->HandleEvent(event);
  if (back_->clicked) {
    back_->SetUp();
    ui_.ShowWindow(kWindowEmpty);
    return answer == kNotConsumed ? kConsumed : answer;
  }
  if (answer != kNotConsumed) return answer;
  answer = next_->HandleEvent(event);
  if (next_->clicked) {
    SetCountry(NextShownCountry(shown_, 1, ui_.GetCountryId()));
    return kConsumed;
  }
  if (answer != kNotConsumed) return answer;
  answer = previous_->HandleEvent(event);
  if (previous_->clicked) {
    SetCountry(NextShownCountry(shown_, -1, ui_.GetCountryId()));
    return kConsumed;
  }
  if (answer != kNotConsumed) return answer;
  i32 px = 0, py = 0;
  if (event.GetType() == CQZEVT_MOUSELBUP && EventPoint(event, px, py) && religion_->HitTest(px, py)) {
    ui_.ShowWindow(kWindowReligion);
    return kConsumed;
  }
  return CInfoWindow::HandleEvent(event);
}

const char* CCountryWindow::OnRolloverInstant(i32 px, i32 py) {
  const CCountry* country = GetCountry(shown_);
  if (!country) return nullptr;
  if (diplomacy_->HitTest(px, py)) return KeyText("COWROLLDIP1");
  if (administration_->HitTest(px, py)) return KeyText("COWROLLADM1");
  if (military_->HitTest(px, py)) return KeyText("COWROLLMIL1");
  if (scoreIcon_->HitTest(px, py)) return KeyText("COWROLLVP");
  if (religion_->HitTest(px, py)) return ReligionText(country->religion.stateReligion);
  if (next_->HitTest(px, py)) return KeyText("COWROLLNEXT");
  if (previous_->HitTest(px, py)) return KeyText("COWROLLPREV");
  const i32 dx = px - x;
  const i32 dy = py - y;
  // A country without a ruler has no events of his to tell.
  if (dy >= kRulerTop && dy <= kRulerBottom && dx < GetWidth() && country->monarch) {
    std::string events = ListHistoricalEventNames(country->GetMonarchId());
    if (events != KeyText("FEOPT_EVENS_NO")) return Keep(std::move(events));
  }
  if (dx > 20 && dx < 202 && dy > kRowTop && dy < kRowTop + kRowCount * kRowHeight) {
    const i32 row = (dy - kRowTop) / kRowHeight;
    const char* word = KeyText(StarWordKey(ratings[static_cast<std::size_t>(row)]));
    return Keep(FormatKey("COWROLL" + std::to_string(row), {country->GetName(), word}));
  }
  return nullptr;
}

const char* CCountryWindow::OnRolloverDelayed(i32 px, i32 py) {
  if (diplomacy_->HitTest(px, py)) return KeyText("COWROLLDIP2");
  if (administration_->HitTest(px, py)) return KeyText("COWROLLADM2");
  if (military_->HitTest(px, py)) return KeyText("COWROLLMIL2");
  const i32 dx = px - x;
  const i32 dy = py - y;
  if (dy >= kRulerTop && dy <= kRulerBottom && dx < GetWidth()) return KeyText("COW_KING_DRO");
  return nullptr;
}

}  // namespace qz
