// Play from the keyboard: six keys slide the tile in their direction from the empty cell into it, and Ctrl+Z or the undo button takes back the player's last slide on levels without a move limit.
#pragma once
#include <string>
#include <vector>

#include "game/BoardEvents.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Vec3.h"

class KeyboardPlay : public Behaviour {
 public:
  // The playing screen's undo button (scene-scoped): shown on levels that allow undo, pressable
  // while there is a slide to take back.
  SceneObject* undoButton = nullptr;

  // A direction key and the offset from the empty cell to the tile it slides.
  struct DirectionKey {
    const char* key;
    Vec3 offset;
  };
  // Keypad 7 9 4 6 1 3 and Q E A D Z C: up-left, up-right, left, right, down-left, down-right.
  static const std::vector<DirectionKey>& DirectionKeys();

  // Hears the player's slides from here on.
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  // The tile a direction key slides now: the one whose cell lies `offset` from the empty cell;
  // null when no tile stands there.
  SceneObject* TileAt(Vec3 offset) const;
  // A tile the player slid (tap or key), from the cell `from`: it can be taken back.
  void Record(SceneObject* tile, Vec3 from);
  // Takes back the last slide if the level allows it and the board is still as that slide left
  // it; the slide back is counted as a move. False when nothing was taken back.
  bool Undo();
  // Whether Undo would take a slide back now (it may still find the board changed under it).
  bool CanUndo() const;
  // Whether this level lets the player take slides back (no move limit).
  static bool LevelAllowsUndo();
  size_t UndoDepth() const { return slides_.size(); }

 private:
  // A player's slide: the tile, the cell it left (the empty cell afterwards) and the cell it went to.
  struct Slide {
    ObjRef tile;
    Vec3 from;
    Vec3 to;
  };
  void RefreshUndoButton();
  BoardEvents::Subscription boardEvents_;
  std::vector<Slide> slides_;  // level-scoped in effect: a slide that no longer fits the board ends the history
};
