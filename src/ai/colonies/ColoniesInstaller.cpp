/*
 * Hands the King the two functions that build its merchant and colonial agents, and keeps one
 * process-wide set of counts.
 */
#include "ai/colonies/ColoniesInstaller.h"

#include "ai/colonies/AIColonialAgent.h"
#include "ai/colonies/AIMerchantAgent.h"
#include "ai/king/AIKing.h"

namespace qz {
namespace {

// Agent and King are linked in both directions before the agent starts.
template <class Agent>
void StartAgent(CAIKing& king) {
  auto* agent = new Agent(king);
  agent->SetParent(&king);
  king.AddChild(agent);
  agent->Start();
}

}  // namespace

CColonyCounts& ColonyCounts() {
  static CColonyCounts counts;
  return counts;
}

void InstallKingColonies() {
  AIKingParts& parts = GetAIKingParts();
  parts.startMerchantAgent = &StartAgent<CAIMerchantAgent>;
  parts.startColonialAgent = &StartAgent<CAIColonialAgent>;
}

}  // namespace qz
