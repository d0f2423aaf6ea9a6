/*
 * Decides where a country builds an improvement and turns the paid claim into a build request. The
 * shared base class owns the sequence, and the concrete plans supply the technology test,
 * candidates, score, price and request. EvaluatePriority stores the chosen province, Start prices
 * that province and claims the sum, and each payment runs StartBuilding, which waits until the sum
 * is complete. The evaluation therefore has to come before Start. Bailiff, city rights, courthouse
 * and fortress share ImprovementScore, while barrack and shipyard rank by the size of a land or
 * sea territory.
 */
#include "ai/plans/AIImprovementPlans.h"

#include <cmath>

#include "ai/economy/KingEconomy.h"
#include "ai/king/AIKing.h"
#include "country/object/Country.h"
#include "country/province/ProvinceEconomy.h"
#include "country/province/Territory.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

// Payments add up in floating point, so a tiny shortfall counts as paid: with 50 requested, a
// reserve of 49.9995 is enough.
constexpr f32 kMoneyReceivedSlack = 0.001f;
// These numbers go unchanged into CanBuildImprovement and RequestBuildImprovement, so a changed
// value would order another building. The fortress has none because it uses the fortress calls of
// the country.
constexpr u32 kShipyard = 0;
constexpr u32 kBarrack = 1;
constexpr u32 kBailiff = 2;
constexpr u32 kCityRights = 3;
constexpr u32 kCourthouse = 4;

// The cast is valid only after IsKing; a null owner or another kind of agent gives null, and Start
// then makes no claim.
CAIKing* ImprovementKing(CAIAgent* owner) { return owner && owner->IsKing() ? static_cast<CAIKing*>(owner) : nullptr; }

// One land neighbour owned by another country is enough. Sea provinces and land without an owner
// do not count, and the id is tested before the lookup.
bool HasForeignLandBorder(const CCountry& country, const CProvince& province) {
  const CProvinceNeighbours& next = province.Neighbours();
  for (int i = 0; i < next.GetLandCount(); ++i) {
    const u32 id = next.At(i).provinceId;
    if (!IsMapProvince(id)) continue;
    const CProvince& other = GetProvince(id);
    if (other.IsLand() && other.owner && other.owner != &country) return true;
  }
  return false;
}

// Links count as much as provinces: 4 provinces with 3 neighbouring territories give 7. No
// territory gives 0.
f64 TerritorySize(const CTerritory* territory) {
  return territory ? static_cast<f64>(territory->provinces.size() + territory->neighbours.size()) : 0.0;
}

// A limit of 9 counts as few, 10 does not. Both the barrack and the shipyard score lose 5 points
// for it.
bool FewRecruits(const CCountry& country, const CProvince& province) {
  return country.GetProvinceRecruitLimit(province.provinceId) < 10;
}

// The sea a coastal province's harbour opens on.
const CTerritory* HarbourSea(const CProvince& province) {
  return IsMapProvince(province.portSeaZone) ? GetProvince(province.portSeaZone).territory : nullptr;
}

}  // namespace

// The loop runs on after it has found a city, because a capital later in the list still takes
// precedence. A colony does not count as a city here, and null comes back only for a territory
// without provinces.
CProvince* MainProvinceOf(const CTerritory& territory) {
  CProvince* withCity = nullptr;
  for (CProvince* province : territory.provinces) {
    if (province->IsCapital()) return province;
    if (!withCity && province->city && !province->city->IsColony()) withCity = province;
  }
  if (withCity) return withCity;
  return territory.provinces.empty() ? nullptr : territory.provinces.front();
}

