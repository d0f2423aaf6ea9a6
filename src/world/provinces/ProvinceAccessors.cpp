// The province record's questions: settlement, religion, units, borders,
// positions and the imperial status.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/base/Diagnostics.h"
#include "world/map/FixedIds.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldMap.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

const ProvinceServices& WorldServices() { return GetProvinceServices(); }



bool AtWar(const CCountry* country, u32 otherId) {
  return country && WorldServices().isAtWarWith && WorldServices().isAtWarWith(country, otherId);
}

const CCountry* OwnerOf(const CUnit* unit) {
  return WorldServices().unitOwner ? WorldServices().unitOwner(unit) : nullptr;
}

bool Inactive(const CUnit* unit) { return WorldServices().unitInactive && WorldServices().unitInactive(unit); }

bool Within(u32 id, u32 first, u32 last) { return id >= first && id <= last; }

bool AlwaysImperial(u32 id) {
  return id == 302 || Within(id, 304, 306) || Within(id, 310, 315) || Within(id, 327, 336) ||
         Within(id, 343, 351) || id == 369 || Within(id, 371, 375) || id == 387 || id == 388;
}

}  // namespace

CSettlement* CProvince::GetSettlement() const {
  if (city) return city;
  return tradingPost;
}

void CProvince::SetCity(CCity* newCity) {
  const ProvinceServices& services = WorldServices();
  if (tradingPost) {
    const float level = services.tradingPostLevel ? services.tradingPostLevel(tradingPost) : 0.0f;
    if (newCity && services.citySetPopulation) {
      const float population = services.cityPopulation ? services.cityPopulation(newCity) : 0.0f;
      services.citySetPopulation(newCity, population + 10.0f * level);
    }
    if (services.deleteTradingPost) services.deleteTradingPost(tradingPost);
    tradingPost = nullptr;
  }
  city = newCity;
}

void CProvince::SetPort(CCityPortSprite* newPort) {
  port = newPort;
  if (port && WorldServices().placePort) WorldServices().placePort(port, portSeaZone, portPos);
}

int CProvince::GetReligion() const {
  const auto flag = [](int n) { return WorldServices().eventFlag && WorldServices().eventFlag(n); };
  if (religion == kProtestant) return flag(1) ? kProtestant : kCatholic;
  if (religion == kReformed) return flag(2) ? kReformed : kCatholic;
  return religion;
}

bool CProvince::CityHas(CityBuilding building) const {
  return city && WorldServices().cityHas && WorldServices().cityHas(city, building);
}

bool CProvince::HasShipyard() const { return CityHas(CityBuilding::kShipyard); }
bool CProvince::HasBarrack() const { return CityHas(CityBuilding::kBarrack); }
bool CProvince::HasBailiff() const { return CityHas(CityBuilding::kBailiff); }
bool CProvince::HasCityRights() const { return CityHas(CityBuilding::kCityRights); }
bool CProvince::HasCourthouse() const { return CityHas(CityBuilding::kCourthouse); }

bool CProvince::IsCapital() const {
  return city && WorldServices().cityIsCapital && WorldServices().cityIsCapital(city);
}

int CProvince::GetFortLevel() const {
  if (!city || !WorldServices().cityFortLevel) return 0;
  const float level = WorldServices().cityFortLevel(city);
  return std::isfinite(level) ? static_cast<int>(std::clamp(level, -1e9f, 1e9f)) : 0;
}

int CProvince::GetTolerancePercent() const {
  return static_cast<int>(std::clamp<i64>(i64{tolerance} * 10, INT_MIN, INT_MAX));
}

bool CProvince::HasCombats() const { return combats && !combats->IsEmpty(); }

bool CProvince::HasUnits() const { return !units->IsEmpty(); }

const CProvinceNeighbours& CProvince::Neighbours() const { return ProvinceNeighbours(provinceId); }
int CProvince::GetNeighbourCount() const { return Neighbours().GetCount(); }
int CProvince::GetLandNeighbourCount() const { return Neighbours().GetLandCount(); }
bool CProvince::IsCoastal() const { return Neighbours().IsCoastal(); }
bool CProvince::IsSeaNextToLand() const { return Neighbours().IsSeaNextToLand(); }
bool CProvince::HasBorderKind1() const { return Neighbours().HasBorderKind1(); }
bool CProvince::IsNeighbour(u32 id) const { return Neighbours().IsNeighbour(id); }

