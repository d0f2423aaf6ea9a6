// The cursor over the map, chosen each frame from what lies under the
// pointer and what the open window's selection could do there: select,
// move, attack, explore, load or unload, or nothing at all.
#include <vector>

#include "core/input/Input.h"
#include "country/diplomacy/Relations.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "ui/menus/ContextMenu.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Each call starts with the map hit test, which leaves the unit or province it found in
// unitUnderCursor_ and provinceUnderCursor_. Menus, a held button and covering windows are ruled
// out next, and then the open window picks the method that turns the hit into a cursor. Nothing
// here gives an order; the answer is only a cursor number.
constexpr int kLakeTerrain = 6;

// Lakes never count, so an unknown province of terrain 6 gives false and keeps the ordinary
// cursor. An id off the map gives false too.
bool Undiscovered(u32 id, u32 country) {
  if (!IsMapProvince(id)) return false;
  const CProvince& p = GetProvince(id);
  return p.terrain != kLakeTerrain && !p.IsKnownBy(country);
}

// The selected armies, for a fleet's room.
std::vector<CLandUnit*> SelectedArmies(const CUnitStack& selection) {
  std::vector<CLandUnit*> armies;
  selection.ForEachUnit([&](CUnit* unit) {
    if (CLandUnit* army = unit->AsLandUnit()) armies.push_back(army);
  });
  return armies;
}

}  // namespace

int CMainInterface::ChooseCursor() {
  const CInputPoint& mouse = GetMousePosition();
  // Must run before the switch below: ArmyCursor and NavyCursor read the members it sets, not just
  // the hit passed to them.
  const MapHit hit = HitTestMap(mouse.x, mouse.y);
  // Over an open menu the small arrow points at its rows; beside it the
  // map's own cursor tells what a click there would do.
  const CShortcutListBox* menu = GetContextMenu();
  if (menu && menu->Frame() && menu->Frame()->ContainsPoint(mouse.x, mouse.y)) return kCursorSmall;
  if (IsLeftButtonDown()) return kCursorClick;
  if (YearReportBookOpen() || PointOverInterface(mouse.x, mouse.y) || PopupCovers(mouse.x, mouse.y)) {
    return kCursorSelect;
  }
  switch (openWindow_) {
    case kWindowColonist: return ColonistCursor(mouse.x, mouse.y);
    case kWindowTradeCentreCancel: return MerchantCursor(mouse.x, mouse.y);
    case kWindowArmy:
    case kWindowSiege: return ArmyCursor(hit);
    case kWindowNavy: return NavyCursor(hit);
    default: return kCursorSelect;
  }
}

// Handles a naval selection as well, since selectionNaval_ and not the window decides between the
// army and navy cursors. Only the first selected unit is asked whether it can reach the province.
int CMainInterface::ArmyCursor(MapHit hit) {
  CUnit* first = CTypedPtrList<CUnit>::ValueOf(selection_.Units().GetFirst());
  if (!first) return kCursorSelect;
  const bool naval = selectionNaval_ != 0;
  const u32 under = provinceUnderCursor_;
  const int attack = naval ? kCursorAttackNavy : kCursorAttackArmy;
  int move = naval ? kCursorMoveNavy : kCursorMoveArmy;
  if (!first->CanMoveAlongPath(under)) {
    move = kCursorIllegal;
    const CLandUnit* army = first->AsLandUnit();
    const CUnit* fleet = army ? army->carrier : nullptr;
    // An army aboard has no path of its own here, but may still land when its fleet's province
    // borders the target and entry is allowed.
    if (selection_.AnyLandUnit() && fleet && IsMapProvince(fleet->GetLocation()) && IsMapProvince(under) &&
        GetProvince(fleet->GetLocation()).IsNeighbour(under) && MayEnterProvince(GetProvince(under))) {
      move = kCursorUnload;
    }
  }
  const CUnit* unit = UnitUnderCursor();
  // Our own unit of the other kind answers as a unit the selection cannot
  // take; it is ours all the same.
  if ((hit == MapHit::kOtherUnitSprite || hit == MapHit::kOtherUnit) && unit && unit->GetOwner() == this) {
    hit = MapHit::kOwnUnit;
  }
  switch (hit) {
    case MapHit::kOwnUnit:
    case MapHit::kOwnUnitSprite: {
      const CNavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr;
      if (!fleet || naval) return kCursorSelect;
      // The fleet must have room for all the selected armies together, not just the first.
      return fleet->CanCarry(SelectedArmies(selection_)) ? kCursorLoad : kCursorIllegal;
    }
    case MapHit::kOtherUnit:
    case MapHit::kOtherUnitSprite: return unit && IsAtWarWith(unit->GetOwnerId()) ? attack : move;
    case MapHit::kForeignLand:
    case MapHit::kTradeCentre: {
      const CCountry* owner = IsMapProvince(under) ? GetProvince(under).GetOwner() : nullptr;
      return owner && IsAtWarWith(owner->GetCountryId()) ? attack : move;
    }
    case MapHit::kSeaZone:
      if (IsMapProvince(under) && GetProvince(under).terrain != kLakeTerrain) return kCursorIllegal;
      return move;
    // Exploring wins even where the path check above gave the illegal cursor.
    default: return Undiscovered(under, GetCountryId()) ? (naval ? kCursorExploreNavy : kCursorExploreArmy) : move;
  }
}

int CMainInterface::NavyCursor(MapHit hit) {
  const u32 under = provinceUnderCursor_;
  if (hit == MapHit::kOwnUnit) return kCursorSelect;
  if (hit == MapHit::kOtherUnit || hit == MapHit::kOtherUnitSprite) {
    const CUnit* unit = UnitUnderCursor();
    // Without a relations object the country counts as at peace, which gives the select cursor.
    const bool war = unit && relations && relations->IsAtWarWith(unit->GetOwnerId());
    return war ? kCursorAttackNavy : kCursorSelect;
  }
  int cursor = kCursorIllegal;
  if (hit == MapHit::kSeaZone) {
    cursor = kCursorMoveNavy;
  } else if (IsMapProvince(under)) {
    const CProvince& p = GetProvince(under);
    const bool coastal = p.IsCoastal();
    if (coastal || hit == MapHit::kPort) {
      const CUnit* first = CTypedPtrList<CUnit>::ValueOf(selection_.Units().GetFirst());
      // A coastal province needs a city to be entered; a port hit on a province that is not
      // coastal skips this test.
      if (coastal && !p.city) {
        cursor = kCursorIllegal;
      } else {
        cursor = first && first->CanEnterProvince(under) ? kCursorEnterPort : kCursorIllegal;
      }
    }
  }
  // Applied last, so an undiscovered province shows the explore cursor even when the steps above
  // settled on illegal.
  return under != 0 && Undiscovered(under, GetCountryId()) ? kCursorExploreNavy : cursor;
}

}  // namespace qz
