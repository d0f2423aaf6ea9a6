#pragma once
// Plugs the game object and what it makes into the shell and the earlier
// areas: the data checksum step of start-up, the scenario header's section,
// the managers that the host's request dispatcher reaches, and the game
// start's hooks onto the subsystems built after the game area.
#include <string>

namespace qz {

// The game path under which the development start keeps the save game it
// loads (QZ_LOAD, copied into the user folder) and names the one it writes
// (QZ_SAVE), so that a game saved, loaded and saved again names the same
// option file.
inline constexpr const char* kDevelopmentSaveGame = "scenarios\\save games\\qz_game.qzg";

// The exit code of a development start that cannot happen.
inline constexpr int kDevelopmentStartFailed = 2;

void InstallGameObject();

// What is wrong with the development start the environment asks for, in one
// line: a scenario or save game that does not exist or does not read. Empty
// when nothing is, or no such start is asked for.
const std::string& DevelopmentStartError();
// Whether the environment asks for a development start (QZ_SCENARIO or
// QZ_LOAD): the game then begins at once, without the opening videos.
bool DevelopmentStartAsked();

}  // namespace qz
