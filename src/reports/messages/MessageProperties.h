#pragma once
// CMessagePropertiesBox: the small dialog that sets how one message type
// shows, opened where the player right-clicks a message box or a log line.
// Four radio buttons choose the mode (not shown, log, box, box and pause;
// an offer type is never hidden, so it has no first button); the choice
// takes effect at once. DEFAULT brings back the type's defaults, OK closes
// and keeps the choice, CANCEL brings back the flags the box found when it
// opened. Several can be open, one per type each. It registers itself with
// the side bar, which deletes it when it answers 1.
#include <memory>

#include "core/Types.h"
#include "ui/toolkit/RadioGroup.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {

class CBitmapFont;
class CButton;
struct MessageTypeRecord;

// The mode the properties box reads: pause set 4, else log clear 1, else
// box clear 2, else 3.
int ReadPropertiesMode(const MessageTypeRecord& record);

class CMessagePropertiesBox final : public CWindowFrame {
 public:
  static constexpr i32 kWidth = 300;
  static constexpr i32 kHeight = 155;

  CMessagePropertiesBox(u32 type, i32 px, i32 py);
  ~CMessagePropertiesBox() override;
  CMessagePropertiesBox(const CMessagePropertiesBox&) = delete;
  CMessagePropertiesBox& operator=(const CMessagePropertiesBox&) = delete;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

  u32 Type() const { return type_; }
  CRadioGroup& Group() { return group_; }
  CButton* Ok() const { return ok_.get(); }
  CButton* Cancel() const { return cancel_.get(); }
  CButton* Default() const { return default_.get(); }
  // Where the buttons stand on the screen, after the box moved.
  void PlaceButtons();

 private:
  void DrawTexts();

  u32 type_;
  CRadioGroup group_;
  std::unique_ptr<CButton> ok_;
  std::unique_ptr<CButton> cancel_;
  std::unique_ptr<CButton> default_;
  CBitmapFont* boldFont_ = nullptr;
  CBitmapFont* font_ = nullptr;
};

// Opens the properties box of a type at a point (a type outside 0..150 or
// no side bar: none).
CMessagePropertiesBox* OpenMessageProperties(i32 type, i32 px, i32 py);

}  // namespace qz
