#pragma once
// Plugs the game screen (the side bar, the main interface and the overlay
// layer) into the shell and the earlier areas: the start-up and shut-down
// steps, the local player's country class (the tutorial screen in a
// tutorial), the frame's shading and header
// hooks, the map's input lock, and the interface section of save games.
// Entries a test has set stay.
namespace qz {

void InstallGameScreen();

}  // namespace qz
