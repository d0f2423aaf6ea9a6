#pragma once
// CIntroReplayScreen (screen 10): plays the intro video again at 640 x 480
// on the first event it receives, then goes back to the main menu. The
// sound effects, which the video's sound replaces while it plays, are made
// again afterwards; the clock's timer stands still meanwhile.
#include "frontend/screens/FrontEndScreen.h"

namespace qz {

class CIntroReplayScreen : public CFrontEndScreen {
 public:
  CIntroReplayScreen();

  int HandleEvent(CQZEvent& event) override;
  i32 GetOwnId() const override { return 10; }
  i32 GetNextId() const override { return 0; }
};

}  // namespace qz
