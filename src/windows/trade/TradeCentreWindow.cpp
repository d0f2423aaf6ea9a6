#include "windows/trade/TradeCentreWindow.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/MapModes.h"
#include "country/province/ProvinceEconomy.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/UiHooks.h"
#include "windows/WindowSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"

namespace qz {
namespace {

constexpr const char* kCentreBackground = "gfx\\interface\\iw_cot.bmp";
constexpr const char* kLargeFont = "gfx\\fonts\\garamond20bold.bmp";
constexpr i32 kBackKey = 14;
constexpr i32 kShieldWidth = 20;
constexpr i32 kLadderLeft = 82;
constexpr i32 kMonopolyX = 160;
constexpr i32 kPendingX = 198;
constexpr i32 kMaxPendingPictures = 6;
constexpr std::size_t kListLines = 20;
constexpr i32 kSelectSound = 0;
// Shield rows of levels 1 to 5, and the pictures of levels 1 to 6.
constexpr std::array<i32, 6> kShieldRows = {270, 228, 186, 145, 102, 53};
constexpr std::array<i32, 6> kPictureRows = {266, 225, 179, 137, 95, 47};
// Where the pictures of the merchants under way stand, the first lowest.
constexpr std::array<i32, 6> kPendingRows = {273, 231, 189, 147, 106, 56};

i32 Whole(double value) { return static_cast<i32>(std::trunc(std::clamp(value, -1.0e9, 1.0e9))); }

i32 Level(const CCOTMerchant& record) { return Whole(record.level); }

bool HasTrade(const CCountry& country, i32 level) {
  return country.technology && country.technology->HasTradeLevel(level);
}

const char* GoodsName(const CProvince& province) { return province.goods ? KeyText(province.goods->GetKey()) : ""; }

}  // namespace

i32 LadderShieldRow(i32 level) { return kShieldRows[static_cast<std::size_t>(std::clamp(level, 1, 6) - 1)]; }
i32 LadderPictureRow(i32 level) { return kPictureRows[static_cast<std::size_t>(std::clamp(level, 1, 6) - 1)]; }
i32 LadderSpacing(i32 countries) { return countries > 5 ? 92 / countries : 20; }
f32 TradeShare(f32 own, f32 total) { return total > 0.0f ? own * 100.0f / total : 0.0f; }

const CCentreOfTrade* CentreOfProvince(u32 province) {
  return IsMapProvince(province) ? GetProvince(province).cot : nullptr;
}

u32 CentreLocation(u32 province) {
  const CCentreOfTrade* centre = CentreOfProvince(province);
  return centre ? centre->GetProvinceId() : 0;
}

std::string CentreProvinceList(const CCentreOfTrade& centre) {
  struct Line {
    i32 value;
    u32 id;
  };
  std::vector<Line> lines;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.cot == &centre) lines.push_back({Whole(static_cast<double>(GetTradeValue(p)) * 12.0), id});
  }
  const std::size_t shown = std::min(lines.size(), kListLines);
  std::partial_sort(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(shown), lines.end(),
                    [](const Line& a, const Line& b) { return a.value > b.value || (a.value == b.value && a.id < b.id); });
  std::string text;
  for (std::size_t i = 0; i < shown; ++i) {
    const CProvince& p = GetProvince(lines[i].id);
    text += FormatText("%d$ %s (%s)\n", {lines[i].value, p.GetName(), GoodsName(p)});
  }
  return text;
}

