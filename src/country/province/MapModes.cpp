#include "country/province/MapModes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/Diagnostics.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/ProvinceEconomy.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/view/MapModeState.h"

namespace qz {
namespace {

constexpr int kWater = 23;
constexpr int kPlainLand = 2;

CMapModeCurrent& Current() {
  static CMapModeCurrent current;
  return current;
}

bool IsWater(const CProvince& p) { return p.terrain == kTerrainSea || p.terrain == kTerrainLake; }
u32 OwnerId(const CProvince& p) { return p.owner ? p.owner->GetCountryId() : 0; }

// The rules colour the map's provinces only: the border pseudo-provinces
// 1,473 to 1,476 keep the border colours the province table gave them (as
// land without an owner they would take the plains colour, and the borders
// would vanish).
template <class Rule>
void ForProvinces(u32 first, Rule rule) {
  for (u32 id = first; id <= kLastMapProvince; ++id) rule(GetProvince(id));
}

void Paint(CProvince& p, int colour) { p.SetMapColour(static_cast<u32>(colour)); }
void Paint(CProvince& p, int colour, int shade) {
  p.SetMapColour(static_cast<u32>(colour));
  p.SetShade(shade);
}

// Land 2 and water 23: where the targeting modes start.
void PaintLandAndWater(u32 first) {
  ForProvinces(first, [](CProvince& p) { Paint(p, IsWater(p) ? kWater : kPlainLand); });
}

void Political() {
  const bool fantasy = GlobalState().fantasy != 0;
  ForProvinces(1, [&](CProvince& p) {
    if (IsWater(p)) return Paint(p, kWater);
    if (!p.owner) return Paint(p, kPlainLand);
    Paint(p, PoliticalColour(OwnerId(p), fantasy));
  });
}

int TerrainColour(const CProvince& p) {
  if (p.terrain < kTerrainSea && p.IsWinter()) return 14;
  switch (p.terrain) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 22;
    case 3: return 7;
    case 4: return 17;
    case kTerrainSea:
    case kTerrainLake: return kWater;
    case kTerrainImpassable: return 0;
    default: return -1;
  }
}

void Terrain() {
  ForProvinces(0, [](CProvince& p) {
    const int colour = TerrainColour(p);
    if (colour < 0) {
      DebugTrace("Invalid terrain type!\n");
      return;
    }
    Paint(p, colour);
  });
}

void TradeGoods() {
  const CGoods* selected = GetProvince(MapViewState().selectedProvince).goods;
  ForProvinces(0, [&](CProvince& p) {
    if (IsWater(p)) return Paint(p, kWater);
    Paint(p, p.goods == selected ? 17 : kPlainLand);
  });
}

void Income(const MapModeSeams& seams) {
  ForProvinces(0, [&](CProvince& p) {
    if (IsWater(p)) return Paint(p, kWater);
    const double income = seams.totalIncome ? seams.totalIncome(p.provinceId) : 0.0;
    // Held before the conversion: an income out of range (or not a number)
    // must not reach an undefined cast.
    const int v = std::isfinite(income) ? std::min(static_cast<int>(std::clamp(income, -1.0e9, 1.0e9)), 50) : 0;
    Paint(p, 17, (50 - v) * 31 / 50);
  });
}

void ShadeCentresOfTrade(const MapModeSeams& seams) {
  static constexpr std::array<int, 4> kColours = {1, 7, 16, 12};
  const int n = std::max(seams.centreOfTradeCount ? seams.centreOfTradeCount() : 0, 1);
  ForProvinces(1, [&](CProvince& p) {
    if (IsWater(p)) return Paint(p, kWater);
    const int i = seams.centreOfTradeIndex ? seams.centreOfTradeIndex(p.provinceId) : -1;
    if (i < 0) return Paint(p, kPlainLand);
    Paint(p, kColours[static_cast<std::size_t>(i % 4)], i * 31 / n);
  });
}

const CRelation* RelationOf(const CCountry* from, u32 toId) {
  return from && from->relations ? from->relations->At(toId) : nullptr;
}

void Diplomacy(u32 modeId) {
  const CCountry* mode = GetCountry(modeId);
  ForProvinces(1, [&](CProvince& p) {
    if (IsWater(p)) return Paint(p, kWater);
    if (!p.owner) return Paint(p, kPlainLand, 0);
    const u32 owner = OwnerId(p);
    const CRelation* relation = RelationOf(mode, owner);
    const bool overlord = (mode && mode->relations && mode->relations->IsOverlordOf(owner)) ||
                          (p.owner->relations && p.owner->relations->IsOverlordOf(modeId));
    if (owner == modeId) return Paint(p, 1, 0);
    if (mode && mode->IsAtWarWith(owner)) return Paint(p, 16, 0);
    if (relation && relation->sameWarSide) return Paint(p, 1, 6);
    if (overlord) return Paint(p, 1, 12);
    if (relation && relation->militaryAlliance) return Paint(p, 1, 18);
    if (relation && relation->dynasticAlliance) return Paint(p, 1, 24);
    Paint(p, kPlainLand, 0);
  });
}

int RelationColour(f32 value) {
  const int v = static_cast<int>(value);
  if (v > 149) return 11;
  if (v > 75) return 17;
  if (v > -75) return kPlainLand;
  if (v > -149) return 16;
  return 21;
}

void RelationsMode(u32 modeId) {
  const CCountry* mode = GetCountry(modeId);
  ForProvinces(0, [&](CProvince& p) {
    if (!p.owner) return Paint(p, IsWater(p) ? kWater : 0);
    const CRelation* relation = RelationOf(mode, OwnerId(p));
    Paint(p, RelationColour(relation ? relation->GetValue() : 0.0f));
  });
}

int ReligionColour(u32 religion) {
  static constexpr std::array<int, 7> kColours = {3, 12, 14, 8, 19, 1, 17};
  return religion < kColours.size() ? kColours[religion] : kPlainLand;
}

void ReligionMode(const MapModeSeams& seams) {
  MapModeState().borderComparison = 1;
  ForProvinces(1, [&](CProvince& p) {
    if (IsWater(p)) return Paint(p, kWater);
    if (!p.owner) return Paint(p, kPlainLand);
    const int risk = seams.revoltRisk ? seams.revoltRisk(p.provinceId) : 0;
    Paint(p, ReligionColour(p.owner->religion.stateReligion), 16 - std::clamp(2 * risk, 0, 16));
  });
}

void Targets(u32 modeId, const MapModeSeams& seams) {
  PaintLandAndWater(1);
  const CCountry* mode = GetCountry(modeId);
  if (!mode) return;
  auto mark = [](CProvince& p) { Paint(p, 1); };
  switch (mode->targetKind) {
    case 0:
    case 1:
    case 2:
    case 8:
      for (const u32 id : mode->targetList) {
        if (!IsMapProvince(id)) continue;
        CProvince& p = GetProvince(id);
        Paint(p, 1, p.shade != CProvince::kDefaultShade ? p.shade / 2 : 5);
      }
      return;
    case 3:
      ForProvinces(1, [&](CProvince& p) {
        if (p.owner && std::ranges::find(mode->targetList, OwnerId(p)) != mode->targetList.end()) mark(p);
      });
      return;
    case 4:
      ForProvinces(1, [&](CProvince& p) {
        if (seams.hostsCentreOfTrade && seams.hostsCentreOfTrade(p.provinceId)) mark(p);
      });
      return;
    case 5:
      ForProvinces(1, [&](CProvince& p) {
        if (seams.canTargetColonist && seams.canTargetColonist(modeId, p.provinceId)) mark(p);
      });
      return;
    case 6:
      ForProvinces(1, [&](CProvince& p) {
        if (seams.canTargetTrader && seams.canTargetTrader(modeId, p.provinceId)) mark(p);
      });
      return;
    case 7: {
      const bool christian = mode->religion.stateReligion <= kOrthodox;
      ForProvinces(1, [&](CProvince& p) {
        if (!p.owner) return;
        const u32 faith = p.owner->religion.stateReligion;
        if (christian ? faith <= kReformed : faith == kShiite) mark(p);
      });
      return;
    }
    default: return;
  }
}

void Colonisation(u32 modeId, const MapModeSeams& seams) {
  ForProvinces(1, [&](CProvince& p) {
    if (IsWater(p)) return Paint(p, kWater);
    Paint(p, kPlainLand);
    const bool colonist = seams.canTargetColonist && seams.canTargetColonist(modeId, p.provinceId);
    const bool trader = seams.canTargetTrader && seams.canTargetTrader(modeId, p.provinceId);
    if (!colonist && !trader) return;
    Paint(p, 17, p.tradingPost ? 15 : (p.city ? 0 : 31));
  });
}

// The flags word of each mode; 9 keeps the word it finds.
constexpr std::array<u32, 11> kModeFlags = {0x443FC, 0x243FF, 0x800,  0x800,  0x2000, 0x5000,
                                            0x5000,  0x14000, 0x4000, 0,      0xA0810};

}  // namespace

