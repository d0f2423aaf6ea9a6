#pragma once
// CLandUnit: an army of infantry and cavalry (in men) and artillery (in
// guns, 100 men a gun), and, while it is at sea, the fleet that carries it
// (its location is then 0 and it stands in the fleet's cargo). Fire and
// shock come from the owner's land technology row; a natives' army fights
// with its province's native combat factor.
#include "military/units/Unit.h"

namespace qz {

class CNavalUnit;

class CLandUnit : public CUnit {
 public:
  explicit CLandUnit(CCountry* owner);
  ~CLandUnit() override;

  int Read(CStatementReader& reader) override;
  CListNode* Write() const override;
  CLandUnit* AsLandUnit() override { return this; }
  const CLandUnit* AsLandUnit() const override { return this; }
  bool IsLand() const override { return true; }
  i32 GetSize() const override;
  void SetOwner(CCountry* owner) override;
  bool CanRetreatTo(u32 provinceId) override;
  bool CouldRetreatTo(u32 provinceId) const override;
  u32 FindRetreatProvince() override;
  f32 GetAttritionRate() override;
  f32 GetAttritionRateIn(u32 provinceId) override;
  f32 GetAttritionLosses() override;
  f32 GetMaintenance() const override;
  f32 GetMoveTimeFactor() const override;
  void RefreshStrengthBar() override;
  const CPtrList* GetCoLocatedUnits() const override;
  void RefreshPicture() override;
  std::string GetAttritionText() override;
  std::string GetAttritionDescription() override;
  f32 GetFire() const override;
  f32 GetShock() const override;
  f32 GetCombatValue() const override;
  i32 GetFightingSize() const override { return GetSize(); }
  f32 GetSizeF() const override;
  bool RecoverMorale() override;
  f32 LoseFirst(f32 amount, u32 cause) override;
  f32 LoseSecond(f32 amount, u32 cause) override;
  bool ConquistadorRoll(u32 provinceId) override;
  void TransferTroops(i32 count) override;
  f32& Arm(int index) override;
  u32 ArmKind(int index) const override;
  i32 GetWholeArm0() const override { return static_cast<i32>(artillery); }
  i32 GetWholeArm1() const override { return static_cast<i32>(cavalry); }
  i32 GetWholeArm2() const override { return static_cast<i32>(infantry); }

  i32 GetCost() const;
  i32 GetRegiments() const;
  void BoardOrLand(u32 provinceId, CNavalUnit* fleet);
  static f32 EstimateStrength(const CCountry& country, f32 infantry, f32 cavalry, f32 artillery);
  f32 WeightedStrength(f32 fireWeight, f32 shockWeight) const;
  f32 SiegeFire() const;
  f32 SiegeShock() const;
  // True while the army besieges a fortress from outside (for supply).
  bool IsBesiegingOutside() const { return IsBesieging() && siegeAttacker == 0; }

  f32 artillery = 0.0f;
  f32 cavalry = 0.0f;
  f32 infantry = 0.0f;
  CNavalUnit* carrier = nullptr;

 private:
  struct Terms {
    i32 regiments = 0;
    i32 leader = 0;
    i32 supply = 0;
    i32 provinceRate = 0;
  };
  // The rate in whole percent with its terms.
  i32 AttritionPercent(u32 provinceId, Terms* terms);
  f32 NativeFactor() const;
  bool MayLoot() const;
  // The retreat test's refusals before its roll.
  bool MayTryRetreatTo(u32 provinceId) const;
  // The retreat test when its roll does not favour the army.
  bool MayRetreatSafelyTo(u32 provinceId) const;
};

// The regiments of an army of these counts.
i32 RegimentsOf(f32 infantry, f32 cavalry, f32 artillery);

}  // namespace qz
