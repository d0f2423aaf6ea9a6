#pragma once
// The frame strips of the map sprites, drawn by code in the sprite palettes'
// index space (SpriteArt.h): armies and fleets by action, direction and
// picture level, settlements by style, fortification and size, the single
// icons of the map, the travelling colonists and traders, the siege camp.
#include <string>

#include "Raster.h"

namespace worldgen {

struct Strip {
  IndexCanvas canvas;
  int frames;
};

// Actions as the sprite keys number them: 0 stand, 1 walk (sail), 2 fire,
// 24 sink; directions 0..7 from north clockwise, 8 left, 9 right.
Strip ArmyStrip(int action, int direction, int level);
Strip NavyStrip(int action, int direction, int level);
// A city (or a colony) of a settlement style, fortification 0..2, size 1..3.
Strip SettlementStrip(bool colony, int style, int fort, int level);
// The natives of a culture ("azt", "ind", "zul", "hin", "chi", "mus"): a
// band of fewer than 31 shows its people (a warrior and a villager) before
// its camp (a dwelling by the fire); a larger people its village. Four
// frames each: the fire flickers, the villager beckons.
enum class NativesPicture { kBand, kCamp, kVillage };
inline constexpr int kNativesBandWidth = 18;
inline constexpr int kNativesBandHeight = 22;
inline constexpr int kNativesCampWidth = 32;
inline constexpr int kNativesCampHeight = 26;
inline constexpr int kNativesVillageWidth = 48;
inline constexpr int kNativesVillageHeight = 40;
Strip NativesStrip(const std::string& culture, NativesPicture picture);
// The other map icons by name ("tpost", "cot", "port", "blockade",
// "shipyard", "fire", "siegetower", "smoke", "build", "loot", "strait",
// "barrack", "stability", "manu-<kind>"), with a level where the
// icon has several.
Strip IconStrip(const std::string& what, int level);

// A colonist's or a trader's journey across the map: the settler on foot,
// the trader's cart, and the ship each takes at sea; drawn facing east and
// mirrored for the directions 4 to 7 (s, sw, w, nw). Four frames on land
// (steps, turning wheels), two at sea (the swell).
enum class TravellerLook { kSettler, kCart, kSettlerShip, kTraderShip };
inline constexpr int kTravellerWidth = 32;
inline constexpr int kTravellerHeight = 24;
Strip TravellerStrip(TravellerLook look, int direction);
// The besiegers' camp: tents, a flag, a battery of gabions and a cannon
// whose four frames fire, smoke and fall quiet.
inline constexpr int kSiegeCampWidth = 48;
inline constexpr int kSiegeCampHeight = 32;
Strip SiegeCampStrip();

}  // namespace worldgen
