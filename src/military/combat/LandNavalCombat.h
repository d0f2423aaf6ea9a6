#pragma once
// The two kinds of battle: CLandCombat (kind 1) and CNavalCombat (kind 2),
// with their sides. They choose each side's result-table columns from the
// matchup tables, add the terrain, cavalry and home-waters bonuses, and
// decide whether the battle has fire phases. CSiegeCombat derives from the
// land battle.
#include <array>
#include <memory>

#include "military/combat/BattleSounds.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatSide.h"

namespace qz {

class CLandCombatSide : public CCombatSide {
 public:
  using CCombatSide::CCombatSide;
  void SetOpponent(CCombatSide& opponent) override;
  int GetFireBonus() const override;
  int GetShockBonus() const override;
  std::array<i32, 2> SetUpBonuses() const override { return {terrainPenalty, cavalryBonus}; }
  void RestoreSetUpBonuses(const std::array<i32, 2>& bonuses) override;

  i32 terrainPenalty = 0;
  i32 cavalryBonus = 0;
};

class CNavalCombatSide : public CCombatSide {
 public:
  using CCombatSide::CCombatSide;
  void SetOpponent(CCombatSide& opponent) override;
  int GetFireBonus() const override { return homeWaters + fireModifier; }
  int GetShockBonus() const override { return homeWaters + shockModifier; }
  std::array<i32, 2> SetUpBonuses() const override { return {homeWaters, 0}; }
  void RestoreSetUpBonuses(const std::array<i32, 2>& bonuses) override;

  i32 homeWaters = 0;
};

class CLandCombat : public CCombat {
 public:
  CLandCombat(CProvince& province, const CObjectId& id);
  const char* GetKindName() const override { return "Landcombat"; }
  bool HasFirePhase() const override;
  int GetPursuitValue(const CCombatSide& retreating, const CCombatSide& pursuing) const override;
  void ApplyResult(bool fire, f32 men, f32 moraleLoss, bool forAttacker) override;
  void BeginPhase(bool fire) override;
  CBattleSounds& Sounds() { return sounds_; }

 protected:
  // The siege's constructor: its own sides.
  CLandCombat(CProvince& province, const CObjectId& id, int kind, std::unique_ptr<CCombatSide> attacker,
              std::unique_ptr<CCombatSide> defender);

 private:
  CBattleSounds sounds_;
};

class CNavalCombat : public CCombat {
 public:
  CNavalCombat(CProvince& province, const CObjectId& id);
  const char* GetKindName() const override { return "Navalcombat"; }
  // Fleets always trade broadsides before they close.
  bool HasFirePhase() const override { return true; }
  void BeginPhase(bool fire) override;
  // An operation of the naval battle alone that no part of the game calls;
  // it does nothing.
  virtual void AfterDecision() {}
  CBattleSounds& Sounds() { return sounds_; }

 private:
  CBattleSounds sounds_;
};

// The terrain class of the combat's province (0 plains .. 4 marsh).
inline constexpr int kPlains = 0, kForest = 1, kMountains = 2, kMarsh = 4;

}  // namespace qz