const CMapModeCurrent& CurrentMapMode() { return Current(); }

MapModeSeams& GetMapModeSeams() {
  static MapModeSeams seams;
  return seams;
}

int PoliticalColour(u32 ownerId, bool fantasy) {
  if (fantasy) {
    switch (ownerId) {
      case 39: return 8;
      case 44: return 11;
      case 62: return 12;
      case 64: return 19;
      case 66: return 14;
      case 68: return 17;
      case 70: return 16;
      case 72: return 7;
      default: return 18;
    }
  }
  static const std::array<u8, 94> kByOwner = [] {
    std::array<u8, 94> t{};
    t.fill(18);
    auto set = [&t](std::initializer_list<u32> ids, u8 colour) {
      for (const u32 id : ids) t[id] = colour;
    };
    set({10}, 1);
    set({9}, 3);
    set({8}, 7);
    set({6}, 8);
    set({5}, 11);
    set({2}, 12);
    set({13}, 13);
    set({3}, 14);
    set({1}, 16);
    set({11}, 17);
    set({7}, 19);
    set({4}, 22);
    set({22, 33, 39, 46, 61, 75, 77, 88}, 4);
    set({19, 25, 36, 38, 42, 48, 58, 63, 67, 68, 78, 93}, 5);
    set({16, 18, 28, 31, 32, 41, 44, 45, 47, 54, 57, 59, 65, 91}, 6);
    set({17, 20, 35, 40, 43, 50, 51, 55, 60, 62, 66, 69, 74, 86, 87}, 10);
    set({14, 21, 23, 24, 27, 29, 49, 53, 70, 71, 90}, 15);
    return t;
  }();
  return ownerId < kByOwner.size() ? kByOwner[ownerId] : 18;
}

