/*
 * Builds the player's game screen and runs its window switching, button layout, unit selection,
 * chat sending and save messages. The constructor makes the parts and hooks them to the draw list
 * and side bar, and the destructor unhooks them before the members are freed. Most control meets
 * in ShowWindow, which closes one window, resets the buttons, settles the unit selection and then
 * opens the next. The windows all exist from the start and are shown or put away by position.
 * openWindow_ and selection_ are the shared state: the unit windows need a selection, and most
 * other windows clear it.
 */
#include "ui/screen/MainInterface.h"

#include <algorithm>
#include <iterator>

#include "core/events/CoreEvents.h"
#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "country/state/GlobalState.h"
#include "country/province/MapModes.h"
#include "military/units/Unit.h"
#include "world/provinces/ProvinceTable.h"
#include "platform/drawables/ChatDisplay.h"
#include "platform/drawables/DrawList.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/menus/SelectionDots.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/ChatEntryPanel.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/UiHooks.h"
#include "ui/toolkit/WindowFrame.h"
#include "world/map/MapGeometry.h"

namespace qz {
namespace {

CMainInterface* gCurrentInterface = nullptr;

// Indexed by window id, so the order must follow WindowId. Some ids share a picture, such as the
// three battle and siege windows 5 to 7.
constexpr const char* kWindowBackgrounds[kWindowCount] = {
    "gfx\\interface\\iw_none.bmp",        "gfx\\interface\\sziw_good.bmp",
    "gfx\\interface\\iw_drlw.bmp",        "gfx\\interface\\iw_army.bmp",
    "gfx\\interface\\iw_cot.bmp",         "gfx\\interface\\iw_battle.bmp",
    "gfx\\interface\\iw_battle.bmp",      "gfx\\interface\\iw_battle.bmp",
    "gfx\\interface\\iw_navy.bmp",        "gfx\\interface\\iw_province.bmp",
    "gfx\\interface\\iw_hprovince.bmp",   "gfx\\interface\\iw_purchasearmy.bmp",
    "gfx\\interface\\iw_purchasenavy.bmp", "gfx\\interface\\iw_treasury.bmp",
    "gfx\\interface\\iw_Colonist.bmp",    "gfx\\interface\\iw_cot.bmp",
    "gfx\\interface\\iw_peace.bmp",       "gfx\\interface\\iw_Resource.bmp",
    "gfx\\interface\\iw_missionlist.bmp", "gfx\\interface\\iw_loans.bmp",
    "gfx\\interface\\iw_event.bmp",       "gfx\\interface\\iw_Budget.bmp",
    "gfx\\interface\\iw_Country.bmp",     "gfx\\interface\\iw_tech.bmp",
    "gfx\\interface\\iw_tech.bmp",        "gfx\\interface\\iw_religion.bmp",
};

// The order in which the windows are made.
constexpr i32 kWindowMakeOrder[kWindowCount] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1,
                                                13, 14, 15, 16, 17, 18, 20, 19, 21, 22, 23, 24, 25};

// The buttons whose clicks are the interface's commands.
constexpr i32 kConnectedButtons[] = {70, 60, 61, 62, 48, 59, 6,  7,  64, 92, 66, 68, 69, 67, 65, 10, 41, 42, 43,
                                     kPlaceMerchantCommand,
                                     73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 93,
                                     0,  1,  2,  3,  4,  5,  72, 71};

struct HomePosition {
  i32 id;
  i32 x;
  i32 y;
};
// The buttons' fixed places by id. 71 and 72 are put at 10000, far off the screen, so a layout
// reset keeps them out of view.
constexpr HomePosition kHomePositions[] = {
    {60, 136, 481}, {61, 96, 481}, {62, 60, 481}, {48, 88, 571}, {59, 192, 496}, {6, 20, 579},
    {7, 168, 579},  {64, 84, 3},   {66, 156, 10}, {67, 192, 28}, {68, 38, 10},   {69, 6, 28},
    {41, 32, 450},  {42, 92, 447}, {43, 148, 449}, {65, 0, 496}, {10, 0, 532}, {71, 10000, 10000},
    {72, 10000, 10000},
};

// The bar's diplomatic shortcuts, top to bottom, then "place merchant": a
// column on the map's right, clear of the answer pop-ups' strip at x 760
// and above the message log, its buttons' right edges on one line.
constexpr i32 kShortcutColumn[] = {29, 30, 31, 32, 33, 34, 35, 36, 37, 39};
constexpr i32 kShortcutRight = 752;
constexpr i32 kShortcutFoot = 476;
constexpr i32 kShortcutGap = 2;
constexpr i32 kMerchantGap = 10;

// The army, battle and navy windows show units: without a selection they
// would show nothing.
bool ShowsUnits(i32 id) {
  // The siege window is left out on purpose of this test: ShowWindow treats it separately, as it
  // may open with or without a selection.
  return id == kWindowArmy || id == kWindowLandBattle || id == kWindowNavalBattle || id == kWindowNavy;
}

// Window 0: the panel that asks the player to choose something.
class CEmptyInfoWindow : public CInfoWindow {
 public:
  explicit CEmptyInfoWindow(void* owner) : CInfoWindow(owner, kWindowBackgrounds[kWindowEmpty]) {}
  // The base draws first, so that the centred text lands on top of the background. Without the
  // font or screen, or while hidden, the text is skipped.
  int Draw(u32 argument) override {
    CInfoWindow::Draw(argument);
    CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp");
    CImage* screen = GetScreenImage();
    if (font && screen && !hidden) {
      font->DrawTextCentred(TextDB().GetText("PLEASESELECT"), x + GetWidth() / 2, y + GetHeight() / 2, screen,
                            RgbTo16(0, 0, 0));
    }
    return 0;
  }
};

std::unique_ptr<CSurfaceImage> LoadFramed(const char* file, int frames) {
  auto picture = std::make_unique<CSurfaceImage>(file);
  picture->SetFrameCount(frames);
  picture->SetFrame(0);
  return picture;
}

}  // namespace

