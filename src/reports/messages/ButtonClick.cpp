#include "reports/messages/ButtonClick.h"

#include "ui/toolkit/PictureButton.h"

namespace qz {

bool ClickedByButton(CPictureButton* button, CQZEvent& event, int& answer) {
  answer = kNotConsumed;
  if (!button) return false;
  button->clicked = 0;
  answer = button->HandleEvent(event);
  return answer != kNotConsumed && button->clicked;
}

}  // namespace qz
