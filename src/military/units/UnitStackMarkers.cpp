// The unit markers of one province: where each unit's map sprite stands,
// how the layers draw, their animation and which marker lies under a point.
#include <array>
#include <cstdio>

#include "country/object/Country.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitStack.h"
#include "platform/drawables/StatusBar.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteLibrary.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr i32 kMarkerLayers = 4;
constexpr std::array<i32, 2> kHighlightShift = {-15, -25};
constexpr std::array<i32, 2> kCargoShift = {8, -10};
constexpr i32 kMarkerFacesLeft = 8;  // a standing look faces left or right only
constexpr i32 kMarkerLabelDrop = 14;
constexpr u16 kMarkerLabelColour = 0xFFFF;
constexpr i32 kMenPerLabelUnit = 1000;
constexpr i32 kAboardProfileDrop = 9;
constexpr const char* kFlagPalette = "flag palette.bmp";
constexpr int kFlagFrames = 25;  // the flag waving
// The ships in a port show their flags in a row from the port's picture.
constexpr i32 kPortFlagSpacing = 6;
// Screen pixels around a flag's kept place that its quick look still takes:
// the view's rounding.
constexpr i32 kFlagSlack = 2;

i32 MarkerLayerOf(const CUnit& unit) {
  const i32 mode = unit.sprite.mode;
  return mode >= 0 && mode < kMarkerLayers ? mode : 0;
}

bool MarkerHasLook(i32 culture, i32 type, i32 action, i32 direction, i32 level) {
  return FindSpriteLook(CSpriteKeys{type, culture, action, direction, level}) != nullptr;
}

// The unit's own keys when the library has that look; else the owner's
// culture (fleets carry none of their own), a standing look facing left and
// the first level, in that order, so a marker never shows the placeholder
// while some look of its kind exists.
void KeyUnitMarker(CUnit& unit, CSpriteSet& set) {
  const CUnitSpriteKeys& k = unit.sprite;
  i32 culture = k.culture;
  i32 direction = k.direction;
  i32 level = k.level;
  if (!MarkerHasLook(culture, k.type, k.action, direction, level) && unit.GetOwner()) {
    culture = unit.GetOwner()->GetUnitSpriteSet();
  }
  if (!MarkerHasLook(culture, k.type, k.action, direction, level)) direction = kMarkerFacesLeft;
  if (!MarkerHasLook(culture, k.type, k.action, direction, level)) level = 1;
  const CSpriteKeys& now = set.GetKeys();
  if (now == CSpriteKeys{k.type, culture, k.action, direction, level}) return;
  set.SetKey(culture, k.type, k.action, direction, level);
}

CUnit* MarkerFirstAboard(const CUnit& unit) {
  const CNavalUnit* fleet = unit.AsNavalUnit();
  if (!fleet || !fleet->HasCargo()) return nullptr;
  return CTypedPtrList<CUnit>::ValueOf(fleet->Cargo().GetFirst());
}

bool MarkerHolds(const CUnit& unit, i32 x, i32 y) {
  const CSpriteSet* set = unit.GetMapSprite();
  return set && !set->IsHidden() && set->HitTest(x, y);
}

// The unit's flag picture, made anew when the unit's flag file changed
// (owner, exile, retreat); null without a file or a maker.
CSurfaceImage* FlagOf(CUnit& unit) {
  const std::string& file = unit.GetFlagFile();
  if (file.empty()) {
    unit.flag.reset();
    unit.flagPicture.clear();
    return nullptr;
  }
  if (unit.flag && unit.flagPicture == file) return unit.flag.get();
  const auto create = GetProvinceServices().createSprite;
  if (!create) return unit.flag.get();
  unit.flag.reset(create(file, kFlagPalette, kFlagFrames));
  unit.flagPicture = file;
  return unit.flag.get();
}

