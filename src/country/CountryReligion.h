#pragma once
// The country's state religion and its attitude towards each religion.
#include <array>

#include "core/Types.h"

namespace qz {

inline constexpr u32 kReligionCount = 8;
inline constexpr u32 kPaganReligion = 7;

// Embedded: attitude by religion id 0..7, then the state religion.
struct CCountryReligion {
  std::array<f32, kReligionCount> attitude{};
  u32 stateReligion = kPaganReligion;
};

}  // namespace qz
