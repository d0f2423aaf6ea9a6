#pragma once
// The local player's news of a battle or siege beginning. The texts of
// the kinds that say who attacks us name the place and the attacker; the
// others name the place alone, in their heading and in their text.
#include "core/Types.h"

namespace qz {

class CProvince;

namespace combat_news {
inline constexpr u32 kNavalAttacking = 127, kNavalAttacked = 128, kLandAttacking = 129, kLandAttacked = 130;
inline constexpr u32 kSiegeLaid = 131, kSiegeOfOwnProvince = 132;
}  // namespace combat_news

// Posts the message of the type for the province, with the attacking
// country (its id and name), opening on the province. Nothing without the
// message centre's slots.
void PostCombatNews(u32 type, u32 attackerId, const char* attackerName, const CProvince& province);

}  // namespace qz
