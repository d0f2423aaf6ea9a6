#include "windows/diplomacy/DiplomacyWindow.h"

#include <algorithm>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/province/MapModes.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/UiEvents.h"
#include "windows/WindowSupport.h"
#include "windows/diplomacy/DiplomacyTexts.h"
#include "windows/diplomacy/DiplomaticActionList.h"
#include "windows/diplomacy/RelationStrips.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr const char* kDiplomacyBackground = "gfx\\interface\\iw_drlw.bmp";
constexpr const char* kSidePanelPicture = "gfx\\interface\\iw_draw.bmp";
constexpr const char* kRadioPicture = "gfx\\settings\\btn_radio.bmp";
constexpr const char* kHeadingFont = "gfx\\fonts\\garamond24bold.bmp";
constexpr i32 kOkKey = 13;
constexpr i32 kEscapeKey = 14;
constexpr i32 kGotoKey = 103;
constexpr i32 kListX = 24;
constexpr i32 kListY = 135;
constexpr i32 kHeadingX = 112;
constexpr i32 kHeadingY = 73;
constexpr i32 kBackRow = 290;
constexpr i32 kHintRow = 312;
// The bar's buttons the window listens to: the hot keys of its actions.
constexpr i32 kHotKeys[] = {29, 30, 31, 32, 33, 34, 35, 36, 37, 39};

u16 DiplomacyGold() { return RgbTo16(255, 192, 0); }

// The action a bar button queues; -1 for a button that queues none.
i32 HotKeyAction(i32 button) {
  switch (button) {
    case 29: case 30: case 31: case 32: return 5;
    case 33: return 6;
    case 34: return 10;
    case 35: return 0;
    case 36: return 2;
    case 37: return 8;
    case 39: return 3;
    default: return -1;
  }
}

bool ButtonClicked(CButton& button, CQZEvent& event, int& answer) {
  answer = button.HandleEvent(event);
  if (!button.clicked) return false;
  button.SetUp();
  if (answer == kNotConsumed) answer = kConsumed;
  return true;
}

void PlaceCentred(CButton& button, i32 centreX, i32 top) { button.SetPosition(centreX - button.GetWidth() / 2, top); }

}  // namespace

void DrawCountryHeading(u32 country, i32 x, i32 y, CBitmap* target, const char* upper, const char* lower) {
  const CCountry* shown = GetCountry(country);
  if (!target) return;
  if (CBitmapFont* large = CFontCache::GetFont(kHeadingFont)) {
    large->DrawTextCentred(CountryName(shown), x, y + 14, target, RgbTo16(255, 255, 255));
  }
  if (CBitmapFont* font = RegularFont()) {
    if (upper) font->DrawTextCentred(upper, x, y, target, RgbTo16(255, 189, 0));
    if (lower) font->DrawTextCentred(lower, x, y + 38, target, RgbTo16(255, 189, 0));
  }
  if (!shown) return;
  CSurfaceImage shield(GetSmallShieldFileName(country));
  shield.SetFrameCount(4);
  shield.SetFrame(0);
  shield.SetPalette(qz::GetPalette("shield palette.bmp"));
  shield.SetTarget(static_cast<CImageBase*>(target));
  for (const i32 sx : {x - 90, x + 62}) {
    shield.SetPosition(sx, y);
    shield.Draw(0);
  }
}

CDiplomacyWindow::CDiplomacyWindow(CMainInterface& owner) : CInfoWindow(&owner, kDiplomacyBackground), ui_(owner) {
  views_.SetSurface(GetScreenImage());
  for (i32 id : {kAlliancesView, kRelationsView}) views_.AddButton(kRadioPicture, id);
  views_.Select(kAlliancesView);
  CBitmapFont* bold = BoldFont();
  byValue_ = std::make_unique<CButton>(KeyText("BTNREL"), RegularFont(), 0);
  byName_ = std::make_unique<CButton>(KeyText("BTNNAT"), RegularFont(), 0);
  ok_ = std::make_unique<CButton>(KeyText("OK"), bold, 0);
  ok_->key = kOkKey;
  cancel_ = std::make_unique<CButton>(KeyText("CANCEL"), bold, 0);
  cancel_->key = kEscapeKey;
  back_ = std::make_unique<CButton>(KeyText("BACKTOMAIN"), bold, 0);
  back_->key = kEscapeKey;
  goto_ = std::make_unique<CButton>(KeyText("DWGOTO"), bold, 0);
  goto_->key = kGotoKey;
  popup_ = std::unique_ptr<CSurfaceImage>(CSurfaceImage::CreatePlaceholder());
  for (i32 id : kHotKeys) {
    if (CInterfaceButton* button = ui_.GetButton(id)) button->listener = this;
  }
}

