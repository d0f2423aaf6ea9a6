#pragma once
// CSiegeSprite: the besiegers' camp before the walls of a besieged city. The
// siege owns it; the province it stands in steps its animation and places
// and draws it while the city is besieged (an assault shows the city's own
// tower instead).
#include "core/Types.h"
#include "platform/sprites/SpriteSet.h"

namespace qz {

class CSiegeSprite final : public CSpriteSet {
 public:
  // The map sprites' type of a siege ("t-siege"); the camp has no action
  // of its own.
  static constexpr i32 kSpriteType = 10;

  CSiegeSprite();
  ~CSiegeSprite() override;

  // The animation starts over from its first frame.
  void RestartAnimation();
};

}  // namespace qz
