#include "windows/units/UnitStrip.h"

#include <algorithm>
#include <cmath>

#include "core/events/Event.h"
#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "military/servers/UnitRequests.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitStack.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/fonts/TextWrap.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "platform/sprites/SpriteSet.h"
#include "windows/WindowSupport.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr const char* kReorganisation = "gfx\\interface\\reorganisation\\";
constexpr const char* kStripPalette = "aiw_armystripp palette.bmp";
constexpr i32 kArmyStripFrames = 19;
constexpr i32 kNavyStripFrames = 3;
constexpr i32 kBackgroundFrames = 13;
constexpr i32 kRankFrames = 7;
constexpr i32 kCategoryFrames = 2;
constexpr i32 kAttritionFrames = 4;
constexpr i32 kFleetPictureDrop = 25;
// The partner strip's elements (all but the counts) stand this much lower.
constexpr i32 kPartnerDrop = 20;
// The main strip's counts stand this far below its top.
constexpr i32 kCountsLine = 102;

// Offsets of the elements from the strip's corner (the main strip's).
struct Offset {
  i32 x;
  i32 y;
};
constexpr Offset kBackgroundAt{56, 14};
constexpr Offset kWeightAt{6, 10};
constexpr Offset kAttritionAt{6, 60};
constexpr Offset kNameAt{130, 10};
constexpr Offset kRankFrameAt{130, 30};
constexpr Offset kCategoryAt{158, 32};
constexpr Offset kLeaderAt{190, 30};
constexpr Offset kManoeuvreAt{130, 58};
constexpr Offset kFireAt{174, 58};
constexpr Offset kShockAt{130, 76};
constexpr Offset kSiegeAt{174, 76};
constexpr Offset kMoraleLabelAt{80, 62};
constexpr i32 kMoraleBarY = 90;
constexpr i32 kRatingGap = 18;

std::unique_ptr<CSurfaceImage> Picture(const std::string& file, i32 frames) {
  auto picture = std::make_unique<CSurfaceImage>(file);
  picture->SetFrameCount(frames);
  picture->SetFrame(0);
  return picture;
}

std::unique_ptr<CSurfaceImage> Part(const char* name, i32 frames = 1) {
  return Picture(std::string(kReorganisation) + name, frames);
}

CBitmapFont* SmallFont() { return CFontCache::GetFont("gfx\\fonts\\arial10.bmp"); }

void Text(CBitmapFont* font, std::string_view text, i32 cx, i32 ty, u16 colour) {
  CImage* screen = GetScreenImage();
  if (font && screen) font->DrawTextCentredShadow(text, cx, ty, screen, colour);
}

bool Inside(const CSurfaceImage& picture, i32 px, i32 py) {
  return !picture.hidden && px >= picture.x && py >= picture.y && px < picture.x + picture.GetWidth() &&
         py < picture.y + picture.GetHeight();
}

std::string Count(const char* format, i32 value) { return FormatText(format, {value}); }

// Infantry and cavalry in thousands (of the men as they stand, fractions
// and all) once the whole men reach a thousand, else whole men.
std::string MenText(double amount, i32 whole) {
  if (whole >= 1000) return FormatText("%.3f", {amount / 1000.0});
  return Count("%d", whole);
}

const CProvince* StandingProvince(const CUnit& unit) {
  u32 place = unit.GetLocation();
  if (const CLandUnit* army = unit.AsLandUnit(); army && army->carrier) place = army->carrier->GetLocation();
  return IsMapProvince(place) ? &GetProvince(place) : nullptr;
}

}  // namespace

i32 WholeArm(const CUnit& unit, int arm) {
  if (arm < 0 || arm > 2) return 0;
  const f32 amount = unit.Arm(arm);
  if (!std::isfinite(amount) || amount <= 0.0f) return 0;
  return static_cast<i32>(std::min(std::ceil(static_cast<double>(amount)), 1.0e9));
}

i32 UnitWindowSize(const CUnit& unit) {
  if (unit.IsLand()) return WholeArm(unit, 0) + WholeArm(unit, 1) + 100 * WholeArm(unit, 2);
  return WholeArm(unit, 0) + WholeArm(unit, 1) + WholeArm(unit, 2);
}

