#pragma once
// CWindowFrame: the framed, draggable window of the game. It paints a
// nine-piece border (tile 16 or 8) into a private 16-bit image once, holds
// its widgets in a drawable group, and is drawn through a per-row table of
// free screen spans, so that the window drawn first in a frame stays in
// front and later ones show only outside it. A pixel of the see-through
// shadow colour (35, 35, 35) darkens the screen under it. A click brings the
// frame to the front of its owner's list; a drag never moves it off screen.
//
// The same file keeps the modal pause count: while a text box is open it
// holds a pause, posted as _CQZEVT_PAUSE_ unless the session is networked.
#include <array>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "platform/drawables/DrawList.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Rect.h"
#include "platform/pictures/SurfaceImage.h"

namespace qz {

// Bottom, bottom-left, bottom-right, centre, centre-left, centre-right, top,
// top-left, top-right.
using CFramePieces = std::array<std::unique_ptr<CSurfaceImage>, 9>;

void LoadFramePieces(CFramePieces& set, i32 tileSize);
// Start-up: both piece sets and the cascade point (200, 100); shut-down
// frees them.
void CreateWindowFrames();
void ReleaseWindowFrames();
// The free-span table (one record per screen row).
void BuildFrameLineTable();
void FreeFrameLineTable();
void ResetFreeSpans();
bool IsScreenPointFree(i32 x, i32 y);
// Whether the table has a record for the screen row.
bool HasFreeSpanRow(i32 y);
// The point where the next frame without a position opens.
struct CascadePoint {
  i32 x = 200;
  i32 y = 100;
};
CascadePoint& FrameCascadePoint();

void AddModalPause();
void ReleaseModalPause();
i32 ModalPauseCount();
// The player's own pause (the pause button): _CQZEVT_PAUSE_ with the local
// player's index, to every machine at once.
void PostPlayerPauseEverywhere();
// The local player's pause (CQZEVT_PAUSE) or its end (CQZEVT_UNPAUSE) on this
// machine only.
void PostLocalPause(u32 type);

class CWindowFrame : public CDrawable {
 public:
  static inline const u16 kSeeThroughRgb[3] = {35, 35, 35};

  struct Position {
    i32 x, y;
  };

  CWindowFrame(const Position* position, i32 width, i32 height, i32 tileSize);
  // For subclasses that call Create themselves.
  CWindowFrame();
  ~CWindowFrame() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  // Draw, then undo what the window's widgets (and whatever a subclass
  // draws after the frame) put over frames drawn before it in this frame:
  // a window behind another shows its buttons only where it shows itself.
  int DrawInFreeRows(u32 argument);
  virtual void RenderFrame();

  void Create(const Position* position, i32 width, i32 height, i32 tileSize);
  void ClampToScreen();
  bool ContainsPoint(i32 px, i32 py) const;
  CImage* Surface() const { return surface.get(); }
  void AddChild(CDrawable* child) { children->AddChild(child); }

  std::unique_ptr<CDrawableGroup> children;
  std::unique_ptr<CImage> surface;
  CFramePieces* pieces = nullptr;
  i32 width = 0;
  i32 height = 0;
  i32 x = 0;
  i32 y = 0;
  CRect clip{};
  u8 dragging = 0;
  i32 tileSize = 16;
  i32 grabDx = 0;
  i32 grabDy = 0;
  u8 dropShadow = 0;

 private:
  void PaintRows();

  struct CoveredPart {
    i32 row;
    i32 from;  // byte offset in the row
    std::vector<u8> pixels;
  };
  std::vector<CoveredPart> SaveCoveredParts() const;
  void RestoreCoveredParts(const std::vector<CoveredPart>& covered) const;
};

// The last frame created (null after it is deleted).
CWindowFrame* LastCreatedFrame();

}  // namespace qz
