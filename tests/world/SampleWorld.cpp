#include "SampleWorld.h"

#include "core/DataPath.h"
#include "support/TestSupport.h"
#include "world/MapGeometry.h"
#include "world/WorldMap.h"

namespace qz::test {

bool LoadSampleWorldMap() {
  if (IsWorldMapLoaded()) return true;
  return ReloadSampleWorldMap();
}

bool ReloadSampleWorldMap() {
  SetDataRoot(TestDataDir());
  ResetMapView();
  return LoadWorldMap();
}

}  // namespace qz::test
