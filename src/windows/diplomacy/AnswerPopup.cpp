#include "windows/diplomacy/AnswerPopup.h"

#include <algorithm>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/input/Input.h"
#include "country/object/MessageSlots.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/UiEvents.h"
#include "ui/toolkit/UiHooks.h"
#include "windows/WindowSupport.h"

namespace qz {
namespace {

constexpr const char* kPopupStripPicture = "gfx\\interface\\diplopup.bmp";
constexpr const char* kPopupIconPicture = "gfx\\interface\\dipstrip.bmp";
constexpr const char* kIconPalette = "dipstrip.bmp";
constexpr i32 kIconFrames = 9;
constexpr i32 kPopupOkKey = 13;
constexpr i32 kPopupEscapeKey = 14;
constexpr i32 kShieldDx = 8;
constexpr i32 kIconDx = 22;
constexpr i32 kStripDy = 3;

// A name never splits the box's parts.
std::string WithoutSeparators(std::string text) {
  std::replace(text.begin(), text.end(), ';', ',');
  return text;
}

}  // namespace

AnswerPopup::AnswerPopup(CMainInterface& owner, i32 shieldCountry, i32 messageType, i32 iconFrame)
    : CMessageBox(shieldCountry), owner_(owner), messageType_(messageType),
      iconFrame_(std::clamp(iconFrame, 0, kIconFrames - 1)) {
  // The base joins the side bar's dialogs; a pop-up is its list's alone,
  // which draws it, offers it input and deletes it.
  if (GetUiHooks().removeWindow) GetUiHooks().removeWindow(this);
  strip_ = std::make_unique<CSurfaceImage>(kPopupStripPicture);
  icon_ = std::make_unique<CSurfaceImage>(kPopupIconPicture);
  icon_->SetFrameCount(kIconFrames);
  icon_->SetFrame(iconFrame_);
  icon_->SetPalette(GetPalette(kIconPalette));
  accept_ = std::make_unique<CButton>(KeyText("INVACCEPT"), BoldFont(), 0);
  accept_->key = kPopupOkKey;
  decline_ = std::make_unique<CButton>(KeyText("INVDECLINE"), BoldFont(), 0);
  decline_->key = kPopupEscapeKey;
  accept_->SetPosition(-1000, -1000);
  decline_->SetPosition(-1000, -1000);
  x = -1000;
  y = -1000;
  deadline_ = CurrentGameDate();
  deadline_.AddMonths(kWaitMonths);
}

AnswerPopup::~AnswerPopup() = default;

void AnswerPopup::AddLine(std::string text) { lines_.push_back(WithoutSeparators(std::move(text))); }

std::string AnswerPopup::OpeningLine(std::string_view key, std::string_view name) {
  std::string text = KeyText(key);
  if (const auto expand = GetMessageSlots().expandMasterTitle) expand(text);
  return FormatText(text, {name});
}

void AnswerPopup::SetButtonCaptions(std::string_view accept, std::string_view decline) {
  accept_->Build(KeyText(accept), BoldFont(), 0, nullptr);
  decline_->Build(KeyText(decline), BoldFont(), 0, nullptr);
  accept_->SetPosition(-1000, -1000);
  decline_->SetPosition(-1000, -1000);
}

void AnswerPopup::FinishText() {
  AddLine(KeyText("POPRESP"));
  std::string joined;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) joined += ';';
    joined += lines_[i];
  }
  SetText(joined);
  Layout();
  const auto shows = GetMessageSlots().showsAnswerBox;
  if (shows && shows(static_cast<u32>(messageType_))) OpenBox();
}

void AnswerPopup::OpenBox() {
  minimised_ = 0;
  if (x < 0 || y < 0) {
    const CascadePoint& cascade = FrameCascadePoint();
    x = cascade.x;
    y = cascade.y;
  }
  ClampToScreen();
}

void AnswerPopup::RestoreWait(const CGameDate& deadline, i32 lapsedDays, bool minimised) {
  deadline_ = deadline;
  lapsedDays_ = std::clamp(lapsedDays, 0, kFlashDays);
  // The arrival was heard when the pop-up first came.
  firstShow_ = 0;
  if (!minimised) {
    OpenBox();
  } else {
    minimised_ = 1;
  }
}

bool AnswerPopup::PastDeadline() const { return CurrentGameDate().DayNumber() > deadline_.DayNumber(); }

bool AnswerPopup::StripContains(i32 px, i32 py) const {
  if (!minimised_ || stripX_ < 0) return false;
  return px >= stripX_ && px < stripX_ + strip_->GetWidth() && py >= stripY_ && py < stripY_ + strip_->GetHeight();
}

i32 AnswerPopup::IconSelector(i32 flashCounter) {
  if (flashCounter == 0) return 31;
  const i32 p = flashCounter % 64;
  return p > 31 ? 64 - p : p;
}

void AnswerPopup::PlaceButtons() {
  const i32 foot = y + height - kButtonFoot;
  accept_->SetPosition(x + kAcceptCentre - accept_->GetWidth() / 2, foot - accept_->GetHeight());
  decline_->SetPosition(x + kDeclineCentre - decline_->GetWidth() / 2, foot - decline_->GetHeight());
}