CDiplomacyWindow::~CDiplomacyWindow() {
  for (i32 id : kHotKeys) {
    CInterfaceButton* button = ui_.GetButton(id);
    if (button && button->listener == this) button->listener = nullptr;
  }
}

CCountry& CDiplomacyWindow::Owner() const { return ui_; }

CCountry* CDiplomacyWindow::Target() const {
  CCountry* target = target_ == kNoTarget ? nullptr : GetCountry(target_);
  return target == &Owner() ? nullptr : target;
}

const CCountry& CDiplomacyWindow::Shown() const {
  const CCountry* target = Target();
  return target ? *target : Owner();
}

i32 CDiplomacyWindow::View() const { return views_.selectedId == kRelationsView ? kRelationsView : kAlliancesView; }

const char* CDiplomacyWindow::Keep(std::string text) {
  rollover_ = std::move(text);
  return rollover_.c_str();
}

bool CDiplomacyWindow::IsSelectableCountry(u32 country) const {
  const CCountry* other = GetCountry(country);
  if (!other || other == &Owner() || other->capital <= 0) return false;
  const u32 capital = static_cast<u32>(other->capital);
  return IsMapProvince(capital) && GetProvince(capital).IsKnownBy(Owner().GetCountryId());
}

// --- opening, closing, the target ------------------------------------------------------------

void CDiplomacyWindow::OnOpen() {
  ui_.SetWindowCaption(FormatKey("HEAD_DIP", {Owner().GetName()}), "");
  descending_ = 1;
  pending_ = 0;
  target_ = kNoTarget;
  ui_.PushMapMode();
  RecolorProvinces(Owner().GetCountryId(), View() == kRelationsView ? kMapModeRelations : kMapModeDiplomacy);
  ui_.MarkShadingDue();
  PlaceControls();
  SetConfirmMode(kNormalMode);
  DeleteActionList();
  ui_.HideSelectionMarker();
  // The target follows the selected province: the actions select the
  // target's capital before the window opens again.
  const CProvince* selected = SelectedProvince();
  const CCountry* owner = selected ? selected->GetOwner() : nullptr;
  if (owner && IsSelectableCountry(owner->GetCountryId())) SelectTarget(owner->GetCountryId());
  RecolorMap();
  RebuildCountryList();
  PlaceControls();
}

void CDiplomacyWindow::OnClose() {
  ui_.HideSelectionMarker();
  DeleteActionList();
  pending_ = 0;
  ui_.PopMapMode();
}

void CDiplomacyWindow::SelectTarget(u32 country) {
  if (!GetCountry(country)) return;
  target_ = country;
  ui_.targetCountry = country;
  RecolorMap();
  ui_.HideSelectionMarker();
  DeleteActionList();
  LoadSidePanel();
  BuildActionList(country);
  PlaceControls();
}

void CDiplomacyWindow::ClearTarget() {
  DeleteActionList();
  ui_.HideSelectionMarker();
  target_ = kNoTarget;
  ui_.targetCountry = Owner().GetCountryId();
  pending_ = 0;
  PlaceControls();
}

void CDiplomacyWindow::RecolorMap() {
  RecolorProvinces(Shown().GetCountryId(), View() == kRelationsView ? kMapModeRelations : kMapModeDiplomacy);
  SetMapDirty();
}

void CDiplomacyWindow::LoadSidePanel() {
  CSurfaceImage* panel = ui_.SidePanel();
  if (!panel) return;
  panel->Load(kSidePanelPicture);
  panel->SetFrameCount(1);
  panel->MakePrivateImage();
  panel->SetPosition(x + GetWidth(), y);
}

void CDiplomacyWindow::DeleteActionList() {
  // A list that runs an action may be replaced while its own handler runs:
  // it stays until the window's next event.
  if (actions_) retired_.push_back(std::move(actions_));
}

