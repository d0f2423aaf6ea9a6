#pragma once
// BattleWindow: what the land battle (5), siege (6) and naval battle (7)
// windows share. It shows a running combat of the player's selected units:
// for each side the commander's shield, the attrition of his unit, the
// morale word and bar and the three troop counts; for a battle the phase
// row (fire or shock icons, each side's share of the phase's power, the
// difference of the two dice) and a nine-step gauge of the overall strength
// ratio. The window never changes the combat.
//
// The shown unit and its combat are held by id and looked up on every
// event, draw and rollover: a unit destroyed or merged away, or a combat
// that ended, makes the next event ask the main interface for the window
// that fits the selection instead of reading what is gone.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "ui/toolkit/InfoWindow.h"

namespace qz {

class CCombat;
class CCombatSide;
class CMainInterface;
class CUnit;
class CUnitStack;

class BattleWindow : public CInfoWindow {
 public:
  static constexpr const char* kBackground = "gfx\\interface\\iw_battle.bmp";
  static constexpr i32 kGaugeFrames = 9;
  static constexpr i32 kMoraleBarWidth = 83;
  static constexpr i32 kMoraleBarHeight = 6;
  // The rows of the three troop counts, beside the arm pictures.
  static constexpr std::array<i32, 3> kCountRowY = {217, 253, 288};

  BattleWindow(CMainInterface& owner, const char* background);
  ~BattleWindow() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  void OnOpen() override;
  void OnClose() override {}
  const char* OnRolloverInstant(i32 px, i32 py) override;
  const char* OnRolloverDelayed(i32 px, i32 py) override;

  // The three arm pictures: the player's own land picture (not the
  // fighting countries'), or the fleet arms in the naval window.
  virtual void LoadArmPictures();
  // 1.0 raised to the best land (naval) morale of the countries fighting.
  virtual f32 GetMoraleScale() const;
  // The side's three troop counts in a column (nothing in the base).
  virtual void DrawArmCounts(const CCombatSide&, i32) {}

  void DrawSide(const CCombatSide& side, bool isSideA);
  void DrawPhaseRow();
  // Each side's fire plus shock times its morale, never below 1.
  std::pair<f32, f32> GetStrengthPair() const;
  // Fills the fraction (held to 0..1) of a bar straight into the screen,
  // clipped to it.
  static void DrawMoraleBar(f32 fraction, i32 x, i32 y, i32 width, i32 height);
  // The map figures of the first three units with one, 20 right and 8 down
  // each; a lone unit starts at (x + 20, y + 8).
  void DrawUnitFigures(const CUnitStack& units, i32 x, i32 y);

  // The gauge's frame for the strength ratio a / b.
  static i32 GaugeFrame(f32 a, f32 b);
  // "+2", "0", "-2".
  static std::string RollText(i32 difference);
  // The share of side A in tenths, 5 when neither side has power.
  static i32 ShareTenths(f32 powerA, f32 powerB);
  // The share of side B in tenths, worked from side A's fraction: both are
  // cut down, so the two need not add up to 10.
  static i32 DefenderShareTenths(f32 powerA, f32 powerB);
  // The background's name part for a combat ("assault", "plains1", ...).
  static const char* BackgroundName(const CCombat& combat);
  // The morale key of a side's morale.
  static const char* MoraleKey(f32 morale);

  CUnit* ShownUnit() const;
  CCombat* ShownCombat() const;
  // Where the last draw put the unit figures, in drawing order (tests).
  struct Figure {
    i32 x;
    i32 y;
    bool operator==(const Figure&) const = default;
  };
  const std::vector<Figure>& DrawnFigures() const { return figures_; }
  const CSurfaceImage& ArmPicture(int arm) const { return *armPictures_[static_cast<std::size_t>(arm)]; }
  CSurfaceImage& Gauge() { return *gauge_; }
  CSurfaceImage& BackgroundPicture() { return *background_; }
  const std::string& BackgroundFile() const { return backgroundFile_; }

 protected:
  CMainInterface& Owner() { return ui_; }
  const CMainInterface& Owner() const { return ui_; }
  CUnit* FirstSelected() const;
  // The combat the shown unit fights (its battle, else its siege).
  CCombat* CombatOfShownUnit() const;
  void SetShownCombat(const CCombat* combat);
  // The commander's unit of a side: the unit his leader leads when it
  // stands on the side, else the side's first unit.
  static CUnit* CommanderUnit(const CCombatSide& side);
  const char* AttritionRollover(i32 px, i32 py, bool delayed);
  const char* ArmRollover(i32 px, i32 py) const;
  static bool Over(const CSurfaceImage& picture, i32 px, i32 py);
  static std::unique_ptr<CSurfaceImage> Picture(const char* file, i32 frames = 1);
  void DrawArmPictures();
  void ClearDrawnFigures() { figures_.clear(); }

  std::array<std::unique_ptr<CSurfaceImage>, 3> armPictures_;
  std::unique_ptr<CSurfaceImage> shield_;
  std::unique_ptr<CSurfaceImage> attrition_;
  std::unique_ptr<CSurfaceImage> background_;
  std::unique_ptr<CSurfaceImage> fire_;
  std::unique_ptr<CSurfaceImage> shock_;
  std::unique_ptr<CSurfaceImage> gauge_;
  std::string rollover_;

 private:
  CMainInterface& ui_;
  CObjectId unitId_{};
  CObjectId combatId_{};
  std::string backgroundFile_;
  std::vector<Figure> figures_;
};

}  // namespace qz
