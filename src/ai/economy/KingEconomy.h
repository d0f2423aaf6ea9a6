#pragma once
// The King's economy and arms on its ticks: the budget shares and the boost
// plans (KingEconomy.cpp), the manufactory plan, the tolerance and the
// disbanding of a unit the country cannot use; the military targets and the
// King's build plans (KingArms.cpp). InstallKingEconomy fills the King's
// parts with them.
#include <array>
#include <vector>

#include "ai/economy/KingPolicy.h"
#include "core/Types.h"

namespace qz {

class CAIKing;
class CAIPlan;
class CAIArmyAccount;
class CCountry;
class CUnit;

// What the budget reads of the country.
CBudgetInput BudgetInputOf(const CCountry& country);
// The monthly expenses the budget weighs: army and fleet upkeep and interest.
f32 MonthlyExpenses(const CCountry& country);

// Tick step 1: shares, stability and boost plans, inflation relief, war
// money.
void SetBudget(CAIKing& king);
// Tick step 2 and the start's: a manufactory plan when none is pending.
void ConsiderManufactory(CAIKing& king);
// Tick step 5.
void SetTolerance(CAIKing& king);
// Tick step 7: the first unit the country cannot use, disbanded.
CUnit* UnitToDisband(const CCountry& country);
void DisbandOneUnit(CAIKing& king);

// Tick step 3: the six targets of the King.
void SetMilitaryTargets(CAIKing& king);
// Tick step 4: the fleet build plan, then in war the army build plan.
void KeepBuildPlans(CAIKing& king);
// An army claim the King's armies cannot meet: a build plan under the
// asking plan; false for explorers or when none was made.
bool MakeArmyBuildPlan(CAIKing& king, CAIPlan& asking, CAIArmyAccount& claim);
// The country's rivals: those it has its neighbour flag set for and, among
// England, France, Holland and Spain, the other three; in id order.
std::vector<const CCountry*> RivalsOf(const CCountry& country);
// The largest warships + galleys / 4 (whole galleys) among the countries;
// 0 for none.
f32 CountryNavalThreat(const std::vector<const CCountry*>& countries);

// What the Kings' economy and arms have done since the last reset, for the
// long runs, the benchmark and the running game's test. Counting only:
// nothing reads it back into the game.
struct CKingEconomyCounts {
  u32 budgetsSent = 0;
  u32 stabilityPlans = 0;
  u32 boostPlans = 0;
  u32 boostsMade = 0;
  u32 manufactoryPlans = 0;
  u32 manufactoriesRequested = 0;
  u32 tolerancesSent = 0;
  u32 loans = 0;
  u32 emergencies = 0;
  u32 disbands = 0;
  u32 fleetPlans = 0;
  u32 armyPlans = 0;
  u32 unitsOrdered = 0;
  u32 unitsReceived = 0;
  u32 builderPlans = 0;
  u32 improvementsRequested = 0;
};
CKingEconomyCounts& KingEconomyCounts();

void InstallKingEconomy();

}  // namespace qz