void CDiplomacyWindow::RebuildCountryList(bool byName) {
  strips_.reset();
  countries_.reset();
  stripsEmpty_ = 0;
  const CCountry& shown = Shown();
  if (View() == kAlliancesView) {
    strips_ = std::make_unique<CAllianceStripBox>(Owner());
    strips_->SetPosition(x + kListX, y + kListY);
    AddAllianceStrips(*strips_, shown);
    AddCasusBelliStrips(*strips_, shown);
    AddTradeRefusalStrips(*strips_, shown);
    stripsEmpty_ = strips_->LineCount() == 0 ? 1 : 0;
    return;
  }
  countries_ = std::make_unique<CScrollBox>(CAllianceStripBox::kWidth, CAllianceStripBox::kHeight, 0);
  countries_->SetPosition(x + kListX, y + kListY);
  for (u32 id : RelationListIds(shown, byName, descending_ != 0)) {
    const CRelation* record = shown.relations ? shown.relations->At(id) : nullptr;
    countries_->AddLine(std::make_unique<CRelationCountryLine>(*GetCountry(id), record ? WholeRelation(record->GetValue()) : 0));
  }
  countries_->ScrollToTop();
}

void CDiplomacyWindow::ChangeView() {
  if (CCountry* target = Target()) {
    RecolorMap();
    DeleteActionList();
    LoadSidePanel();
    BuildActionList(target->GetCountryId());
  }
  RecolorMap();
  RebuildCountryList();
}

// --- input ---------------------------------------------------------------------------------------

void CDiplomacyWindow::PlaceControls() {
  for (auto& button : views_.buttons) {
    const i32 index = button->id == kRelationsView ? 1 : 0;
    button->homeX = x + 26;
    button->homeY = y + 20 + 18 * index;
    button->SetPosition(button->homeX, button->homeY);
  }
  const i32 sortRow = y + 112;
  PlaceCentred(*byValue_, x + 70, sortRow);
  PlaceCentred(*byName_, x + 154, sortRow);
  if (mode_ == kConfirmMode) {
    back_->SetPosition(-1000, -1000);
    if (popup_) {
      cancel_->SetPosition(popup_->x + 25, popup_->y + 211);
      ok_->SetPosition(popup_->x + 240, popup_->y + 211);
    }
  } else {
    cancel_->SetPosition(-1000, -1000);
    ok_->SetPosition(-1000, -1000);
    if (Target() && actions_) {
      PlaceCentred(*back_, x + 66, y + kBackRow);
      PlaceCentred(*goto_, x + 158, y + kBackRow);
    } else {
      PlaceCentred(*back_, x + 112, y + kBackRow);
    }
  }
  if (!(Target() && actions_) || mode_ == kConfirmMode) goto_->SetPosition(-1000, -1000);
  if (Target() && actions_) goto_->Enable();
  else goto_->Disable();
  if (mode_ == kConfirmMode && !ConfirmAllowed()) ok_->Disable();
  else ok_->Enable();
}

void CDiplomacyWindow::SetView(i32 view) {
  const i32 before = View();
  views_.Select(view == kRelationsView ? kRelationsView : kAlliancesView);
  if (View() != before) ChangeView();
}

void CDiplomacyWindow::ToggleSort(bool byName) {
  descending_ ^= 1;
  RebuildCountryList(byName);
}

int CDiplomacyWindow::OnSortButtons(CQZEvent& event) {
  int answer = kNotConsumed;
  if (ButtonClicked(*byValue_, event, answer)) {
    ToggleSort(false);
    return answer;
  }
  if (answer != kNotConsumed) return answer;
  if (ButtonClicked(*byName_, event, answer)) ToggleSort(true);
  return answer;
}

int CDiplomacyWindow::OnMapClick(CQZEvent& event) {
  i32 px = 0, py = 0;
  if (event.GetType() != CQZEVT_MOUSELBUP || !EventPoint(event, px, py) || ui_.IsOverInterface(px, py)) {
    return kNotConsumed;
  }
  const CMapPoint at = ScreenToMap(px, py);
  const u32 province = ProvinceAt(at.x, at.y);
  const CCountry* owner = IsMapProvince(province) ? GetProvince(province).GetOwner() : nullptr;
  if (!owner) return kNotConsumed;
  if (IsSelectableCountry(owner->GetCountryId())) {
    SelectTarget(owner->GetCountryId());
  } else if (owner == &Owner()) {
    ClearTarget();
  }
  RecolorMap();
  RebuildCountryList();
  return kConsumed;
}