CMapRect CProvince::GetBounds() const { return GetProvinceBounds(provinceId); }

CMapPoint CProvince::GetCentre() const { return GetProvinceCentre(static_cast<i32>(provinceId)); }

bool CProvince::HasForeignLandBorder() const {
  const CProvinceNeighbours& list = Neighbours();
  for (int i = 0; i < list.GetLandCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (id >= kProvinceCount) continue;
    const CProvince& other = GetProvince(id);
    if (other.IsLand() && other.owner != owner) return true;
  }
  return false;
}

bool CProvince::HasEnemyUnitOf(u32 countryId) const {
  // Asked of every province a path search weighs: the walk stops at the
  // first enemy.
  for (const CListCell* cell = units->GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const auto* unit = static_cast<const CUnit*>(cell->value);
    if (!Inactive(unit) && AtWar(OwnerOf(unit), countryId)) return true;
  }
  return false;
}

bool CProvince::HasHostileFortress(u32 countryId) const {
  return controller && city && GetFortLevel() >= 1 && AtWar(controller, countryId);
}

CUnitStrengths CProvince::SumUnitStrengths(const CCountry* country) const {
  CUnitStrengths sums;
  const ProvinceServices& services = WorldServices();
  const u32 countryId = CountryIdOf(country);
  units->Each([&](CUnit* unit) {
    const i32 strength = services.unitStrength ? services.unitStrength(unit) : 0;
    const CCountry* unitOwner = OwnerOf(unit);
    if (AtWar(unitOwner, countryId)) {
      sums.atWar += strength;
    } else if (country && services.isOnSameSide && services.isOnSameSide(country, CountryIdOf(unitOwner))) {
      sums.sameSide += strength;
    } else {
      sums.neutral += strength;
    }
  });
  return sums;
}

const CLeader* CProvince::GetStrongestEnemyCommander(u32 countryId) const {
  const ProvinceServices& services = WorldServices();
  const CLeader* best = nullptr;
  int bestRank = INT_MAX;
  units->Each([&](CUnit* unit) {
    if (!AtWar(OwnerOf(unit), countryId) || !services.unitCommander) return;
    const CLeader* leader = services.unitCommander(unit);
    if (!leader) return;
    const int rank = services.leaderRank ? services.leaderRank(leader) : 0;
    if (best == nullptr || rank < bestRank) {
      best = leader;
      bestRank = rank;
    }
  });
  return best;
}

void CProvince::ValidatePositions() const {
  if (!IsLand()) return;
  const auto id = static_cast<int>(provinceId);
  const u32 underArmy = ProvinceAt(armyPos.x, armyPos.y);
  if (underArmy != provinceId) DebugTrace("armypos for (%d) is in wrong province.. it should not be in %d \n", id, static_cast<int>(underArmy));
  const u32 underCity = ProvinceAt(cityPos.x, cityPos.y);
  if (underCity != provinceId) DebugTrace("armypos for (%d) is in wrong province.. it should not be in %d \n", id, static_cast<int>(underCity));
  if (portSeaZone != 0) {
    const u32 underPort = ProvinceAt(portPos.x, portPos.y);
    if (underPort != portSeaZone) {
      DebugTrace("Port for (%d) is in wrong seazone... it should be in %d not %d \n", id, static_cast<int>(portSeaZone),
                 static_cast<int>(underPort));
    }
  }
  const u32 underManufactory = ProvinceAt(manufactoryPos.x, manufactoryPos.y);
  if (underManufactory != provinceId) {
    DebugTrace("manufacturypos for (%d) is in wrong province.. it should not be in %d \n", id, static_cast<int>(underManufactory));
  }
}

bool CProvince::IsImperialProvince() const {
  if (owner) {
    const u32 ownerId = CountryIdOf(owner);
    const int faith = WorldServices().stateReligion ? WorldServices().stateReligion(owner) : kPagan;
    if (ownerId == kFrance || faith < 0 || faith > kOrthodox) return false;
  }
  const u32 id = provinceId;
  if (AlwaysImperial(id)) return true;
  if (Within(id, 337, 340) || Within(id, 377, 380)) return CountryIdOf(owner) != kHolland;
  if (id == 389 || Within(id, 400, 405)) return !(WorldServices().eventFlag && WorldServices().eventFlag(4));
  return false;
}

}  // namespace qz
