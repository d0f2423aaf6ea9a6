/*
 * Lets the player pick a province on the map and send a colonist or a trader to it. The field
 * target_ steers everything: while it is 0 the province under the pointer is previewed, and once
 * SetTarget has set it the send buttons take events and are drawn, and the tooltips answer.
 * HandleEvent places the widgets, brings the buttons up to date with the country's checks and only
 * then acts on clicks, so the tooltips can read each button's disabled flag for their reasons.
 * Draw chooses between the bare placement panel and the full panel, which is built from the
 * current values. OnOpen pushes a map mode that OnClose pops, so the two must stay paired.
 */
#include "windows/colonists/ColonistWindow.h"

#include <algorithm>
#include <cmath>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/input/Input.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/province/MapModes.h"
#include "military/servers/NativesServer.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteLibrary.h"
#include "platform/sprites/SpriteSet.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"
#include "world/settlements/Settlement.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

constexpr const char* kColonistBackground = "gfx\\interface\\iw_Colonist.bmp";
constexpr const char* kNameFont = "gfx\\fonts\\garamond24bold.bmp";
constexpr i32 kBackKey = 14;
constexpr u32 kGoldIndex = 2;
constexpr i32 kGoldPrice = 21;
// The middle of the settlement box.
constexpr i32 kSettlementMiddleX = 44;
constexpr i32 kSettlementMiddleY = 66;
constexpr int kLeft = 0;
constexpr int kCentred = 1;
constexpr int kRight = 2;

// Cuts toward zero, so 12.9 gives 12 and -0.5 gives 0. The clamp comes first because converting a
// double outside the i32 range is undefined behaviour.
i32 Whole(double value) { return static_cast<i32>(std::trunc(std::clamp(value, -1.0e9, 1.0e9))); }

// The window's gold is a shade redder than the other windows' labels.
u16 Gold() { return RgbTo16(255, 192, 0); }
u16 Grey() { return RgbTo16(128, 128, 128); }

// Stops at the first neighbour the country owns. Ids that are no map province are passed over
// before GetProvince is asked, and owners are compared by the country object's address, not by its
// id.
bool HasOwnedNeighbour(const CCountry& country, const CProvince& province) {
  const CProvinceNeighbours& neighbours = province.Neighbours();
  for (int i = 0; i < neighbours.GetCount(); ++i) {
    const u32 id = neighbours.At(i).provinceId;
    if (IsMapProvince(id) && GetProvince(id).owner == &country) return true;
  }
  return false;
}

}  // namespace

u16 ChanceColour(i32 chance, u16 column) {
  if (chance <= 20) return RgbTo16(224, 0, 0);
  if (chance <= 60) return column;
  return RgbTo16(0, 224, 0);
}

// An offset of 1 year, 2 months and 20 days gives 14.
i32 JourneyMonths(const CGameDate& offset) { return offset.year * 12 + offset.month; }

// The replacement price of 21 lies above the last limit of 19, so gold answers CWVHIGH whatever
// its price is. The limits are inclusive: 6 is still CWLOW and 7 is CWMEDIUM.
const char* GoodsValueKey(i32 price, u32 goodsIndex) {
  const i32 p = goodsIndex == kGoldIndex ? kGoldPrice : price;
  if (p <= 2) return "CWVLOW";
  if (p <= 6) return "CWLOW";
  if (p <= 14) return "CWMEDIUM";
  if (p <= 19) return "CWHIGH";
  return "CWVHIGH";
}

// The steps are two wide up to 6 and single after that, so 5 and 6 share a word while 7 and 8 each
// have their own. Zero and negative values give CWNNONE, and 9 or more gives CWNEHIGH.
const char* NativeToleranceKey(i32 tolerance) {
  if (tolerance <= 0) return "CWNNONE";
  if (tolerance <= 2) return "CWNVLOW";
  if (tolerance <= 4) return "CWNLOW";
  if (tolerance <= 6) return "CWNMEDIUM";
  if (tolerance == 7) return "CWNHIGH";
  if (tolerance == 8) return "CWNVHIGH";
  return "CWNEHIGH";
}