i32 StripBackgroundFrame(const CUnit& unit) {
  const CProvince* p = StandingProvince(unit);
  const i32 terrain = p ? p->terrain : 5;
  const bool winter = p && p->IsWinter();
  if (unit.IsNaval()) return terrain < 5 ? 12 : 11;
  switch (terrain) {
    case 0: return 8;
    case 1: return winter ? 2 : 1;
    case 2: return winter ? 7 : 6;
    case 3: return 0;
    case 4: return 5;
    default: return 11;
  }
}

void LoadStripPicture(CSurfaceImage& picture, const CUnit& unit) {
  const CCountry* owner = unit.GetOwner();
  if (unit.IsNaval()) {
    picture.Load("gfx\\interface\\crb\\T-Navystripp.bmp");
    picture.SetFrameCount(kNavyStripFrames);
    const i32 number = owner ? owner->GetNavalUnitPicture() : 1;
    picture.SetFrame(std::clamp(number - 1, 0, kNavyStripFrames - 1));
  } else {
    const i32 number = owner ? owner->GetLandUnitPicture() : 1;
    picture.Load("gfx\\interface\\crb\\t-armystripp l-" + std::to_string(number) + ".bmp");
    picture.SetFrameCount(kArmyStripFrames);
    const CSpriteSet* figure = unit.GetMapSprite();
    const i32 frame = figure ? figure->GetFrame() : 0;
    picture.SetFrame(std::clamp(frame, 0, kArmyStripFrames - 1));
  }
  picture.SetPalette(GetPalette(kStripPalette));
}

i32 RankFrame(const CLeader& leader) {
  const i32 rank = leader.rank;
  if (rank == 0) return leader.category == leader_category::kMonarch || leader.monarch ? 0 : 1;
  if (rank >= 1 && rank <= 3) return rank + 1;
  return rank >= 25 ? 6 : 5;
}

i32 AttritionFrame(CUnit& unit) {
  const CProvince* p = StandingProvince(unit);
  if (unit.IsNaval()) {
    if (!p || p->IsLand()) return 0;
    if (p->storm) return 3;
    return p->IsSeaNextToLand() ? 1 : 2;
  }
  if (!unit.IsInFriendlyLand()) return 3;
  if (p && (p->climate == 4 || p->climate == 6)) return 2;
  return unit.GetAttritionRate() <= 0.0f ? 0 : 1;
}

CUnitStrip::CUnitStrip(CUnit& unit, bool partner) : partner_(partner), naval_(unit.IsNaval()) {
  leaderButton_ = std::make_unique<CPictureButton>(std::string(kReorganisation) + "btn_navyleader.bmp", 0, -1);
  picture_ = std::make_unique<CSurfaceImage>("gfx\\interface\\crb\\T-Navystripp.bmp");
  LoadStripPicture(*picture_, unit);
  pictureColumn_ = CurrentPictureNumber(unit);
  unitId_ = unit.GetId();
  unit.GetCommander();
  rank_ = Picture("gfx\\interface\\rank.bmp", kRankFrames);
  category_ = Picture("gfx\\interface\\profbig.bmp", kCategoryFrames);
  attrition_ = Part("attrition.bmp", kAttritionFrames);
  siegeIcon_ = Part("siege.bmp");
  manoeuvreIcon_ = Part("maneuver.bmp");
  fireIcon_ = Part("fire.bmp");
  shockIcon_ = Part("shock.bmp");
  rankFrame_ = Part("rankframe.bmp");
  for (auto& frame : numberFrames_) frame = Part("numberframe.bmp");
  emptyFrame_ = Part("emptyframe.bmp");
  nameFrame_ = Part("nameframe.bmp");
  moraleBar_ = Picture("GFX\\Interface\\reorganisation\\morale_bar.bmp", 1);
  weight_ = Picture(naval_ ? "GFX\\Interface\\reorganisation\\niw_shipload.bmp"
                           : "GFX\\Interface\\crb\\unitweight.bmp",
                    1);
  background_ = Picture("gfx\\interface\\crb\\aiw_bgstripp.bmp", kBackgroundFrames);
}

