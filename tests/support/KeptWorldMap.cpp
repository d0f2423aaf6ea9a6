#include "support/KeptWorldMap.h"

#include <array>
#include <filesystem>
#include <utility>

#include "core/files/DataPath.h"
#include "world/map/WorldMap.h"

namespace qz::test {
namespace {

// The data root and the grid's stamp right after the last load here (stamp
// 0 for none), and that load's levels once a shut-down has put them aside.
struct CKeptLoad {
  std::filesystem::path root;
  u64 stamp = 0;
  std::array<CZoomLevel, kZoomLevelCount> aside;
  bool hasAside = false;
};

CKeptLoad& Kept() {
  static CKeptLoad kept;
  return kept;
}

// Whether the grid still holds, untouched, the levels of the last load here.
bool GridHoldsKeptLevels(const CKeptLoad& kept) {
  return kept.stamp != 0 && IsWorldMapLoaded() && MapGrid().LevelsStamp() == kept.stamp;
}

void PutLevelsAside() {
  CKeptLoad& kept = Kept();
  if (!GridHoldsKeptLevels(kept)) {
    FreeLightmaps();
    return;
  }
  kept.aside = TakeZoomLevels();
  kept.hasAside = true;
}

}  // namespace

bool LoadWorldMapKeepingLevels() {
  CKeptLoad& kept = Kept();
  const bool sameRoot = kept.root == DataRoot();
  const bool inGrid = sameRoot && GridHoldsKeptLevels(kept);
  const bool aside = sameRoot && kept.hasAside;
  CMapFiles files = inGrid || aside ? ReadMapTables() : ReadMapFiles();
  if (inGrid) {
    files.keptLevels = TakeZoomLevels();
  } else if (aside) {
    files.keptLevels = std::move(kept.aside);
  }
  kept.aside = {};
  kept.hasAside = false;
  const bool loaded = LoadWorldMapFrom(std::move(files));
  kept.root = DataRoot();
  kept.stamp = loaded ? MapGrid().LevelsStamp() : 0;
  return loaded;
}

void KeepZoomLevelsAcrossShellRuns() {
  WorldMapHooks& hooks = GetWorldMapHooks();
  hooks.load = [] { return LoadWorldMapKeepingLevels(); };
  hooks.releaseLevels = [] { PutLevelsAside(); };
}

}  // namespace qz::test