// Classes not listed, negative ones included, get frame 5, the last of the six frames the
// constructor sets for this picture.
i32 NativeFrame(i32 terrainClass) {
  switch (terrainClass) {
    case 0: case 1: return 3;
    case 2: return 4;
    case 3: return 2;
    case 4: case 5: case 8: return 0;
    case 6: case 7: return 1;
    default: return 5;
  }
}

// Makes the buttons and the fixed pictures once. The settlement and camp pictures are not made
// here: ShowLook creates them when a draw first needs them.
CColonistWindow::CColonistWindow(CMainInterface& owner) : CInfoWindow(&owner, kColonistBackground), ui_(owner) {
  back_ = std::make_unique<CButton>(KeyText("COWBACK"), BoldFont(), 0);
  back_->key = kBackKey;
  religion_ = std::make_unique<CSurfaceImage>("gfx\\interface\\religions.bmp");
  religion_->SetFrameCount(8);
  goods_ = std::make_unique<CSurfaceImage>("gfx\\interface\\piw\\buildings\\resource.bmp");
  goods_->SetPalette(qz::GetPalette("resource.bmp"));
  goods_->SetFrameCount(19);
  goods_->solidHit = 1;
  native_ = std::make_unique<CSurfaceImage>("gfx\\interface\\piw\\buildings\\native.bmp");
  native_->SetPalette(qz::GetPalette("piw.bmp"));
  native_->SetFrameCount(6);
  native_->solidHit = 1;
  sendColonist_ = std::make_unique<CButton>(KeyText("COWSENDOL"), BoldFont(), 0);
  sendTrader_ = std::make_unique<CButton>(KeyText("COWSENDTRA"), BoldFont(), 0);
  // The list needs one common pointer type, so the buttons are cast to their base class.
  for (CSurfaceImage* widget : {static_cast<CSurfaceImage*>(back_.get()), religion_.get(), goods_.get(), native_.get(),
                                static_cast<CSurfaceImage*>(sendColonist_.get()),
                                static_cast<CSurfaceImage*>(sendTrader_.get())}) {
    // Parked far off the screen, so nothing can be seen or hit before PlaceWidgets gives the real
    // positions.
    widget->SetPosition(-1000, -1000);
  }
}

CColonistWindow::~CColonistWindow() = default;

// The tooltip methods return bare pointers, so a text built on the spot needs an owner. It lives
// in rollover_ only until the next Keep, which makes the earlier pointer invalid.
const char* CColonistWindow::Keep(std::string text) {
  rollover_ = std::move(text);
  return rollover_.c_str();
}

void CColonistWindow::OnOpen() {
  // Each opening starts as a preview again, without the province picked last time.
  target_ = 0;
  ui_.PushMapMode();
  RecolorProvinces(ui_.GetCountryId(), kMapModeColonisation);
  ui_.MarkShadingDue();
  PlaceWidgets();
}

void CColonistWindow::OnClose() { ui_.PopMapMode(); }

// Offsets are taken from the window's corner, so the widgets follow it when it moves. The buttons
// are centred on 112, 66 and 158 by taking off half their width: a BACK button 100 wide starts at
// x + 62.
void CColonistWindow::PlaceWidgets() {
  back_->SetPosition(x + 112 - back_->GetWidth() / 2, y + 319);
  sendTrader_->SetPosition(x + 66 - sendTrader_->GetWidth() / 2, y + 298);
  sendColonist_->SetPosition(x + 158 - sendColonist_->GetWidth() / 2, y + 298);
  religion_->SetPosition(x + 74, y + 163);
  native_->SetPosition(x + 24, y + 161);
  goods_->SetPosition(x + 24, y + 238);
}

u32 CColonistWindow::ShownProvince() const {
  if (target_ != 0) return target_;
  const CInputPoint& mouse = GetMousePosition();
  // Only the horizontal position is tested, so a pointer above or below the window but left of its
  // right edge also gives 0.
  if (mouse.x < x + GetWidth()) return 0;
  const CMapPoint at = ScreenToMap(mouse.x, mouse.y);
  return ProvinceAt(at.x, at.y);
}

