#include "windows/province/TownscapeRules.h"

#include <algorithm>
#include <cmath>

#include "world/provinces/Province.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

bool WinterClimate(i32 climate) { return climate == 1 || climate == 4 || climate == 6; }

// A float of a hostile file (a level, a population) as a whole number that
// cannot overflow the frame arithmetic.
i32 WholeClamped(f32 value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<i32>(std::clamp(std::trunc(value), -1000.0f, 1000.0f));
}

struct HouseThresholds {
  i32 first;
  i32 second;
};
constexpr HouseThresholds kHouseThresholds[4] = {{3, 6}, {9, 11}, {12, 14}, {14, 15}};
constexpr i32 kHouseStandsFrom[4] = {0, 4, 10, 13};

}  // namespace

const char* TownscapeBackground(const CProvince& province) {
  if (province.looted) return "piwbg_loot";
  if (province.IsWinter()) return "piwbg_winter";
  switch (province.terrain) {
    case 1: return "piwbg_forest1";
    case 2: return "piwbg_mountain";
    case 3: return "piwbg_desert";
    case 4: return "piwbg_marsh";
    default: return "piwbg_plains";
  }
}

i32 ColonySizeFrame(i32 colonySize) {
  switch (colonySize) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4:
    case 5: return 3;
    case 6: return 4;
    default: return colonySize;
  }
}

SettlementPicture SettlementPictureOf(bool tradingPost, i32 religion) {
  if (tradingPost) return {"trading.bmp", kTradingPostFrames};
  if (religion == 4) return {"orthodoxchurches.bmp", kSettlementFrames};
  if (religion == 5 || religion == 6) return {"muslimmosques.bmp", kSettlementFrames};
  return {"church.bmp", kSettlementFrames};
}

i32 SettlementButtonFrame(const CProvince& province) {
  i32 frame = 0;
  if (province.tradingPost) frame = std::clamp(WholeClamped(province.tradingPost->GetLevel()) - 1, 0, kTradingPostFrames - 1);
  if (const CCity* city = province.city) {
    if (city->IsColony()) frame = ColonySizeFrame(city->colonyLevel);
    else if (city->IsTown()) frame = 4;
    else frame = city->sizeLevel + 4;
    frame = std::clamp(frame, 0, kSettlementFrames - 1);
  }
  return frame;
}

TownStyle TownStyleOf(i32 religion, i32 climate) {
  switch (religion) {
    case 4: return {4, 6};
    case 5:
    case 6: return {2, 3};
    case 7: return {0, WinterClimate(climate) ? 3 : 0};
    default: return {0, 0};
  }
}

i32 HouseFrame(i32 house, i32 base, i32 level) {
  if (house < 1 || house > 4) return std::clamp(base, 0, kHouseFrames - 1);
  const HouseThresholds& t = kHouseThresholds[house - 1];
  const i32 frame = base + (level >= t.first ? 1 : 0) + (level >= t.second ? 1 : 0);
  return std::clamp(frame, 0, kHouseFrames - 1);
}

bool HouseStands(i32 house, i32 level) { return house >= 1 && house <= 4 && level >= kHouseStandsFrom[house - 1]; }

i32 TreeFrame(i32 climate) { return WinterClimate(climate) ? 1 : 0; }

i32 NativesFrame(i32 typeClass) {
  switch (typeClass) {
    case 0:
    case 1: return 3;
    case 2: return 4;
    case 3: return 2;
    case 4:
    case 5:
    case 8: return 0;
    case 6:
    case 7: return 1;
    default: return 5;
  }
}

i32 FortressFrame(const CCity& city) {
  return std::clamp(WholeClamped(city.fortress.GetLevel()), 0, kFortificationFrames - 1);
}

bool IsTownButtonKind(u32 kind) { return kind == kTownChurch || (kind >= kTownFort && kind <= 11) || kind == kTownTrading; }

bool ButtonTakesPart(i32 buttonId, const CProvince& province) {
  if (buttonId == -1 || !province.HasSettlement()) return false;
  if (province.tradingPost) return buttonId == kButtonSettlement;
  const bool cityBuilding = buttonId == kButtonManufactory || buttonId == kButtonBailiff ||
                            buttonId == kButtonCityRights || buttonId == kButtonCourthouse;
  if (cityBuilding) return province.city && !province.city->IsColony();
  return true;
}

i32 TownLevel(const CProvince& province) { return province.city ? province.city->GetSettlementLevel() : 0; }

TownEntryView ViewOfEntry(u32 kind, i32 tree, i32 buttonId, const CProvince& province) {
  const CCity* city = province.city;
  if (kind >= kTownHouse1 && kind <= kTownHouse4) {
    const i32 house = static_cast<i32>(kind);
    if (city && HouseStands(house, TownLevel(province))) return {TownItem::kHouse, house};
    return {TownItem::kTree, house};
  }
  switch (kind) {
    case kTownBlockade: return city ? TownEntryView{TownItem::kBlockade, 0} : TownEntryView{};
    case kTownSiege: return city && city->siege ? TownEntryView{TownItem::kSiege, 0} : TownEntryView{};
    case kTownTree:
      // An unknown keyword of the layout file is read as tree 0: nothing.
      if (tree < 1 || tree > 15) return {};
      return {TownItem::kTree, tree};
    case kTownNative: return {TownItem::kNatives, 0};
    case kTownFortification: return city ? TownEntryView{TownItem::kFortification, 0} : TownEntryView{};
    default: break;
  }
  if (IsTownButtonKind(kind) && ButtonTakesPart(buttonId, province)) return {TownItem::kButton, 0};
  return {};
}

}  // namespace qz
