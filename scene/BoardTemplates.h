// Templates of the board's objects: the tile (child 0 face, child 1 label) and the background cell.
#pragma once
#include "platform/Vec3.h"

class Engine;
class SceneObject;

namespace BoardTemplates {
SceneObject* HexTile(Engine& engine, Vec3 position);
SceneObject* BgTile(Engine& engine, Vec3 position);
}  // namespace BoardTemplates
