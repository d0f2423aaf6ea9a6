#include "ProvinceTraits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>


namespace worldgen {
namespace {

// Terrain classes and climates the province file uses.
enum Terrain { kPlains = 0, kForest = 1, kMountains = 2, kDesert = 3, kMarsh = 4, kSea = 5, kLake = 6 };
enum Climate { kArctic = 0, kTropical = 1, kTemperate = 2, kHarsh = 4, kMildWinter = 5, kJungle = 6,
               kColdWinter = 7, kSouthernWinter = 8 };

bool In(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

// Areas (land) by what their ground mostly is.
bool AridArea(int a) { return In(a, {4, 5, 64, 65, 66, 68, 69, 70, 72, 115, 116, 122, 130}); }
bool RainforestArea(int a) { return In(a, {28, 32, 33, 34, 99, 103, 109, 124, 125, 126, 127}); }
bool WetlandArea(int a) { return In(a, {10, 12, 33, 34, 56, 79, 99, 103, 109}); }

// Regions whose open seas are stormy.
bool StormyRegion(int r) { return In(r, {25, 27, 28, 31, 35, 38, 39, 41, 42, 47, 54, 55, 57}); }

// The Canaries, the Iberian group's island south of 30 degrees north.
// Castile held the eastern islands by 1492, but the Guanches still held La
// Palma (conquered 1493) and Tenerife (1496): in 1492 the islands are
// nobody's, and their people live there.
bool IsCanaries(const WorldProvince& p) {
  return p.kind == ProvinceKind::Land && p.group == "Iberia" && p.latitude < 30.0;
}

int TerrainOf(const WorldProvince& p) {
  if (p.kind == ProvinceKind::Sea) return kSea;
  if (p.kind == ProvinceKind::Lake) return kLake;
  if (p.group == "Tibet" || p.meanHeight >= 0.38 || (p.maxHeight >= 0.95 && p.meanHeight >= 0.25)) return kMountains;
  const double lat = std::abs(p.latitude);
  if (AridArea(p.area) && (p.area != 68 || p.latitude < 47) && (p.area != 69 || Roll(p.id, 1, 3) != 0)) return kDesert;
  if (p.area == 114 && p.latitude < 32.5) return kDesert;
  if (p.area == 110 && Roll(p.id, 2, 2) == 0) return kDesert;
  if (WetlandArea(p.area) && p.meanHeight < 0.12 && Roll(p.id, 3, 2) == 0) return kMarsh;
  if (RainforestArea(p.area) && lat < 15) return kForest;
  if (p.latitude > 52 && p.latitude < 68) return Roll(p.id, 4, 4) == 0 ? kPlains : kForest;
  return Roll(p.id, 5, 3) == 0 ? kForest : kPlains;
}

int LandClimate(const WorldProvince& p, int terrain) {
  const double lat = p.latitude;
  if (terrain == kDesert) return kHarsh;
  if (std::abs(lat) < 12 && terrain == kForest && p.continent != 3) return kJungle;
  if (std::abs(lat) < 20) return kTropical;
  if (lat >= 62 || p.group == "Greenland" || p.group == "Arctic Islands") return kArctic;
  if (lat >= 52) return kColdWinter;
  if (lat >= 45) return kMildWinter;
  if (lat <= -38) return kSouthernWinter;
  return kTemperate;
}

int WaterClimate(const WorldProvince& p) {
  const double lat = p.latitude;
  if (lat >= 64 || lat <= -60) return kArctic;
  if (lat >= 52) return kColdWinter;
  if (lat >= 45) return kMildWinter;
  if (lat <= -40) return kSouthernWinter;
  return std::abs(lat) < 20 ? kTropical : kTemperate;
}

std::string ReligionOf(const WorldProvince& p) {
  if (p.kind != ProvinceKind::Land || IsCanaries(p)) return "exotic";
  const int a = p.area;
  if (In(a, {48, 52, 55, 60, 117})) return "orthodox";
  if (a == 62) return p.longitude > 20 ? "orthodox" : "catholic";
  if (a >= 42 && a <= 59) return "catholic";
  if (In(a, {69})) return "shiite";
  if (In(a, {61, 63, 64, 65, 66, 68, 70, 71, 72, 73, 97, 98, 99, 104, 114, 115, 116, 129, 130})) return "sunni";
  if (a == 128 && p.latitude > 10) return "sunni";
  return "exotic";
}

// The goods a land province may produce, by where it lies.
std::vector<const char*> GoodsChoices(const WorldProvince& p, int terrain) {
  const int a = p.area;
  const int r = p.region;
  if (p.group == "Greenland" || p.group == "Arctic Islands" || p.group == "Iceland") return {"FISH", "FURS"};
  if (terrain == kMountains && r != 13) return {"METAL", "MINERAL", "WOOL"};
  if (terrain == kDesert) return {"SALT", "WOOL", "SALT"};
  switch (r) {
    case 1:
      if (p.latitude > 50) return {"FURS", "FURS", "FISH"};
      if (In(a, {11, 15, 16})) return {"TOB", "GRAI", "NAVS"};
      if (In(a, {19, 21, 22})) return {"FISH", "NAVS", "FURS"};
      return {"FURS", "GRAI", "NAVS"};
    case 2: return a == 6 ? std::vector<const char*>{"GOLD", "METAL", "GRAI"} : std::vector<const char*>{"SUG", "TOB", "COT"};
    case 3: return {"SUG", "SUG", "TOB"};
    case 4:
      if (In(a, {29, 30, 31})) return {"GOLD", "METAL", "WOOL"};
      if (In(a, {38, 40, 41})) return {"WOOL", "GRAI", "FISH"};
      return {"SUG", "NAVS", "TOB"};
    case 5: return {"WOOL", "GRAI", "FISH"};
    case 6: return {"NAVS", "FISH", "METAL", "GRAI"};
    case 7: return {"GRAI", "NAVS", "FURS", "SALT"};
    case 8: return a == 56 ? std::vector<const char*>{"CLO", "FISH", "GRAI"} : std::vector<const char*>{"GRAI", "CLO", "METAL", "WINE"};
    case 9: return {"GRAI", "METAL", "WINE", "SALT"};
    case 10: return a == 59 ? std::vector<const char*>{"WINE", "WOOL", "SALT", "FISH"} : std::vector<const char*>{"WINE", "GRAI", "CLO", "SALT"};
    case 11: return {"WINE", "CLO", "GRAI", "SALT"};
    case 12: return a == 65 ? std::vector<const char*>{"SPIC", "ORIENT"} : std::vector<const char*>{"CLO", "WOOL", "GRAI", "ORIENT"};
    case 13: return {"FURS", "FURS", "METAL"};
    case 14: return In(a, {75, 83}) ? std::vector<const char*>{"SPIC", "SPIC", "COT"} : std::vector<const char*>{"COT", "CLO", "GRAI", "SPIC"};
    case 15: case 18: return {"ORIENT", "CLO", "GRAI", "METAL"};
    case 16: return {"SPIC", "ORIENT", "GRAI"};
    case 17: return {"SPIC", "SPIC", "ORIENT"};
    case 19: return a == 109 ? std::vector<const char*>{"SPIC", "NAVS"} : std::vector<const char*>{"WOOL", "GRAI", "FISH"};
    case 20: return a == 115 ? std::vector<const char*>{"COT", "GRAI"} : std::vector<const char*>{"GRAI", "SLAV", "SALT"};
    case 21: return In(a, {118}) ? std::vector<const char*>{"GOLD", "IVOR"} : std::vector<const char*>{"IVOR", "SPIC", "SLAV"};
    case 22: return a == 128 ? std::vector<const char*>{"GOLD", "SLAV", "IVOR"} : std::vector<const char*>{"SLAV", "IVOR", "GRAI"};
    case 23: return {"FISH", "SPIC", "SUG"};
    case 24: return {"WINE", "WOOL", "METAL"};
    default: return {"GRAI"};
  }
}

// Wealth of a region's provinces: the range of their base tax.
std::pair<int, int> TaxRange(const WorldProvince& p) {
  switch (p.region) {
    case 8: case 9: case 10: case 11: return {4, 9};
    case 5: case 15: case 14: return {3, 8};
    case 6: case 7: case 12: case 18: case 24: return {2, 6};
    case 16: case 17: case 20: return {2, 5};
    case 2: case 4: return p.area == 6 || p.area == 30 ? std::pair{3, 6} : std::pair{1, 3};
    case 13: return {1, 1};
    default: return {1, 3};
  }
}

// Native peoples live outside the settled Old World, and on the Canaries.
bool HasNatives(const WorldProvince& p) {
  if (p.kind != ProvinceKind::Land || p.group == "Iceland") return false;
  if (IsCanaries(p)) return true;
  if (p.continent == 1 || p.continent == 4) return true;
  if (p.continent == 5) return p.region != 20;
  return p.region == 13 || p.area == 109;
}

void SetNatives(const WorldProvince& p, ProvinceTraits& t) {
  if (!HasNatives(p)) return;
  const int base = p.region == 13 || p.continent == 4 ? 3 : 10;
  t.natives = base + Roll(p.id, 20, base * 6);
  t.ferocity = 0.5 + Roll(p.id, 21, 26) / 10.0;
  t.efficiency = 0.5 + Roll(p.id, 22, 16) / 10.0;
  t.negotiation = Roll(p.id, 23, 6);
  t.tolerance = 2 + Roll(p.id, 24, 9);
  // The colonists' odds fall by 4 points a degree of wilderness from 90: the
  // wildest land, 9, still leaves one settler in two arriving.
  t.wilderness = 1 + Roll(p.id, 25, 9);
}

const char* PictureOf(int terrain, int climate) {
  switch (terrain) {
    case kForest: return climate == kTropical || climate == kJungle ? "jungle" : "forest";
    case kMountains: return "mountain";
    case kDesert: return "desert";
    case kMarsh: return "marsh";
    case kSea: return "sea";
    case kLake: return "lake";
    default: return climate == kArctic ? "tundra" : "plains";
  }
}

}  // namespace

int Roll(int id, int purpose, int n) {
  std::uint64_t x = (static_cast<std::uint64_t>(id) << 16) ^ static_cast<std::uint64_t>(purpose) ^ 0x5DEECE66Dull;
  x = (x ^ (x >> 33)) * 0xFF51AFD7ED558CCDull;
  x = (x ^ (x >> 33)) * 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  return n > 0 ? static_cast<int>(x % static_cast<std::uint64_t>(n)) : 0;
}

ProvinceTraits TraitsOf(const WorldProvince& p) {
  ProvinceTraits t;
  t.terrain = TerrainOf(p);
  t.religion = ReligionOf(p);
  if (p.kind != ProvinceKind::Land) {
    t.climate = WaterClimate(p);
    t.picture = PictureOf(t.terrain, t.climate);
    if (p.kind == ProvinceKind::Sea) {
      t.freezes = t.climate == kArctic || (t.climate == kColdWinter && In(p.region, {29, 39, 40})) ? 1 : 0;
      t.storms = StormyRegion(p.region) && Roll(p.id, 6, 2) == 0 ? 1 : 0;
    }
    return t;
  }
  t.climate = LandClimate(p, t.terrain);
  t.picture = PictureOf(t.terrain, t.climate);
  const std::vector<const char*> choices = GoodsChoices(p, t.terrain);
  t.goods = choices[static_cast<std::size_t>(Roll(p.id, 7, static_cast<int>(choices.size())))];
  if (t.goods == "GOLD") t.goldValue = 10 + Roll(p.id, 8, 31);
  const auto [low, high] = TaxRange(p);
  t.tax = low + Roll(p.id, 9, high - low + 1);
  t.manpower = std::max(1, t.tax / 2 + Roll(p.id, 10, 2));
  // The trade cities that the rules single out are worth more.
  if (p.id == 338 || p.id == 370) t.valueBonus = 4;
  if (p.id == 247 || p.id == 380 || p.id == 403) t.valueBonus = 3;
  SetNatives(p, t);
  return t;
}

}  // namespace worldgen
