#pragma once
// What the local player must see of their battles, whatever the speed: the
// day one begins, each day while it lasts and the day it ends close a frame
// of their own, so that its news shows on its day and its window can be
// opened while it runs. Only how many days a frame carries follows from it; the days
// themselves, and so the game, are the same.
namespace qz {

class CCombat;

// A battle begins or ends on this machine: the day is remembered when a
// side holds units of the local player.
void NoteBattleDay(const CCombat& combat);
// True when a battle of the local player began or ended today, or runs.
bool LocalBattleShowsToday();
// Fills the clock's entry with LocalBattleShowsToday (or clears it).
void InstallBattleWatch(bool install);

}  // namespace qz
