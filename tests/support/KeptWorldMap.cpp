#include "support/KeptWorldMap.h"

#include <filesystem>
#include <utility>

#include "core/files/DataPath.h"
#include "world/map/WorldMap.h"

namespace qz::test {
namespace {

// The data root and the grid's stamp right after the last load here (stamp
// 0 for none).
struct CKeptLoad {
  std::filesystem::path root;
  u64 stamp = 0;
};

CKeptLoad& Kept() {
  static CKeptLoad kept;
  return kept;
}

}  // namespace

bool LoadWorldMapKeepingLevels() {
  CKeptLoad& kept = Kept();
  const bool untouched = kept.stamp != 0 && kept.root == DataRoot() && IsWorldMapLoaded() &&
                         MapGrid().LevelsStamp() == kept.stamp;
  CMapFiles files = untouched ? ReadMapTables() : ReadMapFiles();
  if (untouched) files.keptLevels = TakeZoomLevels();
  const bool loaded = LoadWorldMapFrom(std::move(files));
  kept = {DataRoot(), loaded ? MapGrid().LevelsStamp() : 0};
  return loaded;
}

}  // namespace qz::test
