#pragma once
// Wires the front end into the shell: start-up opens the main menu, the
// main loop shows it and takes the scenario and seed it hands over, input
// goes to it while it shows (until the side bar takes the input slot), and
// the intro replay and credits reach the display, clock and sound through
// the shell. Entries a test or the development start already set stay.
namespace qz {

void InstallFrontEnd();

}  // namespace qz
