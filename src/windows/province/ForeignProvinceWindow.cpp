#include "windows/province/ForeignProvinceWindow.h"

#include <algorithm>
#include <cmath>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/ProvinceEconomy.h"
#include "country/rulers/CountryReligion.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/TradeGoods.h"
#include "world/rules/RevoltRisk.h"
#include "world/settlements/City.h"
#include "world/settlements/Settlement.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

constexpr const char* kForeignBackground = "gfx\\interface\\iw_hprovince.bmp";
constexpr i32 kBackKey = 14;
constexpr i32 kLabelX = 66;
constexpr i32 kValueX = 146;

i32 Whole(double value) { return static_cast<i32>(std::trunc(std::clamp(value, -1.0e9, 1.0e9))); }

bool Between(i32 value, i32 low, i32 high) { return value > low && value < high; }

std::unique_ptr<CSurfaceImage> Framed(const char* file, i32 frames, const char* palette) {
  auto picture = std::make_unique<CSurfaceImage>(file);
  picture->SetFrameCount(frames);
  picture->SetFrame(0);
  if (palette) picture->SetPalette(GetPalette(palette));
  return picture;
}

}  // namespace

i32 IncomeLevel(f32 income) {
  if (!(income >= 1.0f)) return 0;
  if (income < 6.0f) return 1;
  if (income < 11.0f) return 2;
  if (income < 21.0f) return 3;
  if (income < 51.0f) return 4;
  return 5;
}

const char* IncomeLevelKey(i32 level) {
  constexpr const char* kKeys[] = {"HPNONE", "HPVLOW", "HPLOW", "HPMEDIUM", "HPHIGH", "HPVHIGH"};
  return kKeys[std::clamp(level, 0, 5)];
}

const char* TradeValueKey(i32 value) {
  if (value >= 101) return "HPEHIGH";
  if (value >= 51) return "HPVHIGH";
  if (value >= 13) return "HPHIGH";
  if (value >= 7) return "HPMEDIUM";
  if (value >= 3) return "HPLOW";
  if (value >= 1) return "HPVLOW";
  return "HPNONE";
}

const char* FortressKey(const CProvince& province) {
  constexpr const char* kKeys[] = {"EYRFORT0", "EYRFORT1", "EYRFORT2", "EYRFORT3", "EYRFORT4", "EYRFORT5", "EYRFORT6"};
  if (!province.city) return kKeys[0];
  const i32 level = Whole(province.city->fortress.GetLevel());
  return level >= 1 && level <= 6 ? kKeys[level] : kKeys[0];
}

i32 ShownPopulation(const CProvince& province) {
  if (province.city) return Whole(province.city->GetPopulation());
  if (province.tradingPost) return 10 * Whole(province.tradingPost->GetLevel());
  return 0;
}

CForeignProvinceWindow::CForeignProvinceWindow(CMainInterface& owner)
    : CInfoWindow(&owner, kForeignBackground), ui_(owner) {
  religion_ = Framed("gfx\\interface\\religions.bmp", 8, nullptr);
  // The icon answers anywhere in its rectangle, not only on its pixels.
  religion_->solidHit = 1;
  level_ = Framed("gfx\\interface\\anim_value.bmp", 6, nullptr);
  cot_ = Framed("gfx\\interface\\cot.bmp", 1, nullptr);
  goods_ = std::make_unique<CPictureButton>("gfx\\interface\\piw\\buildings\\resource.bmp", 0, -1);
  goods_->SetPalette(qz::GetPalette("resource.bmp"));
  goods_->SetFrameCount(19);
  back_ = std::make_unique<CButton>(KeyText("BACK"), BoldFont(), 0);
  back_->key = kBackKey;
  controllerShield_ = std::unique_ptr<CSurfaceImage>(CSurfaceImage::CreatePlaceholder());
  ownerShield_ = std::unique_ptr<CSurfaceImage>(CSurfaceImage::CreatePlaceholder());
}

CForeignProvinceWindow::~CForeignProvinceWindow() {
  CInterfaceButton* destroy = ui_.GetButton(kDestroyPostButton);
  if (destroy && destroy->listener == this) destroy->listener = nullptr;
}

const char* CForeignProvinceWindow::Keep(std::string text) {
  rollover_ = std::move(text);
  return rollover_.c_str();
}

// --- painting the window's own picture -------------------------------------------------

