// The `sdl` window: the window that the `sdl` display made, its SDL events
// turned into the game's window messages. Keys become the game's
// virtual-key numbers; typed text becomes characters of the game's code page
// (Windows-1252), and Backspace, Enter and Escape are typed as 8, 13 and 27
// as well; every second press of the left button in quick succession is a
// double click; one wheel notch is 120. Mouse positions are in display-mode
// pixels, since the display scales its picture to the window.
#include "os/display/SdlDisplay.h"
#include "os/display/Window.h"
#include "os/display/X11WindowGuard.h"

#ifdef QZ_HAVE_SDL
#include <SDL.h>
#endif

namespace qz::os {

#ifdef QZ_HAVE_SDL
namespace {

constexpr const char* kWindowTitle = "Quinta Zenithorium";

// Key data words as the game's key messages carry them: a repeat count of
// one, the previous key state and the transition state.
constexpr u32 kKeyRepeatCount = 1;
constexpr u32 kKeyWasDown = 1u << 30;
constexpr u32 kKeyReleased = 1u << 31;
constexpr u32 kKeyAltHeld = 1u << 29;

// The virtual-key number of an SDL key, 0 for keys the game has no number for.
u32 VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<u32>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<u32>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::kF1 + static_cast<u32>(key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + static_cast<u32>(key - SDLK_KP_1);  // numeric pad 1-9
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return vk::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::kControl;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_PAUSE: return vk::kPause;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return vk::kEscape;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return vk::kPageUp;
    case SDLK_PAGEDOWN: return vk::kPageDown;
    case SDLK_END: return vk::kEnd;
    case SDLK_HOME: return vk::kHome;
    case SDLK_LEFT: return vk::kLeft;
    case SDLK_UP: return vk::kUp;
    case SDLK_RIGHT: return vk::kRight;
    case SDLK_DOWN: return vk::kDown;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return vk::kDelete;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return vk::kNumpadAdd;
    case SDLK_KP_MINUS: return vk::kNumpadSubtract;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return vk::kPlusKey;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return vk::kMinusKey;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
  }
}

// Keys that type a control character rather than text.
u32 TypedControlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
  }
}

// Windows-1252 for a code point; 0 when the code page has no such letter.
u32 CodePageCharacter(u32 codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return codePoint;
  if (codePoint >= 0xA0 && codePoint <= 0xFF) return codePoint;
  static constexpr u16 kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (u32 i = 0; i < 32; ++i) {
    if (kHigh[i] != 0 && kHigh[i] == codePoint) return 0x80 + i;
  }
  return 0;
}

// Decodes one UTF-8 sequence at text[i], moving i past it; 0 for a broken one.
u32 NextCodePoint(const char* text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  u32 code = 0;
  if ((lead & 0xE0) == 0xC0) { extra = 1; code = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; code = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; code = lead & 0x07; }
  else return 0;
  for (int k = 0; k < extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;  // the terminator stops here too
    code = (code << 6) | (next & 0x3F);
    ++i;
  }
  return code;
}

class SdlWindow final : public Window {
 public:
  SdlWindow() {
    SDL_SetWindowTitle(SdlMainWindow(), kWindowTitle);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    // The window system's own events: a window destroyed from outside.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  ~SdlWindow() override {
    SDL_StopTextInput();
    SDL_ShowCursor(SDL_ENABLE);
  }

  const char* BackendName() const override { return "sdl"; }

  bool GetCursorPos(i32& x, i32& y) const override {
    int cx = 0, cy = 0;
    if (!SdlCursorPos(SdlMainWindow(), cx, cy)) return false;
    x = static_cast<i32>(cx);
    y = static_cast<i32>(cy);
    return true;
  }

  void MoveCursor(i32 x, i32 y) override { SdlWarpCursor(SdlMainWindow(), x, y); }

 protected:
  bool FetchSystemMessage(WindowMessage& out) override {
    if (!pending_.empty()) {
      out = pending_.front();
      pending_.pop_front();
      return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (Translate(event)) return FetchSystemMessage(out);
    }
    // A window destroyed from outside closes the game as its close button does.
    if (TakeX11WindowLoss()) {
      out = PlainWindowMessage(WindowMessageKind::kDestroy);
      return true;
    }
    return false;
  }

