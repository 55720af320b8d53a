// A person's input from SDL's events, as the engine takes it: keys by the engine's names, the
// left mouse button or one finger as the pointer (never both at once), the wheel.
#pragma once
#include <string>

#include <SDL_events.h>

#include "platform/Vec3.h"

class Engine;
struct SDL_Window;

class SdlInput {
 public:
  SdlInput(Engine& engine, SDL_Window* window) : engine_(engine), window_(window) {}

  // Takes a key, mouse, wheel or finger event to the engine's input; false for any other event.
  bool Handle(const SDL_Event& ev);
  // Moves are coalesced to one a frame (the engine only needs where the pointer is now): the
  // last one goes to the engine, at the end of a frame's events or before a press or release.
  void FlushMove();

  // The engine's name of a key: the keypad digits as "kp7", letters as "q", Ctrl with a letter
  // as "ctrl+z", and "tab", "shift+tab", "enter", "space", "left", "right", "up", "down"; ""
  // for any other key. The keypad reads as digits whatever the Num Lock state, which SDL
  // reports as other keys.
  static std::string KeyName(const SDL_Keysym& k);

 private:
  // Window points to drawable pixels (they differ on high-DPI screens).
  Vec3 ToPixels(int x, int y) const;
  Vec3 FingerAt(const SDL_TouchFingerEvent& f) const;
  void Move(Vec3 p) {
    pendingMove_ = true;
    pendingMovePos_ = p;
  }

  Engine& engine_;
  SDL_Window* window_;
  bool mouseHeld_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool pendingMove_ = false;
  Vec3 pendingMovePos_{};
};