void CForeignProvinceWindow::Stamp(CSurfaceImage& picture, i32 px, i32 py) {
  CImageBase* screen = picture.GetTarget();
  const i32 sx = picture.x;
  const i32 sy = picture.y;
  picture.SetTarget(GetImage());
  picture.SetPosition(px, py);
  picture.Draw(0);
  picture.SetTarget(screen);
  picture.SetPosition(sx, sy);
}

void CForeignProvinceWindow::LabelAt(const char* key, i32 px, i32 py) {
  if (CBitmapFont* font = RegularFont()) font->DrawTextShadow(KeyText(key), px, py, GetImage(), LabelColour());
}

void CForeignProvinceWindow::ValueAt(const std::string& text, i32 px, i32 py, u16 colour) {
  if (CBitmapFont* font = RegularFont()) font->DrawTextShadow(text, px, py, GetImage(), colour);
}

void CForeignProvinceWindow::CentredAt(const std::string& text, i32 px, i32 py, bool bold) {
  CBitmapFont* font = bold ? BoldFont() : RegularFont();
  if (font) font->DrawTextCentredShadow(text, px, py, GetImage(), LabelColour());
}

void CForeignProvinceWindow::PaintSettlement(const CProvince& province) {
  const CSettlement* settlement = province.city ? static_cast<const CSettlement*>(province.city)
                                                : static_cast<const CSettlement*>(province.tradingPost);
  if (!settlement) return;
  if (CBitmapFont* bold = BoldFont()) {
    CentredAt(CountryName(province.owner), 112, 21 + bold->GetCellHeight(), false);
  }
  if (const CSpriteSet* set = settlement->GetMapSprite()) {
    const CSprite& sprite = set->GetSprite();
    CSurfaceImage picture(sprite.GetFileName());
    picture.SetFrameCount(sprite.frameCount);
    picture.SetFrame(sprite.currentFrame);
    if (sprite.GetPalette()) picture.SetPalette(sprite.GetPalette());
    Stamp(picture, 40 - picture.GetWidth() / 2, 74 - picture.GetHeight() / 2);
  }
  LabelAt("HPWPOP", kLabelX, 60);
  ValueAt(FormatText("%d (%d\\%c)", {ShownPopulation(province), Whole(GetPopulationGrowth(province)), '%'}), kValueX, 60,
          LabelColour());
  LabelAt("HPWREVOLT", kLabelX, 74);
  ValueAt(FormatText("%d\\%c", {province.GetRevoltRisk(), '%'}), kValueX, 74, LabelColour());
  LabelAt("HPWMANPW", kLabelX, 88);
  ValueAt(std::to_string(Whole(GetManpower(province))), kValueX, 88, LabelColour());
  LabelAt("HPWFORT", kLabelX, 102);
  ValueAt(KeyText(FortressKey(province)), kValueX, 102, LabelColour());
}

void CForeignProvinceWindow::PaintLevels(const CProvince& province) {
  CentredAt(KeyText("HPWTAX"), 132, 216, true);
  const f32 income = GetTotalIncome(province);
  const i32 level = IncomeLevel(income);
  CentredAt(FormatKey(IncomeLevelKey(level), {Whole(income)}), 132, 235, false);
  level_->SetFrame(level);
  Stamp(*level_, 16, 205);
  level_->SetPosition(x + 16, y + 205);
  CentredAt(KeyText("HPWTRA"), 132, 276, true);
  const i32 trade = Whole(static_cast<double>(GetTradeValue(province)) * 12.0);
  CentredAt(FormatKey(TradeValueKey(trade), {trade}), 132, 293, false);
}

void CForeignProvinceWindow::PaintFigures(const CProvince& province) {
  const CCountry& player = ui_;
  PaintSettlement(province);
  LabelAt("HPWSUPPLY", kLabelX, 116);
  u16 supplyColour = RgbTo16(255, 0, 0);
  if (province.IsFriendlyFor(&player)) supplyColour = RgbTo16(0, 255, 0);
  else if (province.HasSuppliedNeighbour(&player)) supplyColour = RgbTo16(255, 255, 0);
  ValueAt(std::to_string(province.GetSupplyLimit(&player, false)), kValueX, 116, supplyColour);
  LabelAt("HPWATTRITION", kLabelX, 130);
  ValueAt(FormatText("%d\\%c", {province.GetAttritionRate(&player, false), '%'}), kValueX, 130, LabelColour());
  religion_->SetFrame(std::clamp(province.GetReligion(), 0, 7));
  Stamp(*religion_, 28, 102);
  religion_->SetPosition(x + 28, y + 102);
  Stamp(*cot_, 24, 150);
  cot_->SetPosition(x + 24, y + 150);
  CentredAt(KeyText("HPWCOT"), 132, 160, true);
  // A province that trades with no centre shows no centre's name.
  if (province.cot) {
    if (const CProvince* seat = ProvinceById(province.cot->GetProvinceId())) CentredAt(seat->GetName(), 132, 177, false);
  }
  PaintLevels(province);
}