// Example: income 4, a centre of trade, a foreign border, revolt risk 2 and fort level 1. Sign -1
// gives 4 + 5 - 5 - 6 + 10 = 8, sign 1 gives 20 because the risk now adds 6, and sign 0 gives 24
// because the border adds 5 and the risk drops out. The lower the fort, the higher the score.
f64 ImprovementScore(const CCountry& country, const CProvince& province, int revoltSign) {
  f64 score = GetTotalIncome(province);
  if (province.HasCentreOfTrade()) score += 5.0;
  if (HasForeignLandBorder(country, province)) score += revoltSign == 0 ? 5.0 : -5.0;
  if (province.HasBarrack() || province.HasShipyard()) score += 10.0;
  score += 3.0 * revoltSign * province.GetRevoltRisk();
  score += 2.0 * (6 - province.GetFortLevel());
  return score;
}

// --- the shared life ------------------------------------------------------------------------

void CAIImprovementPlan::Candidates(const CCountry& country, std::vector<CProvince*>& out) const {
  for (u32 id : ProvinceIds(country.ownedProvinces)) {
    if (IsMapProvince(id)) out.push_back(&qz::GetProvince(id));
  }
}

// Stores nothing, so it can be asked at any time. EvaluatePriority uses it for the first choice
// and StartBuilding for a replacement; without a country or province records it gives null.
CProvince* CAIImprovementPlan::ChooseProvince() const {
  const CCountry* country = GetCountry();
  if (!country || !ProvinceTable().HasRecords()) return nullptr;
  std::vector<CProvince*> candidates;
  Candidates(*country, candidates);
  CProvince* best = nullptr;
  // Scores can be negative, so the first eligible province is accepted through the test on best
  // and not by beating this 0. Ineligibility is told by the return value of Score, not by a low
  // score.
  f64 bestScore = 0.0;
  for (CProvince* province : candidates) {
    f64 score = 0.0;
    if (!province || !Score(*country, *province, score)) continue;
    // Ties keep the province met first.
    if (!best || score > bestScore) {
      best = province;
      bestScore = score;
    }
  }
  return best;
}

void CAIImprovementPlan::EvaluatePriority() {
  CAIPlan::EvaluatePriority();
  const CCountry* country = GetCountry();
  CProvince* chosen = country && HasTechnology(*country) ? ChooseProvince() : nullptr;
  // Religion is tested on the winner alone, after the choice, and no runner-up is tried. The
  // country pointer is valid here because a chosen province implies a country.
  const bool faithful = !chosen || !NeedsStateReligion() ||
                        chosen->GetReligion() == static_cast<int>(country->religion.stateReligion);
  if (!chosen || !faithful) {
    SetPriority(-1.0f);
    return;
  }
  // Start prices this province, so it must be set before the plan starts.
  province_ = chosen;
  SetPriority(10.0f);
}

void CAIImprovementPlan::Start() {
  CAIPlan::Start();
  const CCountry* country = GetCountry();
  const f32 price = country && province_ ? Price(*country, *province_) : 0.0f;
  // A price that is not finite must stay out of the sum: with NaN the money test in StartBuilding
  // would be false and the plan would build unpaid.
  requested_ += std::isfinite(price) && price > 0.0f ? price : 0.0f;
  if (CAIKing* king = ImprovementKing(GetOwner())) king->RequestMoney(*this, requested_);
}

void CAIImprovementPlan::AddMoneyReserve(f32 amount) {
  // The base call comes first so that StartBuilding sees the amount just added.
  CAIPlan::AddMoneyReserve(amount);
  StartBuilding();
}

void CAIImprovementPlan::StartBuilding() {
  // A part payment ends here and the next one tries again; done_ keeps later money from ordering a
  // second improvement.
  if (!IsStarted() || done_ != 0 || GetMoneyReserve() < requested_ - kMoneyReceivedSlack) return;
  CCountry* country = GetCountry();
  if (!country) return;
  // Time passes between the claim and the last payment, so the province is tested again before the
  // request.
  if (!province_ || !CanBuildAt(*country, province_->provinceId)) province_ = ChooseProvince();
  // Set before the cancel or the request, so that a call coming back into this method during
  // either finds the work already done.
  done_ = 1;
  if (!province_) {
    Cancel();
    return;
  }
  RequestAt(*country, province_->provinceId);
  ++KingEconomyCounts().improvementsRequested;
  Finish();
}

