#include "world/map/MapGeometry.h"

#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/map/WorldMap.h"

namespace qz {
namespace {

i32 Clamp(i32 v, i32 lo, i32 hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

// The map-to-screen transform without the viewport's offset.
CMapPoint MapToView(i32 x, i32 y) {
  const CMapViewState& view = MapViewState();
  i32 dx = (x < 0 ? x + kMapWidth : x) - view.origin.x;
  if (dx < -kMapWidth / 2) dx += kMapWidth;
  return {dx >> view.zoom, (y - view.origin.y) >> view.zoom};
}

// Held at 0 or more; a point below the map answers one past its last row.
CMapPoint HoldOnMap(i32 x, i32 y) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x < kMapWidth && y < kMapHeight) return {x, y};
  return {x, kMapHeight};
}

void ReapplyScroll() {
  const CMapViewState& view = MapViewState();
  SetMapScroll(view.centre.x, view.centre.y);
}

void Recolor() {
  if (GetMapViewHooks().recolorCurrentMode) GetMapViewHooks().recolorCurrentMode();
}

void RevealForLocalPlayer(u32 provinceId) {
  MapProvinces().SetSeen(provinceId, true);
  FogGrid().RefreshProvince(provinceId);
  SetMapDirty();
  if (GetMapViewHooks().invalidateMinimap) GetMapViewHooks().invalidateMinimap();
}

}  // namespace

CMapViewState& MapViewState() {
  static CMapViewState state;
  return state;
}

void ResetMapView() { MapViewState() = CMapViewState{}; }

MapViewHooks& GetMapViewHooks() {
  static MapViewHooks hooks;
  return hooks;
}

void SetViewport(i32 left, i32 top, i32 right, i32 bottom) {
  CMapViewState& view = MapViewState();
  const i32 values[4] = {left & ~15, top & ~15, right & ~15, bottom & ~15};
  for (int i = 0; i < 4; ++i) view.viewport[i] = view.viewportCopy[i] = values[i];
}

void SetMapZoom(int z) { MapViewState().zoom = Clamp(z, 0, kMaxZoomShift); }

bool ZoomIn() {
  CMapViewState& view = MapViewState();
  if (view.zoom == 0) return false;
  --view.zoom;
  SetMapDirty();
  ScrollMapBy(0, 0);
  return true;
}

bool ZoomOut() {
  CMapViewState& view = MapViewState();
  if (view.zoom >= kMaxZoomShift) return false;
  if (((view.limits[2] - view.limits[0]) >> (view.zoom + 1)) <= view.viewport[2] - view.viewport[0]) return false;
  ++view.zoom;
  SetMapDirty();
  ScrollMapBy(0, 0);
  return true;
}

bool SetMapScroll(i32 x, i32 y) {
  CMapViewState& view = MapViewState();
  const i32 hw = ((view.viewport[2] - view.viewport[0]) >> 1) * (1 << view.zoom);
  const i32 hh = ((view.viewport[3] - view.viewport[1]) >> 1) * (1 << view.zoom);
  i32 yLo = view.limits[1];
  i32 yHi = view.limits[3];
  if (view.wrapMode == 0) {
    x = Clamp(x, view.limits[0] + hw, view.limits[2] - hw);
    yLo += hh;
    yHi -= hh;
  } else if (view.wrapMode == 1) {
    x = WrapMapXOnce(x);
  } else {
    x = Clamp(x, view.limits[0], view.limits[2]);
  }
  y = Clamp(y, yLo, yHi);
  view.centre = {x, y};
  const i32 mask = -(32 << view.zoom);
  view.origin = {WrapMapXOnce(x - hw) & mask, (y - hh) & mask};
  return true;
}

void ScrollMapBy(i32 dx, i32 dy) {
  const CMapViewState& view = MapViewState();
  SetMapScroll(view.centre.x + dx, view.centre.y + dy);
}

CMapPoint GetMapScroll() { return MapViewState().origin; }

CMapPoint ScreenToMap(i32 sx, i32 sy) {
  ReapplyScroll();
  const CMapViewState& view = MapViewState();
  const i32 mx = (sx - view.viewport[0]) * (1 << view.zoom) + view.origin.x;
  const i32 my = (sy - view.viewport[1]) * (1 << view.zoom) + view.origin.y;
  return HoldOnMap(WrapMapXOnce(mx), my);
}

