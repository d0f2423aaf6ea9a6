#include "ai/king/KingCensus.h"

#include <set>
#include <vector>

#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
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
    std::vector<const CAIAgent*> walk{king};
    while (!walk.empty()) {
      const CAIAgent* agent = walk.back();
      walk.pop_back();
      if (!seen.insert(agent).second) continue;
      for (const CAIAgent* child : agent->Children()) walk.push_back(child);
    }
  }
  census.reached = static_cast<u32>(seen.size());
  GetScheduler().ForEachEvent([&census](CQZEvent& event) {
    if (event.GetBody()->receiver.kind == IdKind::kAgent) ++census.pending;
  });
  return census;
}

}  // namespace qz