// --- the six -----------------------------------------------------------------------------------

bool CAIBuildBailiffPlan::HasTechnology(const CCountry& c) const { return c.technology && c.technology->HasInfraLevel(1); }
bool CAIBuildBailiffPlan::Score(const CCountry& c, const CProvince& p, f64& score) const {
  if (!c.CanBuildImprovement(p.provinceId, kBailiff)) return false;
  // The sign -1 counts unrest against the province: a revolt risk of 4 costs 12 points.
  score = ImprovementScore(c, p, -1);
  return true;
}
f32 CAIBuildBailiffPlan::Price(const CCountry& c, const CProvince& /*p*/) const { return static_cast<f32>(c.GetPrice50()); }
bool CAIBuildBailiffPlan::CanBuildAt(const CCountry& c, u32 id) const { return c.CanBuildImprovement(id, kBailiff); }
void CAIBuildBailiffPlan::RequestAt(CCountry& c, u32 id) const { c.RequestBuildImprovement(id, kBailiff); }

bool CAIBuildCityRightsPlan::HasTechnology(const CCountry& c) const {
  return c.technology && c.technology->HasInfraLevel(5);
}
bool CAIBuildCityRightsPlan::Score(const CCountry& c, const CProvince& p, f64& score) const {
  if (!c.CanBuildImprovement(p.provinceId, kCityRights)) return false;
  // Ranks exactly as the bailiff plan does; the two differ in which provinces are eligible and in
  // the religion test.
  score = ImprovementScore(c, p, -1);
  return true;
}
f32 CAIBuildCityRightsPlan::Price(const CCountry& c, const CProvince& /*p*/) const {
  return static_cast<f32>(c.GetPrice50());
}
bool CAIBuildCityRightsPlan::CanBuildAt(const CCountry& c, u32 id) const { return c.CanBuildImprovement(id, kCityRights); }
void CAIBuildCityRightsPlan::RequestAt(CCountry& c, u32 id) const { c.RequestBuildImprovement(id, kCityRights); }

bool CAIBuildCourthousePlan::HasTechnology(const CCountry& c) const {
  return c.technology && c.technology->HasInfraLevel(3);
}
bool CAIBuildCourthousePlan::Score(const CCountry& c, const CProvince& p, f64& score) const {
  if (!c.CanBuildImprovement(p.provinceId, kCourthouse)) return false;
  // With the sign 1 unrest attracts: a revolt risk of 4 adds 12 points. A foreign border still
  // costs 5.
  score = ImprovementScore(c, p, 1);
  return true;
}
f32 CAIBuildCourthousePlan::Price(const CCountry& c, const CProvince& /*p*/) const {
  return static_cast<f32>(c.GetPrice100());
}
bool CAIBuildCourthousePlan::CanBuildAt(const CCountry& c, u32 id) const { return c.CanBuildImprovement(id, kCourthouse); }
void CAIBuildCourthousePlan::RequestAt(CCountry& c, u32 id) const { c.RequestBuildImprovement(id, kCourthouse); }

void CAIBuildFortressPlan::Candidates(const CCountry& c, std::vector<CProvince*>& out) const {
  for (const CTerritory* territory : c.territories) {
    if (territory) out.insert(out.end(), territory->provinces.begin(), territory->provinces.end());
  }
}
bool CAIBuildFortressPlan::Score(const CCountry& c, const CProvince& p, f64& score) const {
  if (!c.CanExpandFortress(p.provinceId)) return false;
  // Revolt risk has no weight here, and weaker forts come first: level 2 adds 8 points, level 3
  // adds 6.
  score = ImprovementScore(c, p, 0);
  return true;
}
// The one price of the six that depends on the province.
f32 CAIBuildFortressPlan::Price(const CCountry& c, const CProvince& p) const {
  return static_cast<f32>(c.GetFortressCost(p.provinceId));
}
bool CAIBuildFortressPlan::CanBuildAt(const CCountry& c, u32 id) const { return c.CanExpandFortress(id); }
void CAIBuildFortressPlan::RequestAt(CCountry& c, u32 id) const { c.RequestExpandFortress(id); }