void CForeignProvinceWindow::OnOpen() {
  // With nothing selected the window shows the player's capital: it is
  // selected before anything reads the province.
  if (SelectedProvinceId() == 0 && ui_.capital > 0) SelectProvince(static_cast<u32>(ui_.capital));
  const CProvince* province = SelectedProvince();
  if (CInterfaceButton* destroy = ui_.GetButton(kDestroyPostButton)) destroy->listener = this;
  ui_.currentProvince = SelectedProvinceId();
  if (!province) return;
  ui_.SetWindowCaption(UpperCased(province->GetName()), SettlementHeading(*province));
  if (!province->owner) {
    ui_.ShowWindow(province->terrain >= 5 ? kWindowSeaZone : kWindowOwnProvince);
    return;
  }
  Load(kForeignBackground);
  if (!MakePrivateImage() || !GetImage()) return;
  auto shield = [](CSurfaceImage& picture, const CCountry* country) {
    picture.Load(GetSmallShieldFileName(country ? country->GetCountryId() : 0));
    picture.SetFrameCount(4);
    picture.SetFrame(0);
    picture.SetPalette(qz::GetPalette("shield palette.bmp"));
  };
  shield(*controllerShield_, province->controller);
  shield(*ownerShield_, province->owner);
  controllerShield_->SetPosition(x + 24, y + 19);
  ownerShield_->SetPosition(x + 172, y + 19);
  PaintFigures(*province);
}

// --- drawing and input ------------------------------------------------------------------------

int CForeignProvinceWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  const CProvince* province = SelectedProvince();
  if (hidden || x < 0 || !province) return 0;
  const i32 goodsIndex = province->goods ? static_cast<i32>(province->goods->index) : 0;
  goods_->SetPosition(x + 16, y + 258);
  goods_->SetFrame(std::clamp(goodsIndex, 0, 18));
  goods_->Draw(argument);
  back_->Draw(argument);
  controllerShield_->SetPosition(x + 24, y + 19);
  ownerShield_->SetPosition(x + 172, y + 19);
  controllerShield_->Draw(argument);
  ownerShield_->Draw(argument);
  const std::string header = UpperCased(province->city ? province->city->GetName() : province->GetName());
  if (CBitmapFont* bold = BoldFont(); bold && GetScreenImage()) {
    bold->DrawTextCentredShadow(header, x + 112, y + 21, GetScreenImage(), LabelColour());
  }
  return 0;
}

void CForeignProvinceWindow::PlaceButtons(const CProvince& province) {
  const i32 row = y + 319;
  const bool destroy = ui_.CanDestroyTradingPost(province.provinceId);
  CInterfaceButton* button = ui_.GetButton(kDestroyPostButton);
  if (destroy && button) {
    button->SetPosition(x + 158 - button->GetWidth() / 2, row);
    back_->SetPosition(x + 66 - back_->GetWidth() / 2, row);
    return;
  }
  ui_.Buttons().HideButton(kDestroyPostButton);
  back_->SetPosition(x + 112 - back_->GetWidth() / 2, row);
}

int CForeignProvinceWindow::HandleEvent(CQZEvent& event) {
  const CProvince* province = SelectedProvince();
  if (!province) return CInfoWindow::HandleEvent(event);
  PlaceButtons(*province);
  int answer = back_->HandleEvent(event);
  if (back_->clicked) {
    back_->SetUp();
    ui_.ShowWindow(kWindowEmpty);
    return answer == kNotConsumed ? kConsumed : answer;
  }
  if (answer == kNotConsumed) answer = goods_->HandleEvent(event);
  if (goods_->IsDown()) {
    goods_->SetUp();
    ui_.ShowWindow(kWindowTradeGood);
    return kConsumed;
  }
  const u32 type = event.GetType();
  // Opening again repaints the month's figures.
  if (type == CQZEVT_TIMER_MONTH || type == CQZEVT_REFRESHWINDOWS) ui_.ShowWindow(kWindowForeignProvince);
  i32 px = 0, py = 0;
  if (type == CQZEVT_MOUSELBUP && EventPoint(event, px, py)) {
    if (religion_->HitTest(px, py)) {
      ui_.ShowWindow(kWindowReligion);
      return kConsumed;
    }
    // No centre of trade: the icon takes no click.
    if (cot_->HitTest(px, py) && province->cot) {
      const CMapPoint centre = GetProvinceCentre(static_cast<i32>(province->cot->GetProvinceId()));
      SetMapScroll(centre.x, centre.y);
      SetMapDirty();
      return kConsumed;
    }
  }
  if (answer != kNotConsumed) return answer;
  return CInfoWindow::HandleEvent(event);
}

