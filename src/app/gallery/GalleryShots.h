#pragma once
// The gallery's lists of shots: England's (the campaign's summer of 1492,
// the crossing to Boulogne and, when asked for, France's offer of the
// autumn) and Castile's. Each shot names its picture, opens its window and
// may wait for a day or for its subject to come about.
#include <functional>
#include <optional>
#include <vector>

#include "core/time/GameDate.h"

namespace qz {
class CMainInterface;
}  // namespace qz

namespace qz::gallery {

struct Shot {
  const char* name;
  // Sets the subject up and opens the window; false when the world holds no
  // subject for it (the shot is skipped).
  std::function<bool(CMainInterface&)> open;
  // The game date from which the shot may be taken (the game runs on until
  // then); none: at once.
  std::optional<CGameDate> from = std::nullopt;
  // Asked every frame until it answers true (the game runs on meanwhile);
  // none: at once. It may give the orders that bring the subject about.
  std::function<bool(CMainInterface&)> ready = nullptr;
};

std::vector<Shot> EnglandShots();
std::vector<Shot> CastileShots();

}  // namespace qz::gallery
