#include "ui/toolkit/TextLineList.h"

namespace qz {

int CTextLineList::Draw(u32 argument) {
  i32 lineY = y;
  for (i32 i = 0; i < LineCount(); ++i) {
    CWidget& line = *Line(i);
    line.SetPosition(x, lineY);
    // A line that would end below the box is not written over what lies
    // under it (the next description).
    if (lineY + line.GetHeight() <= y + height) {
      line.colour = textColour;
      line.Draw(argument);
    }
    lineY += line.GetHeight();
  }
  return 0;
}

}  // namespace qz
