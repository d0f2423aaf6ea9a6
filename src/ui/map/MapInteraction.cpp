// What the pointer is over on the map and what a left click there does: the
// map hit test, who may command which unit, the window for the selection,
// the map-mode stack and which provinces the player sees under the fog.
#include <algorithm>
#include <cstdlib>

#include "core/input/Input.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/object/CountryTable.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/MapModes.h"
#include "country/province/ProvinceMapItems.h"
#include "country/state/GlobalState.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "military/units/UnitCast.h"
#include "military/units/UnitStack.h"
#include "platform/pictures/SurfaceImage.h"
#include "platform/sound/SoundSystem.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "ui/menus/MenuState.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/ButtonSet.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"
#include "world/view/MapModeState.h"
#include "world/view/ProvinceDraw.h"

namespace qz {
namespace {

constexpr f32 kCityPeople = 5000.0f;
constexpr int kNavalLevelSeesSea = 13;
constexpr i32 kSelectProvinceSound = 0;
constexpr i32 kSelectArmySound = 5;
constexpr i32 kSelectFleetSound = 6;
// The navy window's unload button, which it connects while it is open.
constexpr i32 kUnloadButton = 21;

CUnit* AsMapUnit(CNamedObject* object) { return ObjectAsUnit(object); }

// The console's total control: every unit counts as the player's.
bool TotalControl() { return GlobalState().totalControl != 0; }

// A marker is placed only while its province is drawn: one whose province
// left the screen may still stand where the unit was last drawn.
// The picture's own box is looked at first: it turns away nearly every unit.
bool MapSpriteHit(const CUnit& unit, i32 x, i32 y) {
  const CSpriteSet* sprite = unit.GetMapSprite();
  return sprite && !sprite->IsHidden() && sprite->HitTest(x, y) && IsProvinceOnScreen(unit.GetLocation());
}

// A port that holds ships, seen, under the point.
bool PortHit(const CProvince& port, i32 x, i32 y, bool needShips) {
  if (!port.port || !port.visible) return false;
  if (needShips && port.port->ships.IsEmpty()) return false;
  return port.port->HitTest(x, y);
}

// The strongest of the country's units in the province; the first on ties.
CUnit* StrongestOf(const CCountry& owner, const CUnit& found) {
  CUnit* best = const_cast<CUnit*>(&found);
  if (!IsMapProvince(found.GetLocation())) return best;
  GetProvince(found.GetLocation()).units->Each([&](CUnit* unit) {
    if (unit && unit->GetOwner() == &owner && unit->GetStrength() > best->GetStrength()) best = unit;
  });
  return best;
}

bool SeaNeighbourLit(const CCountry& player) { return player.technology && player.technology->HasNavalLevel(kNavalLevelSeesSea); }

// The province and its neighbours; a sea neighbour only when the sea is seen.
void LightAround(u32 id, bool seeSea) {
  if (!IsMapProvince(id)) return;
  CProvince& p = GetProvince(id);
  p.visible = 1;
  const CProvinceNeighbours& list = p.Neighbours();
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 n = list.At(i).provinceId;
    if (!IsMapProvince(n)) continue;
    if (GetProvince(n).terrain >= 5 && !seeSea) continue;
    GetProvince(n).visible = 1;
  }
}

// Where the country's units stand; the sea beside a blockaded province too.
void LightAroundUnitsOf(const CCountry& country, bool seeSea) {
  country.units.Each([&](CNamedObject* object) {
    const CUnit* unit = AsMapUnit(object);
    if (!unit || !IsMapProvince(unit->GetLocation())) return;
    LightAround(unit->GetLocation(), seeSea || GetProvince(unit->GetLocation()).blockaded);
  });
}

// The first port beside the sea zone whose picture lies under the point.
u32 PortBeside(const CProvince& sea, i32 x, i32 y, bool needShips) {
  const CProvinceNeighbours& list = sea.Neighbours();
  const int land = sea.GetLandNeighbourCount();
  for (int i = 0; i < land && i < list.GetCount(); ++i) {
    const u32 n = list.At(i).provinceId;
    if (IsMapProvince(n) && PortHit(GetProvince(n), x, y, needShips)) return n;
  }
  return 0;
}

// The first construction of a seen province whose icon lies under the point.
const CConstruction* ConstructionHit(const CProvince& p, i32 x, i32 y) {
  if (!p.visible) return nullptr;
  const CConstruction* hit = nullptr;
  p.constructions.Each([&](const CConstruction& work) {
    if (!hit && work.HitTest(x, y)) hit = &work;
  });
  return hit;
}

// A capital's city on the map: the country window on the country whose
// capital it is.
int ShowCapitalsCountry(CMainInterface& ui, u32 province) {
  const CCountry* owner = IsMapProvince(province) ? GetProvince(province).GetOwner() : nullptr;
  ui.ShowWindow(kWindowCountry);
  const auto set = GetMenuHooks().setCountryWindowCountry;
  if (owner && set) set(ui, owner->GetCountryId());
  ui.dragging = 0;
  return kConsumed;
}

// A selected fleet's cargo icon: the fleet alone is selected and its
// troops go ashore, as by the navy window's unload button.
int UnloadFromCargoIcon(CMainInterface& ui) {
  const CUnit* aboard = ui.UnitUnderCursor();
  const CLandUnit* army = aboard ? aboard->AsLandUnit() : nullptr;
  CUnit* fleet = army ? army->carrier : nullptr;
  ui.ClearUnitSelection();
  if (fleet) ui.SelectUnit(fleet);
  ui.WindowForSelection();
  if (CInterfaceButton* unload = ui.GetButton(kUnloadButton)) unload->OnClick();
  ui.dragging = 0;
  return kConsumed;
}

}  // namespace

