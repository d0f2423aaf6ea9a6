#pragma once
// CNavalUnit: a fleet of warships, galleys and transports, the armies it
// carries (a transport carries 2 regiments, a warship or a galley 1), the
// date since which it has been at sea, and whether its cargo stays aboard
// on arrival. Fire and shock come from the owner's naval technology row.
#include "military/units/Unit.h"

namespace qz {

class CLandUnit;

class CNavalUnit : public CUnit {
 public:
  explicit CNavalUnit(CCountry* owner);
  ~CNavalUnit() override;

  int HandleEvent(CQZEvent& event) override;
  int Read(CStatementReader& reader) override;
  CListNode* Write() const override;
  CNavalUnit* AsNavalUnit() override { return this; }
  const CNavalUnit* AsNavalUnit() const override { return this; }
  bool IsNaval() const override { return true; }
  i32 GetSize() const override;
  bool CanRetreatTo(u32 provinceId) override { return CouldRetreatTo(provinceId); }
  // The fleet's retreat test draws no roll.
  bool CouldRetreatTo(u32 provinceId) const override;
  u32 FindRetreatProvince() override;
  f32 GetAttritionRate() override { return GetAttritionRateIn(provinceId); }
  f32 GetAttritionRateIn(u32 provinceId) override;
  f32 GetAttritionLosses() override;
  f32 GetMaintenance() const override;
  void MoveToProvince(u32 provinceId) override;
  // Takes its place in the province it was read in with its armies still
  // aboard: a fleet saved in port with armies aboard had kept them there, and
  // the game saved would have gone on with them aboard.
  void PlaceAsRead() override;
  void CancelAllMovement() override;
  f32 GetMoveTimeFactor() const override;
  void RefreshStrengthBar() override;
  const CPtrList* GetCoLocatedUnits() const override;
  void RefreshPicture() override;
  std::string GetAttritionText() override;
  std::string GetAttritionDescription() override;
  f32 GetFire() const override;
  f32 GetShock() const override;
  f32 GetCombatValue() const override;
  i32 GetFightingSize() const override;
  i32 GetStrength() const override;
  f32 GetSizeF() const override { return warships + galleys; }
  f32 GetStrengthF() const override { return warships + galleys + transports; }
  bool RecoverMorale() override;
  f32 LoseFirst(f32 amount, u32 cause) override;
  f32 LoseSecond(f32 amount, u32 cause) override;
  bool ConquistadorRoll(u32 provinceId) override;
  void TransferTroops(i32 count) override;
  bool GetRemainOnBoard() const override { return remainOnBoard != 0; }
  f32& Arm(int index) override;
  u32 ArmKind(int index) const override;
  i32 GetWholeArm0() const override { return static_cast<i32>(warships); }
  i32 GetWholeArm1() const override { return static_cast<i32>(galleys); }
  i32 GetWholeArm2() const override { return static_cast<i32>(transports); }

  i32 GetCost() const;
  // Regiments: 2 a transport, 1 a warship or galley, whole ships.
  i32 GetCapacity() const;
  i32 GetCargoRegiments() const;
  i32 GetFreeCapacity() const { return GetCapacity() - GetCargoRegiments(); }
  bool CanCarry(const std::vector<CLandUnit*>& armies) const;
  void Embark(CLandUnit& army);
  void Disembark(CLandUnit& army);
  // Takes an army that goes away off the cargo; the country's list is left
  // as it is, for whoever is deleting its units.
  void DropCargo(CLandUnit& army);
  bool HasCargo() const { return !cargo_.IsEmpty(); }
  const CTypedPtrList<CUnit>& Cargo() const { return cargo_; }
  bool CanLandIn(u32 provinceId) const;
  bool CanLandNearby() const;
  bool HasAtSeaDate() const { return atSeaSince.DayNumber() != 0; }
  void SetAtSeaSince(const CGameDate& date) { atSeaSince = date; }
  i32 MonthsAtSea() const;
  bool IsNearHostilePort() const;
  static f32 EstimateFleetStrength(const CCountry& country, f32 warships, f32 galleys);

  f32 warships = 0.0f;
  f32 galleys = 0.0f;
  f32 transports = 0.0f;
  CGameDate atSeaSince;
  u8 remainOnBoard = 1;

 private:
  struct Terms {
    i32 atSea = 0;
    i32 leader = 0;
    i32 supply = 0;
    i32 ships = 0;
    bool hostilePort = false;
  };
  i32 AttritionPercent(u32 provinceId, Terms* terms);
  void LandCargo(u32 provinceId);
  void Place(u32 provinceId, bool landCargo);

  CTypedPtrList<CUnit> cargo_;
};

}  // namespace qz