const char* WindowBackground(i32 id) {
  return id >= 0 && id < kWindowCount ? kWindowBackgrounds[id] : nullptr;
}

i32 AutosaveCountdown(u32 choice) {
  // Indexed by the choice: 2 gives 3 years, 4 gives 10. The choice is unsigned, so one upper bound
  // is enough, and anything beyond it counts as never.
  constexpr i32 kYears[] = {-1, 1, 3, 5, 10};
  return choice <= kMaxAutosave ? kYears[choice] : -1;
}

CMainInterface* CurrentPlayerInterface() { return gCurrentInterface; }
void SetCurrentPlayerInterface(CMainInterface* ui) { gCurrentInterface = ui; }

CMainInterface::CMainInterface() {
  // Registered before the windows and menus are made, so that a lookup during their construction
  // already finds this object.
  SetCurrentPlayerInterface(this);
  if (IsNetworkedSession()) chatDisplay = std::make_unique<CChatDisplay>();
  buttons_ = std::make_unique<CButtonSet>("config\\buttons.txt");
  statusHighlight_ = LoadFramed("gfx\\interface\\statusbarselect.bmp", 9);
  popups_ = std::make_unique<CDrawableGroup>();
  const CWindowFrame::Position barPosition{232, 4};
  barFrame_ = std::make_unique<CWindowFrame>(&barPosition, 560, 32, 8);
  selectAnims_[0] = LoadFramed("gfx\\interface\\selectanim_navy.bmp", 13);
  selectAnims_[1] = LoadFramed("gfx\\interface\\selectanim_army.bmp", 13);
  selectAnims_[2] = LoadFramed("gfx\\interface\\selectanim_army.bmp", 13);
  screenPart_ = std::make_unique<CScreenPart>(*this);
  if (CDrawList* list = GetDrawList()) {
    // One drawable is entered five times, each with a priority and the pass number its Draw
    // receives. Lower priorities lie beneath: pass 3 at 400 comes under the map overlays at 500,
    // and pass 5 at 9000 comes over the rest of these.
    list->Add(screenPart_.get(), 1250, 0);
    list->Add(screenPart_.get(), 400, 3);
    list->Add(screenPart_.get(), 2202, 2);
    list->Add(screenPart_.get(), 9000, 5);
    list->Add(screenPart_.get(), 2400, 4);
  }
  if (CSidebar* sidebar = GetSidebar()) sidebar->AddHandler(screenPart_.get());
  LoadScreenPictures();
  RecolorProvinces(GetCountryId(), kMapModeTerrain);
  mapOverlays_ = std::make_unique<CDrawableGroup>();
  if (CDrawList* list = GetDrawList()) list->Add(mapOverlays_.get(), kMapOverlayPriority, 0);
  MakeWindows();
  ConnectButtons();
  CreateMenuParts();
  // Everything is hidden first and the home buttons are placed afterwards; the other way round,
  // hiding would undo the placement.
  buttons_->HideAll();
  ResetButtonLayout();
  // Without a settings file the countdown keeps its initial -1, which means no autosave.
  if (CSettingsFile* settings = SettingsFile()) autosaveCountdown_ = AutosaveCountdown(settings->Word(kWordMainInterface));
  // MakeWindows parks every window off screen, so the empty window, which is open at the start,
  // has to be brought in after it.
  if (CInfoWindow* empty = GetWindow(kWindowEmpty)) empty->SetPosition(kWindowX, kWindowY);
  targetCountry = GetCountryId();
}