CTradeCentreWindow::CTradeCentreWindow(CMainInterface& owner) : CInfoWindow(&owner, kCentreBackground), ui_(owner) {
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    levels_[i] = std::make_unique<CSurfaceImage>("gfx\\interface\\cotlevel" + std::to_string(i + 1) + ".bmp");
    levels_[i]->SetPosition(-1000, -1000);
  }
  back_ = std::make_unique<CButton>(KeyText("COTIWBACK"), BoldFont(), 0);
  back_->key = kBackKey;
  send_ = std::make_unique<CButton>(KeyText("COTIWSEND"), BoldFont(), 0);
  merchant_ = std::make_unique<CSurfaceImage>("gfx\\interface\\merchant.bmp");
  switch_ = std::make_unique<CPictureButton>("gfx\\settings\\btn_radio.bmp", 0, -1);
  // A switch: it stays down until clicked again, and takes a click anywhere
  // in its square.
  switch_->autoRelease = 0;
  switch_->solidHit = 1;
  for (CSurfaceImage* widget : {static_cast<CSurfaceImage*>(back_.get()), static_cast<CSurfaceImage*>(send_.get()),
                                static_cast<CSurfaceImage*>(switch_.get())}) {
    widget->SetPosition(-1000, -1000);
  }
}

CTradeCentreWindow::~CTradeCentreWindow() = default;

bool CTradeCentreWindow::IsOpen(i32 id) const { return ui_.GetOpenWindowId() == id; }

u32 CTradeCentreWindow::ProvinceUnder(i32 px, i32 py) {
  const CMapPoint at = ScreenToMap(px, py);
  return ProvinceAt(at.x, at.y);
}

const CCentreOfTrade* CTradeCentreWindow::Shown() const { return CentreOfProvince(shown_); }

const CCOTMerchant* CTradeCentreWindow::OwnRecord() const {
  const CCentreOfTrade* centre = Shown();
  return centre ? centre->Merchant(ui_.GetCountryId()) : nullptr;
}

const CProvince* CTradeCentreWindow::ShownProvinceRecord() const { return ProvinceById(shown_); }

// A centre whose province has no owner refuses nobody.
bool CTradeCentreWindow::OwnerRefuses(u32 country) const {
  const CProvince* province = ShownProvinceRecord();
  const CCountry* owner = province ? province->owner : nullptr;
  return owner && owner->relations && owner->relations->RefusesTradeWith(country);
}

const char* CTradeCentreWindow::Keep(std::string text) {
  rollover_ = std::move(text);
  return rollover_.c_str();
}

// --- opening and painting ----------------------------------------------------------------

void CTradeCentreWindow::PlaceWidgets() {
  back_->SetPosition(x + 66 - back_->GetWidth() / 2, y + 319);
  send_->SetPosition(x + 158 - send_->GetWidth() / 2, y + 319);
  for (i32 level = 1; level <= 6; ++level) LevelPicture(level).SetPosition(x + 14, y + LadderPictureRow(level));
  switch_->SetPosition(x + 20, y + 305);
}

void CTradeCentreWindow::OnOpen() {
  ui_.PushMapMode();
  switch_->SetUp();
  if (ui_.autoMerchants) switch_->SetDown();
  RecolorProvinces(ui_.GetCountryId(), kMapModeCentresOfTrade);
  ui_.UpdateProvinceShading();
  PlaceWidgets();
  u32 province = ui_.selectedTradeCentre;
  if (!CentreOfProvince(province)) {
    province = ui_.capital > 0 ? static_cast<u32>(ui_.capital) : 0;
    ui_.selectedTradeCentre = province;
  }
  if (!CentreOfProvince(province)) {
    ui_.ShowWindow(kWindowEmpty);
    return;
  }
  ShowCentreOfTrade(province);
}

void CTradeCentreWindow::OnClose() { ui_.PopMapMode(); }

void CTradeCentreWindow::Stamp(CSurfaceImage& picture, i32 px, i32 py) {
  CImageBase* screen = picture.GetTarget();
  const i32 sx = picture.x;
  const i32 sy = picture.y;
  picture.SetTarget(GetImage());
  picture.SetPosition(px, py);
  picture.Draw(0);
  picture.SetTarget(screen);
  picture.SetPosition(sx, sy);
}