 private:
  // Queues the messages of one SDL event; false when it gives none.
  bool Translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: return Queue(PlainWindowMessage(WindowMessageKind::kQuit));
      case SDL_WINDOWEVENT: return WindowEvent(e.window);
      case SDL_SYSWMEVENT: return SystemEvent(e.syswm);
      case SDL_KEYDOWN:
      case SDL_KEYUP: return Key(e.key);
      case SDL_TEXTINPUT: return Text(e.text.text);
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: return Button(e.button);
      case SDL_MOUSEWHEEL: return Wheel(e.wheel);
      default: return false;
    }
  }

  bool Queue(const WindowMessage& message) {
    pending_.push_back(message);
    return true;
  }

  bool WindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: return Queue(PlainWindowMessage(WindowMessageKind::kActivate));
      case SDL_WINDOWEVENT_FOCUS_LOST: return Queue(PlainWindowMessage(WindowMessageKind::kDeactivate));
      case SDL_WINDOWEVENT_CLOSE: return Queue(PlainWindowMessage(WindowMessageKind::kDestroy));
      default: return false;
    }
  }

  // The X11 window destroyed from outside: the game closes before it draws
  // into a window that is gone.
  bool SystemEvent(const SDL_SysWMEvent& e) {
    if (!SaysGameWindowDestroyed(e.msg)) return false;
    MarkX11WindowLost();
    return Queue(PlainWindowMessage(WindowMessageKind::kDestroy));
  }

  bool Key(const SDL_KeyboardEvent& e) {
    const u32 key = VirtualKey(e.keysym.sym);
    if (key == 0) return false;
    const bool down = e.type == SDL_KEYDOWN;
    u32 data = kKeyRepeatCount;
    if (e.keysym.mod & KMOD_ALT) data |= kKeyAltHeld;
    if (!down) data |= kKeyWasDown | kKeyReleased;
    else if (e.repeat) data |= kKeyWasDown;
    Queue(InputWindowMessage(KeyMessage(down ? InputKind::kKeyDown : InputKind::kKeyUp, key, data)));
    if (const u32 typed = down ? TypedControlCharacter(e.keysym.sym) : 0) {
      Queue(InputWindowMessage(KeyMessage(InputKind::kChar, typed, data)));
    }
    return true;
  }

  bool Text(const char* text) {
    bool any = false;
    for (std::size_t i = 0; text[i] != '\0';) {
      if (const u32 c = CodePageCharacter(NextCodePoint(text, i))) {
        Queue(InputWindowMessage(KeyMessage(InputKind::kChar, c, kKeyRepeatCount)));
        any = true;
      }
    }
    return any;
  }

  u32 ButtonState() const {
    u32 state = buttons_;
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) state |= mk::kShift;
    if (mod & KMOD_CTRL) state |= mk::kControl;
    return state;
  }

  bool Button(const SDL_MouseButtonEvent& e) {
    u32 flag = 0;
    if (e.button == SDL_BUTTON_LEFT) flag = mk::kLeftButton;
    else if (e.button == SDL_BUTTON_RIGHT) flag = mk::kRightButton;
    else if (e.button == SDL_BUTTON_MIDDLE) flag = mk::kMiddleButton;
    else return false;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    buttons_ = down ? (buttons_ | flag) : (buttons_ & ~flag);
    if (flag == mk::kMiddleButton) return false;  // the game reads no middle button
    InputKind kind;
    if (flag == mk::kLeftButton) {
      const bool doubleClick = down && e.clicks >= 2 && e.clicks % 2 == 0;
      kind = doubleClick ? InputKind::kLeftDoubleClick : (down ? InputKind::kLeftButtonDown : InputKind::kLeftButtonUp);
    } else {
      kind = down ? InputKind::kRightButtonDown : InputKind::kRightButtonUp;
    }
    return Queue(InputWindowMessage(MouseMessage(kind, e.x, e.y, ButtonState())));
  }

  bool Wheel(const SDL_MouseWheelEvent& e) {
    const int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (notches == 0) return false;
    i32 x = 0, y = 0;
    GetCursorPos(x, y);
    return Queue(InputWindowMessage(WheelMessage(notches * 120, x, y, ButtonState())));
  }

  std::deque<WindowMessage> pending_;
  u32 buttons_ = 0;
};

}  // namespace

std::unique_ptr<Window> OpenSdlWindow() {
  if (!SdlMainWindow()) return nullptr;
  return std::make_unique<SdlWindow>();
}

#else

std::unique_ptr<Window> OpenSdlWindow() { return nullptr; }

#endif

}  // namespace qz::os
