#pragma once
// Plugs the game object and what it makes into the shell and the earlier
// areas: the data checksum step of start-up, the scenario header's section,
// the managers that the host's request dispatcher reaches, and the game
// start's hooks onto the subsystems built after the game area.
namespace qz {

// The game path under which the development start keeps the save game it
// loads (QZ_LOAD, copied into the user folder) and names the one it writes
// (QZ_SAVE), so that a game saved, loaded and saved again names the same
// option file.
inline constexpr const char* kDevelopmentSaveGame = "scenarios\\save games\\qz_game.qzg";

void InstallGameObject();

}  // namespace qz