bool CColonistWindow::SetTarget(u32 province) {
  // These checks only decide whether a province may be picked. CanSendColonist and CanSendTrader
  // are asked separately in HandleEvent, so a picked province can still have both buttons
  // disabled.
  if (!ui_.CanTargetColonist(province) && !ui_.CanTargetTrader(province)) return false;
  target_ = province;
  return true;
}

// Decides only whether the trader's column is drawn in grey; the button follows CanSendTrader
// instead. A missing technology object counts as the level not being reached.
bool CColonistWindow::TraderColumnEnabled(const CProvince& province) const {
  return !province.city && ui_.technology && ui_.technology->HasTradeLevel(2);
}

// --- input ----------------------------------------------------------------------------------

int CColonistWindow::HandleEvent(CQZEvent& event) {
  // Done before any button sees the event, so that hits are tested against the window's present
  // position.
  PlaceWidgets();
  int answer = back_->HandleEvent(event);
  if (back_->clicked) {
    // The button is raised before another window is shown, so it is not left pressed for the next
    // opening.
    back_->SetUp();
    ui_.ShowWindow(kWindowEmpty);
    return kConsumed;
  }
  if (target_ != 0) {
    // Both are enabled first and then disabled where the check fails, so a button recovers by
    // itself once the country can afford the journey again.
    sendColonist_->Enable();
    sendTrader_->Enable();
    if (!ui_.CanSendColonist(target_)) sendColonist_->Disable();
    if (!ui_.CanSendTrader(target_)) sendTrader_->Disable();
    // Comes after the enabling, so the buttons are brought up to date even when BACK has taken the
    // event.
    if (answer != kNotConsumed) return answer;
    // One copy serves both the sending and lastColonistTarget, so the two agree whatever the calls
    // between do to target_.
    const u32 target = target_;
    answer = sendColonist_->HandleEvent(event);
    if (sendColonist_->clicked) {
      sendColonist_->SetUp();
      ui_.SendColonist(target);
      ui_.lastColonistTarget = target;
      ui_.ShowWindow(kWindowEmpty);
      return kConsumed;
    }
    // The trader button sees the event only when the colonist button left it alone.
    if (answer == kNotConsumed) answer = sendTrader_->HandleEvent(event);
    if (sendTrader_->clicked) {
      sendTrader_->SetUp();
      ui_.SendTrader(target);
      ui_.lastColonistTarget = target;
      ui_.ShowWindow(kWindowEmpty);
      return kConsumed;
    }
  }
  if (answer != kNotConsumed) return answer;
  i32 px = 0, py = 0;
  // A left release right of the window is a pick on the map. It is consumed even when SetTarget
  // refuses the province, and the earlier target then stays.
  if (event.GetType() == CQZEVT_MOUSELBUP && EventPoint(event, px, py) && px >= x + GetWidth()) {
    const CMapPoint at = ScreenToMap(px, py);
    SetTarget(ProvinceAt(at.x, at.y));
    return kConsumed;
  }
  return CInfoWindow::HandleEvent(event);
}

// --- drawing --------------------------------------------------------------------------------

void CColonistWindow::Text(const std::string& text, i32 px, i32 py, u16 colour, int align, bool bold) {
  // The meaning of px depends on align: the text's left edge, its middle or its right edge,
  // measured from the window's left. Without a font or a screen nothing is drawn.
  CBitmapFont* font = bold ? BoldFont() : RegularFont();
  CImage* screen = GetScreenImage();
  if (!font || !screen) return;
  if (align == kCentred) font->DrawTextCentredShadow(text, x + px, y + py, screen, colour);
  else if (align == kRight) font->DrawTextRightShadow(text, x + px, y + py, screen, colour);
  else font->DrawTextShadow(text, x + px, y + py, screen, colour);
}

