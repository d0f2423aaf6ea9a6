// The main interface's event sink: the frame of steps every event goes
// through, one concern per function. The map's clicks, the context menus,
// the keys and the victory checks join it as functions of their own.
#include <cstdio>

#include "core/events/EventTypes.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "country/object/CountryPredicates.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "platform/drawables/ChatDisplay.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/menus/SelectionDots.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/InfoWindow.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/view/MapModeState.h"

namespace qz {
namespace {

constexpr i32 kFlagFrames = 25;
constexpr i32 kShieldFrames = 4;
constexpr i32 kShieldButton = 64;
constexpr u32 kObjectivesKey = 255;

int OfferToSlot(EventHook hook, CQZEvent& event) { return hook ? hook(event) : kNotConsumed; }

// Key and mouse input, which the pop-ups see before anything else.
bool IsScreenInput(u32 type) {
  return type == CQZEVT_UNNAMED_12 || type == CQZEVT_MOUSEMOVE || type == CQZEVT_MOUSELBUP ||
         type == CQZEVT_MOUSERBUP || type == CQZEVT_MOUSELBDOWN || type == CQZEVT_MOUSELBHELD ||
         type == CQZEVT_MOUSELBDOUBLECLICK || type == CQZEVT_KEYUP;
}

const CInputEventBody* InputOf(const CQZEvent& event) {
  const auto* input = dynamic_cast<const CInputEventBase*>(&event);
  return input ? &input->Input() : nullptr;
}

}  // namespace

int CMainInterface::HandleEvent(CQZEvent& event) {
  if (const int r = OfferToSlot(GetPauseControlSlots().handleEvent, event)) return r;
  // The chat lines only look: their answer is not used.
  if (chatDisplay) chatDisplay->HandleEvent(event);
  if (const int r = OfferToSlot(GetYearReportSlots().handleEvent, event)) return r;
  if (const int r = DecideGame(event)) return r;
  const u32 type = event.GetType();
  if (type == CQZEVT_TIMER_TICK_LOOP) {
    if (const auto poll = GetGameTypeSlots().pollHistory) poll();
  }
  const int first = OfferToPopupsOrCountry(event);
  if (first != kNotConsumed && (IsScreenInput(type) || type == CQZEVT_TICK_ANIMATIONS || first == kConsumed)) {
    return first;
  }
  // A question waiting for its answer keeps the input from everything
  // behind it; the month's and the year's work still runs.
  if (GetConfirmDialog() && IsScreenInput(type)) return OfferToConfirmation(event);
  if (OnObjectivesKey(event)) return kConsumed;
  UpdateButtonStates();
  if (shadingDue_) UpdateShading();
  if (const int r = RunKeysAndTimers(event)) return r;
  switch (type) {
    case CQZEVT_MOUSEMOVE:
    case CQZEVT_MOUSELBDOWN: TrackDrag(event); break;
    case CQZEVT_TIMER_MONTH:
    case CQZEVT_REFRESHWINDOWS: RefreshTradeCentreLabels(); break;
    case CQZEVT_TIMER_TICK_LOOP:
      if (CInfoWindow* open = GetWindow(openWindow_)) open->HandleEvent(event);
      if (CSidebar* sidebar = GetSidebar()) sidebar->SetCursor(ChooseCursor());
      break;
    case CQZEVT_TICK_ANIMATIONS:
      // The open window is among the animated pieces: one tick, one step.
      AnimateScreen(event);
      return kNotConsumed;
    case CQZEVT_GAME_STARTED: OnGameStartedScreen(); break;
    default: break;
  }
  int answer = OfferToOpenWindow(event);
  if (type == CQZEVT_UNNAMED_287 && GetSelectionDots()) GetSelectionDots()->RefreshDots(0);
  if (answer == kNotConsumed) answer = OnMenuMouse(event);
  if (answer == kNotConsumed && type == CQZEVT_MOUSELBUP) {
    if (const CInputEventBody* input = InputOf(event)) answer = OnMapLeftClick(input->x, input->y);
  }
  if (answer == kNotConsumed && type == CQZEVT_MOUSERBUP) answer = OfferMoveOrder(event);
  if (answer == kNotConsumed && type == CQZEVT_MOUSERBUP) {
    if (const CInputEventBody* input = InputOf(event)) answer = OpenContextMenu(input->x, input->y);
  }
  if (type == CQZEVT_MOUSELBUP) dragging = 0;
  return answer;
}

int CMainInterface::OfferToPopupsOrCountry(CQZEvent& event) {
  const u32 type = event.GetType();
  if (IsScreenInput(type) || type == CQZEVT_TICK_ANIMATIONS) {
    const int r = popups_ ? popups_->HandleEvent(event) : kNotConsumed;
    if (r != kNotConsumed) dragging = 0;
    return r;
  }
  return CCountry::HandleEvent(event) == kConsumed ? kConsumed : kNotConsumed;
}

// F1 without Shift: the objectives window (the slot keeps a second one
// from opening).
bool CMainInterface::OnObjectivesKey(CQZEvent& event) {
  if (event.GetType() != CQZEVT_KEYUP) return false;
  const CInputEventBody* input = InputOf(event);
  if (!input || input->code != kObjectivesKey) return false;
  if (const auto open = GetObjectivesSlots().open) open();
  return true;
}

bool CMainInterface::PointOverInterface(i32 x, i32 y) const {
  if (x < kSidebarWidth) return true;
  if (selectionMarker_ && !selectionMarker_->hidden) {
    const CRect marker = selectionMarker_->GetPosition();
    if (x >= marker.left && x < marker.right && y >= marker.top && y < marker.bottom) return true;
  }
  if (const CInfoWindow* open = GetWindow(openWindow_); open && open->CoversScreenPoint(x, y)) return true;
  if (const auto onMenu = GetOptionsMenuSlots().containsPoint; onMenu && onMenu(x, y)) return true;
  const CSidebar* sidebar = GetSidebar();
  return sidebar && (sidebar->IsCoveredByDialog(x, y) || sidebar->ButtonAt(x, y) >= 0);
}

void CMainInterface::TrackDrag(CQZEvent& event) {
  const CInputEventBody* input = InputOf(event);
  if (!input) return;
  const bool over = PointOverInterface(input->x, input->y);
  if (event.GetType() == CQZEVT_MOUSEMOVE) {
    if (over) dragging = 0;
    return;
  }
  // Only where units can be picked does a press start a rubber band.
  if (over || (MapModeState().flags & kMapFlagUnits) == 0) return;
  dragX = input->x;
  dragY = input->y;
  dragging = 1;
}

// Only input is the open window's to take: an event for all receivers that
// a window answered would never reach the countries after this one.
int CMainInterface::OfferToOpenWindow(CQZEvent& event) {
  CInfoWindow* open = GetWindow(openWindow_);
  if (!open) return kNotConsumed;
  const u32 type = event.GetType();
  // The open window animates, and follows the month and the refreshes; those
  // events go on to everyone else whatever it answers.
  if (type == CQZEVT_TICK_ANIMATIONS || type == CQZEVT_TIMER_MONTH || type == CQZEVT_REFRESHWINDOWS) {
    open->HandleEvent(event);
    return kNotConsumed;
  }
  if (!IsScreenInput(type)) return kNotConsumed;
  return open->HandleEvent(event);
}

void CMainInterface::AnimateScreen(CQZEvent& event) {
  if (flag_) flag_->HandleEvent(event);
  if (warFlag_) warFlag_->HandleEvent(event);
  for (auto& anim : selectAnims_) {
    if (anim) anim->HandleEvent(event);
  }
  if (statusHighlight_) statusHighlight_->HandleEvent(event);
  if (CInfoWindow* open = GetWindow(openWindow_)) open->HandleEvent(event);
}

// Every centre of trade shows its value and this country's share of it.
void CMainInterface::RefreshTradeCentreLabels() {
  const CCOTList& centres = CentresOfTrade();
  for (u32 i = 0; i < centres.Count(); ++i) {
    const CCentreOfTrade* centre = centres.At(i);
    if (!centre || !IsMapProvince(centre->GetProvinceId())) continue;
    const CCOTMerchant* own = centre->Merchant(GetCountryId());
    CProvince& province = GetProvince(centre->GetProvinceId());
    std::snprintf(province.label.data(), province.label.size(), "%d (%d)", static_cast<int>(centre->value),
                  own ? static_cast<int>(own->value) : 0);
  }
}

void CMainInterface::ReloadShield() {
  CInterfaceButton* shield = GetButton(kShieldButton);
  if (!shield) return;
  shield->icon.Load(GetShieldFileName(GetCountryId()));
  shield->icon.SetFrameCount(kShieldFrames);
  shield->icon.SetPalette(GetPalette("shield palette.bmp"));
}

void CMainInterface::OnGameStartedScreen() {
  const u32 id = GetCountryId();
  flag_ = std::make_unique<CSurfaceImage>(GetFlagFileName(id));
  flag_->SetFrameCount(kFlagFrames);
  flag_->SetPalette(GetPalette("flag palette.bmp"));
  flag_->scale = 1;
  warFlag_->SetFrameCount(kFlagFrames);
  warFlag_->SetPalette(GetPalette("flag_palette5.bmp"));
  warFlag_->SetFrame(flag_->currentFrame);
  warFlag_->scale = 1;
  ReloadShield();
  if (const auto prepare = GetYearReportSlots().prepare) prepare();
  if (openWindow_ != kWindowEmpty || !IsMapProvince(static_cast<u32>(capital))) return;
  if (!viewRestored_) {
    const CMapPoint centre = GetProvinceCentre(capital);
    SetMapScroll(centre.x, centre.y);
    SetMapDirty();
  }
  SelectProvince(static_cast<u32>(capital));
  ShowWindow(kWindowOwnProvince);
}

}  // namespace qz
