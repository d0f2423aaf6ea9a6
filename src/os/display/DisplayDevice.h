#pragma once
// The display layer under the game's display wrapper: a device that offers
// 16-bit display modes, a primary surface with one back buffer (the draw
// surface), off-screen surfaces, lock/unlock with a pitch, keyed fast blits,
// fills and the flip that presents the draw surface. Every operation answers
// a result code, so the game can trace and recover as it would with a real
// display driver.
//
// Surfaces are plain memory (16-bit pixels) in every backend; the backends
// differ only in what a flip does with the draw surface and where the mouse
// is: `headless` keeps the presented frame for tests, `sdl` shows it in the
// window "Quinta Zenithorium".
#include <memory>
#include <string>
#include <vector>

#include "os/Types.h"

namespace qz::os {

enum class DisplayResult {
  kOk,
  kSurfaceLost,
  kInvalidObject,
  kInvalidParams,
  kOutOfMemory,
  kUnsupported,
  kFailed,
};

struct DisplayMode {
  u32 width = 0;
  u32 height = 0;
  u32 bitsPerPixel = 0;
};

struct DisplayPixelFormat {
  u32 rgbBitCount = 16;
  u32 redMask = 0xF800;
  u32 greenMask = 0x07E0;
  u32 blueMask = 0x001F;
};

struct DisplayRect {
  i32 left = 0;
  i32 top = 0;
  i32 right = 0;
  i32 bottom = 0;
};

enum class SurfaceMemory { kVideo, kSystem };

// A block of 16-bit pixels owned by the device that made it.
class DisplaySurface {
 public:
  DisplaySurface(i32 width, i32 height);

  i32 Width() const { return width_; }
  i32 Height() const { return height_; }
  i32 Pitch() const { return pitch_; }  // bytes per row
  bool IsLost() const { return lost_; }
  bool IsLocked() const { return locked_; }
  bool HasColourKey() const { return hasKey_; }
  u16 ColourKey() const { return key_; }

  // Direct access for the device and its backends.
  u16* Row(i32 y) { return reinterpret_cast<u16*>(bytes_.data() + static_cast<std::size_t>(y) * pitch_); }
  const u16* Row(i32 y) const {
    return reinterpret_cast<const u16*>(bytes_.data() + static_cast<std::size_t>(y) * pitch_);
  }
  u8* Bytes() { return bytes_.data(); }
  const u8* Bytes() const { return bytes_.data(); }

 private:
  friend class DisplayDevice;
  i32 width_;
  i32 height_;
  i32 pitch_;
  std::vector<u8> bytes_;
  bool lost_ = false;
  bool locked_ = false;
  bool hasKey_ = false;
  u16 key_ = 0;
};

class DisplayDevice {
 public:
  virtual ~DisplayDevice();
  DisplayDevice(const DisplayDevice&) = delete;
  DisplayDevice& operator=(const DisplayDevice&) = delete;

  virtual const char* BackendName() const = 0;

  // Opens the device in the normal (windowed) state.
  virtual DisplayResult Open() = 0;
  // The modes this device can set, in the order it enumerates them.
  virtual std::vector<DisplayMode> EnumerateModes() const;
  virtual DisplayResult SetCooperation(bool fullScreen);
  bool IsFullScreen() const { return fullScreen_; }
  // Whether the picture shows in a window among others on the desktop
  // rather than covering the whole screen: there, losing the keyboard focus
  // does not take the game off the screen.
  virtual bool ShowsInWindow() const { return false; }
  // Switches to a mode of EnumerateModes.
  virtual DisplayResult SetMode(const DisplayMode& mode);
  const DisplayMode& CurrentMode() const { return mode_; }

  // The primary surface. With flipping, one back buffer is attached and
  // becomes the draw surface; without, the primary itself is drawn on.
  DisplayResult CreatePrimary(bool flipping);
  void ReleasePrimary();
  DisplaySurface* Primary() { return primary_.get(); }
  // The surface that the picture is copied into and the cursor drawn onto.
  DisplaySurface* DrawSurface();

  DisplaySurface* CreateOffscreen(i32 width, i32 height, SurfaceMemory memory);
  void ReleaseSurface(DisplaySurface* surface);

  DisplayResult GetPixelFormat(const DisplaySurface* surface, DisplayPixelFormat* format) const;
  DisplayResult Lock(DisplaySurface* surface, u8** pixels, i32* pitch);
  DisplayResult Unlock(DisplaySurface* surface);
  DisplayResult Restore(DisplaySurface* surface);
  DisplayResult SetColourKey(DisplaySurface* surface, u16 key);
  // Copies a rectangle of src to (x, y) of dst; with useKey, source pixels
  // equal to src's colour key are skipped. Clipped to both surfaces.
  DisplayResult BltFast(DisplaySurface* dst, i32 x, i32 y, const DisplaySurface* src, const DisplayRect& rect,
                        bool useKey);
  DisplayResult Fill(DisplaySurface* surface, u16 colour);
  // Shows the draw surface.
  DisplayResult Flip();

  // The mouse position in mode pixels; false when unknown.
  virtual bool GetCursorPos(i32* x, i32* y) const = 0;

 protected:
  DisplayDevice() = default;
  bool Owns(const DisplaySurface* surface) const;
  static void SetLost(DisplaySurface* surface, bool lost) { surface->lost_ = lost; }
  // Backend hooks.
  virtual DisplayResult ApplyMode(const DisplayMode& mode) = 0;
  virtual DisplayResult Present(const DisplaySurface& surface) = 0;
  virtual bool MemoryAvailable(SurfaceMemory, i32 /*width*/, i32 /*height*/) const { return true; }

  DisplayPixelFormat format_{};
  bool opened_ = false;

 private:
  DisplayMode mode_{};
  bool fullScreen_ = false;
  std::unique_ptr<DisplaySurface> primary_;
  std::unique_ptr<DisplaySurface> back_;
  std::vector<std::unique_ptr<DisplaySurface>> offscreen_;
};

// The backend chosen at start-up: `headless` when QUINTA_BACKEND (or
// QZ_BACKEND) is "headless", otherwise `sdl` when a display can be opened;
// null when there is none.
std::unique_ptr<DisplayDevice> CreateDisplayDevice();
std::unique_ptr<DisplayDevice> CreateHeadlessDisplay();
// Null when the program was built without SDL or no display is reachable.
std::unique_ptr<DisplayDevice> CreateSdlDisplay();
// Why the last CreateSdlDisplay gave null, in one line for the player ("no
// display: set DISPLAY, …"); empty after one that succeeded.
const std::string& SdlDisplayFailure();

}  // namespace qz::os
