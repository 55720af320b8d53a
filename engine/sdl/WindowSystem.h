// Questions about a window that only the window system can answer (asked of the X server when
// the game runs under X11).
#pragma once

struct SDL_Window;

namespace WindowSystem {

// Whether a window manager runs that could answer a fullscreen request; true where it cannot
// be told (no X11).
bool HasWindowManager(SDL_Window* window);

// The size the window system really gave the window; false when it cannot be asked.
bool RealSize(SDL_Window* window, int& width, int& height);

}  // namespace WindowSystem
