#pragma once
// CPlayerLagDialog: what every other machine of a network game shows while
// a player has stopped answering. Game time stands; the silent players are
// listed, and three buttons offer to save the game and end it for everybody
// without a winner, to drop the silent players and go on (the host alone,
// once the dialog has been open about fifteen seconds), or to keep
// waiting. A player who falls silent while it is open joins the list, and
// one heard again leaves it. The in-game frame's lag check opens it and
// tells it when the
// silence is over; it closes itself (answering 1 to an event) then, when the
// session's player count changes or the session is gone, and after a
// button. It lives in the side bar's window list.
//
// Save-and-quit writes this machine's save first. The host then ends the
// game everywhere; a client asks the host, which saves too and ends it for
// all, unless the host is the silent one: then the client's game alone ends.
// Should the host's save fail, its chat tells everybody, and the asking
// client takes clicks again once the end has not come for ten seconds.
//
// The window is as tall as its players need, but never taller than the
// screen: past that the list scrolls and the buttons stay in reach.
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "reports/network/NetworkSessionSlots.h"
#include "ui/toolkit/Widget.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {

class CButton;
class CQZEvent;
class CImageBase;
class CScrollBox;

// One silent player: a red marker and the name in orange.
class CLagPlayerRow final : public CWidget {
 public:
  static constexpr i32 kHeight = 32;
  static constexpr i32 kWidth = 260;

  CLagPlayerRow(std::string name, CImageBase* surface);
  int Draw(u32 argument) override;
  i32 GetHeight() const override { return kHeight; }
  i32 GetWidth() const override { return kWidth; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  CImageBase* surface_;
};

class CPlayerLagDialog final : public CWindowFrame {
 public:
  static constexpr i32 kWidth = 300;
  static constexpr i32 kRowSpace = 82;
  static constexpr i32 kMaxListed = 16;
  // A player is listed once silent more than this many clock ticks.
  static constexpr i32 kListedAfterTicks = 999;
  // The host may drop the silent players once the dialog has been open
  // more than this many clock ticks.
  static constexpr i32 kDropAfterTicks = 989;
  // A client that asked the host to save and quit takes clicks again when
  // the game has not ended this many clock ticks (ten seconds) later.
  static constexpr i32 kHostAnswerTicks = 667;

  CPlayerLagDialog();
  ~CPlayerLagDialog() override;
  CPlayerLagDialog(const CPlayerLagDialog&) = delete;
  CPlayerLagDialog& operator=(const CPlayerLagDialog&) = delete;

  // Stops game time, lists the silent players and joins the side bar.
  void Init();
  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

  const std::vector<LagPlayerRecord>& Listed() const { return listed_; }
  CButton* SaveQuitButton() const { return saveQuit_.get(); }
  CButton* DropButton() const { return drop_.get(); }
  CButton* WaitButton() const { return wait_.get(); }
  CScrollBox* List() const { return list_.get(); }
  i32 OpenTicks() const { return openTicks_; }
  bool Saving() const { return saving_ != kNotSaving; }
  // A client's save is written and its end asked of the host.
  bool AskedHost() const { return saving_ == kAskedHost; }

  // Save-and-quit as if pressed here.
  void SaveAndQuit();
  // The host's answer to a client's save-and-quit: should its save fail,
  // every machine's chat says so.
  void SaveAndQuitForClient();

  // Set by the in-game frame while a player is silent.
  u8 waiting = 1;

 private:
  std::vector<LagPlayerRecord> SilentPlayers() const;
  void ListSilentPlayers();
  void MakeRows();
  void FollowSilence();
  bool SessionChanged() const;
  void ForgetSilence() const;
  void DropSilentPlayers();
  int AskForSave();
  int FollowSave();
  int EndWithoutWinner();
  void GiveUpAskingHost();
  void TellSaveFailed();
  void PlaceButtons(i32 left, i32 top, CImageBase* target);

  std::unique_ptr<CButton> saveQuit_;
  std::unique_ptr<CButton> drop_;
  std::unique_ptr<CButton> wait_;
  std::unique_ptr<CScrollBox> list_;
  std::vector<LagPlayerRecord> listed_;
  std::vector<u8> picture_;
  i32 playerCount_ = 0;
  i32 openTicks_ = 0;
  // Save-and-quit: the save pending, then on a client the end asked of
  // the host, which ends the game everywhere.
  enum : u8 { kNotSaving, kSavePending, kAskedHost };
  u8 saving_ = kNotSaving;
  bool hostListed_ = false;
  u32 hostId_ = 0;  // the host's session id on a client, else 0
  i32 askedAt_ = 0;  // the open time when a client asked the host
  bool clientWaits_ = false;  // on the host: a client asked for this save
  u32 savesWrittenBefore_ = 0;
  u32 savesFailedBefore_ = 0;
  bool registered_ = false;
};

// The save that save-and-quit writes in a year.
std::string PlayerDropSaveName(i32 year);

// The in-game frame's lag check: opens the dialog when a player has gone
// silent and none is open (nothing without a side bar to hold it), and,
// when the silence is over, clears its waiting byte and forgets it.
void ShowPlayerLagDialog();
void EndPlayerLagDialog();
CPlayerLagDialog* CurrentPlayerLagDialog();
// Whether an open dialog holds game time still.
bool PlayerLagHoldsTime();
// The host takes a client's save-and-quit (the end without a winner) while
// its own dialog waits: it saves and ends the game for everybody. False,
// taking nothing, for any other end or without a waiting dialog.
bool TakeSaveAndQuitRequest(const CQZEvent& event);

}  // namespace qz