CMainInterface::~CMainInterface() {
  DestroyMenuParts();
  if (CSidebar* sidebar = GetSidebar()) {
    // The side bar and draw list were given plain pointers to parts that the members free after
    // this body, so they must be taken out here.
    sidebar->RemoveHandler(screenPart_.get());
    sidebar->RemoveWindow(barFrame_.get());
  }
  if (CDrawList* list = GetDrawList()) {
    // RemoveAll, because the screen part stands in the list once for each of its passes.
    list->RemoveAll(screenPart_.get());
    list->RemoveAll(mapOverlays_.get());
  }
  // Units in the selection hold this object as an observer and may outlive it.
  ClearUnitSelection();
  if (ProvinceTable().HasRecords()) HighlightPort(0);
  // Cleared only if it still names this object, so that an interface made current in the meantime
  // stays registered.
  if (CurrentPlayerInterface() == this) SetCurrentPlayerInterface(nullptr);
}

void CMainInterface::LoadScreenPictures() {
  banner_ = std::make_unique<CSurfaceImage>("gfx\\interface\\sidebar_banner1.bmp");
  mask_ = std::make_unique<CSurfaceImage>("gfx\\interface\\sidebar_mask.bmp");
  selectionMarker_ = std::make_unique<CSurfaceImage>(1, 1, 16);
  HideSelectionMarker();
  warFlag_ = std::make_unique<CSurfaceImage>("gfx\\map\\flags\\flag_war.bmp");
  constexpr const char* kIcons[] = {
      "gfx\\interface\\button area\\btn_bar_soldier.bmp", "gfx\\interface\\button area\\btn_bar_merchant.bmp",
      "gfx\\interface\\button area\\btn_bar_colonist.bmp", "gfx\\interface\\diplomat_icon.bmp",
      "gfx\\interface\\button area\\btn_bar_treasury.bmp"};
  // The files follow the order of topIcons_; both lists must keep the same length and order.
  for (std::size_t i = 0; i < topIcons_.size(); ++i) topIcons_[i] = std::make_unique<CSurfaceImage>(kIcons[i]);
  tooltipBox_ = std::make_unique<CScrollBox>(200, 560, 0);
}

void CMainInterface::MakeWindows() {
  for (i32 id : kWindowMakeOrder) {
    const InfoWindowMaker make = InfoWindowMakers()[static_cast<std::size_t>(id)];
    // An id without a maker, or whose maker returns null, gets a plain window with its background,
    // so each slot of windows_ is filled.
    CInfoWindow* window = make ? make(*this) : nullptr;
    if (!window) window = id == kWindowEmpty ? new CEmptyInfoWindow(this) : new CInfoWindow(this, kWindowBackgrounds[id]);
    window->SetPosition(-1000, -1000);
    windows_[static_cast<std::size_t>(id)].reset(window);
  }
}

void CMainInterface::ConnectButtons() {
  for (i32 id : kConnectedButtons) {
    // A button the configuration file does not define is skipped. A click on a connected one
    // arrives at OnButton, which passes the id to OnCommand.
    if (CInterfaceButton* button = GetButton(id)) button->listener = this;
  }
}

CInfoWindow* CMainInterface::GetWindow(i32 id) const {
  return id >= 0 && id < kWindowCount ? windows_[static_cast<std::size_t>(id)].get() : nullptr;
}

CInterfaceButton* CMainInterface::GetButton(i32 id) const { return buttons_ ? buttons_->GetButton(id) : nullptr; }

i32 CMainInterface::ButtonValue(i32 id) const {
  const CInterfaceButton* button = GetButton(id);
  return button ? button->value : 0;
}

