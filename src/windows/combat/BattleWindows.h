#pragma once
// The land battle window (5) and the naval battle window (7): a field or
// sea battle of the player's selected units over the battle window base.
// Neither has buttons. The land window draws the two sides' map figures on
// the battle's ground (only the attacker's in an assault); the naval window
// an animated scene: each side's first fleet's figure, placed by its size
// level, with two to four smoke puffs a side.
#include <array>
#include <memory>
#include <vector>

#include "windows/combat/BattleWindow.h"

namespace qz {

class CLandBattleWindow : public BattleWindow {
 public:
  explicit CLandBattleWindow(CMainInterface& owner);

  int Draw(u32 argument) override;
  void OnOpen() override;
  void DrawArmCounts(const CCombatSide& side, i32 column) override;
};

class CNavalBattleWindow : public BattleWindow {
 public:
  struct Place {
    i32 x;
    i32 y;
  };
  // By size level 1 to 3 (index 0 to 2).
  static const std::array<Place, 3> kShipA;
  static const std::array<Place, 3> kShipB;
  static const std::array<std::array<Place, 4>, 3> kPuffsA;
  static const std::array<std::array<Place, 4>, 3> kPuffsB;

  explicit CNavalBattleWindow(CMainInterface& owner);
  ~CNavalBattleWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void LoadArmPictures() override;
  f32 GetMoraleScale() const override;
  void DrawArmCounts(const CCombatSide& side, i32 column) override;

  const std::vector<std::unique_ptr<CSurfaceImage>>& Puffs() const { return puffs_; }
  // Null when the side has no fleet with a figure.
  const CSurfaceImage* ShipA() const { return shipA_.get(); }
  const CSurfaceImage* ShipB() const { return shipB_.get(); }

 private:
  // The ship of a side's first fleet and its puffs; the figure's level,
  // held to 1..3, or 0 when the side shows nothing.
  i32 BuildSide(const CCombatSide& side, bool sideA);

  std::vector<std::unique_ptr<CSurfaceImage>> puffs_;
  std::unique_ptr<CSurfaceImage> shipA_;
  std::unique_ptr<CSurfaceImage> shipB_;
};

}  // namespace qz
