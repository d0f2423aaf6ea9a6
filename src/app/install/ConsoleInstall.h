#pragma once
// Plugs the console into the game start (made with the first game, kept
// across loads), the shut-down, the in-game frame (drawn after the draw
// list), the keyboard's F12, the side bar's first offer of every event, and
// the network session's chat groups and player table. Entries a test has
// set stay.
namespace qz {

void InstallConsole();

}  // namespace qz
