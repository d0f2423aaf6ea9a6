#include "country/ModifierSet.h"

namespace qz {

double CModifierSet::Total(u32) const { return 0.0; }

}  // namespace qz
