#pragma once
// The military's answers to the country's unit and leader handlers
// (country/handlers/UnitLifeHooks.h): making armies and fleets, finishing
// them, their facts, the parts of their deletion and the transfers.

namespace qz {

void InstallUnitLifeHooks();

}  // namespace qz