bool MapToScreen(i32 x, i32 y, CMapPoint& out) {
  ReapplyScroll();
  const CMapViewState& view = MapViewState();
  const CMapPoint v = MapToView(x, y);
  out = {v.x + view.viewport[0], v.y + view.viewport[1]};
  const MapViewHooks& hooks = GetMapViewHooks();
  return out.x >= 0 && out.y >= 0 && out.x < hooks.displayWidth && out.y < hooks.displayHeight;
}

CMapPoint MapToViewPoint(i32 x, i32 y) {
  ReapplyScroll();
  return MapToView(x, y);
}

CMapPoint MapToScreenClamped(i32 x, i32 y) {
  ReapplyScroll();
  const CMapViewState& view = MapViewState();
  const CMapPoint v = MapToView(x, y);
  return HoldOnMap(v.x + view.viewport[0], v.y + view.viewport[1]);
}

bool MapToViewport(i32 x, i32 y, CMapPoint& out) {
  ReapplyScroll();
  const CMapViewState& view = MapViewState();
  out = MapToView(x, y);
  return out.x >= 0 && out.y >= 0 && out.x < view.viewport[2] - view.viewport[0] &&
         out.y < view.viewport[3] - view.viewport[1];
}

u32 ProvinceAt(i32 x, i32 y) {
  if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight) return 0;
  return MapGrid().ProvinceAtPixel(x, y, MapViewState().zoom);
}

bool IsProvinceOnScreen(u32 provinceId) {
  const CMapRect box = GetProvinceBounds(provinceId);
  // The map asks this of every province twice a frame: the scroll is set
  // again once (setting it is idempotent), not once a corner.
  ReapplyScroll();
  const CMapViewState& view = MapViewState();
  const CMapPoint topLeft = MapToView(box.left, box.top);
  const CMapPoint bottomRight = MapToView(box.right, box.bottom);
  return topLeft.x + view.viewport[0] < 801 && topLeft.y + view.viewport[1] < 601 &&
         bottomRight.x + view.viewport[0] >= 200 && bottomRight.y + view.viewport[1] >= 0;
}

bool SelectProvince(u32 provinceId) {
  CMapViewState& view = MapViewState();
  if (provinceId < 1 || provinceId >= kProvinceCount || provinceId == view.selectedProvince) return false;
  if (MapProvinces().GetTerrainClass(provinceId) == kTerrainImpassable) return false;
  view.selectedProvince = provinceId;
  Recolor();
  SetMapDirty();
  return true;
}

bool SelectProvinceAtScreen(i32 sx, i32 sy) {
  const CMapPoint p = ScreenToMap(sx, sy);
  if (p.x < kMapWidth && p.y < kMapHeight) return SelectProvince(ProvinceAt(p.x, p.y));
  return SelectProvince(0);
}

void ClearProvinceSelection() {
  CMapViewState& view = MapViewState();
  if (view.selectedProvince == 0) return;
  SetMapDirty();
  view.selectedProvince = 0;
  Recolor();
}

void SetMapDirty() { MapViewState().redraw = true; }
bool IsMapDirty() { return MapViewState().redraw; }

void DiscoverProvince(u32 countryId, u32 provinceId) {
  if (provinceId >= kProvinceCount) return;
  MapProvinces().RecordDiscovery(countryId, provinceId);
  const MapViewHooks& hooks = GetMapViewHooks();
  const u32 local = hooks.localPlayerCountry ? hooks.localPlayerCountry() : 0;
  if (local != 0 && countryId == local) RevealForLocalPlayer(provinceId);
}

void DiscoverProvinceAndShow(u32 countryId, u32 provinceId) {
  if (provinceId >= kProvinceCount) return;
  MapProvinces().RecordDiscovery(countryId, provinceId);
  RevealForLocalPlayer(provinceId);
}

void ShowDiscoveredProvinces(u32 countryId) {
  CMapProvinceAccess& provinces = MapProvinces();
  FogGrid().ClearShading();
  for (u32 id = 0; id < kProvinceCount; ++id) provinces.SetSeen(id, provinces.IsKnownBy(countryId, id));
  for (u32 id = 0; id < kProvinceCount; ++id) {
    if (!provinces.IsKnownBy(countryId, id)) continue;
    FogGrid().RefreshProvince(id);
    SetMapDirty();
    if (GetMapViewHooks().invalidateMinimap) GetMapViewHooks().invalidateMinimap();
  }
}

}  // namespace qz
