#pragma once
// Plugs the game messages (the message types, the message output and the
// message log) into the settings record, the game start and shut-down, the
// side bar's message-log slots and the earlier areas' message hooks.
// Entries a test has set stay.
namespace qz {

void InstallMessages();

}  // namespace qz
