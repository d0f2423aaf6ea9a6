#pragma once
// CScreen: the one display object. It creates the display wrapper, keeps the
// display modes, sets the 16-bit modes (800 x 600 for the game, 640 x 480 for
// videos), owns the back-buffer image that every drawable paints into and
// the front image that stands for the surface that is flipped, knows the
// display's 16-bit format, draws the software cursor, presents each frame
// and writes screenshots. Its state is reached through the functions below.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "platform/pictures/DirectDraw.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Rect.h"

namespace qz {

// Work of later subsystems that a display reset performs; unset hooks are
// skipped. The front end's shadows draw into the back buffer, so they also
// go whenever the back buffer is replaced or the screen itself goes.
struct ScreenHooks {
  void (*freeFrontEndShadows)() = nullptr;
  void (*reloadSidebarCursors)() = nullptr;
};
ScreenHooks& GetScreenHooks();

class CScreen {
 public:
  static constexpr int kCursorSlots = 17;

  // Opens the display chosen at start-up unless skipDisplay is set.
  explicit CScreen(bool skipDisplay = false);
  // Opens the given display device (tests and tools).
  explicit CScreen(std::unique_ptr<os::DisplayDevice> device);
  ~CScreen();
  CScreen(const CScreen&) = delete;
  CScreen& operator=(const CScreen&) = delete;

  bool SetDisplayMode(i32 width, i32 height, i32 bitsPerPixel);
  bool RestoreDisplayMode(i32 width, i32 height, i32 bitsPerPixel);
  void ResetDisplay();
  void RestoreAfterActivation();

  void PresentFrame();
  void PresentRect(const CRect& rect);

  // The slot of the new cursor, or -1 when the list is full.
  int AddCursorImage(std::string_view fileName);
  void SetCursorIndex(int index) { cursorIndex = index; }
  void FreeCursorImages();

  bool TakeScreenshot();
  void SetScreenRect(const CRect& rect) { screenRect = rect; }
  void SetApplicationActive(bool active) { applicationActive = active; }
  // Whether the display shows the game in a window on the desktop.
  bool ShowsInWindow() const;

  CDirectDraw* GetDirectDrawObject() const { return directDraw.get(); }
  CImage* GetBackBuffer() const { return backBuffer.get(); }
  CImage* GetFrontImage() const { return frontImage.get(); }

  bool displayAvailable = false;
  std::vector<DisplayModeRecord> modes;
  std::unique_ptr<CImage> backBuffer;
  std::unique_ptr<CImage> frontImage;
  CRect screenRect{};
  int pixelFormat = 0;
  u16 colourKey = 0x07E0;
  std::array<std::unique_ptr<CImage>, kCursorSlots> cursors;
  int cursorCount = 0;
  int cursorIndex = 0;
  bool applicationActive = true;

 private:
  void Open(std::unique_ptr<os::DisplayDevice> device, bool skipDisplay);
  bool ChangeMode(i32 width, i32 height, i32 bitsPerPixel, bool keepBackBuffer);
  void Reset(bool keepBackBuffer);

  std::unique_ptr<CDirectDraw> directDraw;
};

// The screen, or null before start-up and after shut-down.
CScreen* GetScreen();

i32 GetScreenWidth();
i32 GetScreenHeight();
u8* GetScreenPixels();
i32 GetScreenPitch();
// The back-buffer image that drawables paint into, or null.
CImage* GetScreenImage();
void PresentFrame();

}  // namespace qz
