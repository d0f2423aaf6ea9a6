#pragma once
// The answer pop-ups that wait for the player, kept in a save game. Each is
// kept as its kind, its wait (the deadline's day number, the days waited
// past it, 1 while it is a strip) and what it answers; a loaded game makes them
// again, so an offer the player has not answered can still be answered, and
// one left alone lapses or declines itself on the day it would have.
//
// The words of a pop-up come from a file: a kind out of range, a count that
// does not fit the kind, or a subject the game no longer holds makes no
// pop-up (the makers' own checks), and at most kMaxSavedPopupRecords are
// made.
#include <vector>

#include "core/Types.h"

namespace qz {

class CMainInterface;

// The waiting pop-ups of the player's interface, first to last.
std::vector<std::vector<i32>> SaveAnswerPopups(CMainInterface& owner);
// Makes the saved pop-ups again in the interface's pop-up list, in order.
void RestoreAnswerPopups(CMainInterface& owner, const std::vector<std::vector<i32>>& saved);

}  // namespace qz