void CMainInterface::ShowWindow(i32 id) {
  if (id < 0 || id >= kWindowCount) return;
  // Read before OnClose runs, so that it records the state at the moment of the call.
  contextMenuWasOpen_ = IsContextMenuOpen() ? 1 : 0;
  CInfoWindow* closing = GetWindow(openWindow_);
  if (closing) closing->OnClose();
  previousWindow_ = openWindow_;
  if (id == kWindowEmpty) {
    captionName_.clear();
    captionHeading_.clear();
    // With nothing chosen, some map modes have a window of their own. The nested call does the
    // whole switch, so this one returns at once; colonisation instead falls back to terrain
    // colours and goes on to the empty window.
    switch (CurrentMapMode().mode) {
      case kMapModeTradeGoods: ShowWindow(kWindowTradeGood); return;
      case kMapModeIncome: ShowWindow(kWindowForeignProvince); return;
      case kMapModeDiplomacy: ShowWindow(kWindowDiplomacy); return;
      case kMapModeColonisation: RecolorProvinces(GetCountryId(), kMapModeTerrain); break;
      default: break;
    }
  }
  HideSelectionMarker();
  SetCurrentPlayerInterface(this);
  // The minimap's locate marks belong to what the player looked at before.
  if (dots_) dots_->RefreshDots(0);
  // Parked before the new window is placed: when a window is reopened, closing and opening are the
  // same object and the later position must win.
  if (closing) closing->SetPosition(-1000, -1000);
  openWindow_ = id;
  buttons_->HideAll();
  ResetButtonLayout();
  if (ShowsUnits(id)) {
    // A unit window without units becomes the empty window. For example, asking for the army
    // window with no selection opens window 0, here without the map-mode choice above.
    if (selection_.IsEmpty()) openWindow_ = kWindowEmpty;
  } else if (id != kWindowSiege && !selection_.IsEmpty()) {
    ClearUnitSelection();
  }
  if (CInfoWindow* opening = GetWindow(openWindow_)) {
    opening->SetPosition(kWindowX, kWindowY);
    // Called last, when the buttons, selection and position are settled, so that changes the
    // window makes to them are not overwritten.
    opening->OnOpen();
  }
}

void CMainInterface::RefreshWindow() {
  // Set before ShowWindow, so that the window finds the new province when it opens. The refresh is
  // a full close and open, and it makes previousWindow_ the refreshed window itself.
  if (openWindow_ == kWindowSiege) siegeWindowProvince = MapViewState().selectedProvince;
  ShowWindow(openWindow_);
}

i32 CMainInterface::GetUnitUnderConstructionSize(u32 provinceId) const {
  // Without troop limits nothing ordered holds the player back.
  if (GlobalState().noTroopLimits) return 0;
  // The country's own count comes first, then what the open purchase window holds: 5 under way and
  // 3 in the window give 8.
  i32 size = CCountry::GetUnitUnderConstructionSize(provinceId);
  if (openWindow_ == kWindowArmyPurchase || openWindow_ == kWindowNavyPurchase) {
    if (const CInfoWindow* open = GetWindow(openWindow_)) size += open->OrderedUnitSize(provinceId);
  }
  return size;
}

void CMainInterface::ResetButtonLayout() {
  for (const HomePosition& home : kHomePositions) {
    CInterfaceButton* button = GetButton(home.id);
    if (!button) continue;
    button->SetHomePosition(home.x, home.y);
    button->SetPosition(home.x, home.y);
  }
  PlaceShortcutColumn();
}

void CMainInterface::ShowShortcutColumn(bool shown) {
  if (shown) {
    PlaceShortcutColumn();
    return;
  }
  for (const i32 id : kShortcutColumn) buttons_->HideButton(id);
  buttons_->HideButton(kPlaceMerchantCommand);
}

// Laid out from the foot up, so that the column keeps its place above the
// log whatever buttons the file defines.
void CMainInterface::PlaceShortcutColumn() {
  i32 foot = kShortcutFoot;
  // Places a button with its bottom right corner at (752, foot) and moves foot above it. With foot
  // 476, a button 100 wide and 24 high goes to (652, 452) and leaves foot at 450.
  auto place = [&foot](CInterfaceButton* button) {
    const i32 x = kShortcutRight - button->GetWidth();
    const i32 y = foot - button->GetHeight();
    button->SetHomePosition(x, y);
    button->SetPosition(x, y);
    foot = y - kShortcutGap;
  };
  if (CInterfaceButton* merchant = GetButton(kPlaceMerchantCommand)) {
    place(merchant);
    // Added to the usual gap, so 12 pixels separate "place merchant" from the shortcuts. Without
    // that button the lowest shortcut starts at the foot itself.
    foot -= kMerchantGap;
  }
  // Walked backwards because the column grows upwards: 39 is placed lowest and 29 ends on top. A
  // missing button leaves no hole.
  for (auto id = std::rbegin(kShortcutColumn); id != std::rend(kShortcutColumn); ++id) {
    if (CInterfaceButton* button = GetButton(*id)) place(button);
  }
}

