#include "world/view/ProvinceDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/TextRecorder.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteLibrary.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/TradeGoods.h"
#include "world/rules/ProvinceRuleServices.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"
#include "world/view/MapModeState.h"

namespace qz {
namespace {

// The siege modes the map shows besiegers for: besieged, stormed.
constexpr int kSiegeModeBesiege = 4;
constexpr int kSiegeModeAssault = 5;

constexpr std::array<CMapPoint, 5> kLabelOffsets = {{{0, 28}, {12, 40}, {6, 24}, {3, 14}, {0, 10}}};

bool Layer(u32 bit) { return (MapModeState().flags & bit) != 0; }

bool HostsCentre(const CProvince& p) {
  const auto hosts = GetProvinceServices().hostsCentreOfTrade;
  return hosts && hosts(p);
}

// A sprite drawn for the province knows whether fog covers it.
void DrawSurface(CSurfaceImage* sprite, const CProvince& p, u32 argument) {
  if (!sprite) return;
  sprite->brightness = p.visible ? kBrightnessNormal : kBrightnessHalf;
  sprite->Draw(argument);
}

// The natives' village marker is keyed once the natives move on the map;
// until its look is in the library it stays off the map rather than show
// the placeholder picture.
bool HasOwnLook(const CSpriteSet& set) { return FindSpriteLook(set.GetKeys()) != nullptr; }

void DrawSet(CSpriteSet* sprite, u32 pass) {
  if (sprite) sprite->Draw(pass);
}

void DrawSetAt(CSpriteSet* sprite, const CMapPoint& at, u32 pass) {
  if (!sprite) return;
  sprite->SetPosition(at.x, at.y);
  sprite->Draw(pass);
}

void DrawLabel(const CProvince& p) {
  CImage* screen = GetScreenImage();
  const int zoom = MapViewState().zoom;
  CBitmapFont* font = zoom <= 1 ? p.labelFontLarge : p.labelFontSmall;
  if (!screen || !font || p.label[0] == '\0') return;
  const CMapPoint centre = GetProvinceCentre(static_cast<i32>(p.provinceId));
  CMapPoint at;
  MapToScreen(centre.x, centre.y, at);
  const CMapPoint offset = LabelOffset(zoom);
  font->DrawTextCentredShadow(p.label.data(), at.x + offset.x, at.y + offset.y, screen, 0xFFFF);
}

// A capital shows its owner's stability, one frame a step.
void DrawStabilityIcon(const CProvince& p, u32 pass) {
  if (!p.city || !p.IsCapital() || !p.owner) return;
  const auto stability = GetProvinceRuleServices().stability;
  CSpriteSet* icon = p.city->stabilityIcon.get();
  if (!icon) return;
  icon->SetFrame(StabilityIconFrame(stability ? stability(p.owner) : 0.0));
  icon->Draw(pass);
}

void DrawSettlement(CProvince& p, u32 pass) {
  CSettlement* settlement = p.GetSettlement();
  if (Layer(kLayerSettlements)) {
    if (p.city) p.city->RefreshPictures();
    DrawStabilityIcon(p, pass);
    DrawSet(settlement->GetMapSprite(), pass);
    if (p.looted) DrawSetAt(&p.lootIcon, p.cityPos, pass);
    DrawOnMap(settlement->GetFlagSprite(), p, p.cityPos, pass);
    if (p.city && p.HasBarrack()) DrawSetAt(p.city->barrackIcon.get(), p.armyPos, pass);
    if (p.city && p.city->port) p.city->port->Draw(pass);
  }
  if (pass == 0 && Layer(kLayerManufactory) && p.city && p.city->GetManufactory() != 0) {
    DrawSetAt(p.city->manufactoryIcon.get(), p.manufactoryPos, pass);
  }
  if (const auto markers = GetProvinceDrawHooks().drawSettlementMarkers) markers(p, pass);
}

int SiegeModeOf(const CCity& city) {
  const auto mode = GetProvinceServices().siegeMode;
  return city.siege && mode ? mode(city.siege) : 0;
}

u32 CombatCount(const CProvince& p) { return p.combats ? p.combats->GetCount() : 0; }

// Beside a besieged city: its fire, whose level shows the siege's state,
// and the bar of what the walls still hold.
void DrawSiegeState(const CProvince& p, u32 pass) {
  CCity* city = p.city;
  if (!city || !city->IsBesieged() || !city->fireIcon || !HasOwnLook(*city->fireIcon)) return;
  DrawSet(city->fireIcon.get(), pass);
  const CMapPoint bar{p.cityPos.x + CCity::kSiegeBarOffset.x, p.cityPos.y + CCity::kSiegeBarOffset.y};
  DrawOnMap(city->statusBar.get(), p, bar, pass);
}

// The besiegers before the walls: the city's siege tower while they storm
// it, their camp at the army's place while they besiege it. The camp gives
// way to the figures of a battle fought in the province at the same time.
void DrawBesiegers(const CProvince& p, u32 pass) {
  CCity* city = p.city;
  if (!city) return;
  const int mode = SiegeModeOf(*city);
  if (mode == kSiegeModeAssault) DrawSet(city->armyIcon.get(), pass);
  if (mode != kSiegeModeBesiege || !city->IsBesieged() || CombatCount(p) >= 2 || !Layer(kLayerUnits)) return;
  const auto camp = GetProvinceServices().siegeCamp;
  DrawSetAt(camp ? camp(city->siege) : nullptr, p.armyPos, pass);
}

}  // namespace

ProvinceDrawHooks& GetProvinceDrawHooks() {
  static ProvinceDrawHooks hooks;
  return hooks;
}

void PlaceOnMap(CSurfaceImage* picture, const CMapPoint& at, i32 frame) {
  if (!picture) return;
  if (frame >= 0) picture->SetFrame(frame);
  if (dynamic_cast<CSprite*>(picture) != nullptr) {
    picture->SetPosition(at.x, at.y);
    return;
  }
  CMapPoint screen;
  MapToScreen(at.x, at.y, screen);
  picture->SetPosition(screen.x, screen.y);
  if (CImage* target = GetScreenImage()) picture->SetTarget(target);
  const CMapViewState& view = MapViewState();
  picture->SetClipRect(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
}

void DrawOnMap(CSurfaceImage* picture, const CProvince& p, const CMapPoint& at, u32 pass, i32 frame) {
  if (!picture) return;
  PlaceOnMap(picture, at, frame);
  DrawSurface(picture, p, pass);
}

bool GoodsIconHit(const CProvince& p, i32 x, i32 y) {
  if (!p.IsLand() || !p.goods || !p.goods->icon) return false;
  CSurfaceImage* icon = p.goods->icon.get();
  PlaceOnMap(icon, p.manufactoryPos, static_cast<i32>(p.goods->index));
  return icon->HitTest(x, y);
}

i32 StabilityIconFrame(double stability) {
  if (!std::isfinite(stability)) return 3;
  return static_cast<i32>(std::clamp(std::trunc(stability + 3.0), 0.0, 6.0));
}

CMapPoint LabelOffset(int zoom) { return kLabelOffsets[static_cast<std::size_t>(zoom < 0 ? 0 : (zoom > 4 ? 4 : zoom))]; }

int DrawProvince(CProvince& p, u32 pass) {
  if (!p.seen) return 0;
  const CTextBoxScope onTheMap(kMapLabelBox);
  if (Layer(kLayerTradeCentreNames) && HostsCentre(p)) DrawLabel(p);
  if (!p.visible) return 0;
  if (Layer(kLayerSettlements)) DrawSiegeState(p, pass);
  // The port's ships show through the port's own picture.
  const auto units = GetProvinceDrawHooks().drawUnits;
  if (units && Layer(kLayerUnits)) units(p, pass);
  if (Layer(kLayerSettlements)) DrawBesiegers(p, pass);
  return 0;
}

int DrawMapItems(CProvince& p, u32 pass) {
  if (!p.seen) return 0;
  const CTextBoxScope onTheMap(kMapLabelBox);
  const ProvinceDrawHooks& hooks = GetProvinceDrawHooks();
  if (Layer(kLayerCapitals) && hooks.drawCapitalItems) hooks.drawCapitalItems(p, pass);
  if (Layer(kLayerWeather)) {
    for (const auto& sprite : p.landscapeSprites) DrawSurface(sprite.get(), p, p.winter);
    if (p.storm) DrawSurface(p.stormStrip.get(), p, pass);
    if (p.freezes && p.winter) DrawSurface(p.iceStrip.get(), p, pass);
  }
  if (p.natives > 0 && Layer(kLayerSettlements)) {
    // A band's camp first: its figure stands before it.
    if (!p.nativesCamp.IsHidden() && HasOwnLook(p.nativesCamp)) DrawSet(&p.nativesCamp, pass);
    if (HasOwnLook(p.nativesIcon)) DrawSet(&p.nativesIcon, pass);
  }
  if (p.HasSettlement() && (pass == 0 || pass == 2)) DrawSettlement(p, pass == 2 ? 1 : pass);
  if (Layer(kLayerConstructions) && p.visible) p.constructions.Draw(MapModeState().flags);
  if (pass == 0 && Layer(kLayerTradeCentreIcon) && HostsCentre(p) && hooks.drawCentreIcon) {
    hooks.drawCentreIcon(p, pass);
  }
  if (Layer(kLayerGoods) && p.IsLand() && p.goods) {
    DrawOnMap(p.goods->icon.get(), p, p.manufactoryPos, pass, static_cast<i32>(p.goods->index));
  }
  if (Layer(kLayerTreatyZones) && hooks.drawTreatyZones) hooks.drawTreatyZones(p, pass);
  return 0;
}

}  // namespace qz
