#include "military/combat/SiegeSprite.h"

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "platform/drawables/DrawList.h"
#include "platform/pictures/Palette.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteView.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/provinces/Province.h"

namespace qz {
namespace {

// The besiegers' figures stand spread about the army's place: the camp
// steps this far aside from them, so that its battery shows.
constexpr i32 kCampShift = 12;

bool OnMap(u32 provinceId) { return provinceId >= 1 && provinceId <= kLastMapProvince; }

bool IsSet(const CMapPoint& p) { return !(p == CMapPoint{}); }

}  // namespace

CMapPoint CSiegeSprite::CampPosition(const CProvince& province) {
  const CMapPoint city = IsSet(province.cityPos) ? province.cityPos : province.GetCentre();
  const CMapPoint army = IsSet(province.armyPos) ? province.armyPos : city;
  const i32 away = army.x >= city.x ? -kCampShift : kCampShift;
  return {(city.x + army.x) / 2 + away, (city.y + army.y) / 2};
}

CSiegeSprite::CSiegeSprite(const CProvince& province) : provinceId_(province.provinceId) {
  SetType(kSpriteType);
  const CMapPoint at = CampPosition(province);
  SetPosition(at.x, at.y);
  if (CDrawList* list = GetDrawList()) {
    list->Add(this, kDrawPriority);
    listed_ = true;
  }
}

CSiegeSprite::~CSiegeSprite() {
  if (!listed_) return;
  if (CDrawList* list = GetDrawList()) list->RemoveAll(this);
}

int CSiegeSprite::HandleEvent(CQZEvent& event) {
  CSpriteSet::HandleEvent(event);
  return kNotConsumed;
}

bool CSiegeSprite::IsDrawnNow() const {
  if (ended_ || !OnMap(provinceId_) || !SpriteUnitsShown()) return false;
  return MapProvinces().IsSeen(provinceId_) && MapProvinces().IsVisible(provinceId_);
}

int CSiegeSprite::Draw(u32 argument) {
  if (!IsDrawnNow()) return 0;
  GetSprite().brightness = kBrightnessNormal;
  return CSpriteSet::Draw(argument);
}

void CSiegeSprite::ShowAssault(bool assault) {
  const i32 action = assault ? kActionSiegeTower : kActionCamp;
  if (GetKeys().action != action) SetAction(action);
}

void CSiegeSprite::RestartAnimation() {
  CSprite& sprite = GetSprite();
  sprite.tickAccumulator = 0;
  sprite.SetFrame(0);
}

}  // namespace qz
