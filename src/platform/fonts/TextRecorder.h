#pragma once
// What a test learns of every text the fonts draw: the text, the box it had
// to stay inside and the rectangle its pen covered (every character cell the
// pen laid down, drawn or not). Unset, drawing asks one pointer and nothing
// more. The box is the clip a call gives, within its target; a drawer with
// a box of its own on a larger target (the tooltip over the screen, the top
// bar's read-outs) names it with a CTextBoxScope while it draws.
#include <functional>
#include <string>

#include "core/Types.h"
#include "platform/pictures/Rect.h"

namespace qz {

class CBitmap;

struct DrawnText {
  std::string text;
  std::string font;
  CRect box;
  CRect covered;
  // The target was the screen (a box on the screen, not in a picture of its own).
  bool onScreen = false;
};

using TextRecorder = std::function<void(const DrawnText&)>;

// Installs the recorder (empty: none); tests only.
void SetTextRecorder(TextRecorder recorder);
bool TextRecorderSet();
void RecordDrawnText(DrawnText text);

// The box the texts drawn on the screen while it lives must stay in (the
// innermost scope holds). Costs nothing while no recorder is set.
class CTextBoxScope {
 public:
  explicit CTextBoxScope(const CRect& box);
  ~CTextBoxScope();
  CTextBoxScope(const CTextBoxScope&) = delete;
  CTextBoxScope& operator=(const CTextBoxScope&) = delete;

 private:
  const CRect* previous_ = nullptr;
  CRect box_;
  bool active_ = false;
};

// The box of the map's own labels, which scroll with the map and are cut at
// the screen's edge as the map is.
inline constexpr CRect kMapLabelBox{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};

// The scope's box, or null.
const CRect* CurrentTextBox();

}  // namespace qz