void CTradeCentreWindow::ShowCentreOfTrade(u32 province) {
  const CCentreOfTrade* centre = CentreOfProvince(province);
  if (!centre) return;
  hits_.clear();
  shown_ = centre->GetProvinceId();
  pendingPictures_ = 0;
  Load(kCentreBackground);
  if (!MakePrivateImage() || !GetImage()) return;
  const CCOTMerchant* own = centre->Merchant(ui_.GetCountryId());
  if (own) PaintPending(*own);
  const CProvince* seat = ShownProvinceRecord();
  if (!seat) return;
  ui_.SetWindowCaption(seat->GetName(), KeyText("HEAD_COT"));
  total_ = centre->value;
  share_ = TradeShare(own ? static_cast<f32>(Whole(own->value)) : 0.0f, total_);
  PaintHeading(*seat, own);
  PaintLadder(*centre);
}

void CTradeCentreWindow::PaintPending(const CCOTMerchant& own) {
  const i32 count = std::min(static_cast<i32>(own.arrivals.size()), kMaxPendingPictures);
  for (i32 i = 0; i < count; ++i) Stamp(*merchant_, kPendingX, kPendingRows[static_cast<std::size_t>(i)]);
  pendingPictures_ = count;
}

void CTradeCentreWindow::PaintHeading(const CProvince& province, const CCOTMerchant* own) {
  auto* target = GetImage();
  if (!target) return;
  const u16 white = ValueColour();
  const u16 gold = LabelColour();
  const i32 value = own ? Whole(own->value) : 0;
  if (CBitmapFont* large = CFontCache::GetFont(kLargeFont)) {
    large->DrawTextCentredShadow(province.GetName(), 80, 15, target, white);
    large->DrawTextRightShadow(FormatText("%d", {Whole(total_)}), 176, 15, target, white);
  }
  if (CBitmapFont* bold = BoldFont()) {
    bold->DrawTextCentredShadow(CountryName(province.owner), 80, 31, target, gold);
    bold->DrawTextCentredShadow(FormatText("(%d$)", {value}), 176, 30, target, gold);
  }
}

void CTradeCentreWindow::PaintLadder(const CCentreOfTrade& centre) {
  for (i32 level = 1; level <= 6; ++level) {
    std::vector<u32> countries;
    for (u32 id = 0; id < CCentreOfTrade::kCountrySlots; ++id) {
      const CCOTMerchant* record = centre.Merchant(id);
      if (record && Level(*record) == level) countries.push_back(id);
    }
    const i32 spacing = LadderSpacing(static_cast<i32>(countries.size()));
    i32 left = kLadderLeft;
    for (const u32 id : countries) {
      CSurfaceImage shield(GetSmallShieldFileName(id));
      shield.SetFrameCount(4);
      shield.SetFrame(OwnerRefuses(id) ? 3 : 0);
      shield.SetPalette(qz::GetPalette("shield palette.bmp"));
      const i32 sx = level == 6 ? kMonopolyX : left;
      const i32 sy = LadderShieldRow(level);
      Stamp(shield, sx, sy);
      hits_.push_back({x + sx, y + sy, x + sx + kShieldWidth, y + sy + shield.GetHeight(), id});
      left += spacing;
    }
  }
}

// --- drawing and input ---------------------------------------------------------------------

int CTradeCentreWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  for (auto& level : levels_) level->Draw(argument);
  if (!IsOpen(kWindowTradeCentre)) return 0;
  back_->Draw(argument);
  send_->Draw(argument);
  switch_->Draw(argument);
  CBitmapFont* font = RegularFont();
  if (CImage* screen = GetScreenImage(); font && screen) {
    font->DrawTextShadow(KeyText("COT_AUTO"), x + 40, y + 305, screen, LabelColour());
  }
  return 0;
}

