#pragma once
// A count of the computer players' agents for the long runs' reports: how
// many live, how many the Kings' trees reach, how many wait for their KILL,
// the claims the Kings hold and the agents' events still queued.
#include <array>

#include "core/Types.h"

namespace qz {

struct CAICensus {
  u32 kings = 0;
  u32 live = 0;
  u32 reached = 0;
  u32 dying = 0;
  u32 claims = 0;
  u32 pending = 0;
  // The Generals and Admirals, and the military plans running under them.
  u32 ministers = 0;
  u32 militaryPlans = 0;
  // The diplomacy's counts since the process began: proposals that built a
  // plan, plans admitted and deleted, and requests made by plan type.
  u32 proposals = 0;
  u32 plansAdopted = 0;
  u32 plansDeleted = 0;
  std::array<u32, 59> diplomaticRequests{};
  // Alive, yet neither in a King's tree nor waiting for its KILL: lost.
  u32 Unreached() const { return live > reached + dying ? live - reached - dying : 0; }
};

CAICensus TakeAICensus();

}  // namespace qz