void CMainInterface::SetWindowCaption(std::string_view name, std::string_view heading) {
  // Longer texts are cut to kTextSize - 1 characters; shorter ones are kept whole.
  captionName_.assign(name.substr(0, kTextSize - 1));
  captionHeading_.assign(heading.substr(0, kTextSize - 1));
}

void CMainInterface::HideSelectionMarker() {
  if (selectionMarker_) {
    // The offset includes the picture's size, so its right and bottom edges end at -10 whatever
    // has been loaded: 200 by 100 goes to (-210, -110).
    selectionMarker_->SetPosition(-10 - selectionMarker_->GetWidth(), -10 - selectionMarker_->GetHeight());
  }
}

void CMainInterface::SelectUnit(CUnit* unit) {
  if (!unit || selection_.Contains(unit)) return;
  // The first unit decides whether the selection is naval. Later ones are not checked here, so
  // callers must keep to one kind.
  if (selection_.IsEmpty()) selectionNaval_ = unit->IsNaval() ? 1 : 0;
  selection_.Select(unit);
  // The Contains test above ensures one registration per selected unit, matched by one removal
  // when it leaves the selection.
  unit->AddObserver(this);
  // A selection changed by hand breaks the run of group keys, so the next digit counts as a first
  // press and does not centre the map.
  lastGroup_ = -1;
  for (auto& anim : selectAnims_) {
    if (anim) anim->SetFrame(1);
  }
}

void CMainInterface::DeselectUnit(CUnit* unit) {
  // A unit that was not selected ends here, so its observers are left alone. This also serves
  // OnUnitRemoved, which keeps dead units out of the selection.
  if (!unit || !selection_.Deselect(unit)) return;
  unit->RemoveObserver(this);
}

void CMainInterface::ClearUnitSelection() {
  // Observers go first, since the selection is the record of which units have one. selectionNaval_
  // keeps its value until the next first unit.
  selection_.ForEachUnit([this](CUnit* unit) { unit->RemoveObserver(this); });
  selection_.ClearSelection();
}

void CMainInterface::UpdateShading() {
  // Cleared before the work, so that a change reported while shading runs marks it due again.
  shadingDue_ = 0;
  UpdateProvinceShading();
  SetMapDirty();
}

int CMainInterface::OfferToChatEntry(CQZEvent& event) {
  if (!chatEntry) return kNotConsumed;
  const int answer = chatEntry->HandleEvent(event);
  // Until the line is entered, the panel's answer is simply passed on and the panel stays open.
  if (answer == kNotConsumed || !chatEntry->entered) return answer;
  if (const auto reset = GetMessageLogSlots().resetInputMode) reset();
  const char* text = chatEntry->GetText() ? chatEntry->GetText() : "";
  const UiHooks& ui = GetUiHooks();
  const GameScreenHooks& screen = GetGameScreenHooks();
  const i32 local = ui.localPlayerIndex ? static_cast<i32>(ui.localPlayerIndex()) : 0;
  // A session keeps at most sixteen players: an index beyond them names
  // nobody.
  const i32 players = ui.playerCount ? std::min(ui.playerCount(), CChatEntryPanel::kMaxPlayers) : 0;
  // The local player gets the line as a posted event, the others through the send hook if marked
  // to receive it. With three players and local 1, player 1 gets the event and 0 and 2 may be sent
  // the text.
  for (i32 player = 0; player < players; ++player) {
    if (player == local) {
      PostEventNow(std::make_unique<CChatEvent>(text, local, IdAll));
    } else if (screen.playerReceivesChat && screen.playerReceivesChat(player) && screen.sendChat) {
      screen.sendChat(player, text);
    }
  }
  // Destroyed only after the loop, because text was obtained from the panel.
  chatEntry.reset();
  return answer;
}

void CMainInterface::ShowSaveIndicator(SaveIndicator which) { saveFlags_[static_cast<std::size_t>(which)] = 1; }

const char* CMainInterface::SaveIndicatorKey() const {
  // Indexed by SaveIndicator, and the first flag set wins: with autosave and quick save both
  // raised, "AUTOSAVE" is shown. An ordinary save has no flag and is asked from its hook last.
  if (saveFlags_[0]) return "AUTOSAVE";
  if (saveFlags_[1]) return "QUICKLOAD";
  if (saveFlags_[2]) return "QUICKSAVE";
  const auto pending = GetGameScreenHooks().savePending;
  if (pending && pending()) return "NORMALSAVE";
  return "";
}

}  // namespace qz
