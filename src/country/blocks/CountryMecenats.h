#pragma once
// The travelling figures of every country, held by the local player's
// country (a machine without a local player shows none): joining that list
// puts a figure on the map, and the end of a journey takes the first figure
// of its country bound for its province off the list and the map.
#include <memory>

#include "core/Types.h"

namespace qz {

class CMecenat;

// The figure joins the local player's list and the map; without a local
// player it is dropped. The figure as it stands in the list, or null.
CMecenat* AddLocalFigure(std::unique_ptr<CMecenat> figure);
// Deletes the first figure of `owner` bound for `provinceId`; false when
// there is none.
bool RemoveLocalFigure(u32 owner, u32 provinceId);

}  // namespace qz
