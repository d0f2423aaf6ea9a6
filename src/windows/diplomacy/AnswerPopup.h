#pragma once
// AnswerPopup: the base of the pop-ups in which the player answers another
// country's offer (or decides to call the allies to arms). Each one waits as
// a strip in the main interface's column at the screen's right; a click on
// the strip opens it as a framed message box with the offer's text, the
// shields of the country that asks, and accept and decline buttons. The
// answer goes to the host as a request of the player's country. A pop-up
// whose subject has gone declines at the end of that game day; one left
// unopened for two months blinks, and declines by itself at the end of the
// third game day past its deadline: the time the blinking's 320 clock ticks
// take at the normal speed, counted in game days so that the day it declines
// on is the same at any speed and however many days a frame carries.
//
// The pop-up belongs to the interface's pop-up list, which offers it input
// and ticks, draws it, and deletes it when it answers 1. Subjects are held
// by id and looked up at every check.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "core/time/GameDate.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/MessageBox.h"
#include "ui/toolkit/RolloverSource.h"

namespace qz {

class CMainInterface;
class CSurfaceImage;

class AnswerPopup : public CMessageBox, public CRolloverSource {
 public:
  static constexpr i32 kStripSpacing = 26;
  static constexpr i32 kFlashTicks = 320;
  // The blinking in whole game days at the normal speed's 133 ticks a day,
  // the day on which the ticks would pass 320.
  static constexpr i32 kFlashDays = 3;
  static constexpr i32 kArrivalSound = 53;
  static constexpr i32 kDefaultMessageType = 10;
  static constexpr i32 kWaitMonths = 2;
  // The buttons' centres from the box's left edge, 16 pixels above its foot.
  static constexpr i32 kAcceptCentre = 254;
  static constexpr i32 kDeclineCentre = 58;
  static constexpr i32 kButtonFoot = 16;

  AnswerPopup(CMainInterface& owner, i32 shieldCountry, i32 messageType, i32 iconFrame);
  ~AnswerPopup() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  // The strip's text while the pointer lies on a waiting strip.
  const char* RolloverTextAt(i32 px, i32 py) const override;
  // The waiting strip, or the open box with its buttons.
  bool CoversPoint(i32 px, i32 py) const override;

  // Adds "POPRESP", lays the box out and opens it at once when the
  // message type's settings ask for a box.
  virtual void FinishText();
  virtual void OnAccept() {}
  virtual void OnDecline() {}
  virtual std::string GetRolloverText() const { return {}; }
  virtual bool IsStillValid() { return false; }
  // What a save game keeps of the pop-up: its kind, then what it answers
  // (AnswerPopupSave reads them back). False: the pop-up is not kept.
  virtual bool WriteSubject(std::vector<i32>& /*words*/) const { return false; }

  // Opens the box (the strip leaves the column).
  void OpenBox();
  bool IsMinimised() const { return minimised_ != 0; }
  const CGameDate& Deadline() const { return deadline_; }
  void SetDeadline(const CGameDate& date) { deadline_ = date; }
  // A loaded game's pop-up waits as the saved one did: to the same
  // deadline, with the blinking as far on, as a strip or as an open box.
  void RestoreWait(const CGameDate& deadline, i32 lapsedDays, bool minimised);
  i32 FlashCounter() const { return flashCounter_; }
  i32 LapsedDays() const { return lapsedDays_; }
  i32 MessageType() const { return messageType_; }
  i32 IconFrame() const { return iconFrame_; }
  // Where the strip stood when last drawn (off screen before).
  i32 StripX() const { return stripX_; }
  i32 StripY() const { return stripY_; }
  bool StripContains(i32 px, i32 py) const;
  CButton& AcceptButton() { return *accept_; }
  CButton& DeclineButton() { return *decline_; }
  // The text parts in order, as the box shows them ("POPRESP" last).
  const std::vector<std::string>& Lines() const { return lines_; }
  // The packed-frame selector of the strip's icon for a flash count: 31
  // before the blinking, then a ramp up and down over 64 ticks.
  static i32 IconSelector(i32 flashCounter);

 protected:
  // One text part of the box.
  void AddLine(std::string text);
  // The text of an opening key with its form-of-address placeholders
  // expanded first, then formatted with the name.
  static std::string OpeningLine(std::string_view key, std::string_view name);
  // Replaces the two buttons' captions (the expired loan's).
  void SetButtonCaptions(std::string_view accept, std::string_view decline);
  void PlaceButtons();
  bool PastDeadline() const;

  CMainInterface& owner_;

 private:
  // The end of a game day (the main interface's day event): a lapsed
  // subject or the blinking run out declines.
  int OnGameDayDone();
  int OnMinimisedEvent(CQZEvent& event);
  int OnOpenEvent(CQZEvent& event);
  void DrawStrip(u32 argument);
  i32 StripSlot() const;

  std::unique_ptr<CSurfaceImage> strip_;
  std::unique_ptr<CSurfaceImage> icon_;
  std::unique_ptr<CButton> accept_;
  std::unique_ptr<CButton> decline_;
  u8 minimised_ = 1;
  CGameDate deadline_{};
  i32 flashCounter_ = 0;
  i32 lapsedDays_ = 0;
  i32 messageType_ = kDefaultMessageType;
  u8 firstShow_ = 1;
  i32 iconFrame_ = 0;
  i32 stripX_ = -1000;
  i32 stripY_ = -1000;
  // Whether the last drawing showed the strip (a lapsed pop-up takes no slot).
  u8 shownAsStrip_ = 1;
  u8 inFreeRows_ = 0;
  std::vector<std::string> lines_;
  mutable std::string rollover_;
};

}  // namespace qz
