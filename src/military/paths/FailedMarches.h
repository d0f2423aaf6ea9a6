#pragma once
// The computer players' marches that found no way, remembered while the
// world stands still: a King grants its armies and fleets to one claim at
// a time, offering up to a hundred of them to the same target, and nothing
// on the map changes between the offers nor between the claims (they give
// orders; the orders are carried out on the days to come).
//
// A march over land that finds no way has reached every province its army
// may reach from where it stands, and none of them borders the goal. Another
// army of the same country, exiled or not alike, standing on land of the
// same owner (an army may always walk on through the land it stands on) and
// weaker than the least that the fortresses and treaty zones that stopped
// the first asked for (military/units/StrengthWitness.h), may enter no
// province the first could not: standing anywhere the first march reached,
// it finds no way either to that goal or to any other that none of those
// provinces borders (a goal is entered more freely than the way to it, but
// only from a province next to it), and is told so without a search. A
// computer player's voyage is remembered alike, for fleets that also agree
// in having an explorer, who opens unknown waters.
//
// A conquest route that finds no way (an army shipped to a goal it may not
// reach, offered over and over to the same invasion) is remembered too. What
// such a search reaches hangs on where it began, for a route that has landed
// may not put to sea again, so only a search from the same start is told:
// by an army alike in all the search asks of it, and of a strength that
// every fortress and treaty-zone test of the first search answers alike
// (military/units/StrengthWitness.h).
//
// A conquest route may also be told without a search that no way exists
// when the goal lies beyond what a freer route could reach. Once a route
// finds no way, every province that a route of its army free to put to sea
// again could reach from its start is walked; an army alike and weaker
// than the walls that stopped that walk ask for, starting anywhere in
// them, can step into no other province, so a goal that none of them
// borders is beyond its reach too, whatever order the search would have
// taken the provinces in.
//
// A conquest route's goal is first asked whether the army's country may set
// foot in it at all, which hangs on whose the province is and on the
// country's wars, treaties and overlordships, none of which a grant
// changes: a King offering many armies to one goal has it answered once.
//
// The memory lasts as long as the outermost CFailedMarchScope; outside any
// scope nothing is remembered.
#include <functional>
#include <optional>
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

// Whether a march of the army (or a voyage of the fleet) from `start` to
// `goal` is known to find no way.
bool IsKnownFailedMarch(const CUnit& army, u32 start, u32 goal);
// Remembers a march or voyage that found no way and every province it reached.
void RememberFailedMarch(const CUnit& army, u32 goal, std::span<CProvince* const> reached);

// Whether a conquest route of the army from `start` to `goal` is known to
// find no way; when it is not, the search that follows is witnessed.
bool IsKnownFailedRoute(const CUnit& army, u32 start, u32 goal);
// Remembers the witnessed conquest route from `start` that found no way.
void RememberFailedRoute(const CUnit& army, u32 start, u32 goal);

// Whether a conquest route of the army from `start` to `goal` cannot exist
// even were a route free to put to sea again after landing.
bool IsBeyondRouteReach(const CUnit& army, u32 start, u32 goal);
// After a conquest route from `start` found no way: walks every province
// such a freer route of the army could reach, `mayEnter` answering whether
// a step (other than into the goal) may enter a province, and remembers it.
void RememberRouteReach(const CUnit& army, u32 start, const std::function<bool(const CProvince&)>& mayEnter);

// The country's remembered answer whether it may enter the province
// (none: not asked yet, or outside any scope).
std::optional<bool> KnownCountryEntry(u32 country, u32 province);
void RememberCountryEntry(u32 country, u32 province, bool mayEnter);

}  // namespace qz
