// Start scene: the main scene follows after two seconds.
#include "game/LoadMainScene.h"

#include "platform/Engine.h"

void LoadMainScene::Start() {
  Invoke("LoadScene", [this] { LoadScene(); }, 2.0f);
}

void LoadMainScene::LoadScene() { engine().LoadScene(1); }
