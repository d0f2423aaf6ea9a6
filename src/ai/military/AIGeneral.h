#pragma once
// CAIGeneral: the military minister of a land territory. It attacks enemy
// units that come into its front, conquers enemy provinces in and beyond
// it, invades by sea when too much of the front is lost, and keeps one
// defence plan running that garrisons the front in peace.
//
// CAIWarFrontGeneral: the General the King makes, in a war, for an enemy's
// territory that touches the sea and none of the King's land. It ends when
// its front empties or the war with the front's owner is over.
#include "ai/military/AIMilitaryMinister.h"

namespace qz {

class CAIGeneral : public CAIMilitaryMinister {
 public:
  using CAIMilitaryMinister::CAIMilitaryMinister;

  bool IsGeneral() const override { return true; }
  const char* GetAgentName() const override { return "General"; }

  // Templates of kinds 0 to 3, the front, channels 0, 21, 26 and 27 too,
  // then a running defence plan for the front's first province.
  void SetUp(CTerritory& front) override;
  void OnTick(u32 payload) override;
  bool ReceiveUnit(CUnit& unit) override;
  void ChooseRallyProvince() override;

  // 0.6 x the units' threat (capped at 1) + 0.4 x the nearness to the front.
  f32 ProvinceValue(const CProvince& province) const override;
  bool ConsiderWar() override;
  bool ConsiderProvinceAttack(CProvince& province) override;
  bool ConsiderAttacks() override;
  bool ConsiderProvinceConquest(CProvince& province) override;
  void ConsiderPeace() override;
  void ConsiderDefence() override;
  void OnPlanEnded(int planType, CProvince* province, bool succeeded) override;
  // More than a quarter of the front lost or besieged: invasions to take
  // it back. An empty front considers none.
  void CheckFront();
  // Conquests breadth-first over the land territories around the front.
  bool FindConquestTarget();
  // What a province is to the King: 0 not ours, 2 ours on a coast or a
  // border, 3 ours inland among our own.
  int ProvinceStatus(const CProvince& province) const;

  void OnArmyMoved(CUnit& unit) override { OnUnitNotice(unit); }
  void OnControllerChanged(u32 country, u32 province) override;
  void OnArmyOrdered(u32 province) override { OnFrontEvent(province); }
  void OnSiegeEvent(u32 province) override { OnFrontEvent(province); }

 private:
  // A province of the front saw an army raised or a siege begin.
  void OnFrontEvent(u32 provinceId);
  CProvince* FrontProvince(u32 provinceId) const;
  bool ConsiderConquestsIn(const CTerritory& territory);
};

class CAIWarFrontGeneral final : public CAIGeneral {
 public:
  using CAIGeneral::CAIGeneral;

  bool IsWarFrontGeneral() const override { return true; }
  void SetUp(CTerritory& front) override;
  void OnProvinceOwnerChanged(u32 country, u32 province) override;
  void OnPeaceBetween(u32 a, u32 b) override;
};

}  // namespace qz
