#pragma once
// Wires the network session into every slot that asks for it: start-up
// makes it and shut-down deletes it, the main loop reads it once a pass and
// the game frame runs its handshake and silence check, the router offers it
// events and asks it who hosts, the scheduler sends through it, and the
// interface, chat, saves, event-flag store and the packet bridge's own-player
// check ask it about players. Entries a test already set stay.
namespace qz {

void InstallNetSession();

}  // namespace qz
