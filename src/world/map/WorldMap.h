#pragma once
// The world map of the whole run: bounding boxes, neighbour lists, the map
// grid with its zoom levels, the colour scales and the fog grid, loaded once
// at start-up by LoadWorldMap. Parts of the load that belong to the map's
// drawing (minimap, colours) run through hooks that those parts install.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/Types.h"
#include "world/map/ColorScales.h"
#include "world/map/IncGrid.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGrid.h"
#include "world/map/MapRect.h"

namespace qz {

struct WorldMapHooks {
  std::function<void(const u8* fogTable)> createMinimap;          // load step 10
  std::function<void(u32 countryId, int mapMode)> recolorProvinces; // load step 11
  std::function<void()> buildColorTable;                           // load step 12
  // The start-up's whole load and the shut-down's release of the zoom
  // levels, LoadWorldMap and FreeLightmaps when unset: a program that starts
  // and ends the game again and again may keep the levels it checked once.
  std::function<bool()> load;
  std::function<void()> releaseLevels;
};
WorldMapHooks& GetWorldMapHooks();

// The contents of the map's files; a missing file is an empty optional.
struct CMapFiles {
  std::optional<CFileBytes> boundBoxes;   // "map\boundbox.tbl"
  std::optional<CFileBytes> adjacency;    // "map\adjacent.tbl"
  std::optional<CFileBytes> idGrid;       // "map\idgrid.tbl"
  std::array<std::optional<CFileBytes>, kZoomLevelCount> lightmaps;  // "map\lightmap%d.tbl"
  std::optional<CFileBytes> incGrid;      // "map\incgrid.tbl" (optional)
  // Levels taken from an earlier load (TakeZoomLevels), each standing for
  // its lightmap when that file is not given.
  std::array<CZoomLevel, kZoomLevelCount> keptLevels;
};
CMapFiles ReadMapFiles();
// The same but for the lightmaps.
CMapFiles ReadMapTables();

// The whole load, in the order of the start-up step "INIT_GAMEMAP_SPRITES".
// False when any required table is missing, short or malformed; the map then
// counts as not loaded and no game may start.
bool LoadWorldMap();
// The same load with the binary tables already in memory ("map\\colorscales.csv"
// is still read from the data folder).
bool LoadWorldMapFrom(CMapFiles files);
// The hooks' load (LoadWorldMap unless set), reporting "Map init failed"
// through the critical box on failure.
bool InitWorldMap();
bool IsWorldMapLoaded();
// Releases the zoom levels; the map then counts as not loaded.
void FreeLightmaps();
// The zoom levels taken out whole, as their load left them, for another
// load of the same files; the map then counts as not loaded.
std::array<CZoomLevel, kZoomLevelCount> TakeZoomLevels();

// "map\boundbox.tbl": 1,477 boxes; false for a short file or a box that is
// inverted or lies outside the map's range.
bool SetBoundBoxes(ByteSpan bytes);
CMapRect GetProvinceBounds(u32 provinceId);  // empty box for ids outside 0..1,476
// The centre of the bounding box (division toward zero); id -1 means 1.
CMapPoint GetProvinceCentre(i32 provinceId);

CMapGrid& MapGrid();
CIncGrid& FogGrid();
const CColorScales& MapColorScales();
// Reads "map\\colorscales.csv" again; false (the scales kept) when it fails.
bool ReloadColorScales();

}  // namespace qz
