#pragma once
// The sounds the player at this machine hears of war and peace: a
// declaration on his country, a battle won or lost, a peace made.
#include "core/Types.h"

namespace qz {

inline constexpr i32 kWarDeclaredOnUsSound = 54;
inline constexpr i32 kPeaceMadeSound = 55;
inline constexpr i32 kLandBattleWonSound = 16;
inline constexpr i32 kSeaBattleWonSound = 18;
// The dying cries of a lost battle, on land and at sea.
inline constexpr i32 kLandBattleLostSound = 17;
inline constexpr i32 kSeaBattleLostSound = 19;

}  // namespace qz
