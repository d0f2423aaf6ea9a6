/*
 * Runs the fleets of one sea and proposes naval plans for them. SetUp registers the plan templates
 * and starts the front; the chosen rally province is where ReceiveUnit gathers fleets and from
 * which it offers them to plans. Blockades and naval attacks are proposed together, again when a
 * blockade or its breaking ends, while notices about the country's own ports start or cancel the
 * breaking of a blockade.
 */
#include "ai/military/AIAdmiral.h"

#include <algorithm>

#include "ai/agents/AIChannels.h"
#include "ai/king/AIKing.h"
#include "ai/military/AIMilitaryPlan.h"
#include "country/object/Country.h"
#include "country/province/ProvinceEconomy.h"
#include "country/province/Territory.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Plan type numbers, as OnPlanEnded receives them and RunningPlanFor is asked for them. The kinds
// given to ConsiderProvince are a separate numbering, so the two must not be mixed.
constexpr int kAdmiralBreakBlockadeType = 14;
constexpr int kAdmiralBlockadeType = 15;
// The f32 values nearest 1/30 and 1/60.
constexpr f32 kAdmiralEnemyShipWeight = 0.033333335f;
constexpr f32 kAdmiralOtherShipWeight = 0.016666668f;
// A fleet this weak waits in the rally province rather than join a plan.
constexpr f32 kAdmiralLeastFleet = 0.1f;

// A port of the country's on the sea: a harbour it controls whose sea zone
// lies in that sea.
bool AdmiralOpensOnto(const CProvince& province, const CTerritory& sea, const CCountry* country) {
  // The sea zone's id is checked before the table lookup. The match is by territory, so a harbour
  // on any zone of this sea qualifies.
  if (!province.port || province.controller != country || !IsMapProvince(province.portSeaZone)) return false;
  return GetProvince(province.portSeaZone).territory == &sea;
}

}  // namespace

void CAIAdmiral::SetUp(CTerritory& sea) {
  CAIKing& king = King();
  for (const int kind : {kBreakBlockade, kBlockade, kNavalAttack}) {
    // release() ends the smart pointer's ownership, so nothing in this function frees the template
    // afterwards.
    SetTemplate(kind, CAIMilitaryPlan::Make(kind, &king).release());
  }
  StartFront(sea);
  SubscribeAlso({ai_channel::kUnitMoved + 1, ai_channel::kBlockade});
}

bool CAIAdmiral::ReceiveUnit(CUnit& fleet) {
  CProvince* rally = GetRallyProvince();
  if (!rally) {
    RejectUnit(fleet);
    return false;
  }
  // The strength must exceed the threshold: a fleet of exactly 0.1 in the rally province goes on
  // to the move order below instead of being offered.
  if (fleet.GetLocation() == rally->provinceId && fleet.GetStrengthF() > kAdmiralLeastFleet) {
    if (OfferUnit(fleet)) return true;
    RejectUnit(fleet);
    return false;
  }
  const int moved = MoveUnitByKind(fleet, rally->provinceId);
  // Results 2 and 3 count as a failed order and the fleet is refused; with any other result it is
  // kept.
  if (moved == 2 || moved == 3) {
    RejectUnit(fleet);
    return false;
  }
  AcceptUnit(fleet);
  return true;
}

void CAIAdmiral::ChooseRallyProvince() {
  const CTerritory* sea = GetFront();
  const CCountry* country = GetCountry();
  CProvince* best = nullptr;
  f32 bestScore = 0.0f;
  if (sea && country) {
    for (const CTerritory* land : OrderedNeighbours(*sea)) {
      if (land->kind != CTerritory::kLand || land->provinces.empty() || land->GetOwner() != country) continue;
      for (CProvince* province : land->provinces) {
        if (!province || !AdmiralOpensOnto(*province, *sea, country)) continue;
        f32 score = GetTotalIncome(*province) + 2.0f * static_cast<f32>(province->GetFortLevel());
        if (province->HasForeignLandBorder()) score -= 10.0f;
        if (province->HasShipyard()) score += 10.0f;
        if (province->HasEnemyUnitOf(country->GetCountryId())) score -= 10.0f;
        // Testing for no best yet lets the first suitable port win even with a negative score, and
        // a tie keeps the earlier port. For example, income 12, fortress level 2, a foreign land
        // border and a shipyard give 12 + 4 - 10 + 10 = 16.
        if (!best || score > bestScore) {
          best = province;
          bestScore = score;
        }
      }
    }
  }
  // Without a suitable port this stores null, and ReceiveUnit then refuses every fleet.
  SetRallyProvince(best);
}

f32 CAIAdmiral::ProvinceValue(const CProvince& province) const {
  const CCountry* country = GetCountry();
  if (!country) return 0.0f;
  // Our own fleets and those of our war side do not count.
  const CUnitStrengths sums = province.SumUnitStrengths(country);
  // A count at war weighs twice a neutral one: 15 at war and 12 neutral give 0.5 + 0.2 = 0.7,
  // while 40 at war would give 1.33 and are capped.
  return std::min(1.0f, kAdmiralEnemyShipWeight * static_cast<f32>(sums.atWar) +
                            kAdmiralOtherShipWeight * static_cast<f32>(sums.neutral));
}

bool CAIAdmiral::ConsiderProvinceAttack(CProvince& province) {
  // Both kinds are considered before the results are joined; calling them inside the || would skip
  // the attack whenever a blockade was taken up.
  const bool blockade = ConsiderProvince(kBlockade, province);
  const bool attack = ConsiderProvince(kNavalAttack, province);
  return blockade || attack;
}

bool CAIAdmiral::ConsiderAttacks() {
  const CCountry* country = GetCountry();
  if (!country || !country->IsAtWar()) return false;
  const std::vector<CProvince*> provinces = FrontProvinces();
  const bool blockade = ConsiderProvinces(kBlockade, provinces);
  const bool attack = ConsiderProvinces(kNavalAttack, provinces);
  return blockade || attack;
}

void CAIAdmiral::OnPlanEnded(int planType, CProvince* province, bool /*succeeded*/) {
  if (planType != kAdmiralBlockadeType && planType != kAdmiralBreakBlockadeType) return;
  // The province of the ended blockade gets the first chance of a new one, before the round over
  // the whole sea. The test for war lies in ConsiderAttacks and does not cover this call.
  if (planType == kAdmiralBlockadeType && province) ConsiderProvince(kBlockade, *province);
  ConsiderAttacks();
}

void CAIAdmiral::OnUnitNotice(CUnit& fleet) {
  CProvince* rally = GetRallyProvince();
  if (fleet.GetAgent() == this && rally && fleet.GetLocation() != rally->provinceId) {
    MoveUnitByKind(fleet, rally->provinceId);
  }
  CAIMilitaryMinister::OnUnitNotice(fleet);
}

void CAIAdmiral::OnProvinceChanged(u32 provinceId, u32 value) {
  if (!IsStarted() || GetPlanLimit() == 0 || !IsMapProvince(provinceId)) return;
  const CProvince& port = GetProvince(provinceId);
  if (!port.owner || port.owner != GetCountry() || !IsMapProvince(port.portSeaZone)) return;
  // The notice names the port, but the plan's target is the sea zone off it, where the blockading
  // fleet lies.
  CProvince& sea = GetProvince(port.portSeaZone);
  if (value != 0) {
    ConsiderProvince(kBreakBlockade, sea);
    return;
  }
  if (CAIMilitaryPlan* plan = RunningPlanFor(sea, kAdmiralBreakBlockadeType)) plan->Cancel();
}

}  // namespace qz
