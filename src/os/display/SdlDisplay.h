#pragma once
// For the rest of the os layer (the window and input code): the SDL window
// that the `sdl` display created, or null while there is none.
struct SDL_Window;
struct SDL_SysWMmsg;

namespace qz::os {

SDL_Window* SdlMainWindow();
// The mouse in display-mode pixels of the window's picture; false without a
// renderer. While the pointer is outside the window (a window on the
// desktop), the position is kept two pixels inside the picture: the game
// scrolls its map while the mouse rests on an edge of its screen, and a
// pointer that left for another window does not rest there.
bool SdlCursorPos(SDL_Window* window, int& x, int& y);
// Moves the pointer to a point of the logical (display-mode) picture.
void SdlWarpCursor(SDL_Window* window, int x, int y);
// Whether a message of the window system says the game's window was
// destroyed (from outside: the game never destroys it while it runs).
bool SaysGameWindowDestroyed(const SDL_SysWMmsg* msg);

}  // namespace qz::os
