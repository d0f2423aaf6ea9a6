// A right click with units selected: the order to board a fleet or to go
// to a province, with a mark where the player clicked (a sound and the
// illegal mark for a target the units cannot reach; a message too for land
// the country has not discovered and may not explore). The order is posted
// to the unit server whatever the check says: the host refuses what cannot
// be done. The army and navy windows hand their input here themselves.
#include <memory>

#include "core/events/EventTypes.h"
#include "core/files/TextDB.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "country/economy/TechBase.h"
#include "military/units/NavalUnit.h"
#include "platform/drawables/DrawList.h"
#include "platform/pictures/Palette.h"
#include "platform/sound/SoundSystem.h"
#include "platform/sprites/Sprite.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiHooks.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/view/Minimap.h"

namespace qz {
namespace {

constexpr u32 kOrderMarkPriority = 401;
constexpr i32 kOrderMarkTicks = 4;
constexpr i32 kLegalFrames = 21;
constexpr i32 kIllegalFrames = 10;
constexpr i32 kIllegalSound = 2;
constexpr i32 kOrderMessageLife = 666;

// The message stays with the side bar's dialogs, which own it.
void ShowOrderMessage(const char* key) {
  if (!GetUiHooks().addWindow) return;
  new CTextBox(TextDB().GetText(key), kOrderMessageLife);
}

void ShowOrderMark(bool legal, const CMapPoint& at) {
  CDrawList* list = GetDrawList();
  if (!list) return;
  auto mark = std::make_unique<CSprite>(legal ? "gfx\\interface\\moveorderanim.bmp" : "gfx\\interface\\illegalmoveorder.bmp");
  mark->SetFrameCount(legal ? kLegalFrames : kIllegalFrames);
  mark->SetSpritePalette(GetPalette("armypalette 3.bmp"));
  mark->SetPosition(at.x, at.y);
  mark->SetFrame(0);
  mark->SetSpeed(kOrderMarkTicks);
  mark->ticksPerFrame = kOrderMarkTicks;
  mark->deleteWhenFinished = 1;
  list->Add(mark.release(), kOrderMarkPriority, 0);
}

const CInputEventBody* RightRelease(const CQZEvent& event) {
  if (event.GetType() != CQZEVT_MOUSERBUP) return nullptr;
  const auto* input = dynamic_cast<const CInputEventBase*>(&event);
  return input ? &input->Input() : nullptr;
}

}  // namespace

int CMainInterface::OfferMoveOrder(CQZEvent& event) {
  switch (openWindow_) {
    case kWindowLandBattle:
    case kWindowSiege:
    case kWindowNavalBattle: return IssueMoveOrder(event);
    default: return kNotConsumed;
  }
}

int CMainInterface::IssueMoveOrder(CQZEvent& event) {
  const CInputEventBody* input = RightRelease(event);
  if (!input || YearReportBookOpen() || selection_.IsEmpty()) return kNotConsumed;
  if (!selectionNaval_ && !selection_.AnyStorming()) {
    if (const int boarded = BoardFleet(); boarded != kNotConsumed) return boarded;
  }
  return OrderToProvince(input->x, input->y);
}

// Armies told onto a fleet at sea go to its sea zone together, when its
// fleets have room for them all.
int CMainInterface::BoardFleet() {
  const CInputPoint& mouse = GetMousePosition();
  if (PointOverInterface(mouse.x, mouse.y)) return kNotConsumed;
  const MapHit hit = HitTestMap(mouse.x, mouse.y);
  CUnit* target = nullptr;
  if (hit == MapHit::kOwnUnit || (hit == MapHit::kOtherUnitSprite && UnitUnderCursor() &&
                                  UnitUnderCursor()->GetOwner() == this)) {
    target = UnitUnderCursor();
  } else if (hit == MapHit::kPort) {
    const CProvince& port = GetProvince(provinceUnderCursor_);
    const CListCell* head = port.port ? port.port->ships.GetFirst() : nullptr;
    target = head ? static_cast<CUnit*>(head->value) : nullptr;
  }
  if (!target || !target->IsNaval()) return kNotConsumed;
  const u32 sea = target->GetLocation();
  if (!selection_.GetCommonProvince() || !IsMapProvince(sea) || GetProvince(sea).IsLand()) return kConsumed;
  CUnitStack fleets(GetProvince(sea).units.get());
  if (!fleets.CanCarry(selection_)) return kConsumed;
  selection_.QueueDestination(sea, InputState().shift ? 0 : 1);
  return kConsumed;
}

int CMainInterface::OrderToProvince(i32 x, i32 y) {
  CMinimap* minimap = GetMinimap();
  const bool onMinimap = PointOverInterface(x, y) && minimap && minimap->ContainsPoint(x, y);
  if (PointOverInterface(x, y) && (!onMinimap || selection_.AnyStorming())) return kNotConsumed;
  const CMapPoint at = onMinimap ? minimap->MinimapToMap(x, y) : ScreenToMap(x, y);
  MapHit hit = HitTestMap(x, y);
  const CUnit* under = UnitUnderCursor();
  if (hit == MapHit::kOwnUnit && under && under->IsNaval() && IsMapProvince(under->GetLocation()) &&
      GetProvince(under->GetLocation()).IsLand()) {
    hit = MapHit::kPort;
    provinceUnderCursor_ = under->GetLocation();
  }
  const u32 target = provinceUnderCursor_;
  // Land the country has not discovered and may not explore: the message
  // says why and the mark is the illegal one, but the order still goes to
  // the unit server, whose step refuses the entry.
  const bool mayExplore = MayExplore(target);
  const CUnit* first = CTypedPtrList<CUnit>::ValueOf(selection_.Units().GetFirst());
  const bool legal = mayExplore && OrderIsLegal(target, first && first->CanMoveAlongPath(target));
  if (!legal) PlayEffect(kIllegalSound);
  ShowOrderMark(legal, at);
  CMapPoint goal = at;
  if (selectionNaval_ && hit == MapHit::kPort && IsMapProvince(target)) goal = GetProvince(target).portPos;
  const u32 destination = ProvinceAt(goal.x, goal.y);
  if (destination == 0) {
    ShowOrderMessage("RIKTIGTERRA");
    return kConsumed;
  }
  selection_.QueueDestination(destination, InputState().shift ? 0 : 1);
  return kConsumed;
}

// Whether the selection may go into the province as far as discovery goes:
// one known to the country, or one its exploring (or a conquistador's or an
// explorer's) allows. Otherwise the message of the units' kind is shown.
bool CMainInterface::MayExplore(u32 target) {
  if (!IsMapProvince(target) || GetProvince(target).IsKnownBy(GetCountryId())) return true;
  if (selection_.AnyLandUnit()) {
    if ((technology && technology->CanLandUnitsExplore()) || selection_.HasConquistador()) return true;
    ShowOrderMessage("LANDMORON");
    return false;
  }
  if ((technology && technology->CanFleetsExplore()) || selection_.HasExplorer()) return true;
  ShowOrderMessage("NAVALMORON");
  return false;
}

// Whether the order can be carried out: a reachable target, or an
// undiscovered one the units explore (land for armies; the coast and the
// open sea for fleets).
bool CMainInterface::OrderIsLegal(u32 target, bool reach) {
  if (!IsMapProvince(target) || GetProvince(target).IsKnownBy(GetCountryId())) return reach;
  const CProvince& p = GetProvince(target);
  if (selection_.AnyLandUnit()) return p.IsLand() || reach;
  return reach || p.IsCoastal() || p.area == kSeaArea;
}

}  // namespace qz
