#pragma once
// The countries' part of a province's map items: capital shields and
// religions, the shield of a centre's owner and the centre's own icon, the
// local player's national marker, the diplomatic markers at capitals and the
// treaty-zone markers.
#include "core/Types.h"

namespace qz {

class CProvince;
class CSurfaceImage;

// The owner's shield that marks a centre of trade on the map, placed where
// the centres' map mode draws it (frame 3 when the owner refuses trade with
// the local player); null where none is drawn: no owner, no centre, no
// settlement, or land the local player has not discovered.
CSurfaceImage* PlaceCentreOwnerMarker(const CProvince& province);

// Fills the province drawing's country entries.
void InstallProvinceMapItems();

}  // namespace qz
