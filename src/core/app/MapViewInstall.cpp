#include "core/app/MapViewInstall.h"

#include "core/Router.h"
#include "core/app/ShellHooks.h"
#include "country/MapModes.h"
#include "game/GameStartHooks.h"
#include "world/MapDraw.h"
#include "world/MapGeometry.h"
#include "world/MapView.h"
#include "world/Minimap.h"
#include "world/ProvinceDraw.h"
#include "world/ProvinceServices.h"
#include "world/Straits.h"
#include "world/WorldMap.h"

namespace qz {
namespace {

int OfferToMapView(CQZEvent& event) {
  CMapView* view = GetMapView();
  return view ? view->HandleEvent(event) : 0;
}

}  // namespace

void InstallMapView() {
  GetStartupHooks().createMapView = [] { CreateMapView(); };
  GetShutDownHooks().releaseMapView = [] {
    ReleaseMapView();
    FreeStraitIcons();
  };
  WorldMapHooks& map = GetWorldMapHooks();
  map.createMinimap = [](const u8* fogTable) { CreateMinimap(fogTable); };
  map.buildColorTable = [] { BuildColorTable(); };
  InstallMapModes();
  GetRouterHooks().mapView = &OfferToMapView;
  ProvinceServices& services = GetProvinceServices();
  services.draw = &DrawProvince;
  services.loadStraits = &LoadStraits;
  GameStartHooks& start = GetGameStartHooks();
  start.mapViewExists = [] { return GetMapView() != nullptr; };
  start.addMapViewToDrawList = [] { AddMapViewToDrawList(); };
  start.removeMapViewFromDrawList = [] { RemoveMapViewFromDrawList(); };
  start.showKnownProvinces = [](u32 countryId) { ShowDiscoveredProvinces(countryId); };
}

}  // namespace qz
