#pragma once
// A country's counts of every arm from one walk of its units under
// construction, for a question asked often of several arms at once (the
// computer player's shipping capacity at every offer of an army).
#include <array>

#include "core/Types.h"
#include "country/object/CountryRecords.h"

namespace qz {

class CCountry;

// Every arm's CCountry::WholeUnderConstruction.
std::array<f32, kArmCount> WholeUnderConstructionByArm(const CCountry& country);
// Every arm's CCountry::GetArmCount.
std::array<u32, kArmCount> ArmCountsOf(const CCountry& country);

}  // namespace qz