CUnit* CMainInterface::UnitUnderCursor() const { return UnitFromId(unitUnderCursor_); }

bool CMainInterface::CanCommandUnit(const CUnit& unit) const {
  if (TotalControl()) return true;
  if (!selection_.IsEmpty() && unit.IsNaval() != (selectionNaval_ != 0)) return false;
  return unit.GetOwner() == this;
}

// The selection's own bars first: a fleet's cargo icon gives its first
// army aboard, a bar its unit.
MapHit CMainInterface::HitTestSelectionProfiles(i32 x, i32 y) {
  if (selection_.IsEmpty()) return MapHit::kNothing;
  const auto accepted = [&](const CUnit* unit) {
    return unit && (TotalControl() || (unit->IsNaval() == (selectionNaval_ != 0) && unit->GetOwner() == this));
  };
  // The icon is the fleet's: the fleet must be ours to command.
  CUnit* aboard = selection_.HitTestCargoIcons(x, y);
  const CLandUnit* army = aboard ? aboard->AsLandUnit() : nullptr;
  if (army && accepted(army->carrier)) {
    unitUnderCursor_ = aboard->GetId();
    return MapHit::kCargo;
  }
  if (CUnit* unit = selection_.HitTestProfiles(x, y); accepted(unit)) {
    unitUnderCursor_ = unit->GetId();
    return MapHit::kOwnUnit;
  }
  return MapHit::kNothing;
}

// A flag picks its own unit, not the strongest beside it: ours when we may
// command it, another's where we see it; any other flag is passed over.
MapHit CMainInterface::UnitFlagCode(const CUnit& unit) const {
  if (TotalControl()) return MapHit::kOwnUnitSprite;
  if (unit.GetOwner() == this && (selection_.IsEmpty() || unit.IsNaval() == (selectionNaval_ != 0))) {
    return MapHit::kOwnUnitSprite;
  }
  const u32 at = unit.GetLocation();
  if (IsMapProvince(at) && GetProvince(at).IsKnownBy(GetCountryId()) && GetProvince(at).visible) {
    return MapHit::kOtherUnitSprite;
  }
  return MapHit::kNothing;
}

