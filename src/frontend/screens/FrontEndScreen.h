#pragma once
// CFrontEndScreen: the base of every front-end screen. The front-end
// manager drives a screen through HandleEvent (1: finished, the forward
// flag telling which way), Draw, and the ids and scenario name it reports.
// The base draws the full-screen background and swallows the first five
// events a new screen receives, so the click that made the screen does not
// also act on it. The four shadow pictures are shared by every screen and
// loaded by the first screen made after they were freed.
#include <memory>
#include <string_view>

#include "core/Types.h"
#include "platform/drawables/Drawable.h"

namespace qz {

class CBitmapFont;
class CPictureButton;
class CQZEvent;
class CSurfaceImage;

inline constexpr u32 kScreenInputGuard = 5;
// What a screen answers when it has finished.
inline constexpr int kScreenFinished = 1;
inline constexpr const char* kDefaultScenario = "scenarios\\Race For The Gold";
inline constexpr const char* kButtonFont = "gfx\\fonts\\garamond14bold.bmp";
inline constexpr const char* kBigButtonFile = "GFX\\interface\\frontend\\btn_frontend_big.bmp";
inline constexpr const char* kButtonFile = "GFX\\interface\\frontend\\btn_frontend.bmp";
inline constexpr const char* kStartBackground = "GFX\\interface\\frontend\\bg_start.bmp";
inline constexpr const char* kFrontEndBackground = "GFX\\interface\\frontend\\bg_frontend.bmp";

struct FrontEndShadows {
  std::unique_ptr<CSurfaceImage> button;
  std::unique_ptr<CSurfaceImage> bigButton;
  std::unique_ptr<CSurfaceImage> doubleBox;
  std::unique_ptr<CSurfaceImage> tripleBox;
};
FrontEndShadows& SharedShadows();
void ReloadFrontEndShadows();
void FreeFrontEndShadows();

// A front-end button: a private copy of the bitmap with the key's text
// written into its four frames, no click sound, the key code given (-1:
// none), placed off screen at (-100, -100).
std::unique_ptr<CPictureButton> MakeFrontEndButton(const char* bitmap, std::string_view captionKey, i32 key);

// Offers the event to the button: true when it completed a click (the
// release over it, or its key).
bool ButtonClicked(CPictureButton& button, CQZEvent& event);

// Tells every receiver now where the pointer stands, so that a new
// screen's widgets take their hover state at once.
void PostPointerPosition();

// Draws a shadow picture at (x, y) when it is loaded.
void DrawShadowAt(CSurfaceImage* shadow, i32 x, i32 y);

class CFrontEndScreen : public CDrawable {
 public:
  explicit CFrontEndScreen(const char* backgroundFile);
  ~CFrontEndScreen() override;
  CFrontEndScreen(const CFrontEndScreen&) = delete;
  CFrontEndScreen& operator=(const CFrontEndScreen&) = delete;

  // The input guard: 3 while events are still swallowed, else 0.
  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  virtual i32 GetOwnId() const { return -1; }
  virtual i32 GetNextId() const { return -1; }
  virtual const char* GetScenarioName() const { return kDefaultScenario; }
  // The player name typed on the connection screen; null on every other.
  virtual const char* GetPlayerName() const { return nullptr; }

  std::unique_ptr<CSurfaceImage> background;
  u8 forward = 1;
  u32 inputGuard = kScreenInputGuard;
};

}  // namespace qz
