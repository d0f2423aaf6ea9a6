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
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteLibrary.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"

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
      return;
    }
    KeyUnitMarker(*unit, *set);
    set->SetPosition(anchorX + MarkerOffset(n), anchorY);
    set->Show(true);
    if (CUnit* aboard = MarkerFirstAboard(*unit); aboard && aboard->GetMapSprite()) {
      CSpriteSet* cargo = aboard->GetMapSprite();
      KeyUnitMarker(*aboard, *cargo);
      cargo->SetPosition(set->GetX() + kCargoShift[0], set->GetY() + kCargoShift[1]);
      cargo->Show(true);
    }
  });
}

void CUnitStack::DrawMarkerLayer(i32 layer, bool highlight, u32 pass) const {
  units_->Each([&](CUnit* unit) {
    CSpriteSet* set = unit->GetMapSprite();
    if (!set || set->IsHidden() || MarkerLayerOf(*unit) != layer) return;
    DrawMarkerShifted(*set, highlight, pass);
    CUnit* aboard = MarkerFirstAboard(*unit);
    if (aboard && aboard->GetMapSprite()) DrawMarkerShifted(*aboard->GetMapSprite(), highlight, pass);
  });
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

// The province's units (the map's units layer), with their strength beside
// them; the markers stand at the army position, a sea zone's at its centre.
void DrawProvinceUnits(CProvince& province, u32 pass) {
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
  if (!province.units || province.units->IsEmpty()) return;
  CUnitStack(province.units.get()).AnimateMarkers(event);
}

}  // namespace qz
