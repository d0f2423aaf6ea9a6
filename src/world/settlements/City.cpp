#include "world/settlements/City.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "platform/pictures/Palette.h"
#include "platform/sprites/Sprite.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/SettlementEvents.h"

namespace qz {
namespace {

// Sprite library keys the city uses.
constexpr i32 kCultureMin = 11;
constexpr i32 kCultureMus = 17;
constexpr i32 kTypeArmy = 0;
constexpr i32 kTypeStability = 2;
constexpr i32 kTypeCity = 3;
constexpr i32 kTypeColony = 4;
constexpr i32 kTypePort = 7;
constexpr i32 kTypeShipyard = 8;
constexpr i32 kTypeFire = 9;
constexpr i32 kTypeManufactory = 14;
constexpr i32 kTypeBarrack = 17;
constexpr i32 kActionFort0 = 3;
constexpr i32 kActionFort1 = 4;
constexpr i32 kActionFort2 = 5;
constexpr i32 kActionBlockade = 11;
constexpr i32 kActionSiegeTower = 26;


// The manufactory icon's action key per manufactory code.
constexpr std::array<i32, manufactory::kCount> kManufactoryActions{kActionNone, 20, 21, 23, 22, 19};

const ProvinceServices& Services() { return GetProvinceServices(); }

// The native culture of a pagan colony by the province's type class.
i32 PaganCulture(int typeClass) {
  switch (typeClass) {
    case 0: case 1: return 12;
    case 2: case 9: return 15;
    case 3: return 16;
    case 4: return 17;
    case 5: case 8: return 13;
    case 6: case 7: return 14;
    default: return 16;
  }
}

i32 FortAction(f32 level) {
  const int f = static_cast<int>(level);
  if (f >= 1 && f <= 3) return kActionFort1;
  if (f >= 4 && f <= 6) return kActionFort2;
  return kActionFort0;
}

std::unique_ptr<CSpriteSet> NewIcon(i32 type, i32 action) {
  auto icon = std::make_unique<CSpriteSet>();
  icon->SetKey(kCultureNone, type, action, kDirectionNone, 1);
  return icon;
}

template <class Set>
void SetIfDifferent(i32 current, i32 wanted, Set&& set) {
  if (current != wanted) set(wanted);
}

}  // namespace

CCityPortSprite::CCityPortSprite() { SetKey(kCultureNone, kTypePort, kActionNone, kDirectionNone, 2); }

CCityPortSprite::~CCityPortSprite() = default;

void CCityPortSprite::Update(bool blockaded, bool hasShipyard) {
  const i32 action = blockaded ? kActionBlockade : kActionNone;
  if (GetKeys().action != action) SetAction(action);
  if (hasShipyard && GetKeys().type != kTypeShipyard) SetType(kTypeShipyard);
}

int CCityPortSprite::Draw(u32 argument) {
  if (IsMapProvince(provinceId)) {
    const CProvince& province = GetProvince(provinceId);
    Update(province.blockaded != 0, province.HasShipyard());
  }
  if (!visible) return 0;
  CSprite& sprite = GetSprite();
  const i32 brightness = sprite.brightness;
  if (highlight) sprite.brightness = kBrightnessBright;
  const int answer = CSpriteSet::Draw(argument);
  sprite.brightness = brightness;
  return answer;
}

// A fleet entering the port is told twice, once as it moves and once as the
// province takes it in; listed twice, it stayed listed when it went.
void CCityPortSprite::AddShip(void* ship) {
  if (ships.Contains(ship)) return;
  if (ships.IsEmpty()) SetLevel(1);
  ships.AddTail(ship);
}

void CCityPortSprite::RemoveShip(void* ship) {
  if (!ships.Remove(ship)) return;
  if (ships.IsEmpty()) SetLevel(2);
}

void CCityPortSprite::EmptyShips() { ships.RemoveAll(); }

CCity::CCity()
    : CSettlement(kCultureMin, kTypeCity, kActionNone, kDirectionNone, 1),
      fireIcon(NewIcon(kTypeFire, kActionNone)),
      manufactoryIcon(NewIcon(kTypeManufactory, kActionNone)),
      stabilityIcon(NewIcon(kTypeStability, kActionNone)),
      barrackIcon(NewIcon(kTypeBarrack, kActionNone)),
      armyIcon(NewIcon(kTypeArmy, kActionSiegeTower)),
      statusBar(std::make_unique<CStatusBar>()) {}

CCity::~CCity() { Detach(); }

void CCity::Detach() {
  CProvince* province = Province();
  if (!province) return;
  if (province->city == this) province->city = nullptr;
  if (port && province->port == port.get()) province->port = nullptr;
  port.reset();
}

void CCity::SetPopulation(f32 p) {
  const auto firstAtOrAbove = [p](const auto& sizes, bool inclusive, i32 none) {
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      if (inclusive ? p <= sizes[i] : p < sizes[i]) return static_cast<i32>(i);
    }
    return none;
  };
  population = p;
  sizeLevel = firstAtOrAbove(kCitySizes, true, 6);
  colonyLevel = firstAtOrAbove(kColonySizes, false, 5) + 1;
  townLevel = firstAtOrAbove(kTownSizes, true, 3);
  value = IsCity() ? static_cast<f32>(sizeLevel) / 6.0f + 1.0f : static_cast<f32>(colonyLevel) / 6.0f;
  if (population > kMaxPopulation) population = kMaxPopulation;
}

