#pragma once
// The message settings page that the in-game options page shows: every
// message type under five headers in a scrolling list, each row with the
// icon of its mode. Clicking a row selects its type; the four radio buttons
// below then set its mode (an offer type cannot be hidden), DEFAULT brings
// back its defaults. OK writes the settings record, CANCEL brings back every
// type's flags as the page found them. The page belongs to the message
// output (`MessageCenter().Settings()`).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "platform/pictures/Rect.h"
#include "ui/toolkit/RadioGroup.h"
#include "ui/toolkit/Widget.h"

namespace qz {

class CBitmapFont;
class CButton;
class CScrollBox;
class CSurfaceImage;

// One row of the list: a type's name wrapped to the row, with its mode's
// icon at the left.
class CMessageSettingsRow final : public CWidget {
 public:
  static constexpr i32 kTextInset = 20;

  CMessageSettingsRow(CBitmapFont* font, std::string_view text, const char* icon, i32 width);
  ~CMessageSettingsRow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  i32 GetHeight() const override;
  i32 GetWidth() const override { return width_; }
  bool IsSelectable() const override { return true; }
  // Replaces the icon (null: none).
  void SetIcon(const char* icon);

  const std::vector<std::string>& Lines() const { return lines_; }
  bool HasIcon() const { return icon_ != nullptr; }
  i32 type = -1;
  u8 selected = 0;
  u16 highlight = 0;

 private:
  CBitmapFont* font_;
  std::vector<std::string> lines_;
  std::unique_ptr<CSurfaceImage> icon_;
  i32 width_;
};

// The icon file of a mode (null for the hidden mode).
const char* MessageModeIcon(int mode);

class CMessageSettingsPage {
 public:
  CMessageSettingsPage();
  ~CMessageSettingsPage();
  CMessageSettingsPage(const CMessageSettingsPage&) = delete;
  CMessageSettingsPage& operator=(const CMessageSettingsPage&) = delete;

  // Makes the widgets and rows inside the options page's rectangle.
  void Build(const CRect& page);
  // 1 when the options page should close the page, 3 consumed, 0 not.
  int HandleEvent(CQZEvent& event);
  void Draw();
  void Clear();

  bool IsActive() const { return active_ != 0; }
  i32 SelectedType() const { return selectedType_; }
  CMessageSettingsRow* SelectedRow() const { return selectedRow_; }
  CScrollBox* List() const { return list_.get(); }
  CRadioGroup* Group() const { return group_.get(); }
  CButton* Ok() const { return ok_.get(); }
  CButton* Cancel() const { return cancel_.get(); }
  CButton* Default() const { return default_.get(); }
  // The message rows of a type (133 and 134 have two).
  std::vector<CMessageSettingsRow*> RowsOf(i32 type) const;
  // Selects a row as a click on it does.
  void SelectRow(CMessageSettingsRow* row);

 private:
  void FollowMode(int mode);
  void OfferHiddenMode();

  CRect page_{};
  std::unique_ptr<CButton> ok_;
  std::unique_ptr<CButton> cancel_;
  std::unique_ptr<CButton> default_;
  std::unique_ptr<CRadioGroup> group_;
  std::unique_ptr<CScrollBox> list_;
  std::unique_ptr<CSurfaceImage> background_;
  std::vector<CMessageSettingsRow*> rows_;
  CMessageSettingsRow* selectedRow_ = nullptr;
  i32 selectedType_ = -1;
  u8 active_ = 0;
};

// The page of this machine's message output.
CMessageSettingsPage& MessageSettingsPage();

}  // namespace qz
