#pragma once
// The sounds of a battle the local player fights in: a fire pattern
// (muskets and cannon) and a shock pattern (swords and the cries of the
// wounded), heard near the battle's province; a fleet's two patterns play
// its one table of broadsides, the shock pattern at twice the pace.
// A battle plays the pattern of its phase and stops the other; the
// patterns leave the pattern player when the battle ends or goes.
// CSiegeSound: the cannonade of a siege's roll, heard near the besieged
// province, played once through from its start at each roll.
#include <memory>

#include "core/Types.h"

namespace qz {

class CSoundPattern;

class CBattleSounds {
 public:
  CBattleSounds(bool naval, i32 x, i32 y);
  ~CBattleSounds();
  CBattleSounds(const CBattleSounds&) = delete;
  CBattleSounds& operator=(const CBattleSounds&) = delete;

  // The phase's pattern plays from its start; the other stops.
  void Play(bool fire);
  void Stop();
  bool IsPlaying(bool fire) const;

 private:
  std::unique_ptr<CSoundPattern> fire_;
  std::unique_ptr<CSoundPattern> shock_;
};

class CSiegeSound {
 public:
  CSiegeSound(i32 x, i32 y);
  ~CSiegeSound();
  CSiegeSound(const CSiegeSound&) = delete;
  CSiegeSound& operator=(const CSiegeSound&) = delete;

  // From its first step, whether it was playing or not.
  void Restart();
  void Stop();
  bool IsPlaying() const;

 private:
  std::unique_ptr<CSoundPattern> pattern_;
};

}  // namespace qz
