#pragma once
// What lies under a screen point of the map: the answer of the map hit test,
// on which clicks, cursors and move orders branch; and the map-mode record
// that windows push and pop to show a mode of their own.
#include "core/Types.h"

namespace qz {

enum class MapHit : i32 {
  kNothing = 0,          // no province of the map
  kOwnUnit = 1,          // a unit the player commands
  kOtherUnit = 2,        // another country's unit, seen
  kOwnUnitSprite = 3,    // a unit of the player through its unit sprite
  kOtherUnitSprite = 4,  // another country's unit through its unit sprite
  kOwnTradingPost = 5,
  kOwnCity = 6,          // 5,000 people or more
  kOwnTown = 7,
  kNoOwner = 8,
  kForeignLand = 9,
  kPort = 10,            // a port whose fortress holds units
  kSeaZone = 11,
  kTradeCentre = 12,
  kTradeCentreOwner = 13,
  kCapital = 14,
  kConstruction = 15,
  kCargo = 16,
  kUndiscovered = 17,
};

// Bits of the map mode's flags word that the map interaction reads.
inline constexpr u32 kMapFlagUnits = 0x1;
inline constexpr u32 kMapFlagTradeCentres = 0x4;
inline constexpr u32 kMapFlagCentreOwners = 0x2000;
inline constexpr u32 kMapFlagPurchase = 0x10;

struct CMapModeRecord {
  u32 mode = 0;
  u32 flags = 0;
  u32 subject = 0;
};

}  // namespace qz
