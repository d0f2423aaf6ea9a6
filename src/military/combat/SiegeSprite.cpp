#include "military/combat/SiegeSprite.h"

#include "platform/sprites/Sprite.h"

namespace qz {

CSiegeSprite::CSiegeSprite() { SetType(kSpriteType); }

CSiegeSprite::~CSiegeSprite() = default;

void CSiegeSprite::RestartAnimation() {
  CSprite& sprite = GetSprite();
  sprite.tickAccumulator = 0;
  sprite.SetFrame(0);
}

}  // namespace qz