int AnswerPopup::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type == CQZEVT_TIMER_DATE) return OnGameDayDone();
  // A pop-up whose subject has gone is not drawn and takes no input; its
  // answer goes at the end of the day.
  if (!IsStillValid()) return kNotConsumed;
  if (firstShow_) {
    firstShow_ = 0;
    PlayUiEffect(kArrivalSound);
  }
  if (minimised_ && PastDeadline() && type == CQZEVT_TICK_ANIMATIONS) {
    // The blinking only: the decline waits for its game day. Kept a whole
    // number of 64-tick ramps below the limit of the number.
    flashCounter_ = (flashCounter_ + std::max(AnimationTicksOf(event), 0)) & 0x3FFFFFFF;
  }
  if (!minimised_ && type == CQZEVT_MOUSERBUP && ContainsPoint(EventMouseX(event), EventMouseY(event))) {
    if (const auto open = GetMessageSlots().openProperties) open(messageType_, EventMouseX(event), EventMouseY(event));
    return kConsumed;
  }
  return minimised_ ? OnMinimisedEvent(event) : OnOpenEvent(event);
}

int AnswerPopup::OnGameDayDone() {
  if (!IsStillValid()) {
    OnDecline();
    return kRemoveAndDelete;
  }
  if (!minimised_ || !PastDeadline()) return kNotConsumed;
  if (++lapsedDays_ < kFlashDays) return kNotConsumed;
  OnDecline();
  return kRemoveAndDelete;
}

int AnswerPopup::OnMinimisedEvent(CQZEvent& event) {
  if (event.GetType() != CQZEVT_MOUSELBUP || !StripContains(EventMouseX(event), EventMouseY(event))) {
    return kNotConsumed;
  }
  OpenBox();
  return kConsumed;
}

int AnswerPopup::OnOpenEvent(CQZEvent& event) {
  PlaceButtons();
  int answer = accept_->HandleEvent(event);
  if (accept_->clicked) {
    accept_->SetUp();
    OnAccept();
    return kRemoveAndDelete;
  }
  if (answer == kNotConsumed) {
    answer = decline_->HandleEvent(event);
    if (decline_->clicked) {
      decline_->SetUp();
      OnDecline();
      return kRemoveAndDelete;
    }
  }
  if (answer != kNotConsumed) return answer;
  const int frame = CWindowFrame::HandleEvent(event);
  // Closing every window leaves the offer waiting as a strip.
  if (frame == kRemoveAndDelete) {
    minimised_ = 1;
    return kNotConsumed;
  }
  return frame;
}

int AnswerPopup::Draw(u32 argument) {
  shownAsStrip_ = 0;
  if (!IsStillValid()) return 0;
  shownAsStrip_ = minimised_;
  if (minimised_) {
    DrawStrip(argument);
    return 0;
  }
  stripX_ = stripY_ = -1000;
  // The box shows only where no box drawn before it in this frame stands,
  // its buttons included.
  if (!inFreeRows_) {
    inFreeRows_ = 1;
    DrawInFreeRows(argument);
    inFreeRows_ = 0;
    return 0;
  }
  CWindowFrame::Draw(argument);
  PlaceButtons();
  accept_->Draw(argument);
  decline_->Draw(argument);
  return 0;
}

// The strip's slot: after every waiting strip before it in the pop-up list,
// whatever order the boxes are drawn in.
i32 AnswerPopup::StripSlot() const {
  i32 slot = 0;
  for (const CListCell* cell = owner_.Popups().GetFirst(); cell; cell = cell->next) {
    const auto* other = dynamic_cast<const AnswerPopup*>(static_cast<const CNamedObject*>(cell->value));
    if (other == this) break;
    if (!cell->removed && other && other->minimised_ && other->shownAsStrip_) ++slot;
  }
  return slot;
}

void AnswerPopup::DrawStrip(u32 argument) {
  CMainInterface::CStripColumn& column = owner_.stripColumn;
  stripX_ = column.x;
  // The running y moves on before the strip stands there: the first strip
  // comes one step below the column's top, clear of the top bar's money
  // and pause button, which are drawn later, over it.
  stripY_ = CMainInterface::CStripColumn::kTop + kStripSpacing * (StripSlot() + 1);
  column.y = std::max(column.y, stripY_);
  strip_->SetPosition(stripX_, stripY_);
  strip_->Draw(argument);
  if (smallShield) {
    smallShield->SetTarget(GetScreenImage());
    smallShield->SetPosition(stripX_ + kShieldDx, stripY_ + kStripDy);
    smallShield->Draw(argument);
  }
  icon_->SetFrame(iconFrame_);
  icon_->fade = IconSelector(flashCounter_);
  // Once the deadline has passed a packed icon fades with the selector; a
  // plain one blinks with the counter.
  const CImageBase* image = icon_->GetImage();
  if ((image && image->pixelsPacked) || (flashCounter_ & 8) == 0) {
    icon_->SetPosition(stripX_ + kIconDx, stripY_ + kStripDy);
    icon_->Draw(argument);
  }
}

const char* AnswerPopup::RolloverTextAt(i32 px, i32 py) const {
  if (!StripContains(px, py)) return nullptr;
  rollover_ = GetRolloverText();
  return rollover_.empty() ? nullptr : rollover_.c_str();
}

bool AnswerPopup::CoversPoint(i32 px, i32 py) const {
  if (minimised_) return StripContains(px, py);
  return ContainsPoint(px, py);
}

}  // namespace qz
