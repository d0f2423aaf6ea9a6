/*
 * Fills two entries of the table from GetAIKingParts with functions that build the diplomat and
 * the relation agents; installing creates neither.
 */
#include "ai/diplomacy/DiplomacyInstaller.h"

#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/king/AIKing.h"

namespace qz {
namespace {

// The household's diplomat, made and started under the King.
CAIAgent* StartDiplomat(CAIKing& king) {
  auto* diplomat = new CAIDiplomat(&king);
  diplomat->SetParent(&king);
  // The diplomat knows its parent and is the King's child before Start runs.
  king.AddChild(diplomat);
  diplomat->Start();
  return diplomat;
}

CAIAgent* MakeRelationAgent(CAIKing& king, u32 countryId) { return new CAIRelationAgent(&king, countryId); }

}  // namespace

void InstallDiplomacy() {
  AIKingParts& parts = GetAIKingParts();
  parts.startHousehold = &StartDiplomat;
  parts.makeRelationAgent = &MakeRelationAgent;
}

}  // namespace qz
