#pragma once
// The generated sample world's map, loaded once per test program.
namespace qz::test {

// Points the data root at the sample world and loads its map unless it is
// loaded already; true when it is.
bool LoadSampleWorldMap();
// Loads it again, for tests that changed the map's tables.
bool ReloadSampleWorldMap();

}  // namespace qz::test