MapHit CMainInterface::HitTestUnitFlags(i32 x, i32 y) {
  MapHit code = MapHit::kNothing;
  const auto test = [&](CUnit* unit) {
    if (code != MapHit::kNothing || !unit || !UnitFlagNear(*unit, x, y)) return;
    if (!IsMapProvince(unit->GetLocation()) || !IsProvinceOnScreen(unit->GetLocation())) return;
    if (!UnitFlagHolds(*unit, x, y) || UnitFlagCode(*unit) == MapHit::kNothing) return;
    // Of the flags beside it under the point, the one drawn on top.
    CUnit* top = unit;
    if (const CPtrList* beside = FlagNeighbours(*unit)) {
      for (const CListCell* cell = beside->GetFirst(); cell && top == unit; cell = cell->next) {
        CUnit* other = static_cast<CUnit*>(cell->value);
        if (other == unit) break;
        if (cell->removed || !other || !UnitFlagHolds(*other, x, y)) continue;
        if (UnitFlagCode(*other) != MapHit::kNothing) top = other;
      }
    }
    code = UnitFlagCode(*top);
    unitUnderCursor_ = top->GetId();
  };
  // Our own flags first, then every other country's in the table's order.
  const auto testObject = [&](CNamedObject* object) {
    if (code == MapHit::kNothing) test(AsMapUnit(object));
  };
  units.Each(testObject);
  for (u32 c = 0; c < kCountrySlotCount && code == MapHit::kNothing; ++c) {
    CCountry* other = GetCountry(c);
    if (other && other != this) other->units.Each(testObject);
  }
  // The ships lying in the ports of the provinces we see.
  for (u32 id = 1; id <= kLastMapProvince && code == MapHit::kNothing; ++id) {
    const CProvince& p = GetProvince(id);
    if (!p.port || !p.visible) continue;
    for (const CListCell* cell = p.port->ships.GetFirst(); cell && code == MapHit::kNothing; cell = cell->next) {
      test(static_cast<CUnit*>(cell->value));
    }
  }
  return code;
}

// A centre's icon where the centres can be picked, or its owner's shield
// where the owners are shown, in table order.
MapHit CMainInterface::HitTestTradeCentres(i32 x, i32 y) {
  const u32 flags = MapModeState().flags;
  if ((flags & (kMapFlagTradeCentres | kMapFlagCentreOwners)) == 0) return MapHit::kNothing;
  const CCOTList& centres = CentresOfTrade();
  const u32 me = GetCountryId();
  for (u32 i = 0; i < centres.Count(); ++i) {
    const CCentreOfTrade* centre = centres.At(i);
    const u32 id = centre ? centre->GetProvinceId() : 0;
    if (!IsMapProvince(id)) continue;
    const CSpriteSet* icon = centre->GetMapSprite();
    if ((flags & kMapFlagTradeCentres) && icon && !icon->IsHidden() && GetProvince(id).IsKnownBy(me) &&
        icon->HitTest(x, y)) {
      provinceUnderCursor_ = id;
      return MapHit::kTradeCentre;
    }
    if ((flags & kMapFlagCentreOwners) == 0) continue;
    const CSurfaceImage* marker = PlaceCentreOwnerMarker(GetProvince(id));
    if (marker && !marker->hidden && marker->HitTest(x, y)) {
      provinceUnderCursor_ = id;
      return MapHit::kTradeCentreOwner;
    }
  }
  return MapHit::kNothing;
}

MapHit CMainInterface::HitTestMap(i32 x, i32 y) {
  if (MapModeState().flags & kMapFlagUnits) {
    if (const MapHit own = HitTestSelectionProfiles(x, y); own != MapHit::kNothing) return own;
    if (const MapHit flag = HitTestUnitFlags(x, y); flag != MapHit::kNothing) return flag;
    const bool anyKind = TotalControl() || selection_.IsEmpty();
    CUnit* hit = nullptr;
    CUnit* otherKind = nullptr;  // ours, but not of the selection's kind
    units.Each([&](CNamedObject* object) {
      if (hit) return;
      CUnit* unit = AsMapUnit(object);
      if (!unit || !IsMapProvince(unit->GetLocation())) return;
      if (!anyKind && unit->IsNaval() != (selectionNaval_ != 0)) {
        if (!otherKind && MapSpriteHit(*unit, x, y)) otherKind = unit;
        return;
      }
      const CProvince& at = GetProvince(unit->GetLocation());
      if (unit->IsNaval() && at.IsLand()) {
        if (PortHit(at, x, y, false)) hit = unit;
        return;
      }
      if (MapSpriteHit(*unit, x, y)) hit = StrongestOf(*this, *unit);
    });
    if (hit) {
      unitUnderCursor_ = hit->GetId();
      return MapHit::kOwnUnit;
    }
    const u32 me = GetCountryId();
    // A unit of ours that the selection cannot take is a unit all the same,
    // never the province under it.
    if (otherKind && GetProvince(otherKind->GetLocation()).IsKnownBy(me) && GetProvince(otherKind->GetLocation()).visible) {
      unitUnderCursor_ = otherKind->GetId();
      return MapHit::kOtherUnitSprite;
    }
    for (u32 c = 0; c < kCountrySlotCount; ++c) {
      CCountry* other = GetCountry(c);
      if (!other || other == this) continue;
      MapHit code = MapHit::kNothing;
      other->units.Each([&](CNamedObject* object) {
        if (code != MapHit::kNothing) return;
        CUnit* unit = AsMapUnit(object);
        if (!unit || !IsMapProvince(unit->GetLocation())) return;
        if (!MapSpriteHit(*unit, x, y)) return;
        unitUnderCursor_ = unit->GetId();
        const CProvince& at = GetProvince(unit->GetLocation());
        if (TotalControl() && (unit->IsLand() || !at.IsLand())) {
          unitUnderCursor_ = StrongestOf(*other, *unit)->GetId();
          code = MapHit::kOwnUnit;
        } else if (at.IsKnownBy(me) && at.visible) {
          code = MapHit::kOtherUnit;
        }
      });
      if (code != MapHit::kNothing) return code;
    }
  }
  if (const MapHit centre = HitTestTradeCentres(x, y); centre != MapHit::kNothing) return centre;
  return HitTestProvince(x, y);
}