// The flag is placed as the map is drawn; where it then stands on the
// screen is kept for the hit test's quick look.
void PlaceFlag(CUnit& unit, i32 x, i32 y) {
  CSurfaceImage* flag = FlagOf(unit);
  unit.flagShown = flag ? 1 : 0;
  unit.flagScreenKnown = 0;
  if (!flag) return;
  const i32 left = x + kUnitFlagDx - flag->hotspotX, top = y + kUnitFlagDy - flag->hotspotY;
  flag->SetPosition(x + kUnitFlagDx, y + kUnitFlagDy);
  CMapPoint screen;
  MapToScreen(left, top, screen);
  const int zoom = MapViewState().zoom;
  unit.flagScreen = {screen.x, screen.y, screen.x + (flag->frameWidth >> zoom), screen.y + (flag->GetHeight() >> zoom)};
  unit.flagScreenKnown = 1;
}

void DrawFlagShifted(const CUnit& unit, bool highlight, u32 pass) {
  CSurfaceImage* flag = unit.flag.get();
  if (!flag || !unit.flagShown) return;
  if (highlight) flag->MoveBy(kHighlightShift[0], kHighlightShift[1]);
  flag->Draw(pass);
  if (highlight) flag->MoveBy(-kHighlightShift[0], -kHighlightShift[1]);
}

// A highlighted marker stands aside, its flag lifted along.
void DrawMarkerShifted(CSpriteSet& set, bool highlight, u32 pass) {
  if (highlight) set.GetSprite().MoveBy(kHighlightShift[0], kHighlightShift[1]);
  set.Draw(pass);
  if (highlight) set.GetSprite().MoveBy(-kHighlightShift[0], -kHighlightShift[1]);
}

// The marker a unit's bar hangs under: its own, or its fleet's while aboard.
const CSpriteSet* ProfileAnchor(const CUnit& unit) {
  const CSpriteSet* set = unit.GetMapSprite();
  if (set && !set->IsHidden() && unit.GetLocation() != 0) return set;
  const CLandUnit* army = unit.AsLandUnit();
  if (!army || !army->carrier) return nullptr;
  set = army->carrier->GetMapSprite();
  return set && !set->IsHidden() ? set : nullptr;
}

void DrawProfileOf(const CUnit& unit, u32 pass) {
  CStatusBar* bar = unit.profile.get();
  const CSpriteSet* anchor = bar ? ProfileAnchor(unit) : nullptr;
  if (!anchor) return;
  const CSprite& sprite = anchor->GetSprite();
  CMapPoint screen;
  if (!MapToScreen(sprite.mapX, sprite.mapY, screen)) return;
  // Troops aboard hang one bar lower than their fleet's own.
  const i32 drop = CUnitStack::kProfileDrop + (unit.GetLocation() == 0 ? kAboardProfileDrop : 0);
  bar->SetPosition(screen.x, screen.y + drop);
  bar->SetTarget(GetScreenImage());
  const CMapViewState& view = MapViewState();
  bar->SetClipRect(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
  bar->Draw(pass);
}

}  // namespace

void CUnitStack::DrawProfiles(u32 pass) const {
  units_->Each([&](CUnit* unit) { DrawProfileOf(*unit, pass); });
}

CUnit* CUnitStack::HitTestProfiles(i32 x, i32 y) const {
  CUnit* hit = nullptr;
  units_->Each([&](CUnit* unit) {
    if (!hit && unit->profile && !unit->profile->hidden && unit->profile->HitTest(x, y)) hit = unit;
  });
  return hit;
}

CUnit* CUnitStack::HitTestCargoIcons(i32 x, i32 y) const {
  CUnit* hit = nullptr;
  units_->Each([&](CUnit* unit) {
    if (hit || !unit->profile || !unit->profile->HitTestCargoIcon(x, y)) return;
    hit = MarkerFirstAboard(*unit);
  });
  return hit;
}

i32 CUnitStack::MarkerOffset(i32 n) {
  const i32 half = n >> 1;
  return (n & 1) == 0 ? (half + 1) * kMarkerSpacing : kMarkerSpacing - half * kMarkerSpacing;
}

