#pragma once
// CPathArrows: the ribbon that shows a selected unit's way on the map. It
// runs from the unit through the provinces of its path as a smooth curve,
// green for the part already travelled and red for the rest, with a drop
// shadow, a tip at its end and small arrow heads at the waypoints; shown
// with animation it grows from its start one sample a clock tick.
//
// The shared arrow heads and colour tables live from a game's start to its
// end (LoadPathArrowResources / FreePathArrowResources). The unit hooks
// redraw and hide a unit's arrows through PathArrowsFor.
#include <array>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "platform/drawables/Drawable.h"
#include "platform/pictures/Image.h"

namespace qz {

class CUnit;

struct CPathPoint {
  i32 x = 0;  // map pixels
  i32 y = 0;
  i32 direction = 0;  // 0-7 (n .. nw) toward the next point
  u8 kind = 0;        // 0: a plain point
  f32 tangentX = 0.0f;
  f32 tangentY = 0.0f;
};

struct CPathSample {
  i32 ax = 0, ay = 0;  // side point A
  i32 bx = 0, by = 0;  // side point B
  i32 cx = 0, cy = 0;  // centre
};

// The direction 0-7 (n, ne, e, se, s, sw, w, nw) of a vector, y downward.
i32 DirectionOfVector(f32 dx, f32 dy);

void LoadPathArrowResources();
void FreePathArrowResources();
bool PathArrowResourcesLoaded();
// The ribbon's colour tables: 256 values rising to the middle and falling
// again, in the red field (to go) or the green field (travelled) of the
// display's pixel format.
const std::array<u16, 256>& PathArrowsToGoTable();
const std::array<u16, 256>& PathArrowsTravelledTable();

class CPathArrows : public CDrawable {
 public:
  static constexpr i32 kSamplesPerSegment = 16;
  static constexpr i32 kDrawPriority = 350;

  explicit CPathArrows(CUnit* owner) : owner_(owner) {}
  ~CPathArrows() override;
  CPathArrows(const CPathArrows&) = delete;
  CPathArrows& operator=(const CPathArrows&) = delete;

  void AddPoint(i32 x, i32 y, u8 kind);
  void FinishPath();
  void Show(bool animate);
  void Hide();
  void Clear();
  // The drawn limit, held to 1 .. the samples.
  void KeepDrawnLimit(i32 limit);
  // The unit reached the next province.
  void RemoveFirstPoint();
  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

  const std::vector<CPathPoint>& Points() const { return points_; }
  const std::vector<CPathSample>& Samples() const { return samples_; }
  i32 GetDrawnLimit() const { return drawnLimit_; }
  i32 GetTravelled() const { return travelled_; }
  i32 GetStepsDone() const { return stepsDone_; }
  i32 GetSegmentCount() const { return segmentCount_; }
  bool IsRegistered() const { return registered_ != 0; }
  // Advances the animation by the ticks and works out the travelled part
  // at the day number (with its fraction) given.
  void Advance(i32 ticks, f64 now);

 private:
  void ProjectSidePoints();
  void DrawRibbon(i32 offsetX, i32 offsetY);
  void DrawTip();
  void DrawWaypoints(u32 argument);

  std::vector<CPathPoint> points_;
  std::vector<CPathSample> samples_;
  // The drawn samples' side points on the screen, A then B, for one draw.
  std::vector<CImage::Point> sidePoints_;
  i32 drawnLimit_ = 0;
  i32 travelled_ = 0;
  i32 stepsDone_ = 0;
  i32 segmentCount_ = 0;
  u8 registered_ = 0;
  CUnit* owner_ = nullptr;
};

// The arrows of a unit, made on first asking (null for a null unit); the
// unit's arrows are rebuilt from its place and path and shown, or hidden
// and dropped. Dropping every unit's arrows ends a game.
CPathArrows* PathArrowsFor(CUnit* unit);
void RedrawUnitPathArrows(CUnit& unit);
void HideUnitPathArrows(CUnit& unit);
void DropAllPathArrows();
size_t PathArrowsCount();

}  // namespace qz