void CForeignProvinceWindow::OnButton(i32 id) {
  if (id != kDestroyPostButton) {
    CInfoWindow::OnButton(id);
    return;
  }
  RequestDestroyTradingPost(SelectedProvinceId());
  ui_.ShowWindow(kWindowEmpty);
}

// --- tooltips ----------------------------------------------------------------------------------

const char* CForeignProvinceWindow::BandInstant(const CProvince& province, i32 dy) {
  const CCountry& player = ui_;
  if (Between(dy, 60, 74)) return KeyText("HPPOPI1");
  if (Between(dy, 102, 118)) return KeyText("HPFORTI1");
  if (Between(dy, 74, 88)) return Keep(FormatKey("HPREVOLT", {province.GetName()}));
  if (Between(dy, 88, 102)) return KeyText("HPWMANPW_I");
  if (Between(dy, 116, 131)) return KeyText("HPSUPPLY_IRO");
  if (Between(dy, 130, 144)) return Keep(province.GetAttritionText(&player, false));
  if (Between(dy, 205, 258)) return Keep(BuildIncomeText(province));
  if (Between(dy, 258, 320)) return Keep(BuildTradeShareText(province));
  return nullptr;
}

const char* CForeignProvinceWindow::BandDelayed(const CProvince& province, i32 dy) {
  const CCountry& player = ui_;
  if (Between(dy, 60, 74)) return province.city ? Keep(KeyText("HPPOPI2") + BuildPopulationGrowthText(province)) : nullptr;
  if (Between(dy, 74, 88)) return Keep(ComputeRevoltRisk(province));
  if (Between(dy, 88, 102)) return nullptr;
  if (Between(dy, 102, 117)) return KeyText("HPFORTI2");
  if (Between(dy, 116, 131)) return Keep(province.GetSupplyText(&player));
  if (Between(dy, 205, 258)) return Keep(BuildDelayedIncomeText(province));
  if (Between(dy, 258, 320)) return Keep(GetTradeShareRolloverText());
  return nullptr;
}

const char* CForeignProvinceWindow::OnRolloverInstant(i32 px, i32 py) {
  const CProvince* province = SelectedProvince();
  if (!province) return nullptr;
  if (controllerShield_->HitTest(px, py)) return Keep(FormatKey("HPCONI1", {CountryName(province->controller)}));
  if (ownerShield_->HitTest(px, py)) return Keep(FormatKey("HPOWNI1", {CountryName(province->owner)}));
  if (goods_->HitTest(px, py) && province->goods) {
    return Keep(FormatKey("HPINFOABOUT", {KeyText(province->goods->GetKey())}));
  }
  if (level_->HitTest(px, py)) return Keep(FormatKey("HPTAXINFO", {province->GetName()}));
  if (cot_->HitTest(px, py)) return Keep(FormatKey("HPCOTINFO", {province->GetName()}));
  if (religion_->HitTest(px, py)) {
    return Keep(FormatKey("HPREL_IRO", {ReligionText(static_cast<u32>(std::clamp(province->GetReligion(), 0, 7)))}));
  }
  const i32 dx = px - x;
  if (!(dx > 66 && dx < GetWidth())) return nullptr;
  return BandInstant(*province, py - y);
}

const char* CForeignProvinceWindow::OnRolloverDelayed(i32 px, i32 py) {
  const CProvince* province = SelectedProvince();
  if (!province) return nullptr;
  if (controllerShield_->HitTest(px, py)) return KeyText("HPCONI2");
  if (ownerShield_->HitTest(px, py)) return KeyText("HPOWNI2");
  if (religion_->HitTest(px, py)) return KeyText("HPREL_DRO");
  const i32 dx = px - x;
  if (!(dx > 66 && dx < GetWidth())) return nullptr;
  return BandDelayed(*province, py - y);
}

}  // namespace qz