int CColonistWindow::Draw(u32 argument) {
  if (hidden || x < 0) return 0;
  PlaceWidgets();
  const u32 shown = ShownProvince();
  const CProvince* province = ProvinceById(shown);
  ui_.SetWindowCaption(province ? province->GetName() : "", KeyText("HEAD_COLP"));
  // The province is tested before the checks are asked. A picked target that no longer allows
  // either journey also falls back to the panel, and the send buttons then go undrawn.
  panelOnly_ = !province || !(ui_.CanTargetColonist(shown) || ui_.CanTargetTrader(shown));
  if (panelOnly_) {
    if (placement) {
      placement->SetPosition(x, y);
      placement->Draw(argument);
    }
    back_->Draw(argument);
    return 0;
  }
  // The base window goes first, since the texts and pictures are laid over it.
  CInfoWindow::Draw(argument);
  DrawPanel(*province);
  if (target_ != 0) {
    sendTrader_->Draw(argument);
    sendColonist_->Draw(argument);
  }
  back_->Draw(argument);
  return 0;
}

void CColonistWindow::DrawPanel(const CProvince& province) {
  const u16 gold = Gold();
  Text(KeyText("CWSENDC"), 112, 11, gold, kCentred);
  // The name has a font of its own; if that cannot be had, only the name is left out and the rest
  // of the panel is still drawn.
  if (CBitmapFont* font = CFontCache::GetFont(kNameFont); font && GetScreenImage()) {
    font->DrawTextCentredShadow(province.GetName(), x + 112, y + 25, GetScreenImage(), ValueColour());
  }
  Text(FormatKey("CWMAXTAX", {province.tax}), 76, 55, gold, kLeft);
  DrawSettlement(province);
  Text(KeyText("CWTIME"), 28, 110, gold, kLeft);
  Text(KeyText("CWCHANCE"), 28, 125, gold, kLeft);
  Text(KeyText("CWCOST"), 28, 140, gold, kLeft);
  Text(KeyText("CWTRADER"), 136, 92, gold, kCentred);
  Text(KeyText("CWCOLONIST"), 178, 92, gold, kCentred);
  const u32 id = province.provinceId;
  // The values follow the order of Column's fields: centre, journey, cost, chance, enabled. Costs
  // lose their fraction here, while the tooltips compare the full cost with the treasury.
  DrawSendColumn({136, ui_.GetTraderArrivalDate(id), Whole(ui_.GetTradingPostCost(id)), ui_.GetTradingPostChance(id),
                  TraderColumnEnabled(province)},
                 traderChance_, traderColumn_);
  DrawSendColumn({178, ui_.GetColonistArrivalDate(id), Whole(ui_.GetColonistCost(id)), ui_.GetColonisationChance(id),
                  true},
                 colonistChance_, colonistColumn_);
  DrawNatives(province);
  DrawGoods(province);
}

// The first match wins in the order city, trading post, natives, nothing, so a city with natives
// around it shows as a city. The sprite pointers are borrowed from the province for this draw
// only.
void CColonistWindow::DrawSettlement(const CProvince& province) {
  std::string line;
  const CSprite* sprite = nullptr;
  const CSprite* camp = nullptr;
  if (province.city) {
    line = FormatKey("CWCITY", {Whole(province.city->GetPopulation())});
    if (const CSpriteSet* set = province.city->GetMapSprite()) sprite = &set->GetSprite();
  } else if (province.tradingPost) {
    line = FormatKey("CWTP", {Whole(province.tradingPost->GetLevel())});
    if (const CSpriteSet* set = province.tradingPost->GetMapSprite()) sprite = &set->GetSprite();
  } else if (province.natives > 0) {
    line = KeyText("CWNATIVEVILL");
    sprite = &province.nativesIcon.GetSprite();
    // A band stands before its camp, as on the map.
    if (!province.nativesCamp.IsHidden() && FindSpriteLook(province.nativesCamp.GetKeys())) {
      camp = &province.nativesCamp.GetSprite();
    }
  } else {
    line = KeyText("CWNOSET");
  }
  Text(line, 76, 67, Gold(), kLeft);
  // A settlement without a map sprite uses the empty picture too, so settlement_ is set by the
  // time it is placed below.
  const std::string file = sprite ? sprite->GetFileName() : std::string("gfx\\empty.bmp");
  ShowLook(settlement_, settlementFile_, file, sprite);
  i32 middle = y + kSettlementMiddleY;
  if (camp) {
    ShowLook(camp_, campFile_, camp->GetFileName(), camp);
    // The pair together stands on the box's middle: the camp a quarter of
    // its height up, the band half its height below the camp.
    const i32 campMiddle = middle - camp_->GetHeight() / 4;
    // With a camp 40 high, the box's middle at 66 puts the camp's middle at 56, so it spans 36 to
    // 76 and the band is centred on 76. The camp is drawn first so that the band covers it.
    camp_->SetPosition(x + kSettlementMiddleX - camp_->GetWidth() / 2, campMiddle - camp_->GetHeight() / 2);
    camp_->Draw(0);
    middle = campMiddle + camp_->GetHeight() / 2;
  } else {
    // Clearing the name makes CampFile() report no camp, and makes ShowLook build the picture
    // afresh when a camp appears again.
    campFile_.clear();
  }
  settlement_->SetPosition(x + kSettlementMiddleX - settlement_->GetWidth() / 2, middle - settlement_->GetHeight() / 2);
  settlement_->Draw(0);
}

