// The main scene's world objects outside the canvas: board containers, the hint arrows, the
// pointing hands and the particle effects.
#pragma once

class Engine;
class SceneObject;

namespace Scenes {

struct BoardWorld {
  SceneObject* tiles = nullptr;
  SceneObject* bgTiles = nullptr;
  SceneObject* ground = nullptr;
  SceneObject* hint = nullptr;
  SceneObject* idleHand = nullptr;
  SceneObject* tutorialHand = nullptr;
  SceneObject* tutorialHand2 = nullptr;
  SceneObject* tutorialHighlight = nullptr;
  SceneObject* splashes = nullptr;
  SceneObject* levelSetEffect = nullptr;
  SceneObject* hammerEffect = nullptr;  // where a stone breaks
  SceneObject* portalEffect = nullptr;  // where a tile leaves through a portal
  SceneObject* bestMoveMark = nullptr;  // over the tile the bought best move slides
};

// Creates the world objects; they come before the behaviours, so the idle hand's behaviour
// wakes first.
BoardWorld BuildBoardWorld(Engine& e);

}  // namespace Scenes
