// The province record's life: construction, reset, contents, map colour,
// natives and discovery.
#include <algorithm>
#include <cstring>

#include "core/objects/ObjectId.h"
#include "core/time/GameClock.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/SurfaceImage.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteLibrary.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr const char* kLabelFontSmall = "gfx\\fonts\\garamond14bold.bmp";
constexpr const char* kLabelFontLarge = "gfx\\fonts\\garamond24bold.bmp";
constexpr int kStripFrames = 8;
constexpr i32 kSmallNativesLimit = 31;
// The sprite library keys of the natives icon.
constexpr i32 kNativesCultureAzt = 12;
constexpr i32 kNativesCultureHin = 13;
constexpr i32 kNativesCultureChi = 14;
constexpr i32 kNativesCultureInd = 15;
constexpr i32 kNativesCultureZul = 16;
constexpr i32 kNativesCultureMus = 17;
constexpr i32 kSpriteTypeArmy = 0;
constexpr i32 kSpriteTypeCity = 3;
constexpr i32 kSpriteActionStand = 0;
constexpr i32 kSpriteActionNone = 27;
constexpr i32 kSpriteNoDirection = 10;
constexpr i32 kNativesCampLevel = 0;

std::unique_ptr<CSurfaceImage> MakeSprite(const char* file, const char* palette) {
  const ProvinceServices& services = GetProvinceServices();
  if (!services.createSprite) return nullptr;
  return std::unique_ptr<CSurfaceImage>(services.createSprite(file, palette, kStripFrames));
}

// The natives' sprite culture for the province's type class (the classes
// follow the lands: the Americas, Africa, India and the islands, the Far
// East).
i32 NativesCulture(int typeClass) {
  switch (typeClass) {
    case 0: case 1: return kNativesCultureAzt;
    case 2: return kNativesCultureInd;
    case 3: return kNativesCultureZul;
    case 4: case 9: return kNativesCultureMus;
    case 5: case 8: return kNativesCultureHin;
    case 6: case 7: return kNativesCultureChi;
    default: return kNativesCultureZul;
  }
}

}  // namespace

bool IsNativesBand(i32 natives) { return natives < kSmallNativesLimit; }

NativesLook NativesLookFor(int typeClass, i32 natives) {
  const i32 culture = NativesCulture(typeClass);
  // A band of fewer than 31 shows a figure of its people (before its camp);
  // more make a village, and the cultures past "zul" have none of their
  // own: they take the "ind" one.
  if (IsNativesBand(natives)) return {culture, kSpriteTypeArmy, kSpriteActionStand};
  return {culture > kNativesCultureZul ? kNativesCultureInd : culture, kSpriteTypeCity, kSpriteActionNone};
}

CSpriteKeys NativesCampKeys(int typeClass) {
  return {kSpriteTypeCity, NativesCulture(typeClass), kSpriteActionNone, kSpriteNoDirection, kNativesCampLevel};
}

CProvince::CProvince() : CNamedObject("Drawable") {
  InitProvinceState();
  stormStrip = MakeSprite("gfx\\map\\landscape\\storm_strip.bmp", "storm_strip_palette.bmp");
  iceStrip = MakeSprite("gfx\\map\\landscape\\ice_strip.bmp", "landscape_palette.bmp");
  religionIcons = MakeSprite("gfx\\interface\\religions.bmp", "");
  unnamedWord = 0;
}

CProvince::~CProvince() = default;

int CProvince::HandleEvent(CQZEvent& event) {
  const ProvinceServices& services = GetProvinceServices();
  return services.handleEvent ? services.handleEvent(*this, event) : kNotConsumed;
}

int CProvince::Read(CStatementReader& reader) {
  const ProvinceServices& services = GetProvinceServices();
  return services.read ? services.read(*this, reader) : CNamedObject::Read(reader);
}

int CProvince::Draw(u32 pass) {
  const ProvinceServices& services = GetProvinceServices();
  return services.draw ? services.draw(*this, pass) : 0;
}

void CProvince::ClearContents() {
  combats.reset();
  constructions.DeleteAll();
  units->RemoveAll();
  const ProvinceServices& services = GetProvinceServices();
  if (port && services.emptyPort) services.emptyPort(port);
}