CUnitStrip::~CUnitStrip() = default;

CUnit* CUnitStrip::GetUnit() const { return UnitFromId(unitId_); }

i32 CUnitStrip::CurrentPictureNumber(const CUnit& unit) const {
  const CCountry* owner = unit.GetOwner();
  if (!owner) return 0;
  return naval_ ? owner->GetNavalUnitPicture() : owner->GetLandUnitPicture();
}

void CUnitStrip::SetPosition(i32 x, i32 y) {
  x_ = x;
  y_ = y;
  const i32 top = y + (partner_ ? kPartnerDrop : 0);
  const auto at = [&](CSurfaceImage& picture, Offset o) { picture.SetPosition(x + o.x, top + o.y); };
  at(*background_, kBackgroundAt);
  picture_->SetPosition(x + kBackgroundAt.x, top + kBackgroundAt.y + (naval_ ? kFleetPictureDrop : 0));
  at(*weight_, kWeightAt);
  at(*attrition_, kAttritionAt);
  at(*nameFrame_, kNameAt);
  at(*rankFrame_, kRankFrameAt);
  rank_->SetPosition(x + kRankFrameAt.x + 2, top + kRankFrameAt.y + 2);
  at(*category_, kCategoryAt);
  at(*leaderButton_, kLeaderAt);
  at(*emptyFrame_, kLeaderAt);
  at(*manoeuvreIcon_, kManoeuvreAt);
  at(*fireIcon_, kFireAt);
  at(*shockIcon_, kShockAt);
  at(*siegeIcon_, kSiegeAt);
  moraleBar_->SetPosition(x + kMoraleLabelAt.x - moraleBar_->GetWidth() / 2, top + kMoraleBarY);
  const i32 countsY = partner_ ? y : y + kCountsLine;
  for (std::size_t arm = 0; arm < numberFrames_.size(); ++arm) {
    CSurfaceImage& frame = *numberFrames_[arm];
    frame.SetPosition(columns_[arm] - frame.GetWidth() / 2, countsY);
  }
}

u32 CUnitStrip::HandleEvent(CQZEvent& event) {
  CUnit* unit = GetUnit();
  if (!unit) return kNotConsumed;
  u32 answer = kNotConsumed;
  const std::size_t leaders = unit->Leaders().size();
  if (leaders >= 2) {
    answer = static_cast<u32>(leaderButton_->HandleEvent(event));
    if (leaderButton_->IsDown()) {
      leaderButton_->SetUp();
      shownLeader_ = static_cast<u32>((shownLeader_ + 1) % leaders);
    }
  }
  const i32 number = CurrentPictureNumber(*unit);
  if (number != pictureColumn_) {
    LoadStripPicture(*picture_, *unit);
    pictureColumn_ = number;
    SetPosition(x_, y_);
  }
  return answer;
}

const CLeader* CUnitStrip::LeaderShown() const {
  CUnit* unit = GetUnit();
  if (!unit) return nullptr;
  if (stack_) return stack_->BestCommander();
  const auto& leaders = unit->Leaders();
  if (leaders.empty()) return unit->GetCommander();
  return leaders[std::min<std::size_t>(shownLeader_, leaders.size() - 1)];
}

std::array<std::string, 3> CUnitStrip::CountTexts() const {
  std::array<std::string, 3> texts;
  const CUnit* unit = GetUnit();
  if (!unit) return texts;
  std::array<i32, 3> whole{};
  std::array<double, 3> amount{};
  if (stack_) {
    whole = naval_ ? std::array<i32, 3>{stack_->NavalWarships(), stack_->NavalGalleys(), stack_->NavalTransports()}
                   : std::array<i32, 3>{stack_->LandInfantry(), stack_->LandCavalry(), stack_->LandArtillery()};
    for (std::size_t arm = 0; arm < 3; ++arm) amount[arm] = whole[arm];
  } else {
    for (int arm = 0; arm < 3; ++arm) {
      const auto i = static_cast<std::size_t>(arm);
      whole[i] = WholeArm(*unit, arm);
      const f32 raw = unit->Arm(arm);
      amount[i] = std::isfinite(raw) ? static_cast<double>(raw) : 0.0;
    }
  }
  for (std::size_t arm = 0; arm < 3; ++arm) {
    texts[arm] = !naval_ && arm < 2 ? MenText(amount[arm], whole[arm]) : Count("%d", whole[arm]);
  }
  return texts;
}

