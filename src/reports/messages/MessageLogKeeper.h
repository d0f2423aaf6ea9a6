#pragma once
// What the message log showed when a game was written, kept for the rest of
// this run of the program, so that loading that file again shows the same
// lines. The lines are the player's view, not part of the game: the save
// file does not carry them, no machine's game depends on them, and a file
// written by an earlier run opens with an empty log.
#include <string_view>

namespace qz {

// Copies the running log's lines under the file's name (a later save under
// the same name replaces them).
void KeepMessageLogFor(std::string_view file);
// Adds the lines kept under the file's name to the running log.
void RestoreMessageLogFor(std::string_view file);
void ForgetKeptMessageLogs();

}  // namespace qz
