#pragma once
// Plugs the year report book into the game start and shut-down (one book
// per game), the save game's "eyr" section and the main interface's book
// slots. Entries a test has set stay; calling it again changes nothing.
namespace qz {

void InstallYearReport();

}  // namespace qz
