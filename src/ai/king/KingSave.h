#pragma once
// What a save keeps of the computer players, so that a loaded game goes on
// as the saved one would have: the position of their random stream, the
// last agent number handed out, every King with its household and plans
// (their tree, pools, claims, holders, units, provinces and the fields of
// each kind), which agent controls or refused each unit and manages each
// province, who listens on each channel, and the agents' dated events in
// their heap's order. One "ai" block, written only while a computer country
// exists; a save without it starts the Kings afresh, as before.
//
//   ai = {
//       value = -1325917162          the stream
//       agents = 412                 the last agent number
//       agent = { id kind country parent flags children... rejected... fields... }
//       event = { type agent year month day value }
//       unit = { kind id agent rejected-by... }
//       land = { province agent province agent ... }
//       channel = { channel agent agent ... }
//   }
//
// Floats are written as their bits, so that they come back exact. Every
// number read is checked: a record naming an agent, unit, province or
// country that is not there, or out of range, is dropped with a trace.
#include "core/Types.h"
#include "core/saves/SaveGameHooks.h"

namespace qz {

class CStatementReader;

int WriteComputerPlayers(const SectionEmit& emit);
// Reads the block whose "{" is taken and keeps it for TakeUpSavedKings.
int ReadComputerPlayers(CStatementReader& reader);
// A loaded game's block waits: its Kings do not start afresh.
bool SavedKingsPending();
// Once every country of the loaded game has started: the computer players
// as saved. False when no block was waiting. What was read is forgotten.
bool TakeUpSavedKings();
// A game that ends forgets a block it never took up.
void ForgetSavedKings();

}  // namespace qz
