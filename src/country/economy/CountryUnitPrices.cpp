// Unit prices, army and fleet totals, maintenance, build times, the fixed
// prices scaled by inflation, and which arms a country may field.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "country/economy/EconomyTables.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "world/map/WorldNames.h"

namespace qz {
namespace {

// Base price by cost class 0 (cannot build) to 4 (D), per cost-class slot.
constexpr std::array<std::array<i32, 5>, kCostClassSlots> kBasePrices = {{
    {0, 12, 8, 4, 2},     // infantry, per 1,000 men
    {0, 32, 24, 12, 8},   // cavalry, per 1,000 men
    {0, 60, 40, 20, 14},  // artillery, per 10 guns
    {0, 40, 30, 20, 15},  // warship
    {0, 10, 8, 6, 4},     // galley
    {0, 20, 16, 14, 11},  // transport
}};
// Fantasy mode builds everything at class C.
constexpr u32 kFantasyClass = 3;
// 1/240: a month's share of the upkeep.
constexpr f64 kMonthlyUpkeep = static_cast<f64>(0.0041666669f);
constexpr u32 kTurkey = 10;
constexpr u32 kVenice = 11;

struct CDestroyTradingPostBody {
  CEventBody head;
  u32 provinceId;
};
static_assert(sizeof(CDestroyTradingPostBody) == 24 && offsetof(CDestroyTradingPostBody, provinceId) == 20);

class CDestroyTradingPostEvent final : public CFixedBodyEvent {
 public:
  explicit CDestroyTradingPostEvent(u32 provinceId)
      : CFixedBodyEvent(CQZEVT_REQ_DESTROY_TPOST, kNativesHostId, sizeof(CDestroyTradingPostBody)) {
    Payload<CDestroyTradingPostBody>().provinceId = provinceId;
  }
};

bool IsHuman(u32 countryId) {
  const u32 type = GetControllerType(countryId);
  return type == kControllerLocalHuman || type == kControllerRemoteHuman;
}

bool IsMuslim(const CCountry& country) {
  const int faith = static_cast<int>(country.religion.stateReligion);
  return faith == kSunni || faith == kShiite;
}

CGameDate Months(i32 months) { return CGameDate(0, std::max(months, 0), 0); }

}  // namespace

i32 CCountry::GetHandicap() const {
  const CSettingsFile* settings = SettingsFile();
  if (!settings || !IsHuman(countryId_)) return 0;
  return static_cast<i32>(settings->Word(kWordDifficulty)) - 2;
}

namespace {

// sum = base + h × handicap weight + addition weight × addition.
i32 UnitPrice(const CCountry& country, u32 slot, i32 handicapWeight, i32 additionWeight, i32 addition) {
  const u32 costClass = IsFantasyMode() ? kFantasyClass : BuildingCostClass(country.GetCountryId(), slot);
  const i32 base = costClass < 5 ? kBasePrices[slot][costClass] : 0;
  const i32 sum = base + handicapWeight * country.GetHandicap() + additionWeight * addition;
  const f32 factor = static_cast<f32>(country.GetPriceFactor() + 1.0);
  const i32 price = static_cast<i32>(std::trunc(static_cast<f32>(sum) * factor));
  return std::max(price, 1);
}

}  // namespace

i32 CCountry::GetInfantryCost() const { return UnitPrice(*this, kClassInfantry, 1, 1, GetLandPriceAddition()); }
i32 CCountry::GetCavalryCost() const { return UnitPrice(*this, kClassCavalry, 2, 2, GetLandPriceAddition()); }
i32 CCountry::GetArtilleryCost() const { return UnitPrice(*this, kClassArtillery, 5, 3, GetLandPriceAddition()); }
i32 CCountry::GetWarshipCost() const { return UnitPrice(*this, kClassWarships, 5, 2, GetNavalPriceAddition()); }
i32 CCountry::GetGalleyCost() const { return UnitPrice(*this, kClassGalleys, 2, 2, GetNavalPriceAddition()); }
i32 CCountry::GetTransportCost() const { return UnitPrice(*this, kClassTransports, 4, 1, GetNavalPriceAddition()); }

f64 CCountry::GetArmyPrice(i32 infantry, i32 cavalry, i32 artillery) const {
  const auto whole = [](i32 price, i32 count) { return std::trunc(static_cast<f64>(price) * count); };
  return whole(GetInfantryCost(), infantry) * 0.001 + whole(GetCavalryCost(), cavalry) * 0.001 +
         whole(GetArtilleryCost(), artillery) * 0.1;
}

f64 CCountry::GetFleetPrice(i32 warships, i32 galleys, i32 transports) const {
  return static_cast<f64>(GetWarshipCost()) * warships + static_cast<f64>(GetGalleyCost()) * galleys +
         static_cast<f64>(GetTransportCost()) * transports;
}

// The count is the arm's count operation: units in service and the units
// still under construction alike are paid for.
f64 CCountry::Maintenance(i32 price, u32 arm, f64 scale) const {
  const bool land = arm == kInfantry || arm == kCavalry || arm == kArtillery;
  const f64 slider = land ? landMaintenance : navalMaintenance;
  const f64 war = IsAtWar() ? 1.5 : 1.0;
  const f64 count = ArmCountOperation(arm);
  const f64 upkeep = static_cast<f64>(price) * count * scale * war * slider * kMonthlyUpkeep;
  return major ? upkeep : upkeep * 0.1;
}

f64 CCountry::ArmCountOperation(u32 arm) const {
  switch (arm) {
    case kInfantry: return GetInfantryCount();
    case kCavalry: return GetCavalryCount();
    case kArtillery: return GetArtilleryCount();
    case kWarships: return GetWarshipCount();
    case kGalleys: return GetGalleyCount();
    case kTransports: return GetTransportCount();
    default: return 0.0;
  }
}

f64 CCountry::GetInfantryMaintenance() const { return Maintenance(GetInfantryCost(), kInfantry, 0.001); }
f64 CCountry::GetCavalryMaintenance() const { return Maintenance(GetCavalryCost(), kCavalry, 0.001); }
f64 CCountry::GetArtilleryMaintenance() const { return Maintenance(GetArtilleryCost(), kArtillery, 0.01); }
f64 CCountry::GetWarshipMaintenance() const { return Maintenance(GetWarshipCost(), kWarships, 1.0); }
f64 CCountry::GetGalleyMaintenance() const { return Maintenance(GetGalleyCost(), kGalleys, 1.0); }
f64 CCountry::GetTransportMaintenance() const { return Maintenance(GetTransportCost(), kTransports, 1.0); }

CGameDate CCountry::GetInfantryBuildTime() const { return Months(2); }
CGameDate CCountry::GetCavalryBuildTime() const {
  return Months(countryId_ == kTurkey || IsMuslim(*this) ? 2 : 3);
}
CGameDate CCountry::GetArtilleryBuildTime() const { return Months(4); }
CGameDate CCountry::GetWarshipBuildTime() const {
  CGameDate time;
  // A table whose addition would make the time negative builds at once.
  time.AddMonths(std::max(9 + GetNavalPriceAddition(), 0));
  return time;
}
CGameDate CCountry::GetGalleyBuildTime() const {
  return Months(countryId_ == kTurkey || countryId_ == kVenice || IsMuslim(*this) ? 4 : 5);
}
CGameDate CCountry::GetTransportBuildTime() const { return Months(6); }

i32 CCountry::ScaledPrice(f64 amount) const { return static_cast<i32>(std::trunc((GetPriceFactor() + 1.0) * amount)); }

// --- arms ---------------------------------------------------------------------------------

namespace {
bool HasClass(const CCountry& country, u32 slot) {
  return IsFantasyMode() || BuildingCostClass(country.GetCountryId(), slot) != 0;
}
}  // namespace

bool CCountry::HasInfantry() const { return HasClass(*this, kClassInfantry); }
bool CCountry::HasCavalry() const { return HasClass(*this, kClassCavalry); }
bool CCountry::HasArtillery() const { return technology->HasLandLevel3() && HasClass(*this, kClassArtillery); }
bool CCountry::HasWarships() const { return HasClass(*this, kClassWarships); }
bool CCountry::HasGalleys() const { return HasClass(*this, kClassGalleys); }
bool CCountry::HasTransports() const { return technology->HasNavalLevel1() && HasClass(*this, kClassTransports); }

void RequestDestroyTradingPost(u32 provinceId) {
  PostEventHostOrRemoteNow(std::make_unique<CDestroyTradingPostEvent>(provinceId));
}

}  // namespace qz
