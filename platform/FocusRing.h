// Menus without a mouse: Tab and the arrow keys move a ring over the buttons a finger could
// press now, and Enter or Space presses the one in the ring.
#pragma once
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/Vec3.h"

class Engine;

class FocusRing {
 public:
  // The frame's input phase, after the queued input: moves the ring for this frame's keys and
  // returns the button Enter or Space pressed (null when none). A finger or mouse press puts
  // the ring away until the next navigation key; pointer input is never changed. A dialog of the
  // engine's dialog stack that opens or closes moves the ring off the buttons it now covers.
  SceneObject* Step(Engine& e, const std::vector<std::string>& keys, bool pointerUsed);
  // The button in the ring, or null when the ring is not shown.
  SceneObject* Focused() const;
  // The ring's own object on the canvas (null until a key first shows it).
  SceneObject* Ring() const { return ring_.Get(); }

  // The buttons a finger could press now: shown, interactable, and the top-most element at
  // their centre, so that those under an open panel or dialog are left out, and with their
  // centre inside the canvas rectangle the window shows (`lo` to `hi`), so that panels waiting
  // off screen are too. In reading order: rows from the top, left to right in a row.
  static std::vector<SceneObject*> Reachable(SceneObject* canvas, Vec3 lo, Vec3 hi);
  // The candidate nearest `from` in direction (dx, dy) (y up), or null when none lies that way.
  static SceneObject* Nearest(SceneObject* from, Vec3 direction, const std::vector<SceneObject*>& candidates);

  // What the eye sees of a button, on the canvas: its own box and picture's corners, or for a
  // button that draws nothing (a tap target over a board), the box of its shown children.
  struct Outline {
    Vec3 centre;
    float width = 0, height = 0;
    float corner = -1;  // canvas units; negative: as round as the box allows
  };
  static Outline OutlineOf(SceneObject* button);

 private:
  void Place(Engine& e, SceneObject* button);
  void Hide();
  ObjRef focused_;
  ObjRef ring_;
  bool active_ = false;
  Vec3 lastPos_{};
  // Frames to keep looking for a changed screen after a key: a press may open a panel that
  // slides in over several frames and covers the button in the ring.
  int watchFrames_ = 0;
  // The dialog the back key would close when the ring last looked (null for none): a dialog that
  // opens or closes by itself, long after the last key, changes what the ring may sit on too.
  ObjRef topDialog_;
};
