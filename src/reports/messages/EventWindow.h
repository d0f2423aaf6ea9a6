#pragma once
// CEventWindow: an event told on a rolled scroll. It opens rolled up with
// the event's title, a short subtitle and the scroll to click; the click
// unrolls it for good and shows the text in pages of ten lines, with page
// buttons when there is more than one page. A close button (Enter too) ends
// it; when the event names a province a second button centres the map on it
// and the window stays. It registers itself with the side bar, which draws it,
// feeds it events and deletes it when it answers 1.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {

class CBitmapFont;
class CButton;
class CPictureButton;
class CSurfaceImage;

class CEventWindow final : public CWindowFrame {
 public:
  static constexpr int kLinesPerPage = 10;
  static constexpr i32 kTextWidth = 161;
  static constexpr i32 kTextHeight = 189;
  static constexpr i32 kSubtitleWidth = 200;
  static constexpr i32 kSubtitleHeight = 60;

  CEventWindow(std::string_view title, std::string_view subtitle, std::string_view text, i32 province);
  ~CEventWindow() override;
  CEventWindow(const CEventWindow&) = delete;
  CEventWindow& operator=(const CEventWindow&) = delete;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

  bool IsRolledUp() const { return rolledUp_ != 0; }
  i32 CurrentPage() const { return currentPage_; }
  i32 LastPage() const { return lastPage_; }
  i32 Province() const { return province_; }
  const std::string& Title() const { return title_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  CButton* CloseButton() const { return close_.get(); }
  CButton* GotoButton() const { return goto_.get(); }
  CPictureButton* ScrollButton() const { return scroll_.get(); }
  CPictureButton* PageRightButton() const { return pageRight_.get(); }
  CPictureButton* PageLeftButton() const { return pageLeft_.get(); }
  // The page buttons' places relative to the window, for a caller that
  // clicks them.
  void PlaceButtons();

 private:
  void DrawRolled(std::string_view subtitle);
  void RedrawOpenScroll();
  void DrawPageText();
  int OfferPages(CQZEvent& event);

  std::unique_ptr<CSurfaceImage> background_;
  std::unique_ptr<CSurfaceImage> openScroll_;
  std::unique_ptr<CSurfaceImage> pageNumberBox_;
  std::unique_ptr<CPictureButton> pageRight_;
  std::unique_ptr<CPictureButton> pageLeft_;
  std::unique_ptr<CPictureButton> scroll_;
  std::unique_ptr<CButton> close_;
  std::unique_ptr<CButton> goto_;
  CBitmapFont* titleFont_ = nullptr;
  CBitmapFont* textFont_ = nullptr;
  std::vector<std::string> lines_;
  std::string title_;
  i32 province_ = 0;
  i32 currentPage_ = 0;
  i32 lastPage_ = 0;
  u8 rolledUp_ = 1;
};

// Opens an event window in the side bar (nothing without a side bar).
CEventWindow* OpenEventWindow(std::string_view title, std::string_view subtitle, std::string_view text,
                              i32 province);

}  // namespace qz