i32 CCity::GetSpriteLevel() const {
  if (IsCity()) return sizeLevel + 9;
  if (IsTown()) return townLevel + 6;
  return colonyLevel;
}

void CCity::SetLocation(u32 id) {
  if (!IsMapProvince(id)) return;
  Detach();  // a city moved by a second location leaves no link behind
  SetProvinceId(id);
  CProvince& province = GetProvince(id);
  if (mapSprite) mapSprite->MoveToProvince(static_cast<i32>(id));
  fireIcon->SetPosition(province.cityPos.x, province.cityPos.y);
  stabilityIcon->SetPosition(province.cityPos.x, province.cityPos.y);
  armyIcon->SetPosition(province.manufactoryPos.x + 16, province.manufactoryPos.y - 16);
  statusBar->SetPosition(province.cityPos.x + kSiegeBarOffset.x, province.cityPos.y + kSiegeBarOffset.y);
  province.SetCity(this);
  if (province.portSeaZone != 0) {
    port = std::make_unique<CCityPortSprite>();
    port->provinceId = id;
    province.SetPort(port.get());
  }
  RefreshFlag();
  RefreshSprites();
}

void CCity::SetSiege(const CObjectId& id) {
  siege = nullptr;
  const CObjectIdHolder* holder = FindObjectById(id);
  CNamedObject* combat = holder ? holder->GetOwner() : nullptr;
  auto provinceOf = Services().siegeProvince;
  if (combat && provinceId != 0 && provinceOf && provinceOf(combat) == provinceId) siege = combat;
}

bool CCity::IsBesieged() const { return siege && Services().siegeHasBesieger && Services().siegeHasBesieger(siege); }

CCountry* CCity::GetBesieger() const {
  return IsBesieged() && Services().siegeBesieger ? Services().siegeBesieger(siege) : nullptr;
}

CCountry* CCity::Owner() const {
  const CProvince* province = Province();
  return province ? province->GetOwner() : nullptr;
}

void CCity::MakeCapital() {
  isCapital = 1;
  CCountry* owner = Owner();
  if (!owner) {
    DebugTrace("hmm... no owner of the province we want as capital\n");
    return;
  }
  if (Services().setCapitalProvince) Services().setCapitalProvince(owner, provinceId);
}

void CCity::ClearCapital() {
  if (isCapital == 1) isCapital = 0;
}

void CCity::ClearManufactory() {
  manufactoryType = 0;
  facilityUnderConstruction = 0;
}

void CCity::SetFacilityUnderConstruction(u32 type) {
  if (type < manufactory::kCount) facilityUnderConstruction = type;
}

void CCity::CompleteFacility() {
  manufactoryType = facilityUnderConstruction;
  RekeyManufactoryIcon();
  CCountry* owner = Owner();
  if (owner && Services().recomputeProvinceStatistics) Services().recomputeProvinceStatistics(owner);
}

