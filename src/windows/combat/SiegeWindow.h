#pragma once
// CSiegeWindow: the siege of a fortified city (window 6): the siege level,
// the two sides' siege ratings, the breach and blockade markers and the two
// side panels; for a player among the besiegers three commands of the
// button bar: detach a covering force (19), assault (17), detach a siege
// force (18). It opens on the siege of the first selected army, or, with no
// selection, on the siege of the province selected on the map (the own
// province window hands a besieged city over so). The province is the
// main interface's siege-window province; the siege is looked up from it on
// every event and draw, and the window hands over as soon as the city is
// relieved or the siege becomes an assault.
#include <memory>

#include "windows/combat/BattleWindow.h"

namespace qz {

class CSiegeCombat;

class CSiegeWindow : public BattleWindow {
 public:
  static constexpr i32 kAssault = 17;
  static constexpr i32 kSiegeForce = 18;
  static constexpr i32 kCoverForce = 19;
  static constexpr i32 kLevelFrames = 12;

  explicit CSiegeWindow(CMainInterface& owner);
  ~CSiegeWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void OnButton(i32 id) override;
  const char* OnRolloverInstant(i32 px, i32 py) override;
  const char* OnRolloverDelayed(i32 px, i32 py) override;
  void DrawArmCounts(const CCombatSide& side, i32 column) override;

  // The level picture's frame and rollover key of a siege level.
  static i32 LevelFrame(i32 level);
  static const char* LevelKey(i32 level);

  u32 Province() const;
  // The siege of the window's province, null when its city is not besieged.
  CSiegeCombat* Siege() const;
  CSurfaceImage& LevelPicture() { return *level_; }
  CSurfaceImage& BreachPicture() { return *breach_; }

 private:
  void PlaceButtons();
  void DisableAll();
  void RefreshButtons();
  void Enable(i32 id, bool enabled);
  bool PlayerBesieges() const;

  std::unique_ptr<CSurfaceImage> level_;
  std::unique_ptr<CSurfaceImage> breach_;
  std::unique_ptr<CSurfaceImage> ratings_;
  std::unique_ptr<CSurfaceImage> blockade_;
};

}  // namespace qz
