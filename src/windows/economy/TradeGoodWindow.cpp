#include "windows/economy/TradeGoodWindow.h"

#include <algorithm>
#include <cmath>

#include "core/events/EventTypes.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/province/MapModes.h"
#include "core/objects/IdSpace.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/TradeGoods.h"
#include "world/view/ProvinceDraw.h"

namespace qz {
namespace {

constexpr const char* kResourceBackground = "gfx\\interface\\iw_Resource.bmp";
constexpr const char* kGoodsStrip = "gfx\\interface\\piw\\buildings\\resource.bmp";
constexpr const char* kGoodsPalette = "resource.bmp";
constexpr const char* kNameFont = "gfx\\fonts\\garamond24bold.bmp";
constexpr i32 kGoodsFrames = 19;
constexpr u32 kIncomeGold = 4;
// The good's picture stands below its name (the large letters reach down to
// about 45), above the rows.
constexpr i32 kPictureY = 64;

i32 GoodsTruncated(f64 value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<i32>(std::clamp(std::trunc(value), -2.0e9, 2.0e9));
}

std::string Percent(f64 fraction) { return FormatText("%d\\%c", {GoodsTruncated(fraction * 100.0), '%'}); }

}  // namespace

const char* PriceLevelKey(u32 basicPrice) {
  if (basicPrice > 15) return "RW_I_PRICE_VH";
  if (basicPrice > 10) return "RW_I_PRICE_H";
  if (basicPrice > 5) return "RW_I_PRICE_M";
  return "RW_I_PRICE_L";
}

u32 LeadingProducer(u32 goodsIndex) {
  u32 leader = 0;
  f32 best = 0.0f;
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    const CCountry* country = GetCountry(id);
    if (!country || goodsIndex >= country->goodsProduction.size()) continue;
    const f32 produced = country->goodsProduction[goodsIndex];
    if (produced > best) {
      best = produced;
      leader = id;
    }
  }
  return leader;
}

CTradeGoodWindow::CTradeGoodWindow(CMainInterface& owner) : CInfoWindow(&owner, kResourceBackground), ui_(owner) {
  back_ = std::make_unique<CButton>(KeyText("RWBACK"), BoldFont(), 0);
  picture_ = std::make_unique<CSurfaceImage>(kGoodsStrip);
  picture_->SetPosition(-1000, -1000);
}

CTradeGoodWindow::~CTradeGoodWindow() = default;

const CGoods* CTradeGoodWindow::Shown() const { return shownIndex_ >= 0 ? GoodsTable().Get(shownIndex_) : nullptr; }

const CGoods* CTradeGoodWindow::SubjectGood() {
  if (const CProvince* selected = SelectedProvince(); selected && selected->goods) return selected->goods;
  // No province selected: the capital's good, which the map then shows
  // selected.
  if (SelectedProvinceId() != 0) return nullptr;
  const u32 capital = ui_.capital > 0 ? static_cast<u32>(ui_.capital) : 0;
  const CProvince* home = ProvinceById(capital);
  if (!home || !home->goods) return nullptr;
  SelectProvince(capital);
  return home->goods;
}

void CTradeGoodWindow::OnOpen() {
  back_->SetPosition(x + 112 - back_->GetWidth() / 2, y + 319);
  if (!RebuildGoodPage()) {
    // Nothing to show: the map leaves the goods mode first, so that the
    // empty window does not lead straight back here.
    if (CurrentMapMode().mode == kMapModeTradeGoods) RecolorProvinces(ui_.GetCountryId(), kMapModePolitical);
    ui_.ShowWindow(kWindowEmpty);
    return;
  }
  ui_.PushMapMode();
  pushed_ = true;
  RecolorProvinces(ui_.GetCountryId(), kMapModeTradeGoods);
  ui_.UpdateProvinceShading();
}

void CTradeGoodWindow::OnClose() {
  if (!pushed_) return;
  pushed_ = false;
  ui_.PopMapMode();
}