void CUnitStack::PlaceMarkers(i32 anchorX, i32 anchorY) const {
  std::array<i32, kMarkerLayers> left{};
  units_->Each([&](CUnit* unit) { ++left[static_cast<std::size_t>(MarkerLayerOf(*unit))]; });
  std::array<i32, kMarkerLayers> placed{};
  units_->Each([&](CUnit* unit) {
    CSpriteSet* set = unit->GetMapSprite();
    if (!set) return;
    const auto layer = static_cast<std::size_t>(MarkerLayerOf(*unit));
    const i32 n = left[layer]--;  // the size, then downwards to 1
    if (placed[layer]++ >= kMaxMarkers) {
      set->Show(false);
      unit->flagShown = 0;
      return;
    }
    KeyUnitMarker(*unit, *set);
    set->SetPosition(anchorX + MarkerOffset(n), anchorY);
    set->Show(true);
    PlaceFlag(*unit, set->GetX(), set->GetY());
    // The troops aboard show through their fleet's flag.
    if (CUnit* aboard = MarkerFirstAboard(*unit); aboard && aboard->GetMapSprite()) {
      CSpriteSet* cargo = aboard->GetMapSprite();
      KeyUnitMarker(*aboard, *cargo);
      cargo->SetPosition(set->GetX() + kCargoShift[0], set->GetY() + kCargoShift[1]);
      cargo->Show(true);
      aboard->flagShown = 0;
    }
  });
}

// The figures, then their flags from the last unit to the first: the flag on
// top is the first unit's, as the hit test finds it.
void CUnitStack::DrawMarkerLayer(i32 layer, bool highlight, u32 pass) const {
  units_->Each([&](CUnit* unit) {
    CSpriteSet* set = unit->GetMapSprite();
    if (!set || set->IsHidden() || MarkerLayerOf(*unit) != layer) return;
    DrawMarkerShifted(*set, highlight, pass);
    CUnit* aboard = MarkerFirstAboard(*unit);
    if (aboard && aboard->GetMapSprite()) DrawMarkerShifted(*aboard->GetMapSprite(), highlight, pass);
  });
  for (const CListCell* cell = units_->GetLast(); cell; cell = cell->previous) {
    const CUnit* unit = CTypedPtrList<CUnit>::ValueOf(cell);
    const CSpriteSet* set = unit ? unit->GetMapSprite() : nullptr;
    if (cell->removed || !set || set->IsHidden() || MarkerLayerOf(*unit) != layer) continue;
    DrawFlagShifted(*unit, highlight, pass);
  }
}

void CUnitStack::DrawMarkers(u32 pass) const {
  bool fighting = false;
  units_->Each([&](CUnit* unit) { fighting = fighting || unit->IsFighting(); });
  DrawMarkerLayer(0, fighting, pass);
  for (const i32 layer : {3, 2, 1}) DrawMarkerLayer(layer, false, pass);
}

void CUnitStack::AnimateMarkers(CQZEvent& event) const {
  units_->Each([&](CUnit* unit) {
    if (CSpriteSet* set = unit->GetMapSprite()) set->HandleEvent(event);
    if (unit->flag) unit->flag->HandleEvent(event);
    if (const CNavalUnit* fleet = unit->AsNavalUnit()) {
      fleet->Cargo().Each([&](CUnit* aboard) {
        if (CSpriteSet* set = aboard->GetMapSprite()) set->HandleEvent(event);
      });
    }
  });
}

CUnit* CUnitStack::HitTestMarkers(i32 x, i32 y) const {
  CUnit* hit = nullptr;
  units_->Each([&](CUnit* unit) {
    if (!hit && MarkerHolds(*unit, x, y)) hit = unit;
  });
  return hit;
}

CUnit* CUnitStack::HitTestCargoMarkers(i32 x, i32 y) const {
  CUnit* hit = nullptr;
  units_->Each([&](CUnit* unit) {
    CUnit* aboard = hit ? nullptr : MarkerFirstAboard(*unit);
    if (aboard && MarkerHolds(*aboard, x, y)) hit = aboard;
  });
  return hit;
}

i32 CUnitStack::MarkerLabelValue() const {
  if (!AnyLandUnit()) return TotalUnitStrength();
  i32 men = 0;
  units_->Each([&](CUnit* unit) {
    if (unit->IsLand()) men += unit->GetStrength();
  });
  // Rounded to the nearest thousand, yet an army of a few hundred shows 1.
  const i32 thousands = (men + kMenPerLabelUnit / 2) / kMenPerLabelUnit;
  return men > 0 && thousands == 0 ? 1 : thousands;
}

