// May the country raise troops, build ships, expand a fortress or add a
// city building in a province now, and can it pay: the questions the
// windows and the computer players ask before a request. They change
// nothing and answer false or 0 for what they cannot use.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/keywords/StatementReader.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryPredicates.h"
#include "country/province/BuildQueries.h"
#include "country/province/ProvinceEconomy.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"

namespace qz {
namespace {

constexpr u32 kPaganReligion = 7;
constexpr f32 kBoostPrice = 200.0f;
constexpr i32 kMenPerShip = 5000;

bool IsNational(const CCountry& country, u32 provinceId) {
  for (const CListCell* cell = country.nationalProvinces.GetFirst(); cell; cell = cell->next) {
    if (!cell->removed && ListValueToInt(cell->value) == static_cast<i32>(provinceId)) return true;
  }
  return false;
}

bool HasBuilding(const CProvince& province, CityBuilding building) {
  return province.city && province.city->Has(building);
}

// Outside fantasy games: pagans and the three American nations build no
// fortresses, manufactories or city buildings.
bool BarredFromBuilding(const CCountry& country) {
  if (IsFantasyMode()) return false;
  const u32 id = country.GetCountryId();
  return country.religion.stateReligion == kPaganReligion || id == 65 || id == 66 || id == 44;
}

// A sum in whole units; a treasury or manpower a hostile packet drove past
// what an int holds counts as the nearest it can hold, and one that is no
// number as none.
i32 Whole(f64 value) {
  if (std::isnan(value)) return 0;
  return static_cast<i32>(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
}

i32 WholeTreasury(const CCountry& country) { return Whole(country.treasury); }

// What the raw availability of the arms is made of in one province: its
// recruit limit, its barrack, the country's manpower and the unit under
// construction there. Gathered once where one question asks of every arm.
struct CRecruitRoom {
  i32 limit = 0;
  bool barrack = false;
  i32 manpower = 0;
  i32 building = 0;
};

CRecruitRoom RecruitRoom(const CCountry& country, u32 provinceId) {
  CRecruitRoom room;
  room.limit = country.GetProvinceRecruitLimit(provinceId);
  room.barrack = IsMapProvince(provinceId) && HasBuilding(GetProvince(provinceId), CityBuilding::kBarrack);
  room.manpower = Whole(country.manpower);
  room.building = country.GetUnitUnderConstructionSize(provinceId);
  return room;
}

// The raw availability of an arm before its clamp at 0: units of 1,000 men
// (infantry, cavalry) or of 10 guns (artillery).
i32 InfantryUnits(const CRecruitRoom& room) {
  i32 a = room.limit / 1000;
  if (room.barrack) a *= 2;
  return std::min(a, room.manpower) - room.building / 1000;
}

i32 CavalryUnits(const CRecruitRoom& room) {
  const i32 a = (room.barrack ? 2 * room.limit : room.limit) / 1000;
  return std::min(a, room.manpower) - room.building / 1000;
}

i32 InfantryUnits(const CCountry& country, u32 provinceId) { return InfantryUnits(RecruitRoom(country, provinceId)); }
i32 CavalryUnits(const CCountry& country, u32 provinceId) { return CavalryUnits(RecruitRoom(country, provinceId)); }

i32 ShipUnits(const CCountry& country, u32 provinceId) {
  i32 capacity = country.GetProvinceRecruitLimit(provinceId);
  if (IsMapProvince(provinceId) && HasBuilding(GetProvince(provinceId), CityBuilding::kShipyard)) capacity *= 10;
  if (capacity > 0 && capacity < kMenPerShip) capacity = kMenPerShip;
  return (capacity - country.GetUnitUnderConstructionSize(provinceId)) / kMenPerShip;
}

// A unit's size: whole men and 100 a whole gun, 5,000 a whole ship.
i32 UnitSize(const CNamedObject* unit) {
  std::array<f32, 6> arms{};
  if (auto hook = GetCountryHooks().unitArmSizes) hook(unit, arms);
  auto whole = [&](u32 arm) { return static_cast<i32>(std::floor(arms[arm])); };
  return whole(kInfantry) + whole(kCavalry) + 100 * whole(kArtillery) +
         kMenPerShip * (whole(kWarships) + whole(kGalleys) + whole(kTransports));
}

// The province is the country's own, held and in peace, with a city.
bool HoldsCity(const CCountry& country, const CProvince& province) {
  return province.owner == &country && province.controller == &country && province.city;
}

}  // namespace

bool ProvinceHasCivilConstruction(u32 provinceId) {
  if (!IsMapProvince(provinceId)) return false;
  bool found = false;
  GetProvince(provinceId).constructions.Each([&](const CConstruction& order) {
    const i32 kind = order.GetKind();
    found = found || (kind != CConstruction::kArmy && kind != CConstruction::kNavy &&
                      kind != CConstruction::kInlandShipyard);
  });
  return found;
}

i32 CCountry::GetProvinceRecruitLimit(u32 provinceId) const {
  if (!IsMapProvince(provinceId)) return 0;
  const CProvince& province = GetProvince(provinceId);
  if (province.tradingPost || !province.city) return 0;
  i32 limit = static_cast<i32>(std::trunc(static_cast<f64>(GetTaxIncome(province)) * 1000.0));
  if (province.city->IsColony()) limit = 0;
  return IsNational(*this, provinceId) || IsFantasyMode() ? limit : limit / 2;
}

i32 CCountry::GetUnitUnderConstructionSize(u32 provinceId) const {
  if (!IsMapProvince(provinceId)) return 0;
  auto where = GetCountryHooks().unitProvince;
  i32 size = 0;
  unitsUnderConstruction.Each([&](const CNamedObject* unit) {
    if (where && where(unit) == provinceId) size = UnitSize(unit);
  });
  return size;
}

i32 CCountry::GetAvailableInfantry(u32 provinceId) const { return std::max(InfantryUnits(*this, provinceId), 0) * 1000; }
i32 CCountry::GetAvailableCavalry(u32 provinceId) const { return std::max(CavalryUnits(*this, provinceId), 0) * 1000; }
i32 CCountry::GetAvailableArtillery(u32 provinceId) const {
  if (!HasArtillery()) return 0;
  return std::max(CavalryUnits(*this, provinceId), 0) * 10;
}
i32 CCountry::GetAvailableShips(u32 provinceId) const { return std::max(ShipUnits(*this, provinceId), 0); }

bool CCountry::CanRecruitInfantry(u32 provinceId) const {
  return HasInfantry() && InfantryUnits(*this, provinceId) * 1000 >= 1 && WholeTreasury(*this) >= GetInfantryCost();
}
bool CCountry::CanRecruitCavalry(u32 provinceId) const {
  return HasCavalry() && CavalryUnits(*this, provinceId) * 1000 >= 1 && WholeTreasury(*this) >= GetCavalryCost();
}
bool CCountry::CanRecruitArtillery(u32 provinceId) const {
  return HasArtillery() && CavalryUnits(*this, provinceId) * 10 >= 1 && WholeTreasury(*this) >= GetArtilleryCost();
}

namespace {

// Ships are built only at a city's port: a city inland has none.
bool CanBuildShip(const CCountry& country, u32 provinceId, bool hasArm, i32 price) {
  if (!hasArm || !IsMapProvince(provinceId)) return false;
  const CProvince& province = GetProvince(provinceId);
  if (!province.city || !province.port) return false;
  return ShipUnits(country, provinceId) >= 1 && WholeTreasury(country) >= price;
}

}  // namespace

bool CCountry::CanBuildWarship(u32 provinceId) const {
  return CanBuildShip(*this, provinceId, HasWarships(), GetWarshipCost());
}
bool CCountry::CanBuildGalley(u32 provinceId) const { return CanBuildShip(*this, provinceId, HasGalleys(), GetGalleyCost()); }
bool CCountry::CanBuildTransport(u32 provinceId) const {
  return CanBuildShip(*this, provinceId, HasTransports(), GetTransportCost());
}

bool CCountry::CanAffordArmy(i32 infantry, i32 cavalry, i32 artillery) const {
  if (infantry < 0 || cavalry < 0 || artillery < 0) return false;
  const i64 cost = static_cast<i64>(GetInfantryCost()) * (infantry / 1000) +
                   static_cast<i64>(GetCavalryCost()) * (cavalry / 1000) +
                   static_cast<i64>(GetArtilleryCost()) * (artillery / 10);
  return static_cast<f32>(cost) <= treasury;
}

bool CCountry::CanAffordFleet(u32 warships, u32 galleys, u32 transports) const {
  const i64 cost = static_cast<i64>(GetWarshipCost()) * warships + static_cast<i64>(GetGalleyCost()) * galleys +
                   static_cast<i64>(GetTransportCost()) * transports;
  return static_cast<f32>(cost) <= treasury;
}

bool CCountry::CanRecruitArmy(u32 provinceId, i32 infantry, i32 cavalry, i32 artillery) const {
  if (!IsMapProvince(provinceId) || infantry < 0 || cavalry < 0 || artillery < 0) return false;
  const CProvince& province = GetProvince(provinceId);
  if (province.owner != this || !province.city || province.IsBesieged() || province.controller != this) return false;
  // The computer players ask this of every province they might hand out:
  // what the arms' availabilities share is gathered once.
  const CRecruitRoom room = RecruitRoom(*this, provinceId);
  const i32 availableInfantry = std::max(InfantryUnits(room), 0) * 1000;
  const i32 availableCavalry = std::max(CavalryUnits(room), 0) * 1000;
  const auto availableArtillery = [&] { return HasArtillery() ? std::max(CavalryUnits(room), 0) * 10 : 0; };
  const i32 money = WholeTreasury(*this);
  const bool some = (HasInfantry() && availableInfantry > 0 && money >= GetInfantryCost()) ||
                    (HasCavalry() && availableCavalry > 0 && money >= GetCavalryCost()) ||
                    (HasArtillery() && availableArtillery() > 0 && money >= GetArtilleryCost());
  if (!some || !CanAffordArmy(infantry, cavalry, artillery)) return false;
  if (infantry > availableInfantry || cavalry > availableCavalry || artillery > availableArtillery()) return false;
  return room.building <= 0;
}

bool CCountry::CanBuildFleet(u32 provinceId, i32 warships, i32 galleys, i32 transports) const {
  if (!IsMapProvince(provinceId) || warships < 0 || galleys < 0 || transports < 0) return false;
  const CProvince& province = GetProvince(provinceId);
  if (province.IsBesieged() || !province.city || province.owner != this || province.controller != this) return false;
  const bool some = CanBuildShip(*this, provinceId, HasWarships(), GetWarshipCost()) ||
                    CanBuildShip(*this, provinceId, HasGalleys(), GetGalleyCost()) ||
                    CanBuildShip(*this, provinceId, HasTransports(), GetTransportCost());
  if (!some || GetUnitUnderConstructionSize(provinceId) > 0) return false;
  const i32 ships = GetAvailableShips(provinceId);
  if (warships > ships || galleys > ships || transports > ships) return false;
  return CanAffordFleet(static_cast<u32>(warships), static_cast<u32>(galleys), static_cast<u32>(transports));
}

u32 CCountry::GetMaxFortressLevel() const {
  const i32 land = GetLandLevel();
  if (land >= 43) return 6;
  if (land >= 29) return 5;
  if (land >= 20) return 4;
  if (land >= 12) return 3;
  return 2;
}

bool CCountry::CanExpandFortress(u32 provinceId) const {
  if (!IsMapProvince(provinceId)) return false;
  const CProvince& province = GetProvince(provinceId);
  if (!HoldsCity(*this, province) || province.IsBesieged()) return false;
  if (province.city->IsColony() || province.city->fortress.increase == 1) return false;
  if (GetFortressCost(provinceId) > treasury) return false;
  if (ProvinceHasCivilConstruction(provinceId) || BarredFromBuilding(*this)) return false;
  return static_cast<u32>(std::trunc(province.city->fortress.GetLevel())) < GetMaxFortressLevel();
}

namespace {

struct ImprovementRule {
  u32 track;
  i32 level;
  f64 basePrice;
  CityBuilding building;
};
constexpr std::array<ImprovementRule, 5> kImprovementRules{{
    {kNavalTech, 16, 1000.0, CityBuilding::kShipyard},
    {kLandTech, 31, 250.0, CityBuilding::kBarrack},
    {kInfraTech, 1, 50.0, CityBuilding::kBailiff},
    {kInfraTech, 5, 50.0, CityBuilding::kCityRights},
    {kInfraTech, 3, 100.0, CityBuilding::kCourthouse},
}};

}  // namespace

bool CCountry::CanBuildImprovement(u32 provinceId, u32 kind) const {
  if (!IsMapProvince(provinceId) || kind >= kImprovementRules.size()) return false;
  const CProvince& province = GetProvince(provinceId);
  if (!HoldsCity(*this, province) || province.city->IsColony() || province.IsBesieged()) return false;
  if (BarredFromBuilding(*this) || ProvinceHasCivilConstruction(provinceId)) return false;
  const ImprovementRule& rule = kImprovementRules[kind];
  if (!technology || technology->GetLevel(rule.track) < rule.level) return false;
  const f64 price = std::trunc(rule.basePrice * (1.0 + GetPriceFactor()));
  if (price > treasury || province.city->Has(rule.building)) return false;
  switch (kind) {
    case 0: return province.port != nullptr && GetTaxIncome(province) >= 6.0f;
    case 1: return IsNational(*this, provinceId) || IsFantasyMode();
    case 4: return province.city->Has(CityBuilding::kBailiff);
    default: return true;
  }
}

namespace {

bool CanBoostTrack(const CCountry& country, const CTechnology& track) {
  return track.CanBoost() && country.treasury >= kBoostPrice;
}

}  // namespace

bool CCountry::CanBoostTradeEfficiency() const { return technology && CanBoostTrack(*this, technology->Track(kTradeTech)); }
bool CCountry::CanBoostProductionEfficiency() const {
  return technology && CanBoostTrack(*this, technology->Track(kInfraTech));
}
bool CCountry::CanBoostStability() const { return technology && CanBoostTrack(*this, technology->Stability()); }
bool CCountry::CanBoostLandTech() const { return technology && CanBoostTrack(*this, technology->Track(kLandTech)); }
bool CCountry::CanBoostNavalTech() const { return technology && CanBoostTrack(*this, technology->Track(kNavalTech)); }

}  // namespace qz
