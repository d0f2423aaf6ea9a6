#include "reports/messages/EventWindow.h"

#include <algorithm>

#include "core/files/TextDB.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "reports/messages/BoxQueue.h"
#include "reports/messages/ButtonClick.h"
#include "reports/messages/MessageLog.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/UiEvents.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

// Without its background picture the window keeps the scroll's own size.
constexpr i32 kEventFallbackWidth = 360;
constexpr i32 kEventFallbackHeight = 330;
constexpr i32 kEventCentreX = 180;
constexpr i32 kEventButtonRow = 294;
constexpr i32 kEventButtonWidth = 96;
constexpr u32 kEventEnterKey = 13;


std::unique_ptr<CPictureButton> MakeEventPictureButton(const char* file) {
  return std::make_unique<CPictureButton>(file, 0, -1);
}

std::unique_ptr<CButton> MakeEventTextButton(const char* key) {
  return std::make_unique<CButton>(TextDB().GetText(key), CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp"),
                                   kEventButtonWidth);
}

void BlitPicture(const CSurfaceImage* picture, CImage* target) {
  if (picture && picture->GetImage() && target) picture->GetImage()->BlitAll(0, 0, target);
}

i32 FontHeight(const CBitmapFont* font) { return font ? font->GetCellHeight() : 14; }

// The lines a plain scroll box of that size breaks the text into: the box
// is the one measure of a line, though the window draws the lines itself.
std::vector<std::string> LinesOfScrollBox(std::string_view text, i32 width, i32 height) {
  CScrollBox box(width, height, 0);
  box.AddText(text);
  std::vector<std::string> lines;
  box.ForEachLabel(
      [](CTextLabel& label, void* into) {
        static_cast<std::vector<std::string>*>(into)->emplace_back(label.GetText());
      },
      &lines);
  return lines;
}

}  // namespace

CEventWindow::CEventWindow(std::string_view title, std::string_view subtitle, std::string_view text, i32 province)
    : background_(std::make_unique<CSurfaceImage>("gfx\\interface\\bgbox_event.bmp")),
      openScroll_(std::make_unique<CSurfaceImage>("gfx\\interface\\scroll_open.bmp")),
      pageNumberBox_(std::make_unique<CSurfaceImage>("gfx\\interface\\box_pagenumber.bmp")),
      pageRight_(MakeEventPictureButton("gfx\\interface\\btn_eventpage_right.bmp")),
      pageLeft_(MakeEventPictureButton("gfx\\interface\\btn_eventpage_left.bmp")),
      scroll_(MakeEventPictureButton("gfx\\interface\\btn_scroll.bmp")),
      close_(MakeEventTextButton("EVENTWINDOW_CLOSE")),
      titleFont_(CFontCache::GetFont("gfx\\fonts\\garamond24bold.bmp")),
      textFont_(CFontCache::GetFont("gfx\\fonts\\garamond14.bmp")),
      title_(title),
      province_(province) {
  const i32 w = background_->GetWidth() > 0 ? background_->GetWidth() : kEventFallbackWidth;
  const i32 h = background_->GetHeight() > 0 ? background_->GetHeight() : kEventFallbackHeight;
  // No position: the frame opens where the cascade puts it.
  Create(nullptr, w, h, 8);
  width = w;
  height = h;
  surface = std::make_unique<CImage>(w, h, 16, kStorageMemory);
  DrawRolled(subtitle);
  lines_ = LinesOfScrollBox(text, kTextWidth, kTextHeight);
  lastPage_ = lines_.empty() ? 0 : (static_cast<i32>(lines_.size()) - 1) / kLinesPerPage;
  if (province_ > 0) goto_ = MakeEventTextButton("EVENTWINDOW_GOTO");
  close_->key = static_cast<i32>(kEventEnterKey);
  PlaceButtons();
  if (GetUiHooks().addWindow) GetUiHooks().addWindow(this);
}

CEventWindow::~CEventWindow() {
  ForgetWaitingBox(this);
  if (GetUiHooks().removeWindow) GetUiHooks().removeWindow(this);
}