// Work under way in the province or beside it, then the capital's city.
MapHit CMainInterface::HitTestProvinceIcons(const CProvince& p, i32 x, i32 y) {
  if ((MapModeState().flags & kMapFlagPurchase) == 0) return MapHit::kNothing;
  const CConstruction* work = ConstructionHit(p, x, y);
  const CProvinceNeighbours& list = p.Neighbours();
  for (int i = 0; !work && i < p.GetLandNeighbourCount() && i < list.GetCount(); ++i) {
    const u32 n = list.At(i).provinceId;
    if (IsMapProvince(n)) work = ConstructionHit(GetProvince(n), x, y);
  }
  if (work) {
    constructionUnderCursor = work->GetId();
    constructionUnderCursorProvince = work->province;
    return MapHit::kConstruction;
  }
  const CSpriteSet* city = p.city && p.city->IsCapitalCity() ? p.city->GetMapSprite() : nullptr;
  if (city && !city->IsHidden() && city->HitTest(x, y)) return MapHit::kCapital;
  return MapHit::kNothing;
}

MapHit CMainInterface::HitTestProvince(i32 x, i32 y) {
  constructionUnderCursor = kNullId;
  constructionUnderCursorProvince = 0;
  const CMapPoint at = ScreenToMap(x, y);
  const u32 id = ProvinceAt(at.x, at.y);
  provinceUnderCursor_ = id;
  if (!IsMapProvince(id)) return MapHit::kNothing;
  const CProvince& p = GetProvince(id);
  if (!p.IsKnownBy(GetCountryId())) return MapHit::kUndiscovered;
  // A port that holds ships comes before the icons; any other port after.
  if (!p.IsLand()) {
    if (const u32 port = PortBeside(p, x, y, true)) {
      provinceUnderCursor_ = port;
      return MapHit::kPort;
    }
  }
  if (const MapHit icon = HitTestProvinceIcons(p, x, y); icon != MapHit::kNothing) return icon;
  if (!p.IsLand()) {
    const u32 port = PortBeside(p, x, y, false);
    if (!port) return MapHit::kSeaZone;
    provinceUnderCursor_ = port;
    return MapHit::kPort;
  }
  if (!p.GetOwner()) return MapHit::kNoOwner;
  if (p.GetOwner() != this) return MapHit::kForeignLand;
  if (p.tradingPost) return MapHit::kOwnTradingPost;
  return p.city && p.city->GetPopulation() >= kCityPeople ? MapHit::kOwnCity : MapHit::kOwnTown;
}

void CMainInterface::WindowForSelection() {
  const CUnit* first = CTypedPtrList<CUnit>::ValueOf(selection_.Units().GetFirst());
  if (!first) return ShowWindow(kWindowEmpty);
  if (selectionNaval_) return ShowWindow(first->GetBattle() ? kWindowNavalBattle : kWindowNavy);
  // An assault is fought from the siege link: it is a battle too.
  if (!first->IsCoveringSiege() && !first->IsBesieging()) {
    return ShowWindow(first->IsFighting() ? kWindowLandBattle : kWindowArmy);
  }
  if (openWindow_ == kWindowSiege && siegeWindowProvince == first->GetLocation()) return;
  ShowWindow(kWindowSiege);
}