void RecolorProvinces(u32 countryId, int mode) {
  if (GetCountry(countryId) == nullptr) {
    const u32 local = LocalPlayerCountryId();
    if (GetCountry(local) != nullptr) countryId = local;
  }
  Current() = {mode, countryId};
  CMapModeState& state = MapModeState();
  state.borderComparison = 0;
  SetMapDirty();
  for (u32 id = 0; id < kProvinceCount; ++id) {
    CProvince& p = GetProvince(id);
    p.SetShade(CProvince::kDefaultShade);
    p.imperial = p.IsImperialProvince() ? 1 : 0;
  }
  if (mode < 0 || mode > kMapModeColonisation || mode == kMapModeNone) {
    DebugTrace("Illegal color code!\n");
    return;
  }
  state.flags = kModeFlags[static_cast<std::size_t>(mode)];
  const MapModeSeams& seams = GetMapModeSeams();
  switch (mode) {
    case kMapModePolitical: Political(); break;
    case kMapModeTerrain: Terrain(); break;
    case kMapModeTradeGoods: TradeGoods(); break;
    case kMapModeIncome: Income(seams); break;
    case kMapModeCentresOfTrade: ShadeCentresOfTrade(seams); break;
    case kMapModeDiplomacy: Diplomacy(countryId); break;
    case kMapModeRelations: RelationsMode(countryId); break;
    case kMapModeReligion: ReligionMode(seams); break;
    case kMapModeTargets: Targets(countryId, seams); break;
    default: Colonisation(countryId, seams); break;
  }
  const u32 selected = MapViewState().selectedProvince;
  if (selected != 0 && mode != kMapModeCentresOfTrade) GetProvince(selected).AddShade(-16);
}

void RecolorCurrentMode() { RecolorProvinces(Current().countryId, Current().mode); }

void InstallMapModes() {
  // The province rules behind the modes; tests put fixed answers in place.
  MapModeSeams& seams = GetMapModeSeams();
  seams.totalIncome = [](u32 id) { return static_cast<double>(GetTotalIncome(GetProvince(id))); };
  seams.revoltRisk = [](u32 id) { return GetProvince(id).GetRevoltRisk(); };
  seams.centreOfTradeIndex = [](u32 id) {
    const CProvince& p = GetProvince(id);
    return p.cot ? static_cast<int>(p.cot->index) : -1;
  };
  seams.centreOfTradeCount = [] { return static_cast<int>(CentresOfTrade().Count()); };
  seams.hostsCentreOfTrade = [](u32 id) { return HostsCentreOfTrade(GetProvince(id)); };
  seams.canTargetColonist = [](u32 countryId, u32 id) {
    const CCountry* country = GetCountry(countryId);
    return country != nullptr && country->CanTargetColonist(id);
  };
  seams.canTargetTrader = [](u32 countryId, u32 id) {
    const CCountry* country = GetCountry(countryId);
    return country != nullptr && country->CanTargetTrader(id);
  };
  GetWorldMapHooks().recolorProvinces = [](u32 countryId, int mode) { RecolorProvinces(countryId, mode); };
  GetMapViewHooks().recolorCurrentMode = [] { RecolorCurrentMode(); };
}

}  // namespace qz
