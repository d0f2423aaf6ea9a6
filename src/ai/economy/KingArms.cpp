// The King's military targets and its own build plans, and the build plan
// an unmet army claim makes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ai/economy/KingEconomy.h"
#include "ai/king/AIKing.h"
#include "ai/plans/AIBuildPlan.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"

namespace qz {
namespace {

constexpr i32 kMaxShipsPerPlan = 10;
constexpr f32 kFleetPlanPriority = 10.0f;
constexpr f32 kArmyPlanPriority = 65.0f;

bool IsGreatRival(u32 id) { return id == 1 || id == 2 || id == 4 || id == 8; }

// Drops the fraction. Values that are not finite become 0, and the clamp keeps the rest inside
// i32, where the cast would otherwise be undefined.
i32 WholeCount(f32 x) { return std::isfinite(x) ? static_cast<i32>(std::clamp(std::trunc(x), -2.0e9f, 2.0e9f)) : 0; }

i32 OwnedProvinceCount(const CCountry& country) { return static_cast<i32>(ProvinceIds(country.ownedProvinces).size()); }

}  // namespace

// Gathers the flagged neighbours and, for countries 1, 2, 4 and 8, each other even without a
// common border: country 2 also gets 1, 4 and 8. The list holds no null and not the country
// itself.
std::vector<const CCountry*> RivalsOf(const CCountry& country) {
  const u32 self = country.GetCountryId();
  std::vector<const CCountry*> rivals;
  for (u32 id = 1; id < country.neighbourFlags.size(); ++id) {
    const bool rival = country.neighbourFlags[id] != 0 || (IsGreatRival(self) && IsGreatRival(id) && id != self);
    const CCountry* other = rival ? GetCountry(id) : nullptr;
    if (other && other != &country) rivals.push_back(other);
  }
  return rivals;
}

f32 CountryNavalThreat(const std::vector<const CCountry*>& countries) {
  i32 most = 0;
  for (const CCountry* other : countries) {
    if (!other) continue;
    // The largest single fleet counts, not the sum. Four galleys weigh as one warship, rounded
    // down per country, so 5 warships and 7 galleys make 6.
    most = std::max(most, WholeCount(other->GetWarshipCount()) + WholeCount(other->GetGalleyCount()) / 4);
  }
  return static_cast<f32>(most);
}

void SetMilitaryTargets(CAIKing& king) {
  const CCountry* country = king.GetCountry();
  if (!country) return;
  const i32 provinces = OwnedProvinceCount(*country);
  // The slots are infantry, cavalry, artillery, warships, galleys and transports, in the order
  // KeepBuildPlans reads them. Land targets are in men: 12 provinces ask for 12000 infantry.
  king.targets[0] = provinces * 1000;
  king.targets[1] = country->HasCavalry() ? 4000 : 0;
  king.targets[2] = 0;
  CNavalInput in;
  in.admirals = static_cast<i32>(king.Admirals().size());
  in.colonialNation = country->IsColonialNation();
  in.provinces = provinces;
  in.coastalShare = country->coastalShare;
  in.colonialCount = country->eraValue;
  in.rivalThreat = CountryNavalThreat(RivalsOf(*country));
  in.countryId = country->GetCountryId();
  in.income = country->lastMonthIncome;
  in.fleetUpkeep =
      country->GetWarshipMaintenance() + country->GetGalleyMaintenance() + country->GetTransportMaintenance();
  const CNavalTargets naval = ComputeNavalTargets(in);
  king.targets[3] = naval.warships;
  king.targets[4] = naval.galleys;
  king.targets[5] = naval.transports;
}

// Works from the targets SetMilitaryTargets stored, so that must have run first. The fleet is
// looked after in peace and war, the army only in war and with one plan of the King's at a time.
void KeepBuildPlans(CAIKing& king) {
  CCountry* country = king.GetCountry();
  if (!country) return;
  CProvince* capital = country->GetCapitalProvince();
  const auto deficit = [](i32 target, f32 count, i32 cap) {
    // A surplus counts as 0, so it cannot offset a shortage elsewhere. A target of 14 with 2 ships
    // gives 12, cut to the cap of 10.
    return std::clamp(target - WholeCount(count), 0, cap);
  };
  const i32 transports = deficit(king.targets[5], country->GetTransportCount(), kMaxShipsPerPlan);
  const i32 galleys = deficit(king.targets[4], country->GetGalleyCount(), kMaxShipsPerPlan);
  const i32 warships = deficit(king.targets[3], country->GetWarshipCount(), kMaxShipsPerPlan);
  if (auto* fleetPlan = dynamic_cast<CAIBuildFleetPlan*>(king.fleetBuildPlan)) {
    // The update keeps the plan's rank unless it ended the plan.
    fleetPlan->SetUp(warships, galleys, transports, capital);
    if (fleetPlan->GetPriority() > kAIPlanRejected) fleetPlan->SetPriority(kFleetPlanPriority);
  } else if (warships > 0 || galleys > 0 || transports > 0) {
    auto plan = std::make_unique<CAIBuildFleetPlan>(&king);
    plan->SetParent(&king);
    plan->SetUp(warships, galleys, transports, capital);
    plan->SetPriority(kFleetPlanPriority);
    // The unique_ptr gives the plan up here, and the King's child list holds it from then on. The
    // pointer is recorded before Start, so anything Start triggers already finds it.
    CAIBuildFleetPlan* started = plan.release();
    king.fleetBuildPlan = started;
    ++KingEconomyCounts().fleetPlans;
    king.AddChild(started);
    started->Start();
  }
  if (!country->IsAtWar() || king.armyBuildPlan) return;
  constexpr i32 kNoCap = 1 << 30;
  // Summed in 64 bits because three deficits of up to 2^30 each would overflow i32.
  const i64 sum = static_cast<i64>(deficit(king.targets[0], country->GetInfantryCount(), kNoCap)) +
                  deficit(king.targets[1], country->GetCavalryCount(), kNoCap) +
                  deficit(king.targets[2], country->GetArtilleryCount(), kNoCap);
  if (sum == 0) return;
  auto plan = std::make_unique<CAIBuildArmyPlan>(&king);
  plan->SetParent(&king);
  plan->SetUp(static_cast<f32>(sum), {0, 0, 0}, 0.0f, 0.0f, capital);
  // Returning here destroys the rejected plan before the King has recorded it, so a later call can
  // try again.
  if (plan->GetPriority() < kAIPlanRejected) return;
  plan->SetPriority(kArmyPlanPriority);
  CAIBuildArmyPlan* started = plan.release();
  king.armyBuildPlan = started;
  ++KingEconomyCounts().armyPlans;
  king.AddChild(started);
  started->Start();
}

// Serves a claim the asking plan could not meet, except for kinds 2 and 3. The new plan is built
// for the King but has the asking plan as its parent. It is not stored in armyBuildPlan here, so
// it does not take the place of the King's own army plan.
bool MakeArmyBuildPlan(CAIKing& king, CAIPlan& asking, CAIArmyAccount& claim) {
  if (claim.kind == 2 || claim.kind == 3) return false;
  auto plan = std::make_unique<CAIBuildArmyPlan>(&king);
  plan->SetParent(&asking);
  plan->SetUp(claim.GetAmount(), {claim.infantry, claim.cavalry, claim.artillery},
              static_cast<f32>(claim.firstWord), static_cast<f32>(claim.secondWord), claim.target);
  const bool started = ConsiderPlan(asking, std::move(plan));
  if (started) ++KingEconomyCounts().armyPlans;
  return started;
}

}  // namespace qz
