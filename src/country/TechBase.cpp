#include "country/TechBase.h"

#include <algorithm>

namespace qz {

void CTechBase::SetStability(i32 level) { stability_ = std::clamp(level, kMinStability, kMaxStability); }

void CTechBase::SetLevel(u32 track, i32 level) {
  if (track < levels_.size()) levels_[track] = std::max(level, 0);
}

}  // namespace qz
