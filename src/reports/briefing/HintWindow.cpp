#include "reports/briefing/HintWindow.h"

#include "core/files/SettingsFile.h"
#include "core/files/TextFormat.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "reports/briefing/BriefingHooks.h"
#include "reports/briefing/BriefingTexts.h"
#include "reports/briefing/BriefingWindow.h"
#include "reports/messages/BoxQueue.h"
#include "reports/messages/ButtonClick.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

constexpr const char* kCheckBoxFile = "gfx\\interface\\btn_kryssruta_small.bmp";
constexpr i32 kTextX = 18;
constexpr i32 kTextWidth = 264;
constexpr i32 kTextHeight = 94;
constexpr i32 kTextCentreY = 83;
constexpr i32 kPreviousTextY = 36;
constexpr i32 kButtonTop = 136;
constexpr i32 kPreviousCentre = 54;
constexpr i32 kCloseCentre = 150;
constexpr i32 kNextCentre = 246;
constexpr i32 kCheckBoxX = 18;
constexpr i32 kCheckBoxTop = 162;
constexpr i32 kHeaderCentre = 150;
constexpr i32 kHeaderTop = 12;

u16 Orange() { return RgbTo16(255, 189, 0); }

u32 HintSetting(int word, u32 otherwise) {
  const CSettingsFile* settings = SettingsFile();
  return settings ? settings->Word(word) : otherwise;
}

void SetHintSetting(int word, u32 value) {
  if (CSettingsFile* settings = SettingsFile()) settings->SetWord(word, value);
}

std::unique_ptr<CButton> MakeButton(const char* key) {
  return std::make_unique<CButton>(BriefingKeyText(key), CFontCache::GetFont(kBriefingBoldFont), 0);
}

void PlaceCentred(CPictureButton& button, i32 left, i32 top, i32 centre) {
  button.SetPosition(left + centre - button.GetWidth() / 2, top + kButtonTop);
}

}  // namespace

std::string HintText(i32 number) { return BriefingKeyText("HINT_" + std::to_string(number)); }

CHintWindow::CHintWindow()
    : checkBox_(std::make_unique<CPictureButton>(kCheckBoxFile, 0, -1)),
      close_(MakeButton("HINT_BTN_CLOSE")),
      next_(MakeButton("HINT_BTN_NEXT")),
      previous_(MakeButton("HINT_BTN_PREVIOUS")) {
  const Position place{(GetScreenWidth() - kSidebarWidth) / 2 + kSidebarWidth - kWidth / 2,
                       GetScreenHeight() / 2 - kHeight / 2};
  Create(&place, kWidth, kHeight, 16);
  KeepSurface(Surface(), picture_);
  // A check box stays down until pressed again.
  checkBox_->autoRelease = 0;
  if (HintSetting(kWordShowHints, 1) != 0) checkBox_->SetDown();
  ShowNext();
  PlaceOnScreen();
  if (GetUiHooks().addWindow) {
    GetUiHooks().addWindow(this);
    registered_ = true;
  }
}

CHintWindow::~CHintWindow() {
  ReleaseBoxesHeldBy(this);
  SetHintSetting(kWordShowHints, checkBox_->IsDown() ? 1 : 0);
  if (registered_ && GetUiHooks().removeWindow) GetUiHooks().removeWindow(this);
}

bool CHintWindow::ShowsHints() const { return checkBox_->IsDown(); }

void CHintWindow::MakeTextBox(bool centred) {
  textBox_ = std::make_unique<CScrollBox>(kTextWidth, kTextHeight, 0);
  CBitmapFont* font = CFontCache::GetFont(kBriefingPlainFont);
  if (font) textBox_->SetFont(font);
  textBox_->textColour = RgbTo16(255, 255, 255);
  if (!text_.empty()) textBox_->AddText(text_);
  const i32 lineHeight = font ? font->GetCellHeight() : 14;
  textY_ = centred ? kTextCentreY - textBox_->LineCount() * lineHeight / 2 : kPreviousTextY;
  textBox_->SetSurface(Surface());
  textBox_->SetPosition(kTextX, textY_);
}

void CHintWindow::ShowNext() {
  const i64 word = HintSetting(kWordNextHint, 1);
  i64 number = word + (lastForward_ ? 0 : 2);
  // A word no step of this window writes starts over at the first hint.
  if (number < 1 || number > kHighestHint) number = 1;
  text_ = HintText(static_cast<i32>(number));
  if (text_.empty()) {
    number = 1;
    text_ = HintText(1);
  }
  current_ = static_cast<i32>(number);
  SetHintSetting(kWordNextHint, static_cast<u32>(number + 1));
  MakeTextBox(true);
  lastForward_ = 1;
}

