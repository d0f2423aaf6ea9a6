#include "windows/units/UnitWindow.h"

#include <cmath>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "military/units/UnitOrderChecks.h"
#include "military/units/UnitStack.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/ButtonSet.h"
#include "windows/WindowSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr const char* kDir = "gfx\\interface\\reorganisation\\";
constexpr i32 kKeyEscape = 14;
constexpr i32 kButtonRowY = 319;
constexpr i32 kRowsY = 276;
constexpr i32 kHeadingY = 250;
constexpr i32 kListenedButtons[] = {CUnitWindow::kSplit, CUnitWindow::kNewPartner, CUnitWindow::kDetach,
                                    CUnitWindow::kReorganise, CUnitWindow::kDisband, CUnitWindow::kMerge};
constexpr i32 kHiddenEachEvent[] = {CUnitWindow::kSplit, CUnitWindow::kDetach, CUnitWindow::kNewPartner,
                                    CUnitWindow::kDisband, CUnitWindow::kReorganise, CUnitWindow::kMerge};

struct Place {
  i32 x;
  i32 y;
};
constexpr Place kUpAt[3] = {{36, 119}, {102, 119}, {169, 119}};
constexpr Place kDownAt[3] = {{36, 179}, {102, 179}, {169, 179}};
constexpr Place kArmAt[3] = {{20, 143}, {86, 143}, {152, 143}};
constexpr Place kArrowAt[CUnitWindow::kArrows] = {{6, 243}, {32, 22}, {32, 242}, {204, 243}, {104, 22}, {104, 242}};

}  // namespace

CUnitWindow::CUnitWindow(CMainInterface& owner, const char* background) : CInfoWindow(&owner, background), ui_(owner) {
  const std::string up = std::string(kDir) + "btn_pil_upp.bmp";
  const std::string down = std::string(kDir) + "btn_pil_ner.bmp";
  for (std::size_t arm = 0; arm < 3; ++arm) {
    armPictures_[arm] = std::make_unique<CSurfaceImage>(down);
    up_[arm] = std::make_unique<CPictureButton>(up, 0, -1);
    down_[arm] = std::make_unique<CPictureButton>(down, 0, -1);
  }
  back_ = std::make_unique<CButton>(KeyText("BACK"), RegularFont(), 0);
  back_->key = kKeyEscape;
  for (i32 a = 0; a < kArrows; ++a) {
    const bool left = a < kListRight;
    arrows_[static_cast<std::size_t>(a)] =
        std::make_unique<CPictureButton>(std::string(kDir) + (left ? "btn_pil_left.bmp" : "btn_pil_right.bmp"), 0, -1);
  }
  for (i32 id : kListenedButtons) Listen(id);
}

CUnitWindow::~CUnitWindow() {
  for (i32 id : {kSplit, kDetach, kNewPartner, kReorganise, kDisband, kMerge, 21, 44}) {
    CInterfaceButton* button = Bar(id);
    if (button && button->listener == this) button->listener = nullptr;
  }
}

CInterfaceButton* CUnitWindow::Bar(i32 id) const { return ui_.GetButton(id); }

void CUnitWindow::Listen(i32 id) {
  if (CInterfaceButton* button = Bar(id)) button->listener = this;
}

void CUnitWindow::HideBar(i32 id) { ui_.Buttons().HideButton(id); }

void CUnitWindow::PlaceBar(i32 id, i32 cx, bool enabled, i32 top) {
  CInterfaceButton* button = Bar(id);
  if (!button) return;
  button->SetPosition(x + cx - button->GetWidth() / 2, y + top);
  if (enabled) {
    ui_.Buttons().EnableButton(id);
  } else {
    ui_.Buttons().DisableButton(id);
  }
}

CUnit* CUnitWindow::FirstSelected() const {
  return CTypedPtrList<CUnit>::ValueOf(ui_.Selection().Units().GetFirst());
}

bool CUnitWindow::IsArmyWindow() const { return ui_.GetOpenWindowId() == kWindowArmy; }

std::unique_ptr<CSurfaceImage> CUnitWindow::LoadArm(const std::string& file) {
  auto picture = std::make_unique<CSurfaceImage>(file);
  picture->SetFrame(0);
  return picture;
}

