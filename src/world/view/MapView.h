#pragma once
// CMapView: the drawable that shows the world map right of the side bar. Its
// back buffer, the size of the viewport, works as a ring: a scroll of one
// block moves the ring origin and redraws only the column or row of blocks
// that came into view; everything else is redrawn only when the map-redraw
// flag asks. The view draws in four passes of the draw list: 0 refreshes
// the back buffer, 2 copies it to the screen and lets the provinces on
// screen draw their map items, 4 lets them draw themselves, 3 draws the
// minimap and its view frame. It offers the events addressed to all
// receivers to the goods table and then to every province, re-applies the
// map mode each month, and scrolls the map at the screen's edge.
#include <memory>
#include <vector>

#include "core/Types.h"
#include "platform/drawables/Drawable.h"
#include "platform/pictures/Image.h"
#include "world/map/MapRect.h"

namespace qz {

class CMapView : public CDrawable {
 public:
  static constexpr i32 kBlock = 32;
  // The view's passes in the draw list, with their priorities.
  static constexpr u32 kPassBackBuffer = 0;
  static constexpr u32 kPassCopy = 2;
  static constexpr u32 kPassProvinces = 4;
  static constexpr u32 kPassMinimap = 3;

  // Sets the viewport from the display's size (MapViewHooks) and makes the
  // back buffer and the dirty-block table.
  CMapView();
  ~CMapView() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 pass) override;
  // Key-up: arrows 1 to 4 scroll one block at the next tick; 82 reloads the
  // colour scales and rebuilds the colour table.
  int OnKey(CQZEvent& event);

  // Set while a window covers the map: nothing draws and nothing scrolls.
  bool mapHidden = false;

  i32 Columns() const { return columns_; }
  i32 Rows() const { return rows_; }
  CImage* BackBuffer() const { return backBuffer_.get(); }
  CMapPoint RingOrigin() const { return ring_; }
  // Blocks the last pass 0 painted.
  int BlocksDrawnLastPass() const { return blocksDrawn_; }
  bool IsDirty(i32 column, i32 row) const { return dirty_[static_cast<std::size_t>(row * columns_ + column)] != 0; }
  // Frees the back buffer and the dirty table (the shut-down's map release).
  void FreeBuffers();

 private:
  void TickScroll();
  void RefreshBackBuffer(i32 dx, i32 dy);
  void DrawDirtyBlocks();
  void MarkAll(u8 value);

  std::unique_ptr<CImage> backBuffer_;
  std::vector<u8> dirty_;
  i32 columns_ = 0;
  i32 rows_ = 0;
  CMapPoint ring_{};
  CMapPoint lastOrigin_{};
  CMapPoint lastCentre_{};
  u32 lastSelected_ = 0;
  CMapPoint pending_{};
  int blocksDrawn_ = 0;
  // A pass 0 was skipped while painting was held: the ring holds no
  // picture to move, so the next one paints the whole view.
  bool repaintOwed_ = false;
};

CMapView* GetMapView();
void CreateMapView();
// Frees the world map's drawing (FreeWorldMap), then deletes the view.
void ReleaseMapView();
// Adds the view to the draw list in its four passes, or takes it out with
// the fading pictures of lost units the game left there.
void AddMapViewToDrawList();
void RemoveMapViewFromDrawList();

// While held, pass 0 paints no block: for a run whose frames nobody sees
// (the headless run of game days), where painting the map each month would
// cost time and show nothing. The first pass 0 after the hold paints the
// whole view, so a frame then looks as if it never was held. Not part of a
// game: a new view or a loaded game keeps the hold as it is.
void HoldMapPainting(bool held);
// Whether the hold is on: the map's sprites then need not turn their frames
// either.
bool MapPaintingHeld();

// Shut-down: frees the zoom levels (or hands them to the world map hooks'
// releaseLevels), the province records, the minimap and the view's buffers;
// a second call frees nothing twice.
void FreeWorldMap();

}  // namespace qz
