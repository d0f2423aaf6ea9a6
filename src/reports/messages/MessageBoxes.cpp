#include "reports/messages/MessageBoxes.h"

#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/ObjectId.h"
#include "core/files/TextDB.h"
#include "country/object/CountryTable.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "reports/messages/BoxQueue.h"
#include "reports/messages/ButtonClick.h"
#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageTypes.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/UiEvents.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

constexpr u32 kHistoryType = 5;  // "RANEVENTHIST": an event's texts shown again
constexpr i32 kMessageButtonWidth = 96;
constexpr i32 kButtonFootGap = 16;
constexpr u32 kKeyEnter = 13;
constexpr i32 kTutorialPartWidth = 288;
constexpr const char* kPlainFont = "gfx\\fonts\\garamond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\garamond14bold.bmp";
constexpr u32 kKeySpace = 32;

std::set<u32>& OpenBoxSerials() {
  static std::set<u32> serials;
  return serials;
}
// The boxes open now, by their serials: the end of a game closes them.
std::map<u32, CMessageButtonsBox*>& OpenBoxes() {
  static std::map<u32, CMessageButtonsBox*> boxes;
  return boxes;
}
u32 gLastBoxSerial = 0;
u32 gNextBoxSerial = 1;

std::unique_ptr<CButton> MakeMessageButton(const char* caption) {
  if (!caption) return nullptr;
  return std::make_unique<CButton>(caption, CFontCache::GetFont(kBoldFont),
                                   kMessageButtonWidth);
}

bool ChatLineOpen() {
  const auto open = GetMessageBoxHooks().chatLineOpen;
  return IsNetworkedSession() && open && open();
}

struct QuestionAnswerBody {
  CEventBody head;
  u32 value;
};
static_assert(sizeof(QuestionAnswerBody) == 24);
static_assert(offsetof(QuestionAnswerBody, value) == 20);

void PostQuestionAnswer(u32 type, u32 value) {
  auto event = std::make_unique<CPayloadEvent<QuestionAnswerBody>>(
      type, CObjectId(IdKind::kCountry, LocalPlayerCountryId()));
  event->Body().value = value;
  PostEventNow(std::move(event));
}


}  // namespace

CMessageButtonsBox::CMessageButtonsBox(u32 type, i32 country) : CMessageTypeBox(type, country), serial_(gNextBoxSerial++) {
  OpenBoxSerials().insert(serial_);
  OpenBoxes()[serial_] = this;
  gLastBoxSerial = serial_;
  if (const MessageTypeRecord* record = FindMessageType(type)) SetKeyPrefix(record->group);
  historyCountry = country;
}

CMessageButtonsBox::~CMessageButtonsBox() {
  ForgetWaitingBox(this);
  OpenBoxSerials().erase(serial_);
  OpenBoxes().erase(serial_);
}

void CMessageButtonsBox::Build(const std::string& text, const char* firstCaption, const char* secondCaption,
                               const char* historyCaption, MessagePartLook look) {
  // The tutorial's three last parts are made wider before the text fills them.
  if (look == MessagePartLook::Tutorial) {
    SetPart(4, CFontCache::GetFont(kPlainFont), RgbTo16(255, 189, 0), kTutorialPartWidth);
    SetPart(5, CFontCache::GetFont(kBoldFont), RgbTo16(255, 255, 0), kTutorialPartWidth);
    SetPart(6, CFontCache::GetFont(kPlainFont), RgbTo16(255, 189, 0), kTutorialPartWidth);
  }
  SetText(text);
  if (look == MessagePartLook::EffectLine) SetPartStyle(4, CFontCache::GetFont(kBoldFont), RgbTo16(255, 255, 0));
  Layout();
  first_ = MakeMessageButton(firstCaption);
  second_ = MakeMessageButton(secondCaption);
  history_ = MakeMessageButton(historyCaption);
  PlaceButtons();
}

void CMessageButtonsBox::PlaceButtons() {
  auto place = [this](CButton* button, i32 numerator) {
    if (!button) return;
    const i32 centre = x + width * numerator / 4;
    button->SetPosition(centre - button->GetWidth() / 2, y + height - kButtonFootGap - button->GetHeight());
  };
  if (history_) {
    place(history_.get(), 1);
    place(first_.get(), second_ ? 2 : 3);
    place(second_.get(), 3);
  } else if (second_) {
    place(first_.get(), 1);
    place(second_.get(), 3);
  } else {
    place(first_.get(), 2);
  }
}

