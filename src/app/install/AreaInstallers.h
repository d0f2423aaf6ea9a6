#pragma once
// Plugs every area built after the engine core into the hooks of the areas
// before it and into the shell's start-up steps. The game's entry point and
// CHeadlessRun call it before start-up; calling it again changes nothing.
namespace qz {

void InstallAreas();

}  // namespace qz
