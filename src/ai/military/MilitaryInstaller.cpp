#include "ai/military/MilitaryInstaller.h"

#include <typeinfo>

#include "ai/king/AIKing.h"
#include "ai/military/AIAdmiral.h"
#include "ai/military/AIDefencePlan.h"
#include "ai/military/AIGeneral.h"
#include "ai/military/AIMilitaryPlan.h"
#include "country/object/Country.h"
#include "country/province/Territory.h"

namespace qz {
namespace {

CAIMinister* InstallMakeGeneral(CAIKing& king, CTerritory& /*front*/, bool warFront) {
  if (warFront) return new CAIWarFrontGeneral(king);
  return new CAIGeneral(king);
}

CAIMinister* InstallMakeAdmiral(CAIKing& king, CTerritory& /*sea*/) { return new CAIAdmiral(king); }

// The King asks for the front of each General and Admiral whenever it hands
// out an army or a fleet: their own classes are told by the address of their
// type id, and only another class pays for the cast's walk of the class tree.
const CAIMilitaryMinister* InstallAsMilitary(const CAIMinister& minister) {
  const std::type_info& type = typeid(minister);
  if (&type == &typeid(CAIGeneral)) return static_cast<const CAIGeneral*>(&minister);
  if (&type == &typeid(CAIAdmiral)) return static_cast<const CAIAdmiral*>(&minister);
  if (&type == &typeid(CAIWarFrontGeneral)) return static_cast<const CAIWarFrontGeneral*>(&minister);
  return dynamic_cast<const CAIMilitaryMinister*>(&minister);
}

void InstallSetUpMinister(CAIMinister& minister, CTerritory& front) {
  if (auto* military = dynamic_cast<CAIMilitaryMinister*>(&minister)) military->SetUp(front);
}

CTerritory* InstallFrontOf(const CAIMinister& minister) {
  const CAIMilitaryMinister* military = InstallAsMilitary(minister);
  return military ? military->GetFront() : nullptr;
}

// A General's main plan is its running defence plan: the one that holds
// its land in peace, which the King weighs against the other fronts'.
CAIPlan* InstallMainPlanOf(CAIMinister& general) {
  const CAIMilitaryMinister* military = InstallAsMilitary(general);
  return military && military->IsGeneral() ? military->FindDefencePlan() : nullptr;
}

// The share is also what the defence plan's strength cap multiplies the
// country's yearly income by.
void InstallSetPlanShare(CAIPlan& plan, f32 share) {
  auto* military = dynamic_cast<CAIMilitaryPlan*>(&plan);
  if (!military) return;
  military->SetShare(share);
  if (auto* defence = dynamic_cast<CAIDefencePlan*>(military)) defence->SetStrengthFactor(share);
}

CProvince* InstallRallyProvinceOf(CAIMinister& minister, bool chooseAgain) {
  auto* military = dynamic_cast<CAIMilitaryMinister*>(&minister);
  if (!military) return nullptr;
  if (chooseAgain) military->ChooseRallyProvince();
  return military->GetRallyProvince();
}

// A defence plan told to plan afresh does so at peace; at war it holds
// still, as it does on its own ticks.
void InstallReplanPlan(CAIPlan& plan) {
  auto* defence = dynamic_cast<CAIDefencePlan*>(&plan);
  if (!defence || !defence->IsStarted()) return;
  const CCountry* country = defence->GetCountry();
  if (country && !country->IsAtWar()) defence->PeaceReplan();
}

i32 InstallRunningPlanCount(const CAIMinister& minister) {
  return static_cast<i32>(minister.Children().size());
}

}  // namespace

void InstallKingMilitary() {
  AIKingParts& parts = GetAIKingParts();
  parts.makeGeneral = &InstallMakeGeneral;
  parts.makeAdmiral = &InstallMakeAdmiral;
  parts.setUpMinister = &InstallSetUpMinister;
  parts.frontOf = &InstallFrontOf;
  parts.mainPlanOf = &InstallMainPlanOf;
  parts.setPlanShare = &InstallSetPlanShare;
  parts.replanPlan = &InstallReplanPlan;
  AIMilitaryPlanHooks& plans = GetAIMilitaryPlanHooks();
  plans.rallyProvinceOf = &InstallRallyProvinceOf;
  plans.runningPlanCount = &InstallRunningPlanCount;
}

}  // namespace qz
