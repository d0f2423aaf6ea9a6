#include "platform/Drawable.h"

namespace qz {

int CDrawable::Draw(u32) { return 0; }

}  // namespace qz
