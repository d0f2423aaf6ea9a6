#pragma once
// CRolloverSource: what a pop-up or a map overlay adds to be asked for the
// game screen's tooltip. The tooltip asks every pop-up, then every overlay,
// for the text at the pointer; the last that answers is shown. A pop-up
// that stands under the pointer hides the map beneath from the tooltip,
// whether it has anything to say there or not.
#include "core/Types.h"

namespace qz {

class CRolloverSource {
 public:
  virtual ~CRolloverSource() = default;
  // The text at a screen point: null when the point lies outside or there
  // is nothing to say there.
  virtual const char* RolloverTextAt(i32 x, i32 y) const = 0;
  // Whether the source covers a screen point (a map overlay covers nothing).
  virtual bool CoversPoint(i32, i32) const { return false; }
};

}  // namespace qz
