#pragma once
// The pop-up boxes of the game messages, one class per way a box answers,
// over the toolkit's message-type box (which pauses the game while it is
// open when the type asks for it). Each box lays out its ';'-separated
// text, then its buttons on one row 16 pixels above its foot, each centred
// on a quarter, the middle or three quarters of its width; the buttons
// follow a dragged box. Enter answers the first button and space the
// second, except while the chat line of a network game is open. The first
// button closes the box; a right-click opens the type's display settings.
#include <memory>
#include <string>

#include "core/Types.h"
#include "reports/messages/MessageCenter.h"
#include "ui/toolkit/MessageBox.h"

namespace qz {

class CButton;

class CMessageButtonsBox : public CMessageTypeBox {
 public:
  CMessageButtonsBox(u32 type, i32 country);
  ~CMessageButtonsBox() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

  // The box's text and buttons (null caption: no such button); an event
  // box's look sets some parts in fonts of their own.
  void Build(const std::string& text, const char* firstCaption, const char* secondCaption,
             const char* historyCaption, MessagePartLook look = MessagePartLook::Plain);

  CButton* First() const { return first_.get(); }
  CButton* Second() const { return second_.get(); }
  CButton* History() const { return history_.get(); }
  // The history box this box opened last, while it is open (its serial).
  u32 rememberedHistory = 0;
  u32 Serial() const { return serial_; }

 protected:
  // What the second button does (the box stays open).
  virtual void OnSecond() {}
  // The two texts the History button posts again; the country it posts for.
  std::string historyTitle;
  std::string historyText;
  i32 historyCountry = 0;
  bool secondHasShortcut = true;

 private:
  int OfferKeys(CQZEvent& event);
  int OfferHistory(CQZEvent& event);
  void PlaceButtons();

  std::unique_ptr<CButton> first_;
  std::unique_ptr<CButton> second_;
  std::unique_ptr<CButton> history_;
  u32 serial_;
};

class CInfoMessageBox final : public CMessageButtonsBox {
 public:
  CInfoMessageBox(u32 type, i32 country);
};

class CProvinceMessageBox final : public CMessageButtonsBox {
 public:
  CProvinceMessageBox(u32 type, i32 country, i32 province);
  i32 province;

 private:
  void OnSecond() override;
};

class CWindowMessageBox final : public CMessageButtonsBox {
 public:
  CWindowMessageBox(u32 type, i32 country, i32 window);
  i32 window;

 private:
  void OnSecond() override;
};

class CMonarchMessageBox final : public CMessageButtonsBox {
 public:
  CMonarchMessageBox(u32 type, i32 country, i32 window, std::string title, std::string text);
  i32 window;

 private:
  void OnSecond() override;
};

class CEventGotoMessageBox final : public CMessageButtonsBox {
 public:
  CEventGotoMessageBox(u32 type, i32 country, i32 province, std::string title, std::string text);
  i32 province;

 private:
  void OnSecond() override;
};

class CEventMessageBox final : public CMessageButtonsBox {
 public:
  CEventMessageBox(u32 type, i32 country, std::string title, std::string text);
};

// A yes/no question that is no message type (leaving a network game,
// quitting): its text is formed from a key as a message box's text is, its
// two buttons carry the key's captions. The first button posts event 305,
// the second 306, each to the local player's country with the box's value,
// due now; either closes the box.
class CQuestionBox final : public CMessageBox {
 public:
  static constexpr u32 kFirstAnswer = 305;
  static constexpr u32 kSecondAnswer = 306;

  CQuestionBox(const char* key, u32 value);
  ~CQuestionBox() override;
  CQuestionBox(const CQuestionBox&) = delete;
  CQuestionBox& operator=(const CQuestionBox&) = delete;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

  CButton* First() const { return first_.get(); }
  CButton* Second() const { return second_.get(); }
  const std::string& Key() const { return key_; }
  u32 value;

 private:
  void PlaceButtons();

  std::string key_;

  std::unique_ptr<CButton> first_;
  std::unique_ptr<CButton> second_;
};

// The box text of a key: its header, then ";" and each part up to the first
// empty one.
std::string QuestionText(const char* key);
// Opens a question box in the side bar (null without one).
CQuestionBox* OpenQuestionBox(const char* key, u32 value);

// Opens the box a posted message asks for; the side bar owns it from then
// on (null when no box is made).
CMessageButtonsBox* OpenMessageBox(const MessageBoxRequest& request);
// Whether a box of this serial is still open.
bool IsMessageBoxOpen(u32 serial);
// The open box of this serial (null once it is closed).
const CMessageButtonsBox* FindMessageBox(u32 serial);
// Takes every open box out of the side bar and deletes it: they belong to
// the game that ends, and what they show goes with it.
void CloseAllMessageBoxes();
// The serial of the last box opened (0: none yet).
u32 LastMessageBoxSerial();

// What the boxes ask (unset: no).
struct MessageBoxHooks {
  bool (*chatLineOpen)() = nullptr;  // a network game's chat input line is open
};
MessageBoxHooks& GetMessageBoxHooks();

}  // namespace qz
