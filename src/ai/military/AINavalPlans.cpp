// The Admiral's plans: their port, their targets' worth, and the blockade's
// end.
#include "ai/military/AINavalPlans.h"

#include "ai/agents/AIMinister.h"
#include "ai/king/AIKing.h"
#include "ai/military/MilitaryPlanSupport.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/province/ProvinceEconomy.h"
#include "military/units/Unit.h"
#include "military/units/UnitStack.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr int kSeaTerrainClass = 5;
constexpr i32 kOpenSeaArea = 139;

// The units in the province whose owner is (at war with / the) country.
f32 UnitsIn(const CProvince& province, const CCountry& country, bool hostile) {
  i32 count = 0;
  province.units->Each([&](CUnit* unit) {
    const CCountry* owner = unit->GetOwner();
    if (!owner) return;
    if (hostile ? owner->IsAtWarWith(country.GetCountryId()) : owner == &country) ++count;
  });
  return static_cast<f32>(count);
}

template <class F>
f32 SumOverPorts(const CProvince& sea, F&& f) {
  f32 sum = 0.0f;
  for (const CNeighbourRecord& record : sea.Neighbours().Records()) {
    if (record.provinceId == 0) continue;
    const CProvince& land = GetProvince(record.provinceId);
    // Only neighbours with a port reach the callback, so it can leave that test out.
    if (land.port) sum += f(land);
  }
  return sum;
}

}  // namespace

f32 CAINavalPlan::Morale(const CCountry* country) const { return country ? country->GetNavalMorale() : 0.0f; }

bool CAINavalPlan::MayPursueAtSea(const CProvince& province) {
  // The area is tested before the roll, so other provinces draw no random number. Results 0 to 39
  // of the 100 possible let the pursuit go on; each call rolls anew, so ask once per decision.
  if (province.area != kOpenSeaArea) return false;
  return AIRoll() % 100 < 40;
}

bool CAINavalPlan::PortStillOurs() const {
  const CCountry* country = GetCountry();
  // We must both own and control the province: a port of ours under occupation fails, and so does
  // a foreign one that we occupy.
  return port_ && country && port_->controller == country && port_->owner == country && port_->port;
}

void CAINavalPlan::ChoosePort() {
  // Cleared first, so that each early return leaves the plan without a port and ReceiveUnit sends
  // fleets straight to the target.
  port_ = nullptr;
  CAIKing* king = King();
  const auto rally = GetAIMilitaryPlanHooks().rallyProvinceOf;
  if (!king || !rally) return;
  const CProvince* target = GetTargetProvince();
  CAIMinister* admiral = target ? king->FindAdmiral(target->territory) : nullptr;
  if (!admiral && !king->Admirals().empty()) admiral = king->Admirals().front();
  if (!admiral) return;
  port_ = rally(*admiral, false);
  // A second choice is asked for only if the first province is not under our control. Whatever it
  // yields is kept, null included.
  if (port_ && port_->controller != GetCountry()) port_ = rally(*admiral, true);
}

void CAINavalPlan::Start() {
  // The port is chosen first because the base Start already asks for fleets, and ReceiveUnit looks
  // at the port to know where to gather them.
  ChoosePort();
  CAIMilitaryPlan::Start();
}

bool CAINavalPlan::ReceiveUnit(CUnit& unit) {
  if (port_ && !IsEngaged()) {
    if (!PortStillOurs()) {
      ChoosePort();
      // When the port changes, the fleets already held are sent to the new one as well, so that
      // the newcomer does not gather apart from them.
      if (port_) MoveOwnUnits(*GetFleetList(), port_->provinceId);
    }
    if (port_) {
      const int result = MoveUnitByKind(unit, port_->provinceId);
      if (result == 0 || result == 1) {
        AcceptUnit(unit);
        return unit.GetAgent() == this;
      }
    }
  }
  // Reached when the plan is engaged, has no port, or the move to the port was refused; the fleet
  // then makes for the target directly.
  return CAIMilitaryPlan::ReceiveUnit(unit);
}

void CAINavalPlan::WriteFields(std::vector<i32>& out) const {
  CAIMilitaryPlan::WriteFields(out);
  // The port goes behind the base fields as a province number, with 0 for none, and ReadFields
  // takes it from the same place.
  out.push_back(port_ ? static_cast<i32>(port_->provinceId) : 0);
}

bool CAINavalPlan::ReadFields(const std::vector<i32>& words, std::size_t& at) {
  if (!CAIMilitaryPlan::ReadFields(words, at)) return false;
  military::CWords in(words, at);
  CProvince* port = in.Province();
  if (!in.Ok()) return false;
  port_ = port;
  at = in.At();
  return true;
}

// --- naval attack -----------------------------------------------------------------------------

