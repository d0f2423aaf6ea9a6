#include "reports/messages/MessageSettingsPage.h"

#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/input/Input.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "reports/messages/ButtonClick.h"
#include "reports/messages/MessageCenter.h"
#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageTypes.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/UiEvents.h"

namespace qz {
namespace {

constexpr i32 kSettingsListSize = 254;
constexpr i32 kSettingsRowWidth = 242;
constexpr i32 kSettingsHeaderWidth = 250;
constexpr i32 kSettingsRadioY[4] = {337, 354, 371, 388};
constexpr i32 kSettingsButtonWidth = 96;
// Escape is the page's Cancel: the flags as they were, back to the page
// that opened it.
constexpr i32 kSettingsCancelKey = 14;

std::unique_ptr<CButton> MakeSettingsButton(const char* key) {
  return std::make_unique<CButton>(TextDB().GetText(key), CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp"),
                                   kSettingsButtonWidth);
}


bool IsOfferType(i32 type) {
  const MessageTypeRecord* record = type >= 0 ? FindMessageType(static_cast<u32>(type)) : nullptr;
  return record && record->boxKind == kBoxAnswer;
}

}  // namespace

const char* MessageModeIcon(int mode) {
  switch (mode) {
    case kModeLog: return "gfx\\settings\\msg_setting_log.bmp";
    case kModeBox: return "gfx\\settings\\msg_setting_box.bmp";
    case kModeBoxPause: return "gfx\\settings\\msg_setting_pause.bmp";
    default: return nullptr;
  }
}

CMessageSettingsRow::CMessageSettingsRow(CBitmapFont* font, std::string_view text, const char* icon, i32 width)
    : highlight(RgbTo16(255, 255, 0)),
      font_(font),
      lines_(WrapMessageText(text, font, width - kTextInset, "")),
      width_(width) {
  SetIcon(icon);
}

CMessageSettingsRow::~CMessageSettingsRow() = default;

void CMessageSettingsRow::SetIcon(const char* icon) {
  icon_ = icon ? std::make_unique<CSurfaceImage>(icon) : nullptr;
}

i32 CMessageSettingsRow::GetHeight() const {
  const i32 line = font_ ? font_->GetCellHeight() : 14;
  return static_cast<i32>(lines_.size()) * (line + 1);
}

int CMessageSettingsRow::HandleEvent(CQZEvent& event) {
  if (event.GetType() != CQZEVT_MOUSELBUP) return kNotConsumed;
  const i32 mx = EventMouseX(event), my = EventMouseY(event);
  // Only the row's own lines: reaching into the row below would mark two
  // rows at once.
  if (mx >= x && mx < x + width_ && my >= y && my < y + GetHeight()) selected = 1;
  // The page sees the release too.
  return kNotConsumed;
}

int CMessageSettingsRow::Draw(u32) {
  if (!font_ || !target) return 0;
  const CInputPoint& mouse = GetMousePosition();
  const bool over = mouse.x >= x && mouse.x < x + width_ && mouse.y >= y && mouse.y < y + GetHeight();
  const u16 colour = selected ? RgbTo16(255, 255, 255) : over ? highlight : RgbTo16(255, 189, 0);
  if (icon_ && icon_->GetImage() && y + icon_->GetHeight() <= target->height) {
    icon_->GetImage()->BlitAll(x, y, target);
  }
  const i32 step = font_->GetCellHeight() + 1;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    font_->DrawText(lines_[i], x + kTextInset, y + static_cast<i32>(i) * step, target, colour);
  }
  return 0;
}

CMessageSettingsPage::CMessageSettingsPage() = default;
CMessageSettingsPage::~CMessageSettingsPage() = default;

void CMessageSettingsPage::Build(const CRect& page) {
  Clear();
  page_ = page;
  cancel_ = MakeSettingsButton("CANCEL");
  cancel_->key = kSettingsCancelKey;
  default_ = MakeSettingsButton("DEFAULT");
  ok_ = MakeSettingsButton("OK");
  const i32 row = page.bottom - 48;
  const i32 w = page.Width();
  cancel_->SetPosition(page.left + w / 4 - cancel_->GetWidth() / 2, row);
  default_->SetPosition(page.left + w / 2 - default_->GetWidth() / 2, row);
  ok_->SetPosition(page.left + w * 3 / 4 - ok_->GetWidth() / 2, row);
  group_ = std::make_unique<CRadioGroup>();
  group_->SetSurface(GetScreenImage());
  for (int mode = kModeHidden; mode <= kModeBoxPause; ++mode) {
    CRadioButton* button = group_->AddButton("gfx\\settings\\btn_radio.bmp", mode);
    button->homeX = page.left + 30;
    button->homeY = page.top + kSettingsRadioY[mode - 1];
    button->SetPosition(button->homeX, button->homeY);
  }
  list_ = std::make_unique<CScrollBox>(kSettingsListSize, kSettingsListSize, 1);
  list_->SetSurface(GetScreenImage());
  list_->SetPosition(page.left + 48, page.top + 60);
  background_ = std::make_unique<CSurfaceImage>("gfx\\settings\\bg_settings_listbox.bmp");
  background_->SetPosition(page.left + 30, page.top + 50);
  for (MessageTypeRecord& record : MessageTypeTable()) SaveMessageFlags(record);
  CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp");
  for (const MessageSettingsLayoutRow& layout : MessageSettingsLayout()) {
    if (layout.kind == MessageSettingsLayoutRow::kEnd) break;
    if (layout.kind == MessageSettingsLayoutRow::kHeader) {
      list_->AddLine(std::make_unique<CTextLabel>(CFontCache::GetFont(layout.headerFont),
                                                  TextDB().GetText(layout.headerKey), kSettingsHeaderWidth,
                                                  RgbTo16(255, 255, 255), 0));
      continue;
    }
    const MessageTypeRecord* record = FindMessageType(layout.value);
    if (!record) continue;
    auto line = std::make_unique<CMessageSettingsRow>(font, MessageTypeText(layout.value, "%s_SETUP"),
                                                      MessageModeIcon(ReadMessageMode(*record)), kSettingsRowWidth);
    line->type = static_cast<i32>(layout.value);
    rows_.push_back(line.get());
    list_->AddLine(std::move(line));
  }
  selectedRow_ = nullptr;
  selectedType_ = -1;
  active_ = 1;
}

