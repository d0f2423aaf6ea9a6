#pragma once
// Plugs the briefing windows into the game start (the scenario window), the
// event-flag store (the end window), the main interface's F1 slot and country
// window, and the network session's answers. Entries a test has set stay.
namespace qz {

void InstallBriefings();

}  // namespace qz
