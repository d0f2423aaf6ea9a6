#pragma once
// Plugs the map on screen into the shell: the map view made at start-up and
// released at shut-down, the minimap and colour table of the map load, the
// map modes, the router's delivery to the view, the provinces' drawing and
// straits, and the game start's four draw-list entries of the view.
namespace qz {

void InstallMapView();

}  // namespace qz
