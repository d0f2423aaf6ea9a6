#pragma once
// The screen's own reminders (a window refresh, the minimap's marks redrawn
// after a peace): queued on one machine for its player and kept by no save,
// so neither a save's queue nor the game's state counts them.
#include "core/Types.h"
#include "core/events/EventTypes.h"

namespace qz {

inline constexpr bool IsScreenOnlyEvent(u32 type) {
  return type == CQZEVT_REFRESHWINDOWS || type == CQZEVT_UNNAMED_287;
}

}  // namespace qz
