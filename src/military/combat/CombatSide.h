#pragma once
// CCombatSide: one side of a battle or siege. It holds the units that fight
// on it, its leader, its morale, the losses it takes each day of the current
// phase and its retreat state; it turns a day's result into unit losses and
// a morale change, breaks when its morale runs out, and carries out the
// retreat. The land, naval and siege sides choose the table columns and add
// their bonuses.
//
// A side observes its units: a unit deleted on any path (its country's
// DeleteUnit, a garrison given up, the end of the game) is out of the side
// before it goes, so no side ever holds a unit that no longer exists.
#include <array>
#include <vector>

#include "core/Types.h"
#include "military/units/Unit.h"
#include "military/units/UnitStack.h"

namespace qz {

class CCombat;
class CCountry;
class CLeader;

class CCombatSide : public CUnitObserver {
 public:
  CCombatSide(CCombat& combat, bool attacker);
  ~CCombatSide() override;
  CCombatSide(const CCombatSide&) = delete;
  CCombatSide& operator=(const CCombatSide&) = delete;

  // --- what the kinds of side decide ---------------------------------------
  // Looks up the table columns against the opponent (and the bonuses).
  virtual void SetOpponent(CCombatSide& opponent) = 0;
  // The two bonuses SetOpponent takes from the ground and the forces as
  // they stood when the battle began (land: the terrain's penalty and the
  // cavalry's bonus; sea: home waters and 0). A loaded battle keeps them:
  // SetOpponent again would measure the forces as the battle has left them.
  virtual std::array<i32, 2> SetUpBonuses() const { return {0, 0}; }
  virtual void RestoreSetUpBonuses(const std::array<i32, 2>& /*bonuses*/) {}
  virtual f32 GetFireStrength() const;
  virtual f32 GetShockStrength() const;
  virtual int GetFireBonus() const { return fireModifier; }
  virtual int GetShockBonus() const { return shockModifier; }
  virtual int GetFortLevel() const { return 0; }
  // A fixed answer no operation of the game asks for: 500 for a side in
  // the field, 100 for the besiegers.
  virtual f32 GetFixedValue() const { return 500.0f; }
  // The preparation before the first day (the fortress side's leader).
  virtual void Prepare() {}
  virtual bool RemoveUnit(CUnit* unit);
  virtual bool DestroyUnit(CUnit* unit);
  virtual void EndCombat();
  virtual void OrderRetreat(u32 provinceId);
  virtual void RetreatUnits();
  // The combat group of the side's dominant country (0 for an empty side).
  int LandGroup() const;
  int NavalGroup() const;

  // --- operations --------------------------------------------------------
  void AddUnit(CUnit* unit, bool asAttacker);
  // The besiegers' side also refreshes what the province's neighbours see.
  virtual void SetLeader(CLeader* newLeader);
  void RollDie();
  // The losses this side suffers each day of the phase from the opponent.
  void ComputeLosses(const CCombatSide& opponent, bool fire);
  void ApplyLosses(f32 men, f32 moraleLoss);
  void RefreshMorale();
  void RequestReplacementLeader(const CLeader& dead);
  void OnLeaderKilled(const CLeader& dead);
  void DestroyAllUnits();
  void RecordWinners();
  void Retreat(u32 provinceId);
  // The opponent retreats: the pursuit changes nothing here (its losses
  // are the retreating side's); the trace names the side.
  void BeginPursuit() const;
  // The sum of the units' sizes now.
  i32 CurrentMen() const { return units.TotalSize(); }
  // Besieging strength: the sum of the units' whole strengths.
  i32 Strength() const { return units.TotalUnitStrength(); }
  bool HasGodModeUnit() const;

  void OnUnitRemoved(CUnit& unit) override;

  CCombat& Combat() const { return *combat_; }
  CCombatSide& Opponent() const;
  bool IsAttacker() const { return isAttacker != 0; }

  // --- fields --------------------------------------------------------------
  i32 die = 0;
  i32 fireColumn = -1;
  i32 shockColumn = -1;
  i32 fireModifier = 0;
  i32 shockModifier = 0;
  f32 menLoss = 0.0f;
  f32 moraleLoss = 0.0f;
  f32 morale = 0.0f;
  i32 startingMen = 0;
  f32 attrition = 0.0f;
  std::vector<u32> countries;
  u32 retreatProvince = 0;
  u8 retreating = 0;
  u8 retreated = 0;
  CLeader* leader = nullptr;
  CCountry* leaderCountry = nullptr;
  u8 isAttacker = 0;
  CUnitStack units;

 protected:
  // The other side's modifiers follow the two leaders.
  void RecomputeModifiers();
  // The unit leaves the stack; its observer link goes too.
  bool TakeOut(CUnit* unit);
  // Out of every combat of its province on the host; destroyed by the
  // combat unless the garrison's side keeps it.
  void KillUnit(CUnit& unit);

 private:
  CCombat* combat_;
};

}  // namespace qz
