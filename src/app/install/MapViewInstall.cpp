#include "app/install/MapViewInstall.h"

#include <cstdlib>

#include "app/shell/ShellHooks.h"
#include "core/events/Router.h"
#include "country/object/CountryTable.h"
#include "country/province/MapModes.h"
#include "country/province/ProvinceMapItems.h"
#include "game/GameStartHooks.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Straits.h"
#include "world/map/WorldMap.h"
#include "world/provinces/ProvinceServices.h"
#include "world/view/MapDraw.h"
#include "world/view/MapView.h"
#include "world/view/Minimap.h"
#include "world/view/ProvinceDraw.h"

namespace qz {
namespace {

int OfferToMapView(CQZEvent& event) {
  CMapView* view = GetMapView();
  return view ? view->HandleEvent(event) : 0;
}

// The development start's view (scripts/screenshot): QZ_MAP_ZOOM (0 to 4),
// QZ_MAP_MODE (0 to 10) for the local player's country, and QZ_MAP_REVEAL
// (any value) to show the local player every province, when set.
void ApplyDevelopmentView() {
  if (std::getenv("QZ_MAP_REVEAL") != nullptr) {
    const u32 local = LocalPlayerCountryId();
    for (u32 id = 1; id <= kLastMapProvince; ++id) DiscoverProvinceAndShow(local, id);
  }
  if (const char* zoom = std::getenv("QZ_MAP_ZOOM")) {
    SetMapZoom(std::atoi(zoom));
    SetMapDirty();
  }
  if (const char* mode = std::getenv("QZ_MAP_MODE")) RecolorProvinces(LocalPlayerCountryId(), std::atoi(mode));
}

}  // namespace

void InstallMapView() {
  // A test's own start-up and shut-down entries stay.
  if (!GetStartupHooks().createMapView) GetStartupHooks().createMapView = [] { CreateMapView(); };
  if (!GetShutDownHooks().releaseMapView) {
    GetShutDownHooks().releaseMapView = [] {
      ReleaseMapView();
      FreeStraitIcons();
    };
  }
  WorldMapHooks& map = GetWorldMapHooks();
  map.createMinimap = [](const u8* fogTable) { CreateMinimap(fogTable); };
  map.buildColorTable = [] { BuildColorTable(); };
  InstallMapModes();
  InstallProvinceMapItems();
  GetRouterHooks().mapView = &OfferToMapView;
  ProvinceServices& services = GetProvinceServices();
  services.draw = &DrawProvince;
  services.loadStraits = &LoadStraits;
  GameStartHooks& start = GetGameStartHooks();
  start.mapViewExists = [] { return GetMapView() != nullptr; };
  start.addMapViewToDrawList = [] {
    AddMapViewToDrawList();
    ApplyDevelopmentView();
  };
  start.removeMapViewFromDrawList = [] { RemoveMapViewFromDrawList(); };
  start.showKnownProvinces = [](u32 countryId) { ShowDiscoveredProvinces(countryId); };
}

}  // namespace qz
