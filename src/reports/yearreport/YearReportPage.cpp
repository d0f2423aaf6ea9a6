#include "reports/yearreport/YearReportPage.h"

#include <cstdio>

#include "core/base/Diagnostics.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/ObjectId.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/ScrollBox.h"

namespace qz {
namespace {

constexpr i32 kTitleCentreX = 348;
constexpr i32 kLargeTitleWidth = 132;
constexpr i32 kPageNumberY = 480;
constexpr i32 kTextBoxHeight = 300;
constexpr int kDarkBoxStyle = 3;
constexpr u16 kWhite = 0xFFFF;

std::unique_ptr<CSurfaceImage> PagePicture(const char* name, i32 x, i32 y) {
  auto picture = std::make_unique<CSurfaceImage>(std::string("gfx\\interface\\eyr\\") + name);
  picture->SetPosition(x, y);
  return picture;
}

void DrawPictureOn(CSurfaceImage& picture, CImage* target) {
  picture.SetTarget(target);
  picture.Draw(0);
}

}  // namespace

CYearReportPage::CYearReportPage(std::string_view titleText) : title(titleText) {
  for (std::size_t i = 0; i < backgrounds_.size(); ++i) {
    const std::string name = "eyr_page" + std::to_string(i + 1) + ".bmp";
    backgrounds_[i] = PagePicture(name.c_str(), 0, 33);
  }
  smallBanner_ = PagePicture("eyr_banner_small.bmp", 180, 46);
  largeBanner_ = PagePicture("eyr_banner_large.bmp", 178, 46);
  sideNumberFrame_ = PagePicture("eyr_sidenumber_frame.bmp", 308, 472);
}

CYearReportPage::~CYearReportPage() = default;

int CYearReportPage::Read(CStatementReader& reader) { return reader.SkipBlock(); }

i32 CYearReportPage::BackgroundNumber() const { return pageNumber % 4 + 1; }

bool CYearReportPage::UsesLargeBanner() const {
  const CBitmapFont* font = CFontCache::GetFont(kYearReportTitleFont);
  return font && font->GetTextWidth(title) >= kLargeTitleWidth;
}

void CYearReportPage::DrawPage(CImage* target) {
  CBitmapFont* font = CFontCache::GetFont(kYearReportTitleFont);
  // A negative number keeps the sign of its remainder and draws no
  // background; pages are numbered from 0.
  const i32 k = pageNumber % 4;
  if (k >= 0) DrawPictureOn(*backgrounds_[static_cast<std::size_t>(k)], target);
  CImage* screen = GetScreenImage();
  const bool large = UsesLargeBanner();
  DrawPictureOn(large ? *largeBanner_ : *smallBanner_, target);
  if (font) font->DrawTextCentred(title, kTitleCentreX, TitleY(), screen, RgbTo16(0, 0, 0));
  DrawPictureOn(*sideNumberFrame_, target);
  char number[32];
  std::snprintf(number, sizeof number, "%%000%d", pageNumber + 1);
  if (font) font->DrawTextCentred(number, kTitleCentreX, kPageNumberY, screen, kWhite);
}

// --- chapter ---------------------------------------------------------------

CYearReportPage* CYearReportChapter::Page(i32 index) {
  if (pages_.empty()) return nullptr;
  if (index < 0 || index >= Count()) {
    DebugTrace("Array bounds violation.");
    return pages_.front().get();
  }
  return pages_[static_cast<std::size_t>(index)].get();
}

CYearReportPage* CYearReportChapter::Current() { return Page(current); }

int CYearReportChapter::HandleEvent(CQZEvent& event) {
  CYearReportPage* page = Current();
  return page ? page->HandleEvent(event) : 0;
}

void CYearReportChapter::Draw(CImage* target) {
  if (CYearReportPage* page = Current()) page->DrawPage(target);
}

void CYearReportChapter::SampleYear() {
  for (auto& page : pages_) page->SampleYear();
}

void CYearReportChapter::ShowCurrent() {
  if (CYearReportPage* page = Current()) page->OnShow();
}

void CYearReportChapter::HideCurrent() {
  if (CYearReportPage* page = Current()) page->OnHide();
}

bool CYearReportChapter::AddPage(std::unique_ptr<CYearReportPage>& page) {
  if (Count() >= kCapacity) {
    DebugTrace("no room for addtail in oblist\n");
    return false;
  }
  pages_.push_back(std::move(page));
  return true;
}

void CYearReportChapter::SetCurrent(i32 index) {
  HideCurrent();
  if (index >= 0 && index < Count()) current = index;
  ShowCurrent();
}

void CYearReportChapter::Previous() {
  HideCurrent();
  if (current > 0) --current;
  ShowCurrent();
}

void CYearReportChapter::Next() {
  HideCurrent();
  if (current < Count() - 1) ++current;
  ShowCurrent();
}

const char* CYearReportChapter::GetRolloverText(i32 x, i32 y) {
  CYearReportPage* page = Current();
  return page ? page->GetRolloverText(x, y) : nullptr;
}

const char* CYearReportChapter::GetDelayedRolloverText(i32 x, i32 y) {
  CYearReportPage* page = Current();
  return page ? page->GetDelayedRolloverText(x, y) : nullptr;
}

// --- text page -------------------------------------------------------------

CYearReportTextPage::CYearReportTextPage(std::string_view titleText) : CYearReportPage(titleText) {}

CYearReportTextPage::~CYearReportTextPage() = default;

int CYearReportTextPage::HandleEvent(CQZEvent& event) { return box_ ? box_->HandleEvent(event) : 0; }

void CYearReportTextPage::OnShow() { box_ = std::make_unique<CScrollBox>(kContentWidth, kTextBoxHeight, kDarkBoxStyle); }

void CYearReportTextPage::DrawPage(CImage* target) {
  CYearReportPage::DrawPage(target);
  if (!box_) return;
  box_->SetPosition(GetX(), GetY());
  box_->Draw(0);
}

void CYearReportTextPage::AddText(std::string_view text) {
  if (box_) box_->AddTextColoured(text, kWhite);
}

void CYearReportTextPage::AddLink(std::string_view text) {
  if (box_) box_->AddLink(text, 0, 0, kNullId);
}

}  // namespace qz