void CMainInterface::PushMapMode() {
  const CMapModeCurrent& current = CurrentMapMode();
  mapModes_.push_back({static_cast<u32>(current.mode), MapModeState().flags, current.countryId});
}

void CMainInterface::PopMapMode() {
  if (mapModes_.empty()) return;
  const CMapModeRecord record = mapModes_.back();
  mapModes_.pop_back();
  // The map comes back in the player's own colours for the saved mode.
  RecolorProvinces(GetCountryId(), static_cast<int>(record.mode));
  MapModeState().flags = record.flags;
  SetMapDirty();
  UpdateProvinceShading();
}

void CMainInterface::UpdateProvinceShading() {
  const bool fog = !GlobalState().fogOfWarOff && CurrentMapMode().mode == kMapModeTerrain;
  for (u32 id = 1; id <= kLastMapProvince; ++id) GetProvince(id).visible = fog ? 0 : 1;
  if (!fog) return;
  const u32 me = GetCountryId();
  const bool seeSea = SeaNeighbourLit(*this);
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    CProvince& p = GetProvince(id);
    if (p.GetOwner() == this || p.GetController() == this) {
      LightAround(id, seeSea);
    } else if (relations && ((p.GetOwner() && relations->IsAlliedWith(p.GetOwner()->GetCountryId())) ||
                             (p.GetController() && relations->IsAlliedWith(p.GetController()->GetCountryId())))) {
      p.visible = 1;
    }
    p.constructions.Each([&](const CConstruction& c) {
      if (c.country == me) p.visible = 1;
    });
  }
  LightAroundUnitsOf(*this, seeSea);
  for (u32 c = 0; c < kCountrySlotCount; ++c) {
    const CCountry* country = GetCountry(c);
    if (country && country != this && IsOnSameWarSide(c)) LightAroundUnitsOf(*country, seeSea);
  }
}

bool CMainInterface::IsDragging() const {
  if (!dragging) return false;
  const CInputPoint& mouse = GetMousePosition();
  return std::abs(mouse.x - dragX) + std::abs(mouse.y - dragY) >= kBandDistance;
}

int CMainInterface::SelectByBand(i32 x, i32 y) {
  if (InputState().shift == 0) ClearUnitSelection();
  const i32 left = std::min(dragX, x), right = std::max(dragX, x);
  const i32 top = std::min(dragY, y), bottom = std::max(dragY, y);
  for (const bool naval : {false, true}) {
    units.Each([&](CNamedObject* object) {
      CUnit* unit = AsMapUnit(object);
      if (!unit || unit->IsNaval() != naval || selection_.Contains(unit) || !IsMapProvince(unit->GetLocation())) return;
      const CSpriteSet* set = unit->GetMapSprite();
      if (!set || set->IsHidden() || !IsProvinceOnScreen(unit->GetLocation())) return;
      if (!set->GetSprite().IntersectsRect(left, top, right, bottom)) return;
      if (selection_.IsEmpty()) selectionNaval_ = naval ? 1 : 0;
      if ((selectionNaval_ != 0) == naval) SelectUnit(unit);
    });
  }
  dragging = 0;
  WindowForSelection();
  return kConsumed;
}

// On the income map a click on a known land province's good picture shows
// that good (the goods window keeps its own clicks).
bool CMainInterface::ShowsGoodAt(MapHit hit, u32 province, i32 x, i32 y) {
  if (CurrentMapMode().mode != kMapModeIncome || openWindow_ == kWindowTradeGood) return false;
  if (!IsMapProvince(province)) return false;
  switch (hit) {
    case MapHit::kOwnTradingPost: case MapHit::kOwnCity: case MapHit::kOwnTown: case MapHit::kNoOwner:
    case MapHit::kForeignLand: break;
    default: return false;
  }
  const CProvince& p = GetProvince(province);
  if (!p.IsLand() || !p.IsKnownBy(GetCountryId()) || !GoodsIconHit(p, x, y)) return false;
  PlayEffect(kSelectProvinceSound);
  SelectProvince(province);
  ShowWindow(kWindowTradeGood);
  return true;
}

