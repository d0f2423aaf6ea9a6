// The `sdl` display: one window titled "Quinta Zenithorium" showing the draw
// surface through an RGB565 streaming texture at the mode's size, scaled to
// the window and presented with vsync. Full screen (the desktop's own mode,
// the picture scaled to fit with its aspect kept) unless QUINTA_WINDOWED is
// set: then a window of the mode's size, centred, or, for a later copy of the
// game on the machine, moved a step right and down a copy, so that two copies
// never open exactly on top of each other. Without a display it fails and
// says why (SdlDisplayFailure).
#include "os/display/SdlDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "os/display/DisplayDevice.h"
#include "os/display/X11WindowGuard.h"
#include "os/system/FileLock.h"

#ifdef QZ_HAVE_SDL
#include <SDL.h>
#include <SDL_syswm.h>
#endif

namespace qz::os {

namespace {

std::string g_failure;

constexpr const char* kNoDisplay = "no display: set DISPLAY, or QUINTA_BACKEND=headless for a run without a window";

bool WindowedAsked() { return std::getenv("QUINTA_WINDOWED") != nullptr; }

// The display the window opens on, as its variable names it; empty when none
// is named.
std::string ScreenName() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

bool DisplayNamed() { return !ScreenName().empty(); }

}  // namespace

const std::string& SdlDisplayFailure() { return g_failure; }

#ifdef QZ_HAVE_SDL
namespace {

SDL_Window* g_window = nullptr;

// The X window behind an SDL window; 0 on another window system.
unsigned long X11WindowId(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return static_cast<unsigned long>(info.info.x11.window);
  }
#else
  (void)window;
#endif
  return 0;
}

constexpr const char* kGameTitle = "Quinta Zenithorium";

// Without a display SDL settles on a driver that draws nowhere; the game
// would then run unseen and never end. Only a driver asked for by name
// (SDL_VIDEODRIVER) may be one of those.
bool OnlyInvisibleDriver() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return true;
  const std::string name = driver;
  return name == "offscreen" || name == "dummy";
}

class SdlDisplay : public DisplayDevice {
 public:
  ~SdlDisplay() override {
    // A window destroyed from outside takes its renderer with it; the
    // program ends and the system frees the rest.
    if (X11WindowLost()) {
      if (window_ == g_window) g_window = nullptr;
      return;
    }
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ == g_window) g_window = nullptr;
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  const char* BackendName() const override { return "sdl"; }

  bool ShowsInWindow() const override { return !IsFullScreen() || WindowedAsked(); }

