#pragma once
// CPauseControl: the pause of a running game on this machine. A pause is
// asked for by a pause event carrying the asking player's index. Alone, the
// pause holds at once; in a network game every machine counts down five
// seconds first, then stops game time, and the others see thirty seconds
// pass before they may lift it; the player who paused gets the right back
// later. The player who paused lifts it by asking again. It also holds game
// time still while a message box asks for it, and shows the pause texts at
// the top of the map.
#include <string>

#include "core/Types.h"

namespace qz {

class CQZEvent;
class CWindowFrame;

class CPauseControl {
 public:
  static constexpr u32 kTicksPerSecond = 70;
  static constexpr u32 kCountInSeconds = 5;
  static constexpr u32 kRemovalSeconds = 30;

  int HandleEvent(CQZEvent& event);
  void Draw() const;

  bool IsPaused() const { return paused != 0; }
  bool IsMessagePaused() const { return paused != 0; }
  void PauseForMessage();
  void ResumeFromMessage();

  // The window the other players see while the pause cannot be lifted yet
  // (null when none is open).
  CWindowFrame* PauseWindow() const;
  void ClosePauseWindow();

  // The countdown's whole seconds left; 0 without one.
  u32 SecondsLeft() const;
  bool HasCountdown() const { return countdown_ != 0; }

  i32 pausingPlayer = -1;
  u8 paused = 0;
  u8 removable = 0;
  u8 pauseAvailable = 1;
  u8 countingIn = 1;
  std::string text;

 private:
  int Unpause();
  int OnPauseAsked(const CQZEvent& event);
  int WhilePaused(const CQZEvent& event);
  void StartCountdown(u32 seconds);
  bool CountdownDone() const;
  void SetPauseButtonTexts(const char* upper) const;
  void EnablePauseButton() const;
  void OpenPauseWindow();

  u8 countdown_ = 0;
  u32 deadline_ = 0;
};

// The pause window: a plain frame in the side bar's window list that shows
// the pause line; the side bar may delete it at the game's end first.
class CPauseWindow;

// The local player's pause control while a game runs (null otherwise).
CPauseControl* GetPauseControl();
void CreatePauseControl();
void DeletePauseControl();

}  // namespace qz