std::string CUnitStrip::WeightText() const {
  const CUnit* unit = GetUnit();
  if (!unit) return {};
  if (!naval_) return Count("%d", stack_ ? stack_->CountLandRegiments() : WholeRegiments(*unit));
  i32 aboard = 0;
  i32 room = 0;
  if (stack_) {
    aboard = stack_->CargoAboard();
    room = stack_->CargoRoom();
  } else {
    const CNavalUnit* fleet = unit->AsNavalUnit();
    aboard = fleet ? fleet->GetCargoRegiments() : 0;
    room = fleet ? WholeCapacity(*fleet) : 0;
  }
  return FormatKey("NIWNTP", {aboard, room});
}

// The share of the bar: the unit's morale against the owner's morale of its
// arm. Nothing at all when the owner has no morale to measure against (or
// either figure is not a number).
i32 CUnitStrip::MoraleBarWidth() const {
  const CUnit* unit = GetUnit();
  const CCountry* owner = unit ? unit->GetOwner() : nullptr;
  if (!owner) return 0;
  const f32 full = naval_ ? owner->GetNavalMorale() : owner->GetLandMorale();
  if (!std::isfinite(full) || full <= 0.0f || !std::isfinite(unit->morale)) return 0;
  const f32 fraction = std::clamp(unit->morale / full, 0.0f, 1.0f);
  const i32 inner = std::max(0, moraleBar_->GetWidth() - 2);
  return static_cast<i32>(std::lround(static_cast<double>(fraction) * inner));
}

void CUnitStrip::DrawMorale(CUnit& unit) {
  const i32 cx = x_ + kMoraleLabelAt.x;
  const i32 top = y_ + (partner_ ? kPartnerDrop : 0);
  Text(SmallFont(), KeyText("ANWMORALE"), cx, top + kMoraleLabelAt.y, LabelColour());
  Text(SmallFont(), KeyText(CUnit::GetMoraleLevelName(unit.morale)), cx, top + kMoraleLabelAt.y + 12, LabelColour());
  moraleBar_->Draw(0);
  const i32 width = MoraleBarWidth();
  CImage* screen = GetScreenImage();
  if (width <= 0 || !screen) return;
  const CUnit* self = &unit;
  const CCountry* owner = self->GetOwner();
  const f32 full = naval_ ? owner->GetNavalMorale() : owner->GetLandMorale();
  const auto rgb = CUnit::GetMoraleColour(std::clamp(unit.morale / full, 0.0f, 1.0f));
  const u16 colour = RgbTo16(rgb[0], rgb[1], rgb[2]);
  // Written straight into the screen: kept inside the bar's border and the
  // screen.
  const i32 left = std::max(moraleBar_->x + 1, 0);
  const i32 right = std::min({moraleBar_->x + 1 + width, moraleBar_->x + moraleBar_->GetWidth() - 1, screen->width});
  const i32 high = std::max(moraleBar_->y + 1, 0);
  const i32 low = std::min(moraleBar_->y + moraleBar_->GetHeight() - 1, screen->height);
  for (i32 row = high; row < low; ++row) {
    u16* pixels = reinterpret_cast<u16*>(screen->Row(row));
    for (i32 col = left; col < right; ++col) pixels[col] = colour;
  }
}

