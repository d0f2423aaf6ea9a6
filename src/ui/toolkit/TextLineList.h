#pragma once
// CTextLineList: a scroll box shown as a fixed list of text lines, without
// scrolling and without a bar: the lines stand one under the other from the
// box's top left corner, each in the box's text colour, and those that would
// reach below the box are left out. The victory chooser's descriptions are
// such lists.
#include "core/Types.h"
#include "ui/toolkit/ScrollBox.h"

namespace qz {

class CTextLineList : public CScrollBox {
 public:
  CTextLineList(i32 width, i32 height, int style) : CScrollBox(width, height, style) {}

  int Draw(u32 argument) override;
};

}  // namespace qz
