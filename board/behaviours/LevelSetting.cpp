// Builds the authoring grid, naming each instance after its column and row.
#include "board/behaviours/LevelSetting.h"

#include <string>

#include "platform/DebugLog.h"

// Clearing first means a refused size or missing template leaves tilesArray empty. Zero passes the
// check: 3 columns by 0 rows gives three empty columns and no instances.
void LevelSetting::Awake() {
  tilesArray.clear();
  if (ColumnLength < 0 || RowHeight < 0 || !tiles) {
    DebugLog::Log("LevelSetting: a grid of " + std::to_string(ColumnLength) + " x " + std::to_string(RowHeight) +
                  (tiles ? "" : " without a template") + " cannot be built");
    return;
  }
  tilesArray.assign(static_cast<size_t>(ColumnLength), std::vector<SceneObject*>(static_cast<size_t>(RowHeight)));
  for (int i = 0; i < ColumnLength; ++i)
    for (int j = 0; j < RowHeight; ++j) {
      SceneObject* obj = engine().Instantiate(tiles, Vec3(static_cast<float>(i), static_cast<float>(j), 0));
      // The assign above filled the array with nulls, so a failed instance leaves its cell null
      // and the rest still get built.
      if (!obj) continue;
      obj->localRotation = 0;
      obj->name = "I = " + std::to_string(i) + " , J = " + std::to_string(j);
      tilesArray[static_cast<size_t>(i)][static_cast<size_t>(j)] = obj;
    }
}