int CMessageButtonsBox::OfferKeys(CQZEvent& event) {
  if (event.GetType() != CQZEVT_KEYUP || ChatLineOpen()) return kNotConsumed;
  const u32 code = EventKeyCode(event);
  if (code == kKeyEnter && first_) return kRemoveAndDelete;
  if (code == kKeySpace && second_ && secondHasShortcut) {
    OnSecond();
    return kConsumed;
  }
  return kNotConsumed;
}

int CMessageButtonsBox::OfferHistory(CQZEvent& event) {
  if (!history_) return kNotConsumed;
  // The box it opened last keeps the button down while it is open.
  if (rememberedHistory != 0 && IsMessageBoxOpen(rememberedHistory)) {
    history_->SetDown();
    return history_->HandleEvent(event) != kNotConsumed ? kConsumed : kNotConsumed;
  }
  rememberedHistory = 0;
  history_->SetUp();
  int answer = kNotConsumed;
  if (!ClickedByButton(history_.get(), event, answer)) return answer;
  const u32 before = LastMessageBoxSerial();
  MessageCenter().Post2(kHistoryType, historyCountry, historyTitle, historyText);
  if (LastMessageBoxSerial() != before) rememberedHistory = LastMessageBoxSerial();
  history_->SetDown();
  return kConsumed;
}

int CMessageButtonsBox::HandleEvent(CQZEvent& event) {
  PlaceButtons();
  if (const int r = OfferKeys(event)) return r;
  int answer = kNotConsumed;
  if (ClickedByButton(first_.get(), event, answer)) return kRemoveAndDelete;
  if (answer != kNotConsumed) return answer;
  if (ClickedByButton(second_.get(), event, answer)) {
    OnSecond();
    return kConsumed;
  }
  if (const int r = OfferHistory(event)) return r;
  if (event.GetType() == CQZEVT_MOUSERBUP && ContainsPoint(EventMouseX(event), EventMouseY(event))) {
    if (const auto open = GetMessageLogHooks().openProperties) {
      open(static_cast<i32>(messageType), EventMouseX(event), EventMouseY(event));
    }
    return kConsumed;
  }
  return CMessageTypeBox::HandleEvent(event);
}

int CMessageButtonsBox::Draw(u32 argument) {
  CMessageTypeBox::Draw(argument);
  PlaceButtons();
  for (CButton* button : {history_.get(), first_.get(), second_.get()}) {
    if (button) button->Draw(argument);
  }
  return 0;
}

CInfoMessageBox::CInfoMessageBox(u32 type, i32 country) : CMessageButtonsBox(type, country) {}

CProvinceMessageBox::CProvinceMessageBox(u32 type, i32 country, i32 province_)
    : CMessageButtonsBox(type, country), province(province_) {}

void CProvinceMessageBox::OnSecond() { CentreMapOnMessageProvince(province); }

CWindowMessageBox::CWindowMessageBox(u32 type, i32 country, i32 window_)
    : CMessageButtonsBox(type, country), window(window_) {}

void CWindowMessageBox::OnSecond() { ShowMessageWindow(window); }

CMonarchMessageBox::CMonarchMessageBox(u32 type, i32 country, i32 window_, std::string title, std::string text)
    : CMessageButtonsBox(type, country), window(window_) {
  historyTitle = std::move(title);
  historyText = std::move(text);
  historyCountry = static_cast<i32>(LocalPlayerCountryId());
}

void CMonarchMessageBox::OnSecond() { ShowMessageWindow(window); }

CEventGotoMessageBox::CEventGotoMessageBox(u32 type, i32 country, i32 province_, std::string title,
                                           std::string text)
    : CMessageButtonsBox(type, country), province(province_) {
  historyTitle = std::move(title);
  historyText = std::move(text);
  historyCountry = static_cast<i32>(LocalPlayerCountryId());
}

void CEventGotoMessageBox::OnSecond() { CentreMapOnMessageProvince(province); }

CEventMessageBox::CEventMessageBox(u32 type, i32 country, std::string title, std::string text)
    : CMessageButtonsBox(type, country) {
  historyTitle = std::move(title);
  historyText = std::move(text);
}

