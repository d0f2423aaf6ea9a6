#pragma once
// Plugs the game object and what it makes into the shell and the earlier
// areas: the data checksum step of start-up, the scenario header's section,
// the managers that the host's request dispatcher reaches, and the game
// start's hooks onto the subsystems built after the game area.
namespace qz {

void InstallGameObject();

}  // namespace qz
