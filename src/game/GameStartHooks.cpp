#include "game/GameStartHooks.h"

namespace qz {

GameStartHooks& GetGameStartHooks() {
  static GameStartHooks hooks;
  return hooks;
}

}  // namespace qz
