#pragma once
// The country's state religion and its attitude towards each religion
// (religion codes of world/WorldNames.h).
#include <array>

#include "core/Types.h"
#include "world/WorldNames.h"

namespace qz {

// Embedded: attitude by religion id 0..7, then the state religion.
struct CCountryReligion {
  std::array<f32, kReligionCount> attitude{};
  u32 stateReligion = kPagan;
};

}  // namespace qz
