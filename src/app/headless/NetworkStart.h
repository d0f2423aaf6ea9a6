#pragma once
// The development start of a network game, beside QZ_SCENARIO, QZ_SEED and
// QZ_COUNTRY: QZ_HOST=PORT hosts a session there (0: any port, printed as
// "hosting on port N"), QZ_JOIN=ADDRESS:PORT joins one (QZ_SCENARIO is the
// host's alone). Each machine then goes through its lobby as a player
// would: the host's lobby chooses QZ_SCENARIO's list item with QZ_SEED as
// the game's seed, each clicks QZ_COUNTRY's shield once the scenario is
// taken (a client downloads a scenario it lacks first), and the host
// presses START once QZ_PLAYERS players (2 by default) hold countries. The
// lobbies hand the game over, the start handshake runs, and each closes
// its scenario window as its player would.
//
// QZ_ROAD=menu takes the way a player takes instead of opening the session
// at once: from the main menu, multiplayer, the name typed, Internet, then
// HOST, or QZ_JOIN's address typed and JOIN. QZ_ROAD=search goes to the
// local network's list of games (at QZ_JOIN's port, ":PORT"), prints
// "found NAME" for the first game listed and leaves.
#include <string_view>

#include "core/Types.h"

namespace qz {

// Installed by the development start when QZ_HOST or QZ_JOIN is set.
// scenario: the host's list path ("scenarios\\NAME"); seed: QZ_SEED.
void InstallNetworkStart(std::string_view scenario, u32 seed);
bool NetworkStartAsked();
bool NetworkStartIsHost();
// The lobby is done: every machine may start its game.
bool NetworkStartReady();

}  // namespace qz
