#include "country/province/ProvinceMapItems.h"

#include "core/keywords/StatementReader.h"
#include "country/diplomacy/CountryShields.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/province/COTList.h"
#include "platform/pictures/SurfaceImage.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/FixedIds.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/settlements/City.h"
#include "world/view/MapModeState.h"
#include "world/view/ProvinceDraw.h"

namespace qz {
namespace {


bool Layer(u32 bit) { return (MapModeState().flags & bit) != 0; }

CSurfaceImage* Shield(const CCountry* country, u32 slot) {
  return country && country->shields ? country->shields->Get(slot) : nullptr;
}

CMapPoint Centre(const CProvince& p) { return GetProvinceCentre(static_cast<i32>(p.provinceId)); }

// The record names a casus belli against the other country. A record keeps
// no further mark that would hide it, so the list alone decides.
bool HoldsCasusBelli(const CRelation* relation) { return relation && !relation->casusBelli.empty(); }

void DrawCapitalItems(CProvince& p, u32 pass) {
  const CCountry* owner = p.owner;
  if (p.city && p.IsCapital() && owner) {
    if (owner->IsEmperor()) DrawOnMap(Shield(owner, shield_slot::kVassal), p, p.cityPos, pass);
    DrawOnMap(Shield(owner, shield_slot::kShield), p, p.cityPos, pass);
    DrawOnMap(p.religionIcons.get(), p, p.cityPos, pass, static_cast<i32>(owner->religion.stateReligion));
  }
  if (owner && static_cast<u32>(p.GetReligion()) != owner->religion.stateReligion) {
    DrawOnMap(p.religionIcons.get(), p, p.armyPos, pass, p.GetReligion());
  }
}

void DrawSettlementMarkers(CProvince& p, u32 pass) {
  const CCountry* owner = p.owner;
  const u32 localId = LocalPlayerCountryId();
  const CCountry* local = GetCountry(localId);
  if (Layer(kLayerTradeCentreNames)) {
    if (CSurfaceImage* marker = PlaceCentreOwnerMarker(p)) DrawOnMap(marker, p, Centre(p), pass, marker->currentFrame);
  }
  if (Layer(kLayerNationalMarker) && local &&
      local->nationalProvinces.Contains(IntToListValue(static_cast<i32>(p.provinceId)))) {
    DrawOnMap(Shield(local, shield_slot::kSmallShield), p, Centre(p), pass);
  }
  if (!Layer(kLayerDiplomacy) || !p.city || !p.IsCapital() || !owner) return;
  DrawOnMap(Shield(owner, shield_slot::kShield), p, Centre(p), pass);
  if (!local || local == owner || !local->relations) return;
  const u32 ownerId = owner->GetCountryId();
  const CRelation* relation = local->relations->At(ownerId);
  if (local->relations->IsOverlordOf(ownerId)) DrawOnMap(Shield(owner, shield_slot::kVassal), p, Centre(p), pass);
  if (relation && relation->militaryAlliance) DrawOnMap(Shield(owner, shield_slot::kWarPact), p, Centre(p), pass);
  if (relation && relation->dynasticAlliance) {
    DrawOnMap(Shield(owner, shield_slot::kDynasticAlliance), p, Centre(p), pass);
  }
  if (HoldsCasusBelli(relation)) DrawOnMap(Shield(owner, shield_slot::kCasusBelli), p, Centre(p), pass);
  if (local->relations->IsAtWarWith(ownerId)) DrawOnMap(Shield(owner, shield_slot::kWar), p, Centre(p), pass);
}

// The centre's own icon, moved to its host province before it draws.
void DrawCentreIcon(CProvince& p, u32 pass) {
  CSpriteSet* icon = p.cot ? p.cot->GetMapSprite() : nullptr;
  if (!icon) return;
  icon->MoveToProvince(static_cast<i32>(p.provinceId));
  icon->Draw(pass);
}

void DrawTreatyZones(CProvince& p, u32 pass) {
  const ProvinceServices& services = GetProvinceServices();
  if (!services.eventFlag || !services.eventFlag(0)) return;
  if (p.IsInZoneSPA()) DrawOnMap(Shield(GetCountry(kSpain), shield_slot::kSmallShield), p, p.armyPos, pass);
  if (p.IsInZonePOR()) DrawOnMap(Shield(GetCountry(kPortugal), shield_slot::kSmallShield), p, p.armyPos, pass);
}

}  // namespace

CSurfaceImage* PlaceCentreOwnerMarker(const CProvince& p) {
  const CCountry* owner = p.owner;
  if (!owner || !p.seen || !p.HasSettlement() || !HostsCentreOfTrade(p)) return nullptr;
  CSurfaceImage* shield = Shield(owner, shield_slot::kShield);
  if (!shield) return nullptr;
  const bool refuses = owner->relations && owner->relations->RefusesTradeWith(LocalPlayerCountryId());
  PlaceOnMap(shield, Centre(p), refuses ? 3 : 0);
  return shield;
}

void InstallProvinceMapItems() {
  ProvinceDrawHooks& hooks = GetProvinceDrawHooks();
  hooks.drawCapitalItems = &DrawCapitalItems;
  hooks.drawSettlementMarkers = &DrawSettlementMarkers;
  hooks.drawTreatyZones = &DrawTreatyZones;
  hooks.drawCentreIcon = &DrawCentreIcon;
}

}  // namespace qz
