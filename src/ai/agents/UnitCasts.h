#pragma once
// The unit behind an entry of a country's unit lists, found cheaply. The
// computer players walk those lists many times a day; a dynamic_cast to
// CUnit walks the class tree and compares type names on every entry, while
// the entries are land and naval units whose exact type a single compare of
// type ids tells. Anything else still goes through the cast, so the answer
// is always the cast's.
#include <typeinfo>

#include "core/objects/NamedObject.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"

namespace qz::ai {

inline CUnit* UnitOf(CNamedObject* object) {
  if (!object) return nullptr;
  // A class has one type id object in the game: comparing their addresses
  // first spares the compare of names that would tell a fleet from an army.
  const std::type_info& type = typeid(*object);
  if (&type == &typeid(CLandUnit)) return static_cast<CLandUnit*>(object);
  if (&type == &typeid(CNavalUnit)) return static_cast<CNavalUnit*>(object);
  if (type == typeid(CLandUnit)) return static_cast<CLandUnit*>(object);
  if (type == typeid(CNavalUnit)) return static_cast<CNavalUnit*>(object);
  return dynamic_cast<CUnit*>(object);
}

inline const CUnit* UnitOf(const CNamedObject* object) { return UnitOf(const_cast<CNamedObject*>(object)); }

}  // namespace qz::ai
