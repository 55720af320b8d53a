// Where the window opens and how large: remembered in a small state file of the data folder
// between runs, kept on a display that is still there, and fitted to a small screen.
#pragma once
#include <string>

struct SDL_Window;

class WindowPlacement {
 public:
  // A window's place on the desktop and its size, in screen points.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  // No window is made smaller than this on a side, nor is a remembered one larger than kMaxSide.
  static constexpr int kMinSide = 200, kMaxSide = 16384;

  // `statePath` is the state file ("" to remember nothing); `formerPath` a name it had before,
  // read while the state file does not exist yet and removed once the state is saved.
  WindowPlacement(std::string statePath, std::string formerPath);

  // The remembered window (at its place when that lands on a display), or `width` by `height`
  // centred, shrunk to fit the display's usable part. A damaged state file is logged and ignored.
  Rect Initial(int width, int height, bool offScreen) const;
  // Notes the window's place and size while it is a plain window (not fullscreen, maximised or
  // minimised): what fullscreen goes back to, and what is saved.
  void Remember(SDL_Window* window, bool fullscreen);
  const Rect& Windowed() const { return windowed_; }
  // Remembers, then writes the state file (replacing it whole).
  void Save(SDL_Window* window, bool fullscreen);

 private:
  std::string statePath_, formerPath_;
  Rect windowed_;
};
