#pragma once
// The King's merchant and colonial agents join its household.
namespace qz {

void InstallKingColonies();

}  // namespace qz