int CTradeCentreWindow::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (IsOpen(kWindowTradeCentre)) {
    PlaceWidgets();
    int answer = back_->HandleEvent(event);
    if (back_->clicked) {
      back_->SetUp();
      ui_.ShowWindow(kWindowEmpty);
      return kConsumed;
    }
    if (answer == kNotConsumed) answer = switch_->HandleEvent(event);
    ui_.autoMerchants = switch_->IsDown() ? 1 : 0;
    if (answer != kNotConsumed) return answer;
    send_->Enable();
    if (!ui_.CanSendMerchant(shown_)) send_->Disable();
    answer = send_->HandleEvent(event);
    if (send_->clicked) {
      send_->SetUp();
      ui_.SendMerchant(shown_);
    }
    if (answer != kNotConsumed) return answer;
    i32 px = 0, py = 0;
    if (type == CQZEVT_MOUSELBUP && EventPoint(event, px, py) && !ui_.IsOverInterface(px, py)) {
      const u32 province = ProvinceUnder(px, py);
      if (CentreOfProvince(province)) {
        PlayUiEffect(kSelectSound);
        ShowCentreOfTrade(province);
        return kConsumed;
      }
    }
  }
  if (type == CQZEVT_REFRESHWINDOWS) ShowCentreOfTrade(shown_);
  return CInfoWindow::HandleEvent(event);
}

// --- tooltips ----------------------------------------------------------------------------

const char* CTradeCentreWindow::SendRefusalKey() const {
  const CCOTMerchant* own = OwnRecord();
  const CProvince* province = ShownProvinceRecord();
  const CCentreOfTrade* centre = Shown();
  if (!province || !centre) return nullptr;
  if (!province->IsKnownBy(ui_.GetCountryId())) return "COTIWSENDERR8_I";
  if (!HasTrade(ui_, 1)) return "COTIWSENDERR4_I";
  if (own && own->level > 4.0f && !HasTrade(ui_, 3)) return "COTIWSENDERR5_I";
  if (own && own->level > 5.0f && centre->merchantTotal < 7) return "COTIWSENDERR6_I";
  if (ui_.merchants < 1.0f) return "COTIWSENDERR1_I";
  if (OwnerRefuses(ui_.GetCountryId())) return "COTIWSENDERR2_I";
  if (ui_.GetMerchantCost(shown_) > ui_.treasury) return "COTIWSENDERR3_I";
  if (own && own->arrivals.size() > 5) return "COTIWSENDERR7_I";
  return nullptr;
}

const char* CTradeCentreWindow::SendInstant() const {
  const CProvince* province = ShownProvinceRecord();
  if (!province) return nullptr;
  const i32 cost = Whole(ui_.GetMerchantCost(shown_));
  auto keep = [this](std::string text) {
    rollover_ = std::move(text);
    return rollover_.c_str();
  };
  if (!send_->disabled) return keep(FormatKey("COTIWSENDOK_I", {province->GetName(), cost}));
  const char* key = SendRefusalKey();
  if (!key) return nullptr;
  const std::string_view reason(key);
  if (reason == "COTIWSENDERR8_I") return keep(FormatKey(reason, {province->GetName()}));
  if (reason == "COTIWSENDERR2_I") return keep(FormatKey(reason, {CountryName(province->owner)}));
  if (reason == "COTIWSENDERR3_I") return keep(FormatKey(reason, {cost}));
  return KeyText(reason);
}

const CShieldHit* CTradeCentreWindow::HitAt(i32 px, i32 py) const {
  const CCentreOfTrade* centre = Shown();
  if (!centre) return nullptr;
  for (const CShieldHit& hit : hits_) {
    const bool inside = px > hit.left && px < hit.right && py > hit.top && py < hit.bottom;
    if (inside && centre->Merchant(hit.country)) return &hit;
  }
  return nullptr;
}

