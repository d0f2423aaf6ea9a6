#pragma once
// What the computer players remember across a save: the position of their
// random stream and, for each computer country, what its relation agents
// keep of each other country (the reason of its war on it, the day of the
// last proposal made to it). A save holds it in one "ai" block, written only
// while Kings run and only what differs from a fresh start; a loaded game
// hands it back once its Kings have started, so that they do not forget a
// claim war's hard terms or propose at once to everyone they just wrote to.
//
//   ai = {
//       value = -1325917162
//       relation = { country = 3 id = 1 value = 3 date = { year = 1493 month = may day = 4 } }
//   }
#include "core/Types.h"
#include "core/saves/SaveGameHooks.h"

namespace qz {

class CStatementReader;

int WriteComputerPlayers(const SectionEmit& emit);
// Reads the block whose "{" is taken and keeps it until TakeUpComputerPlayers.
int ReadComputerPlayers(CStatementReader& reader);
// After the Kings' start: the stream and the agents' memory as saved; what
// was read is then forgotten.
void TakeUpComputerPlayers();

}  // namespace qz