// The picture of a look in the settlement box, made again only when the
// look's file changes; its frames, frame and palette as the look's.
void CColonistWindow::ShowLook(std::unique_ptr<CSurfaceImage>& picture, std::string& shownFile, const std::string& file,
                               const CSprite* look) {
  if (!picture || shownFile != file) {
    picture = std::make_unique<CSurfaceImage>(file);
    shownFile = file;
  }
  // Without a look the picture keeps the frames and palette it was made with.
  if (!look) return;
  // A look with a frame count of zero is treated as a single frame. The frame is set at each draw,
  // so a kept picture still follows the look's current one.
  picture->SetFrameCount(std::max<i32>(look->frameCount, 1));
  picture->SetFrame(look->currentFrame);
  if (look->GetPalette()) picture->SetPalette(look->GetPalette());
}

// The chance colour is worked out from gold first and then overwritten when the column is
// disabled, so a chance of 70 shows grey there and not green. Both colours go back to the members
// that the header's getters read.
void CColonistWindow::DrawSendColumn(const Column& column, u16& chanceColour, u16& columnColour) {
  columnColour = Gold();
  chanceColour = ChanceColour(column.chance, columnColour);
  if (!column.enabled) {
    columnColour = Grey();
    chanceColour = columnColour;
  }
  Text(FormatText("%d", {JourneyMonths(column.journey)}), column.centre, 110, columnColour, kCentred);
  Text(FormatText("%d\\%c", {column.chance, '%'}), column.centre, 125, chanceColour, kCentred);
  Text(FormatText("%d $", {column.cost}), column.centre, 140, columnColour, kCentred);
}

void CColonistWindow::DrawNatives(const CProvince& province) {
  const u16 gold = Gold();
  Text(KeyText("CWNATIVE"), 130, 174, gold, kCentred, true);
  Text(KeyText("CWNATIVESTR"), 24, 198, gold, kLeft);
  Text(KeyText("CWNATIVETOL"), 24, 212, gold, kLeft);
  // Natives are counted in hundreds, so a value of 15 is shown as 1500.
  Text(FormatText("%d", {province.natives * 100}), 192, 198, ValueColour(), kRight);
  Text(KeyText(NativeToleranceKey(province.tolerance)), 192, 212, ValueColour(), kRight);
  // Kept within the eight frames set in the constructor.
  religion_->SetFrame(std::clamp(province.GetReligion(), 0, 7));
  religion_->Draw(0);
  native_->SetFrame(NativeFrame(ProvinceTypeClass(province.provinceId)));
  native_->Draw(0);
}

void CColonistWindow::DrawGoods(const CProvince& province) {
  const CGoods* goods = province.goods;
  // Limited to the nineteen frames of the goods picture. A province without goods shows frame 0
  // and empty texts.
  goods_->SetFrame(goods ? std::clamp(static_cast<i32>(goods->index), 0, 18) : 0);
  goods_->Draw(0);
  const u16 gold = Gold();
  Text(goods ? UpperCased(KeyText(goods->GetKey())) : std::string(), 136, 238, gold, kCentred, true);
  Text(KeyText("CWPRO"), 136, 259, gold, kCentred);
  // The price is cut to a whole number before it is graded, so 6.9 counts as 6 and gives CWLOW.
  goodsValue_ = goods ? KeyText(GoodsValueKey(Whole(goods->price), goods->index)) : "";
  Text(goodsValue_, 136, 276, gold, kCentred);
}

