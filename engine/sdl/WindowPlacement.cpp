// Reading, checking and writing the remembered window's place and size.
#include "engine/sdl/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "platform/DataFolder.h"
#include "platform/DebugLog.h"

namespace {

// Carries the window's rectangle between runs as four numbers, x y w h, in a text file. Initial
// reads them through Parse and OnSomeDisplay, or falls back to the size asked for. Remember keeps
// the latest plain-window rectangle in windowed_, and Save writes it, so a Save made in fullscreen
// depends on an earlier Remember.
bool Parse(const std::string& text, WindowPlacement::Rect& out) {
  std::istringstream in(text);
  WindowPlacement::Rect s;
  if (!(in >> s.x >> s.y >> s.w >> s.h)) return false;
  if (s.w < WindowPlacement::kMinSide || s.h < WindowPlacement::kMinSide || s.w > WindowPlacement::kMaxSide ||
      s.h > WindowPlacement::kMaxSide)
    return false;
  if (std::abs(s.x) > 100000 || std::abs(s.y) > 100000) return false;
  out = s;
  return true;
}

// A remembered position is used only when a good part of the window lands on a display (a
// monitor that was unplugged since would otherwise leave the window out of sight).
bool OnSomeDisplay(const WindowPlacement::Rect& s) {
  int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    SDL_Rect w{s.x, s.y, s.w, s.h}, hit;
    if (SDL_IntersectRect(&b, &w, &hit) && hit.w >= 64 && hit.h >= 64) return true;
  }
  return false;
}

}  // namespace

// statePath_ is declared first, so it is already filled when the second initialiser tests it.
// Without a state path the former one is dropped too.
WindowPlacement::WindowPlacement(std::string statePath, std::string formerPath)
    : statePath_(std::move(statePath)), formerPath_(statePath_.empty() ? std::string() : std::move(formerPath)) {}

WindowPlacement::Rect WindowPlacement::Initial(int width, int height, bool offScreen) const {
  Rect s{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(kMinSide, width), std::max(kMinSide, height)};
  std::string text;
  std::string path = statePath_;
  if (!path.empty() && !DataFolder::FileExists(path) && !formerPath_.empty()) path = formerPath_;
  if (!path.empty() && DataFolder::FileExists(path)) {
    Rect saved;
    if (DataFolder::ReadAll(path, text) && Parse(text, saved)) {
      s.w = saved.w;
      s.h = saved.h;
      // The saved size stands even when the saved place is refused; the window then opens centred.
      if (OnSomeDisplay(saved)) {
        s.x = saved.x;
        s.y = saved.y;
      }
      return s;
    }
    DebugLog::Log("Ignoring a damaged window state file " + path);
  }
  SDL_Rect usable;
  if (!offScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
      (s.h > usable.h * 0.95f || s.w > usable.w * 0.95f)) {
    // One factor for both sides keeps the proportions: 1000 by 1900 on a usable 1920 by 1000 gives
    // 0.5, so 500 by 950.
    float k = std::min(usable.h * 0.95f / s.h, usable.w * 0.95f / s.w);
    s.w = std::max(kMinSide, static_cast<int>(s.w * k));
    s.h = std::max(kMinSide, static_cast<int>(s.h * k));
  }
  return s;
}

void WindowPlacement::Remember(SDL_Window* window, bool fullscreen) {
  // A window sized over its display by hand carries no SDL fullscreen flag, so the caller's word
  // is needed too.
  if (!window || fullscreen) return;
  Uint32 flags = SDL_GetWindowFlags(window);
  if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
  SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
}

void WindowPlacement::Save(SDL_Window* window, bool fullscreen) {
  if (statePath_.empty() || !window) return;
  Remember(window, fullscreen);
  if (windowed_.w <= 0 || windowed_.h <= 0) return;
  std::ostringstream out;
  out << windowed_.x << ' ' << windowed_.y << ' ' << windowed_.w << ' ' << windowed_.h << '\n';
  // The former file goes only after a successful write; until then it may be the only copy of the
  // state.
  if (DataFolder::ReplaceAtomically(statePath_, out.str()) && !formerPath_.empty() && DataFolder::FileExists(formerPath_))
    DataFolder::Delete(formerPath_);
}