bool CTradeGoodWindow::RebuildGoodPage() {
  const CGoods* good = SubjectGood();
  if (!good) return false;
  shownIndex_ = static_cast<i32>(good->index);
  ui_.SetWindowCaption(KeyText("HEAD_RES"), KeyText(good->GetKey()));
  LoadFramed(*picture_, kGoodsStrip, kGoodsFrames, kGoodsPalette);
  picture_->SetFrame(std::clamp(static_cast<i32>(good->index), 0, kGoodsFrames - 1));
  picture_->SetPosition(x + 112 - picture_->GetWidth() / 2, y + kPictureY - picture_->GetHeight() / 2);
  Load(kResourceBackground);
  rowValues_.clear();
  if (!MakePrivateImage() || !GetImage()) return true;
  PaintPage(*good);
  return true;
}

void CTradeGoodWindow::Row(i32 py, const char* label, const std::string& value) {
  rowValues_.push_back(value);
  CBitmapFont* font = RegularFont();
  if (!font) return;
  font->DrawTextShadow(KeyText(label), 26, py, GetImage(), RgbTo16(255, 189, 0));
  font->DrawTextRightShadow(value, 194, py, GetImage(), 0xFFFF);
}

void CTradeGoodWindow::PaintPage(const CGoods& g) {
  CImage* image = GetImage();
  if (CBitmapFont* large = CFontCache::GetFont(kNameFont)) {
    large->DrawTextCentredShadow(UpperCased(KeyText(g.GetKey())), 112, 19, image, RgbTo16(255, 189, 0));
  }
  const bool gold = g.index == kGoldGoodsIndex;
  const std::string na = KeyText("RW_NA");
  auto market = [&](const std::string& value) { return gold ? na : value; };
  const u32 i = g.index;
  const f32 produced = i < ui_.goodsProduction.size() ? ui_.goodsProduction[i] : 0.0f;
  const f32 traded = i < ui_.tradedGoods.size() ? ui_.tradedGoods[i] : 0.0f;
  const f64 pe = ui_.GetProductionEfficiency();
  const f64 te = ui_.GetTradeEfficiency();
  Row(90, "RWBASIC", market(FormatText("%d$", {g.basePrice})));
  Row(104, "RWSUPPLY", market(Percent(g.supply)));
  Row(118, "RWDEMAND", market(Percent(g.demand)));
  Row(132, "RWCURRENT", market(FormatText("%.2f$", {g.price})));
  Row(180, "RWOURP", FormatKey("RWUNITS", {GoodsTruncated(produced * 100.0)}));
  Row(194, "RWPE", Percent(pe));
  const f64 goldIncome = ui_.ledger ? ui_.ledger->LastMonthIncome()[kIncomeGold] * 12.0 : 0.0;
  Row(208, "RWPINC", FormatText("%.1f$", {gold ? goldIncome : g.price * produced * pe}));
  const u32 leader = LeadingProducer(i);
  Row(222, "RWLEADING", leader ? CountryName(GetCountry(leader)) : KeyText("RWNONE"));
  Row(269, "RWOURT", market(FormatKey("RWUNITS", {GoodsTruncated(traded * 100.0)})));
  Row(283, "RWTE", market(Percent(te)));
  Row(297, "RWTINC", market(FormatText("%.1f$", {traded * te * g.price})));
  if (CBitmapFont* bold = BoldFont()) {
    bold->DrawTextCentredShadow(KeyText("RWPROD"), 112, 166, image, 0xFFFF);
    bold->DrawTextCentredShadow(KeyText("RWTRADE"), 112, 254, image, 0xFFFF);
  }
}

int CTradeGoodWindow::OnMapClick(i32 px, i32 py) {
  const CMapPoint at = ScreenToMap(px, py);
  const u32 id = ProvinceAt(at.x, at.y);
  const CProvince* province = ProvinceById(id);
  // The sea, the unknown and the border lands answer nothing.
  if (!province || !province->IsLand() || !province->IsKnownBy(ui_.GetCountryId())) return kConsumed;
  SelectProvince(id);
  if (GoodsIconHit(*province, px, py)) {
    RecolorProvinces(ui_.GetCountryId(), kMapModeTradeGoods);
    RebuildGoodPage();
    return kConsumed;
  }
  // Closing this window puts back the map mode it found; the province
  // window then shows the income map.
  ui_.ShowWindow(kWindowForeignProvince);
  RecolorProvinces(ui_.GetCountryId(), kMapModeIncome);
  ui_.MarkShadingDue();
  return kConsumed;
}