  // Whether the window system has said (in an event not yet taken) or an
  // error has shown that the window is gone.
  static bool WindowDestroyedFromOutside() {
    if (X11WindowLost()) return true;
    SDL_Event events[16];
    const int count = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT);
    for (int i = 0; i < count; ++i) {
      if (SaysGameWindowDestroyed(events[i].syswm.msg)) return true;
    }
    return X11WindowLost();
  }

  DisplayResult Open() override {
    if (!videoUp_) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return DisplayResult::kFailed;
      videoUp_ = true;
      if (OnlyInvisibleDriver()) return DisplayResult::kFailed;
    }
    if (!window_) {
      window_ = SDL_CreateWindow(kGameTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                 SDL_WINDOW_SHOWN);
      if (!window_) return DisplayResult::kFailed;
      g_window = window_;
      // Guarded from the moment it shows: making the renderer may take a
      // while, and the window can be destroyed from outside meanwhile.
      GuardX11Window(X11WindowId(window_));
      PlaceWindow(640, 480);
    }
    if (!renderer_) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (!renderer_) return DisplayResult::kFailed;
      // Only now: a renderer that draws through GL makes the window anew,
      // and the guard must know the X window frames are swapped into.
      GuardX11Window(X11WindowId(window_));
    }
    opened_ = true;
    return DisplayResult::kOk;
  }

  bool GetCursorPos(i32* x, i32* y) const override {
    int cx = 0, cy = 0;
    SdlCursorPos(window_, cx, cy);
    *x = static_cast<i32>(cx);
    *y = static_cast<i32>(cy);
    return true;
  }

 protected:
  // The game's modes are never set on the monitor: full screen keeps the
  // desktop's own mode and the renderer scales the game's picture to fit,
  // aspect kept (bars at the sides or above and below); in a window the
  // window takes the mode's size, centred.
  DisplayResult ApplyMode(const DisplayMode& mode) override {
    const int w = static_cast<int>(mode.width), h = static_cast<int>(mode.height);
    if (IsFullScreen() && !WindowedAsked()) {
      CoverTheDisplay();
      if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return DisplayResult::kFailed;
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, w, h);
      PlaceWindow(w, h);
    }
    if (SDL_RenderSetLogicalSize(renderer_, w, h) != 0) return DisplayResult::kFailed;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, w, h);
    return texture_ ? DisplayResult::kOk : DisplayResult::kOutOfMemory;
  }

  DisplayResult Present(const DisplaySurface& surface) override {
    SDL_PumpEvents();
    // Nothing is drawn into a window destroyed from outside.
    if (WindowDestroyedFromOutside()) return DisplayResult::kFailed;
    if (!texture_) return DisplayResult::kInvalidObject;
    if (SDL_UpdateTexture(texture_, nullptr, surface.Bytes(), surface.Pitch()) != 0) return DisplayResult::kFailed;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return DisplayResult::kOk;
  }

 private:
  // The window made as large as the display it is on, without a frame. The
  // full-screen request alone is not enough: an X server without a window
  // manager leaves the window at its size while the renderer scales for the
  // whole display, and the picture comes out clipped.
  void CoverTheDisplay() {
    const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(index, &bounds) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  }

  // A window of w x h pixels centred on its display, a later copy of the
  // game kCopyStep further right and down per copy (to the left and up where
  // the display ends).
  void PlaceWindow(int w, int h) {
    const int step = static_cast<int>(ThisCopyNumber(ScreenName()) - 1) * kCopyStep;
    SDL_Rect bounds;
    const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (step == 0 || SDL_GetDisplayBounds(index, &bounds) != 0) {
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      return;
    }
    SDL_SetWindowPosition(window_, Shifted(bounds.x, bounds.w, w, step), Shifted(bounds.y, bounds.h, h, step));
  }

  // One coordinate: centred in the display's span, moved by step and kept on
  // the display.
  static int Shifted(int start, int span, int size, int step) {
    const int centred = start + (span - size) / 2;
    const int last = start + std::max(span - size, 0);
    const int moved = centred + step <= last ? centred + step : centred - step;
    return std::clamp(moved, start, last);
  }

  static constexpr int kCopyStep = 48;

  bool videoUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace

SDL_Window* SdlMainWindow() { return g_window; }

bool SdlCursorPos(SDL_Window* window, int& x, int& y) {
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  if (!renderer) return false;
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  float lx = 0, ly = 0;
  SDL_RenderWindowToLogical(renderer, wx, wy, &lx, &ly);
  x = static_cast<int>(lx);
  y = static_cast<int>(ly);
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(renderer, &w, &h);
  if (SDL_GetMouseFocus() == window || w < 6 || h < 6) return true;
  constexpr int kInside = 2;
  x = std::clamp(x, kInside, w - 1 - kInside);
  y = std::clamp(y, kInside, h - 1 - kInside);
  return true;
}

void SdlWarpCursor(SDL_Window* window, int x, int y) {
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  if (!renderer) return;
  int wx = 0, wy = 0;
  SDL_RenderLogicalToWindow(renderer, static_cast<float>(x), static_cast<float>(y), &wx, &wy);
  SDL_WarpMouseInWindow(window, wx, wy);
}

bool SaysGameWindowDestroyed(const SDL_SysWMmsg* msg) {
#ifdef SDL_VIDEO_DRIVER_X11
  // Only the game's own window: the one a GL renderer replaced at the start
  // reports its end too.
  return msg != nullptr && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify &&
         IsGuardedX11Window(static_cast<unsigned long>(msg->msg.x11.event.xdestroywindow.window));
#else
  (void)msg;
  return false;
#endif
}

std::unique_ptr<DisplayDevice> CreateSdlDisplay() {
  g_failure.clear();
  auto display = std::make_unique<SdlDisplay>();
  if (display->Open() == DisplayResult::kOk) return display;
  g_failure = DisplayNamed() ? std::string("cannot open a window: ") + SDL_GetError() : std::string(kNoDisplay);
  return nullptr;
}

#else

SDL_Window* SdlMainWindow() { return nullptr; }

bool SdlCursorPos(SDL_Window*, int&, int&) { return false; }

void SdlWarpCursor(SDL_Window*, int, int) {}

bool SaysGameWindowDestroyed(const SDL_SysWMmsg*) { return false; }

std::unique_ptr<DisplayDevice> CreateSdlDisplay() {
  g_failure = DisplayNamed() ? "built without SDL: QUINTA_BACKEND=headless for a run without a window" : kNoDisplay;
  return nullptr;
}

#endif

}  // namespace qz::os