// --- tooltips -------------------------------------------------------------------------------

// The colonists' reason speaks only of a stock run into debt (below zero):
// a stock between 0 and 1 disables the button without it, and the next
// reasons are asked.
const char* CColonistWindow::ColonistInstant(const CProvince& province) {
  const u32 id = province.provinceId;
  // An enabled button is described by what stands in the province: nothing, a trading post or a
  // city.
  if (!sendColonist_->disabled) {
    if (!province.HasSettlement()) return Keep(FormatKey("CCWEMPTY", {province.GetName()}));
    if (!province.city) return KeyText("CCWTP");
    return Keep(FormatKey("CCWEXPAND", {province.GetName()}));
  }
  if (ui_.colonists < 0.0f) return KeyText("CCWCOLONISTS");
  if (ui_.GetColonistCost(id) > ui_.treasury) return KeyText("CCWCOLONISTSMONEY");
  // An inland province needs a neighbour that the player owns. When no reason holds, null lets
  // OnRolloverInstant try the other widgets.
  if (!province.IsCoastal() && !HasOwnedNeighbour(ui_, province)) return KeyText("CCWCOASTAL");
  return nullptr;
}

const char* CColonistWindow::TraderInstant(const CProvince& province) {
  if (!sendTrader_->disabled) {
    return Keep(FormatKey(province.HasSettlement() ? "CCWEXPANDTP" : "CCWEMPTYTP", {province.GetName()}));
  }
  // The first reason that holds is the one given, so a missing trade level hides a city, a high
  // post or an empty treasury behind it.
  if (!ui_.technology || !ui_.technology->HasTradeLevel(2)) return KeyText("CCWTPLEVEL");
  if (province.city) return KeyText("CCWCITY");
  // The limit is exclusive: a level of exactly 5 does not count as too high.
  if (province.tradingPost && province.tradingPost->GetLevel() > 5.0f) return KeyText("CCWTPMAXXX");
  if (ui_.colonists < 0.0f) return KeyText("CCWCOLONISTS");
  if (ui_.GetTradingPostCost(province.provinceId) > ui_.treasury) return KeyText("CCWTPMONEY");
  return nullptr;
}

const char* CColonistWindow::OnRolloverInstant(i32 px, i32 py) {
  const CProvince* province = ProvinceById(target_);
  // In preview no widget has a tooltip, not even the goods and natives pictures.
  if (!province) return nullptr;
  if (sendColonist_->HitTest(px, py)) {
    if (const char* text = ColonistInstant(*province)) return text;
  }
  // Unlike the colonist button, this one ends the search even when it has no text to give.
  if (sendTrader_->HitTest(px, py)) return TraderInstant(*province);
  if (goods_->HitTest(px, py) && province->goods) {
    const CGoods& goods = *province->goods;
    return Keep(FormatKey("CCWROLLGOOD", {static_cast<i32>(goods.basePrice), Whole(goods.supply * 100.0), '%',
                                          Whole(goods.demand * 100.0), '%', static_cast<double>(goods.price)}));
  }
  if (native_->HitTest(px, py)) return KeyText("CCWNATIVEROLLER");
  return nullptr;
}

// Only enabled buttons have a second text; a disabled one keeps just its reason from the instant
// tooltip.
const char* CColonistWindow::OnRolloverDelayed(i32 px, i32 py) {
  const CProvince* province = ProvinceById(target_);
  if (!province) return nullptr;
  if (sendColonist_->HitTest(px, py) && !sendColonist_->disabled) {
    return KeyText(province->city ? "CCWEXPAND2" : "CCWEMPTY2");
  }
  if (sendTrader_->HitTest(px, py) && !sendTrader_->disabled) {
    return KeyText(province->city ? "CCWEXPANDTP2" : "CCWEMPTYTP2");
  }
  return nullptr;
}

}  // namespace qz
