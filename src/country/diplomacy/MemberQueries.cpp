#include "country/diplomacy/MemberQueries.h"

#include "country/object/Country.h"
#include "country/object/CountryTable.h"

namespace qz {
namespace {

// Where the land and the naval rating sit among the country's five.
constexpr u32 kLandRating = 1;
constexpr u32 kNavalRating = 3;

f64 SumRating(std::span<const u32> members, u32 index) {
  f64 sum = 0.0;
  for (u32 id : members) {
    if (const CCountry* member = GetCountry(id)) sum += member->ratings[index];
  }
  return sum;
}

}  // namespace

bool AnyMemberAtWarWith(std::span<const u32> members, u32 countryId) {
  for (u32 id : members) {
    const CCountry* member = GetCountry(id);
    if (member && member->IsAtWarWith(countryId)) return true;
  }
  return false;
}

f64 SumMemberLandRating(std::span<const u32> members) { return SumRating(members, kLandRating); }

f64 SumMemberNavalRating(std::span<const u32> members) { return SumRating(members, kNavalRating); }

}  // namespace qz