int CTradeGoodWindow::HandleEvent(CQZEvent& event) {
  const int answer = back_->HandleEvent(event);
  if (back_->clicked) {
    back_->SetUp();
    ui_.ShowWindow(kWindowEmpty);
  }
  if (answer != kNotConsumed) return answer;
  const int mode = CurrentMapMode().mode;
  i32 px = 0, py = 0;
  if ((mode == kMapModeTradeGoods || mode == kMapModeIncome) && event.GetType() == CQZEVT_MOUSELBUP &&
      EventPoint(event, px, py) && !ui_.IsOverInterface(px, py)) {
    return OnMapClick(px, py);
  }
  return CInfoWindow::HandleEvent(event);
}

int CTradeGoodWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  back_->Draw(argument);
  picture_->Draw(argument);
  picture_->SetPosition(x + 112 - picture_->GetWidth() / 2, y + kPictureY - picture_->GetHeight() / 2);
  return 0;
}

const char* CTradeGoodWindow::OnRolloverInstant(i32 px, i32 py) {
  const CGoods* g = Shown();
  if (!g || px - x >= GetWidth()) return nullptr;
  if (picture_->HitTest(px, py)) return g->description.c_str();
  const i32 dy = py - y;
  if (dy < 90) return nullptr;
  const char* name = KeyText(g->GetKey());
  if (g->index == kGoldGoodsIndex && dy <= 318) return KeyText("RW_I_GOLD");
  const i32 pe = GoodsTruncated(ui_.GetProductionEfficiency() * 100.0);
  const i32 te = GoodsTruncated(ui_.GetTradeEfficiency() * 100.0);
  if (dy <= 103) rollover_ = FormatKey("RW_I_BASICPRICE", {name, KeyText(PriceLevelKey(g->basePrice))});
  else if (dy <= 117) rollover_ = FormatKey("RW_I_SUPPLY", {name});
  else if (dy <= 131) return g->demandText.c_str();
  else if (dy <= 159) return KeyText("RW_I_MAIN");
  else if (dy <= 165) return nullptr;
  else if (dy <= 193) rollover_ = FormatKey("RW_I_PROD", {name});
  else if (dy <= 207) rollover_ = FormatKey("RW_I_INFRA", {pe});
  else if (dy <= 221) rollover_ = FormatKey("RW_I_OURPI", {name});
  else if (dy <= 235) rollover_ = FormatKey("RW_I_LEADER", {name});
  else if (dy <= 253) return nullptr;
  else if (dy <= 282) return KeyText("RW_I_OTRADE");
  else if (dy <= 296) rollover_ = FormatKey("RW_I_TRADE", {te});
  else if (dy <= 310) rollover_ = FormatKey("RW_I_OURTI", {name});
  else return nullptr;
  return rollover_.c_str();
}

const char* CTradeGoodWindow::OnRolloverDelayed(i32 px, i32 py) {
  const CGoods* g = Shown();
  if (!g || px - x >= GetWidth()) return nullptr;
  const i32 dy = py - y;
  if (dy < 90) return nullptr;
  if (g->index == kGoldGoodsIndex && dy <= 318) return KeyText("RW_D_GOLD");
  if (dy <= 103) return nullptr;
  if (dy <= 117) {
    rollover_ = FormatKey("RW_D_SUPPLY", {g->producingCities, KeyText(g->GetKey())});
    return rollover_.c_str();
  }
  if (dy <= 165) return nullptr;
  if (dy <= 193) return KeyText("RW_D_PROD");
  if (dy <= 207) return KeyText("RW_D_INFRA");
  if (dy <= 221) return KeyText("RW_D_OURPI");
  if (dy <= 235) return KeyText("RW_D_LEADER");
  if (dy <= 253) return nullptr;
  if (dy <= 282) return KeyText("RW_D_OTRADE");
  if (dy <= 296) return KeyText("RW_D_TRADE");
  if (dy <= 310) return KeyText("RW_D_OURTI");
  return nullptr;
}

}  // namespace qz
