// The game's pictures and particle looks by name: registered at start-up, drawn by the window backend.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Painter.h"

struct Drawing {
  std::function<void(Painter&, const PaintBox&, Rgba tint)> draw;
  // Drawn once per size and colour into a picture and then only copied (faces seen often alike).
  bool cacheable = false;
  // The share of a world unit the face fills in the world (less leaves a gap to its neighbours).
  float worldSize = 1.0f;
  // Shows its own pressed look; other pictures on a held button are only darkened.
  bool drawsPressed = false;
  // When not negative: inside its box, less this many design units on every side, the face is
  // the tint and nothing else. Such a face that covers the whole screen with that part (a
  // backdrop, a dimmer) is drawn as one filled rectangle instead of its shapes.
  float flatInset = -1;
  // The outline of the face, for what is drawn around it (the keyboard's focus ring): the radius
  // of its corners in design units, or negative when it is as round as its box allows (a pill,
  // a circle).
  float corner = -1;
  // Draws nothing: a tap target laid over what shows it (its shown children).
  bool blank = false;
};

// One particle: the box is centred on it, turned with it, `size` pixels across; t runs 0..1 over its life.
struct ParticleLook {
  std::function<void(Painter&, const PaintBox&, Rgba color, float t)> draw;
};

// Registering a name again replaces what it drew. Registration happens before anything draws;
// the lists are not guarded for changes made while a frame is being drawn.
class Drawings {
 public:
  static void Register(const std::string& name, Drawing drawing);
  static const Drawing* Find(const std::string& name);
  static std::vector<std::string> Names();

  static void RegisterParticle(const std::string& kind, ParticleLook look);
  static const ParticleLook* FindParticle(const std::string& kind);
};
