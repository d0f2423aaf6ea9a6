#pragma once
// The King's merchant and colonial agents join its household; what they
// have done since the counts were last cleared (the benchmarks and the
// campaign checks read them).
#include "core/Types.h"

namespace qz {

struct CColonyCounts {
  u32 colonistsSent = 0;
  u32 tradersSent = 0;
  u32 merchantsSent = 0;
  u32 nativeAttacks = 0;
  u32 seaExplorations = 0;
  u32 landExplorations = 0;
  u32 settlementPlans = 0;
  u32 merchantPlans = 0;
};
CColonyCounts& ColonyCounts();

void InstallKingColonies();

}  // namespace qz