std::unique_ptr<CUnitStrip> CUnitWindow::MakeStrip(CUnit& unit, bool partner) const {
  auto strip = std::make_unique<CUnitStrip>(unit, partner);
  std::array<i32, 3> centres{};
  for (std::size_t arm = 0; arm < 3; ++arm) centres[arm] = x + kUpAt[arm].x + up_[arm]->GetWidth() / 2;
  strip->SetColumns(centres);
  strip->SetPosition(x, partner ? y + 200 : y);
  return strip;
}

void CUnitWindow::PlaceControls() {
  for (std::size_t arm = 0; arm < 3; ++arm) {
    up_[arm]->SetPosition(x + kUpAt[arm].x, y + kUpAt[arm].y);
    down_[arm]->SetPosition(x + kDownAt[arm].x, y + kDownAt[arm].y);
    armPictures_[arm]->SetPosition(x + kArmAt[arm].x, y + kArmAt[arm].y);
  }
  for (std::size_t a = 0; a < arrows_.size(); ++a) arrows_[a]->SetPosition(x + kArrowAt[a].x, y + kArrowAt[a].y);
  back_->SetPosition(x + 186 - back_->GetWidth() / 2, y + kButtonRowY);
}

void CUnitWindow::OnOpen() {
  ClearProvinceSelection();
  SetMapDirty();
  for (i32 id : kListenedButtons) Listen(id);
  CUnit* first = FirstSelected();
  ui_.SetSelectedObject(first);
  firstListed_ = kNullId;
  LoadArmPictures();
  PlaceControls();
  for (std::size_t arm = 0; arm < 3; ++arm) {
    up_[arm]->SetUp();
    down_[arm]->SetUp();
  }
  main_.reset();
  partner_.reset();
  view_ = kSingleView;
  if (!first) return;
  main_ = MakeStrip(*first, false);
  if (ui_.Selection().GetCount() > 1) {
    view_ = kStackView;
    main_->SetStack(&ui_.Selection());
  }
  FillList();
}

int CUnitWindow::HandleEvent(CQZEvent& event) {
  CUnit* first = FirstSelected();
  // The selection went, or its first unit went into a battle or a siege:
  // the window that fits it now takes over.
  if (!first || first->IsFighting()) {
    ui_.WindowForSelection();
    return kNotConsumed;
  }
  if (!MainUnit()) {
    ui_.RefreshWindow();
    return kNotConsumed;
  }
  if (event.GetType() == CQZEVT_REFRESHWINDOWS) FillList();
  TakeAwaitedPartner();
  if (const int order = ui_.IssueMoveOrder(event); order != kNotConsumed) return order;
  for (i32 id : kHiddenEachEvent) HideBar(id);
  int answer = kNotConsumed;
  switch (view_) {
    case kSingleView: answer = SingleView(event); break;
    case kStackView: answer = StackView(event); break;
    default: answer = ReorganiseView(event); break;
  }
  if (CInterfaceButton* reorganise = Bar(kReorganise)) {
    reorganise->SetRolloverTexts(reorganise->disabled ? KeyText("UIW_NOREORG") : "", "");
  }
  return answer != kNotConsumed ? answer : CInfoWindow::HandleEvent(event);
}

int CUnitWindow::SingleView(CQZEvent& event) {
  CUnit* unit = MainUnit();
  CUnit* first = FirstSelected();
  const bool idle = unit && IsUnitIdle(*unit);
  PlaceBar(kSplit, 38, first && CanSplitUnit(*first));
  PlaceBar(kDisband, 186, IsStackFree(ui_.Selection()));
  PlaceBar(kReorganise, 112, idle);
  if (idle) {
    ui_.Buttons().EnableButton(kNewPartner);
  } else {
    ui_.Buttons().DisableButton(kNewPartner);
  }
  if (const u32 strip = main_->HandleEvent(event); strip != kNotConsumed) return static_cast<int>(strip);
  return ListEvent(event);
}

int CUnitWindow::StackView(CQZEvent& event) {
  const CUnitStack& selection = ui_.Selection();
  if (!selection.AllInOneProvince()) {
    HideBar(kMerge);
    HideBar(kReorganise);
    return kNotConsumed;
  }
  const CLandUnit* army = MainUnit() ? MainUnit()->AsLandUnit() : nullptr;
  const bool aboard = army && army->carrier;
  PlaceBar(kMerge, 66, CanMergeUnits(selection) && !(IsArmyWindow() && aboard));
  PlaceBar(kReorganise, 158, selection.AllIdleTogether());
  (void)event;
  return kNotConsumed;
}

