#pragma once
// Which unit an object of a country's unit list is, asked quickly.
#include "core/objects/NamedObject.h"

namespace qz {

class CUnit;

// The unit the object is, or null: the answer of dynamic_cast. A plain land
// or naval unit is known by its type at once, without walking the class
// tree; the map's hit test asks this of every unit on each pointer move.
CUnit* ObjectAsUnit(CNamedObject* object);

}  // namespace qz
