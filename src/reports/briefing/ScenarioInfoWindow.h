#pragma once
// CScenarioInfoWindow: the briefing that opens at the end of every game
// start. It tells the goal of the game type; its button lets the game begin:
// the clock starts in single player, or the player is reported ready in a
// network game, and the hint window opens when hints are shown. The game's
// message boxes wait behind it and that hint window (BoxQueue.h).
#include <string_view>

#include "core/Types.h"
#include "reports/briefing/BriefingWindow.h"

namespace qz {

class CScenarioInfoWindow final : public CBriefingWindow {
 public:
  explicit CScenarioInfoWindow(u32 country);
  ~CScenarioInfoWindow() override;

  // The texts of the game type's name ("STANDARDGAME" ...).
  void Fill(std::string_view typeName);
  void CreateButton();
  int HandleEvent(CQZEvent& event) override;
  // What the button does: the start, then the hint window.
  static void Press();
};

// Opens the window for the country with the game type's name. The
// development start, and a game without a side bar, have it answered at
// once (null then).
CScenarioInfoWindow* OpenScenarioInfoWindow(u32 country, std::string_view typeName);

}  // namespace qz
