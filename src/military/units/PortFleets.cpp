/*
 * Gathers the fleets in a port that do not belong to the taker into one stack and gives that stack
 * the adjoining sea zone as its destination.
 */
#include "military/units/PortFleets.h"

#include "core/objects/PtrList.h"
#include "military/units/Unit.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {

void SendPortFleetsOn(u32 provinceId, u32 takerId) {
  if (!IsMapProvince(provinceId)) return;
  const CProvince& province = GetProvince(provinceId);
  const CCityPortSprite* port = province.port;
  if (!port) return;
  // The port's own sea zone comes first and 0 means it has none; if the province's is no map
  // province either, the fleets stay.
  const u32 seaZone = port->seaZone != 0 ? port->seaZone : province.portSeaZone;
  if (!IsMapProvince(seaZone)) return;
  // The orders go out after the walk: a fleet leaving the port may leave
  // its list.
  CUnitStack fleets;
  for (const CListCell* cell = port->ships.GetFirst(); cell; cell = cell->next) {
    auto* fleet = static_cast<CUnit*>(cell->value);
    if (cell->removed || !fleet || fleet->GetOwnerId() == takerId) continue;
    fleets.Add(fleet);
  }
  if (!fleets.IsEmpty()) fleets.AddDestination(seaZone);
}

}  // namespace qz
