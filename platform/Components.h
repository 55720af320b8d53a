// Plain data components a scene object can carry: what it looks like and how it takes input.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Vec3.h"

// A drawn shape. The sprite names a picture registered in Drawings; an unknown name draws a
// plain box in the colour, so it shows.
struct SpriteRenderer {
  std::string sprite;
  Color color{};
  int order = 0;  // larger draws later (on top)
};

// A line or block of text. Colour mark-up `<color=#rrggbb>..</color>` or `<color=NAME>..</color>` is allowed in `text`.
struct TextElement {
  std::string text;
  float fontSize = 48;  // in reference canvas pixels (or world units * 100 in the world)
  Color color{0.2f, 0.2f, 0.25f, 1};
  int align = 0;  // -1 left, 0 centre, 1 right
  bool bold = false;
};

// An interface element on the canvas: its size in reference canvas pixels.
// The object's local position is the centre of the rectangle.
struct RectTransform {
  float width = 100, height = 100;
  bool raycastTarget = false;  // blocks taps below it even without a button
};

// A pressable interface element bound to a named operation ("Class.Operation").
struct Button {
  std::string operation;
  std::optional<int> argument;
  bool interactable = true;
  // Run when the button is pressed while it cannot be (greyed): what it takes to make it work
  // (the coins a purchase lacks). Empty: a greyed button takes the press and does nothing.
  std::string greyedOperation;
  bool pressed = false;  // held down right now (for the pressed look)
  std::function<void()> onClick;  // used when `operation` is empty
  // Operations run by a drag gesture that starts on the button (each empty when unused); a drag
  // never clicks the button.
  std::string beginDragOperation;
  std::string dragOperation;
  std::string endDragOperation;
  bool Draggable() const { return !beginDragOperation.empty() || !dragOperation.empty() || !endDragOperation.empty(); }
};

// A circle collider in the world (world units, before scale).
struct Collider2D {
  float radius = 0.5f;
  bool enabled = true;
};

// A simple body: gravity and forces, no collisions.
struct RigidBody2D {
  Vec3 velocity{};
  float gravityScale = 1;
  float mass = 1;
};

// Scrollable content: the child 0 of the object is the content, moved vertically.
struct ScrollView {
  float contentHeight = 0;         // canvas pixels
  float verticalNormalizedPosition = 1;  // 1 top, 0 bottom
};

// A particle burst source. Particles live in the emitter's space and are simulated by the engine.
struct Particle {
  Vec3 position, velocity;
  float life = 0, maxLife = 1, size = 0.1f, rotation = 0, spin = 0;
  Color color{};
};
struct ParticleEmitter {
  std::string kind;  // a look registered with Drawings::RegisterParticle; unknown kinds are round drops
  float speed = 2, lifetime = 0.8f, size = 0.15f, gravity = 0;
  std::vector<Color> palette{Color{}};
  std::vector<Particle> particles;
  int emitOnEnable = 0;  // burst when the object becomes active
};