int CDiplomacyWindow::OnNormalMode(CQZEvent& event) {
  if (actions_) {
    if (const int answer = actions_->HandleEvent(event)) return answer;
  }
  if (strips_) {
    if (const int answer = strips_->HandleEvent(event)) return answer;
  }
  int answer = kNotConsumed;
  if (ButtonClicked(*goto_, event, answer)) {
    const CCountry* target = Target();
    if (target && actions_ && IsMapProvince(static_cast<u32>(std::max(target->capital, 0)))) {
      const CMapPoint centre = GetProvinceCentre(target->capital);
      SetMapScroll(centre.x, centre.y);
      SetMapDirty();
    }
    return answer;
  }
  if (answer != kNotConsumed) return answer;
  return OnMapClick(event);
}

int CDiplomacyWindow::OnConfirmButtons(CQZEvent& event) {
  int answer = kNotConsumed;
  if (ButtonClicked(*ok_, event, answer)) {
    if (ConfirmAllowed()) ExecuteAction(target_, action_);
    return answer;
  }
  if (answer != kNotConsumed) return answer;
  if (ButtonClicked(*cancel_, event, answer)) {
    if (ui_.ReturnFlag()) ui_.ShowWindow(kWindowEmpty);
    else SetConfirmMode(kNormalMode);
  }
  return answer;
}

int CDiplomacyWindow::HandleEvent(CQZEvent& event) {
  retired_.clear();
  if (pending_) {
    pending_ = 0;
    if (Target()) ExecuteAction(target_, action_);
    return kNotConsumed;
  }
  const u32 type = event.GetType();
  // The host's answers come back as a refresh: the actions and the lists
  // show the new state.
  if (type == CQZEVT_REFRESHWINDOWS) {
    if (Target()) BuildActionList(target_);
    RebuildCountryList();
  }
  PlaceControls();
  const i32 viewBefore = View();
  int answer = views_.HandleEvent(event);
  if (View() != viewBefore) {
    ChangeView();
  } else {
    if (View() == kRelationsView) {
      const int sorted = OnSortButtons(event);
      if (sorted != kNotConsumed) return sorted;
    }
    if (ButtonClicked(*back_, event, answer)) {
      if (mode_ == kConfirmMode) SetConfirmMode(kNormalMode);
      else ui_.ShowWindow(kWindowEmpty);
      return answer;
    }
  }
  if (answer == kNotConsumed) {
    answer = mode_ == kNormalMode ? OnNormalMode(event) : OnConfirmButtons(event);
  }
  if (answer != kNotConsumed) return answer;
  return CInfoWindow::HandleEvent(event);
}

void CDiplomacyWindow::OnButton(i32 id) {
  const i32 action = HotKeyAction(id);
  if (action < 0) {
    CInfoWindow::OnButton(id);
    return;
  }
  if (ui_.GetOpenWindowId() != kWindowDiplomacy) {
    const u32 remembered = ui_.MenuState().province;
    SelectProvince(remembered);
    const CCountry* owner = IsMapProvince(remembered) ? GetProvince(remembered).GetOwner() : nullptr;
    ui_.targetCountry = owner ? owner->GetCountryId() : Owner().GetCountryId();
    if (owner) ui_.ShowWindow(kWindowDiplomacy);
  }
  // Without a foreign country to act on nothing is queued.
  const CCountry* target = GetCountry(ui_.targetCountry);
  if (!target || target == &Owner()) return;
  target_ = ui_.targetCountry;
  action_ = static_cast<u32>(action);
  pending_ = 1;
}

// --- drawing -------------------------------------------------------------------------------------

void CDiplomacyWindow::DrawTexts() {
  CImage* screen = GetScreenImage();
  CBitmapFont* font = RegularFont();
  if (!screen || !font) return;
  font->DrawTextShadow(KeyText("DW_VIEW_ALL"), x + 44, y + 22, screen, DiplomacyGold());
  font->DrawTextShadow(KeyText("DW_VIEW_REL"), x + 44, y + 40, screen, DiplomacyGold());
}