void CAIBuildBarrackPlan::Candidates(const CCountry& c, std::vector<CProvince*>& out) const {
  for (const CTerritory* territory : c.territories) {
    // At most one candidate per territory; an empty territory has no main province and is left
    // out.
    if (CProvince* main = territory ? MainProvinceOf(*territory) : nullptr) out.push_back(main);
  }
}
bool CAIBuildBarrackPlan::HasTechnology(const CCountry& c) const { return c.technology && c.technology->HasLandLevel(31); }
bool CAIBuildBarrackPlan::Score(const CCountry& c, const CProvince& p, f64& score) const {
  if (!c.CanBuildImprovement(p.provinceId, kBarrack)) return false;
  // Income, unrest and forts play no part. A territory of size 8 that holds the capital but has
  // few recruits scores 8 + 10 - 5 = 13.
  score = TerritorySize(p.territory);
  if (p.territory && p.territory->HoldsOwnerCapital()) score += 10.0;
  if (FewRecruits(c, p)) score -= 5.0;
  return true;
}
f32 CAIBuildBarrackPlan::Price(const CCountry& c, const CProvince& /*p*/) const { return static_cast<f32>(c.GetPrice250()); }
bool CAIBuildBarrackPlan::CanBuildAt(const CCountry& c, u32 id) const { return c.CanBuildImprovement(id, kBarrack); }
void CAIBuildBarrackPlan::RequestAt(CCountry& c, u32 id) const { c.RequestBuildImprovement(id, kBarrack); }

// Each land territory's coast on each sea it touches: its first coastal
// province whose harbour opens on that sea.
void CAIBuildShipyardPlan::Candidates(const CCountry& c, std::vector<CProvince*>& out) const {
  for (const CTerritory* territory : c.territories) {
    if (!territory) continue;
    for (const CTerritory::Link& link : territory->neighbours) {
      if (!link.territory || link.territory->kind != CTerritory::kSea) continue;
      for (CProvince* province : territory->provinces) {
        if (province->IsCoastal() && HarbourSea(*province) == link.territory) {
          out.push_back(province);
          // One harbour per sea is enough for this territory. A territory on two seas can still
          // yield two candidates, one for each link.
          break;
        }
      }
    }
  }
}
bool CAIBuildShipyardPlan::HasTechnology(const CCountry& c) const {
  return c.technology && c.technology->HasNavalLevel(16);
}
bool CAIBuildShipyardPlan::Score(const CCountry& c, const CProvince& p, f64& score) const {
  if (!c.CanBuildImprovement(p.provinceId, kShipyard)) return false;
  const CTerritory* sea = HarbourSea(p);
  // The sea is measured, not the land behind the harbour: 12 sea provinces with 5 links give 17. A
  // missing sea gives 0.
  score = TerritorySize(sea);
  const CProvince* capital = c.GetCapitalProvince();
  // The bonus belongs to the sea that touches the capital's territory, so harbours of other
  // territories on that sea get it too.
  if (sea && capital && capital->territory && sea->FindLink(capital->territory)) score += 10.0;
  if (FewRecruits(c, p)) score -= 5.0;
  return true;
}
f32 CAIBuildShipyardPlan::Price(const CCountry& c, const CProvince& /*p*/) const {
  return static_cast<f32>(c.GetPrice1000());
}
bool CAIBuildShipyardPlan::CanBuildAt(const CCountry& c, u32 id) const { return c.CanBuildImprovement(id, kShipyard); }
void CAIBuildShipyardPlan::RequestAt(CCountry& c, u32 id) const { c.RequestBuildImprovement(id, kShipyard); }

}  // namespace qz
