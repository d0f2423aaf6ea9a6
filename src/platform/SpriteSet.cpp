#include "platform/SpriteSet.h"

namespace qz {
namespace {

int g_liveSpriteSets = 0;

}  // namespace

int CSpriteSet::LiveCount() { return g_liveSpriteSets; }

CSpriteSet::CSpriteSet() : CDrawable("Drawable") {
  ++g_liveSpriteSets;
  SelectLook();
}

CSpriteSet::~CSpriteSet() { --g_liveSpriteSets; }

void CSpriteSet::SetKey(i32 culture, i32 type, i32 action, i32 direction, i32 level) {
  keys_ = {type, culture, action, direction, level};
  SelectLook();
}

void CSpriteSet::SetType(i32 type) {
  keys_.type = type;
  SelectLook();
}

void CSpriteSet::SetCulture(i32 culture) {
  keys_.culture = culture;
  SelectLook();
}

void CSpriteSet::SetAction(i32 action) {
  keys_.action = action;
  SelectLook();
}

void CSpriteSet::SetDirection(i32 direction) {
  keys_.direction = direction;
  SelectLook();
}

void CSpriteSet::SetLevel(i32 level) {
  keys_.level = level;
  SelectLook();
}

}  // namespace qz