// The commander's name inside its frame, centred; a name too long for it
// is cut with "...".
void CUnitStrip::DrawName(std::string_view name) {
  CBitmapFont* font = SmallFont();
  CImage* screen = GetScreenImage();
  if (!font || !screen) return;
  const CSurfaceImage& frame = *nameFrame_;
  const CRect clip{frame.x + 2, frame.y, frame.x + frame.GetWidth() - 2, frame.y + frame.GetHeight()};
  const std::string shown = CutToFit(*font, name, clip.right - clip.left);
  font->DrawTextCentredShadow(shown, frame.x + frame.GetWidth() / 2, frame.y + 2, screen, ValueColour(), &clip);
}

void CUnitStrip::DrawLeader(const CLeader& leader, bool naval) {
  (void)naval;
  nameFrame_->Draw(0);
  DrawName(leader.GetName());
  rankFrame_->Draw(0);
  rank_->SetFrame(RankFrame(leader));
  rank_->Draw(0);
  const i32 categoryFrame = leader.category == leader_category::kExplorer      ? 0
                            : leader.category == leader_category::kConquistador ? 1
                                                                                : rank_->currentFrame;
  category_->SetFrame(std::clamp(categoryFrame, 0, kCategoryFrames - 1));
  category_->Draw(0);
  const auto rating = [&](CSurfaceImage& icon, i32 value) {
    icon.hidden = 0;
    icon.Draw(0);
    CImage* screen = GetScreenImage();
    if (CBitmapFont* font = RegularFont(); font && screen) {
      font->DrawTextShadow(Count("%d", value), icon.x + kRatingGap, icon.y, screen, ValueColour());
    }
  };
  rating(*manoeuvreIcon_, leader.manoeuvre);
  rating(*fireIcon_, leader.GetFire());
  rating(*shockIcon_, leader.GetShock());
  siegeShown_ = leader.siege > 0;
  if (siegeShown_) {
    rating(*siegeIcon_, leader.siege);
  } else {
    siegeIcon_->hidden = 1;
  }
}

void CUnitStrip::DrawCounts(const CUnit& unit) {
  (void)unit;
  const std::array<std::string, 3> texts = CountTexts();
  for (std::size_t arm = 0; arm < numberFrames_.size(); ++arm) {
    CSurfaceImage& frame = *numberFrames_[arm];
    frame.Draw(0);
    Text(RegularFont(), texts[arm], columns_[arm], frame.y + 1, ValueColour());
  }
}

void CUnitStrip::DrawWeight(const CUnit& unit, u32 argument) {
  (void)unit;
  weight_->Draw(argument);
  Text(SmallFont(), WeightText(), weight_->x + weight_->GetWidth() / 2, weight_->y + weight_->GetHeight() + 1,
       ValueColour());
}

void CUnitStrip::DrawAttrition(CUnit& unit) {
  attrition_->SetFrame(AttritionFrame(unit));
  attrition_->Draw(0);
  const f32 rate = unit.GetAttritionRate();
  const i32 percent = std::isfinite(rate) ? static_cast<i32>(std::lround(rate * 100.0f)) : 0;
  Text(SmallFont(), Count("%d", percent), attrition_->x + attrition_->GetWidth() / 2,
       attrition_->y + attrition_->GetHeight() + 1, ValueColour());
}

void CUnitStrip::Draw(u32 argument) {
  CUnit* unit = GetUnit();
  if (!unit) return;
  const CLeader* leader = LeaderShown();
  if (!stack_) {
    background_->SetFrame(StripBackgroundFrame(*unit));
    background_->Draw(argument);
    picture_->Draw(0);
    DrawMorale(*unit);
  }
  if (leader) DrawLeader(*leader, naval_);
  if (unit->Leaders().size() >= 2 && !stack_) {
    leaderButton_->Draw(0);
  } else {
    emptyFrame_->Draw(0);
  }
  DrawCounts(*unit);
  DrawWeight(*unit, argument);
  DrawAttrition(*unit);
}

bool CUnitStrip::CanGive(int arm) const {
  const CUnit* unit = GetUnit();
  return unit && WholeArm(*unit, arm) > 0;
}

const char* CUnitStrip::Keep(std::string text) {
  rollover_ = std::move(text);
  return rollover_.c_str();
}

