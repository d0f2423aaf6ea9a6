#pragma once
// What the player at this machine sees and hears of war and peace: the map
// recoloured for the new fronts, and the sounds of a declaration, a battle
// won and a peace made.
#include "core/Types.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "world/map/MapGeometry.h"

namespace qz {

// The sounds of the news.
inline constexpr i32 kWarDeclaredOnUsSound = 54;
inline constexpr i32 kPeaceMadeSound = 55;
inline constexpr i32 kLandBattleWonSound = 16;
inline constexpr i32 kSeaBattleWonSound = 18;

// The current map mode again, so that fronts and occupations show at once.
inline void RecolourMapForWar() {
  if (const auto& recolour = GetMapViewHooks().recolorCurrentMode) recolour();
}

// The sound, only when the country is the one played at this machine.
inline void PlayForLocalPlayer(u32 countryId, i32 sound) {
  const auto play = GetCountryHooks().playEffect;
  if (play && countryId != 0 && countryId == LocalPlayerCountryId()) play(sound);
}

}  // namespace qz
