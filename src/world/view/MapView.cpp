#include "world/view/MapView.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/events/EventTypes.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "platform/drawables/DrawList.h"
#include "platform/pictures/Screen.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/view/MapDraw.h"
#include "world/view/Minimap.h"
#include "world/view/ProvinceDraw.h"
#include "world/view/ProvinceSprite.h"

namespace qz {
namespace {

constexpr u32 kRecolorRequest = 75;
constexpr i32 kFarJump = 128;
constexpr i32 kKeyScroll = 10000;
constexpr u32 kKeyReloadColours = 82;

bool& PaintingHeld() {
  static bool held = false;
  return held;
}

std::unique_ptr<CMapView>& MapViewInstance() {
  static std::unique_ptr<CMapView> view;
  return view;
}

struct CPassPriority {
  u32 pass;
  i32 priority;
};
constexpr CPassPriority kPasses[] = {{CMapView::kPassBackBuffer, 100},
                                     {CMapView::kPassCopy, 250},
                                     {CMapView::kPassProvinces, 500},
                                     {CMapView::kPassMinimap, 2150}};

void Recolor() {
  if (GetMapViewHooks().recolorCurrentMode) GetMapViewHooks().recolorCurrentMode();
}

// The shortest signed distance from a to b on the wrapping map.
i32 WrappedDistance(i32 from, i32 to) {
  i32 d = (to - from) % kMapWidth;
  if (d > kMapWidth / 2) d -= kMapWidth;
  if (d < -kMapWidth / 2) d += kMapWidth;
  return d;
}

i32 Modulo(i32 v, i32 m) {
  v %= m;
  return v < 0 ? v + m : v;
}

}  // namespace

CMapView::CMapView() {
  const MapViewHooks& hooks = GetMapViewHooks();
  SetViewport(224, 0, hooks.displayWidth & ~31, (hooks.displayHeight + 31) & ~31);
  const CMapViewState& view = MapViewState();
  const i32 width = std::max(view.viewport[2] - view.viewport[0], kBlock);
  const i32 height = std::max(view.viewport[3] - view.viewport[1], kBlock);
  backBuffer_ = std::make_unique<CImage>(width, height, 16, kStorageMemory);
  // Until something centres the view (the interface, on the player's
  // capital), it shows the map from its start origin.
  if (view.centre == CMapPoint{}) SetMapScroll(view.origin.x + width / 2, view.origin.y + height / 2);
  columns_ = width / kBlock;
  rows_ = height / kBlock;
  dirty_.assign(static_cast<std::size_t>(columns_ * rows_), 1);
  lastOrigin_ = view.origin;
  lastCentre_ = view.centre;
}

CMapView::~CMapView() = default;

void CMapView::FreeBuffers() {
  backBuffer_.reset();
  dirty_.clear();
  columns_ = rows_ = 0;
}

int CMapView::HandleEvent(CQZEvent& event) {
  GoodsTable().HandleEvent(event);
  for (u32 id = 0; id < kProvinceCount; ++id) {
    if (GetProvince(id).HandleEvent(event) == kConsumed) return kConsumed;
  }
  switch (event.GetType()) {
    case CQZEVT_TIMER_MONTH:
      Recolor();
      SetMapDirty();
      return kNotConsumed;
    case CQZEVT_TIMER_TICK_LOOP: {
      const MapViewHooks& hooks = GetMapViewHooks();
      if (!mapHidden && !(hooks.mapInputBlocked && hooks.mapInputBlocked())) TickScroll();
      return kNotConsumed;
    }
    case kRecolorRequest: Recolor(); return kNotConsumed;
    default: return kNotConsumed;
  }
}

int CMapView::OnKey(CQZEvent& event) {
  const auto* input = dynamic_cast<const CInputEventBase*>(&event);
  if (input == nullptr || event.GetType() != CQZEVT_KEYUP) return 0;
  switch (input->Input().code) {
    case 1: pending_.y = -kKeyScroll; break;
    case 2: pending_.y = kKeyScroll; break;
    case 3: pending_.x = -kKeyScroll; break;
    case 4: pending_.x = kKeyScroll; break;
    case kKeyReloadColours:
      if (ReloadColorScales()) BuildColorTable();
      break;
    default: break;
  }
  return 0;
}

void CMapView::TickScroll() {
  const CMapViewState& view = MapViewState();
  const MapViewHooks& hooks = GetMapViewHooks();
  const i32 b = kBlock << view.zoom;
  const CInputState& input = InputState();
  if (input.keyScrollMode) {
    // The pending offset of a released key is a distance in map pixels here.
    auto step = [b](i32 direction, i32 pending) { return direction == -100 ? -b : (direction == 100 ? b : pending); };
    const i32 dx = step(input.keyScrollX, pending_.x);
    const i32 dy = step(input.keyScrollY, pending_.y);
    if (dx != 0) {
      ScrollMapBy(dx, dy);
    } else if (dy != 0) {
      ScrollMapBy(0, dy);
    }
    pending_ = {};
    return;
  }
  const CInputPoint& cursor = GetMousePosition();
  const i32 px = cursor.x + pending_.x;
  const i32 py = cursor.y + pending_.y;
  const i32 dx = px < 1 ? -b : (px >= hooks.displayWidth - 1 ? b : 0);
  const i32 dy = py < 1 ? -b : (py >= hooks.displayHeight - 1 ? b : 0);
  ScrollMapBy(dx, dy);
  pending_ = {};
}

void CMapView::MarkAll(u8 value) { std::fill(dirty_.begin(), dirty_.end(), value); }

void CMapView::DrawDirtyBlocks() {
  blocksDrawn_ = 0;
  if (!backBuffer_ || !backBuffer_->pixels) return;
  const CMapViewState& view = MapViewState();
  const int z = view.zoom;
  const i32 pitch = backBuffer_->rowStride / 2;
  for (i32 row = 0; row < rows_; ++row) {
    for (i32 column = 0; column < columns_; ++column) {
      u8& dirty = dirty_[static_cast<std::size_t>(row * columns_ + column)];
      if (!dirty) continue;
      dirty = 0;
      const i32 x = WrapMapXOnce(view.origin.x + ((column * kBlock) << z));
      const i32 y = view.origin.y + ((row * kBlock) << z);
      const i32 ix = Modulo(ring_.x + column * kBlock, backBuffer_->width);
      const i32 iy = Modulo(ring_.y + row * kBlock, backBuffer_->height);
      auto* dest = reinterpret_cast<u16*>(backBuffer_->Row(iy)) + ix;
      DrawMapBlock(x, y, z, dest, pitch);
      ++blocksDrawn_;
    }
  }
}

void CMapView::RefreshBackBuffer(i32 dx, i32 dy) {
  if (PaintingHeld()) {
    blocksDrawn_ = 0;
    repaintOwed_ = true;
    return;
  }
  const int z = MapViewState().zoom;
  const i32 bx = dx >> z;
  const i32 by = dy >> z;
  if (IsMapDirty() || repaintOwed_) {
    repaintOwed_ = false;
    MarkAll(1);
    DrawDirtyBlocks();
  } else if (std::abs(bx) >= kFarJump || std::abs(by) >= kFarJump) {
    DrawDirtyBlocks();
  } else if (dx == 0 && dy == 0) {
    blocksDrawn_ = 0;
  } else if (std::abs(bx) > kBlock || std::abs(by) > kBlock) {
    // Two or three blocks at once: the ring moves by one block only, so
    // the whole view is painted again.
    MarkAll(1);
    DrawDirtyBlocks();
  } else {
    MarkAll(0);
    if (bx != 0) {
      ring_.x = Modulo(ring_.x + (bx > 0 ? kBlock : -kBlock), backBuffer_->width);
      const i32 column = bx > 0 ? columns_ - 1 : 0;
      for (i32 row = 0; row < rows_; ++row) dirty_[static_cast<std::size_t>(row * columns_ + column)] = 1;
    }
    if (by != 0) {
      ring_.y = Modulo(ring_.y + (by > 0 ? kBlock : -kBlock), backBuffer_->height);
      const i32 row = by > 0 ? rows_ - 1 : 0;
      for (i32 column = 0; column < columns_; ++column) dirty_[static_cast<std::size_t>(row * columns_ + column)] = 1;
    }
    DrawDirtyBlocks();
  }
}

int CMapView::Draw(u32 pass) {
  if (mapHidden || !backBuffer_) return 0;
  ScrollMapBy(0, 0);
  CMapViewState& view = MapViewState();
  const i32 dx = WrappedDistance(lastOrigin_.x, view.origin.x);
  const i32 dy = view.origin.y - lastOrigin_.y;
  switch (pass) {
    case kPassBackBuffer: RefreshBackBuffer(dx, dy); break;
    case kPassCopy:
      if (CImage* screen = GetScreenImage()) {
        backBuffer_->CopyWrapped(view.viewport[0], view.viewport[1], ring_.x, ring_.y, screen);
      }
      for (u32 id = 1; id < kProvinceCount; ++id) {
        if (IsProvinceOnScreen(id)) DrawMapItems(GetProvince(id), 0);
      }
      break;
    case kPassProvinces:
      for (u32 id = 1; id < kProvinceCount; ++id) {
        if (IsProvinceOnScreen(id)) GetProvince(id).Draw(0);
      }
      break;
    case kPassMinimap:
      lastSelected_ = view.selectedProvince;
      lastOrigin_ = view.origin;
      view.redraw = false;
      if (CMinimap* minimap = GetMinimap()) {
        minimap->Draw(0);
        minimap->DrawViewFrame(view.centre.x, view.centre.y, view.zoom, view.viewport);
      }
      lastCentre_ = view.centre;
      break;
    default: break;
  }
  return 0;
}

CMapView* GetMapView() { return MapViewInstance().get(); }

void HoldMapPainting(bool held) { PaintingHeld() = held; }

bool MapPaintingHeld() { return PaintingHeld(); }

void CreateMapView() { MapViewInstance() = std::make_unique<CMapView>(); }

// The view's zoom, scroll and selected province go with it: a start-up after
// this one begins from the start-up view, not from the zoom and place the
// last game left (a tutorial that zoomed out to show its provinces).
void ReleaseMapView() {
  if (MapViewInstance()) {
    RemoveMapViewFromDrawList();
    FreeWorldMap();
    MapViewInstance().reset();
  }
  ResetMapView();
}

void AddMapViewToDrawList() {
  CMapView* view = GetMapView();
  CDrawList* list = GetDrawList();
  if (!view || !list) return;
  for (const CPassPriority& p : kPasses) list->Add(view, p.priority, p.pass);
}

void RemoveMapViewFromDrawList() {
  CMapView* view = GetMapView();
  CDrawList* list = GetDrawList();
  if (!list) return;
  if (view) list->RemoveAll(view);
  // A lost unit's fading picture deletes itself only once it has faded; the
  // list does not own it, so one of a game that ends goes with its map.
  std::vector<CFadingUnitSprite*> fading;
  for (CListCell* cell = list->GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    if (auto* sprite = dynamic_cast<CFadingUnitSprite*>(CDrawList::RecordOf(cell)->object)) fading.push_back(sprite);
  }
  for (CFadingUnitSprite* sprite : fading) list->RemoveAndDelete(sprite, 0);
}

void FreeWorldMap() {
  const auto& releaseLevels = GetWorldMapHooks().releaseLevels;
  if (releaseLevels) {
    releaseLevels();
  } else {
    FreeLightmaps();
  }
  ProvinceTable().FreeRecords();
  DeleteMinimap();
  if (CMapView* view = GetMapView()) view->FreeBuffers();
}

}  // namespace qz
