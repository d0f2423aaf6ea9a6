#pragma once
// Questions asked of a list of country ids: an alliance's members or the
// countries of one side of a battle. An id that has no country is passed
// over, so a list that outlived one of its countries still answers.
#include <span>

#include "core/Types.h"

namespace qz {

// True as soon as a listed country is at war with the country; false for an
// empty list or when none is.
bool AnyMemberAtWarWith(std::span<const u32> members, u32 countryId);
// The listed countries' land ratings summed; 0.0 for an empty list.
f64 SumMemberLandRating(std::span<const u32> members);
// The listed countries' naval ratings summed; 0.0 for an empty list.
f64 SumMemberNavalRating(std::span<const u32> members);

}  // namespace qz
