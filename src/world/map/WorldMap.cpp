#include "world/map/WorldMap.h"

#include <array>
#include <cstdio>
#include <utility>

#include "core/base/Diagnostics.h"
#include "core/files/BinaryFile.h"
#include "world/map/MapGeometry.h"
#include "world/map/MapProvinceAccess.h"
#include "world/map/Neighbours.h"

namespace qz {
namespace {

struct CWorldMapState {
  std::array<CMapRect, kProvinceCount> bounds{};
  CMapGrid grid;
  CIncGrid fog;
  CColorScales scales{};
  bool loaded = false;
};

CWorldMapState& State() {
  static CWorldMapState state;
  return state;
}

bool BoxInRange(const CMapRect& r) {
  return r.left <= r.right && r.top <= r.bottom && r.left >= -kMapWidth && r.right < 2 * kMapWidth && r.top >= 0 &&
         r.bottom <= kMapHeight;
}

}  // namespace

WorldMapHooks& GetWorldMapHooks() {
  static WorldMapHooks hooks;
  return hooks;
}

CMapGrid& MapGrid() { return State().grid; }
CIncGrid& FogGrid() { return State().fog; }
const CColorScales& MapColorScales() { return State().scales; }
bool ReloadColorScales() { return LoadColorScales("palette.act", State().scales); }

bool SetBoundBoxes(ByteSpan bytes) {
  if (bytes.size() < kProvinceCount * sizeof(CMapRect)) {
    DebugTrace("bounding boxes: %zu bytes\n", bytes.size());
    return false;
  }
  std::array<CMapRect, kProvinceCount> boxes{};
  for (u32 i = 0; i < kProvinceCount; ++i) {
    const u8* p = bytes.data() + i * sizeof(CMapRect);
    boxes[i] = {LoadI32(p), LoadI32(p + 4), LoadI32(p + 8), LoadI32(p + 12)};
    if (!BoxInRange(boxes[i])) {
      DebugTrace("bounding box of province %u out of range\n", i);
      return false;
    }
  }
  State().bounds = boxes;
  return true;
}

CMapRect GetProvinceBounds(u32 provinceId) {
  return provinceId < kProvinceCount ? State().bounds[provinceId] : CMapRect{};
}

CMapPoint GetProvinceCentre(i32 provinceId) {
  if (provinceId == -1) provinceId = 1;
  const CMapRect r = provinceId >= 0 ? GetProvinceBounds(static_cast<u32>(provinceId)) : CMapRect{};
  return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

CMapFiles ReadMapTables() {
  CMapFiles files;
  files.boundBoxes = ReadMapFile("map\\boundbox.tbl");
  files.adjacency = ReadMapFile("map\\adjacent.tbl");
  files.idGrid = ReadMapFile("map\\idgrid.tbl");
  files.incGrid = ReadMapFile("map\\incgrid.tbl");
  return files;
}

CMapFiles ReadMapFiles() {
  CMapFiles files = ReadMapTables();
  for (int level = 1; level <= kZoomLevelCount; ++level) {
    char name[32];
    std::snprintf(name, sizeof name, "map\\lightmap%d.tbl", level);
    files.lightmaps[static_cast<std::size_t>(level - 1)] = ReadMapFile(name);
  }
  return files;
}

bool LoadWorldMap() { return LoadWorldMapFrom(ReadMapFiles()); }

bool LoadWorldMapFrom(CMapFiles files) {
  CWorldMapState& state = State();
  state.loaded = false;
  ClearIoErrorFlag();
  CMapProvinceAccess& provinces = MapProvinces();
  provinces.CreateRecords();
  if (!files.boundBoxes || !SetBoundBoxes(*files.boundBoxes)) {
    DebugTrace(" Error reading file %s!\n", "map\\boundbox.tbl");
    return false;
  }
  CAdjacencyTable adjacency;
  if (!files.adjacency || !ParseAdjacency(*files.adjacency, adjacency)) {
    DebugTrace(" Error reading file %s!\n", "map\\adjacent.tbl");
    ClearAllNeighbours();
    return false;
  }
  ApplyAdjacency(adjacency);
  if (!files.idGrid || !state.grid.SetIdGrid(*files.idGrid)) {
    DebugTrace(" Error reading file %s!\n", "map\\idgrid.tbl");
    return false;
  }
  for (int level = 1; level <= kZoomLevelCount; ++level) {
    const auto i = static_cast<std::size_t>(level - 1);
    auto& bytes = files.lightmaps[i];
    const bool set = bytes ? state.grid.SetLevel(level, std::move(*bytes))
                           : state.grid.PutLevel(level, std::move(files.keptLevels[i]));
    if (!set) {
      DebugTrace(" Error reading file map\\lightmap%d.tbl!\n", level);
      state.grid.FreeLightmaps();
      return false;
    }
  }
  state.grid.InvalidateCache();
  if (!LoadColorScales("palette.act", state.scales)) {
    DebugTrace(" Error reading file %s!\n", "map\\colorscales.csv");
    return false;
  }
  for (u32 id = 0; id < kProvinceCount; ++id) provinces.AfterMapLoad(id);
  state.fog.SetGrid(&state.grid);
  if (!files.incGrid || !state.fog.SetRecords(*files.incGrid)) state.fog.SetRecords({});
  state.fog.Start();
  const WorldMapHooks& hooks = GetWorldMapHooks();
  if (hooks.createMinimap) hooks.createMinimap(state.fog.BlockTable());
  if (hooks.recolorProvinces) hooks.recolorProvinces(0, 1);
  if (hooks.buildColorTable) hooks.buildColorTable();
  SetMapDirty();
  state.loaded = true;
  return true;
}

bool InitWorldMap() {
  const auto& load = GetWorldMapHooks().load;
  if (load ? load() : LoadWorldMap()) return true;
  ReportCritical("Map init failed");
  return false;
}

bool IsWorldMapLoaded() { return State().loaded; }

void FreeLightmaps() {
  State().grid.FreeLightmaps();
  State().loaded = false;
}

std::array<CZoomLevel, kZoomLevelCount> TakeZoomLevels() {
  State().loaded = false;
  return State().grid.TakeLevels();
}

}  // namespace qz
