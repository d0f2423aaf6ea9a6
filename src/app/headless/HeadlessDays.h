#pragma once
// The headless measurement run: the game that the development start names
// (QZ_SCENARIO, QZ_COUNTRY, QZ_SEED) runs a number of game days as fast as
// the simulation goes, without frame pacing, and one line reports
// "days N, game days per second X".
#include <string>

#include "core/Types.h"

namespace qz {

// Answers the program's exit code: 0 once the days have passed, 1 when the
// game never started or its days stopped.
int RunHeadlessDays(u32 days, std::string commandLine);

// The game object runs and its clock is running.
bool HeadlessGameRuns();
// The game days a frame of a run carries: QZ_DAYS_PER_FRAME (1 to 10, a
// development variable that shows the game does not depend on it), else the
// most a frame may carry.
u32 DaysPerFrame();

}  // namespace qz