void CDiplomacyWindow::DrawNormalButtons(u32 argument) {
  CImage* screen = GetScreenImage();
  CBitmapFont* font = RegularFont();
  if (!screen || !font) return;
  const i32 hintY = y + kHintRow;
  font->DrawTextCentredShadow(KeyText("DWCLICK1"), x + 112, hintY, screen, DiplomacyGold());
  font->DrawTextCentredShadow(KeyText("DWCLICK2"), x + 112, hintY + 14, screen, DiplomacyGold());
  (void)argument;
}

int CDiplomacyWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  PlaceControls();
  DrawTexts();
  views_.Draw(argument);
  if (actions_) actions_->Draw(argument);
  if (strips_) strips_->Draw(argument);
  if (countries_) countries_->Draw(argument);
  CImage* screen = GetScreenImage();
  CBitmapFont* font = RegularFont();
  if (View() == kAlliancesView && screen && font) {
    if (const CCountry* target = Target()) {
      const CRelation* record = Owner().relations ? Owner().relations->At(target->GetCountryId()) : nullptr;
      font->DrawTextCentredShadow(OurRelationText(record ? record->GetValue() : 0.0f), x + 112, y + 116, screen,
                                  DiplomacyGold());
    }
    if (stripsEmpty_) font->DrawTextCentredShadow(KeyText("NOALLIANCES"), x + 112, y + kListY, screen, DiplomacyGold());
  } else if (View() == kRelationsView) {
    byName_->Draw(argument);
    byValue_->Draw(argument);
  }
  DrawCountryHeading(Shown().GetCountryId(), x + kHeadingX, y + kHeadingY, screen,
                     KeyText(View() == kAlliancesView ? "DIP_CURR_ALL" : "DIP_CURR_REL"), nullptr);
  if (Target() && actions_) goto_->Draw(argument);
  if (mode_ == kNormalMode) {
    DrawNormalButtons(argument);
  } else if (popup_) {
    popup_->Draw(argument);
    cancel_->Draw(argument);
    ok_->Draw(argument);
  }
  back_->Draw(argument);
  return 0;
}

// --- tooltips ------------------------------------------------------------------------------------

bool CDiplomacyWindow::CoversScreenPoint(i32 px, i32 py) const {
  if (mode_ != kConfirmMode) return false;
  if (popup_ && popup_->GetImage() && popup_->HitTest(px, py)) return true;
  return actions_ && actions_->ContainsPoint(px, py);
}

const char* CDiplomacyWindow::OnRolloverInstant(i32 px, i32 py) {
  for (const auto& button : views_.buttons) {
    if (button->HitTest(px, py)) return KeyText(button->id == kAlliancesView ? "DIWROLL_ALL_I" : "DIWROLL_REL_I");
  }
  if (actions_ && actions_->ContainsPoint(px, py)) {
    if (Owner().diplomats < 1.0f) return KeyText("DIPROL_DIPS_INSTANT");
    if (Target() && Owner().diplomaticDates[target_].IsAfter(CurrentGameDate())) return KeyText("DIPROL_NO_INSTANT");
  }
  if (View() == kAlliancesView && strips_) return strips_->GetRolloverText(px, py);
  return nullptr;
}

const char* CDiplomacyWindow::OnRolloverDelayed(i32 px, i32 py) {
  if (actions_ && actions_->ContainsPoint(px, py)) {
    if (Owner().diplomats < 1.0f) return KeyText("DIPROL_DIPS_DELAYED");
    if (Target()) {
      const CGameDate& waiting = Owner().diplomaticDates[target_];
      if (waiting.IsAfter(CurrentGameDate())) {
        const MonthYear when = MonthYearOf(waiting.month, waiting.year);
        return Keep(FormatKey("DIPROL_NO_DELAYED", {waiting.CalendarDay() + 1, when.month, when.year}));
      }
    }
    const CDiplomaticActionLine* line = actions_->ActionAt(px, py);
    if (!line) line = actions_->Highlighted();
    return line ? GetActionRolloverText(line->Action()) : nullptr;
  }
  for (const auto& button : views_.buttons) {
    if (button->HitTest(px, py)) return KeyText(button->id == kAlliancesView ? "DIWROLL_ALL_D" : "DIWROLL_REL_D");
  }
  if (back_->HitTest(px, py)) return KeyText("DIWROLL_BACK");
  if (const CCountry* target = Target(); target && goto_->HitTest(px, py)) {
    return Keep(FormatKey("DIWROLL_GOTO", {target->GetName()}));
  }
  return nullptr;
}

}  // namespace qz
