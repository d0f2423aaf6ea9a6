#pragma once
// The country's shield pictures on the map; their loader fills this class in.
#include "core/Types.h"

namespace qz {

// The country's shield pictures on the map.
class CCountryShields {
 public:
  virtual ~CCountryShields() = default;
  virtual void Load(u32 countryId);
};

}  // namespace qz
