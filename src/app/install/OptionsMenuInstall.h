#pragma once
// Plugs the in-game menu into the router and the side bar (its receiver
// while open), the main interface's menu command and its test of what lies
// over the map, the game start's tear-down (the menu goes with its game) and
// the music player. Entries a test has set stay.
namespace qz {

void InstallOptionsMenu();

}  // namespace qz