void CCity::RekeyManufactoryIcon() {
  const u32 type = manufactoryType < manufactory::kCount ? manufactoryType : 0;
  manufactoryIcon->SetAction(kManufactoryActions[type]);
}

int CCity::HandleEvent(CQZEvent& event) {
  fireIcon->HandleEvent(event);
  if (event.GetType() != CQZEVT_UNNAMED_209) return 0;
  if (const auto* body = BodyOf<CCityChangeBody>(event)) ApplyChange(*body);
  return 0;
}

void CCity::ApplyChange(const CCityChangeBody& body) {
  if (std::isfinite(body.population)) SetPopulation(body.population);
  if (std::isfinite(body.fortress)) fortress.SetLevel(body.fortress);
  const u32 type = body.manufactory;
  if (type >= manufactory::kCount) return;  // no such manufactory: left as it is
  if (type == 0) {
    ClearManufactory();
    return;
  }
  if (!HasNoManufactory()) ClearManufactory();
  SetFacilityUnderConstruction(type);
  CompleteFacility();
}

void CCity::Update() {
  RefreshSprites();
  if (isCapital == 1) MakeCapital();
  RefreshSiegeMarkers();
}

void CCity::RefreshPictures() {
  RefreshSprites();
  RefreshSiegeMarkers();
}

// The fire icon's level carries the siege's flags, the bar its progress.
void CCity::RefreshSiegeMarkers() {
  if (!IsBesieged()) return;
  const ProvinceServices& services = Services();
  i32 flags = 0;
  if (services.siegeCount && services.siegeCount(siege) > 0) flags += 2;
  if (services.siegeMode && services.siegeMode(siege) == 4) flags += 1;
  const int n = std::clamp(services.siegeProgress ? services.siegeProgress(siege) : 0, 0, 12);
  siegeBarColour = n >= 8 ? 4 : n >= 5 ? 3 : n >= 2 ? 2 : 0;
  siegeBarPercent = (12 - n) * 100 / 12;
  statusBar->SetLevel(siegeBarPercent, siegeBarColour);
  if (fireIcon->GetKeys().level != flags) fireIcon->SetLevel(flags);
}

void CCity::RefreshSprites() {
  if (!mapSprite) return;
  CSpriteSet& symbol = *mapSprite;
  const CProvince* province = Province();
  const CCountry* owner = Owner();
  const ProvinceServices& services = Services();
  const int stateReligion = owner && services.stateReligion ? services.stateReligion(owner) : -1;
  if (stateReligion == kPagan) {
    // A pagan owner's city takes its native look once and keeps it: keyed
    // again as a christian or muslim town on the next refresh, it would
    // change look on every refresh after.
    if (symbol.GetKeys().culture != kCultureMin) return;
    const int typeClass = !province ? -1 : services.typeClass ? services.typeClass(*province) : province->terrain;
    symbol.SetType(kTypeColony);
    symbol.SetLevel(1);
    symbol.SetCulture(PaganCulture(typeClass));
    return;
  }
  const int faith = province ? province->religion : -1;
  const i32 culture = faith == kSunni || faith == kShiite ? kCultureMus : kCultureMin;
  SetIfDifferent(symbol.GetKeys().culture, culture, [&](i32 v) { symbol.SetCulture(v); });
  if (IsColony()) {
    SetIfDifferent(symbol.GetKeys().level, colonyLevel > 3 ? 2 : 1, [&](i32 v) { symbol.SetLevel(v); });
    SetIfDifferent(symbol.GetKeys().type, kTypeColony, [&](i32 v) { symbol.SetType(v); });
    return;
  }
  const i32 level = !IsCity() ? 1 : sizeLevel >= 3 ? 3 : 2;
  SetIfDifferent(symbol.GetKeys().level, level, [&](i32 v) { symbol.SetLevel(v); });
  SetIfDifferent(symbol.GetKeys().type, kTypeCity, [&](i32 v) { symbol.SetType(v); });
  SetIfDifferent(symbol.GetKeys().action, FortAction(fortress.level), [&](i32 v) { symbol.SetAction(v); });
}

}  // namespace qz