void CEventWindow::DrawRolled(std::string_view subtitle) {
  BlitPicture(background_.get(), surface.get());
  if (titleFont_) titleFont_->DrawTextCentredShadow(title_, kEventCentreX, 24, surface.get(), RgbTo16(255, 189, 0));
  if (!textFont_) return;
  const std::vector<std::string> lines = LinesOfScrollBox(subtitle, kSubtitleWidth, kSubtitleHeight);
  const i32 lineHeight = FontHeight(textFont_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    textFont_->DrawTextCentredShadow(lines[i], kEventCentreX, 68 + static_cast<i32>(i) * lineHeight, surface.get(),
                                     0xFFFF);
  }
}

void CEventWindow::DrawPageText() {
  if (!textFont_) return;
  const i32 lineHeight = FontHeight(textFont_);
  const std::size_t first = static_cast<std::size_t>(currentPage_) * kLinesPerPage;
  for (std::size_t i = 0; i < kLinesPerPage && first + i < lines_.size(); ++i) {
    textFont_->DrawTextCentred(lines_[first + i], kEventCentreX, 86 + static_cast<i32>(i) * lineHeight, surface.get(),
                               0);
  }
}

void CEventWindow::RedrawOpenScroll() {
  BlitPicture(background_.get(), surface.get());
  BlitPicture(openScroll_.get(), surface.get());
  if (titleFont_) titleFont_->DrawTextCentredShadow(title_, kEventCentreX, 22, surface.get(), RgbTo16(255, 189, 0));
  DrawPageText();
}

void CEventWindow::PlaceButtons() {
  pageRight_->SetPosition(x + 204, y + 229);
  pageLeft_->SetPosition(x + 142, y + 229);
  pageNumberBox_->SetPosition(x + 172, y + 229);
  scroll_->SetPosition(x + 42, y + 123);
  if (goto_) {
    close_->SetPosition(x + 190, y + kEventButtonRow);
    goto_->SetPosition(x + 170 - goto_->GetWidth(), y + kEventButtonRow);
  } else {
    close_->SetPosition(x + kEventCentreX - close_->GetWidth() / 2, y + kEventButtonRow);
  }
}

int CEventWindow::OfferPages(CQZEvent& event) {
  int answer = kNotConsumed;
  if (ClickedByButton(pageRight_.get(), event, answer)) {
    currentPage_ = std::min(currentPage_ + 1, lastPage_);
    RedrawOpenScroll();
    return kNotConsumed;
  }
  if (answer != kNotConsumed) return answer;
  const bool left = ClickedByButton(pageLeft_.get(), event, answer);
  if (left) {
    currentPage_ = std::max(currentPage_ - 1, 0);
    RedrawOpenScroll();
  }
  return answer;
}

int CEventWindow::HandleEvent(CQZEvent& event) {
  PlaceButtons();
  int answer = kNotConsumed;
  if (ClickedByButton(close_.get(), event, answer)) return kRemoveAndDelete;
  if (answer != kNotConsumed) return answer;
  if (ClickedByButton(goto_.get(), event, answer)) {
    CentreMapOnMessageProvince(province_);
    return kConsumed;
  }
  if (!rolledUp_ && lastPage_ > 0) {
    if (const int r = OfferPages(event)) return r;
  }
  if (rolledUp_) {
    if (ClickedByButton(scroll_.get(), event, answer)) {
      rolledUp_ = 0;
      RedrawOpenScroll();
    }
    if (answer != kNotConsumed) return answer;
  }
  return CWindowFrame::HandleEvent(event);
}

int CEventWindow::Draw(u32 argument) {
  CWindowFrame::Draw(argument);
  PlaceButtons();
  if (!rolledUp_ && lastPage_ > 0) {
    pageRight_->Draw(argument);
    pageLeft_->Draw(argument);
    pageNumberBox_->Draw(argument);
  }
  if (rolledUp_) scroll_->Draw(argument);
  close_->Draw(argument);
  if (goto_) goto_->Draw(argument);
  return 0;
}

CEventWindow* OpenEventWindow(std::string_view title, std::string_view subtitle, std::string_view text,
                              i32 province) {
  // The side bar owns the window: without one there is none.
  if (!GetUiHooks().addWindow) return nullptr;
  auto* window = new CEventWindow(title, subtitle, text, province);
  // The game's news waits while its opening briefing shows.
  WaitForOpening(window);
  return window;
}

}  // namespace qz
