#pragma once
// The world map of the data root loaded afresh by the game's own load, its
// zoom levels (megabytes of lightmaps, each record checked) read and checked
// once a process: the levels the last such load left are taken back when the
// data root is the same and no one has set, freed or taken a level since
// (the grid's stamp says so), and read from their files otherwise. Every
// other table is read and applied anew and the province records are made
// anew, as LoadWorldMap does.
namespace qz::test {

bool LoadWorldMapKeepingLevels();

// Has the shell's start-up load the map by LoadWorldMapKeepingLevels, and
// its shut-down put the levels of that load aside for the next such load
// instead of freeing them, while they are untouched since; levels anyone
// else set are freed as the shut-down frees them. Set on the world map's
// hooks, so it lasts until those are put back. The map counts as not loaded
// after the shut-down either way.
void KeepZoomLevelsAcrossShellRuns();

}  // namespace qz::test
