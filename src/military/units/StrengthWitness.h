#pragma once
// An army's strength decides where it may step only before a hostile
// fortress or into a barred treaty zone, where it must have the men the
// walls ask for. While a route is searched, each such test can be
// witnessed: the strengths that every test would answer alike form one
// range, and an army of any strength in it may step exactly where the first
// could.
#include <limits>

#include "core/Types.h"

namespace qz {

struct CStrengthRange {
  i32 atLeast = std::numeric_limits<i32>::min();
  i32 below = std::numeric_limits<i32>::max();

  bool Holds(i32 strength) const { return strength >= atLeast && strength < below; }
};

// Whether `strength` has the `needed` men; witnessed while a witness runs.
bool HasStrengthFor(i32 strength, i32 needed);

// Starts witnessing afresh; ending returns the range the tests since allow.
void BeginStrengthWitness();
CStrengthRange EndStrengthWitness();

}  // namespace qz
