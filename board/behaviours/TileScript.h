// The behaviour of every tile and stone: its home and target cell, the slide, the player's tap,
// the home/away face, the hammer's break and the portal's jump.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Vec3.h"

// The tile's own portal animation: when enabled it shrinks the tile, raises PortToEmpty, grows
// it back in the empty cell and raises EndPorting.
struct TileAnimator {
  bool enabled = false;
  uint64_t routine = 0;  // the running animation, 0 when none
  float shrinkSeconds = 0.25f;
  float growSeconds = 0.25f;
};

class TileScript final : public Behaviour {
 public:
  Vec3 targetPos{};
  Vec3 initPos{};
  Vec3 targetOffset{};
  // The face: the object (child 0) that carries the sprite renderer.
  SceneObject* tileSprite = nullptr;
  bool isMoving = false;
  // The tile was sent moving while the board was in play and its arrival has not been judged
  // yet (it may land while the board is paused; resuming judges it then).
  bool arrivalPending = false;
  TileAnimator animator;
  std::string braketilepirte = "stoneBroken";
  std::string orignalSprite = "hex";
  Color tileColor = Color::Rgb(74, 63, 53);
  std::string defaultSprite = "hex";
  std::string greenSprite = "hexHome";

  // Creation hook: records home and target from the tile's position and tag.
  void Awake() override;
  void Update() override;
  // The player's tap on the tile's collider.
  void OnPointerDown() override;

  // The engine runs creation hooks inside Instantiate, before the build has tagged a stone, so
  // the build calls this again once the cell's kind is set.
  void RecordHome();

  void Swap();
  // Puts the tile at rest on `cell` at once, with nothing pending: how a board put back as it
  // was left places its pieces.
  void RestAt(const Vec3& cell);
  // A stone that was broken before its board was put back: a tile with the broken stone's face,
  // without the break's sound.
  void SetBroken();
  void InPositionAction();
  bool IsInPlace() const;
  void MoveOnRealPlace();
  void BreakStone();
  void ChangetoOrignaleTile();
  void StartPorting();
  void PortToEmpty();
  void EndPorting();
  // The portal animation is running on the tile (from StartPorting to EndPorting).
  bool IsPorting() const { return animator.enabled; }

 private:
  Routine PortalAnimation();
  // A tap (or a key) is sliding the tile: the move is the player's own, which undo may take back.
  bool playerSlide_ = false;
  void SetFace(const std::string& sprite);
};