CMessageButtonsBox* OpenMessageBox(const MessageBoxRequest& r) {
  // A box lives in the side bar's window list: without one there is no box.
  if (!GetUiHooks().addWindow) return nullptr;
  const char* first = r.firstCaption.c_str();
  const char* second = r.secondCaption.c_str();
  CMessageButtonsBox* box = nullptr;
  switch (r.boxClass) {
    case MessageBoxClass::Info:
      box = new CInfoMessageBox(r.type, r.country);
      box->Build(r.text, first, nullptr, nullptr);
      break;
    case MessageBoxClass::Province:
      box = new CProvinceMessageBox(r.type, r.country, r.province);
      box->Build(r.text, first, second, nullptr);
      break;
    case MessageBoxClass::Window:
      box = new CWindowMessageBox(r.type, r.country, r.extra);
      box->Build(r.text, first, second, nullptr);
      break;
    case MessageBoxClass::Monarch:
      box = new CMonarchMessageBox(r.type, r.country, r.extra, r.title, r.body);
      box->Build(r.text, first, second, TextDB().GetText("History"), r.look);
      break;
    case MessageBoxClass::EventGoto:
      box = new CEventGotoMessageBox(r.type, r.country, r.province, r.title, r.body);
      box->Build(r.text, first, second, TextDB().GetText("HISTORY"), r.look);
      break;
    case MessageBoxClass::Event:
      // Its history button carries the type's second caption.
      box = new CEventMessageBox(r.type, r.country, r.title, r.body);
      box->Build(r.text, first, nullptr, second, r.look);
      break;
  }
  // The game's news waits while its opening briefing shows.
  WaitForOpening(box);
  return box;
}

std::string QuestionText(const char* key) {
  const std::string base = key ? key : "";
  std::string text = std::string(TextDB().GetText(base + "_HEADER")) + ";" + TextDB().GetText(base + "_1");
  for (int part = 2; part <= 6; ++part) {
    const std::string next = TextDB().GetText(base + "_" + std::to_string(part));
    if (next.empty()) break;
    text += ";" + next;
  }
  return text;
}

CQuestionBox::CQuestionBox(const char* key, u32 value_)
    : CMessageBox(static_cast<i32>(LocalPlayerCountryId())), value(value_), key_(key ? key : "") {
  const std::string& base = key_;
  SetText(QuestionText(key));
  Layout();
  first_ = MakeMessageButton(TextDB().GetText(base + "_BTN1"));
  second_ = MakeMessageButton(TextDB().GetText(base + "_BTN2"));
  PlaceButtons();
}

CQuestionBox::~CQuestionBox() = default;

void CQuestionBox::PlaceButtons() {
  const i32 foot = y + height - kButtonFootGap;
  first_->SetPosition(x + width / 4 - first_->GetWidth() / 2, foot - first_->GetHeight());
  second_->SetPosition(x + width * 3 / 4 - second_->GetWidth() / 2, foot - second_->GetHeight());
}

int CQuestionBox::HandleEvent(CQZEvent& event) {
  PlaceButtons();
  int answer = kNotConsumed;
  if (ClickedByButton(first_.get(), event, answer)) {
    PostQuestionAnswer(kFirstAnswer, value);
    return kRemoveAndDelete;
  }
  if (answer != kNotConsumed) return answer;
  if (ClickedByButton(second_.get(), event, answer)) {
    PostQuestionAnswer(kSecondAnswer, value);
    return kRemoveAndDelete;
  }
  if (answer != kNotConsumed) return answer;
  return CMessageBox::HandleEvent(event);
}

int CQuestionBox::Draw(u32 argument) {
  CMessageBox::Draw(argument);
  PlaceButtons();
  first_->Draw(argument);
  second_->Draw(argument);
  return 0;
}

CQuestionBox* OpenQuestionBox(const char* key, u32 value) {
  if (!GetUiHooks().addWindow) return nullptr;
  return new CQuestionBox(key, value);
}

bool IsMessageBoxOpen(u32 serial) { return OpenBoxSerials().count(serial) != 0; }

const CMessageButtonsBox* FindMessageBox(u32 serial) {
  const auto found = OpenBoxes().find(serial);
  return found != OpenBoxes().end() ? found->second : nullptr;
}

void CloseAllMessageBoxes() {
  ClearBoxQueue();
  const std::map<u32, CMessageButtonsBox*> open = OpenBoxes();
  for (const auto& [serial, box] : open) {
    if (const auto remove = GetUiHooks().removeWindow) remove(box);
    delete box;
  }
}

u32 LastMessageBoxSerial() { return gLastBoxSerial; }

MessageBoxHooks& GetMessageBoxHooks() {
  static MessageBoxHooks hooks;
  return hooks;
}

}  // namespace qz