const char* CTradeCentreWindow::ShieldInstant(i32 px, i32 py) {
  const CShieldHit* hit = HitAt(px, py);
  if (!hit) return nullptr;
  const CCOTMerchant& record = *Shown()->Merchant(hit->country);
  const char* name = CountryName(GetCountry(hit->country));
  std::string text = record.level >= 6.0f ? KeyText("COTIWMONOPOLYD")
                                          : FormatKey("COTIWSHIELD_D", {name, Level(record), Whole(record.value)});
  if (OwnerRefuses(hit->country)) {
    const CProvince* province = ShownProvinceRecord();
    text += FormatKey("COTIW_REFUSED", {CountryName(province ? province->owner : nullptr)});
  }
  return Keep(std::move(text));
}

const char* CTradeCentreWindow::BandInstant(i32 dx, i32 dy) {
  const CProvince* province = ShownProvinceRecord();
  if (!province || !(dy > 15 && dy < 42 && dx < GetWidth())) return nullptr;
  const CCOTMerchant* own = OwnRecord();
  if (dx < 155) return Keep(FormatKey("COTIWCENTER_I", {province->GetName(), CountryName(province->owner)}));
  if (dy < 31) return Keep(FormatKey("COTIWNUMBERS_I", {Whole(total_), own ? static_cast<double>(own->value) : 0.0}));
  return Keep(FormatKey("COTIWINC_I", {own ? Whole(own->value) : 0, province->GetName()}));
}

const char* CTradeCentreWindow::OnRolloverInstant(i32 px, i32 py) {
  if (!Shown()) return nullptr;
  if (send_->HitTest(px, py)) {
    if (const char* text = SendInstant()) return text;
  }
  for (i32 level = 1; level <= 6; ++level) {
    if (!LevelPicture(level).HitTest(px, py)) continue;
    return level == 6 ? KeyText("COTIWROLLOVER2") : Keep(FormatKey("COTIWROLLOVER", {level}));
  }
  if (const char* text = ShieldInstant(px, py)) return text;
  return BandInstant(px - x, py - y);
}

const char* CTradeCentreWindow::ShieldDelayed(i32 px, i32 py) {
  const CShieldHit* hit = HitAt(px, py);
  if (!hit) return nullptr;
  const CCentreOfTrade& centre = *Shown();
  const CCOTMerchant& record = *centre.Merchant(hit->country);
  const CCountry* country = GetCountry(hit->country);
  const char* name = CountryName(country);
  const i32 level = Level(record) == 6 ? 26 - static_cast<i32>(centre.merchantTotal) : Level(record);
  const i32 efficiency = country ? Whole(country->GetTradeEfficiency() * 100.0) : 0;
  return Keep(FormatKey("COTIW_DRO", {Whole(total_), level, name, efficiency, name,
                                      static_cast<double>(record.value), name}));
}

const char* CTradeCentreWindow::BandDelayed(i32 dx, i32 dy) {
  const CProvince* province = ShownProvinceRecord();
  if (!province) return nullptr;
  if (dy > 5 && dy < 31 && dx > 155 && dx < GetWidth()) return Keep(CentreProvinceList(*Shown()));
  if (!(dy > 15 && dy < 42 && dx < GetWidth())) return nullptr;
  if (dx < 155) return Keep(FormatKey("COTIWCENTER_D", {province->GetName(), CountryName(province->owner)}));
  if (dy < 31) return Keep(FormatKey("COTIWNUMBERS_D", {Whole(total_), Whole(share_)}));
  return KeyText("COTIWINC_D");
}

const char* CTradeCentreWindow::OnRolloverDelayed(i32 px, i32 py) {
  if (!Shown()) return nullptr;
  if (send_->HitTest(px, py)) {
    if (!send_->disabled) return KeyText("COTIWSENDOK_D");
    if (ui_.merchants < 1.0f) return KeyText("COTIWSENDERR1_D");
    if (OwnerRefuses(ui_.GetCountryId())) return KeyText("COTIWSENDERR2_D");
  }
  if (const char* text = ShieldDelayed(px, py)) return text;
  return BandDelayed(px - x, py - y);
}

}  // namespace qz
