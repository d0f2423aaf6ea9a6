#include "country/CountryShields.h"

namespace qz {

void CCountryShields::Load(u32) {}

}  // namespace qz
