#include "ai/king/KingInstaller.h"

#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "ai/king/KingSave.h"
#include "ai/agents/AIChannels.h"
#include "core/events/Router.h"
#include "core/saves/SaveGameHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/Territory.h"
#include "military/combat/Combat.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

CAIKing* KingOwning(const CTerritory* territory) {
  const CCountry* owner = territory ? territory->GetOwner() : nullptr;
  return owner ? ActiveKingOf(owner->GetCountryId()) : nullptr;
}

void OnTerritoryLink(CTerritory* land, CTerritory* sea, bool gained) {
  if (!land || !sea || land->kind != CTerritory::kLand || sea->kind != CTerritory::kSea) return;
  CAIKing* king = KingOwning(land);
  if (!king) return;
  if (gained) {
    king->OnSeaAdded(*sea);
  } else {
    king->OnSeaRemoved(*sea);
  }
}

void OnTerritoryRemoved(CTerritory* land) {
  if (!land || land->kind != CTerritory::kLand) return;
  for (u32 id = 0; id < kCountrySlots; ++id) {
    if (CAIKing* king = ActiveKingOf(id)) king->OnTerritoryRemoved(*land);
  }
}

void OnTerritoryAdded(CTerritory* land) {
  if (CAIKing* king = land && land->kind == CTerritory::kLand ? KingOwning(land) : nullptr) {
    king->OnTerritoryAdded(*land);
  }
}

// An ended siege frees its province for its owner's plans.
void OnSiegeEnded(CNamedObject* object) {
  const auto* combat = dynamic_cast<const CCombat*>(object);
  if (!combat || !IsSiegeKind(combat->Kind()) || !IsMapProvince(combat->ProvinceId())) return;
  CProvince& province = GetProvince(combat->ProvinceId());
  if (!province.owner) return;
  if (CAIKing* king = ActiveKingOf(province.owner->GetCountryId())) king->OnProvinceFreed(province);
}

}  // namespace

void InstallKings() {
  GetCountryHooks().newComputerPlayer = &NewComputerPlayer;
  AIKingHooks& hooks = GetAIKingHooks();
  hooks.activeKingOf = [](u32 countryId) -> CAIAgent* { return ActiveKingOf(countryId); };
  hooks.territoryLink = &OnTerritoryLink;
  hooks.territoryRemoved = &OnTerritoryRemoved;
  hooks.siegeNotice = &OnSiegeEnded;
  SaveGameHooks& saves = GetSaveGameHooks();
  saves.writeComputerPlayers = &WriteComputerPlayers;
  saves.readComputerPlayers = &ReadComputerPlayers;
  GetTerritoryHooks().added = [](CTerritory* land) {
    if (IsHost()) OnTerritoryAdded(land);
  };
}

}  // namespace qz