void CMessageSettingsPage::Clear() {
  rows_.clear();
  selectedRow_ = nullptr;
  selectedType_ = -1;
  list_.reset();
  group_.reset();
  background_.reset();
  ok_.reset();
  cancel_.reset();
  default_.reset();
  active_ = 0;
}

std::vector<CMessageSettingsRow*> CMessageSettingsPage::RowsOf(i32 type) const {
  std::vector<CMessageSettingsRow*> found;
  for (CMessageSettingsRow* row : rows_) {
    if (row->type == type) found.push_back(row);
  }
  return found;
}

void CMessageSettingsPage::OfferHiddenMode() {
  CRadioButton* hidden = group_->buttons.front().get();
  if (IsOfferType(selectedType_)) hidden->Disable();
  else hidden->Enable();
}

void CMessageSettingsPage::FollowMode(int mode) {
  group_->Select(mode);
  if (selectedRow_) selectedRow_->SetIcon(MessageModeIcon(mode));
  OfferHiddenMode();
}

void CMessageSettingsPage::SelectRow(CMessageSettingsRow* row) {
  if (!row || !active_) return;
  if (selectedRow_ && selectedRow_ != row) selectedRow_->selected = 0;
  row->selected = 1;
  selectedRow_ = row;
  if (row->type == selectedType_) return;
  selectedType_ = row->type;
  const MessageTypeRecord* record = FindMessageType(static_cast<u32>(selectedType_));
  if (!record) return;
  group_->Select(ReadMessageMode(*record));
  OfferHiddenMode();
}

int CMessageSettingsPage::HandleEvent(CQZEvent& event) {
  if (!active_) return kNotConsumed;
  MessageTypeRecord* record = selectedType_ >= 0 ? FindMessageType(static_cast<u32>(selectedType_)) : nullptr;
  int answer = kNotConsumed;
  if (record && ClickedByButton(default_.get(), event, answer)) {
    ApplyMessageDefaults(*record);
    FollowMode(ReadMessageMode(*record));
    return answer;
  }
  if (answer != kNotConsumed) return answer;
  // The radio buttons answer only while a type is chosen.
  if (record && group_->HandleEvent(event) != kNotConsumed) {
    const int mode = static_cast<int>(group_->selectedId);
    ApplyMessageMode(*record, mode);
    FollowMode(ReadMessageMode(*record));
    return kConsumed;
  }
  const CWidget* before = list_->GetClickedLine();
  answer = list_->HandleEvent(event);
  CWidget* clicked = list_->GetClickedLine();
  if (clicked && clicked != before && clicked->IsSelectable()) SelectRow(static_cast<CMessageSettingsRow*>(clicked));
  if (answer != kNotConsumed) return answer;
  if (ClickedByButton(ok_.get(), event, answer)) {
    if (record) {
      if (CSettingsFile* settings = SettingsFile()) {
        StoreMessageSettings(settings->Record());
        settings->Save();
      }
    }
    return kRemoveAndDelete;
  }
  if (answer != kNotConsumed) return answer;
  if (ClickedByButton(cancel_.get(), event, answer)) {
    for (MessageTypeRecord& each : MessageTypeTable()) RestoreMessageFlags(each);
    return kRemoveAndDelete;
  }
  return answer;
}

void CMessageSettingsPage::Draw() {
  if (!active_) return;
  CImage* screen = GetScreenImage();
  if (background_) background_->Draw(0);
  list_->SetSurface(screen);
  list_->Draw(0);
  if (selectedType_ >= 0 && screen) {
    if (CBitmapFont* heading = CFontCache::GetFont("gfx\\fonts\\garamond24bold.bmp")) {
      heading->DrawTextCentred(TextDB().GetText("MESSAGE_HEADER"), (page_.left + page_.right) / 2, page_.top + 24,
                               screen, RgbTo16(255, 189, 0));
    }
    group_->SetSurface(screen);
    group_->Draw(0);
    const bool offer = IsOfferType(selectedType_);
    const char* labels[4] = {"DO_NOT_DISPLAY", offer ? "DISPLAY_TAB" : "DISPLAY_IN_LOG", "DISPLAY_IN_BOX",
                             "DISPLAY_PAUSE"};
    if (CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp")) {
      for (int i = 0; i < 4; ++i) {
        font->DrawText(TextDB().GetText(labels[i]), page_.left + 48, page_.top + kSettingsRadioY[i], screen,
                       RgbTo16(255, 189, 0));
      }
    }
  }
  for (CButton* button : {ok_.get(), cancel_.get(), default_.get()}) button->Draw(0);
}

CMessageSettingsPage& MessageSettingsPage() {
  static CMessageSettingsPage page;
  return page;
}

}  // namespace qz
