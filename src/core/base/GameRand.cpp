#include "core/base/GameRand.h"

namespace qz {

GameRand& SimRand() {
  static GameRand instance;
  return instance;
}

GameRand& PresentationRand() {
  static GameRand instance;
  return instance;
}

GameRand& LocalRand() {
  static GameRand instance;
  return InLocalStream() ? SimRand() : instance;
}

bool& InLocalStream() {
  static bool lent = false;
  return lent;
}

}  // namespace qz
