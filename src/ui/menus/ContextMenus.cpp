// The main interface's right-click menus: which rows each kind of thing
// under the pointer offers, which of them the country can do now, and what
// the interface remembers while a menu is open (the province, the unit
// selection, the units of a clicked unit's province, the construction).
#include <cstdio>
#include <string>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/files/TextDB.h"
#include "core/input/Input.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitStack.h"
#include "military/units/UnitOrderChecks.h"
#include "platform/drawables/DrawList.h"
#include "ui/menus/ContextMenu.h"
#include "ui/menus/SelectionDots.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/ConfirmDialog.h"
#include "ui/toolkit/UiHooks.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"
#include "world/view/Minimap.h"

namespace qz {
namespace {

// The book's pages and the minimap's locate rows.
constexpr i32 kBookPages = 32;
constexpr i32 kTurnPageCommand = 92;
constexpr const char* kLocateKeys[] = {"RCDM_LOCATEARMIES", "RCDM_LOCATENAVIES", "RCDM_LOCATECONQ",
                                       "RCDM_LOCATEEXPL",   "RCDM_LOCATECOL",    "RCDM_LOCATETP"};

// The improvement kinds of the province menu's building rows.
constexpr u32 kImproveShipyard = 0;
constexpr u32 kImproveBarrack = 1;
constexpr u32 kImproveBailiff = 2;
constexpr u32 kImproveCityRights = 3;
constexpr u32 kImproveCourthouse = 4;

const char* Text(const char* key) { return TextDB().GetText(key); }

void Row(CShortcutListBox& menu, i32 id, const char* key, bool enabled) { menu.AddRow(id, Text(key), enabled); }

bool CanRaiseArmy(const CCountry& country, u32 province) {
  return country.CanRecruitInfantry(province) || country.CanRecruitCavalry(province) ||
         country.CanRecruitArtillery(province);
}

bool CanBuildShips(const CCountry& country, u32 province) {
  return country.CanBuildWarship(province) || country.CanBuildGalley(province) || country.CanBuildTransport(province);
}

bool CanBuildAnyFacility(const CCountry& country, u32 province) {
  for (u32 kind = manufactory::kLuxury; kind <= manufactory::kGoods; ++kind) {
    if (country.CanBuildFacility(province, kind)) return true;
  }
  return false;
}

u32 OwnerIdOf(u32 province) {
  const CCountry* owner = IsMapProvince(province) ? GetProvince(province).GetOwner() : nullptr;
  return owner ? owner->GetCountryId() : 0;
}

// The orders of a unit's menu as the army, navy and siege windows allow
// them for that unit alone.
struct UnitOrders {
  bool createNew = false;
  bool assault = false;
  bool siegeForce = false;
  bool coverForce = false;
  bool unload = false;
  bool disband = false;
};

UnitOrders OrdersFor(const CCountry& country, CUnit& unit) {
  CUnitStack alone;
  alone.Add(&unit);
  const auto* fleet = dynamic_cast<const CNavalUnit*>(&unit);
  UnitOrders can;
  // A new empty partner only beside a unit free to reorganise.
  can.createNew = !unit.IsFighting();
  can.assault = country.CanAssault(alone);
  // A siege force needs 6,000 men a fortress level and a besieger; a
  // covering force 3,000 and a besieger or a coverer.
  can.siegeForce = HasAssaultStrength(unit);
  can.coverForce = HasSiegeStrength(unit);
  can.unload = fleet && fleet->HasCargo() && fleet->CanLandNearby();
  can.disband = IsStackFree(alone);
  return can;
}

// Work whose cancellation the construction menu offers: an army or a fleet
// being raised, an inland shipyard.
bool MayCancel(i32 kind) {
  return kind == CConstruction::kArmy || kind == CConstruction::kNavy || kind == CConstruction::kInlandShipyard;
}

}  // namespace

void CMainInterface::CreateMenuParts() {
  GetUiHooks().executeConfirmedAction = [](i32 action) {
    if (CMainInterface* ui = CurrentPlayerInterface()) ui->ExecuteConfirmedAction(action);
  };
  CSidebar* sidebar = GetSidebar();
  if (!sidebar) return;
  auto dots = std::make_unique<CSelectionDots>(this);
  dots_ = dots.get();
  if (CDrawList* list = GetDrawList()) list->Add(dots_, CSelectionDots::kDrawPriority, CSelectionDots::kDrawPass);
  sidebar->SetExtra(std::move(dots));
}

void CMainInterface::DestroyMenuParts() {
  menuState_.menu.reset();
  pending.dialog.reset();
  if (dots_) {
    if (CDrawList* list = GetDrawList()) list->RemoveAll(dots_);
    // The dots draw this country: they go with it.
    CSidebar* sidebar = GetSidebar();
    if (sidebar && sidebar->extra.get() == dots_) sidebar->SetExtra(nullptr);
    dots_ = nullptr;
  }
  if (CurrentPlayerInterface() == this) GetUiHooks().executeConfirmedAction = nullptr;
}

void CMainInterface::SetSelectedObject(const CNamedObject* object) {
  const auto* unit = dynamic_cast<const CUnit*>(object);
  selectedObject_ = unit ? unit->GetId() : kNullId;
}

CUnit* CMainInterface::GetSelectedObject() const { return UnitFromId(selectedObject_); }

void CMainInterface::AddPopup(CDrawable* popup) {
  if (popup && popups_) popups_->AddChild(popup);
}

bool CMainInterface::RemovePopup(CDrawable* popup) { return popup && popups_ && popups_->RemoveChild(popup); }

void CMainInterface::OfferDayToPopups() {
  if (!popups_) return;
  CFixedBodyEvent day(CQZEVT_TIMER_DATE, IdAll);
  std::vector<CNamedObject*> answered;
  for (CListCell* cell = popups_->GetFirst(); cell != nullptr; cell = cell->next) {
    if (cell->removed) continue;
    auto* popup = static_cast<CNamedObject*>(cell->value);
    if (popup->HandleEvent(day) == kRemoveAndDelete) answered.push_back(popup);
  }
  for (CNamedObject* popup : answered) popups_->RemoveAndDelete(popup);
}

void CMainInterface::RememberMenuSelection() {
  menuState_.selection.clear();
  selection_.ForEachUnit([this](CUnit* unit) { menuState_.selection.push_back(unit->GetId()); });
  menuState_.selectionNaval = selectionNaval_;
}

int CMainInterface::OfferToContextMenu(CQZEvent& event) {
  CShortcutListBox* menu = menuState_.menu.get();
  if (!menu) return kNotConsumed;
  const int answer = menu->HandleEvent(event);
  if (answer == kRemoveAndDelete) {
    CloseContextMenu();
    // The event that found the pointer outside goes on to the rest.
    return kNotConsumed;
  }
  // A chosen row may have changed the selection on purpose (select all):
  // that is what the menu leaves behind.
  if (menuState_.menu && menu->Frame() && menu->Frame()->x == CShortcutListBox::kAway) RememberMenuSelection();
  return answer;
}

void CMainInterface::CloseContextMenu() {
  if (!menuState_.menu) return;
  menuState_.menu.reset();
  menuState_.units.clear();
  ClearUnitSelection();
  for (const CObjectId& id : menuState_.selection) {
    CUnit* unit = UnitFromId(id);
    if (!unit || unit->IsNaval() != (menuState_.selectionNaval != 0)) continue;
    SelectUnit(unit);
  }
  if (IsMapProvince(menuState_.province)) SelectProvince(menuState_.province);
  SetSelectedObject(CTypedPtrList<CUnit>::ValueOf(selection_.Units().GetFirst()));
}

int CMainInterface::OpenContextMenu(i32 x, i32 y) {
  if (YearReportBookOpen()) {
    CloseContextMenu();
    auto menu = std::make_unique<CShortcutListBox>(buttons_.get());
    for (i32 page = 0; page < kBookPages; ++page) {
      char key[16];
      std::snprintf(key, sizeof key, "RCDM_EYR%02d", page + 1);
      menu->AddRow(kTurnPageCommand, Text(key), true, page);
    }
    RememberMenuSelection();
    menuState_.province = MapViewState().selectedProvince;
    menu->Open(x, y);
    menuState_.menu = std::move(menu);
    return kConsumed;
  }
  if (PointOverInterface(x, y)) {
    CloseContextMenu();
    const CMinimap* minimap = GetMinimap();
    if (!minimap || !minimap->IsShown() || !minimap->ContainsPoint(x, y)) return kNotConsumed;
    auto menu = std::make_unique<CShortcutListBox>(buttons_.get());
    for (i32 id = 0; id < 6; ++id) Row(*menu, id, kLocateKeys[id], true);
    RememberMenuSelection();
    menuState_.province = MapViewState().selectedProvince;
    menu->Open(x, y);
    menuState_.menu = std::move(menu);
    return kConsumed;
  }
  CloseContextMenu();
  OpenMapMenu(HitTestMap(x, y), x, y);
  return IsContextMenuOpen() ? kConsumed : kNotConsumed;
}

void CMainInterface::OpenMapMenu(MapHit hit, i32 x, i32 y) {
  CloseContextMenu();
  auto menu = std::make_unique<CShortcutListBox>(buttons_.get());
  RememberMenuSelection();
  menuState_.units.clear();
  menuState_.construction = kNullId;
  menuState_.province = provinceUnderCursor_;
  const u32 province = provinceUnderCursor_;
  switch (hit) {
    case MapHit::kOwnUnit:
    case MapHit::kOwnUnitSprite:
    case MapHit::kCargo: FillUnitMenu(*menu); break;
    case MapHit::kOwnTradingPost:
    case MapHit::kOwnCity:
    case MapHit::kOwnTown: FillProvinceMenu(*menu, province); break;
    case MapHit::kNoOwner:
      Row(*menu, 77, "RCDM_COLONIST", CanSendColonist(province));
      Row(*menu, 78, "RCDM_TRADER", CanSendTrader(province));
      break;
    case MapHit::kForeignLand: FillForeignMenu(*menu, province); break;
    case MapHit::kPort:
      Row(*menu, 26, "RCDM_BUILDNAVY", CanBuildShips(*this, province));
      Row(*menu, 83, "RCDM_VIEWPORT", true);
      break;
    case MapHit::kTradeCentre:
      Row(*menu, 84, "RCDM_SENDMERCHANT", CanSendMerchant(province));
      Row(*menu, 85, "RCDM_VIEWCOT", true);
      break;
    case MapHit::kConstruction: FillConstructionMenu(*menu, province); break;
    default: break;
  }
  if (menu->IsEmpty()) return;
  menu->Open(x, y);
  menuState_.menu = std::move(menu);
}

void CMainInterface::FillUnitMenu(CShortcutListBox& menu) {
  CUnit* unit = UnitUnderCursor();
  if (!unit) return;
  SetSelectedObject(unit);
  menuState_.province = unit->GetLocation();
  CUnitStack same;
  units.Each([&](CNamedObject* object) {
    auto* other = dynamic_cast<CUnit*>(object);
    if (!other || other->GetLocation() != unit->GetLocation()) return;
    menuState_.units.push_back(other->GetId());
    if (other->IsNaval() == unit->IsNaval()) same.Add(other);
  });
  const UnitOrders can = OrdersFor(*this, *unit);
  Row(menu, 73, "RCDM_SELECTALL", true);
  Row(menu, 14, "RCDM_CREATENEW", can.createNew);
  Row(menu, 12, "RCDM_SPLITARMY", CanSplitUnit(*unit));
  Row(menu, 20, "RCDM_MERGE", CanMergeUnits(same));
  Row(menu, 17, "RCDM_ASSAULT", can.assault);
  Row(menu, 18, "RCDM_SIEGE", can.siegeForce);
  Row(menu, 19, "RCDM_COVER", can.coverForce);
  Row(menu, 21, "RCDM_UNLOAD", can.unload);
  Row(menu, 16, "RCDM_DISBAND", can.disband);
}

void CMainInterface::FillProvinceMenu(CShortcutListBox& menu, u32 province) {
  if (!IsMapProvince(province)) return;
  Row(menu, 75, "RCDM_VIEWPROVINCE", true);
  Row(menu, 76, "RCDM_ENTERPROVINCE", GetProvince(province).GetOwner() == this);
  Row(menu, 25, "RCDM_BUILDARMY", CanRaiseArmy(*this, province));
  Row(menu, 26, "RCDM_BUILDNAVY", CanBuildShips(*this, province));
  Row(menu, 22, "RCDM_EXPANDFORT", CanExpandFortress(province));
  Row(menu, 24, "RCDM_BUILDMANUFAC", CanBuildAnyFacility(*this, province));
  Row(menu, 87, "RCDM_BUILDSHIPYARD", CanBuildImprovement(province, kImproveShipyard));
  Row(menu, 88, "RCDM_BUILDBARRACK", CanBuildImprovement(province, kImproveBarrack));
  Row(menu, 89, "RCDM_BUILDBAILIFF", CanBuildImprovement(province, kImproveBailiff));
  Row(menu, 91, "RCDM_BUILDCOURTHOUSE", CanBuildImprovement(province, kImproveCourthouse));
  Row(menu, 90, "RCDM_BUILDCITYRIGHTS", CanBuildImprovement(province, kImproveCityRights));
  menu.AddSeparator();
  Row(menu, 77, "RCDM_COLONIST", CanSendColonist(province));
}

void CMainInterface::FillForeignMenu(CShortcutListBox& menu, u32 province) {
  const u32 owner = OwnerIdOf(province);
  if (owner == 0) return;
  Row(menu, 75, "RCDM_VIEWPROVINCE", true);
  Row(menu, 79, "RCDM_VIEWCOUNTRY", true);
  menu.AddSeparator();
  Row(menu, 32, "RCDM_DECLAREWAR", CanDeclareWar(owner));
  Row(menu, 33, "RCDM_OFFERPEACE", CanOfferPeace(owner));
  Row(menu, 80, "RCDM_SENDDIPLO", CanSendDiplomat(owner));
  Row(menu, 81, "RCDM_ALLOWTRADE", CanResumeTrade(owner));
  Row(menu, 82, "RCDM_REFUSETRADE", CanRefuseTrade(owner));
  Row(menu, 86, "RCDM_OFFERLOAN", CanSendDiplomat(owner));
}

void CMainInterface::FillConstructionMenu(CShortcutListBox& menu, u32 province) {
  const CConstruction* work = FindConstruction(constructionUnderCursorProvince, constructionUnderCursor);
  if (!work) return;
  menuState_.construction = work->GetId();
  menuState_.constructionProvince = work->province;
  if (!IsMapProvince(province) || GetProvince(province).GetOwner() != this || !MayCancel(work->GetKind())) return;
  Row(menu, 70, "CANCEL", true);
}

}  // namespace qz