// --- the other units of the province ---------------------------------------------------

const CTypedPtrList<CUnit>* CUnitWindow::ProvinceList(const CUnit& unit) const {
  // An army aboard a fleet stands with the fleet's other cargo.
  if (const CLandUnit* army = unit.AsLandUnit(); army && army->carrier) return &army->carrier->Cargo();
  const u32 place = unit.GetLocation();
  return IsMapProvince(place) ? GetProvince(place).units.get() : nullptr;
}

bool CUnitWindow::IsCandidate(const CUnit& unit) const {
  return &unit != MainUnit() && &unit != PartnerUnit() && unit.GetOwner() == &ui_ && !unit.deleted;
}

CUnit* CUnitWindow::NextCandidate(const CUnit& from) const {
  const CTypedPtrList<CUnit>* list = ProvinceList(from);
  CListCell* cell = list ? list->Find(&from) : nullptr;
  for (cell = cell ? cell->next : nullptr; cell; cell = cell->next) {
    CUnit* unit = CTypedPtrList<CUnit>::ValueOf(cell);
    if (!cell->removed && unit && IsCandidate(*unit)) return unit;
  }
  return nullptr;
}

CUnit* CUnitWindow::PreviousCandidate(const CUnit& from) const {
  const CTypedPtrList<CUnit>* list = ProvinceList(from);
  CListCell* cell = list ? list->Find(&from) : nullptr;
  for (cell = cell ? cell->previous : nullptr; cell; cell = cell->previous) {
    CUnit* unit = CTypedPtrList<CUnit>::ValueOf(cell);
    if (!cell->removed && unit && IsCandidate(*unit)) return unit;
  }
  return nullptr;
}

i32 CUnitWindow::RowsFilled() const {
  i32 filled = 0;
  for (const CUnitListRow& row : rows_) filled += row.HoldsUnit() ? 1 : 0;
  return filled;
}

void CUnitWindow::FillList() {
  for (int pass = 0; pass < 2; ++pass) {
    for (CUnitListRow& row : rows_) row.Clear();
    const CUnit* unit = MainUnit();
    const CTypedPtrList<CUnit>* list = unit ? ProvinceList(*unit) : nullptr;
    if (!list || list->GetCount() < 2) return;
    CListCell* cell = firstListed_ == kNullId ? nullptr : list->Find(UnitFromId(firstListed_));
    if (!cell) cell = list->GetFirst();
    i32 filled = 0;
    for (; cell && filled < kRows; cell = cell->next) {
      const CUnit* other = CTypedPtrList<CUnit>::ValueOf(cell);
      if (cell->removed || !other || other == unit) continue;
      rows_[static_cast<std::size_t>(filled++)].SetUnit(other);
    }
    static constexpr i32 kCentres[3][3] = {{112, 0, 0}, {80, 144, 0}, {48, 112, 176}};
    for (i32 i = 0; i < filled; ++i) {
      rows_[static_cast<std::size_t>(i)].Place(x + kCentres[filled - 1][i], y + kRowsY);
    }
    // A page that leaves places empty starts again from the head.
    if (filled >= kRows || list->GetCount() < 3 || firstListed_ == kNullId) return;
    firstListed_ = kNullId;
  }
}

bool CUnitWindow::Fired(CPictureButton& button) {
  if (!button.fire) return false;
  button.fire = 0;
  button.SetUp();
  return true;
}

