#pragma once

namespace qz {

// The kinds of military plan a minister keeps a template of: the General's
// 0 to 3, the Admiral's 4 to 6. The plans and the ministers both name them.
struct MilitaryPlanKinds {
  enum Kind : int {
    kLandAttack = 0,
    kConquest = 1,
    kDefence = 2,
    kInvasion = 3,
    kBreakBlockade = 4,
    kBlockade = 5,
    kNavalAttack = 6,
    kKindCount = 7
  };
};

}  // namespace qz