void CHintWindow::ShowPrevious() {
  const i64 word = HintSetting(kWordNextHint, 1);
  i64 number = word - (lastForward_ ? 2 : 0);
  if (number < 1 || number > kHighestHint) number = kHighestHint;
  text_ = HintText(static_cast<i32>(number));
  // Down to the first hint and no further: without any text the box stays
  // empty there.
  while (text_.empty() && number > 1) text_ = HintText(static_cast<i32>(--number));
  current_ = static_cast<i32>(number);
  SetHintSetting(kWordNextHint, static_cast<u32>(number - 1));
  MakeTextBox(false);
  lastForward_ = 0;
}

void CHintWindow::PlaceOnScreen() {
  PlaceCentred(*previous_, x, y, kPreviousCentre);
  PlaceCentred(*close_, x, y, kCloseCentre);
  PlaceCentred(*next_, x, y, kNextCentre);
  checkBox_->SetPosition(x + kCheckBoxX, y + kCheckBoxTop);
  for (CPictureButton* button :
       {static_cast<CPictureButton*>(previous_.get()), static_cast<CPictureButton*>(close_.get()),
        static_cast<CPictureButton*>(next_.get()), checkBox_.get()}) {
    button->SetTarget(nullptr);
  }
}

void CHintWindow::PlaceInWindow() {
  CImage* surface = Surface();
  PlaceCentred(*previous_, 0, 0, kPreviousCentre);
  PlaceCentred(*close_, 0, 0, kCloseCentre);
  PlaceCentred(*next_, 0, 0, kNextCentre);
  checkBox_->SetPosition(kCheckBoxX, kCheckBoxTop);
  for (CPictureButton* button :
       {static_cast<CPictureButton*>(previous_.get()), static_cast<CPictureButton*>(close_.get()),
        static_cast<CPictureButton*>(next_.get()), checkBox_.get()}) {
    button->SetTarget(surface);
  }
}

int CHintWindow::HandleEvent(CQZEvent& event) {
  PlaceOnScreen();
  int answer = kNotConsumed;
  if (ClickedByButton(close_.get(), event, answer)) return kRemoveAndDelete;
  if (answer != kNotConsumed) return answer;
  if (ClickedByButton(next_.get(), event, answer)) {
    ShowNext();
    return kConsumed;
  }
  if (answer != kNotConsumed) return answer;
  if (ClickedByButton(previous_.get(), event, answer)) {
    ShowPrevious();
    return kConsumed;
  }
  if (answer != kNotConsumed) return answer;
  if (const int r = checkBox_->HandleEvent(event)) return r;
  return CWindowFrame::HandleEvent(event);
}

void CHintWindow::DrawHeader() {
  CImage* surface = Surface();
  if (CBitmapFont* bold = CFontCache::GetFont(kBriefingBoldFont); bold && surface) {
    bold->DrawTextCentred(FormatText(BriefingKeyText("HINT_HEADER"), {current_}), kHeaderCentre, kHeaderTop, surface,
                          Orange());
  }
  if (CBitmapFont* plain = CFontCache::GetFont(kBriefingPlainFont); plain && surface) {
    const i32 textX = kCheckBoxX + checkBox_->GetWidth() + 6;
    const i32 textY = kCheckBoxTop + (checkBox_->GetHeight() - plain->GetCellHeight()) / 2;
    plain->DrawText(BriefingKeyText("HINT_SHOWHINTS"), textX, textY, surface, Orange());
  }
}

int CHintWindow::Draw(u32 argument) {
  RestoreSurface(Surface(), picture_);
  PlaceInWindow();
  previous_->Draw(argument);
  close_->Draw(argument);
  next_->Draw(argument);
  checkBox_->Draw(argument);
  if (textBox_) textBox_->Draw(argument);
  DrawHeader();
  CWindowFrame::Draw(argument);
  PlaceOnScreen();
  return 0;
}

CHintWindow* OpenHintWindow() {
  auto* window = new CHintWindow();
  // Nobody would read it: it closes as it opened.
  if (GetBriefingHooks().answerAtOnce || !GetUiHooks().addWindow) {
    delete window;
    return nullptr;
  }
  return window;
}

}  // namespace qz
