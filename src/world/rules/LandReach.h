#pragma once
// Which provinces a route over land could ever join. Land provinces fall
// into land masses, joined by the land-reachable neighbour records between
// two land provinces: a continent, an island. A route whose every step but
// the last is on land (an army's march) can only begin by a step into a
// land mass (or straight into its goal) and can only end in the goal's
// mass, or, for a goal at sea, from a mass whose land holds a record into
// it. Nothing of the game's state enters: the masses follow from the map
// alone and are worked out again whenever a neighbour list changes (the
// provinces' terrain is read before the lists, so a loaded map renews both).
#include <span>

#include "core/Types.h"

namespace qz {

// False only when no route from `startId` to `goalId` can exist whose
// provinces between the two are all land, whatever stands in the way;
// true for ids outside the map (the search refuses those itself).
bool MayReachOverLand(u32 startId, u32 goalId);

// The map provinces whose land-reachable records lead into `id` (the only
// provinces a route can step into it from), each once, in rising order;
// empty for an id outside the table. Worked out from the lists alone, again
// whenever one of them changes.
std::span<const u32> ProvincesSteppingInto(u32 id);

// Forgets the masses and the entries worked out so far. Whatever turns a
// province's terrain between land and water, or replaces a neighbour list
// whole, without reloading the lists (a test's small world) calls it.
void ForgetLandMasses();

}  // namespace qz
