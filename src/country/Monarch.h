#pragma once
// The current ruler and the entries of the monarch table; the rules of
// rulers fill this class in.
#include "core/NamedObject.h"

namespace qz {

class CMonarch : public CNamedObject {
 public:
  using CNamedObject::CNamedObject;
};

}  // namespace qz
