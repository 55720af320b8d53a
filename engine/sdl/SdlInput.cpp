// Turning SDL's key, mouse, wheel and finger events into the engine's input.
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Engine.h"

// Sorts SDL events into engine calls: a key press becomes a back request or a named key, and the
// left mouse button or a single finger becomes pointer down, move and up in drawable pixels. The
// flags for a held button and a finger that is down shut each other out, so the engine sees one
// pointer at a time. Motion is only stored: FlushMove hands over the last position, and Handle
// calls it before a press or release to keep the order true. It must also be called after a
// frame's events, or a drag stays unseen until the release.
std::string SdlInput::KeyName(const SDL_Keysym& k) {
  const bool ctrl = (k.mod & KMOD_CTRL) != 0;
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) {
    std::string letter(1, static_cast<char>('a' + (k.sym - SDLK_a)));
    return ctrl ? "ctrl+" + letter : letter;
  }
  // Letters have returned by now, so Ctrl with anything else, such as Ctrl+Tab, has no name and
  // queues nothing.
  if (ctrl) return "";
  switch (k.scancode) {
    case SDL_SCANCODE_KP_1: return "kp1";
    case SDL_SCANCODE_KP_2: return "kp2";
    case SDL_SCANCODE_KP_3: return "kp3";
    case SDL_SCANCODE_KP_4: return "kp4";
    case SDL_SCANCODE_KP_5: return "kp5";
    case SDL_SCANCODE_KP_6: return "kp6";
    case SDL_SCANCODE_KP_7: return "kp7";
    case SDL_SCANCODE_KP_8: return "kp8";
    case SDL_SCANCODE_KP_9: return "kp9";
    case SDL_SCANCODE_KP_ENTER: return "enter";
    default: break;
  }
  switch (k.sym) {
    case SDLK_TAB: return (k.mod & KMOD_SHIFT) ? "shift+tab" : "tab";
    case SDLK_RETURN: return "enter";
    case SDLK_SPACE: return "space";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    default: return "";
  }
}

Vec3 SdlInput::ToPixels(int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  // On a window 800 points wide with a screen of 1600 pixels, sx is 2 and x = 100 becomes 200. The
  // max keeps a window size of 0 out of the division.
  float sx = static_cast<float>(engine_.ScreenWidth()) / std::max(1, ww);
  float sy = static_cast<float>(engine_.ScreenHeight()) / std::max(1, wh);
  return {x * sx, y * sy, 0};
}

Vec3 SdlInput::FingerAt(const SDL_TouchFingerEvent& f) const {
  // SDL gives finger positions as shares of the window, so 0.5 on a screen 1600 pixels wide is
  // 800.
  return {f.x * engine_.ScreenWidth(), f.y * engine_.ScreenHeight(), 0};
}

void SdlInput::FlushMove() {
  if (pendingMove_) engine_.QueuePointerMove(pendingMovePos_);
  pendingMove_ = false;
}

bool SdlInput::Handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_KEYDOWN:
      if (ev.key.repeat) break;
      if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) engine_.QueueBack();
      else if (std::string name = KeyName(ev.key.keysym); !name.empty()) engine_.QueueKey(name);
      break;
    // Touch already arrives as finger events; the mouse copies SDL makes of it are dropped.
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      FlushMove();
      mouseHeld_ = true;
      engine_.QueuePointerDown(ToPixels(ev.button.x, ev.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
      Move(ToPixels(ev.motion.x, ev.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only if its press did, so a press ignored while a finger was down brings
      // no stray pointer up.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      FlushMove();
      mouseHeld_ = false;
      engine_.QueuePointerUp(ToPixels(ev.button.x, ev.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      float dy = ev.wheel.preciseY;
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      if (dy != 0) engine_.QueueWheel(ToPixels(mx, my), dy);
      break;
    }
    case SDL_FINGERDOWN:
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown_ || mouseHeld_) break;
      FlushMove();
      fingerDown_ = true;
      // Motion and release are matched against this id, so further fingers are ignored until this
      // one lifts.
      finger_ = ev.tfinger.fingerId;
      engine_.QueuePointerDown(FingerAt(ev.tfinger));
      break;
    case SDL_FINGERMOTION:
      if (!fingerDown_ || ev.tfinger.fingerId != finger_ || ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Move(FingerAt(ev.tfinger));
      break;
    case SDL_FINGERUP:
      if (!fingerDown_ || ev.tfinger.fingerId != finger_ || ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      FlushMove();
      fingerDown_ = false;
      engine_.QueuePointerUp(FingerAt(ev.tfinger));
      break;
    default: return false;
  }
  return true;
}
