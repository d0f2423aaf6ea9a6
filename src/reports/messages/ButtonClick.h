#pragma once
// Offering an event to a button of a message window: the button's answer,
// and whether the event completed a click.
#include "core/Types.h"

namespace qz {

class CPictureButton;
class CQZEvent;

// answer := the button's answer (0 without a button); true when it took the
// event and was clicked by it.
bool ClickedByButton(CPictureButton* button, CQZEvent& event, int& answer);

}  // namespace qz
