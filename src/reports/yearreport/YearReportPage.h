#pragma once
// The pages of the year report book: CYearReportPage, what every page shares
// (a background of four, the title on a banner sized to it, the page number
// in its frame), CYearReportChapter, the pages of one chapter with the one
// shown, and CYearReportTextPage, a page of word-wrapped text lines.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "platform/drawables/Drawable.h"

namespace qz {

class CImage;
class CQZEvent;
class CScrollBox;
class CStatementReader;
class CSurfaceImage;
class CValueNode;

class CYearReportPage : public CDrawable {
 public:
  static constexpr i32 kContentWidth = 520;

  explicit CYearReportPage(std::string_view title);
  ~CYearReportPage() override;

  int HandleEvent(CQZEvent&) override { return 0; }
  // The page's saved block after its "{": 0 at its "}", -2 on a grammar
  // error, -1 at the end of input. A page that saves nothing skips it.
  int Read(CStatementReader& reader) override;
  // Background, title and page number.
  virtual void DrawPage(CImage* target);
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void SampleYear() {}
  virtual i32 GetX() const { return centreX - kContentWidth / 2; }
  virtual i32 GetY() const { return topY; }
  virtual const char* GetRolloverText(i32, i32) { return nullptr; }
  virtual const char* GetDelayedRolloverText(i32, i32) { return nullptr; }
  // The page's saved block (count 0), or null for a page that saves nothing.
  virtual CValueNode* Write() const { return nullptr; }
  void SetPosition(i32 x, i32 y) {
    centreX = x;
    topY = y;
  }
  const char* Title() const { return title.c_str(); }

  // The background number (1 to 4) and banner the page draws, for tests.
  i32 BackgroundNumber() const;
  bool UsesLargeBanner() const;
  // The title's baseline y on its banner.
  i32 TitleY() const { return UsesLargeBanner() ? 55 : 58; }

  std::string title;
  i32 centreX = 346;
  i32 topY = 110;
  i32 pageNumber = 0;

 private:
  std::array<std::unique_ptr<CSurfaceImage>, 4> backgrounds_;
  std::unique_ptr<CSurfaceImage> smallBanner_;
  std::unique_ptr<CSurfaceImage> largeBanner_;
  std::unique_ptr<CSurfaceImage> sideNumberFrame_;
};

// The font every page title and page number is written in.
inline constexpr const char* kYearReportTitleFont = "gfx\\fonts\\garamond18bold.bmp";

class CYearReportChapter {
 public:
  static constexpr i32 kCapacity = 256;

  CYearReportChapter() = default;
  virtual ~CYearReportChapter() = default;

  int HandleEvent(CQZEvent& event);
  void Draw(CImage* target);
  void SampleYear();
  void ShowCurrent();
  void HideCurrent();
  // Appends; a full chapter traces and keeps the page out (the caller still
  // owns it then: false).
  bool AddPage(std::unique_ptr<CYearReportPage>& page);
  void SetCurrent(i32 index);
  bool HasPrevious() const { return current > 0; }
  void Previous();
  bool HasNext() const { return current < Count() - 1; }
  void Next();
  const char* GetRolloverText(i32 x, i32 y);
  const char* GetDelayedRolloverText(i32 x, i32 y);

  i32 Count() const { return static_cast<i32>(pages_.size()); }
  void Clear() {
    pages_.clear();
    current = 0;
  }
  // The current page (page 0 after a trace when the index is off; null in
  // an empty chapter).
  CYearReportPage* Current();
  CYearReportPage* Page(i32 index);

  i32 current = 0;

 private:
  std::vector<std::unique_ptr<CYearReportPage>> pages_;
};

class CYearReportTextPage : public CYearReportPage {
 public:
  explicit CYearReportTextPage(std::string_view title);
  ~CYearReportTextPage() override;

  int HandleEvent(CQZEvent& event) override;
  void DrawPage(CImage* target) override;
  // A fresh text box; the pages that say something add their lines after.
  void OnShow() override;
  void AddText(std::string_view text);
  void AddLink(std::string_view text);
  CScrollBox* Box() const { return box_.get(); }

 private:
  std::unique_ptr<CScrollBox> box_;
};

}  // namespace qz
