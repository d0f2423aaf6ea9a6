#include "ai/king/KingCensus.h"

#include <set>
#include <vector>

#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "ai/military/AIMilitaryMinister.h"
#include "ai/military/AIMilitaryPlan.h"
#include "core/events/Scheduler.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"

namespace qz {

CAICensus TakeAICensus() {
  CAICensus census;
  census.live = LiveAgentCount();
  census.dying = DyingAgentCount();
  std::set<const CAIAgent*> seen;
  for (u32 id = 0; id < kCountrySlots; ++id) {
    const auto* player = dynamic_cast<const CAIPlayer*>(GetCountry(id));
    const CAIKing* king = player ? player->King() : nullptr;
    if (!king) continue;
    ++census.kings;
    census.claims += king->ClaimCount();
    for (const auto* ministers : {&king->Generals(), &king->Admirals()}) {
      for (const CAIMinister* minister : *ministers) {
        if (!minister) continue;
        ++census.ministers;
        for (const CAIAgent* child : minister->Children()) census.militaryPlans += child && child->IsPlan() ? 1 : 0;
      }
    }
    std::vector<const CAIAgent*> walk{king};
    while (!walk.empty()) {
      const CAIAgent* agent = walk.back();
      walk.pop_back();
      if (!seen.insert(agent).second) continue;
      for (const CAIAgent* child : agent->Children()) walk.push_back(child);
      // A minister keeps its templates and waiting candidates beside its
      // children: they are its own, alive, though no child of it.
      if (const auto* minister = dynamic_cast<const CAIMilitaryMinister*>(agent)) {
        for (int kind = 0; kind < CAIMilitaryMinister::kKindCount; ++kind) {
          if (const CAIMilitaryPlan* plan = minister->Template(kind)) walk.push_back(plan);
        }
        for (int place = 0; place < minister->CandidateCount(); ++place) {
          if (const CAIMilitaryPlan* plan = minister->Candidate(place)) walk.push_back(plan);
        }
      }
    }
  }
  census.reached = static_cast<u32>(seen.size());
  census.proposals = CAIRelationAgent::ProposalCount();
  census.plansAdopted = CAIDiplomat::PlansAdopted();
  census.plansDeleted = CAIDiplomat::PlansDeleted();
  census.diplomaticRequests = CAIDiplomacyPlan::RequestsByType();
  GetScheduler().ForEachEvent([&census](CQZEvent& event) {
    if (event.GetBody()->receiver.kind == IdKind::kAgent) ++census.pending;
  });
  return census;
}

}  // namespace qz
