#include "reports/briefing/BriefingWindow.h"

#include <algorithm>
#include <cstring>

#include "core/base/CopyUpper.h"
#include "country/object/CountryPredicates.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "reports/briefing/BriefingTexts.h"
#include "reports/messages/ButtonClick.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/UiHooks.h"
#include "ui/toolkit/Widget.h"

namespace qz {
namespace {

constexpr i32 kShieldFrames = 4;
constexpr i32 kTile = 16;
constexpr i32 kNarrowText = 160;
constexpr i32 kWideText = 288;
constexpr i32 kTextBoxHeight = 320;
constexpr std::size_t kFirstWideText = 5;
constexpr i32 kNarrowTextX = 80;
constexpr i32 kWideTextX = 16;
constexpr i32 kButtonBottomMargin = 16;

i32 LineHeight(const CBitmapFont* font) { return font ? font->GetCellHeight() : 14; }

void DrawInto(CSurfaceImage* picture, CImage* surface, i32 px, i32 py) {
  if (!picture || !picture->GetImage() || !surface) return;
  picture->SetTarget(surface);
  picture->SetPosition(px, py);
  picture->Draw(0);
}

std::unique_ptr<CSurfaceImage> LoadPicture(const char* file, const char* palette, int frames) {
  auto picture = std::make_unique<CSurfaceImage>(file ? file : "");
  if (frames > 1) picture->SetFrameCount(frames);
  if (CPalette* p = GetPalette(palette)) picture->SetPalette(p);
  picture->SetFrame(0);
  return picture;
}

void CollectLine(CTextLabel& label, void* lines) {
  static_cast<std::vector<std::string>*>(lines)->emplace_back(label.GetText());
}

}  // namespace

void KeepSurface(const CImage* surface, std::vector<u8>& picture) {
  picture.clear();
  if (!surface || surface->bitsPerPixel != 16) return;
  const std::size_t row = static_cast<std::size_t>(surface->width) * 2;
  picture.resize(row * static_cast<std::size_t>(surface->height));
  for (i32 y = 0; y < surface->height; ++y)
    std::memcpy(&picture[row * static_cast<std::size_t>(y)], surface->Row(y), row);
}

void RestoreSurface(CImage* surface, const std::vector<u8>& picture) {
  if (!surface || surface->bitsPerPixel != 16) return;
  const std::size_t row = static_cast<std::size_t>(surface->width) * 2;
  if (picture.size() != row * static_cast<std::size_t>(surface->height)) return;
  for (i32 y = 0; y < surface->height; ++y)
    std::memcpy(surface->Row(y), &picture[row * static_cast<std::size_t>(y)], row);
}

CBriefingWindow::CBriefingWindow(u32 country, const BriefingStyles& styles, u32 capitals)
    : country_(country), capitals_(capitals) {
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    const i32 w = i < kFirstWideText ? kNarrowText : kWideText;
    auto box = std::make_unique<CScrollBox>(w, kTextBoxHeight, 0);
    fonts_[i] = CFontCache::GetFont(styles[i].font);
    if (fonts_[i]) box->SetFont(fonts_[i]);
    box->textColour = RgbTo16(styles[i].red, styles[i].green, styles[i].blue);
    texts_[i] = std::move(box);
  }
}

CBriefingWindow::~CBriefingWindow() {
  if (registered_ && GetUiHooks().removeWindow) GetUiHooks().removeWindow(this);
  UnregisterBriefingWindow(id_);
}

void CBriefingWindow::SetCountry(u32 country) {
  country_ = country;
  smallShield_ = LoadPicture(GetSmallShieldFileName(country), "shield palette.bmp", 1);
  shield_ = LoadPicture(GetShieldFileName(country), "shield palette.bmp", kShieldFrames);
  const std::string flare = std::string("gfx\\map\\shields\\shield_flarp_") + group_ + ".bmp";
  flare_ = LoadPicture(flare.c_str(), "palette_medal.bmp", 1);
  CImage* into = Surface();
  DrawInto(flare_.get(), into, 8, 52);
  DrawInto(flare_.get(), into, 250, 52);
  DrawInto(shield_.get(), into, 12, 14);
  DrawInto(shield_.get(), into, 254, 14);
}

