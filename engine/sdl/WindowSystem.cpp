// Asks the X server about the game's window (without X11 support nothing can be asked), and
// switches it to fullscreen and back.
#include "engine/sdl/WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "platform/DebugLog.h"

#ifdef TESSARO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace WindowSystem {

#ifdef TESSARO_HAVE_X11
namespace {
bool X11Of(SDL_Window* w, Display*& display, ::Window& window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  window = info.info.x11.window;
  return display != nullptr;
}
}  // namespace

bool HasWindowManager(SDL_Window* w) {
  Display* d = nullptr;
  ::Window win = 0;
  if (!X11Of(w, d, win)) return true;
  // A window manager that follows the desktop conventions names its check window on the root.
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                  &after, &data) == Success &&
               items > 0;
  if (data) XFree(data);
  return found;
}

bool RealSize(SDL_Window* w, int& width, int& height) {
  Display* d = nullptr;
  ::Window win = 0;
  if (!X11Of(w, d, win)) return false;
  XSync(d, False);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, win, &a) || a.width <= 0 || a.height <= 0) return false;
  width = a.width;
  height = a.height;
  return true;
}
#else
bool HasWindowManager(SDL_Window*) { return true; }
bool RealSize(SDL_Window*, int&, int&) { return false; }
#endif

namespace {
// Without a window manager nobody answers a fullscreen request, while SDL takes the
// screen's size for granted and draws only the top-left part into the window. The window is
// moved and sized over its display instead, which the window system does by itself.
bool ToggleByHand(SDL_Window* window, bool& fullscreen, const SDL_Rect& windowed) {
  if (!fullscreen) {
    SDL_Rect b;
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &b) != 0) {
      DebugLog::Log(std::string("Cannot switch fullscreen: ") + SDL_GetError());
      return false;
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, b.x, b.y);
    SDL_SetWindowSize(window, b.w, b.h);
    fullscreen = true;
  } else {
    fullscreen = false;
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed.w, windowed.h);
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
  }
  return true;
}
}  // namespace

bool ToggleFullscreen(SDL_Window* window, bool byHand, bool& fullscreen, const SDL_Rect& windowed) {
  if (byHand) return ToggleByHand(window, fullscreen, windowed);
  fullscreen = !fullscreen;
  if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    DebugLog::Log(std::string("Cannot switch fullscreen: ") + SDL_GetError());
    fullscreen = !fullscreen;
  }
  return true;
}

void FollowRealSize(SDL_Window* window) {
  int rw = 0, rh = 0, sw = 0, sh = 0;
  if (window && RealSize(window, rw, rh)) {
    SDL_GetWindowSize(window, &sw, &sh);
    if (rw != sw || rh != sh) {
      DebugLog::Log("The window is " + std::to_string(rw) + " x " + std::to_string(rh) + ", not " +
                    std::to_string(sw) + " x " + std::to_string(sh) + "; following it");
      if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowSize(window, rw, rh);
    }
  }
}

}  // namespace WindowSystem
