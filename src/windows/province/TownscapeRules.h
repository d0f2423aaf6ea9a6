#pragma once
// The rules of the own province window's townscape, apart from drawing:
// which landscape it stands on, what each entry of the province's icon
// layout shows, which building buttons take part, and the frames of the
// settlement, the houses, the trees and the natives. Frames are clamped to
// their strips, so a hostile save's population or level never picks a frame
// outside the picture.
#include "core/Types.h"

namespace qz {

class CCity;
class CProvince;

// Layout kinds (the icon layout's numbers).
enum TownKind : u32 {
  kTownChurch = 0,
  kTownHouse1 = 1,
  kTownHouse4 = 4,
  kTownFort = 5,
  kTownBlockade = 12,
  kTownSiege = 13,
  kTownTree = 14,
  kTownTrading = 15,
  kTownNative = 16,
  kTownFortification = 17,
};

// The building buttons of the townscape.
enum TownButton : i32 {
  kButtonFortress = 22,
  kButtonManufactory = 24,
  kButtonBarracks = 25,
  kButtonPort = 26,
  kButtonSettlement = 63,
  kButtonBailiff = 89,
  kButtonCityRights = 90,
  kButtonCourthouse = 91,
};

inline constexpr i32 kSettlementFrames = 11;
inline constexpr i32 kTradingPostFrames = 6;
inline constexpr i32 kHouseFrames = 9;
inline constexpr i32 kTreeFrames = 2;
inline constexpr i32 kNativesFrames = 6;
inline constexpr i32 kFortificationFrames = 7;
inline constexpr i32 kGoodsFrames = 19;

// "piwbg_loot", "piwbg_winter", or the landscape's ("piwbg_plains" for an
// unknown one).
const char* TownscapeBackground(const CProvince& province);

// The settlement button's frame: a post's level - 1, a colony's size mapped
// to 0..4, a town 4, a city its size + 4; clamped to the picture.
i32 SettlementButtonFrame(const CProvince& province);
i32 ColonySizeFrame(i32 colonySize);

// The settlement button's picture: a trading post's wherever one stands,
// else the church of the faith (the owner's, or the province's without an
// owner): orthodox churches, mosques for both Muslim faiths, or the church.
struct SettlementPicture {
  const char* file = "";  // under the buildings folder
  i32 frames = 0;
};
SettlementPicture SettlementPictureOf(bool tradingPost, i32 religion);

// The frame bases of the buildings and the houses by faith and climate.
struct TownStyle {
  i32 building = 0;
  i32 house = 0;
};
TownStyle TownStyleOf(i32 religion, i32 climate);

// House 1 to 4's frame at settlement level L: the base, +1 and +2 at its two
// thresholds; clamped to the strip.
i32 HouseFrame(i32 house, i32 base, i32 level);
// Houses 2 to 4 stand only from levels 4, 10 and 13 (house 1 always).
bool HouseStands(i32 house, i32 level);

// Winter trees in climates 1, 4 and 6.
i32 TreeFrame(i32 climate);

// The natives' frame by the province's type class.
i32 NativesFrame(i32 typeClass);

// The building button frames from the city: fortress level, barrack,
// shipyard, the three improvements over the style's base.
i32 FortressFrame(const CCity& city);

// The kinds whose entries place a building button (church, fort to
// resource, trading).
bool IsTownButtonKind(u32 kind);
// Whether a layout entry's button takes part (null settlement: none).
bool ButtonTakesPart(i32 buttonId, const CProvince& province);

// What a layout entry shows for the province.
enum class TownItem { kNothing, kHouse, kTree, kBlockade, kSiege, kNatives, kFortification, kButton };
struct TownEntryView {
  TownItem item = TownItem::kNothing;
  i32 index = 0;  // house 1..4 or tree 1..15
};
TownEntryView ViewOfEntry(u32 kind, i32 tree, i32 buttonId, const CProvince& province);

// The settlement level of the province's city (0 without one).
i32 TownLevel(const CProvince& province);

}  // namespace qz
