#pragma once
// The computer players' marches that found no way, remembered while the
// world stands still: a King grants its armies to one claim at a time,
// offering up to a hundred armies to the same target, and nothing on the
// map changes between the offers (they give orders; the orders are carried
// out on the days to come).
//
// A march over land that finds no way has reached every province its army
// may reach from where it stands, and none of them borders the goal. Another
// army of the same country, exiled or not alike, standing on land of the
// same owner (an army may always walk on through the land it stands on) and
// no stronger (a hostile fortress lets only the strong pass), may enter no
// province the first could not: standing anywhere the first march reached,
// it finds no way either, and is told so without a search.
//
// The memory lasts as long as the innermost CFailedMarchScope; outside any
// scope nothing is remembered.
#include <span>
#include <vector>

#include "core/Types.h"

namespace qz {

class CProvince;
class CUnit;

class CFailedMarchScope {
 public:
  CFailedMarchScope();
  ~CFailedMarchScope();
  CFailedMarchScope(const CFailedMarchScope&) = delete;
  CFailedMarchScope& operator=(const CFailedMarchScope&) = delete;
};

// Whether a march of the army from `start` to `goal` is known to find no way.
bool IsKnownFailedMarch(const CUnit& army, u32 start, u32 goal);
// Remembers a march that found no way and every province it reached.
void RememberFailedMarch(const CUnit& army, u32 goal, std::span<CProvince* const> reached);

}  // namespace qz