int CMainInterface::OnMapLeftClick(i32 x, i32 y) {
  if (PointOverInterface(x, y)) return kConsumed;
  if (IsDragging()) return SelectByBand(x, y);
  const MapHit hit = HitTestMap(x, y);
  const bool add = InputState().shift != 0;
  const bool diplomacy = openWindow_ == kWindowDiplomacy;
  const u32 province = provinceUnderCursor_;
  if (ShowsGoodAt(hit, province, x, y)) return kConsumed;
  switch (hit) {
    case MapHit::kOwnUnit:
    case MapHit::kOwnUnitSprite: {
      CUnit* unit = UnitUnderCursor();
      if (diplomacy || !unit) return kNotConsumed;
      if (!add) {
        ClearUnitSelection();
        if (!unit->GetBattle() && !unit->IsBesieging()) PlayEffect(unit->IsNaval() ? kSelectFleetSound : kSelectArmySound);
      }
      if (selection_.IsEmpty()) selectionNaval_ = unit->IsNaval() ? 1 : 0;
      if (add && unit->IsNaval() != (selectionNaval_ != 0)) return kConsumed;
      if (add && selection_.Contains(unit)) {
        DeselectUnit(unit);
      } else {
        SelectUnit(unit);
      }
      WindowForSelection();
      dragging = 0;
      return kConsumed;
    }
    case MapHit::kOwnTradingPost:
    case MapHit::kOwnCity:
    case MapHit::kOwnTown:
    case MapHit::kNoOwner:
      if (openWindow_ != kWindowArmyPurchase || MapViewState().selectedProvince != province) {
        PlayEffect(kSelectProvinceSound);
        SelectProvince(province);
      }
      if (!diplomacy) OpenProvinceWindow(province);
      return kConsumed;
    case MapHit::kForeignLand:
      PlayEffect(kSelectProvinceSound);
      SelectProvince(province);
      // The bar's diplomatic shortcuts act on the country the player looked
      // at last, by a click as by a right-click's menu.
      menuState_.province = province;
      if (!diplomacy && CurrentMapMode().mode != kMapModeReligion) ShowWindow(kWindowForeignProvince);
      return kConsumed;
    case MapHit::kPort: return SelectFleetInPort(province);
    case MapHit::kSeaZone:
      PlayEffect(kSelectProvinceSound);
      SelectProvince(province);
      if (!diplomacy) ShowWindow(kWindowSeaZone);
      return kConsumed;
    case MapHit::kTradeCentre:
      selectedTradeCentre = province;
      if (!diplomacy) ShowWindow(kWindowTradeCentre);
      return kConsumed;
    case MapHit::kCapital: return ShowCapitalsCountry(*this, province);
    case MapHit::kCargo: return UnloadFromCargoIcon(*this);
    default: return kNotConsumed;
  }
}

void CMainInterface::OpenProvinceWindow(u32 province) {
  switch (CurrentMapMode().mode) {
    case kMapModeTradeGoods: return ShowWindow(kWindowTradeGood);
    case kMapModeIncome: return ShowWindow(kWindowForeignProvince);
    // The centre the clicked province trades with, not the last selection's.
    case kMapModeCentresOfTrade:
      selectedTradeCentre = province;
      return ShowWindow(kWindowTradeCentre);
    case kMapModeReligion: return;
    default: break;
  }
  const CProvince& p = GetProvince(province);
  if (p.IsBesieged()) {
    ClearUnitSelection();
    return ShowWindow(kWindowSiege);
  }
  ShowWindow(p.GetController() == this ? kWindowOwnProvince : kWindowForeignProvince);
}

// A click on our port selects the fleet lying there, alone.
int CMainInterface::SelectFleetInPort(u32 province) {
  const CProvince& p = GetProvince(province);
  if (p.GetOwner() != this || !p.port) return kConsumed;
  const CListCell* head = p.port->ships.GetFirst();
  auto* first = head ? static_cast<CUnit*>(head->value) : nullptr;
  if (!first || first->GetOwner() != this || !first->IsNaval()) return kConsumed;
  ClearUnitSelection();
  SelectUnit(first);
  WindowForSelection();
  return kConsumed;
}

}  // namespace qz