void CProvince::InitProvinceState() {
  owner = controller = nullptr;
  city = nullptr;
  tradingPost = nullptr;
  port = nullptr;
  goods = nullptr;
  cot = nullptr;
  combats.reset();
  pirates = 0;
  whiteman = 0;
  looted = 0;
  storm = 0;
  stormByte = 0;
  frontierExposure = 0;
  recomputeMark = 0;
  recomputeMarkByte = 0;
  territoryUpdateBusy = 0;
  nationalismDate.year = 0;
  if (provinceId < kProvinceCount) ProvinceNeighbours(provinceId).ClearFlags();
  blockaded = 0;
  agent = nullptr;
  unnamedWord = 0;
  unnamedByte = 0;
  conquistadorTested = 0;
  countryFlags.fill(0);
  landscapeSprites.clear();
  landscapeDecorations.clear();
  shade = kDefaultShade;
  labelFontSmall = CFontCache::GetFont(kLabelFontSmall);
  labelFontLarge = CFontCache::GetFont(kLabelFontLarge);
  lootIcon.SetType(CSpriteSet::kTypeLoot);
}

void CProvince::ClearDiscovery() {
  discovered = 0;
  discoveryByte = 0;
  seen = 0;
  knownBy.fill(0);
  discoveryDate = {};
}

void CProvince::SetProvinceId(u32 id) {
  provinceId = id;
  idHolder.SetIdParts(IdKind::kProvince, id);
}

void CProvince::SetShade(int n) { shade = std::clamp(n, 0, kMaxShade); }

void CProvince::AddShade(int n) { SetShade(static_cast<int>(std::clamp<i64>(i64{shade} + n, 0, kMaxShade))); }

void CProvince::SetShownInColour(bool shown) {
  visible = shown ? 1 : 0;
  colourColumn = shown ? (colourColumn & (kDarkColourBit - 1)) : (colourColumn | kDarkColourBit);
}

void CProvince::SetMapColour(u32 code) {
  colourColumn = visible ? (code & (kDarkColourBit - 1)) : (code | kDarkColourBit);
}

void CProvince::SetNatives(i32 count) {
  if (count < 1) {
    nativesIcon.Show(false);
    nativesCamp.Show(false);
    natives = 0;
    return;
  }
  natives = std::min(count, nativesMax);
  const ProvinceServices& services = GetProvinceServices();
  const int typeClass = services.typeClass ? services.typeClass(*this) : terrain;
  const NativesLook look = NativesLookFor(typeClass, natives);
  nativesIcon.SetKey(look.culture, look.type, look.action, kSpriteNoDirection, 1);
  nativesIcon.SetPosition(manufactoryPos.x, manufactoryPos.y);
  nativesIcon.Show(true);
  if (!IsNativesBand(natives)) {
    nativesCamp.Show(false);
    return;
  }
  // The band's figure stands before its camp: half the camp's height lower.
  const CSpriteKeys camp = NativesCampKeys(typeClass);
  nativesCamp.SetKey(camp.culture, camp.type, camp.action, camp.direction, camp.level);
  nativesCamp.SetPosition(manufactoryPos.x, manufactoryPos.y);
  nativesCamp.Show(true);
  // A key without a look of its own leaves the set's look as it was: the
  // height is the library's for these keys, none without a look.
  const CSpriteSet* campLook = FindSpriteLook(camp);
  const i32 lowered = campLook ? campLook->GetSprite().GetHeight() / 2 : 0;
  nativesIcon.SetPosition(manufactoryPos.x, manufactoryPos.y + lowered);
}

void CProvince::Discover(u32 countryId) {
  if (countryId >= knownBy.size()) return;
  if (!discovered) {
    discovered = 1;
    discoveryDate = GameClockDate();
  }
  knownBy[countryId] = 1;
  const ProvinceServices& services = GetProvinceServices();
  if (services.addKnownProvince && services.countryAt) {
    if (CCountry* country = services.countryAt(countryId)) services.addKnownProvince(country, provinceId);
  }
  if (services.notifyDiscovery) services.notifyDiscovery(countryId, provinceId);
  const bool local = services.localPlayerId && services.localPlayerId() == countryId;
  for (u32 lakeId : lakes) {
    if (!IsMapProvince(lakeId)) continue;
    CProvince& lake = GetProvince(lakeId);
    // The known byte is set before the walk goes on, so lakes that list
    // each other end the walk.
    if (!lake.IsLake() || lake.IsKnownBy(countryId)) continue;
    lake.Discover(countryId);
    if (local) lake.seen = 1;
  }
}

}  // namespace qz
