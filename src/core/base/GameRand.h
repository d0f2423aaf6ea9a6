#pragma once
// GameRand: the simulation's one random generator. It reproduces the classic
// C runtime rand()/srand() sequence (RAND_MAX 32767) so that one seed gives
// the same game on every machine. Presentation-only randomness (sound
// variants, animations) uses PresentationRand(), never SimRand().
#include "core/Types.h"

namespace qz {

class GameRand {
 public:
  static constexpr int kRandMax = 32767;

  explicit GameRand(u32 seed = 1) : state_(seed) {}

  void Seed(u32 seed) { state_ = seed; }
  u32 State() const { return state_; }

  // 0 .. 32767, as rand().
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
  }

 private:
  u32 state_;
};

// The simulation's generator: srand/rand of the game rules.
GameRand& SimRand();
// A separate stream for sound and animation variety.
GameRand& PresentationRand();
// This machine's own stream, for the draws one machine makes alone and then
// sends as its outcome: the host's managers (units, combats, natives,
// revolts, random events, pirates) and computer players, a player's own
// choice of missions. The game's generator must be drawn alike on every
// machine, or the next battle's dice differ between them.
GameRand& LocalRand();
inline int LocalRoll() { return LocalRand().Next(); }
// Runs shared code that draws the game's generator (a ruler's or leader's
// making) with this machine's own stream in its place, where the host alone
// runs it and sends the outcome. Meanwhile LocalRand() is that same place,
// and a lending inside another keeps the outer one's.
bool& InLocalStream();
template <class F>
void WithLocalStream(F&& draws) {
  // Inside another lending the place already holds this machine's stream.
  if (InLocalStream()) {
    draws();
    return;
  }
  const GameRand shared = SimRand();
  SimRand() = LocalRand();
  InLocalStream() = true;
  draws();
  InLocalStream() = false;
  LocalRand() = SimRand();
  SimRand() = shared;
}

inline int Rand() { return SimRand().Next(); }
inline void SRand(u32 seed) { SimRand().Seed(seed); }

}  // namespace qz
