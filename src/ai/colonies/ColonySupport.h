#pragma once
// What the colonial and merchant agents' plans share: the King they ask,
// and the amounts that count as enough.
#include "ai/king/AIKing.h"

namespace qz::colonies {

inline CAIKing* KingOf(CAIAgent* owner) { return owner && owner->IsKing() ? static_cast<CAIKing*>(owner) : nullptr; }

// A float counts every whole ducat up to here.
inline constexpr f64 kMostDucats = 16777216.0;
// What a grant may fall short of what was asked and still count as all.
inline constexpr f32 kEnough = 0.01f;

}  // namespace qz::colonies