void CBriefingWindow::SetTexts(std::string_view text) {
  const std::vector<std::string> fields = SplitBriefingFields(text);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if ((capitals_ >> i & 1u) == 0) {
      texts_[i]->AddText(fields[i]);
      continue;
    }
    char upper[kBriefingFieldLimit + 1];
    CopyUpper(fields[i].c_str(), upper, sizeof upper);
    texts_[i]->AddText(upper);
  }
}

std::vector<std::string> CBriefingWindow::TextLines(std::size_t index) const {
  std::vector<std::string> lines;
  if (index < texts_.size()) texts_[index]->ForEachLabel(&CollectLine, &lines);
  return lines;
}

i32 CBriefingWindow::TextsHeight() const {
  i32 sum = 0;
  for (std::size_t i = 2; i < texts_.size(); ++i) sum += kTextGap + texts_[i]->LineCount() * LineHeight(fonts_[i]);
  return sum;
}

void CBriefingWindow::CreateFrame(i32 frameHeight) {
  const Position place{(GetScreenWidth() - kSidebarWidth) / 2 + 64, GetScreenHeight() / 2 - frameHeight / 2};
  // The frame is whole tiles: rounded up, so that nothing it holds is cut.
  Create(&place, kWidth, (frameHeight + kTile - 1) / kTile * kTile, kTile);
}

void CBriefingWindow::PlaceTexts() {
  i32 top = kTopMargin;
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    CScrollBox& box = *texts_[i];
    box.SetSurface(Surface());
    box.SetPosition(i < kFirstWideText ? kNarrowTextX : kWideTextX, top);
    box.ScrollToTop();
    top += kTextGap + box.LineCount() * LineHeight(fonts_[i]);
  }
}

void CBriefingWindow::DrawTexts() {
  for (auto& box : texts_) box->Draw(0);
}

void CBriefingWindow::FinishLayout() {
  SetCountry(country_);
  PlaceTexts();
  DrawTexts();
  KeepSurface(Surface(), picture_);
  if (id_ == kNoBriefingWindow) id_ = RegisterBriefingWindow(this);
  if (!registered_ && GetUiHooks().addWindow) {
    GetUiHooks().addWindow(this);
    registered_ = true;
  }
}

void CBriefingWindow::Layout() {
  CreateFrame(100 + TextsHeight());
  FinishLayout();
}

void CBriefingWindow::CreateButton(const char* key) {
  Layout();
  button_ = std::make_unique<CButton>(BriefingKeyText(key), CFontCache::GetFont(kBriefingBoldFont), 0);
  button_->key = kButtonKey;
  PlaceButtonOnScreen();
}

i32 CBriefingWindow::ButtonX() const { return button_ ? (width - button_->GetWidth()) / 2 : 0; }

i32 CBriefingWindow::ButtonY() const { return button_ ? height - button_->GetHeight() - kButtonBottomMargin : 0; }

void CBriefingWindow::PlaceButtonOnScreen() {
  if (!button_) return;
  button_->SetTarget(nullptr);
  button_->SetPosition(x + ButtonX(), y + ButtonY());
}

bool CBriefingWindow::ButtonClicked(CQZEvent& event, int& answer) {
  PlaceButtonOnScreen();
  return ClickedByButton(button_.get(), event, answer);
}

int CBriefingWindow::HandleEvent(CQZEvent& event) { return CWindowFrame::HandleEvent(event); }

int CBriefingWindow::Draw(u32 argument) {
  CImage* surface = Surface();
  RestoreSurface(surface, picture_);
  if (button_ && surface) {
    button_->SetTarget(surface);
    button_->SetPosition(ButtonX(), ButtonY());
    button_->Draw(argument);
  }
  DrawContents();
  CWindowFrame::Draw(argument);
  PlaceButtonOnScreen();
  return 0;
}

}  // namespace qz
