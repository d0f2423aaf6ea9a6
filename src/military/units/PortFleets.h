#pragma once
// The fleets lying in a port whose province has just been taken: the host
// puts every one of them but the taker's own to sea in the port's sea zone.
#include "core/Types.h"

namespace qz {

void SendPortFleetsOn(u32 provinceId, u32 takerId);

}  // namespace qz
