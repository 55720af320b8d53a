// Asks the X server about the game's window; without X11 support nothing can be asked.
#include "engine/sdl/WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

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

}  // namespace WindowSystem
