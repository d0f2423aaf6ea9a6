#include "reports/messages/MessageProperties.h"

#include <string>
#include <vector>

#include "core/files/TextDB.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "reports/messages/ButtonClick.h"
#include "reports/messages/MessageCenter.h"
#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageTypes.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/UiEvents.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

constexpr i32 kPropertiesRadioX = 16;
constexpr i32 kPropertiesRadioY[4] = {56, 73, 90, 107};
constexpr i32 kPropertiesLabelX = 38;
constexpr i32 kPropertiesLabelY[4] = {59, 76, 93, 107};
constexpr i32 kPropertiesButtonWidth = 64;
constexpr i32 kPropertiesNameWidth = 224;


std::unique_ptr<CButton> MakePropertiesButton(const char* key) {
  return std::make_unique<CButton>(TextDB().GetText(key), CFontCache::GetFont("gfx\\fonts\\garamond14.bmp"),
                                   kPropertiesButtonWidth);
}

}  // namespace

int ReadPropertiesMode(const MessageTypeRecord& record) {
  if (record.pause) return kModeBoxPause;
  if (!record.log) return kModeHidden;
  return record.box ? kModeBox : kModeLog;
}

CMessagePropertiesBox::CMessagePropertiesBox(u32 type, i32 px, i32 py)
    : type_(type),
      ok_(MakePropertiesButton("OK")),
      cancel_(MakePropertiesButton("CANCEL")),
      default_(MakePropertiesButton("DEFAULT")),
      boldFont_(CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp")),
      font_(CFontCache::GetFont("gfx\\fonts\\garamond14.bmp")) {
  const Position at{px, py};
  Create(&at, kWidth, kHeight, 8);
  ClampToScreen();
  MessageTypeRecord* record = FindMessageType(type);
  if (record) SaveMessageFlags(*record);
  group_.SetSurface(Surface());
  const bool offer = record && record->boxKind == kBoxAnswer;
  for (int mode = kModeHidden; mode <= kModeBoxPause; ++mode) {
    // An offer always shows, as a box or a tab.
    if (offer && mode == kModeHidden) continue;
    CRadioButton* button = group_.AddButton("gfx\\settings\\btn_radio.bmp", mode);
    button->homeX = kPropertiesRadioX;
    button->homeY = kPropertiesRadioY[mode - 1];
  }
  if (record) group_.Select(ReadPropertiesMode(*record));
  PlaceButtons();
  if (GetUiHooks().addWindow) GetUiHooks().addWindow(this);
}

CMessagePropertiesBox::~CMessagePropertiesBox() {
  if (GetUiHooks().removeWindow) GetUiHooks().removeWindow(this);
}

void CMessagePropertiesBox::PlaceButtons() {
  group_.offsetX = x;
  group_.offsetY = y;
  for (auto& button : group_.buttons) button->SetPosition(button->homeX + x, button->homeY + y);
  // Below the last label, clear of the frame's foot.
  const i32 row = y + height - 8 - ok_->GetHeight();
  default_->SetPosition(x + 66 - default_->GetWidth() / 2, row);
  cancel_->SetPosition(x + 150 - cancel_->GetWidth() / 2, row);
  ok_->SetPosition(x + 222 - ok_->GetWidth() / 2, row);
}

int CMessagePropertiesBox::HandleEvent(CQZEvent& event) {
  PlaceButtons();
  MessageTypeRecord* record = FindMessageType(type_);
  if (!record) return kRemoveAndDelete;
  if (group_.HandleEvent(event) != kNotConsumed) {
    ApplyMessageMode(*record, static_cast<int>(group_.selectedId));
    return kConsumed;
  }
  int answer = kNotConsumed;
  if (ClickedByButton(default_.get(), event, answer)) {
    ApplyMessageDefaults(*record);
    group_.Select(ReadPropertiesMode(*record));
    return kConsumed;
  }
  if (answer != kNotConsumed) return kConsumed;
  if (ClickedByButton(ok_.get(), event, answer)) return kRemoveAndDelete;
  if (answer != kNotConsumed) return answer;
  if (ClickedByButton(cancel_.get(), event, answer)) {
    RestoreMessageFlags(*record);
    return kRemoveAndDelete;
  }
  if (answer != kNotConsumed) return answer;
  return CWindowFrame::HandleEvent(event);
}

void CMessagePropertiesBox::DrawTexts() {
  CImage* target = Surface();
  const MessageTypeRecord* record = FindMessageType(type_);
  if (!target || !record) return;
  const u16 gold = RgbTo16(255, 189, 0);
  if (boldFont_) boldFont_->DrawTextCentred(TextDB().GetText("MESSAGE_HEADER_PROPERTIES"), 140, 12, target, gold);
  if (!font_) return;
  const bool offer = record->boxKind == kBoxAnswer;
  const char* labels[4] = {"DO_NOT_DISPLAY", offer ? "DISPLAY_TAB" : "DISPLAY_IN_LOG", "DISPLAY_IN_BOX",
                           "DISPLAY_PAUSE"};
  for (int i = offer ? 1 : 0; i < 4; ++i) {
    font_->DrawText(TextDB().GetText(labels[i]), kPropertiesLabelX, kPropertiesLabelY[i], target, gold);
  }
  // The type's name, seven pixels higher when it takes more than one line.
  const std::vector<std::string> name =
      WrapMessageText(MessageTypeText(type_, "%s_SETUP"), font_, kPropertiesNameWidth, "");
  const i32 top = name.size() > 1 ? 27 : 34;
  for (std::size_t i = 0; i < name.size() && i < 3; ++i) {
    font_->DrawText(name[i], kPropertiesLabelX, top + static_cast<i32>(i) * (font_->GetCellHeight() + 1), target,
                    0xFFFF);
  }
}

int CMessagePropertiesBox::Draw(u32 argument) {
  RenderFrame();
  DrawTexts();
  group_.Draw(argument);
  PlaceButtons();
  CWindowFrame::Draw(argument);
  for (CButton* button : {default_.get(), cancel_.get(), ok_.get()}) button->Draw(argument);
  return 0;
}

CMessagePropertiesBox* OpenMessageProperties(i32 type, i32 px, i32 py) {
  if (type < 0 || !FindMessageType(static_cast<u32>(type)) || !GetUiHooks().addWindow) return nullptr;
  return new CMessagePropertiesBox(static_cast<u32>(type), px, py);
}

}  // namespace qz