bool UnitFlagHolds(const CUnit& unit, i32 x, i32 y) {
  const CSurfaceImage* flag = unit.flag.get();
  return flag && unit.flagShown && !flag->hidden && flag->HitTest(x, y);
}

bool UnitFlagNear(const CUnit& unit, i32 x, i32 y) {
  if (!unit.flag || !unit.flagShown) return false;
  if (!unit.flagScreenKnown) return true;
  const std::array<i32, 4>& r = unit.flagScreen;
  return x >= r[0] - kFlagSlack && x < r[2] + kFlagSlack && y >= r[1] - kFlagSlack && y < r[3] + kFlagSlack;
}

const CPtrList* FlagNeighbours(const CUnit& unit) {
  if (!IsMapProvince(unit.GetLocation())) return nullptr;
  const CProvince& p = GetProvince(unit.GetLocation());
  if (p.port && p.port->ships.Contains(&unit)) return &p.port->ships;
  return p.units.get();
}

namespace {

CUnit* PortShip(const CListCell* cell) { return cell ? static_cast<CUnit*>(cell->value) : nullptr; }

// The flags of the ships in the port, in a row from the port's picture.
void DrawPortFlags(CProvince& province, u32 pass) {
  CCityPortSprite* port = province.port;
  if (!port || port->ships.IsEmpty()) return;
  i32 n = 0;
  for (const CListCell* cell = port->ships.GetFirst(); cell; cell = cell->next) {
    CUnit* ship = PortShip(cell);
    if (!ship) continue;
    if (n >= CUnitStack::kMaxMarkers) {
      ship->flagShown = 0;
      continue;
    }
    PlaceFlag(*ship, port->GetX() + n++ * kPortFlagSpacing, port->GetY());
  }
  // The first ship's flag on top, as the hit test finds it.
  for (const CListCell* cell = port->ships.GetLast(); cell; cell = cell->previous) {
    if (const CUnit* ship = PortShip(cell); ship && !cell->removed) DrawFlagShifted(*ship, false, pass);
  }
}

}  // namespace

// The province's units (the map's units layer), with their strength beside
// them; the markers stand at the army position, a sea zone's at its centre.
void DrawProvinceUnits(CProvince& province, u32 pass) {
  DrawPortFlags(province, pass);
  if (province.units->IsEmpty()) return;
  CUnitStack stack(province.units.get());
  CMapPoint at = province.armyPos;
  if (at.x == 0 && at.y == 0) at = GetProvinceCentre(static_cast<i32>(province.provinceId));
  stack.PlaceMarkers(at.x, at.y);
  stack.DrawMarkers(pass);
  // The selected units show their bars below the strength label.
  stack.ForEachUnit([&](CUnit* unit) {
    if (unit->selected) DrawProfileOf(*unit, pass);
  });
  CImage* screen = GetScreenImage();
  CBitmapFont* font = province.labelFontSmall;
  if (!screen || !font) return;
  CMapPoint label;
  MapToScreen(at.x, at.y, label);
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(stack.MarkerLabelValue()));
  font->DrawTextCentredShadow(text, label.x, label.y + kMarkerLabelDrop, screen, kMarkerLabelColour);
}

CSpriteSet* KeyUnitFigure(CUnit& unit) {
  CSpriteSet* set = unit.GetMapSprite();
  if (set && set->GetSprite().ShowsPlaceholder()) KeyUnitMarker(unit, *set);
  return set;
}

void AnimateProvinceUnits(CProvince& province, CQZEvent& event) {
  // Asked of every province at every animation tick: most hold no unit.
  if (province.units && !province.units->IsEmpty()) CUnitStack(province.units.get()).AnimateMarkers(event);
}

// The ships in a port animate though no army stands in the province.
void AnimatePortShips(CProvince& province, CQZEvent& event) {
  if (!province.port) return;
  for (const CListCell* cell = province.port->ships.GetFirst(); cell; cell = cell->next) {
    if (CUnit* ship = PortShip(cell); ship && ship->flag) ship->flag->HandleEvent(event);
  }
}

}  // namespace qz
