#pragma once
// The King's Generals and Admirals: what the King asks of them (made, set
// up, their front and main plan, the share of a General's main plan).

namespace qz {

void InstallKingMilitary();

}  // namespace qz