std::unique_ptr<CAIMilitaryPlan> CAINavalAttackPlan::CreateLike(CAIAgent* owner) const {
  return std::make_unique<CAINavalAttackPlan>(owner);
}

void CAINavalAttackPlan::EvaluateTarget(CProvince* province, CTerritory* /*front*/) {
  EvaluatePriority();
  SetTargetProvince(province);
  const CCountry* country = GetCountry();
  if (!province || !country || province->terrain < kSeaTerrainClass || !province->HasEnemyUnitOf(country->GetCountryId())) {
    // Overrides what EvaluatePriority has set; being below 0, it marks the province as no
    // candidate.
    SetPriority(-1.0f);
    return;
  }
  const CArmTotals fleets = CUnitStack(province->units.get()).HostileNavalTotals(*country);
  // Twelve in the first total and four in the third give a bonus of (30 - 12) / 2 = 9 and a
  // priority of 15 + 4 + 9 = 28. The halving is in whole numbers, so 29 earns no bonus.
  const i32 bonus = fleets.first < 30 ? (30 - fleets.first) / 2 : 0;
  SetPriority(15.0f + static_cast<f32>(fleets.third) + static_cast<f32>(bonus));
}

// --- blockade ---------------------------------------------------------------------------------

std::unique_ptr<CAIMilitaryPlan> CAIBlockadePlan::CreateLike(CAIAgent* owner) const {
  return std::make_unique<CAIBlockadePlan>(owner);
}

f32 CAIBlockadePlan::BlockadeValue(const CProvince& sea) const {
  const CCountry* country = GetCountry();
  if (!country) return 0.0f;
  const bool blockades = country->technology && country->technology->HasNavalLevel19();
  return SumOverPorts(sea, [&](const CProvince& land) {
    if (!land.controller || !land.controller->IsAtWarWith(country->GetCountryId())) return 0.0f;
    // A hostile port with an income of 2.5 and two enemy units is worth 4.5, but only 2 while our
    // technology lacks the naval level.
    return (blockades ? GetTotalIncome(land) : 0.0f) + UnitsIn(land, *country, true);
  });
}

void CAIBlockadePlan::EvaluateTarget(CProvince* province, CTerritory* /*front*/) {
  EvaluatePriority();
  SetTargetProvince(province);
  const f32 value = province && province->IsSeaNextToLand() ? BlockadeValue(*province) : 0.0f;
  // The floor of 0.1 is the same as in IsTargetClear, so a coast that qualifies here is not at
  // once found clear for its worth.
  SetPriority(value >= 0.1f ? value + 15.0f : -1.0f);
}

void CAIBlockadePlan::ComputeRequiredStrength() {
  const CCountry* country = GetCountry();
  // With factors of 1.5 and 2 the plan asks for 24.5. This sizes only the claim, as IsStrongEnough
  // lets a blockade engage with any fleet.
  SetRequiredStrength(country ? 7.0f * (country->GetNavalWarshipFactorA() + country->GetNavalWarshipFactorB()) : 0.0f);
}

bool CAIBlockadePlan::IsTargetClear() const {
  bool wornOut = false;
  UnitStack().ForEachUnit([&](CUnit* unit) {
    // A single unit with losses of 0.8 or more ends the blockade, however fresh the others are.
    // This is tested before the target, so it holds even while the coast is still worth
    // blockading.
    if (unit->GetAttritionLosses() >= 0.8f) wornOut = true;
  });
  if (wornOut) return true;
  const CProvince* target = GetTargetProvince();
  return !target || BlockadeValue(*target) < 0.1f;
}

// --- break blockade -----------------------------------------------------------------------------

std::unique_ptr<CAIMilitaryPlan> CAIBreakBlockadePlan::CreateLike(CAIAgent* owner) const {
  return std::make_unique<CAIBreakBlockadePlan>(owner);
}

f32 CAIBreakBlockadePlan::PortValue(const CProvince& sea) const {
  const CCountry* country = GetCountry();
  if (!country) return 0.0f;
  return SumOverPorts(sea, [&](const CProvince& land) {
    // Control alone decides here, so a port that we occupy counts as one to be freed.
    if (land.controller != country) return 0.0f;
    return GetTotalIncome(land) + UnitsIn(land, *country, false);
  });
}

void CAIBreakBlockadePlan::EvaluateTarget(CProvince* province, CTerritory* /*front*/) {
  EvaluatePriority();
  SetTargetProvince(province);
  const f32 value = province && province->IsSeaNextToLand() ? PortValue(*province) : 0.0f;
  // The base of 25 against the blockade's 15 puts relief first at equal worth: a value of 3 gives
  // 28 here and 18 there.
  SetPriority(value >= 0.1f ? value + 25.0f : -1.0f);
}

}  // namespace qz
