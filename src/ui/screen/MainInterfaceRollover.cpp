// The tooltip of the game screen: every frame it learns what lies under the
// mouse (a top-bar read-out, a button, the minimap, the open window, a
// pop-up, a unit, a centre of trade or a province) and says it in two texts,
// the instant line and the delayed one that shows once the mouse has rested.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Router.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/input/Input.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Relations.h"
#include "country/object/CountryPredicates.h"
#include "country/rulers/CountryReligion.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/MapModes.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/fonts/TextRecorder.h"
#include "platform/fonts/TextWrap.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/RolloverSource.h"
#include "ui/toolkit/WindowFrame.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/rules/Mecenat.h"
#include "world/settlements/City.h"
#include "world/view/MapModeState.h"
#include "world/view/ProvinceDraw.h"
#include "world/view/Minimap.h"

namespace qz {
namespace {

constexpr u32 kFirstBorderProvince = 1473;
constexpr u32 kDelayTicks = 50;
constexpr i32 kBoxMaxWidth = 220;
constexpr i32 kBoxMaxHeight = 590;
constexpr i32 kBoxEdge = 8;
// The box's width beyond its widest line.
constexpr i32 kBoxPadding = 23;
constexpr i32 kTipShieldFrames = 4;
constexpr u32 kMapFlagPorts = 0x80;
constexpr const char* kTooltipFont = "gfx\\fonts\\garamond14.bmp";

std::string TipText(const char* key) { return TextDB().GetText(key); }

// A figure shown whole, rounded up.
i32 Up(f32 value) { return static_cast<i32>(std::ceil(value)); }

// The top bar's read-outs: an icon with its figure, across the bar.
enum class BarItem { kFlag, kSoldier, kColonist, kDiplomat, kMerchant, kTreasury };
struct BarPlace {
  BarItem item;
  i32 left;
  i32 right;
};
constexpr BarPlace kBarPlaces[] = {
    {BarItem::kMerchant, 244, 292}, {BarItem::kColonist, 296, 370}, {BarItem::kDiplomat, 374, 440},
    {BarItem::kFlag, 604, 640},     {BarItem::kSoldier, 644, 708},  {BarItem::kTreasury, 712, 766},
};
constexpr i32 kBarTop = 4;
constexpr i32 kBarBottom = 36;
constexpr i32 kBarLeft = 232;
constexpr i32 kBarRight = 792;

const char* NativesLevelKey(i32 aggressiveness) {
  if (aggressiveness <= 0) return "CWNNONE";
  if (aggressiveness <= 2) return "CWNVLOW";
  if (aggressiveness <= 4) return "CWNLOW";
  if (aggressiveness <= 6) return "CWNMEDIUM";
  if (aggressiveness == 7) return "CWNHIGH";
  if (aggressiveness == 8) return "CWNVHIGH";
  return "CWNEHIGH";
}

std::string LeaderLine(const CUnit& unit) {
  if (unit.Leaders().empty() || !unit.Leaders().front()) return {};
  return FormatText("\n(%s)", {unit.Leaders().front()->GetName()});
}

// The widest line of a text.
i32 TextWidth(CBitmapFont& font, const std::string& text) {
  i32 widest = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, font.GetTextWidth(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
  return widest;
}

i32 RoundUpTo8(i32 size) { return (size + 7) / 8 * 8; }

i32 TextHeight(const CBitmapFont& font, const std::string& text) {
  return static_cast<i32>(std::count(text.begin(), text.end(), '\n') + 1) * font.GetCellHeight();
}

}  // namespace

std::string CMainInterface::UnknownLandText(u32 province, int mapMode) {
  if (province >= kFirstBorderProvince) return TipText("BORDER");
  return mapMode == kMapModeTradeGoods ? std::string() : TipText("TERRAINCOGNITA");
}

void CMainInterface::UpdateRollover() {
  const CInputPoint& mouse = GetMousePosition();
  UpdateRolloverAt(mouse.x, mouse.y);
}

void CMainInterface::UpdateRolloverAt(i32 x, i32 y) {
  const MapHit hit = HitTestMap(x, y);
  (void)hit;
  instantText_.clear();
  delayedText_.clear();
  shieldCountry_ = 0;
  HighlightPort(0);
  if (YearReportBookOpen()) {
    const YearReportSlots& book = GetYearReportSlots();
    if (const char* text = book.rolloverText ? book.rolloverText(x, y) : nullptr) instantText_ = text;
    if (const char* text = book.delayedRolloverText ? book.delayedRolloverText(x, y) : nullptr) delayedText_ = text;
    return;
  }
  if (x >= kBarLeft && x < kBarRight && y >= kBarTop && y < kBarBottom) {
    TopBarRollover(x, y);
    return;
  }
  const CSidebar* sidebar = GetSidebar();
  const auto optionsMenu = GetRouterHooks().optionsMenu;
  if (optionsMenu && optionsMenu()) return;
  if (IsContextMenuOpen() || (sidebar && sidebar->IsCoveredByDialog(x, y))) return;
  if (const i32 id = sidebar ? sidebar->ButtonAt(x, y) : -1; id >= 0) {
    if (const CInterfaceButton* button = GetButton(id)) {
      instantText_ = FormatText(button->upperText.data(), {button->value});
      delayedText_ = FormatText(button->lowerText.data(), {button->value});
    }
    return;
  }
  if (const CMinimap* minimap = GetMinimap(); minimap && minimap->ContainsPoint(x, y)) {
    delayedText_ = TipText("MINIMAP_DRO");
    return;
  }
  if (PointOverInterface(x, y)) {
    if (CInfoWindow* open = GetWindow(openWindow_)) {
      if (const char* text = open->OnRolloverInstant(x, y)) instantText_ = text;
      if (const char* text = open->OnRolloverDelayed(x, y)) delayedText_ = text;
    }
    return;
  }
  if (PopupRollover(x, y)) return;
  MapRollover(x, y);
}

// A travelling figure stands over the land it crosses: its journey is told
// before the land. Its body stands about ten map pixels above its feet.
bool CMainInterface::FigureRollover(i32 x, i32 y) {
  constexpr i32 kFigureBody = 10;
  if (mecenats.GetCount() == 0) return false;
  const CMapPoint at = ScreenToMap(x, y);
  std::string figure = MecenatRolloverAt(mecenats, {at.x, at.y + kFigureBody}, kFigureBody);
  if (figure.empty()) return false;
  instantText_ = std::move(figure);
  return true;
}

// The pop-ups under the point, the newest last, then the map overlays; the
// map beneath says nothing once one of them has spoken, nor while a pop-up
// stands over it: an open offer is read, not the province behind it.
bool CMainInterface::PopupRollover(i32 x, i32 y) {
  const auto ask = [&](const CDrawableGroup* group) {
    if (!group) return;
    for (const CListCell* cell = group->GetFirst(); cell; cell = cell->next) {
      if (cell->removed) continue;
      const auto* source = dynamic_cast<const CRolloverSource*>(static_cast<const CNamedObject*>(cell->value));
      if (const char* text = source ? source->RolloverTextAt(x, y) : nullptr) instantText_ = text;
    }
  };
  ask(popups_.get());
  ask(mapOverlays_.get());
  return !instantText_.empty() || PopupCovers(x, y);
}

bool CMainInterface::PopupCovers(i32 x, i32 y) const {
  if (!popups_) return false;
  for (const CListCell* cell = popups_->GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const auto* source = dynamic_cast<const CRolloverSource*>(static_cast<const CNamedObject*>(cell->value));
    if (source && source->CoversPoint(x, y)) return true;
  }
  return false;
}

void CMainInterface::HighlightPort(u32 province) {
  if (IsMapProvince(highlightedPort_)) {
    if (CCityPortSprite* port = GetProvince(highlightedPort_).port) port->highlight = 0;
  }
  highlightedPort_ = 0;
  if (!IsMapProvince(province)) return;
  CCityPortSprite* port = GetProvince(province).port;
  if (!port) return;
  port->highlight = 1;
  highlightedPort_ = province;
}

bool CMainInterface::TopBarRollover(i32 x, i32) {
  for (const BarPlace& place : kBarPlaces) {
    if (x < place.left || x >= place.right) continue;
    switch (place.item) {
      case BarItem::kFlag: {
        const i32 stability = static_cast<i32>(GetStability());
        instantText_ = FormatText(TipText("BAR_FLAG_I"), {stability < 0 ? '-' : '+', std::abs(stability)});
        delayedText_ = TipText("BAR_FLAG_D");
        break;
      }
      case BarItem::kSoldier:
        instantText_ =
            FormatText(TipText("BAR_SOLDIER_I"), {static_cast<i32>(manpower), static_cast<i32>(manpowerIncome * 2)});
        delayedText_ = FormatText(TipText("BAR_SOLDIER_D"), {static_cast<i32>(manpowerIncome)});
        break;
      case BarItem::kColonist:
        instantText_ = FormatText(TipText("BAR_COLONIST_I"),
                                  {static_cast<i32>(colonists), static_cast<i32>(GetYearlyColonists())});
        delayedText_ = GetYearlyColonistsText();
        break;
      case BarItem::kDiplomat:
        instantText_ = FormatText(TipText("BAR_DIPLOMAT_I"),
                                  {static_cast<i32>(diplomats), static_cast<i32>(GetYearlyDiplomats())});
        delayedText_ = GetYearlyDiplomatsText();
        break;
      case BarItem::kMerchant:
        instantText_ = FormatText(TipText("BAR_MERCHANT_I"),
                                  {static_cast<i32>(merchants), static_cast<i32>(GetYearlyMerchants())});
        delayedText_ = GetYearlyMerchantsText();
        break;
      case BarItem::kTreasury: {
        const f32 balance = ledger ? ledger->LastMonthIncomeTotal() - ledger->LastMonthExpenseTotal() : 0.0f;
        instantText_ = FormatText(TipText("BAR_TREASURY_I"), {static_cast<i32>(treasury), static_cast<i32>(balance)});
        delayedText_ = TipText("BAR_TREASURY_D");
        break;
      }
    }
    return true;
  }
  if (const CInterfaceButton* pause = GetButton(kPauseButtonId); pause && x >= pause->x &&
                                                                  x < pause->x + pause->GetWidth()) {
    instantText_ = pause->upperText.data();
    delayedText_ = pause->lowerText.data();
    return true;
  }
  return false;
}

void CMainInterface::MapRollover(i32 x, i32 y) {
  const MapHit hit = HitTestMap(x, y);
  const u32 province = provinceUnderCursor_;
  if (FigureRollover(x, y)) return;
  struct {
    int mode;
    u32 flags;
  } const mode{CurrentMapMode().mode, MapModeState().flags};
  switch (hit) {
    case MapHit::kNothing:
    case MapHit::kUndiscovered:
      seaZoneName_.clear();
      instantText_ = UnknownLandText(province, mode.mode);
      return;
    case MapHit::kOwnUnit:
    case MapHit::kOwnUnitSprite:
    case MapHit::kCargo:
    case MapHit::kOtherUnit:
    case MapHit::kOtherUnitSprite: UnitRollover(hit); return;
    case MapHit::kOwnTradingPost:
    case MapHit::kOwnCity:
    case MapHit::kOwnTown:
    case MapHit::kNoOwner:
    case MapHit::kForeignLand: LandRollover(x, y); return;
    case MapHit::kPort:
      if ((mode.flags & kMapFlagPorts) && IsMapProvince(province)) {
        if (GetProvince(province).GetOwner() == this) HighlightPort(province);
        instantText_ = FormatText("%s %s", {GetProvince(province).GetName(), TipText("RPPORT")});
      }
      return;
    case MapHit::kSeaZone:
      if ((mode.mode == 0 || mode.mode == 1) && IsMapProvince(province)) {
        seaZoneName_ = GetProvince(province).GetName();
        instantText_ = seaZoneName_;
      }
      return;
    case MapHit::kTradeCentre:
    case MapHit::kTradeCentreOwner: {
      const u32 flag = hit == MapHit::kTradeCentre ? kMapFlagTradeCentres : kMapFlagCentreOwners;
      if (!(mode.flags & flag) || !IsMapProvince(province)) return;
      const CProvince& p = GetProvince(province);
      if (hit == MapHit::kTradeCentre && !p.HasCentreOfTrade()) return;
      instantText_ = FormatText(TipText(hit == MapHit::kTradeCentre ? "RPCOT" : "RPCLICKCOT"), {p.GetName()});
      if (p.owner) SetShield(p.owner->GetCountryId());
      return;
    }
    case MapHit::kCapital: {
      if (!IsMapProvince(province) || !GetProvince(province).owner) return;
      const CCountry& owner = *GetProvince(province).owner;
      const i32 stability = static_cast<i32>(owner.GetStability());
      instantText_ = FormatText(TipText("RPSTABILITYICON_I"), {owner.GetName(), stability});
      delayedText_ = TipText("RPSTABILITYICON_D");
      return;
    }
    case MapHit::kConstruction: instantText_ = ConstructionTextAt(province, x, y); return;
  }
}

// Work under way in the province under the point, else the first that a
// land-reachable neighbour has there: the hit test finds both.
std::string CMainInterface::ConstructionTextAt(u32 province, i32 x, i32 y) const {
  if (!IsMapProvince(province)) return {};
  const CProvince& p = GetProvince(province);
  if (const char* text = p.constructions.GetTextAt(x, y)) return text;
  const CProvinceNeighbours& list = p.Neighbours();
  for (int i = 0; i < p.GetLandNeighbourCount() && i < list.GetCount(); ++i) {
    const u32 n = list.At(i).provinceId;
    if (!IsMapProvince(n)) continue;
    if (const char* text = GetProvince(n).constructions.GetTextAt(x, y)) return text;
  }
  return {};
}

void CMainInterface::UnitRollover(MapHit hit) {
  const CUnit* unit = UnitUnderCursor();
  if (!unit) return;
  const bool own = hit == MapHit::kOwnUnit || hit == MapHit::kOwnUnitSprite || hit == MapHit::kCargo;
  const auto* fleet = dynamic_cast<const CNavalUnit*>(unit);
  const auto* army = dynamic_cast<const CLandUnit*>(unit);
  if (own) {
    instantText_ = unit->GetName();
    if (fleet) {
      delayedText_ = FormatText("(%d/%d/%d)\n%d[%d]", {Up(fleet->warships), Up(fleet->galleys), Up(fleet->transports),
                                                        fleet->GetCargoRegiments(), fleet->GetCapacity()});
    } else if (army) {
      delayedText_ = FormatText("(%d/%d/%d)", {Up(army->infantry), Up(army->cavalry), Up(army->artillery)});
    }
    delayedText_ += LeaderLine(*unit);
    if (unit->GetOwner()) SetShield(unit->GetOwner()->GetCountryId());
    if (fleet) HighlightPort(unit->GetLocation());
    return;
  }
  // Another country's unit: the strength of all of its kind that stand
  // with it, ours too, and whose they are.
  f32 total = 0;
  std::vector<const CCountry*> owners;
  if (const CProvince* where = unit->GetLocationProvince()) {
    where->units->Each([&](CUnit* other) {
      if (!other || other->IsNaval() != unit->IsNaval()) return;
      if (const auto* f = dynamic_cast<const CNavalUnit*>(other)) total += f->warships + f->galleys + f->transports;
      if (const auto* a = dynamic_cast<const CLandUnit*>(other)) total += a->artillery + a->cavalry + a->infantry;
      if (other->GetOwner() && std::find(owners.begin(), owners.end(), other->GetOwner()) == owners.end()) {
        owners.push_back(other->GetOwner());
      }
    });
  }
  delayedText_ = FormatText(TipText(fleet ? "RPSHIP" : "RPMEN"), {static_cast<i32>(total)});
  delayedText_ += LeaderLine(*unit);
  for (const CCountry* owner : owners) {
    delayedText_ += '\n';
    delayedText_ += owner->GetName();
  }
}

void CMainInterface::LandRollover(i32 x, i32 y) {
  const u32 id = provinceUnderCursor_;
  if (!IsMapProvince(id)) return;
  const CProvince& p = GetProvince(id);
  switch (CurrentMapMode().mode) {
    case kMapModePolitical:
    case kMapModeDiplomacy:
    case kMapModeRelations: PoliticalRollover(p); return;
    case kMapModeTerrain: TerrainRollover(p, x, y); return;
    case kMapModeTradeGoods:
    case kMapModeIncome:
      if (!p.owner) return;
      if (GoodsIconHit(p, x, y)) {
        instantText_ = FormatText(TipText("RINFO"), {TipText(p.goods->GetKey())});
      } else {
        instantText_ = FormatText(TipText("RINFO"), {p.GetName()});
      }
      return;
    case kMapModeCentresOfTrade: TradeRollover(p); return;
    case kMapModeReligion: ReligionRollover(p); return;
    case kMapModeColonisation: ColonisationRollover(p); return;
    default: return;
  }
}

void CMainInterface::PoliticalRollover(const CProvince& p) {
  delayedText_ = p.GetName();
  if (!p.owner) return;
  instantText_ = p.owner->GetName();
  const std::string summary = GetRelationSummary(this, p.owner);
  if (!summary.empty()) delayedText_ += '\n' + summary;
}

void CMainInterface::TerrainRollover(const CProvince& p, i32 x, i32 y) {
  const CCountry* owner = p.owner;
  // A band's camp speaks for its people as its figure does.
  const bool onCamp = !p.nativesCamp.IsHidden() && p.nativesCamp.HitTest(x, y);
  if (p.natives > 0 && (p.nativesIcon.HitTest(x, y) || onCamp)) {
    const i32 level = static_cast<i32>(p.ferocity);
    instantText_ = FormatText(TipText("PIWNATIVE"), {p.natives * 100, TipText(NativesLevelKey(level)), level});
    return;
  }
  if (owner) {
    delayedText_ = GetSettlementHeading(p.provinceId) + '\n';
    if (p.controller && p.controller != owner) {
      delayedText_ += FormatText(TipText("ROWNCON"), {owner->GetName(), p.controller->GetName()});
    } else {
      delayedText_ += FormatText(TipText("ROWN"), {owner->GetName()});
    }
  }
  instantText_ = FormatText(TipText("RINFO"), {p.GetName()});
}

void CMainInterface::TradeRollover(const CProvince& p) {
  const CCountry* owner = p.owner;
  const bool refused = owner && owner->relations && owner->relations->RefusesTradeWith(GetCountryId());
  if (refused && p.HasCentreOfTrade()) instantText_ = FormatText(TipText("ROLLREFTRADE"), {owner->GetName()});
  const std::string goods = p.goods ? TipText(p.goods->GetKey()) : std::string();
  if (owner) delayedText_ = FormatText(TipText("RCOTTR"), {p.GetName(), goods});
  if (openWindow_ == kWindowTradeCentreCancel) {
    const i32 cost = static_cast<i32>(GetMerchantCost(p.provinceId));
    instantText_ =
        p.HasCentreOfTrade() ? FormatText(TipText("SNDMERCHANT"), {p.GetName(), cost}) : TipText("CANTSENDMER");
  } else if (p.HasCentreOfTrade()) {
    instantText_ = FormatText(TipText("RINFO"), {p.GetName()});
  }
}

void CMainInterface::ReligionRollover(const CProvince& p) {
  const CCountry* owner = p.owner;
  if (!owner) return;
  instantText_ = FormatText("%s: %s \n%s: %s", {owner->GetName(), ReligionText(owner->religion.stateReligion),
                                                p.GetName(), ReligionText(static_cast<u32>(p.religion))});
  delayedText_.clear();
  if (owner->IsEmperor()) delayedText_ = TipText("ROL_EMP");
  if (owner->IsImperialState()) delayedText_ += TipText("ROL_ELEC");
  if (p.IsImperialProvince()) delayedText_ += TipText("ROL_HRE");
}

void CMainInterface::ColonisationRollover(const CProvince& p) {
  const u32 id = p.provinceId;
  if (p.owner && p.owner != this) {
    instantText_ = FormatText(TipText("CANTSENDCOLONIST1"), {p.owner->GetName()});
  } else if (p.constructions.HasSettlementUnderway()) {
    instantText_ = TipText("CANTSENDCOLONIST3");
  } else if (treasury < GetColonistCost(id) && treasury < GetTradingPostCost(id)) {
    instantText_ = TipText("CANTSENDCOLONIST2");
  }
}

void CMainInterface::SetShield(u32 country) {
  shieldCountry_ = country;
  if (country == 0 || country == shieldSpriteCountry_) return;
  shieldSprite_ = std::make_unique<CSurfaceImage>(GetSmallShieldFileName(country));
  shieldSprite_->SetPalette(GetPalette("shield palette.bmp"));
  shieldSprite_->SetFrameCount(kTipShieldFrames);
  shieldSpriteCountry_ = country;
}

void CMainInterface::EnsureRolloverFrame(i32 width, i32 height) {
  const i32 w = width / 8 * 8 + 1;
  const i32 h = height / 8 * 8 + 1;
  // The frame fits its own tiles: the size asked for is what is compared.
  if (rolloverFrame_ && rolloverFrameSize_.x == w && rolloverFrameSize_.y == h) return;
  const CWindowFrame::Position at{0, 0};
  rolloverFrame_ = std::make_unique<CWindowFrame>(&at, w, h, 8);
  rolloverFrameSize_ = {w, h};
}

bool CMainInterface::RolloverDelayPassed() const {
  const CGameClock* clock = GameClock();
  const u32 now = clock ? clock->Ticks() : 0;
  return !delayedText_.empty() && now - InputState().lastMoveTick > kDelayTicks;
}

std::string CMainInterface::ShownRolloverText() const {
  std::string text = instantText_;
  if (!RolloverDelayPassed()) return text;
  if (!text.empty()) text += '\n';
  return text + delayedText_;
}

void CMainInterface::DrawRollover() {
  if (instantText_.empty() && delayedText_.empty()) return;
  CBitmapFont* font = CFontCache::GetFont(kTooltipFont);
  CImage* screen = GetScreenImage();
  if (!font || !screen) return;
  const bool delayed = RolloverDelayPassed();
  // A line wider than the widest box wraps inside it.
  const std::string instant = WrapToWidth(*font, instantText_, kBoxMaxWidth - kBoxPadding);
  const std::string late = delayed ? WrapToWidth(*font, delayedText_, kBoxMaxWidth - kBoxPadding) : std::string();
  std::string text = instant;
  if (!late.empty()) text += (text.empty() ? "" : "\n") + late;
  i32 width = TextWidth(*font, instant) + kBoxPadding;
  if (delayed) width = std::max(width, TextWidth(*font, late) + kBoxPadding);
  if (text.empty()) return;
  width = std::min(width, kBoxMaxWidth);
  // The frame is made at its height rounded down to 8: asked for a height
  // rounded up, it holds the last line (its width keeps room enough).
  const i32 height = std::min(RoundUpTo8(TextHeight(*font, text) + 10 + (delayed ? 4 : 0)), kBoxMaxHeight);
  const CInputPoint& mouse = GetMousePosition();
  i32 x = std::min(mouse.x + 16, GetScreenWidth() - kBoxEdge - width);
  i32 y = std::min(mouse.y + 20, GetScreenHeight() - kBoxEdge - height);
  x = std::max(0, x) & ~1;
  y = std::max(0, y);
  EnsureRolloverFrame(width, height);
  rolloverFrame_->x = x;
  rolloverFrame_->y = y;
  rolloverFrame_->Draw(0);
  if (shieldCountry_ != 0 && shieldSprite_) {
    shieldSprite_->SetPosition(x + width - shieldSprite_->GetWidth() - 4, y + 4);
    shieldSprite_->Draw(0);
  }
  // The text stays inside the frame as drawn (its size rounded down to 8).
  const CTextBoxScope inside({x + 4, y + 4, x + width / 8 * 8 + 1 - 4, y + height / 8 * 8 + 1 - 4});
  font->DrawText(text, x + 10, y + 5, screen, RgbTo16(255, 255, 255));
}

}  // namespace qz
