/*
 * Puts black or a whole picture on the display outside the normal drawing of a frame.
 */
#include "app/shell/ScreenSteps.h"

#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"

namespace qz {

void ClearBothBuffers() {
  for (int i = 0; i < 2; ++i) {
    if (CImage* back = GetScreenImage()) back->Fill(0);
    PresentFrame();
  }
}

std::unique_ptr<CImage> ShowFullScreenPicture(const char* fileName) {
  auto image = std::make_unique<CImage>(fileName, kLoadToMemory);
  // Without a screen image the copy is skipped, but the caller still gets the loaded picture.
  if (CImage* back = GetScreenImage()) image->BlitAll(0, 0, back);
  PresentFrame();
  PresentFrame();
  return image;
}

}  // namespace qz