const char* CUnitStrip::RankTitle(bool naval) const {
  static constexpr const char* kArmy[kRankFrames] = {"RANKKING",  "RANKFMARSHAL", "RANKMARSHAL", "RANKGENERAL",
                                                     "RANKCOLONEL", "RANKMAJOR",  "RANKCAPTAIN"};
  static constexpr const char* kFleet[kRankFrames] = {"RANKKING",     "RANKLADMIRAL",  "RANKADMIRAL",  "RANKVADMIRAL",
                                                      "RANKRADMIRAL", "RANKCOMMODORE", "RANKSEACAPTAIN"};
  const CLeader* leader = LeaderShown();
  const i32 frame = leader ? RankFrame(*leader) : 0;
  return KeyText(naval ? kFleet[frame] : kArmy[frame]);
}

const char* CUnitStrip::GetRolloverText(i32 px, i32 py) {
  CUnit* unit = GetUnit();
  if (!unit) return nullptr;
  const CLeader* leader = LeaderShown();
  if (leader && Inside(*category_, px, py)) return leader->GetCategoryName();
  if (leader && Inside(*rank_, px, py)) return RankTitle(naval_);
  if (leader && Inside(*shockIcon_, px, py)) return KeyText(naval_ ? "UNITNAVALSHOCK1" : "UNITLANDSHOCK1");
  if (leader && Inside(*fireIcon_, px, py)) return KeyText(naval_ ? "UNITNAVALFIRE1" : "UNITLANDFIRE1");
  if (Inside(*weight_, px, py)) return KeyText(naval_ ? "UNITNAVALWEIGHT1" : "UNITLANDWEIGHT1");
  if (leader && siegeShown_ && Inside(*siegeIcon_, px, py)) return KeyText("UNITSIEGE1");
  if (leader && Inside(*manoeuvreIcon_, px, py)) return KeyText("UNITMANUEVER1");
  if (Inside(*attrition_, px, py)) return Keep(unit->GetAttritionText());
  if (leader && Inside(*nameFrame_, px, py)) return KeyText("UNITLEADERNAME");
  const bool paging = unit->Leaders().size() >= 2 && !stack_;
  if (paging && Inside(*leaderButton_, px, py)) return KeyText("ANWVIERWLEADER");
  if (!stack_ && Inside(*moraleBar_, px, py)) return KeyText("ANW_MORALE_IRO");
  return nullptr;
}

const char* CUnitStrip::GetDelayedRolloverText(i32 px, i32 py) {
  CUnit* unit = GetUnit();
  if (!unit) return nullptr;
  const CLeader* leader = LeaderShown();
  if (leader && Inside(*shockIcon_, px, py)) return KeyText(naval_ ? "UNITNAVALSHOCK2" : "UNITLANDSHOCK2");
  if (leader && Inside(*fireIcon_, px, py)) return KeyText(naval_ ? "UNITNAVALFIRE2" : "UNITLANDFIRE2");
  if (Inside(*weight_, px, py)) return KeyText(naval_ ? "UNITNAVALWEIGHT2" : "UNITLANDWEIGHT2");
  if (leader && siegeShown_ && Inside(*siegeIcon_, px, py)) return KeyText("UNITSIEGE2");
  if (leader && Inside(*manoeuvreIcon_, px, py)) return KeyText("UNITMANUEVER2");
  if (Inside(*attrition_, px, py)) return Keep(unit->GetAttritionDescription());
  const bool paging = unit->Leaders().size() >= 2 && !stack_;
  if (paging && Inside(*leaderButton_, px, py)) return KeyText("ANWVIERWLEADER2");
  if (!stack_ && Inside(*moraleBar_, px, py)) {
    const CCountry* owner = unit->GetOwner();
    if (!owner) return nullptr;
    const double base = naval_ ? owner->GetNavalMoraleBase() : owner->GetLandMoraleBase();
    const double maintenance = naval_ ? owner->navalMaintenance : owner->landMaintenance;
    return Keep(FormatKey("ANW_MORALE_DRO", {base, owner->GetReligionMoraleBonus(), maintenance}));
  }
  return nullptr;
}

}  // namespace qz
