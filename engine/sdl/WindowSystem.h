// Questions about a window that only the window system can answer (asked of the X server when
// the game runs under X11), and switching the window to fullscreen and back.
#pragma once

struct SDL_Window;
struct SDL_Rect;

namespace WindowSystem {

// Whether a window manager runs that could answer a fullscreen request; true where it cannot
// be told (no X11).
bool HasWindowManager(SDL_Window* window);

// The size the window system really gave the window; false when it cannot be asked.
bool RealSize(SDL_Window* window, int& width, int& height);

// Switches between fullscreen and the window at `windowed` (its size and place before), and
// updates `fullscreen`. By hand (no window manager to ask) the window is moved and sized over
// its display; false when that could not be done and nothing changed.
bool ToggleFullscreen(SDL_Window* window, bool byHand, bool& fullscreen, const SDL_Rect& windowed);

// After a change, SDL's idea of the window's size is checked against the window system's,
// and follows it where they differ.
void FollowRealSize(SDL_Window* window);

}  // namespace WindowSystem
