#pragma once
// CAIAdmiral: the military minister of a sea next to the King's land. Its
// fleets gather in its rally province, a port of the King's on that sea;
// at war it blockades enemy ports and attacks enemy fleets on its sea, and
// it breaks a blockade of the King's own ports.
#include "ai/military/AIMilitaryMinister.h"

namespace qz {

class CAIAdmiral final : public CAIMilitaryMinister {
 public:
  using CAIMilitaryMinister::CAIMilitaryMinister;

  bool IsAdmiral() const override { return true; }
  const char* GetAgentName() const override { return "Admiral"; }

  // Templates of kinds 4 to 6, the front, channels 1 and 15 too.
  void SetUp(CTerritory& sea) override;
  // No rally province: refused. In the rally province with some strength:
  // offered to the plans. Elsewhere: sent to the rally province and kept.
  bool ReceiveUnit(CUnit& fleet) override;
  // The best port of the King's land around the sea that opens onto it.
  void ChooseRallyProvince() override;

  // The fleets' threat, capped at 1.
  f32 ProvinceValue(const CProvince& province) const override;
  bool ConsiderWar() override { return ConsiderAttacks(); }
  bool ConsiderProvinceAttack(CProvince& province) override;
  // Blockades and naval attacks over the sea's provinces, at war only.
  bool ConsiderAttacks() override;
  bool ConsiderProvinceConquest(CProvince& province) override { return ConsiderProvinceAttack(province); }
  void ConsiderPeace() override {}
  void ConsiderDefence() override {}
  void OnPlanEnded(int planType, CProvince* province, bool succeeded) override;
  // The Admiral's own fleet not in the rally province goes there first.
  void OnUnitNotice(CUnit& fleet) override;

  void OnFleetMoved(CUnit& fleet) override { OnUnitNotice(fleet); }
  // A port of the King's blockaded: break it; no longer: stop breaking it.
  void OnProvinceChanged(u32 province, u32 value) override;
};

}  // namespace qz