int CUnitWindow::ListEvent(CQZEvent& event) {
  CUnit* unit = MainUnit();
  const CTypedPtrList<CUnit>* list = unit ? ProvinceList(*unit) : nullptr;
  if (!list) return kNotConsumed;
  // The list starts at its head, or at the next unit when the head is the
  // one the strip shows, so that the right arrow turns a whole page.
  if (!UnitFromId(firstListed_)) {
    CListCell* head = list->GetFirst();
    if (head && CTypedPtrList<CUnit>::ValueOf(head) == unit && head->next) head = head->next;
    const CUnit* first = CTypedPtrList<CUnit>::ValueOf(head);
    firstListed_ = first ? first->GetId() : unit->GetId();
  }
  if (RowsFilled() < kRows && static_cast<i32>(list->GetCount()) > RowsFilled() + 1) FillList();
  CUnit* listed = UnitFromId(firstListed_);
  CUnit* before = listed ? PreviousCandidate(*listed) : nullptr;
  CUnit* after = listed;
  for (int step = 0; step < kRows && after; ++step) after = NextCandidate(*after);
  CPictureButton& left = *arrows_[kListLeft];
  CPictureButton& right = *arrows_[kListRight];
  before ? left.Enable() : left.Disable();
  after ? right.Enable() : right.Disable();
  int answer = left.HandleEvent(event);
  if (Fired(left) && before) {
    firstListed_ = before->GetId();
    FillList();
  }
  if (answer != kNotConsumed) return answer;
  answer = right.HandleEvent(event);
  if (Fired(right) && after) {
    firstListed_ = after->GetId();
    FillList();
  }
  if (answer != kNotConsumed) return answer;
  if (event.GetType() != CQZEVT_MOUSELBUP) return kNotConsumed;
  i32 px = 0, py = 0;
  if (!EventPoint(event, px, py)) return kNotConsumed;
  for (CUnitListRow& row : rows_) {
    CUnit* other = row.GetUnit();
    if (!other || !row.Contains(px, py)) continue;
    if (other->GetOwner() != &ui_) return kNotConsumed;
    ui_.ClearUnitSelection();
    ui_.SelectUnit(other);
    ui_.WindowForSelection();
    return kConsumed;
  }
  return kNotConsumed;
}

// --- drawing and rollovers ----------------------------------------------------------------

std::string CUnitWindow::Heading() const {
  return FormatKey(ui_.SelectionIsNaval() ? "UIW_NAVY" : "UIW_ARMY", {static_cast<i32>(ui_.Selection().GetCount())});
}

int CUnitWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  PlaceControls();
  for (auto& picture : armPictures_) picture->Draw(0);
  if (!main_) return 0;
  switch (view_) {
    case kSingleView: {
      main_->Draw(0);
      const CUnit* unit = MainUnit();
      const CTypedPtrList<CUnit>* list = unit ? ProvinceList(*unit) : nullptr;
      if (list && list->GetCount() > 3) {
        arrows_[kListLeft]->Draw(0);
        arrows_[kListRight]->Draw(0);
      }
      for (CUnitListRow& row : rows_) row.Draw(0);
      break;
    }
    case kStackView: {
      main_->Draw(0);
      CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond24bold.bmp");
      CImage* screen = GetScreenImage();
      if (font && screen) font->DrawTextCentredShadow(Heading(), x + GetWidth() / 2, y + kHeadingY, screen, ValueColour());
      break;
    }
    default: {
      main_->Draw(2);
      if (partner_) partner_->Draw(2);
      for (std::size_t arm = 0; arm < 3; ++arm) {
        up_[arm]->Draw(0);
        down_[arm]->Draw(0);
      }
      back_->Draw(0);
      for (Arrow a : {kMainLeft, kMainRight, kPartnerLeft, kPartnerRight}) arrows_[static_cast<std::size_t>(a)]->Draw(0);
      break;
    }
  }
  return 0;
}

const char* CUnitWindow::OnRolloverInstant(i32 px, i32 py) {
  if (main_) {
    if (const char* text = main_->GetRolloverText(px, py)) return text;
  }
  if (partner_) {
    if (const char* text = partner_->GetRolloverText(px, py)) return text;
  }
  for (CUnitListRow& row : rows_) {
    const CUnit* unit = row.GetUnit();
    if (!unit || !row.Contains(px, py)) continue;
    rollover_ = FormatText("%s (%d/%d/%d)", {unit->GetName(), WholeArm(*unit, 0), WholeArm(*unit, 1), WholeArm(*unit, 2)});
    return rollover_.c_str();
  }
  for (int arm = 0; arm < 3; ++arm) {
    const CSurfaceImage& picture = *armPictures_[static_cast<std::size_t>(arm)];
    if (px >= picture.x && py >= picture.y && px < picture.x + picture.GetWidth() && py < picture.y + picture.GetHeight()) {
      return GetArmName(arm);
    }
  }
  return nullptr;
}

const char* CUnitWindow::OnRolloverDelayed(i32 px, i32 py) {
  if (main_) {
    if (const char* text = main_->GetDelayedRolloverText(px, py)) return text;
  }
  if (partner_) return partner_->GetDelayedRolloverText(px, py);
  return nullptr;
}

}  // namespace qz
